#include "engine/webkit/route_client.h"

#include "engine/logging.h"

namespace engine {
namespace webkit {
namespace {
// A browser process that does not answer in this time is treated as gone.
constexpr guint kAnswerTimeoutSeconds = 20;
}  // namespace

RouteClient::RouteClient(const std::string& socket_path)
    : socket_path_(socket_path) {
  Connect();
}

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
  return true;
}

void RouteClient::Disconnect() {
  g_clear_object(&input_);
  g_clear_object(&connection_);
}

std::optional<RouteDecision> RouteClient::Ask(const RouteQuery& query) {
  if (!connection_ && !Connect()) return std::nullopt;
  std::string line = EncodeRouteQuery(query);
  GOutputStream* output =
      g_io_stream_get_output_stream(G_IO_STREAM(connection_));
  gsize length = 0;
  gchar* reply = nullptr;
  if (g_output_stream_write_all(output, line.data(), line.size(), nullptr,
                                nullptr, nullptr)) {
    reply = g_data_input_stream_read_line(input_, &length, nullptr, nullptr);
  }
  std::optional<RouteDecision> decision;
  if (reply) decision = DecodeRouteDecision(std::string(reply, length));
  g_free(reply);
  if (!decision) {
    // Whatever the browser process would have said after this is out of
    // step with the questions: start over.
    LOG(ERROR) << "The routing channel to the browser process broke";
    Disconnect();
  }
  return decision;
}

}  // namespace webkit
}  // namespace engine
