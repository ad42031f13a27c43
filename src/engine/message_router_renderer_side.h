#ifndef ENGINE_MESSAGE_ROUTER_RENDERER_SIDE_H_
#define ENGINE_MESSAGE_ROUTER_RENDERER_SIDE_H_

#include <map>
#include <string>
#include <utility>

#include "engine/browser.h"
#include "engine/frame.h"
#include "engine/message_router_config.h"
#include "engine/process_message.h"
#include "engine/ref_counted.h"
#include "engine/script_context.h"
#include "engine/script_value.h"

namespace engine {

// The page side of the query router: installs the query and cancel
// functions into every script context, sends queries to the browser
// process and calls the page's callbacks with the answers. A query whose
// context is released is cancelled. Web-process main thread.
//
// Page script:
//   var id = cefQuery({request: "name:params", persistent: false,
//                      onSuccess: function (response) {},
//                      onFailure: function (code, message) {}});
//   cefQueryCancel(id);
class MessageRouterRendererSide : public RefCounted {
 public:
  static RefPtr<MessageRouterRendererSide> Create(
      const MessageRouterConfig& config);

  void OnContextCreated(RefPtr<Browser> browser, RefPtr<Frame> frame,
                        RefPtr<ScriptContext> context);
  void OnContextReleased(RefPtr<Browser> browser, RefPtr<Frame> frame,
                         RefPtr<ScriptContext> context);
  // True for the router's own messages.
  bool OnProcessMessageReceived(RefPtr<Browser> browser, RefPtr<Frame> frame,
                                ProcessId source_process,
                                RefPtr<ProcessMessage> message);

 private:
  class FunctionHandler;
  friend class FunctionHandler;

  struct PendingRequest {
    RefPtr<ScriptContext> context;
    bool persistent;
    RefPtr<ScriptValue> on_success;  // may be null
    RefPtr<ScriptValue> on_failure;  // may be null
  };
  using RequestKey = std::pair<int, int>;  // context id, request id

  explicit MessageRouterRendererSide(const MessageRouterConfig& config);

  // The script functions' bodies; they run in `context`.
  bool Query(RefPtr<ScriptContext> context, const ScriptValueList& arguments,
             RefPtr<ScriptValue>& retval, std::string& exception);
  bool Cancel(RefPtr<ScriptContext> context, const ScriptValueList& arguments,
              RefPtr<ScriptValue>& retval, std::string& exception);

  int ContextIdOf(const RefPtr<ScriptContext>& context) const;
  void Reply(const ListValue& arguments);

  const MessageRouterConfig config_;
  std::map<int, RefPtr<ScriptContext>> contexts_;
  std::map<RequestKey, PendingRequest> pending_;
  int next_context_id_ = 1;
  int next_request_id_ = 1;
};

}  // namespace engine

#endif  // ENGINE_MESSAGE_ROUTER_RENDERER_SIDE_H_
