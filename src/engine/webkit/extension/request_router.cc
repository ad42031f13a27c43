#include "engine/webkit/extension/request_router.h"

#include <cstring>

namespace engine {
namespace webkit {
namespace {

bool HasPrefix(const char* text, const char* prefix) {
  return text && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Documents and sub-resources look the same here; the request headers that
// WebKit sets for a frame's document tell them apart.
bool IsDocumentRequest(WebKitURIRequest* request) {
  SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request);
  if (!headers) return false;
  const char* destination =
      soup_message_headers_get_one(headers, "Sec-Fetch-Dest");
  if (destination) {
    return std::strcmp(destination, "iframe") == 0 ||
           std::strcmp(destination, "frame") == 0 ||
           std::strcmp(destination, "document") == 0;
  }
  return HasPrefix(soup_message_headers_get_one(headers, "Accept"),
                   "text/html");
}

}  // namespace

RequestRouter::RequestRouter(const std::string& socket_path)
    : client_(socket_path) {}

void RequestRouter::AttachToPage(WebKitWebPage* page) {
  g_signal_connect(page, "send-request", G_CALLBACK(OnSendRequest), this);
}

gboolean RequestRouter::OnSendRequest(WebKitWebPage* page,
                                      WebKitURIRequest* request,
                                      WebKitURIResponse*, gpointer self) {
  return static_cast<RequestRouter*>(self)->Route(page, request);
}

gboolean RequestRouter::Route(WebKitWebPage* page, WebKitURIRequest* request) {
  const char* uri = webkit_uri_request_get_uri(request);
  if (!uri) return FALSE;
  std::string url = uri;
  // A relative URL inside a routed document comes back internal.
  std::optional<std::string> original = FromInternalUrl(url);
  if (original) url = *original;
  if (!HasPrefix(url.c_str(), "http://") && !HasPrefix(url.c_str(), "https://")) {
    return FALSE;  // data:, blob: and the like never leave the process
  }
  const char* page_uri = webkit_web_page_get_uri(page);
  RouteQuery query;
  query.page_id = webkit_web_page_get_id(page);
  query.url = url;
  if (!original && page_uri && url == page_uri) {
    query.kind = RouteKind::kMainDocument;
  } else if (IsDocumentRequest(request)) {
    query.kind = RouteKind::kSubframeDocument;
  } else {
    query.kind = RouteKind::kSubresource;
  }
  switch (client_.Ask(query)) {
    case RouteDecision::kSubstitute:
      return TRUE;
    case RouteDecision::kServe:
      if (!original) {
        webkit_uri_request_set_uri(request, ToInternalUrl(url).c_str());
      }
      return FALSE;
    case RouteDecision::kNetwork:
      if (original) webkit_uri_request_set_uri(request, url.c_str());
      return FALSE;
    case RouteDecision::kPass:
      return FALSE;
  }
  return FALSE;
}

}  // namespace webkit
}  // namespace engine
