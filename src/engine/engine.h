#ifndef ENGINE_ENGINE_H_
#define ENGINE_ENGINE_H_

#include <string>

#include "engine/app.h"
#include "engine/main_args.h"
#include "engine/ref_counted.h"

namespace engine {

struct Settings {
  bool windowless_rendering_enabled = false;
  // Where the engine keeps its cache and website data; empty for memory only.
  std::string cache_path;
};

// Starts the engine in the browser process. False when it cannot start (for
// example without a display); then nothing else may be called.
bool Initialize(const MainArgs& args, const Settings& settings,
                RefPtr<App> app);
// Pages are composited in software, and the browser process loads no GL
// driver. For the whole process; before anything opens the display and
// before Initialize.
void DisableHardwareAcceleration();
// Runs the UI thread's loop until QuitMessageLoop.
void RunMessageLoop();
void QuitMessageLoop();
void Shutdown();

}  // namespace engine

#endif  // ENGINE_ENGINE_H_
