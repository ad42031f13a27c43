#ifndef KIOSK_OUTBOUND_REQUESTS_URL_REQUEST_WITH_COOKIES_H_
#define KIOSK_OUTBOUND_REQUESTS_URL_REQUEST_WITH_COOKIES_H_

#include "engine/request.h"
#include "engine/url_request.h"

namespace kiosk {

// UI thread. Sends `request` with the browser's cookies for its URL
// (HttpOnly ones included) in one "Cookie" header; returns before the
// request starts, and `client` hears the outcome on the IO thread.
void CreateURLRequestWithCookies(
    engine::RefPtr<engine::Request> request,
    engine::RefPtr<engine::URLRequestClient> client);

// Starts `request` as it is; the engine holds `client` until it is over.
void IOT_ExecuteURLRequest(engine::RefPtr<engine::Request> request,
                           engine::RefPtr<engine::URLRequestClient> client);

}  // namespace kiosk

#endif  // KIOSK_OUTBOUND_REQUESTS_URL_REQUEST_WITH_COOKIES_H_
