#include "kiosk/config/config_file.h"

#include <filesystem>
#include <string_view>

#include "kiosk/config/ini_reader.h"

namespace kiosk {
namespace {

std::string_view TrimSpacesAndTabs(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// "a, b," gives "a" and "b"; ",a" and "a,,b" keep their empty items.
std::vector<std::string> SplitWhitelist(std::string_view value) {
  std::vector<std::string> items;
  while (!value.empty()) {
    size_t comma = value.find(',');
    items.emplace_back(TrimSpacesAndTabs(value.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  return items;
}

}  // namespace

ConfigFile::ConfigFile(const std::string& config_file_path,
                       const std::string& default_storage_base) {
  IniData ini = ReadIniFile(config_file_path);
  std::string storage_base = ini.GetValue("Paths", "CacheDir");
  if (storage_base.empty()) storage_base = default_storage_base;
  storage_dir = (std::filesystem::path(storage_base) / "storage").string();
  aac_whitelist =
      SplitWhitelist(ini.GetValue("AACWhitelist", "ApplicationIds"));
}

}  // namespace kiosk
