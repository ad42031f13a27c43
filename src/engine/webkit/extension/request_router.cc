#include "engine/webkit/extension/request_router.h"

#include <cstring>
#include <optional>

#include "engine/check.h"
#include "engine/logging.h"
#include "engine/webkit/extension/web_process.h"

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

// Before a media element loads its URL, WebKit shows the page a bare
// request for it, without a single header, that never goes out itself; the
// media player then fetches the URL with a request of its own, which is
// routed. Whatever this one is rewritten to becomes the player's URL, and
// the player has no source for an internal scheme.
bool IsMediaElementUrlNotice(WebKitURIRequest* request) {
  SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request);
  SoupMessageHeadersIter iter;
  const char* name = nullptr;
  const char* value = nullptr;
  if (!headers) return false;
  soup_message_headers_iter_init(&iter, headers);
  return !soup_message_headers_iter_next(&iter, &name, &value);
}

// A request that could not be routed may be for one of the kiosk's own
// addresses, which must never reach the network.
gboolean Refuse(const std::string& url) {
  LOG(ERROR) << "Request refused, it cannot be routed: " << url;
  return TRUE;
}

}  // namespace

RequestRouter::RequestRouter(const std::string& socket_path)
    : client_(socket_path) {}

void RequestRouter::AttachToPage(WebKitWebPage* page) {
  g_signal_connect(page, "send-request", G_CALLBACK(OnSendRequest), this);
}

gboolean RequestRouter::OnSendRequest(WebKitWebPage* page,
                                      WebKitURIRequest* request,
                                      WebKitURIResponse* redirected_response,
                                      gpointer self) {
  ENGINE_CHECK(WebProcess::OnMainThread());
  return static_cast<RequestRouter*>(self)->Route(page, request,
                                                  redirected_response);
}

gboolean RequestRouter::Route(WebKitWebPage* page, WebKitURIRequest* request,
                              WebKitURIResponse* redirected_response) {
  const char* uri = webkit_uri_request_get_uri(request);
  if (!uri) return FALSE;
  std::string url = uri;
  // A relative URL inside a routed document comes back internal.
  std::optional<std::string> original = FromInternalUrl(url);
  if (original) url = *original;
  if (!HasPrefix(url.c_str(), "http://") &&
      !HasPrefix(url.c_str(), "https://")) {
    return FALSE;  // data:, blob: and the like never leave the process
  }
  if (!original && IsMediaElementUrlNotice(request)) return FALSE;
  std::optional<bool> served = client_.IsServed(url);
  if (!served) return Refuse(url);
  const char* page_uri = webkit_web_page_get_uri(page);
  // A server redirect of the main document comes from the page's URL (the
  // page follows each step of a chain): its target is the main document
  // too, and one of ours is substituted like a direct load, since WebKit
  // refuses to be redirected to an internal scheme.
  const char* redirected_from =
      redirected_response ? webkit_uri_response_get_uri(redirected_response)
                          : nullptr;
  const bool main_document =
      page_uri &&
      (url == page_uri ||
       (redirected_from && std::strcmp(redirected_from, page_uri) == 0));
  RouteQuery query;
  query.page_id = webkit_web_page_get_id(page);
  query.url = url;
  if (!original && main_document) {
    query.kind = RouteKind::kMainDocument;
  } else if (IsDocumentRequest(request)) {
    query.kind = RouteKind::kSubframeDocument;
  } else {
    query.kind = RouteKind::kSubresource;
  }
  if (!*served) {
    // The browser process keeps track of documents to tell their load
    // failures from those of sub-resources; it is told, not asked.
    if (query.kind == RouteKind::kMainDocument) {
      query.kind = RouteKind::kNetworkMainDocument;
      client_.Tell(query);
    } else if (query.kind == RouteKind::kSubframeDocument) {
      query.kind = RouteKind::kNetworkSubframeDocument;
      client_.Tell(query);
    }
    if (original) webkit_uri_request_set_uri(request, url.c_str());
    return FALSE;
  }
  std::optional<RouteDecision> decision = client_.Ask(query);
  if (!decision) return Refuse(url);
  switch (*decision) {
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
