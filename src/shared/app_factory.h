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
// The program's own flags, which its command line may carry besides the
// shell's.
std::vector<CommandLineFlag> GetProgramCommandLineFlags();

}  // namespace shared

#endif  // SHARED_APP_FACTORY_H_
