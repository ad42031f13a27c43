#ifndef ENGINE_APP_H_
#define ENGINE_APP_H_

#include <string>

#include "engine/command_line.h"
#include "engine/ref_counted.h"
#include "engine/render_process_handler.h"

namespace engine {

class BrowserProcessHandler {
 public:
  // UI thread, once: the engine is ready to create browsers.
  virtual void OnContextInitialized() {}

 protected:
  virtual ~BrowserProcessHandler() = default;
};

// The program's application object, in the browser process and in each
// web process.
class App : public RefCounted {
 public:
  // Called during Initialize with an empty `process_type` for the browser
  // process; the program may add switches.
  virtual void OnBeforeCommandLineProcessing(
      const std::string& process_type, RefPtr<CommandLine> command_line) {}
  virtual BrowserProcessHandler* GetBrowserProcessHandler() { return nullptr; }
  virtual RenderProcessHandler* GetRenderProcessHandler() { return nullptr; }
};

}  // namespace engine

#endif  // ENGINE_APP_H_
