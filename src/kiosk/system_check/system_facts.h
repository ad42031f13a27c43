#ifndef KIOSK_SYSTEM_CHECK_SYSTEM_FACTS_H_
#define KIOSK_SYSTEM_CHECK_SYSTEM_FACTS_H_

#include <string>

#include "kiosk/system_check/check_verdicts.h"

namespace kiosk {

// The reading of the session for `lumora --check` (platform-specific,
// linux/system_facts_linux.cc). Each only looks: nothing is written or
// shown. Main thread.

// Opens the display of the session, as the kiosk would; false without one.
bool OpenDisplay();

// The session's type, its window manager or desktop, whether GNOME Shell
// runs and whether this is the exam session. After OpenDisplay.
SessionFacts ReadSessionFacts();

// What GNOME's permission store holds for `application_id`'s shortcut
// lock; each call on the session bus waits at most a few seconds.
ShortcutPermission ReadShortcutPermission(const std::string& application_id);

// Requests `url` (GET, following redirects, the body left unread) and
// waits at most 10 seconds for the answer's head.
StartPageAnswer RequestStartPage(const std::string& url);

}  // namespace kiosk

#endif  // KIOSK_SYSTEM_CHECK_SYSTEM_FACTS_H_
