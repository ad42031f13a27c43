#ifndef SHARED_APP_FACTORY_H_
#define SHARED_APP_FACTORY_H_

#include <vector>

#include "engine/app.h"
#include "engine/engine.h"
#include "engine/main_args.h"
#include "shared/command_line_flag.h"

namespace shared {

// Supplied by the program built on the shell (the kiosk): its application
// object, created after its own start-up, and its engine settings.
engine::RefPtr<engine::App> CreateBrowserProcessApp(
    const engine::MainArgs& main_args);
engine::Settings CreateBrowserProcessAppSettings();
// What the shell must know of the program before the display opens.
struct ProgramSettings {
  // Whether pages may be composited on the GPU; without it the browser
  // process loads no GL driver.
  bool hardware_acceleration = false;
};
// Reads the program's deployment settings, once, before anything else of
// the program runs.
ProgramSettings LoadProgramSettings();
// The program's own flags, which its command line may carry besides the
// shell's.
std::vector<CommandLineFlag> GetProgramCommandLineFlags();

}  // namespace shared

#endif  // SHARED_APP_FACTORY_H_
