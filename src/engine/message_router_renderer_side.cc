#include "engine/message_router_renderer_side.h"

#include <limits>

#include "engine/logging.h"

namespace engine {
namespace {

// A member of the query's options that may be left out; when present it
// must be a function. False, with the exception text, when it is not.
bool OptionalCallback(const RefPtr<ScriptValue>& options, const char* member,
                      RefPtr<ScriptValue>* callback, std::string* exception) {
  RefPtr<ScriptValue> value = options->GetValue(member);
  if (!value || value->IsUndefined()) return true;
  if (!value->IsFunction()) {
    *exception = std::string("Invalid arguments; object member '") + member +
                 "' must have type function";
    return false;
  }
  *callback = value;
  return true;
}

// The document's cookies as its script reads them; empty when it cannot
// (a sandboxed document throws).
std::string DocumentCookies(const RefPtr<ScriptContext>& context) {
  RefPtr<ScriptValue> global = context->GetGlobal();
  RefPtr<ScriptValue> document =
      global ? global->GetValue("document") : nullptr;
  RefPtr<ScriptValue> cookies =
      document ? document->GetValue("cookie") : nullptr;
  return cookies ? cookies->GetStringValue() : std::string();
}

}  // namespace

// One object behind both script functions of a router.
class MessageRouterRendererSide::FunctionHandler : public ScriptHandler {
 public:
  explicit FunctionHandler(MessageRouterRendererSide* router)
      : router_(router) {}

  bool Execute(const std::string& name, RefPtr<ScriptValue> object,
               const ScriptValueList& arguments, RefPtr<ScriptValue>& retval,
               std::string& exception) override {
    RefPtr<ScriptContext> context = ScriptContext::GetCurrentContext();
    if (!context) return false;
    if (name == router_->config_.js_query_function) {
      return router_->Query(context, arguments, retval, exception);
    }
    if (name == router_->config_.js_cancel_function) {
      return router_->Cancel(context, arguments, retval, exception);
    }
    return false;
  }

 private:
  // The router outlives every script context it installed functions in:
  // it lives as long as the web process's application object.
  MessageRouterRendererSide* router_;
};

RefPtr<MessageRouterRendererSide> MessageRouterRendererSide::Create(
    const MessageRouterConfig& config) {
  if (!config.IsValid()) return nullptr;
  return RefPtr<MessageRouterRendererSide>(
      new MessageRouterRendererSide(config));
}

MessageRouterRendererSide::MessageRouterRendererSide(
    const MessageRouterConfig& config)
    : config_(config) {}

void MessageRouterRendererSide::OnContextCreated(
    RefPtr<Browser> browser, RefPtr<Frame> frame,
    RefPtr<ScriptContext> context) {
  RefPtr<ScriptValue> global = context->GetGlobal();
  if (!global) return;
  auto handler = MakeRef<FunctionHandler>(this);
  global->SetValue(
      config_.js_query_function,
      ScriptValue::CreateFunction(config_.js_query_function, handler));
  global->SetValue(
      config_.js_cancel_function,
      ScriptValue::CreateFunction(config_.js_cancel_function, handler));
}

int MessageRouterRendererSide::ContextIdOf(
    const RefPtr<ScriptContext>& context) const {
  for (const auto& entry : contexts_) {
    if (entry.second->IsSame(context)) return entry.first;
  }
  return 0;
}

void MessageRouterRendererSide::OnContextReleased(
    RefPtr<Browser> browser, RefPtr<Frame> frame,
    RefPtr<ScriptContext> context) {
  int context_id = ContextIdOf(context);
  if (context_id == 0) return;
  contexts_.erase(context_id);
  bool had_pending = false;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->first.first == context_id) {
      it = pending_.erase(it);
      had_pending = true;
    } else {
      ++it;
    }
  }
  if (!had_pending || !frame || !frame->IsValid()) return;
  // Request id 0: every query of the context.
  auto message = ProcessMessage::Create(config_.CancelMessageName());
  message->GetArgumentList()->SetInt(0, context_id);
  message->GetArgumentList()->SetInt(1, 0);
  frame->SendProcessMessage(PID_BROWSER, message);
}

