#ifndef KIOSK_COMMON_KIOSK_WINDOW_H_
#define KIOSK_COMMON_KIOSK_WINDOW_H_

#include "engine/browser.h"
#include "engine/key_event.h"

namespace kiosk {

// The lockdown of the main browser's window, started once it is
// registered. UI thread.
void SetupWindowKioskMode(engine::RefPtr<engine::Browser> browser);

// Whether a key is consumed before the page sees it. UI thread.
bool HandlePreKeyEvent(engine::RefPtr<engine::Browser> browser,
                       const engine::KeyEvent& event);

// A test page's switch for the operating system's accessibility test mode;
// it has nothing to switch on this platform. UI thread.
void SetAccessibilityModeTesting(engine::RefPtr<engine::Browser> browser,
                                 bool on);

}  // namespace kiosk

#endif  // KIOSK_COMMON_KIOSK_WINDOW_H_
