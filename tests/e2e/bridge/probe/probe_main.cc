// The kiosk with one more page-query handler in front of its own, for the
// end-to-end tests of what no kiosk request does: answering a query
// several times.
#include <memory>
#include <optional>
#include <vector>

#include "engine/webkit/webkit_backend.h"
#include "kiosk/kiosk_app_factory.h"
#include "kiosk/lockdown/kiosk_platform.h"
#include "shared/app_factory.h"
#include "shared/main.h"
#include "shared/shell_platform.h"
#include "tick_handler.h"

namespace shared {

engine::RefPtr<engine::App> CreateBrowserProcessApp(
    const engine::MainArgs& main_args) {
  return kiosk::CreateKioskBrowserProcessApp(main_args, [] {
    kiosk::MessageHandlerList handlers = kiosk::CreateMessageHandlers();
    handlers.insert(handlers.begin(), std::make_unique<probe::TickHandler>());
    return handlers;
  });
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

int main(int argc, char* argv[]) {
  engine::webkit::UseWebKitEngine();
  shared::UseLinuxShellPlatform();
  kiosk::UseLinuxKioskPlatform();
  return shared::main(argc, argv);
}
