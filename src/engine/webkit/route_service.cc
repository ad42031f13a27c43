#include "engine/webkit/route_service.h"

#include <glib/gstdio.h>
#include <unistd.h>

#include <cstdlib>
#include <future>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/logging.h"
#include "engine/served_origins.h"
#include "engine/thread.h"
#include "engine/webkit/browser_snapshot.h"
#include "engine/webkit/engine_state.h"
#include "engine/webkit/webkit_browser.h"

namespace engine {
namespace webkit {
namespace {

// Subframe documents remembered per page, to tell their failures from
// failures of sub-resources.
constexpr size_t kMaxSubframeDocumentsPerPage = 256;

std::mutex g_folders_lock;
std::vector<std::string>* g_folders_to_remove = nullptr;

void RemoveFoldersAtExit() {
  std::lock_guard<std::mutex> lock(g_folders_lock);
  for (const std::string& folder : *g_folders_to_remove) {
    g_rmdir(folder.c_str());
  }
}

// Empty by then: each service removes its own socket.
void RemoveAtExit(const std::string& folder) {
  std::lock_guard<std::mutex> lock(g_folders_lock);
  if (!g_folders_to_remove) {
    // Never freed: the exit handler reads it after static destructors may
    // have run.
    g_folders_to_remove = new std::vector<std::string>();
    std::atexit(RemoveFoldersAtExit);
  }
  g_folders_to_remove->push_back(folder);
}

}  // namespace

// One web process's connection: reads query lines, writes decisions. Its
// pending read owns it; the service only lists it, and detaches it (and
// cancels the read) when it stops.
struct RouteService::Connection {
  RouteService* service;  // null once the service stopped
  GSocketConnection* connection;
  GDataInputStream* input;
  GCancellable* cancellable;
};

namespace {

using Connection = RouteService::Connection;

void CloseConnection(Connection* c) {
  if (c->service) c->service->IOT_Forget(c);
  g_io_stream_close(G_IO_STREAM(c->connection), nullptr, nullptr);
  g_object_unref(c->cancellable);
  g_object_unref(c->input);
  g_object_unref(c->connection);
  delete c;
}

void IOT_ReadNextLine(Connection* c);

void IOT_OnLine(GObject* source, GAsyncResult* result, gpointer data) {
  ENGINE_REQUIRE_IO_THREAD();
  auto* c = static_cast<Connection*>(data);
  gsize length = 0;
  GError* error = nullptr;
  gchar* line = g_data_input_stream_read_line_finish(
      G_DATA_INPUT_STREAM(source), result, &length, &error);
  if (!line || !c->service) {
    g_clear_error(&error);
    g_free(line);
    CloseConnection(c);  // the web process or the service went away
    return;
  }
  std::optional<RouteQuery> query = DecodeRouteQuery(std::string(line, length));
  g_free(line);
  RouteDecision decision = RouteDecision::kNetwork;
  if (query && !IsQuestion(query->kind)) {
    c->service->IOT_Note(*query);
    IOT_ReadNextLine(c);
    return;
  }
  if (query) {
    decision = c->service->IOT_Route(*query);
  } else {
    LOG(WARNING) << "Malformed routing query from a web process";
  }
  char reply[2] = {static_cast<char>(decision), '\n'};
  GOutputStream* output =
      g_io_stream_get_output_stream(G_IO_STREAM(c->connection));
  if (!g_output_stream_write_all(output, reply, sizeof(reply), nullptr, nullptr,
                                 nullptr)) {
    CloseConnection(c);
    return;
  }
  IOT_ReadNextLine(c);
}

void IOT_ReadNextLine(Connection* c) {
  ENGINE_REQUIRE_IO_THREAD();
  g_data_input_stream_read_line_async(c->input, G_PRIORITY_DEFAULT,
                                      c->cancellable, IOT_OnLine, c);
}

}  // namespace

std::unique_ptr<RouteService> RouteService::Start() {
  std::unique_ptr<RouteService> service(new RouteService());
  GError* error = nullptr;
  gchar* dir = g_dir_make_tmp("lumora-XXXXXX", &error);
  if (!dir) {
    LOG(ERROR) << "Cannot create the routing directory: " << error->message;
    g_error_free(error);
    return nullptr;
  }
  service->socket_dir_ = dir;
  service->socket_path_ = std::string(dir) + "/route";
  g_free(dir);
  RemoveAtExit(service->socket_dir_);

  std::promise<bool> listening;
  RouteService* raw = service.get();
  PostTask(TID_IO,
           [raw, &listening] { listening.set_value(raw->IOT_Listen()); });
  if (!listening.get_future().get()) return nullptr;
  return service;
}

RouteService::~RouteService() {
  Stop();
  g_unlink(socket_path_.c_str());
}

void RouteService::Stop() {
  if (std::exchange(stopped_, true)) return;
  std::promise<void> stopped;
  if (PostTask(TID_IO, [this, &stopped] {
        IOT_Stop();
        stopped.set_value();
      })) {
    stopped.get_future().wait();
  }
}

bool RouteService::IOT_Listen() {
  ENGINE_REQUIRE_IO_THREAD();
  service_ = g_socket_service_new();
  GSocketAddress* address = g_unix_socket_address_new(socket_path_.c_str());
  GError* error = nullptr;
  bool ok = g_socket_listener_add_address(
      G_SOCKET_LISTENER(service_), address, G_SOCKET_TYPE_STREAM,
      G_SOCKET_PROTOCOL_DEFAULT, nullptr, nullptr, &error);
  g_object_unref(address);
  if (!ok) {
    LOG(ERROR) << "Cannot listen for routing queries: " << error->message;
    g_error_free(error);
    g_clear_object(&service_);
    return false;
  }
  g_signal_connect(service_, "incoming", G_CALLBACK(IOT_OnIncoming), this);
  g_socket_service_start(service_);
  return true;
}

void RouteService::IOT_Forget(Connection* connection) {
  ENGINE_REQUIRE_IO_THREAD();
  connections_.erase(connection);
}

void RouteService::IOT_Stop() {
  ENGINE_REQUIRE_IO_THREAD();
  // The cancelled reads end later, on this thread, and close their
  // connections; they must not find the service then.
  for (Connection* c : connections_) {
    c->service = nullptr;
    g_cancellable_cancel(c->cancellable);
  }
  connections_.clear();
  if (!service_) return;
  g_signal_handlers_disconnect_by_data(service_, this);
  g_socket_service_stop(service_);
  g_socket_listener_close(G_SOCKET_LISTENER(service_));
  g_clear_object(&service_);
}

gboolean RouteService::IOT_OnIncoming(GSocketService*,
                                      GSocketConnection* connection, GObject*,
                                      gpointer self) {
  ENGINE_REQUIRE_IO_THREAD();
  GSocket* socket = g_socket_connection_get_socket(connection);
  GCredentials* credentials = g_socket_get_credentials(socket, nullptr);
  bool same_user = credentials && g_credentials_get_unix_user(
                                      credentials, nullptr) == getuid();
  if (credentials) g_object_unref(credentials);
  if (!same_user) {
    LOG(WARNING) << "Refused a routing connection from another user";
    return TRUE;
  }
  // The web process routes nothing before it knows these.
  const std::string greeting = EncodeServedOrigins(GetServedOrigins());
  if (!g_output_stream_write_all(
          g_io_stream_get_output_stream(G_IO_STREAM(connection)),
          greeting.data(), greeting.size(), nullptr, nullptr, nullptr)) {
    LOG(WARNING) << "A web process left before its routing greeting";
    return TRUE;
  }
  auto* service = static_cast<RouteService*>(self);
  auto* c =
      new Connection{service, G_SOCKET_CONNECTION(g_object_ref(connection)),
                     g_data_input_stream_new(
                         g_io_stream_get_input_stream(G_IO_STREAM(connection))),
                     g_cancellable_new()};
  service->connections_.insert(c);
  // Bounds a line, so that a web process cannot make us buffer without end.
  g_buffered_input_stream_set_buffer_size(G_BUFFERED_INPUT_STREAM(c->input),
                                          64 * 1024);
  IOT_ReadNextLine(c);
  return TRUE;
}

void RouteService::IOT_Note(const RouteQuery& query) {
  ENGINE_REQUIRE_IO_THREAD();
  // Only open pages are kept track of, whatever a web process claims.
  EngineState* state = GetEngineState();
  if (!state || !state->browsers.FindSnapshot(query.page_id)) return;
  if (query.kind == RouteKind::kNetworkMainDocument) {
    std::lock_guard<std::mutex> lock(mutex_);
    subframe_documents_.erase(query.page_id);
  } else if (query.kind == RouteKind::kNetworkSubframeDocument) {
    IOT_NoteSubframeDocument(query.page_id, query.url);
  }
}

void RouteService::IOT_NoteSubframeDocument(uint64_t page_id,
                                            const std::string& url) {
  ENGINE_REQUIRE_IO_THREAD();
  std::lock_guard<std::mutex> lock(mutex_);
  auto& urls = subframe_documents_[page_id];
  if (urls.size() >= kMaxSubframeDocumentsPerPage) urls.clear();
  urls.insert(url);
}

RouteDecision RouteService::IOT_Route(const RouteQuery& query) {
  ENGINE_REQUIRE_IO_THREAD();
  EngineState* state = GetEngineState();
  RefPtr<BrowserSnapshot> browser =
      state ? state->browsers.FindSnapshot(query.page_id) : nullptr;
  if (!browser) return RouteDecision::kNetwork;
  PageUrl key(query.page_id, query.url);

  if (query.kind == RouteKind::kMainDocument) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (expected_substitutes_.erase(key)) return RouteDecision::kPass;
    subframe_documents_.erase(query.page_id);
  }
  ResourceType type = query.kind == RouteKind::kMainDocument ? RT_MAIN_FRAME
                      : query.kind == RouteKind::kSubframeDocument
                          ? RT_SUB_FRAME
                          : RT_SUB_RESOURCE;
  RefPtr<ResourceHandler> handler =
      IOT_FindResourceHandler(browser, query.url, type);
  if (!handler) {
    if (query.kind == RouteKind::kSubframeDocument) {
      IOT_NoteSubframeDocument(query.page_id, query.url);
    }
    return RouteDecision::kNetwork;
  }
  if (query.kind != RouteKind::kMainDocument) return RouteDecision::kServe;
  IOT_Substitute(query.page_id, query.url, handler.get(), /*load=*/0);
  return RouteDecision::kSubstitute;
}

bool RouteService::IOT_LoadServedDocument(uint64_t page_id,
                                          const std::string& url,
                                          uint64_t load) {
  ENGINE_REQUIRE_IO_THREAD();
  EngineState* state = GetEngineState();
  RefPtr<BrowserSnapshot> browser =
      state ? state->browsers.FindSnapshot(page_id) : nullptr;
  RefPtr<ResourceHandler> handler =
      browser ? IOT_FindResourceHandler(browser, url, RT_MAIN_FRAME) : nullptr;
  if (!handler) return false;
  IOT_Substitute(page_id, url, handler.get(), load);
  return true;
}

void RouteService::IOT_Substitute(uint64_t page_id, const std::string& url,
                                  ResourceHandler* handler, uint64_t load) {
  ENGINE_REQUIRE_IO_THREAD();
  std::string mime_type = handler->GetMimeType();
  std::string body = IOT_ReadBody(handler);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    expected_substitutes_.insert(PageUrl(page_id, url));
  }
  // The browser itself is the UI thread's: it is looked up there.
  PostTask(TID_UI, [page_id, url, mime_type, body, load] {
    EngineState* state = GetEngineState();
    RefPtr<WebKitBrowser> browser =
        state ? state->browsers.Find(page_id) : nullptr;
    // A load the program asked after this one wins, as it would have if
    // this one had not waited for the IO thread.
    if (browser && (load == 0 || browser->loads_asked() == load)) {
      browser->LoadSubstitute(url, mime_type, body);
    } else if (state && state->route_service) {
      state->route_service->ForgetSubstitute(page_id, url);
    }
  });
}

