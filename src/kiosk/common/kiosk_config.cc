#include "kiosk/common/kiosk_config.h"

#include "kiosk/common/data_directories.h"

namespace kiosk {

ConfigFile configFile;

void LoadConfigFile() {
  configFile = ConfigFile(GetConfigFilePath(), GetAppDataDirectory());
}

std::string GetLocalStorageDirectory() { return configFile.storage_dir; }

std::vector<std::string> GetAACWhitelist() { return configFile.aac_whitelist; }

}  // namespace kiosk
