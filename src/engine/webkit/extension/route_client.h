#ifndef ENGINE_WEBKIT_EXTENSION_ROUTE_CLIENT_H_
#define ENGINE_WEBKIT_EXTENSION_ROUTE_CLIENT_H_

#include <gio/gio.h>

#include <string>

#include "engine/webkit/route_protocol.h"

namespace engine {
namespace webkit {

// The web process's end of the routing channel. Asks synchronously: the
// answer decides what the request about to leave becomes.
class RouteClient {
 public:
  explicit RouteClient(const std::string& socket_path);
  ~RouteClient();
  RouteClient(const RouteClient&) = delete;
  RouteClient& operator=(const RouteClient&) = delete;

  // kNetwork when the browser process cannot be asked.
  RouteDecision Ask(const RouteQuery& query);

 private:
  GSocketConnection* connection_ = nullptr;
  GDataInputStream* input_ = nullptr;
};

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_EXTENSION_ROUTE_CLIENT_H_
