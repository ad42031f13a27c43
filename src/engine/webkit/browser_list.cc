#include "engine/webkit/browser_list.h"

#include "engine/webkit/webkit_browser.h"

namespace engine {
namespace webkit {

void BrowserList::Add(uint64_t page_id, RefPtr<WebKitBrowser> browser) {
  std::lock_guard<std::mutex> lock(mutex_);
  browsers_[page_id] = std::move(browser);
}

void BrowserList::Remove(uint64_t page_id) {
  RefPtr<WebKitBrowser> removed;  // released outside the lock
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = browsers_.find(page_id);
  if (it == browsers_.end()) return;
  removed = std::move(it->second);
  browsers_.erase(it);
}

RefPtr<WebKitBrowser> BrowserList::Find(uint64_t page_id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = browsers_.find(page_id);
  return it == browsers_.end() ? nullptr : it->second;
}

}  // namespace webkit
}  // namespace engine
