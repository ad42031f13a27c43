#ifndef KIOSK_OUTBOUND_REQUESTS_URL_REQUEST_HANDLER_H_
#define KIOSK_OUTBOUND_REQUESTS_URL_REQUEST_HANDLER_H_

#include <string>

#include "engine/ref_counted.h"
#include "engine/url_request.h"

namespace kiosk {

// The outcome of a request that URLRequestClient saw through; exactly one
// of the two is called, once, on the IO thread.
class URLRequestHandler {
 public:
  virtual ~URLRequestHandler() = default;

  // Status 200 and the whole body, handed over: it was assembled once and
  // is not copied again on its way.
  virtual void URLRequestComplete(engine::RefPtr<engine::URLRequest> request,
                                  std::string body) = 0;
  // Anything else: failed, cancelled, another status, or a body over the
  // limit.
  virtual void URLRequestFailure(
      engine::RefPtr<engine::URLRequest> request) = 0;
};

}  // namespace kiosk

#endif  // KIOSK_OUTBOUND_REQUESTS_URL_REQUEST_HANDLER_H_
