#ifndef ENGINE_WEBKIT_EXTENSION_REQUEST_ROUTER_H_
#define ENGINE_WEBKIT_EXTENSION_REQUEST_ROUTER_H_

#include <webkit2/webkit-web-extension.h>

#include <memory>
#include <string>

#include "engine/webkit/route_client.h"

namespace engine {
namespace webkit {

// Sends the requests of every page in this web process for the origins the
// program serves past the browser process's routing before they leave:
// answered main documents are cancelled (the browser process substitutes
// them under the same URL), other answered requests are rewritten to the
// internal scheme, the rest go out unchanged. Requests for other origins go
// out without a question; all are refused while the served origins are
// unknown.
class RequestRouter {
 public:
  explicit RequestRouter(const std::string& socket_path);

  void AttachToPage(WebKitWebPage* page);

 private:
  static gboolean OnSendRequest(WebKitWebPage* page, WebKitURIRequest* request,
                                WebKitURIResponse* redirected_response,
                                gpointer self);
  gboolean Route(WebKitWebPage* page, WebKitURIRequest* request,
                 WebKitURIResponse* redirected_response);

  RouteClient client_;
};

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_EXTENSION_REQUEST_ROUTER_H_
