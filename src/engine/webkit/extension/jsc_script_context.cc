#include "engine/webkit/extension/jsc_script_context.h"

#include <map>
#include <vector>

#include "engine/webkit/extension/jsc_script_value.h"

namespace engine {
namespace webkit {
namespace {

// The contexts entered, innermost last. Main thread only.
std::vector<RefPtr<JscScriptContext>>& EnteredContexts() {
  static std::vector<RefPtr<JscScriptContext>> entered;
  return entered;
}

// Valid contexts by their JavaScriptCore context.
std::map<JSCContext*, JscScriptContext*>& LiveContexts() {
  static std::map<JSCContext*, JscScriptContext*> live;
  return live;
}

}  // namespace

JscScriptContext::JscScriptContext(JSCContext* context, RefPtr<Browser> browser,
                                   RefPtr<Frame> frame)
    : context_(JSC_CONTEXT(g_object_ref(context))),
      browser_(std::move(browser)),
      frame_(std::move(frame)) {
  LiveContexts()[context_] = this;
}

JscScriptContext::~JscScriptContext() {
  Invalidate();
  g_object_unref(context_);
}

RefPtr<JscScriptContext> JscScriptContext::Find(JSCContext* context) {
  auto it = LiveContexts().find(context);
  return it == LiveContexts().end() ? nullptr : it->second;
}

void JscScriptContext::Invalidate() {
  if (!valid_) return;
  valid_ = false;
  auto it = LiveContexts().find(context_);
  if (it != LiveContexts().end() && it->second == this) LiveContexts().erase(it);
}

RefPtr<ScriptValue> JscScriptContext::GetGlobal() {
  if (!valid_) return nullptr;
  return JscScriptValue::Wrap(jsc_context_get_global_object(context_));
}

bool JscScriptContext::Enter() {
  if (!valid_) return false;
  EnteredContexts().push_back(this);
  return true;
}

bool JscScriptContext::Exit() {
  auto& entered = EnteredContexts();
  if (entered.empty() || entered.back().get() != this) return false;
  entered.pop_back();
  return true;
}

}  // namespace webkit

RefPtr<ScriptContext> ScriptContext::GetCurrentContext() {
  auto& entered = webkit::EnteredContexts();
  if (!entered.empty()) return entered.back();
  JSCContext* running = jsc_context_get_current();
  return running ? webkit::JscScriptContext::Find(running) : nullptr;
}

}  // namespace engine
