#ifndef ENGINE_WEBKIT_EXTENSION_REQUEST_ROUTER_H_
#define ENGINE_WEBKIT_EXTENSION_REQUEST_ROUTER_H_

#include <webkit2/webkit-web-extension.h>

#include <memory>
#include <string>

#include "engine/webkit/route_client.h"

namespace engine {
namespace webkit {

// Sends every request of every page in this web process past the browser
// process's routing before it leaves: answered main documents are cancelled
// (the browser process substitutes them under the same URL), other answered
// requests are rewritten to the internal scheme, the rest go out unchanged.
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
