#ifndef KIOSK_SYSTEM_CHECK_CHECK_VERDICTS_H_
#define KIOSK_SYSTEM_CHECK_CHECK_VERDICTS_H_

#include <string>
#include <vector>

#include "kiosk/config/admin_settings.h"
#include "kiosk/lockdown/display_monitors.h"
#include "kiosk/lockdown/shortcut_permission.h"
#include "kiosk/system/machine_environment.h"
#include "kiosk/system_check/check_result.h"

namespace kiosk {

// The rules of `lumora --check`: what each fact of the session means for
// the lockdown. They depend only on their inputs; the reading is
// system_facts.h's. Any thread.

// The display session as the kiosk would find it.
struct SessionFacts {
  SessionType type = SessionType::kOther;
  // Whether GTK could open the display.
  bool display_open = false;
  // On X11, the name the window manager gives itself; empty when there is
  // none.
  std::string window_manager;
  // XDG_CURRENT_DESKTOP, empty when unset.
  std::string desktop;
  // Whether GNOME Shell owns its name on the session bus.
  bool gnome_shell_running = false;
  // Whether it is the kiosk's own exam session (InExamSession).
  bool exam_session = false;
};

// Whether the session is GNOME on Wayland: GNOME Shell runs, or
// XDG_CURRENT_DESKTOP names GNOME among its ":"-separated entries.
bool IsGnomeWayland(const SessionFacts& session);

// The kind of session and what manages its windows; refused without a
// display.
CheckResult CheckSession(const SessionFacts& session);

// Refused when the session is remote and the settings refuse that; a
// warning when they do not.
CheckResult CheckRemoteSession(bool remote, const AdminSettings& settings);
// The same for `virtual_machine` (DetectVirtualMachine's name, "" for
// none).
CheckResult CheckVirtualMachine(const std::string& virtual_machine,
                                const AdminSettings& settings);

// The monitors and which one the kiosk takes (`kiosk_monitor`, an id of
// `monitors`); the others get covers.
CheckResult CheckMonitors(const std::vector<DisplayMonitor>& monitors,
                          int kiosk_monitor);

// The command that grants the shortcut lock to `application_id` in GNOME's
// permission store.
std::string GrantShortcutLockCommand(const std::string& application_id);

// Whether the desktop's shortcuts will reach the kiosk rather than the
// desktop. `permission` counts only on GNOME on Wayland.
CheckResult CheckShortcutLock(const SessionFacts& session,
                              ShortcutPermission permission,
                              const std::string& application_id);

// One permission probe (`subject` "camera", "microphone" or "Desktop
// folder"): refused when not granted, as the kiosk would hold the student
// at its permission sheet.
CheckResult CheckPermission(const std::string& subject, bool granted);

// The settings file read (or that none was found under `directories`),
// then one warning per problem in it.
std::vector<CheckResult> CheckAdminSettings(
    const AdminSettings& settings, const std::vector<std::string>& directories);

// How the start page answered a request: an HTTP status, or the error that
// kept any answer from coming.
struct StartPageAnswer {
  int status = 0;
  std::string reason;  // the status's phrase
  std::string error;   // set when there was no answer
};

// The start page: refused when the navigation policy refuses it
// (`allowed_by_policy`; `answer` is not looked at, as no request is made
// then) or when it does not answer; a warning for an HTTP error status.
CheckResult CheckStartPage(const std::string& url, bool allowed_by_policy,
                           const StartPageAnswer& answer);

// The programs that must be closed which run now (`running`) out of the
// `configured` ones.
CheckResult CheckProhibitedPrograms(const std::vector<std::string>& configured,
                                    const std::vector<std::string>& running);

// Whether the kiosk runs alone in its exam session.
CheckResult CheckExamSession(bool exam_session);

}  // namespace kiosk

#endif  // KIOSK_SYSTEM_CHECK_CHECK_VERDICTS_H_
