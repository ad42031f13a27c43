#ifndef ENGINE_RENDER_PROCESS_HANDLER_H_
#define ENGINE_RENDER_PROCESS_HANDLER_H_

#include "engine/browser.h"
#include "engine/frame.h"
#include "engine/process_message.h"
#include "engine/script_context.h"

namespace engine {

// The program's side of a web process. Web-process main thread.
class RenderProcessHandler {
 public:
  // Once per web process, before any script context exists.
  virtual void OnWebKitInitialized() {}
  // A frame has a new document's script context; it is entered for the
  // length of the call.
  virtual void OnContextCreated(RefPtr<Browser> browser, RefPtr<Frame> frame,
                                RefPtr<ScriptContext> context) {}
  virtual void OnContextReleased(RefPtr<Browser> browser, RefPtr<Frame> frame,
                                 RefPtr<ScriptContext> context) {}
  // A message from the browser process; return true when handled.
  virtual bool OnProcessMessageReceived(RefPtr<Browser> browser,
                                        RefPtr<Frame> frame,
                                        ProcessId source_process,
                                        RefPtr<ProcessMessage> message) {
    return false;
  }

 protected:
  virtual ~RenderProcessHandler() = default;
};

}  // namespace engine

#endif  // ENGINE_RENDER_PROCESS_HANDLER_H_
