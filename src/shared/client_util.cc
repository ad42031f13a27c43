/*
 * Passes browser events on to two receivers: the client manager, which counts browsers, and the
 * shell platform, which handles their windows. The manager is looked up at each event and skipped
 * when there is none, so these functions also work without one.
 */
#include "shared/client_util.h"

#include "engine/browser_host.h"
#include "engine/thread.h"
#include "shared/client_manager.h"
#include "shared/shell_platform.h"

namespace shared {

void OnAfterCreated(engine::RefPtr<engine::Browser> browser) {
  ENGINE_REQUIRE_UI_THREAD();
  // A browser without a window handle skips the platform but is still listed by the manager below,
  // so its close counts towards ending the loop.
  if (engine::WindowHandle window = browser->GetHost()->GetWindowHandle()) {
    GetShellPlatform()->AddBrowserWindow(window);
  }
  if (ClientManager* manager = ClientManager::GetInstance()) {
    manager->OnAfterCreated(browser);
  }
}

bool DoClose(engine::RefPtr<engine::Browser> browser) {
  ENGINE_REQUIRE_UI_THREAD();
  if (ClientManager* manager = ClientManager::GetInstance()) {
    manager->DoClose(browser);
  }
  return false;
}

void OnBeforeClose(engine::RefPtr<engine::Browser> browser) {
  ENGINE_REQUIRE_UI_THREAD();
  if (ClientManager* manager = ClientManager::GetInstance()) {
    manager->OnBeforeClose(browser);
  }
}

void OnTitleChange(engine::RefPtr<engine::Browser> browser,
                   const std::string& title) {
  ENGINE_REQUIRE_UI_THREAD();
  PlatformTitleChange(browser, title);
}

void PlatformTitleChange(engine::RefPtr<engine::Browser> browser,
                         const std::string& title) {
  // A windowless browser has no window and so no title to set.
  if (engine::WindowHandle window = browser->GetHost()->GetWindowHandle()) {
    GetShellPlatform()->SetWindowTitle(window, title);
  }
}

void TryToTerminateApplication() {
  ClientManager* manager = ClientManager::GetInstance();
  // IsClosing turns true only when the last listed browser reaches DoClose, so a repeated quit
  // request before that asks the browsers again.
  if (manager && !manager->IsClosing()) manager->CloseAllBrowsers(false);
}

}  // namespace shared
