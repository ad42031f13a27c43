#include "engine/webkit/route_client.h"

#include "engine/logging.h"
#include "engine/served_origins.h"

namespace engine {
namespace webkit {
namespace {
// A browser process that does not answer in this time is treated as gone.
constexpr guint kAnswerTimeoutSeconds = 20;

// The next line, without its "\n"; nothing at the end, on an error or a
// time-out.
std::optional<std::string> ReadLine(GDataInputStream* input) {
  gsize length = 0;
  gchar* line = g_data_input_stream_read_line(input, &length, nullptr, nullptr);
  if (!line) return std::nullopt;
  std::string text(line, length);
  g_free(line);
  return text;
}

}  // namespace

RouteClient::RouteClient(const std::string& socket_path)
    : socket_path_(socket_path) {}

RouteClient::~RouteClient() { Disconnect(); }

bool RouteClient::Connect() {
  GSocketClient* client = g_socket_client_new();
  GSocketAddress* address = g_unix_socket_address_new(socket_path_.c_str());
  GError* error = nullptr;
  connection_ = g_socket_client_connect(client, G_SOCKET_CONNECTABLE(address),
                                        nullptr, &error);
  g_object_unref(address);
  g_object_unref(client);
  if (!connection_) {
    LOG(ERROR) << "Cannot reach the browser process for routing: "
               << error->message;
    g_error_free(error);
    return false;
  }
  g_socket_set_timeout(g_socket_connection_get_socket(connection_),
                       kAnswerTimeoutSeconds);
  input_ = g_data_input_stream_new(
      g_io_stream_get_input_stream(G_IO_STREAM(connection_)));
  std::optional<std::string> greeting = ReadLine(input_);
  std::optional<std::vector<std::string>> origins =
      greeting ? DecodeServedOrigins(*greeting) : std::nullopt;
  if (!origins) {
    LOG(ERROR) << "The browser process did not say which origins it serves";
    Disconnect();
    return false;
  }
  served_origins_ = std::move(origins);
  return true;
}

void RouteClient::Disconnect() {
  g_clear_object(&input_);
  g_clear_object(&connection_);
}

bool RouteClient::Send(const std::string& line) {
  if (!connection_ && !Connect()) return false;
  GOutputStream* output =
      g_io_stream_get_output_stream(G_IO_STREAM(connection_));
  return g_output_stream_write_all(output, line.data(), line.size(), nullptr,
                                   nullptr, nullptr);
}

std::optional<bool> RouteClient::IsServed(const std::string& url) {
  if (!served_origins_ && !Connect()) return std::nullopt;
  return IsServedURL(*served_origins_, url);
}

std::optional<RouteDecision> RouteClient::Ask(const RouteQuery& query) {
  std::optional<RouteDecision> decision;
  if (Send(EncodeRouteQuery(query))) {
    std::optional<std::string> reply = ReadLine(input_);
    if (reply) decision = DecodeRouteDecision(*reply);
  }
  if (!decision) {
    // Whatever the browser process would have said after this is out of
    // step with the questions: start over.
    LOG(ERROR) << "The routing channel to the browser process broke";
    Disconnect();
  }
  return decision;
}

bool RouteClient::Tell(const RouteQuery& query) {
  if (Send(EncodeRouteQuery(query))) return true;
  LOG(ERROR) << "The routing channel to the browser process broke";
  Disconnect();
  return false;
}

}  // namespace webkit
}  // namespace engine
