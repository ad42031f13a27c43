#ifndef KIOSK_LOCKDOWN_PAGE_COVERS_H_
#define KIOSK_LOCKDOWN_PAGE_COVERS_H_

#include <string>

#include "engine/window_info.h"

namespace kiosk {

// Why the page is covered. Several reasons may hold at once; the page shows
// again only when none does.
enum class CoverReason {
  kScreenshotChord,
  kProhibitedProgram,
  kKeyboardLockNotHeld,
  kFocusLost,
};

// Covers the page of `window` for `reason`, or takes that reason away.
// Through the platform's window control: one cover while any reason holds,
// showing the explanation of the first reason that has one (CoverText);
// plain white when none has. UI thread.
void SetPageCovered(engine::WindowHandle window, CoverReason reason,
                    bool covered);

// What the cover tells the student for `reason`; empty for a plain cover.
std::string CoverText(CoverReason reason);

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_PAGE_COVERS_H_
