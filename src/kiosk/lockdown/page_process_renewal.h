#ifndef KIOSK_LOCKDOWN_PAGE_PROCESS_RENEWAL_H_
#define KIOSK_LOCKDOWN_PAGE_PROCESS_RENEWAL_H_

#include "kiosk/lockdown/kiosk_platform.h"

namespace kiosk {

// A sandboxed web process learns only at its start which assistive
// technology listens to it: a screen reader started during the test would
// hear nothing from the page. From now on, each time one starts, the main
// page gets a new web process at its next navigation, which loses nothing
// the student typed. UI thread.
void RenewPageProcessWhenAssistiveTechnologyStarts(KioskPlatform& platform);

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_PAGE_PROCESS_RENEWAL_H_
