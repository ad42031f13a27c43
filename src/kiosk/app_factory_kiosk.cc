// The kiosk's side of the shell's start-up.
#include "engine/logging.h"
#include "kiosk/app_browser_kiosk.h"
#include "kiosk/common/data_directories.h"
#include "kiosk/common/kiosk_lifecycle.h"
#include "shared/app_factory.h"

namespace shared {

engine::RefPtr<engine::App> CreateBrowserProcessApp(
    const engine::MainArgs& main_args) {
  LOG(INFO) << "kiosk Initialize";
  kiosk::Initialize(main_args);
  return engine::MakeRef<kiosk::BrowserApp>();
}

engine::Settings CreateBrowserProcessAppSettings() {
  engine::Settings settings;
  settings.windowless_rendering_enabled = true;
  settings.cache_path = kiosk::GetChromeCacheDirectory();
  return settings;
}

}  // namespace shared
