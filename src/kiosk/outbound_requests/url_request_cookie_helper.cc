#include "kiosk/outbound_requests/url_request_cookie_helper.h"

#include <utility>

#include "engine/thread.h"
#include "kiosk/outbound_requests/url_request_with_cookies.h"

namespace kiosk {

URLRequestCookieHelper::URLRequestCookieHelper(
    engine::RefPtr<engine::Request> request,
    engine::RefPtr<engine::URLRequestClient> client)
    : request_(std::move(request)), client_(std::move(client)) {}

URLRequestCookieHelper::~URLRequestCookieHelper() {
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
