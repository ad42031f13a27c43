#ifndef ENGINE_LOAD_HANDLER_H_
#define ENGINE_LOAD_HANDLER_H_

#include <string>

#include "engine/browser.h"
#include "engine/frame.h"

namespace engine {

enum ErrorCode {
  ERR_NONE = 0,
  ERR_FAILED = -2,
  ERR_ABORTED = -3,
  ERR_FILE_NOT_FOUND = -6,
  ERR_TIMED_OUT = -7,
  ERR_CONNECTION_CLOSED = -100,
  ERR_CONNECTION_RESET = -101,
  ERR_CONNECTION_REFUSED = -102,
  ERR_NAME_NOT_RESOLVED = -105,
  ERR_INTERNET_DISCONNECTED = -106,
};

// Loading of frames. UI thread.
class LoadHandler {
 public:
  // A navigation of `frame` failed; nothing of the new page is shown.
  // `failed_method` is the HTTP method of the request that failed ("POST"
  // for a form sent that way); "GET" for a subframe, whose method the
  // engine does not tell.
  virtual void OnLoadError(RefPtr<Browser> browser, RefPtr<Frame> frame,
                           ErrorCode error_code, const std::string& error_text,
                           const std::string& failed_url,
                           const std::string& failed_method) {}
  // The document of `frame` has loaded (its scripts have run); not called
  // for a load that failed.
  virtual void OnLoadEnd(RefPtr<Browser> browser, RefPtr<Frame> frame) {}

 protected:
  virtual ~LoadHandler() = default;
};

}  // namespace engine

#endif  // ENGINE_LOAD_HANDLER_H_
