// The kiosk's side of the shell's start-up.
#include <optional>

#include "kiosk/kiosk_app_factory.h"
#include "shared/app_factory.h"

namespace shared {

engine::RefPtr<engine::App> CreateBrowserProcessApp(
    const engine::MainArgs& main_args) {
  return kiosk::CreateKioskBrowserProcessApp(main_args,
                                             kiosk::CreateMessageHandlers);
}

engine::Settings CreateBrowserProcessAppSettings() {
  return kiosk::CreateKioskBrowserProcessAppSettings();
}

ProgramSettings LoadProgramSettings() {
  return kiosk::LoadKioskProgramSettings();
}

std::vector<CommandLineFlag> GetProgramCommandLineFlags() {
  return kiosk::GetKioskCommandLineFlags();
}

std::optional<int> RunProgramCommand(int argc, char* argv[]) {
  return kiosk::RunKioskCommand(argc, argv);
}

}  // namespace shared
