#include "shared/main.h"

#include "engine/engine.h"
#include "shared/app_factory.h"
#include "shared/client_manager.h"
#include "shared/shell_platform.h"

namespace shared {
namespace {

// The kiosk's start-up, the engine and its loop until the last browser has
// closed.
int RunBrowserProcess(int argc, char* argv[]) {
  engine::MainArgs main_args(argc, argv);
  engine::RefPtr<engine::App> app = CreateBrowserProcessApp(main_args);
  ClientManager manager;
  engine::Settings settings = CreateBrowserProcessAppSettings();
  if (!engine::Initialize(main_args, settings, app)) return 1;
  engine::RunMessageLoop();
  engine::Shutdown();
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  ShellPlatform* platform = GetShellPlatform();
  if (std::optional<int> exit_code = platform->HandleCommandLine(
          argc, argv, GetProgramCommandLineFlags())) {
    return *exit_code;
  }
  if (std::optional<int> exit_code = RunProgramCommand(argc, argv)) {
    return *exit_code;
  }
  if (!LoadProgramSettings().hardware_acceleration) {
    engine::DisableHardwareAcceleration();
  }
  platform->CreateApplication();
  // The application comes before the kiosk's start-up: a second launch
  // hands over to the running kiosk without touching its folders or cache.
  int exit_code = platform->RunApplication(
      [argc, argv] { return RunBrowserProcess(argc, argv); });
  platform->ReleaseApplication();
  return exit_code;
}

}  // namespace shared
