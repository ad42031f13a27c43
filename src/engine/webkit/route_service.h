#ifndef ENGINE_WEBKIT_ROUTE_SERVICE_H_
#define ENGINE_WEBKIT_ROUTE_SERVICE_H_

#include <gio/gio.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "engine/request.h"
#include "engine/resource_handler.h"
#include "engine/webkit/route_protocol.h"

namespace engine {
namespace webkit {

class BrowserSnapshot;

// Answers the web processes' routing questions on the IO thread: a private
// Unix socket (in a directory only this user can enter; peers of another
// user are refused) on which each web process learns the origins the
// program serves and asks, per request for one of them, whether the
// browser's client answers it. Main documents that the client answers are
// replaced by a substitute load under the same URL, which keeps their
// origin; other answered requests travel through the internal scheme. The
// web processes also tell it which documents go to the network unasked.
class RouteService {
 public:
  // Nothing when the socket cannot be set up.
  static std::unique_ptr<RouteService> Start();
  // Stops serving if Stop has not, then removes the socket. Its folder goes
  // when the program exits: it is shared into each web process's sandbox,
  // and WebKit may still start a web process after the engine has shut down.
  ~RouteService();
  // Stops serving, on the IO thread while it runs.
  void Stop();
  RouteService(const RouteService&) = delete;
  RouteService& operator=(const RouteService&) = delete;

  const std::string& socket_path() const { return socket_path_; }
  const std::string& socket_dir() const { return socket_dir_; }

  // UI thread: whether the main-document load of `url` was cancelled and
  // its substitute has not started yet; the events of that cancelled load
  // are not the page's.
  bool IsAwaitingSubstitute(uint64_t page_id, const std::string& url);
  // UI thread: whether `url` was last asked for as a subframe document.
  bool IsSubframeDocument(uint64_t page_id, const std::string& url);
  // UI thread: the substitute of `url` will not be loaded after all.
  void ForgetSubstitute(uint64_t page_id, const std::string& url);
  void ForgetPage(uint64_t page_id);

  RouteDecision IOT_Route(const RouteQuery& query);
  // Loads `url` into the page as a substitute, without the web process
  // asking first, when the page's client serves it; false when it does not.
  // `load` is the browser's count of loads asked at the time: the
  // substitute is dropped if another was asked since.
  bool IOT_LoadServedDocument(uint64_t page_id, const std::string& url,
                              uint64_t load);
  // A notice: the query of a kind that is not a question.
  void IOT_Note(const RouteQuery& query);

  struct Connection;
  // A connection that closed by itself.
  void IOT_Forget(Connection* connection);

 private:
  using PageUrl = std::pair<uint64_t, std::string>;

  RouteService() = default;
  bool IOT_Listen();
  void IOT_NoteSubframeDocument(uint64_t page_id, const std::string& url);
  // `load` as above, or 0 for a substitute the web process asked for.
  void IOT_Substitute(uint64_t page_id, const std::string& url,
                      ResourceHandler* handler, uint64_t load);
  void IOT_Stop();
  static gboolean IOT_OnIncoming(GSocketService*, GSocketConnection* connection,
                                 GObject*, gpointer self);

  std::string socket_dir_;
  bool stopped_ = false;
  std::string socket_path_;
  GSocketService* service_ = nullptr;  // IO thread
  std::set<Connection*> connections_;  // IO thread; owned by their reads

  std::mutex mutex_;
  std::set<PageUrl> expected_substitutes_;
  std::map<uint64_t, std::set<std::string>> subframe_documents_;
};

// Runs the client's routing for `url` on the IO thread: the handler that
// answers it, or null for the network. The client sees the snapshot, with
// its main frame for a main document.
RefPtr<ResourceHandler> IOT_FindResourceHandler(RefPtr<BrowserSnapshot> browser,
                                                const std::string& url,
                                                ResourceType type);
// Reads a handler's whole body on the IO thread.
std::string IOT_ReadBody(ResourceHandler* handler);

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_ROUTE_SERVICE_H_
