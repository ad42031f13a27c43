#ifndef KIOSK_KIOSK_APP_FACTORY_H_
#define KIOSK_KIOSK_APP_FACTORY_H_

#include <optional>
#include <vector>

#include "engine/app.h"
#include "engine/engine.h"
#include "engine/main_args.h"
#include "kiosk/message_handlers/message_handler_set.h"
#include "shared/app_factory.h"
#include "shared/command_line_flag.h"

namespace kiosk {

// Reads the administrator's settings file, whose values hold for the whole
// run; the shell needs some of them before the display opens.
shared::ProgramSettings LoadKioskProgramSettings();

// Runs the kiosk's start-up and returns the browser process's application
// object, whose main browser routes page queries to the handlers
// `create_handlers` makes.
engine::RefPtr<engine::App> CreateKioskBrowserProcessApp(
    const engine::MainArgs& main_args, MessageHandlerFactory create_handlers);

// The engine settings of the kiosk.
engine::Settings CreateKioskBrowserProcessAppSettings();

// The kiosk's command-line flags: kClearCacheFlag and kCheckFlag.
std::vector<shared::CommandLineFlag> GetKioskCommandLineFlags();

// With kCheckFlag among the arguments, runs the system check and returns
// its exit status; otherwise nothing, and the kiosk starts.
std::optional<int> RunKioskCommand(int argc, char* argv[]);

}  // namespace kiosk

#endif  // KIOSK_KIOSK_APP_FACTORY_H_
