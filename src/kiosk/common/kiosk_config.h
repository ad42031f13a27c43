#ifndef KIOSK_COMMON_KIOSK_CONFIG_H_
#define KIOSK_COMMON_KIOSK_CONFIG_H_

#include <string>
#include <vector>

#include "kiosk/common/config_file.h"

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

}  // namespace kiosk

#endif  // KIOSK_COMMON_KIOSK_CONFIG_H_
