#include "kiosk/lockdown/page_covers.h"

#include <map>
#include <set>

#include "engine/thread.h"
#include "kiosk/lockdown/kiosk_platform.h"
#include "kiosk/lockdown/kiosk_window_control.h"

namespace kiosk {
namespace {

std::map<engine::WindowHandle, std::set<CoverReason>>& Reasons() {
  static auto* reasons =
      new std::map<engine::WindowHandle, std::set<CoverReason>>();
  return *reasons;
}

}  // namespace

void SetPageCovered(engine::WindowHandle window, CoverReason reason,
                    bool covered) {
  ENGINE_REQUIRE_UI_THREAD();
  std::set<CoverReason>& reasons = Reasons()[window];
  if (covered) {
    reasons.insert(reason);
  } else {
    reasons.erase(reason);
  }
  // The window's own layers say whether a cover is up.
  KioskWindowControl& control = GetKioskPlatform().GetWindowControl();
  const bool is_covered = control.CountPageLayers(window) >= 2;
  if (!is_covered && !reasons.empty()) control.AddPageCover(window);
  if (is_covered && reasons.empty()) control.KeepOnlyPage(window);
  if (reasons.empty()) Reasons().erase(window);
}

}  // namespace kiosk
