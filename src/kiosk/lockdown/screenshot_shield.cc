#include "kiosk/lockdown/screenshot_shield.h"

#include "engine/thread.h"
#include "kiosk/lockdown/kiosk_window_control.h"
#include "kiosk/lockdown/page_covers.h"

namespace kiosk {
namespace {

constexpr uint32_t kScreenshotModifiers =
    engine::EVENTFLAG_SHIFT_DOWN | engine::EVENTFLAG_COMMAND_DOWN;

bool HoldsScreenshotModifiers(const engine::KeyEvent& event) {
  return (event.modifiers & kScreenshotModifiers) == kScreenshotModifiers;
}

// Linux desktops take screenshots on Print, with or without modifiers.
bool IsPrintKey(const engine::KeyEvent& event) {
  return event.windows_key_code == engine::VKEY_SNAPSHOT;
}

}  // namespace

bool HandlePreKeyEvent(engine::RefPtr<engine::Browser> browser,
                       const engine::KeyEvent& event) {
  ENGINE_REQUIRE_UI_THREAD();
  engine::WindowHandle window = WindowOf(browser);
  if (!window) return false;  // a windowless page shows nothing to cover
  const bool screenshot_key =
      HoldsScreenshotModifiers(event) || IsPrintKey(event);
  // Print's own release keeps the cover: a screenshot tool may act on it.
  if (event.type == engine::KEYEVENT_KEYUP && !screenshot_key) {
    SetPageCovered(window, CoverReason::kScreenshotChord, false);
  }
  if (event.type == engine::KEYEVENT_RAWKEYDOWN && screenshot_key) {
    SetPageCovered(window, CoverReason::kScreenshotChord, true);
  }
  return false;
}

}  // namespace kiosk
