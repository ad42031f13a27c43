/*
 * Builds the next request of a redirect chain: it resolves the location, checks the result, then
 * copies method, type and headers into a new object, leaving the given request unchanged.
 */
#include "engine/url_request_redirect.h"

#include <glib.h>

#include "engine/url.h"

namespace engine {
namespace {

bool IsCredentialHeader(const std::string& name) {
  return g_ascii_strcasecmp(name.c_str(), "Cookie") == 0 ||
         g_ascii_strcasecmp(name.c_str(), "Authorization") == 0;
}

}  // namespace

RefPtr<Request> RedirectedRequest(const Request& request,
                                  const std::string& location) {
  gchar* resolved = g_uri_resolve_relative(
      request.GetURL().c_str(), location.c_str(), G_URI_FLAGS_ENCODED, nullptr);
  if (!resolved) return nullptr;
  const std::string url = resolved;
  g_free(resolved);

  URLParts from;
  URLParts to;
  if (!ParseURL(request.GetURL(), &from) || !IsHttpURL(url) ||
      !ParseURL(url, &to)) {
    return nullptr;
  }
  Request::HeaderMap headers = request.GetHeaderMap();
  // The origin includes scheme and port, so going from https to http on one host also drops the
  // credentials.
  if (from.origin != to.origin) {
    for (auto it = headers.begin(); it != headers.end();) {
      it = IsCredentialHeader(it->first) ? headers.erase(it) : std::next(it);
    }
  }
  auto next =
      MakeRef<Request>(url, request.GetMethod(), request.GetResourceType());
  next->SetHeaderMap(std::move(headers));
  return next;
}

}  // namespace engine
