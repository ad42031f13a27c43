#ifndef KIOSK_OUTBOUND_REQUESTS_URL_REQUEST_COOKIE_HELPER_H_
#define KIOSK_OUTBOUND_REQUESTS_URL_REQUEST_COOKIE_HELPER_H_

#include <string>
#include <vector>

#include "engine/cookie_manager.h"
#include "engine/request.h"
#include "engine/url_request.h"

namespace kiosk {

// Visits the browser's cookies for a request's URL. When the visit ends
// (the cookie store lets go of the helper, after the last cookie or at once
// when there is none) it puts them into the request's "Cookie" header and
// starts the request on the IO thread; or, while the store lacks one of the
// awaited cookies and `reads_left` is positive, has the store read again
// a little later.
class URLRequestCookieHelper : public engine::CookieVisitor {
 public:
  URLRequestCookieHelper(engine::RefPtr<engine::Request> request,
                         engine::RefPtr<engine::URLRequestClient> client,
                         std::vector<std::string> awaited, int reads_left);
  ~URLRequestCookieHelper() override;

  bool Visit(const engine::Cookie& cookie, int count, int total) override;

  // Replaces every "Cookie" entry (exact name) of `request`'s headers by
  // one holding `cookies` ("name=value" texts) joined by "; ", empty when
  // there are none.
  static void InsertCookies(engine::Request& request,
                            const std::vector<std::string>& cookies);

 private:
  engine::RefPtr<engine::Request> request_;
  engine::RefPtr<engine::URLRequestClient> client_;
  const std::vector<std::string> awaited_;
  const int reads_left_;
  std::vector<std::string> cookies_;
};

}  // namespace kiosk

#endif  // KIOSK_OUTBOUND_REQUESTS_URL_REQUEST_COOKIE_HELPER_H_
