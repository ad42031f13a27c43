#ifndef KIOSK_CONFIG_DATA_DIRECTORIES_H_
#define KIOSK_CONFIG_DATA_DIRECTORIES_H_

#include <string>

namespace kiosk {

// Where the kiosk keeps its files. Nothing here creates a directory; the
// results do not change during a run. Paths are joined as path components
// ("/" added unless the left part ends with one).

// The per-user data base: the XDG data home ($XDG_DATA_HOME, by default
// ~/.local/share). Platform code.
std::string GetAppDataBase();
// The base joined with "Varneth" and "Tamsel".
std::string GetAppDataDirectory();
// The same directory, where config.ini is looked for.
std::string GetConfigFileDirectory();
// The configuration directory joined with "config.ini".
std::string GetConfigFilePath();
// The application data directory joined with "cache": the engine's cache
// and website data.
std::string GetChromeCacheDirectory();

}  // namespace kiosk

#endif  // KIOSK_CONFIG_DATA_DIRECTORIES_H_
