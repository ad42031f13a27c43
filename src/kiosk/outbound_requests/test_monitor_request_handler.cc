#include "kiosk/outbound_requests/test_monitor_request_handler.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/request.h"
#include "engine/thread.h"
#include "engine/url.h"
#include "engine/utf8.h"
#include "kiosk/outbound_requests/awaited_page_cookies.h"
#include "kiosk/outbound_requests/url_request_client.h"
#include "kiosk/outbound_requests/url_request_with_cookies.h"

namespace kiosk {

TestMonitorRequestHandler::TestMonitorRequestHandler(
    engine::RefPtr<Callback> callback)
    : callback_(std::move(callback)) {}

void TestMonitorRequestHandler::Send(const std::string& url,
                                     const std::string& page_url,
                                     engine::RefPtr<Callback> callback) {
  ENGINE_REQUIRE_UI_THREAD();
  if (!engine::IsHttpURL(url)) {
    callback->Failure(kRequestFailedCode, kRequestFailedMessage);
    return;
  }
  engine::RefPtr<engine::Request> request = engine::Request::Create();
  request->SetURL(url);
  std::vector<std::string> awaited =
      AwaitedPageCookies(url, page_url, callback->DocumentCookies());
  auto client = engine::MakeRef<URLRequestClient>(
      std::make_unique<TestMonitorRequestHandler>(std::move(callback)));
  CreateURLRequestWithCookies(std::move(request), std::move(client),
                              std::move(awaited));
}

void TestMonitorRequestHandler::URLRequestComplete(
    engine::RefPtr<engine::URLRequest> request, std::string body) {
  // The page gets text: bytes that are not UTF-8 become U+FFFD, as any
  // conversion to a script string would make them.
  body = engine::MakeUtf8(std::move(body));
  callback_->Success(std::move(body));
}

void TestMonitorRequestHandler::URLRequestFailure(
    engine::RefPtr<engine::URLRequest> request) {
  callback_->Failure(kRequestFailedCode, kRequestFailedMessage);
}

}  // namespace kiosk
