#include "kiosk/outbound_requests/url_request_with_cookies.h"

#include <utility>

#include "engine/cookie_manager.h"
#include "engine/thread.h"
#include "kiosk/outbound_requests/url_request_cookie_helper.h"

namespace kiosk {

void CreateURLRequestWithCookies(
    engine::RefPtr<engine::Request> request,
    engine::RefPtr<engine::URLRequestClient> client,
    std::vector<std::string> awaited, int store_reads) {
  ENGINE_REQUIRE_UI_THREAD();
  engine::RefPtr<engine::CookieManager> manager =
      engine::CookieManager::GetGlobalManager();
  const std::string url = request->GetURL();
  auto helper = engine::MakeRef<URLRequestCookieHelper>(
      std::move(request), std::move(client), std::move(awaited),
      store_reads - 1);
  // Whatever the visit yields, nothing included, is sent: the helper
  // starts the request when the store lets go of it.
  if (manager)
    manager->VisitUrlCookies(url, /*include_http_only=*/true, helper);
}

void IOT_ExecuteURLRequest(engine::RefPtr<engine::Request> request,
                           engine::RefPtr<engine::URLRequestClient> client) {
  ENGINE_REQUIRE_IO_THREAD();
  engine::URLRequest::Create(std::move(request), std::move(client));
}

}  // namespace kiosk
