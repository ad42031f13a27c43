#include "engine/webkit/internal_scheme.h"

#include <string>

#include "engine/thread.h"
#include "engine/webkit/browser_snapshot.h"
#include "engine/webkit/engine_state.h"
#include "engine/webkit/route_protocol.h"
#include "engine/webkit/route_service.h"

namespace engine {
namespace webkit {
namespace {

void FinishWithError(WebKitURISchemeRequest* request, const char* message) {
  GError* error = g_error_new_literal(
      WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST, message);
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void FinishWithBody(WebKitURISchemeRequest* request, int status,
                    const std::string& mime_type, const std::string& body) {
  GBytes* bytes = g_bytes_new(body.data(), body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(body.size()));
  webkit_uri_scheme_response_set_status(response, status, nullptr);
  webkit_uri_scheme_response_set_content_type(response, mime_type.c_str());
  SoupMessageHeaders* headers =
      soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", "*");
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// UI thread: WebKit asks for a routed URL. The client's routing runs again
// on the IO thread (the answer may have changed since the web process
// asked), then the body is handed back here.
void OnInternalRequest(WebKitURISchemeRequest* request, gpointer) {
  ENGINE_REQUIRE_UI_THREAD();
  std::optional<std::string> url =
      FromInternalUrl(webkit_uri_scheme_request_get_uri(request));
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  EngineState* state = GetEngineState();
  RefPtr<BrowserSnapshot> browser =
      state && view
          ? state->browsers.FindSnapshot(webkit_web_view_get_page_id(view))
          : nullptr;
  if (!url || !browser) {
    FinishWithError(request, "Not available");
    return;
  }
  g_object_ref(request);
  PostTask(TID_IO, [request, browser, url = *url] {
    RefPtr<ResourceHandler> handler =
        IOT_FindResourceHandler(browser, url, RT_SUB_RESOURCE);
    if (!handler) {
      PostTask(TID_UI, [request] {
        FinishWithError(request, "Not available");
        g_object_unref(request);
      });
      return;
    }
    int status = handler->GetStatusCode();
    std::string mime_type = handler->GetMimeType();
    std::string body = IOT_ReadBody(handler.get());
    PostTask(TID_UI, [request, status, mime_type, body] {
      FinishWithBody(request, status, mime_type, body);
      g_object_unref(request);
    });
  });
}

}  // namespace

void RegisterInternalSchemes(WebKitWebContext* context) {
  WebKitSecurityManager* security =
      webkit_web_context_get_security_manager(context);
  for (const char* scheme : {"http", "https"}) {
    std::string internal = std::string(kInternalSchemePrefix) + scheme;
    webkit_web_context_register_uri_scheme(context, internal.c_str(),
                                           OnInternalRequest, nullptr, nullptr);
    webkit_security_manager_register_uri_scheme_as_secure(security,
                                                          internal.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(
        security, internal.c_str());
  }
}

}  // namespace webkit
}  // namespace engine
