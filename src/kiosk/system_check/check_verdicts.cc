#include "kiosk/system_check/check_verdicts.h"

#include <string_view>

#include "engine/url.h"

namespace kiosk {
namespace {

std::string Join(const std::vector<std::string>& names, const char* separator) {
  std::string text;
  for (const std::string& name : names) {
    text += (text.empty() ? "" : separator) + name;
  }
  return text;
}

std::string Geometry(const DisplayMonitor& monitor) {
  return std::to_string(monitor.width) + "x" + std::to_string(monitor.height) +
         " at " + std::to_string(monitor.x) + "," + std::to_string(monitor.y);
}

}  // namespace

bool IsGnomeWayland(const SessionFacts& session) {
  if (session.type != SessionType::kWayland) return false;
  if (session.gnome_shell_running) return true;
  std::string_view rest = session.desktop;
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    if (rest.substr(0, colon) == "GNOME") return true;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return false;
}

CheckResult CheckSession(const SessionFacts& session) {
  const std::string type = SessionTypeName(session.type);
  if (!session.display_open) {
    return {"session", Verdict::kRefused,
            type +
                ", but no display could be opened: run the check in the "
                "session the test will use"};
  }
  if (session.type == SessionType::kX11) {
    if (session.window_manager.empty()) {
      return {"session", Verdict::kWarning,
              "x11 without a window manager: the kiosk needs one to go full "
              "screen and to take the front back from other windows"};
    }
    return {"session", Verdict::kOk,
            "x11, window manager " + session.window_manager};
  }
  if (session.type == SessionType::kWayland) {
    if (session.exam_session) {
      return {"session", Verdict::kOk, "wayland, compositor cage"};
    }
    if (session.gnome_shell_running) {
      return {"session", Verdict::kOk, "wayland, compositor GNOME Shell"};
    }
    if (session.desktop.empty()) {
      return {"session", Verdict::kWarning,
              "wayland, compositor unknown (XDG_CURRENT_DESKTOP is not set)"};
    }
    return {"session", Verdict::kOk, "wayland, desktop " + session.desktop};
  }
  return {"session", Verdict::kWarning,
          type +
              ": neither X11 nor Wayland, what the kiosk locks down is "
              "not known"};
}

CheckResult CheckRemoteSession(bool remote, const AdminSettings& settings) {
  if (!remote) return {"remote session", Verdict::kOk, "no"};
  if (settings.refuse_remote_session) {
    return {"remote session", Verdict::kRefused,
            "yes, and the administrator's settings refuse it: the kiosk will "
            "not load the test"};
  }
  return {"remote session", Verdict::kWarning,
          "yes: the student may sit at another machine "
          "([Lockdown] RefuseRemoteSession=true refuses it)"};
}

CheckResult CheckVirtualMachine(const std::string& virtual_machine,
                                const AdminSettings& settings) {
  if (virtual_machine.empty()) {
    return {"virtual machine", Verdict::kOk, "none found"};
  }
  if (settings.refuse_virtual_machine) {
    return {"virtual machine", Verdict::kRefused,
            virtual_machine +
                ", and the administrator's settings refuse it: the kiosk "
                "will not load the test"};
  }
  return {"virtual machine", Verdict::kWarning,
          virtual_machine +
              ": the machine that runs it can see and control the test "
              "([Lockdown] RefuseVirtualMachine=true refuses it)"};
}

CheckResult CheckMonitors(const std::vector<DisplayMonitor>& monitors,
                          int kiosk_monitor) {
  if (monitors.empty()) {
    return {"monitors", Verdict::kWarning, "the display names none"};
  }
  std::string kiosk;
  std::vector<std::string> others;
  for (const DisplayMonitor& monitor : monitors) {
    if (monitor.id == kiosk_monitor) {
      kiosk = Geometry(monitor);
    } else {
      others.push_back(Geometry(monitor));
    }
  }
  if (others.empty()) return {"monitors", Verdict::kOk, "1, " + kiosk};
  return {"monitors", Verdict::kOk,
          std::to_string(monitors.size()) + ", the kiosk on " + kiosk +
              "; covers will hide " + Join(others, ", ")};
}

std::string GrantShortcutLockCommand(const std::string& application_id) {
  return "gdbus call --session --dest "
         "org.freedesktop.impl.portal.PermissionStore --object-path "
         "/org/freedesktop/impl/portal/PermissionStore --method "
         "org.freedesktop.impl.portal.PermissionStore.SetPermission gnome "
         "true shortcuts-inhibitor " +
         application_id + " \"['GRANTED']\"";
}

CheckResult CheckShortcutLock(const SessionFacts& session,
                              ShortcutPermission permission,
                              const std::string& application_id) {
  if (session.type == SessionType::kX11) {
    return {"shortcut lock", Verdict::kOk,
            "a keyboard grab sends the desktop's shortcuts to the kiosk"};
  }
  if (session.type != SessionType::kWayland) {
    return {"shortcut lock", Verdict::kWarning,
            "not known for this kind of session"};
  }
  if (session.exam_session) {
    return {"shortcut lock", Verdict::kOk,
            "cage has no desktop shortcuts to lock"};
  }
  if (!IsGnomeWayland(session)) {
    return {"shortcut lock", Verdict::kWarning,
            "the kiosk asks the compositor to pass it the desktop's "
            "shortcuts; this one may ignore the request"};
  }
  switch (permission) {
    case ShortcutPermission::kGranted:
      return {"shortcut lock", Verdict::kOk,
              "granted to " + application_id + " in GNOME's permission store"};
    case ShortcutPermission::kDenied:
      return {"shortcut lock", Verdict::kRefused,
              "denied to " + application_id +
                  " in GNOME's permission store: the student will have no "
                  "keyboard lock; an administrator can grant it with " +
                  GrantShortcutLockCommand(application_id)};
    case ShortcutPermission::kNotSet:
      return {"shortcut lock", Verdict::kWarning,
              "not yet granted: GNOME will ask the student once; "
              "an administrator can grant it ahead with " +
                  GrantShortcutLockCommand(application_id)};
    case ShortcutPermission::kStoreMissing:
      break;
  }
  return {"shortcut lock", Verdict::kWarning,
          "GNOME's permission store does not answer: GNOME will ask the "
          "student at every start"};
}

CheckResult CheckPermission(const std::string& subject, bool granted) {
  if (granted) return {subject, Verdict::kOk, "granted"};
  return {subject, Verdict::kRefused,
          "not granted (the reason is logged on standard error): the kiosk "
          "would hold the student at its permission dialog"};
}

std::vector<CheckResult> CheckAdminSettings(
    const AdminSettings& settings,
    const std::vector<std::string>& directories) {
  if (settings.file_name.empty()) {
    return {{"settings", Verdict::kOk,
             std::string("no ") + kAdminSettingsFile + " in " +
                 Join(directories, ":") + ": the built-in settings apply"}};
  }
  std::vector<CheckResult> results = {
      {"settings", Verdict::kOk, "read from " + settings.file_name}};
  for (const std::string& problem : settings.problems) {
    results.push_back(
        {"settings", Verdict::kWarning, settings.file_name + problem});
  }
  return results;
}

CheckResult CheckStartPage(const std::string& url, bool allowed_by_policy,
                           const StartPageAnswer& answer) {
  const std::string shown = engine::URLForLog(url);
  if (!allowed_by_policy) {
    return {"start page", Verdict::kRefused,
            shown +
                " is refused by the administrator's navigation policy: "
                "the test cannot load"};
  }
  if (!answer.error.empty()) {
    return {"start page", Verdict::kRefused,
            shown + " does not answer (" + answer.error +
                "): the test cannot load"};
  }
  const std::string status = std::to_string(answer.status) +
                             (answer.reason.empty() ? "" : " ") + answer.reason;
  if (answer.status >= 400) {
    return {"start page", Verdict::kWarning,
            shown + " answers " + status + ": the student will see an error"};
  }
  return {"start page", Verdict::kOk, shown + " answers " + status};
}

CheckResult CheckProhibitedPrograms(const std::vector<std::string>& configured,
                                    const std::vector<std::string>& running) {
  if (configured.empty()) {
    return {"programs that must be closed", Verdict::kOk,
            "none are configured"};
  }
  if (running.empty()) {
    return {"programs that must be closed", Verdict::kOk,
            "none of the " + std::to_string(configured.size()) + " runs"};
  }
  return {"programs that must be closed", Verdict::kWarning,
          Join(running, ", ") + (running.size() == 1 ? " runs" : " run") +
              ": the kiosk will hold the student until they are closed"};
}

CheckResult CheckExamSession(bool exam_session) {
  if (exam_session) {
    return {"exam session", Verdict::kOk, "the kiosk runs alone in it"};
  }
  return {"exam session", Verdict::kWarning,
          "not in it: on a regular desktop, capture through the desktop's "
          "own services and programs started before the kiosk cannot be "
          "blocked"};
}

}  // namespace kiosk
