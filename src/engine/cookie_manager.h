#ifndef ENGINE_COOKIE_MANAGER_H_
#define ENGINE_COOKIE_MANAGER_H_

#include <string>

#include "engine/ref_counted.h"

namespace engine {

struct Cookie {
  std::string name;
  std::string value;
  std::string domain;
  std::string path;
  bool secure = false;
  bool httponly = false;
};

// Sees the cookies of one visit, one call per cookie. The visit ends when
// the manager releases the visitor, after the last cookie or at once when
// there is none.
class CookieVisitor : public RefCounted {
 public:
  // `count` is the cookie's zero-based index among `total`. Returning false
  // ends the visit.
  virtual bool Visit(const Cookie& cookie, int count, int total) = 0;
};

// The cookie store that the browsers' pages use.
class CookieManager : public RefCounted {
 public:
  // UI thread. Null before the engine has started.
  static RefPtr<CookieManager> GetGlobalManager();

  // UI thread. Visits, later and on the UI thread, the cookies that a
  // request to `url` (http or https) would carry; `include_http_only`
  // includes those hidden from page script. Returns false when no visit
  // can start; the visitor is then released at once.
  virtual bool VisitUrlCookies(const std::string& url, bool include_http_only,
                               RefPtr<CookieVisitor> visitor) = 0;
};

}  // namespace engine

#endif  // ENGINE_COOKIE_MANAGER_H_