bool MessageRouterRendererSide::Query(RefPtr<ScriptContext> context,
                                      const ScriptValueList& arguments,
                                      RefPtr<ScriptValue>& retval,
                                      std::string& exception) {
  if (arguments.size() != 1 || !arguments[0]->IsObject() ||
      arguments[0]->IsFunction()) {
    exception = "Invalid arguments; expecting a single object";
    return true;
  }
  RefPtr<ScriptValue> request = arguments[0]->GetValue("request");
  if (!request || !request->IsString()) {
    exception =
        "Invalid arguments; object member 'request' is required and "
        "must have type string";
    return true;
  }
  RefPtr<ScriptValue> on_success;
  RefPtr<ScriptValue> on_failure;
  if (!OptionalCallback(arguments[0], "onSuccess", &on_success, &exception) ||
      !OptionalCallback(arguments[0], "onFailure", &on_failure, &exception)) {
    return true;
  }
  RefPtr<ScriptValue> persistent_value = arguments[0]->GetValue("persistent");
  bool persistent = false;
  if (persistent_value && !persistent_value->IsUndefined()) {
    if (!persistent_value->IsBool()) {
      exception =
          "Invalid arguments; object member 'persistent' must have "
          "type boolean";
      return true;
    }
    persistent = persistent_value->GetBoolValue();
  }
  RefPtr<Frame> frame = context->GetFrame();
  if (!frame || !frame->IsValid()) return false;

  int context_id = ContextIdOf(context);
  if (context_id == 0) {
    context_id = next_context_id_++;
    contexts_[context_id] = context;
  }
  int request_id = next_request_id_;
  next_request_id_ = next_request_id_ == std::numeric_limits<int>::max()
                         ? 1
                         : next_request_id_ + 1;
  pending_[RequestKey(context_id, request_id)] =
      PendingRequest{context, persistent, on_success, on_failure};

  auto message = ProcessMessage::Create(config_.QueryMessageName());
  RefPtr<ListValue> list = message->GetArgumentList();
  list->SetInt(0, context_id);
  list->SetInt(1, request_id);
  list->SetString(2, request->GetStringValue());
  list->SetBool(3, persistent);
  if (config_.CarriesDocumentCookies(request->GetStringValue())) {
    list->SetString(4, DocumentCookies(context));
  }
  frame->SendProcessMessage(PID_BROWSER, message);
  retval = ScriptValue::CreateInt(request_id);
  return true;
}

bool MessageRouterRendererSide::Cancel(RefPtr<ScriptContext> context,
                                       const ScriptValueList& arguments,
                                       RefPtr<ScriptValue>& retval,
                                       std::string& exception) {
  if (arguments.size() != 1 || !arguments[0]->IsInt()) {
    exception = "Invalid arguments; expecting a single integer";
    return true;
  }
  int context_id = ContextIdOf(context);
  auto it = pending_.find(RequestKey(context_id, arguments[0]->GetIntValue()));
  bool cancelled = context_id != 0 && it != pending_.end();
  if (cancelled) {
    pending_.erase(it);
    RefPtr<Frame> frame = context->GetFrame();
    if (frame && frame->IsValid()) {
      auto message = ProcessMessage::Create(config_.CancelMessageName());
      message->GetArgumentList()->SetInt(0, context_id);
      message->GetArgumentList()->SetInt(1, arguments[0]->GetIntValue());
      frame->SendProcessMessage(PID_BROWSER, message);
    }
  }
  retval = ScriptValue::CreateBool(cancelled);
  return true;
}

bool MessageRouterRendererSide::OnProcessMessageReceived(
    RefPtr<Browser> browser, RefPtr<Frame> frame, ProcessId source_process,
    RefPtr<ProcessMessage> message) {
  if (message->GetName() != config_.QueryMessageName()) return false;
  Reply(*message->GetArgumentList());
  return true;
}

void MessageRouterRendererSide::Reply(const ListValue& arguments) {
  if (arguments.GetType(0) != VTYPE_INT || arguments.GetType(1) != VTYPE_INT ||
      arguments.GetType(2) != VTYPE_BOOL) {
    return;
  }
  auto it = pending_.find(RequestKey(arguments.GetInt(0), arguments.GetInt(1)));
  if (it == pending_.end()) return;  // cancelled or answered already
  PendingRequest request = it->second;
  bool success = arguments.GetBool(2);
  if (!success || !request.persistent) pending_.erase(it);
  if (!request.context->IsValid() || !request.context->Enter()) return;
  if (success && request.on_success) {
    request.on_success->ExecuteFunction(
        nullptr, {ScriptValue::CreateString(arguments.GetString(3))});
  } else if (!success && request.on_failure) {
    request.on_failure->ExecuteFunction(
        nullptr, {ScriptValue::CreateInt(arguments.GetInt(3)),
                  ScriptValue::CreateString(arguments.GetString(4))});
  }
  request.context->Exit();
}

}  // namespace engine
