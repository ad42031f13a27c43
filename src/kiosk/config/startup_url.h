#ifndef KIOSK_CONFIG_STARTUP_URL_H_
#define KIOSK_CONFIG_STARTUP_URL_H_

#include <string>

namespace kiosk {

// The test-delivery site's student entry page: the administrator's
// [Kiosk] StartURL, else the build's page on kTestDeliveryOrigin.
std::string GetStartupURL();

}  // namespace kiosk

#endif  // KIOSK_CONFIG_STARTUP_URL_H_
