#include "engine/message_router_browser_side.h"

#include <algorithm>
#include <utility>

#include "engine/heap_trim.h"
#include "engine/logging.h"
#include "engine/thread.h"

namespace engine {
namespace {

constexpr size_t kTrimHeapAfterCancelling = 1024;

void LogDropped(const std::string& message_name, const char* reason) {
  LOG(WARNING) << "Dropped " << message_name
               << " message from a web process: " << reason;
}

}  // namespace

// Answers may come from any thread; they hop to the UI thread, where the
// router is. The router detaches the callback, also on the UI thread, when
// the query ends, so a late answer finds no router and is dropped.
class MessageRouterBrowserSide::QueryCallback : public Callback {
 public:
  QueryCallback(MessageRouterBrowserSide* router, const QueryKey& key,
                int64_t query_id, std::string document_cookies)
      : router_(router),
        key_(key),
        query_id_(query_id),
        document_cookies_(std::move(document_cookies)) {}

  void Success(std::string response) override {
    if (!CurrentlyOn(TID_UI)) {
      RefPtr<QueryCallback> self(this);
      PostTask(TID_UI, [self, response = std::move(response)]() mutable {
        self->Success(std::move(response));
      });
      return;
    }
    if (router_) {
      router_->OnCallbackSuccess(key_, query_id_, std::move(response));
    }
  }

  void Failure(int error_code, const std::string& error_message) override {
    if (!CurrentlyOn(TID_UI)) {
      RefPtr<QueryCallback> self(this);
      PostTask(TID_UI, [self, error_code, error_message] {
        self->Failure(error_code, error_message);
      });
      return;
    }
    if (router_) {
      router_->OnCallbackFailure(key_, query_id_, error_code, error_message);
    }
  }

  std::string DocumentCookies() const override { return document_cookies_; }

  void Detach() {
    ENGINE_REQUIRE_UI_THREAD();
    router_ = nullptr;
  }

