#ifndef SHARED_APP_FACTORY_H_
#define SHARED_APP_FACTORY_H_

#include <optional>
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
// Runs the command that the program's command line asks for instead of the
// browser (the kiosk's --check), right after the command line was accepted
// and before anything else of the program runs. Its exit status, or
// nothing when the browser is to start.
std::optional<int> RunProgramCommand(int argc, char* argv[]);

}  // namespace shared

#endif  // SHARED_APP_FACTORY_H_
