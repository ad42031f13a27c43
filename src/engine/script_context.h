#ifndef ENGINE_SCRIPT_CONTEXT_H_
#define ENGINE_SCRIPT_CONTEXT_H_

#include "engine/browser.h"
#include "engine/frame.h"
#include "engine/ref_counted.h"
#include "engine/script_value.h"

namespace engine {

// The script world of one document of a frame. It stays valid until the
// frame loads another document or goes away. Web-process main thread.
class ScriptContext : public RefCounted {
 public:
  // The context entered last, or the one whose script calls native code;
  // null when none.
  static RefPtr<ScriptContext> GetCurrentContext();

  virtual bool IsValid() = 0;
  virtual bool IsSame(RefPtr<ScriptContext> that) = 0;
  virtual RefPtr<Browser> GetBrowser() = 0;
  virtual RefPtr<Frame> GetFrame() = 0;
  // Null once the context is no longer valid.
  virtual RefPtr<ScriptValue> GetGlobal() = 0;
  // Makes this the current context until the matching Exit.
  virtual bool Enter() = 0;
  virtual bool Exit() = 0;
};

}  // namespace engine

#endif  // ENGINE_SCRIPT_CONTEXT_H_
