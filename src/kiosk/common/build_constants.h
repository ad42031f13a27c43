#ifndef KIOSK_COMMON_BUILD_CONSTANTS_H_
#define KIOSK_COMMON_BUILD_CONSTANTS_H_

namespace kiosk {

// The test-delivery site whose student entry page "kiosk.home" loads; set
// per build for the site a deployment uses.
constexpr char kTestDeliveryOrigin[] = "https://delivery.lumora.invalid";

}  // namespace kiosk

#endif  // KIOSK_COMMON_BUILD_CONSTANTS_H_
