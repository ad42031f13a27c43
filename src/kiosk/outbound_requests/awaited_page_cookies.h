#ifndef KIOSK_OUTBOUND_REQUESTS_AWAITED_PAGE_COOKIES_H_
#define KIOSK_OUTBOUND_REQUESTS_AWAITED_PAGE_COOKIES_H_

#include <string>
#include <vector>

namespace kiosk {

// The cookies ("name=value" texts) that a request for `url` waits for in
// the cookie store before it goes: those the asking page's script saw
// (`document_cookies`, as `document.cookie` reads) when the page at
// `page_url` has the request's own origin; none for any other origin.
std::vector<std::string> AwaitedPageCookies(
    const std::string& url, const std::string& page_url,
    const std::string& document_cookies);

}  // namespace kiosk

#endif  // KIOSK_OUTBOUND_REQUESTS_AWAITED_PAGE_COOKIES_H_
