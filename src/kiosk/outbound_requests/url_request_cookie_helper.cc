#include "kiosk/outbound_requests/url_request_cookie_helper.h"

#include <algorithm>
#include <utility>

#include "engine/logging.h"
#include "engine/thread.h"
#include "kiosk/outbound_requests/url_request_with_cookies.h"

namespace kiosk {

URLRequestCookieHelper::URLRequestCookieHelper(
    engine::RefPtr<engine::Request> request,
    engine::RefPtr<engine::URLRequestClient> client,
    std::vector<std::string> awaited, int reads_left)
    : request_(std::move(request)),
      client_(std::move(client)),
      awaited_(std::move(awaited)),
      reads_left_(reads_left) {}

URLRequestCookieHelper::~URLRequestCookieHelper() {
  const bool holds_awaited =
      std::all_of(awaited_.begin(), awaited_.end(), [this](const auto& c) {
        return std::find(cookies_.begin(), cookies_.end(), c) != cookies_.end();
      });
  if (!holds_awaited && reads_left_ > 0) {
    engine::PostDelayedTask(
        engine::TID_UI,
        [request = request_, client = client_, awaited = awaited_,
         reads = reads_left_] {
          CreateURLRequestWithCookies(request, client, awaited, reads);
        },
        kCookieStoreReadIntervalMs);
    return;
  }
  if (!holds_awaited) {
    // Never the cookies themselves: their values are the page's secrets.
    LOG(WARNING) << "The cookie store lacks a cookie the page saw; the "
                    "request goes with those the store holds";
  }
  InsertCookies(*request_, cookies_);
  if (engine::CurrentlyOn(engine::TID_IO)) {
    IOT_ExecuteURLRequest(request_, client_);
    return;
  }
  engine::PostTask(engine::TID_IO, [request = request_, client = client_] {
    IOT_ExecuteURLRequest(request, client);
  });
}

bool URLRequestCookieHelper::Visit(const engine::Cookie& cookie, int count,
                                   int total) {
  cookies_.push_back(cookie.name + "=" + cookie.value);
  return true;
}

void URLRequestCookieHelper::InsertCookies(
    engine::Request& request, const std::vector<std::string>& cookies) {
  std::string joined;
  for (const std::string& cookie : cookies) joined += cookie + "; ";
  if (!joined.empty()) joined.resize(joined.size() - 2);

  engine::Request::HeaderMap headers = request.GetHeaderMap();
  headers.erase("Cookie");
  headers.emplace("Cookie", std::move(joined));
  request.SetHeaderMap(std::move(headers));
}

}  // namespace kiosk
