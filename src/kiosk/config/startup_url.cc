#include "kiosk/common/startup_url.h"

#include "kiosk/common/kiosk_config.h"

namespace kiosk {

std::string GetStartupURL() { return GetAdminSettings().start_url; }

}  // namespace kiosk
