#include "kiosk/kiosk_app_factory.h"

#include <utility>

#include "engine/logging.h"
#include "kiosk/app_browser_kiosk.h"
#include "kiosk/config/data_directories.h"
#include "kiosk/config/kiosk_config.h"
#include "kiosk/lifecycle/kiosk_lifecycle.h"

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
  return {{kClearCacheFlag, "Clear the web cache before starting"}};
}

}  // namespace kiosk
