#ifndef ENGINE_FAKE_FAKE_COOKIE_MANAGER_H_
#define ENGINE_FAKE_FAKE_COOKIE_MANAGER_H_

#include <string>
#include <utility>
#include <vector>

#include "engine/cookie_manager.h"

namespace engine {
namespace fake {

// A cookie store that a test fills. A URL's cookies are those stored under
// its origin, in the order they were added. Visits run later on the UI
// loop, as the real store's do. UI thread only.
class FakeCookieManager : public CookieManager {
 public:
  void AddCookie(const std::string& origin, const Cookie& cookie);

  // The URLs visited so far.
  const std::vector<std::string>& visited_urls() const { return visited_urls_; }

  bool VisitUrlCookies(const std::string& url, bool include_http_only,
                       RefPtr<CookieVisitor> visitor) override;

 private:
  std::vector<std::pair<std::string, Cookie>> cookies_;
  std::vector<std::string> visited_urls_;
};

}  // namespace fake
}  // namespace engine

#endif  // ENGINE_FAKE_FAKE_COOKIE_MANAGER_H_