 private:
  MessageRouterBrowserSide* router_;  // UI thread only
  const QueryKey key_;
  const int64_t query_id_;
  const std::string document_cookies_;
};

RefPtr<MessageRouterBrowserSide> MessageRouterBrowserSide::Create(
    const MessageRouterConfig& config) {
  if (!config.IsValid()) return nullptr;
  return RefPtr<MessageRouterBrowserSide>(new MessageRouterBrowserSide(config));
}

MessageRouterBrowserSide::MessageRouterBrowserSide(
    const MessageRouterConfig& config)
    : query_message_name_(config.QueryMessageName()),
      cancel_message_name_(config.CancelMessageName()) {}

MessageRouterBrowserSide::~MessageRouterBrowserSide() {
  // Handlers may be gone already; only the callbacks are silenced.
  for (auto& entry : pending_) entry.second.callback->Detach();
}

bool MessageRouterBrowserSide::AddHandler(Handler* handler, bool first) {
  ENGINE_REQUIRE_UI_THREAD();
  if (!handler ||
      std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end())
    return false;
  handlers_.insert(first ? handlers_.begin() : handlers_.end(), handler);
  return true;
}

bool MessageRouterBrowserSide::RemoveHandler(Handler* handler) {
  ENGINE_REQUIRE_UI_THREAD();
  auto it = std::find(handlers_.begin(), handlers_.end(), handler);
  if (it == handlers_.end()) return false;
  handlers_.erase(it);
  CancelQueries(
      [handler](const QueryKey&, const PendingQuery& query) {
        return query.handler == handler;
      },
      /*notify_page=*/true);
  return true;
}

bool MessageRouterBrowserSide::OnProcessMessageReceived(
    RefPtr<Browser> browser, RefPtr<Frame> frame, ProcessId source_process,
    RefPtr<ProcessMessage> message) {
  ENGINE_REQUIRE_UI_THREAD();
  if (!message) return false;
  const std::string& name = message->GetName();
  const bool is_query = name == query_message_name_;
  if (!is_query && name != cancel_message_name_) return false;

  if (source_process != PID_RENDERER) {
    LogDropped(name, "not from a web process");
  } else if (!browser || !frame || !frame->IsValid()) {
    LogDropped(name, "no live frame");
  } else if (is_query) {
    HandleQueryMessage(browser, frame, *message->GetArgumentList());
  } else {
    HandleCancelMessage(browser, frame, *message->GetArgumentList());
  }
  return true;
}

void MessageRouterBrowserSide::OnBeforeBrowse(RefPtr<Browser> browser,
                                              RefPtr<Frame> frame) {
  ENGINE_REQUIRE_UI_THREAD();
  if (frame && frame->IsMain()) CancelQueriesOfBrowser(browser);
}

void MessageRouterBrowserSide::OnRenderProcessTerminated(
    RefPtr<Browser> browser) {
  ENGINE_REQUIRE_UI_THREAD();
  CancelQueriesOfBrowser(browser);
}

void MessageRouterBrowserSide::OnBeforeClose(RefPtr<Browser> browser) {
  ENGINE_REQUIRE_UI_THREAD();
  CancelQueriesOfBrowser(browser);
}

void MessageRouterBrowserSide::HandleQueryMessage(RefPtr<Browser> browser,
                                                  RefPtr<Frame> frame,
                                                  const ListValue& arguments) {
  const size_t size = arguments.GetSize();
  if ((size != 4 && size != 5) || arguments.GetType(0) != VTYPE_INT ||
      arguments.GetType(1) != VTYPE_INT ||
      arguments.GetType(2) != VTYPE_STRING ||
      arguments.GetType(3) != VTYPE_BOOL ||
      (size == 5 && arguments.GetType(4) != VTYPE_STRING)) {
    LogDropped(query_message_name_, "wrong arguments");
    return;
  }
  const QueryKey key{browser->GetIdentifier(), frame->GetIdentifier(),
                     arguments.GetInt(0), arguments.GetInt(1)};
  if (key.context_id <= 0 || key.request_id <= 0) {
    LogDropped(query_message_name_, "id not positive");
    return;
  }
  // Answering a duplicate would answer the page's earlier query instead.
  if (pending_.count(key)) {
    LogDropped(query_message_name_, "duplicate of a pending query");
    return;
  }
  const std::string& request = arguments.GetString(2);
  if (request.size() > kMaxRequestBytes) {
    LOG(WARNING) << "Refused a query of " << request.size()
                 << " bytes from a web process: the limit is "
                 << kMaxRequestBytes;
    SendFailure(key, frame, kRequestTooLargeErrorCode,
                kRequestTooLargeErrorMessage);
    return;
  }

  const bool persistent = arguments.GetBool(3);
  const int64_t query_id = next_query_id_++;
  auto callback = MakeRef<QueryCallback>(
      this, key, query_id, size == 5 ? arguments.GetString(4) : std::string());
  pending_.emplace(key, PendingQuery{query_id, browser, frame, persistent,
                                     callback, nullptr});

  // A copy, so that a handler may change the list while it is asked.
  const std::vector<Handler*> handlers = handlers_;
  Handler* owner = nullptr;
  for (Handler* handler : handlers) {
    if (handler->OnQuery(browser, frame, query_id, request, persistent,
                         callback)) {
      owner = handler;
      break;
    }
  }

  auto it = FindQuery(key, query_id);
  if (it == pending_.end()) return;  // answered or cancelled meanwhile
  if (owner) {
    it->second.handler = owner;
    return;
  }
  SendFailure(key, frame, kCanceledErrorCode, kCanceledErrorMessage);
  EndQuery(it);
}

void MessageRouterBrowserSide::HandleCancelMessage(RefPtr<Browser> browser,
                                                   RefPtr<Frame> frame,
                                                   const ListValue& arguments) {
  if (arguments.GetSize() != 2 || arguments.GetType(0) != VTYPE_INT ||
      arguments.GetType(1) != VTYPE_INT) {
    LogDropped(cancel_message_name_, "wrong arguments");
    return;
  }
  const int context_id = arguments.GetInt(0);
  const int request_id = arguments.GetInt(1);
  if (context_id <= 0 || request_id < 0) {
    LogDropped(cancel_message_name_, "id not positive");
    return;
  }
  const int browser_id = browser->GetIdentifier();
  const int64_t frame_id = frame->GetIdentifier();
  // An unknown id is no error: the answer may have crossed the cancel.
  CancelQueries(
      [=](const QueryKey& key, const PendingQuery&) {
        return key.browser_id == browser_id && key.frame_id == frame_id &&
               key.context_id == context_id &&
               (request_id == 0 || key.request_id == request_id);
      },
      /*notify_page=*/false);
}

void MessageRouterBrowserSide::OnCallbackSuccess(const QueryKey& key,
                                                 int64_t query_id,
                                                 std::string response) {
  ENGINE_REQUIRE_UI_THREAD();
  auto it = FindQuery(key, query_id);
  if (it == pending_.end()) return;
  SendSuccess(key, it->second.frame, std::move(response));
  if (!it->second.persistent) EndQuery(it);
}

void MessageRouterBrowserSide::OnCallbackFailure(
    const QueryKey& key, int64_t query_id, int error_code,
    const std::string& error_message) {
  ENGINE_REQUIRE_UI_THREAD();
  auto it = FindQuery(key, query_id);
  if (it == pending_.end()) return;
  SendFailure(key, it->second.frame, error_code, error_message);
  EndQuery(it);
}

MessageRouterBrowserSide::QueryMap::iterator
MessageRouterBrowserSide::FindQuery(const QueryKey& key, int64_t query_id) {
  auto it = pending_.find(key);
  if (it == pending_.end() || it->second.query_id != query_id) {
    return pending_.end();
  }
  return it;
}

void MessageRouterBrowserSide::EndQuery(QueryMap::iterator it) {
  it->second.callback->Detach();
  pending_.erase(it);
}

template <typename Predicate>
void MessageRouterBrowserSide::CancelQueries(Predicate matches,
                                             bool notify_page) {
  // Taken out first: handlers told below may call back into the router.
  std::vector<std::pair<QueryKey, PendingQuery>> cancelled;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (matches(it->first, it->second)) {
      cancelled.emplace_back(it->first, std::move(it->second));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& [key, query] : cancelled) {
    query.callback->Detach();
    if (notify_page) {
      SendFailure(key, query.frame, kCanceledErrorCode, kCanceledErrorMessage);
    }
    if (query.handler) {
      query.handler->OnQueryCanceled(query.browser, query.frame,
                                     query.query_id);
    }
  }
  // A page that left thousands of queries open would otherwise leave the
  // process that much larger after it has gone.
  if (cancelled.size() >= kTrimHeapAfterCancelling) {
    cancelled.clear();
    cancelled.shrink_to_fit();
    TrimHeap();
  }
}

void MessageRouterBrowserSide::CancelQueriesOfBrowser(
    const RefPtr<Browser>& browser) {
  if (!browser) return;
  const int browser_id = browser->GetIdentifier();
  CancelQueries(
      [browser_id](const QueryKey& key, const PendingQuery&) {
        return key.browser_id == browser_id;
      },
      /*notify_page=*/false);
}

void MessageRouterBrowserSide::SendSuccess(const QueryKey& key,
                                           const RefPtr<Frame>& frame,
                                           std::string response) {
  auto message = ProcessMessage::Create(query_message_name_);
  RefPtr<ListValue> arguments = message->GetArgumentList();
  arguments->SetInt(0, key.context_id);
  arguments->SetInt(1, key.request_id);
  arguments->SetBool(2, true);
  arguments->SetString(3, std::move(response));
  SendReply(frame, std::move(message));
}

void MessageRouterBrowserSide::SendFailure(const QueryKey& key,
                                           const RefPtr<Frame>& frame,
                                           int error_code,
                                           const std::string& error_message) {
  auto message = ProcessMessage::Create(query_message_name_);
  RefPtr<ListValue> arguments = message->GetArgumentList();
  arguments->SetInt(0, key.context_id);
  arguments->SetInt(1, key.request_id);
  arguments->SetBool(2, false);
  arguments->SetInt(3, error_code);
  arguments->SetString(4, error_message);
  SendReply(frame, std::move(message));
}

void MessageRouterBrowserSide::SendReply(const RefPtr<Frame>& frame,
                                         RefPtr<ProcessMessage> message) {
  // A frame that is gone has no page left to answer.
  if (frame->IsValid()) frame->SendProcessMessage(PID_RENDERER, message);
}

}  // namespace engine
