#ifndef ENGINE_WEBKIT_BROWSER_LIST_H_
#define ENGINE_WEBKIT_BROWSER_LIST_H_

#include <cstdint>
#include <map>
#include <mutex>

#include "engine/ref_counted.h"

namespace engine {
namespace webkit {

class WebKitBrowser;

// The open browsers by their WebKit page id. Thread-safe: the IO thread
// looks browsers up to route their requests.
class BrowserList {
 public:
  void Add(uint64_t page_id, RefPtr<WebKitBrowser> browser);
  void Remove(uint64_t page_id);
  RefPtr<WebKitBrowser> Find(uint64_t page_id) const;

 private:
  mutable std::mutex mutex_;
  std::map<uint64_t, RefPtr<WebKitBrowser>> browsers_;
};

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_BROWSER_LIST_H_
