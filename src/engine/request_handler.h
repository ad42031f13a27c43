#ifndef ENGINE_REQUEST_HANDLER_H_
#define ENGINE_REQUEST_HANDLER_H_

#include <string>

#include "engine/browser.h"
#include "engine/frame.h"
#include "engine/request.h"
#include "engine/resource_request_handler.h"

namespace engine {

enum TerminationStatus {
  TS_ABNORMAL_TERMINATION,
  TS_PROCESS_WAS_KILLED,
  TS_PROCESS_CRASHED,
  TS_PROCESS_OOM,
};

// Navigations, resource requests and web-process ends.
class RequestHandler {
 public:
  // UI thread. Return true to cancel the navigation.
  virtual bool OnBeforeBrowse(RefPtr<Browser> browser, RefPtr<Frame> frame,
                              RefPtr<Request> request, bool user_gesture,
                              bool is_redirect) {
    return false;
  }
  // UI thread. A frame of `browser` (or a pop-up it opens) is about to
  // navigate to `url`, or to be redirected there; nothing has been requested
  // yet. Return true to refuse: the frame stays as it is and no error is
  // reported.
  virtual bool OnBeforeNavigationRequest(RefPtr<Browser> browser,
                                         const std::string& url) {
    return false;
  }
  // IO thread. The handler that may answer `request`, or null.
  virtual ResourceRequestHandler* GetResourceRequestHandler(
      RefPtr<Browser> browser, RefPtr<Frame> frame, RefPtr<Request> request,
      bool is_navigation, bool is_download,
      const std::string& request_initiator, bool& disable_default_handling) {
    return nullptr;
  }
  // UI thread. The web process of `browser` has ended.
  virtual void OnRenderProcessTerminated(RefPtr<Browser> browser,
                                         TerminationStatus status,
                                         int error_code,
                                         const std::string& error_string) {}

 protected:
  virtual ~RequestHandler() = default;
};

}  // namespace engine

#endif  // ENGINE_REQUEST_HANDLER_H_
