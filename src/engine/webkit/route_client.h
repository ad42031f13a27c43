#ifndef ENGINE_WEBKIT_ROUTE_CLIENT_H_
#define ENGINE_WEBKIT_ROUTE_CLIENT_H_

#include <gio/gio.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/webkit/route_protocol.h"

namespace engine {
namespace webkit {

// The web process's end of the routing channel. Connects at its first use,
// when the program has declared the origins it serves, and learns them
// from the browser process's greeting. Asks synchronously: the answer
// decides what the request about to leave becomes.
class RouteClient {
 public:
  explicit RouteClient(const std::string& socket_path);
  ~RouteClient();
  RouteClient(const RouteClient&) = delete;
  RouteClient& operator=(const RouteClient&) = delete;

  // Whether the program serves the origin of `url`. Nothing while the
  // browser process has not said which origins it serves: the caller must
  // refuse the request then, since it may be one of the kiosk's own.
  std::optional<bool> IsServed(const std::string& url);
  // Nothing when the browser process cannot be asked (no channel, a broken
  // one, no answer in time, a malformed answer): the caller must refuse the
  // request, for the same reason. A missing or broken channel is connected
  // again at the next question.
  std::optional<RouteDecision> Ask(const RouteQuery& query);
  // Sends a notice, which has no answer; false when the channel broke.
  bool Tell(const RouteQuery& query);

 private:
  bool Connect();
  bool Send(const std::string& line);
  void Disconnect();

  const std::string socket_path_;
  GSocketConnection* connection_ = nullptr;
  GDataInputStream* input_ = nullptr;
  // From the latest greeting; kept while the channel is reconnected, since
  // the program declares its origins before any page exists.
  std::optional<std::vector<std::string>> served_origins_;
};

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_ROUTE_CLIENT_H_
