#ifndef ENGINE_WEBKIT_ROUTE_CLIENT_H_
#define ENGINE_WEBKIT_ROUTE_CLIENT_H_

#include <gio/gio.h>

#include <optional>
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

  // Nothing when the browser process cannot be asked (no channel, a broken
  // one, no answer in time, a malformed answer): the caller must refuse the
  // request, since it may be one of the kiosk's own. A missing or broken
  // channel is connected again at the next question.
  std::optional<RouteDecision> Ask(const RouteQuery& query);

 private:
  bool Connect();
  void Disconnect();

  const std::string socket_path_;
  GSocketConnection* connection_ = nullptr;
  GDataInputStream* input_ = nullptr;
};

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_ROUTE_CLIENT_H_
