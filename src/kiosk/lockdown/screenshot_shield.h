#ifndef KIOSK_LOCKDOWN_SCREENSHOT_SHIELD_H_
#define KIOSK_LOCKDOWN_SCREENSHOT_SHIELD_H_

#include "engine/browser.h"
#include "engine/key_event.h"
#include "engine/ref_counted.h"

namespace kiosk {

// Covers `browser`'s page while a screenshot chord is held: raised at a raw
// key-down with Shift and Command (Super) both held, or of the Print key;
// lowered at the first key release that has neither. Never consumes the
// key: always returns false. UI thread.
bool HandlePreKeyEvent(engine::RefPtr<engine::Browser> browser,
                       const engine::KeyEvent& event);

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_SCREENSHOT_SHIELD_H_
