/*
 * Reads the window handle from the browser's host, after a null check on the browser.
 */
#include "kiosk/lockdown/kiosk_window_control.h"

#include "engine/browser_host.h"

namespace kiosk {

engine::WindowHandle WindowOf(engine::RefPtr<engine::Browser> browser) {
  return browser ? browser->GetHost()->GetWindowHandle() : nullptr;
}

}  // namespace kiosk
