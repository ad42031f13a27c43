#include "engine/webkit/extension/jsc_script_context.h"

#include <unordered_map>
#include <utility>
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

// Native functions of valid contexts by their function object. An entry
// whose object was collected is overwritten when its address is reused for
// another native function, and no other object reaches the lookup.
using FunctionMap = std::unordered_map<
    JSObjectRef,
    std::pair<JscScriptContext*, JscScriptContext::NativeFunction>>;
FunctionMap& NativeFunctions() {
  static FunctionMap functions;
  return functions;
}

}  // namespace

JscScriptContext::JscScriptContext(JSGlobalContextRef context,
                                   RefPtr<Browser> browser, RefPtr<Frame> frame)
    : context_(JSGlobalContextRetain(context)),
      browser_(std::move(browser)),
      frame_(std::move(frame)) {}

JscScriptContext::~JscScriptContext() {
  Invalidate();
  JSGlobalContextRelease(context_);
}

void JscScriptContext::AddNativeFunction(JSObjectRef function,
                                         NativeFunction native) {
  if (valid_) NativeFunctions()[function] = {this, std::move(native)};
}

RefPtr<JscScriptContext> JscScriptContext::FindNativeFunction(
    JSObjectRef function, NativeFunction* native) {
  auto it = NativeFunctions().find(function);
  if (it == NativeFunctions().end()) return nullptr;
  *native = it->second.second;
  return it->second.first;
}

void JscScriptContext::Invalidate() {
  if (!valid_) return;
  valid_ = false;
  FunctionMap& functions = NativeFunctions();
  for (auto function = functions.begin(); function != functions.end();) {
    if (function->second.first == this) {
      function = functions.erase(function);
    } else {
      ++function;
    }
  }
}

RefPtr<ScriptValue> JscScriptContext::GetGlobal() {
  if (!valid_) return nullptr;
  return MakeRef<JscScriptValue>(this, JSContextGetGlobalObject(context_));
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
  // Native functions enter their context before their body runs, so the
  // context whose script calls native code is the one entered last.
  auto& entered = webkit::EnteredContexts();
  return entered.empty() ? nullptr : entered.back();
}

}  // namespace engine
