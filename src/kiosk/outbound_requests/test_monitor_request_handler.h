#ifndef KIOSK_OUTBOUND_REQUESTS_TEST_MONITOR_REQUEST_HANDLER_H_
#define KIOSK_OUTBOUND_REQUESTS_TEST_MONITOR_REQUEST_HANDLER_H_

#include <string>

#include "engine/message_router_browser_side.h"
#include "kiosk/outbound_requests/url_request_handler.h"

namespace kiosk {

// Answers a page's "kiosk.testMonitor" query with the outcome of its
// request: the body of a 200 response as it came, else failure 1300.
class TestMonitorRequestHandler : public URLRequestHandler {
 public:
  using Callback = engine::MessageRouterBrowserSide::Callback;

  static constexpr int kRequestFailedCode = 1300;
  static constexpr char kRequestFailedMessage[] = "Request failed";

  explicit TestMonitorRequestHandler(engine::RefPtr<Callback> callback);

  // UI thread. Sends a GET for `url` with the browser's cookies and answers
  // `callback` when it is over. Only http and https are requested: any
  // other URL fails at once, before the cookie store is asked. When the
  // asking page at `page_url` has the URL's origin, the request waits
  // (briefly) for the store to hold the cookies the page's script saw when
  // it asked, which may have been set just before.
  static void Send(const std::string& url, const std::string& page_url,
                   engine::RefPtr<Callback> callback);

  void URLRequestComplete(engine::RefPtr<engine::URLRequest> request,
                          std::string body) override;
  void URLRequestFailure(engine::RefPtr<engine::URLRequest> request) override;

 private:
  engine::RefPtr<Callback> callback_;
};

}  // namespace kiosk

#endif  // KIOSK_OUTBOUND_REQUESTS_TEST_MONITOR_REQUEST_HANDLER_H_
