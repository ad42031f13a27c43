#include "kiosk/common/startup_url.h"

#include "kiosk/common/build_constants.h"

namespace kiosk {

std::string GetStartupURL() {
  return std::string(kTestDeliveryOrigin) + "/student";
}

}  // namespace kiosk
