#include "kiosk/config/startup_url.h"

#include "kiosk/config/kiosk_config.h"

namespace kiosk {

std::string GetStartupURL() { return GetAdminSettings().start_url; }

}  // namespace kiosk
