#ifndef KIOSK_CONFIG_CONFIG_FILE_H_
#define KIOSK_CONFIG_CONFIG_FILE_H_

#include <string>
#include <vector>

namespace kiosk {

// The kiosk's optional configuration file, as read at start-up.
struct ConfigFile {
  // Empty: no storage directory and no whitelist yet.
  ConfigFile() = default;
  // Reads `config_file_path`; a missing or unreadable file gives the
  // defaults. `default_storage_base` is used when [Paths] CacheDir is empty.
  ConfigFile(const std::string& config_file_path,
             const std::string& default_storage_base);

  // The storage base ([Paths] CacheDir or the default) joined with "storage".
  std::string storage_dir;
  // [AACWhitelist] ApplicationIds split at ",", in file order; items are
  // trimmed of spaces and tabs, and empty items are kept.
  std::vector<std::string> aac_whitelist;
};

}  // namespace kiosk

#endif  // KIOSK_CONFIG_CONFIG_FILE_H_
