#ifndef ENGINE_RESOURCE_REQUEST_HANDLER_H_
#define ENGINE_RESOURCE_REQUEST_HANDLER_H_

#include "engine/browser.h"
#include "engine/frame.h"
#include "engine/request.h"
#include "engine/resource_handler.h"

namespace engine {

// Answers requests in place of the network. IO thread.
class ResourceRequestHandler {
 public:
  // Nothing lets the request go to the network.
  virtual RefPtr<ResourceHandler> GetResourceHandler(RefPtr<Browser> browser,
                                                     RefPtr<Frame> frame,
                                                     RefPtr<Request> request) {
    return nullptr;
  }

 protected:
  virtual ~ResourceRequestHandler() = default;
};

}  // namespace engine

#endif  // ENGINE_RESOURCE_REQUEST_HANDLER_H_
