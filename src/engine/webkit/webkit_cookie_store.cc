/*
 * Reads the cookies for one URL out of WebKit's store and hands them to a visitor. VisitUrlCookies
 * starts an asynchronous read and returns; OnCookies later filters the result and calls the
 * visitor on the UI thread.
 */
#include "engine/webkit/webkit_cookie_store.h"

#include <memory>
#include <vector>

#include "engine/logging.h"
#include "engine/thread.h"
#include "engine/url.h"

namespace engine {
namespace webkit {
namespace {

// Carries one request across the asynchronous read. VisitUrlCookies allocates it and OnCookies
// frees it.
struct PendingVisit {
  RefPtr<CookieVisitor> visitor;
  bool include_http_only;
};

void OnCookies(GObject* source, GAsyncResult* result, gpointer data) {
  ENGINE_REQUIRE_UI_THREAD();
  // Released when the visit is over, which ends it.
  std::unique_ptr<PendingVisit> visit(static_cast<PendingVisit*>(data));
  GError* error = nullptr;
  GList* list = webkit_cookie_manager_get_cookies_finish(
      WEBKIT_COOKIE_MANAGER(source), result, &error);
  // On failure the visitor gets no call at all, just as with an empty store; its release is what
  // marks the end.
  if (error) {
    LOG(WARNING) << "Cannot read the cookie store: " << error->message;
    g_error_free(error);
    return;
  }
  // Collected before the first call, so that index and total count only the cookies that pass the
  // filter: five cookies, two of them HttpOnly and excluded, give a total of 3.
  std::vector<Cookie> cookies;
  for (GList* item = list; item; item = item->next) {
    auto* soup_cookie = static_cast<SoupCookie*>(item->data);
    Cookie cookie;
    cookie.name = soup_cookie_get_name(soup_cookie);
    cookie.value = soup_cookie_get_value(soup_cookie);
    cookie.domain = soup_cookie_get_domain(soup_cookie);
    cookie.path = soup_cookie_get_path(soup_cookie);
    cookie.secure = soup_cookie_get_secure(soup_cookie);
    cookie.httponly = soup_cookie_get_http_only(soup_cookie);
    if (visit->include_http_only || !cookie.httponly) {
      cookies.push_back(std::move(cookie));
    }
  }
  g_list_free_full(list, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
  const int total = static_cast<int>(cookies.size());
  for (int i = 0; i < total; ++i) {
    // The visitor returns false to stop early.
    if (!visit->visitor->Visit(cookies[i], i, total)) break;
  }
}

}  // namespace

// The getters lend the manager without a reference, so one is taken here and dropped in the
// destructor.
WebKitCookieStore::WebKitCookieStore(WebKitWebContext* context)
    : manager_(WEBKIT_COOKIE_MANAGER(
          g_object_ref(webkit_website_data_manager_get_cookie_manager(
              webkit_web_context_get_website_data_manager(context))))) {}

WebKitCookieStore::~WebKitCookieStore() { g_object_unref(manager_); }

bool WebKitCookieStore::VisitUrlCookies(const std::string& url,
                                        bool include_http_only,
                                        RefPtr<CookieVisitor> visitor) {
  ENGINE_REQUIRE_UI_THREAD();
  // The store answers for http and https URLs only.
  if (!visitor || !IsHttpURL(url)) return false;
  webkit_cookie_manager_get_cookies(
      manager_, url.c_str(), nullptr, OnCookies,
      new PendingVisit{std::move(visitor), include_http_only});
  // True means that the read has started, not that there are cookies.
  return true;
}

}  // namespace webkit
}  // namespace engine
