#include "kiosk/kiosk_app_factory.h"

#include <cstring>
#include <utility>

#include "engine/logging.h"
#include "kiosk/app_browser_kiosk.h"
#include "kiosk/config/data_directories.h"
#include "kiosk/config/kiosk_config.h"
#include "kiosk/lifecycle/kiosk_lifecycle.h"
#include "kiosk/system_check/system_check.h"

namespace kiosk {

shared::ProgramSettings LoadKioskProgramSettings() {
  LoadAdminSettings();
  shared::ProgramSettings settings;
  settings.hardware_acceleration = GetAdminSettings().hardware_acceleration;
  return settings;
}

engine::RefPtr<engine::App> CreateKioskBrowserProcessApp(
    const engine::MainArgs& main_args, MessageHandlerFactory create_handlers) {
  LOG(INFO) << "kiosk Initialize";
  Initialize(main_args);
  return engine::MakeRef<BrowserApp>(std::move(create_handlers));
}

engine::Settings CreateKioskBrowserProcessAppSettings() {
  engine::Settings settings;
  settings.windowless_rendering_enabled = true;
  settings.cache_path = GetChromeCacheDirectory();
  return settings;
}

std::vector<shared::CommandLineFlag> GetKioskCommandLineFlags() {
  return {{kClearCacheFlag, "Clear the web cache before starting"},
          {kCheckFlag,
           "Print what the lockdown will be in this session and exit (1 "
           "when something is refused)"}};
}

std::optional<int> RunKioskCommand(int argc, char* argv[]) {
  for (int i = 1; i < argc && argv[i]; ++i) {
    if (std::strcmp(argv[i], kCheckFlag) == 0) return RunSystemCheck();
  }
  return std::nullopt;
}

}  // namespace kiosk
