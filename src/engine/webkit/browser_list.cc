#include "engine/webkit/browser_list.h"

#include "engine/thread.h"
#include "engine/webkit/webkit_browser.h"

namespace engine {
namespace webkit {

void BrowserList::Add(uint64_t page_id, RefPtr<WebKitBrowser> browser) {
  ENGINE_REQUIRE_UI_THREAD();
  SetSnapshot(page_id, BrowserSnapshot::Take(browser.get()));
  browsers_[page_id] = std::move(browser);
}

void BrowserList::Remove(uint64_t page_id) {
  ENGINE_REQUIRE_UI_THREAD();
  SetSnapshot(page_id, nullptr);
  browsers_.erase(page_id);
}

RefPtr<WebKitBrowser> BrowserList::Find(uint64_t page_id) const {
  ENGINE_REQUIRE_UI_THREAD();
  auto it = browsers_.find(page_id);
  return it == browsers_.end() ? nullptr : it->second;
}

void BrowserList::UpdateSnapshot(uint64_t page_id) {
  ENGINE_REQUIRE_UI_THREAD();
  auto it = browsers_.find(page_id);
  if (it != browsers_.end()) {
    SetSnapshot(page_id, BrowserSnapshot::Take(it->second.get()));
  }
}

RefPtr<BrowserSnapshot> BrowserList::FindSnapshot(uint64_t page_id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = snapshots_.find(page_id);
  return it == snapshots_.end() ? nullptr : it->second;
}

void BrowserList::SetSnapshot(uint64_t page_id,
                              RefPtr<BrowserSnapshot> snapshot) {
  RefPtr<BrowserSnapshot> replaced;  // released outside the lock
  std::lock_guard<std::mutex> lock(mutex_);
  RefPtr<BrowserSnapshot>& entry = snapshots_[page_id];
  replaced = std::move(entry);
  entry = std::move(snapshot);
  if (!entry) snapshots_.erase(page_id);
}

}  // namespace webkit
}  // namespace engine
