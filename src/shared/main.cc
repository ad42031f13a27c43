#include "shared/main.h"

#include "engine/engine.h"
#include "engine/logging.h"
#include "shared/app_factory.h"
#include "shared/client_manager.h"
#include "shared/shell_platform.h"

namespace shared {

int main(int argc, char* argv[]) {
  engine::MainArgs main_args(argc, argv);
  engine::RefPtr<engine::App> app = CreateBrowserProcessApp(main_args);

  ShellPlatform* platform = GetShellPlatform();
  platform->CreateApplication();
  int exit_code = 1;
  {
    ClientManager manager;
    engine::Settings settings = CreateBrowserProcessAppSettings();
    if (engine::Initialize(main_args, settings, app)) {
      // Owning the application id right away: a second instance on the same
      // session must not run beside the first.
      if (platform->RegisterApplication()) {
        engine::RunMessageLoop();
        exit_code = 0;
      } else {
        LOG(ERROR) << "Lumora is already running in this session";
      }
      engine::Shutdown();
    }
  }
  platform->ReleaseApplication();
  return exit_code;
}

}  // namespace shared
