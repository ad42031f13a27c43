/*
 * Keeps the set of reasons for covering each window and brings the cover in line with it after
 * every change. SetPageCovered compares the layers and text that are up with those now wanted,
 * then removes, adds or replaces the cover. A window has an entry only while some reason holds.
 */
#include "kiosk/lockdown/page_covers.h"

#include <map>
#include <set>

#include "engine/thread.h"
#include "kiosk/lockdown/kiosk_platform.h"
#include "kiosk/lockdown/kiosk_window_control.h"

namespace kiosk {
namespace {

struct Covered {
  // In the enum's order: the first with a text explains the cover.
  std::set<CoverReason> reasons;
  // What the cover that is up shows.
  std::string text;
};

// Never deleted, so no destructor runs on it at exit.
std::map<engine::WindowHandle, Covered>& CoveredWindows() {
  static auto* windows = new std::map<engine::WindowHandle, Covered>();
  return *windows;
}

std::string TextFor(const std::set<CoverReason>& reasons) {
  for (CoverReason reason : reasons) {
    std::string text = CoverText(reason);
    if (!text.empty()) return text;
  }
  return std::string();
}

}  // namespace

void SetPageCovered(engine::WindowHandle window, CoverReason reason,
                    bool covered) {
  ENGINE_REQUIRE_UI_THREAD();
  Covered& state = CoveredWindows()[window];
  if (covered) {
    state.reasons.insert(reason);
  } else {
    state.reasons.erase(reason);
  }
  // The window's own layers say whether a cover is up.
  KioskWindowControl& control = GetKioskPlatform().GetWindowControl();
  // The page itself is one layer, so two or more mean a cover lies on it.
  const bool is_covered = control.CountPageLayers(window) >= 2;
  const std::string text = TextFor(state.reasons);
  // If kFocusLost joins kKeyboardLockNotHeld, the text stays the same and the cover is left alone.
  // When the keyboard reason then goes, the text differs and the cover is replaced.
  if (is_covered && (state.reasons.empty() || text != state.text)) {
    control.KeepOnlyPage(window);
  }
  // `is_covered` still tells the state before KeepOnlyPage, so a replacement relies on the text
  // comparison.
  if (!state.reasons.empty() && (!is_covered || text != state.text)) {
    control.AddPageCover(window, text);
    state.text = text;
  }
  // Must stay last, as it ends the life of `state`.
  if (state.reasons.empty()) CoveredWindows().erase(window);
}

std::string CoverText(CoverReason reason) {
  switch (reason) {
    case CoverReason::kScreenshotChord:
    case CoverReason::kProhibitedProgram:
      return std::string();
    case CoverReason::kKeyboardLockNotHeld:
      return "Your test is hidden because Lumora cannot lock the keyboard.\n"
             "If your computer asks whether Lumora may inhibit shortcuts, "
             "choose Allow.\nIf another program is using the keyboard, "
             "close it.";
    case CoverReason::kFocusLost:
      return "Your test is hidden because another window is in front of "
             "it.\nClick here to return to your test.";
  }
  return std::string();
}

}  // namespace kiosk
