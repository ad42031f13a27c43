#ifndef ENGINE_WEBKIT_EXTENSION_JSC_SCRIPT_CONTEXT_H_
#define ENGINE_WEBKIT_EXTENSION_JSC_SCRIPT_CONTEXT_H_

#include <JavaScriptCore/JavaScript.h>

#include <string>

#include "engine/script_context.h"
#include "engine/script_handler.h"

namespace engine {
namespace webkit {

// The JavaScriptCore context of one document of a frame, on the engine's
// C interface: its values need no wrapper object each, which keeps every
// call between page script and native code cheap.
class JscScriptContext : public ScriptContext {
 public:
  // Keeps `context` alive as long as this object.
  JscScriptContext(JSGlobalContextRef context, RefPtr<Browser> browser,
                   RefPtr<Frame> frame);
  ~JscScriptContext() override;

  bool IsValid() override { return valid_; }
  bool IsSame(RefPtr<ScriptContext> that) override {
    return that.get() == this;
  }
  RefPtr<Browser> GetBrowser() override { return browser_; }
  RefPtr<Frame> GetFrame() override { return frame_; }
  RefPtr<ScriptValue> GetGlobal() override;
  bool Enter() override;
  bool Exit() override;

  JSGlobalContextRef context() const { return context_; }

  // The native body of a script function made in this context.
  struct NativeFunction {
    std::string name;
    RefPtr<ScriptHandler> handler;
  };
  void AddNativeFunction(JSObjectRef function, NativeFunction native);
  // The valid context that made `function`, with its body in `native`;
  // null when there is none.
  static RefPtr<JscScriptContext> FindNativeFunction(JSObjectRef function,
                                                     NativeFunction* native);

  // The document is gone: no more calls into it.
  void Invalidate();

 private:
  JSGlobalContextRef context_;
  RefPtr<Browser> browser_;
  RefPtr<Frame> frame_;
  bool valid_ = true;
};

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_EXTENSION_JSC_SCRIPT_CONTEXT_H_
