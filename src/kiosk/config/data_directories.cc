#include "kiosk/config/data_directories.h"

#include <filesystem>

namespace kiosk {

std::string GetAppDataDirectory() {
  return (std::filesystem::path(GetAppDataBase()) / "Varneth" / "Tamsel")
      .string();
}

std::string GetConfigFileDirectory() { return GetAppDataDirectory(); }

std::string GetConfigFilePath() {
  return (std::filesystem::path(GetConfigFileDirectory()) / "config.ini")
      .string();
}

std::string GetChromeCacheDirectory() {
  return (std::filesystem::path(GetAppDataDirectory()) / "cache").string();
}

}  // namespace kiosk
