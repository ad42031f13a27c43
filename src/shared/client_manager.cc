/*
 * Tracks the open browsers in a list that the life-span calls fill and empty, and quits the
 * message loop when a close leaves it empty. The constructor publishes the instance and the
 * destructor withdraws it, so two managers may not overlap.
 */
#include "shared/client_manager.h"

#include "engine/browser_host.h"
#include "engine/check.h"
#include "engine/engine.h"
#include "engine/thread.h"

namespace shared {
namespace {
ClientManager* g_manager = nullptr;
}  // namespace

ClientManager::ClientManager() {
  ENGINE_CHECK(!g_manager);
  g_manager = this;
}

ClientManager::~ClientManager() { g_manager = nullptr; }

ClientManager* ClientManager::GetInstance() { return g_manager; }

void ClientManager::OnAfterCreated(engine::RefPtr<engine::Browser> browser) {
  ENGINE_REQUIRE_UI_THREAD();
  for (const auto& open : browser_list_) {
    if (open->IsSame(browser)) return;  // held at most once
  }
  browser_list_.push_back(browser);
}

void ClientManager::DoClose(engine::RefPtr<engine::Browser> browser) {
  ENGINE_REQUIRE_UI_THREAD();
  // Counts before the removal in OnBeforeClose: with two browsers listed the first DoClose leaves
  // the flag false, and the second sets it once the first browser is gone.
  if (browser_list_.size() == 1) is_closing_ = true;
}

void ClientManager::OnBeforeClose(engine::RefPtr<engine::Browser> browser) {
  ENGINE_REQUIRE_UI_THREAD();
  for (auto it = browser_list_.begin(); it != browser_list_.end(); ++it) {
    // The match goes by IsSame, as in OnAfterCreated, so that both agree on what is one browser.
    if ((*it)->IsSame(browser)) {
      browser_list_.erase(it);
      break;
    }
  }
  if (browser_list_.empty()) engine::QuitMessageLoop();
}

void ClientManager::CloseAllBrowsers(bool force_close) {
  ENGINE_REQUIRE_UI_THREAD();
  // A copy: closing may call back into the list.
  auto browsers = browser_list_;
  for (const auto& browser : browsers) {
    browser->GetHost()->CloseBrowser(force_close);
  }
}

}  // namespace shared
