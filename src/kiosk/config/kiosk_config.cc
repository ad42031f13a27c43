#include "kiosk/config/kiosk_config.h"

#include <stdlib.h>

#include "kiosk/config/data_directories.h"

namespace kiosk {

ConfigFile configFile;

namespace {

AdminSettings& AdminSettingsInstance() {
  static AdminSettings* settings = new AdminSettings();
  return *settings;
}

}  // namespace

void LoadConfigFile() {
  configFile = ConfigFile(GetConfigFilePath(), GetAppDataDirectory());
}

std::string GetLocalStorageDirectory() { return configFile.storage_dir; }

std::vector<std::string> GetAACWhitelist() { return configFile.aac_whitelist; }

void LoadAdminSettings() {
  AdminSettingsInstance() =
      ReadAdminSettings(SystemConfigDirectories(getenv("XDG_CONFIG_DIRS")));
}

const AdminSettings& GetAdminSettings() { return AdminSettingsInstance(); }

}  // namespace kiosk
