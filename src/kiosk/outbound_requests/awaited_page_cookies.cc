#include "kiosk/outbound_requests/awaited_page_cookies.h"

#include "engine/url.h"

namespace kiosk {

std::vector<std::string> AwaitedPageCookies(
    const std::string& url, const std::string& page_url,
    const std::string& document_cookies) {
  engine::URLParts request;
  engine::URLParts page;
  if (!engine::ParseURL(url, &request) || !engine::ParseURL(page_url, &page) ||
      request.origin != page.origin) {
    return {};
  }
  std::vector<std::string> cookies;
  size_t start = 0;
  while (start < document_cookies.size()) {
    size_t end = document_cookies.find("; ", start);
    if (end == std::string::npos) end = document_cookies.size();
    std::string cookie = document_cookies.substr(start, end - start);
    // A cookie without a name reads as its value alone.
    if (cookie.find('=') == std::string::npos) cookie.insert(0, "=");
    cookies.push_back(std::move(cookie));
    start = end + 2;
  }
  return cookies;
}

}  // namespace kiosk
