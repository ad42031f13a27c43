#ifndef ENGINE_MESSAGE_ROUTER_BROWSER_SIDE_H_
#define ENGINE_MESSAGE_ROUTER_BROWSER_SIDE_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/browser.h"
#include "engine/frame.h"
#include "engine/message_router_config.h"
#include "engine/process_message.h"
#include "engine/ref_counted.h"

namespace engine {

// The browser-process side of the page-query router. Page script calls the
// query function; the web process sends the query here, the router offers it
// to its handlers in order until one claims it and carries the handler's
// answers back to the page.
//
// Messages (names from MessageRouterConfig):
//   web process -> browser, QueryMessageName():
//     [0] int context_id  [1] int request_id  [2] string request
//     [3] bool persistent  [4] string document cookies, for the requests
//     that the configuration's document_cookie_requests names
//   web process -> browser, CancelMessageName():
//     [0] int context_id  [1] int request_id (0: every query of the context)
//   browser -> web process, QueryMessageName(), sent to the asking frame:
//     [0] int context_id  [1] int request_id  [2] bool is_success
//     then [3] string response, or [3] int error_code [4] string message
// Ids are positive. Anything else from a web process is logged and dropped;
// a well-formed query whose request is too long is logged and failed.
//
// Every method runs on the UI thread.
class MessageRouterBrowserSide : public RefCounted {
 public:
  // The failure of a query that no handler claimed, or that was cancelled
  // by removing its handler.
  static constexpr int kCanceledErrorCode = -1;
  static constexpr char kCanceledErrorMessage[] = "The query has been canceled";
  // Longer requests (UTF-8 bytes) are refused before any handler sees them:
  // no page query needs more, and handlers should not have to parse
  // arbitrary amounts of untrusted text. The page gets this failure, so
  // that it does not wait for ever.
  static constexpr size_t kMaxRequestBytes = 64 * 1024 * 1024;
  static constexpr int kRequestTooLargeErrorCode = 1102;
  static constexpr char kRequestTooLargeErrorMessage[] = "Request too large";

  // The answer channel of one query; callable from any thread, answers are
  // carried to the UI thread. A non-persistent query takes one answer; a
  // persistent one every Success until a Failure. Answers to a query that
  // has ended or was cancelled are ignored.
  class Callback : public RefCounted {
   public:
    // By value: answers of many megabytes are moved, never copied.
    virtual void Success(std::string response) = 0;
    virtual void Failure(int error_code, const std::string& error_message) = 0;
    // The asking document's cookies as its script saw them when it asked
    // ("name=value; ..."), for the requests that the router's configuration
    // names; empty otherwise. What a web process says, so a hint only.
    virtual std::string DocumentCookies() const { return std::string(); }
  };

  // Handlers are owned by the caller and must stay alive until removed.
  class Handler {
   public:
    virtual ~Handler() = default;

    // Return true to claim the query; the handler then answers through
    // `callback`, at once or later. Return false, without touching
    // `callback`, to let the next handler see it.
    virtual bool OnQuery(RefPtr<Browser> browser, RefPtr<Frame> frame,
                         int64_t query_id, const std::string& request,
                         bool persistent, RefPtr<Callback> callback) = 0;

    // A claimed query ended without a final answer: the page cancelled it,
    // navigated, crashed or closed, or the handler was removed. The query's
    // callback is dead from now on.
    virtual void OnQueryCanceled(RefPtr<Browser> browser, RefPtr<Frame> frame,
                                 int64_t query_id) {}
  };

  // Null when a function name of `config` is empty.
  static RefPtr<MessageRouterBrowserSide> Create(
      const MessageRouterConfig& config);

  // Handlers are asked in list order; `first` puts the handler at the front.
  // False when the handler is already registered.
  bool AddHandler(Handler* handler, bool first);
  // Cancels the handler's pending queries (the pages get the canceled
  // failure). False when the handler was not registered.
  bool RemoveHandler(Handler* handler);

  // True for the router's own messages, malformed ones included.
  bool OnProcessMessageReceived(RefPtr<Browser> browser, RefPtr<Frame> frame,
                                ProcessId source_process,
                                RefPtr<ProcessMessage> message);

  // A main-frame navigation cancels every pending query of the browser.
  void OnBeforeBrowse(RefPtr<Browser> browser, RefPtr<Frame> frame);
  void OnRenderProcessTerminated(RefPtr<Browser> browser);
  void OnBeforeClose(RefPtr<Browser> browser);

 private:
  class QueryCallback;

  // Queries are told apart by everything a web process cannot forge: its
  // browser and frame, then the ids it chose itself.
  struct QueryKey {
    int browser_id;
    int64_t frame_id;
    int context_id;
    int request_id;

    bool operator<(const QueryKey& other) const {
      return std::tie(browser_id, frame_id, context_id, request_id) <
             std::tie(other.browser_id, other.frame_id, other.context_id,
                      other.request_id);
    }
  };

  struct PendingQuery {
    int64_t query_id;
    RefPtr<Browser> browser;
    RefPtr<Frame> frame;
    bool persistent;
    RefPtr<QueryCallback> callback;
    Handler* handler;  // null while the query is being offered
  };
  using QueryMap = std::map<QueryKey, PendingQuery>;

  explicit MessageRouterBrowserSide(const MessageRouterConfig& config);
  ~MessageRouterBrowserSide() override;

  void HandleQueryMessage(RefPtr<Browser> browser, RefPtr<Frame> frame,
                          const ListValue& arguments);
  void HandleCancelMessage(RefPtr<Browser> browser, RefPtr<Frame> frame,
                           const ListValue& arguments);

  // Answers from QueryCallback, on the UI thread.
  void OnCallbackSuccess(const QueryKey& key, int64_t query_id,
                         std::string response);
  void OnCallbackFailure(const QueryKey& key, int64_t query_id, int error_code,
                         const std::string& error_message);

  QueryMap::iterator FindQuery(const QueryKey& key, int64_t query_id);
  // Forgets the query and silences its callback.
  void EndQuery(QueryMap::iterator it);
  // Ends every pending query that `matches` accepts; tells their handlers,
  // and the pages when `notify_page`.
  template <typename Predicate>
  void CancelQueries(Predicate matches, bool notify_page);
  void CancelQueriesOfBrowser(const RefPtr<Browser>& browser);

  void SendSuccess(const QueryKey& key, const RefPtr<Frame>& frame,
                   std::string response);
  void SendFailure(const QueryKey& key, const RefPtr<Frame>& frame,
                   int error_code, const std::string& error_message);
  void SendReply(const RefPtr<Frame>& frame, RefPtr<ProcessMessage> message);

  const std::string query_message_name_;
  const std::string cancel_message_name_;
  std::vector<Handler*> handlers_;
  QueryMap pending_;
  int64_t next_query_id_ = 1;
};

}  // namespace engine

#endif  // ENGINE_MESSAGE_ROUTER_BROWSER_SIDE_H_
