#ifndef KIOSK_LOCKDOWN_PAGE_COVERS_H_
#define KIOSK_LOCKDOWN_PAGE_COVERS_H_

#include "engine/window_info.h"

namespace kiosk {

// Why the page is covered. Several reasons may hold at once; the page shows
// again only when none does.
enum class CoverReason {
  kScreenshotChord,
  kProhibitedProgram,
};

// Covers the page of `window` for `reason`, or takes that reason away.
// Through the platform's window control: one cover while any reason holds.
// UI thread.
void SetPageCovered(engine::WindowHandle window, CoverReason reason,
                    bool covered);

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_PAGE_COVERS_H_
