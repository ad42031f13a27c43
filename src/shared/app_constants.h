#ifndef SHARED_APP_CONSTANTS_H_
#define SHARED_APP_CONSTANTS_H_

namespace shared {

// The kiosk's own web origin. Its requests are answered from the bundle, so
// the host never needs to exist; ".invalid" guarantees that it never does.
inline constexpr char kTestOrigin[] = "https://kiosk.lumora.invalid/";

// The application's id on the session bus, set by the build.
inline constexpr char kApplicationId[] = LUMORA_APPLICATION_ID;

}  // namespace shared

#endif  // SHARED_APP_CONSTANTS_H_
