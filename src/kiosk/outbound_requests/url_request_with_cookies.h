#ifndef KIOSK_OUTBOUND_REQUESTS_URL_REQUEST_WITH_COOKIES_H_
#define KIOSK_OUTBOUND_REQUESTS_URL_REQUEST_WITH_COOKIES_H_

#include <string>
#include <vector>

#include "engine/request.h"
#include "engine/url_request.h"

namespace kiosk {

// How often, and how far apart, the cookie store is read while it lacks an
// awaited cookie: a page's own cookie write reaches the store on its own
// way, which may come after the page's query.
constexpr int kCookieStoreReads = 40;
constexpr int64_t kCookieStoreReadIntervalMs = 5;

// UI thread. Sends `request` with the browser's cookies for its URL
// (HttpOnly ones included) in one "Cookie" header; returns before the
// request starts, and `client` hears the outcome on the IO thread. While
// the store lacks one of `awaited` ("name=value" texts), it is read again,
// up to `store_reads` times in all; then the request goes with what the
// store holds.
void CreateURLRequestWithCookies(
    engine::RefPtr<engine::Request> request,
    engine::RefPtr<engine::URLRequestClient> client,
    std::vector<std::string> awaited = {}, int store_reads = kCookieStoreReads);

// Starts `request` as it is; the engine holds `client` until it is over.
void IOT_ExecuteURLRequest(engine::RefPtr<engine::Request> request,
                           engine::RefPtr<engine::URLRequestClient> client);

}  // namespace kiosk

#endif  // KIOSK_OUTBOUND_REQUESTS_URL_REQUEST_WITH_COOKIES_H_