bool RouteService::IsAwaitingSubstitute(uint64_t page_id,
                                        const std::string& url) {
  std::lock_guard<std::mutex> lock(mutex_);
  return expected_substitutes_.count(PageUrl(page_id, url)) != 0;
}

bool RouteService::IsSubframeDocument(uint64_t page_id,
                                      const std::string& url) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = subframe_documents_.find(page_id);
  return it != subframe_documents_.end() && it->second.count(url) != 0;
}

void RouteService::ForgetSubstitute(uint64_t page_id, const std::string& url) {
  std::lock_guard<std::mutex> lock(mutex_);
  expected_substitutes_.erase(PageUrl(page_id, url));
}

void RouteService::ForgetPage(uint64_t page_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  subframe_documents_.erase(page_id);
  for (auto it = expected_substitutes_.begin();
       it != expected_substitutes_.end();) {
    it = it->first == page_id ? expected_substitutes_.erase(it) : std::next(it);
  }
}

RefPtr<ResourceHandler> IOT_FindResourceHandler(RefPtr<BrowserSnapshot> browser,
                                                const std::string& url,
                                                ResourceType type) {
  ENGINE_REQUIRE_IO_THREAD();
  RefPtr<Frame> frame =
      type == RT_MAIN_FRAME ? browser->GetMainFrame() : nullptr;
  return FindServedResourceHandler(browser->client(), browser, frame, url,
                                   type);
}

std::string IOT_ReadBody(ResourceHandler* handler) {
  ENGINE_REQUIRE_IO_THREAD();
  std::string body;
  char buffer[16384];
  for (size_t n; (n = handler->ReadResponse(buffer, sizeof(buffer))) > 0;) {
    body.append(buffer, n);
  }
  return body;
}

}  // namespace webkit
}  // namespace engine
