#include "kiosk/common/kiosk_window.h"

namespace kiosk {

// The window lockdown (full screen, screenshot shield, key filtering) is
// not built yet: nothing is locked and every key reaches the page.

void SetupWindowKioskMode(engine::RefPtr<engine::Browser> browser) {}

bool HandlePreKeyEvent(engine::RefPtr<engine::Browser> browser,
                       const engine::KeyEvent& event) {
  return false;
}

void SetAccessibilityModeTesting(engine::RefPtr<engine::Browser> browser,
                                 bool on) {}

}  // namespace kiosk
