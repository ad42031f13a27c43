#ifndef ENGINE_WEBKIT_BROWSER_LIST_H_
#define ENGINE_WEBKIT_BROWSER_LIST_H_

#include <cstdint>
#include <map>
#include <mutex>

#include "engine/ref_counted.h"
#include "engine/webkit/browser_snapshot.h"

namespace engine {
namespace webkit {

class WebKitBrowser;

// The open browsers by their WebKit page id, for the UI thread, and a
// snapshot of each for the IO thread, which routes their requests and must
// not touch the browsers themselves.
class BrowserList {
 public:
  // UI thread.
  void Add(uint64_t page_id, RefPtr<WebKitBrowser> browser);
  void Remove(uint64_t page_id);
  RefPtr<WebKitBrowser> Find(uint64_t page_id) const;
  // UI thread: the browser's main frame changed its URL.
  void UpdateSnapshot(uint64_t page_id);

  // Any thread.
  RefPtr<BrowserSnapshot> FindSnapshot(uint64_t page_id) const;

 private:
  void SetSnapshot(uint64_t page_id, RefPtr<BrowserSnapshot> snapshot);

  std::map<uint64_t, RefPtr<WebKitBrowser>> browsers_;  // UI thread
  mutable std::mutex mutex_;
  std::map<uint64_t, RefPtr<BrowserSnapshot>> snapshots_;  // under mutex_
};

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_BROWSER_LIST_H_
