#include "engine/fake/fake_cookie_manager.h"

#include "engine/thread.h"
#include "engine/url.h"

namespace engine {
namespace fake {

void FakeCookieManager::AddCookie(const std::string& origin,
                                  const Cookie& cookie) {
  ENGINE_REQUIRE_UI_THREAD();
  cookies_.emplace_back(origin, cookie);
}

bool FakeCookieManager::VisitUrlCookies(const std::string& url,
                                        bool include_http_only,
                                        RefPtr<CookieVisitor> visitor) {
  ENGINE_REQUIRE_UI_THREAD();
  URLParts parts;
  if (!visitor || !IsHttpURL(url) || !ParseURL(url, &parts)) return false;
  visited_urls_.push_back(url);
  std::vector<Cookie> matching;
  for (const auto& entry : cookies_) {
    if (entry.first == parts.origin &&
        (include_http_only || !entry.second.httponly)) {
      matching.push_back(entry.second);
    }
  }
  return PostTask(TID_UI, [visitor, matching] {
    const int total = static_cast<int>(matching.size());
    for (int i = 0; i < total; ++i) {
      if (!visitor->Visit(matching[i], i, total)) break;
    }
  });
}

}  // namespace fake
}  // namespace engine
