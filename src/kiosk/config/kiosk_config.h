#ifndef KIOSK_CONFIG_KIOSK_CONFIG_H_
#define KIOSK_CONFIG_KIOSK_CONFIG_H_

#include <string>
#include <vector>

#include "kiosk/config/admin_settings.h"
#include "kiosk/config/config_file.h"

namespace kiosk {

// The process's configuration: empty until LoadConfigFile, which runs once
// during start-up before the engine starts; read-only afterwards.
extern ConfigFile configFile;

// Reads config.ini from the configuration directory into `configFile`, with
// the application data directory as the default storage base.
void LoadConfigFile();
// The local storage directory; empty before LoadConfigFile.
std::string GetLocalStorageDirectory();
// The applications allowed during the assessment mode, in file order.
std::vector<std::string> GetAACWhitelist();

// Reads the administrator's settings file from the directories that
// $XDG_CONFIG_DIRS names at the time of the call (GLib's own list is fixed
// at its first use). Runs once during start-up before the engine starts;
// read-only afterwards.
void LoadAdminSettings();
// The administrator's settings; the build's own before LoadAdminSettings.
const AdminSettings& GetAdminSettings();

}  // namespace kiosk

#endif  // KIOSK_CONFIG_KIOSK_CONFIG_H_
