#include "kiosk/lifecycle/kiosk_lifecycle.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "engine/logging.h"
#include "kiosk/browsers/browser_registry.h"
#include "kiosk/config/data_directories.h"
#include "kiosk/config/kiosk_config.h"
#include "kiosk/lockdown/clipboard.h"
#include "kiosk/lockdown/kiosk_window.h"

namespace kiosk {
namespace {

constexpr std::chrono::seconds kPauseBeforeClearingCache{2};

void ClearEngineCache() {
  std::this_thread::sleep_for(kPauseBeforeClearingCache);
  LOG(INFO) << "Clear cache folder.";
  std::error_code error;
  std::filesystem::remove_all(GetChromeCacheDirectory(), error);
  if (error) LOG(ERROR) << "clear cache folder error:" << error.message();
}

void CreateAppDataDirectory() {
  std::string directory = GetAppDataDirectory();
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  LOG(INFO) << "create appdata folder: " << directory;
  if (error) LOG(ERROR) << "create appdata folder error:" << error.message();
}

void CreateStorageDirectory() {
  std::string directory = GetLocalStorageDirectory();
  LOG(INFO) << "create storage folder: " << directory;
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) LOG(INFO) << "create storage folder error:" << error.message();
}

}  // namespace

void Initialize(const engine::MainArgs& main_args) {
  LOG(INFO) << "LumoraInitialize() was called";
  if (ShouldClearCache(main_args)) {
    ClearEngineCache();
  } else {
    LOG(INFO) << "not detect the --clearcache";
  }
  CreateAppDataDirectory();
  LoadConfigFile();
  CreateStorageDirectory();
  InitializePlatform(main_args);
}

bool ShouldClearCache(const engine::MainArgs& main_args) {
  if (!main_args.argv) return false;
  for (int i = 0; i < main_args.argc; ++i) {
    const char* argument = main_args.argv[i];
    if (argument && std::strcmp(argument, kClearCacheFlag) == 0) return true;
  }
  return false;
}

void Uninitialize(engine::RefPtr<engine::Browser> browser) {
  // The platform finds the main browser's window through the registry.
  UninitializePlatform(browser);
  SetTestMonitorBrowser(nullptr);
  SetMainBrowser(nullptr);
  AppClearPasteboard(browser);
}

}  // namespace kiosk
