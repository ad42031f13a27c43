#ifndef ENGINE_WEBKIT_WEBKIT_COOKIE_STORE_H_
#define ENGINE_WEBKIT_WEBKIT_COOKIE_STORE_H_

#include <webkit2/webkit2.h>

#include "engine/cookie_manager.h"

namespace engine {
namespace webkit {

// The web context's cookie store, the one its pages use, HttpOnly cookies
// included. UI thread only.
class WebKitCookieStore : public CookieManager {
 public:
  explicit WebKitCookieStore(WebKitWebContext* context);
  ~WebKitCookieStore() override;

  bool VisitUrlCookies(const std::string& url, bool include_http_only,
                       RefPtr<CookieVisitor> visitor) override;

 private:
  WebKitCookieManager* manager_;  // a reference
};

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_WEBKIT_COOKIE_STORE_H_
