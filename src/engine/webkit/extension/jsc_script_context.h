#ifndef ENGINE_WEBKIT_EXTENSION_JSC_SCRIPT_CONTEXT_H_
#define ENGINE_WEBKIT_EXTENSION_JSC_SCRIPT_CONTEXT_H_

#include <jsc/jsc.h>

#include "engine/script_context.h"

namespace engine {
namespace webkit {

// The JavaScriptCore context of one document of a frame.
class JscScriptContext : public ScriptContext {
 public:
  JscScriptContext(JSCContext* context, RefPtr<Browser> browser,
                   RefPtr<Frame> frame);
  ~JscScriptContext() override;

  // The valid wrapper of `context`, or null.
  static RefPtr<JscScriptContext> Find(JSCContext* context);

  bool IsValid() override { return valid_; }
  bool IsSame(RefPtr<ScriptContext> that) override { return that.get() == this; }
  RefPtr<Browser> GetBrowser() override { return browser_; }
  RefPtr<Frame> GetFrame() override { return frame_; }
  RefPtr<ScriptValue> GetGlobal() override;
  bool Enter() override;
  bool Exit() override;

  JSCContext* context() const { return context_; }
  // The document is gone: no more calls into it.
  void Invalidate();

 private:
  JSCContext* context_;
  RefPtr<Browser> browser_;
  RefPtr<Frame> frame_;
  bool valid_ = true;
};

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_EXTENSION_JSC_SCRIPT_CONTEXT_H_
