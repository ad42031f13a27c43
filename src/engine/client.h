#ifndef ENGINE_CLIENT_H_
#define ENGINE_CLIENT_H_

#include "engine/browser.h"
#include "engine/context_menu_handler.h"
#include "engine/display_handler.h"
#include "engine/frame.h"
#include "engine/keyboard_handler.h"
#include "engine/life_span_handler.h"
#include "engine/load_handler.h"
#include "engine/process_message.h"
#include "engine/ref_counted.h"
#include "engine/render_handler.h"
#include "engine/request_handler.h"

namespace engine {

// The program's side of a browser. The handler getters return objects that
// live as long as the client; null means the engine's default behaviour.
class Client : public RefCounted {
 public:
  // Its handlers hold the program's UI state: it dies on the UI thread.
  Client() : RefCounted(DeleteOn::kUIThread) {}

  virtual ContextMenuHandler* GetContextMenuHandler() { return nullptr; }
  virtual DisplayHandler* GetDisplayHandler() { return nullptr; }
  virtual KeyboardHandler* GetKeyboardHandler() { return nullptr; }
  virtual LifeSpanHandler* GetLifeSpanHandler() { return nullptr; }
  virtual LoadHandler* GetLoadHandler() { return nullptr; }
  virtual RenderHandler* GetRenderHandler() { return nullptr; }
  virtual RequestHandler* GetRequestHandler() { return nullptr; }

  // UI thread. A message from the web process of `frame`; return true when
  // handled.
  virtual bool OnProcessMessageReceived(RefPtr<Browser> browser,
                                        RefPtr<Frame> frame,
                                        ProcessId source_process,
                                        RefPtr<ProcessMessage> message) {
    return false;
  }
};

}  // namespace engine

#endif  // ENGINE_CLIENT_H_
