#include "kiosk/system_check/system_check.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/thread.h"
#include "kiosk/config/admin_settings.h"
#include "kiosk/lockdown/display_monitors.h"
#include "kiosk/lockdown/kiosk_platform.h"
#include "kiosk/lockdown/permission_probes.h"
#include "kiosk/navigation/navigation_policy.h"
#include "kiosk/system/machine_environment.h"
#include "kiosk/system/running_programs.h"
#include "kiosk/system_check/check_verdicts.h"
#include "kiosk/system_check/system_facts.h"
#include "shared/app_constants.h"

namespace kiosk {

int RunSystemCheck() {
  // The display and the permission probes belong to the UI thread.
  engine::StartThreads();
  const std::vector<std::string> directories =
      SystemConfigDirectories(std::getenv("XDG_CONFIG_DIRS"));
  const AdminSettings settings = ReadAdminSettings(directories);

  std::vector<CheckResult> results;
  OpenDisplay();
  const SessionFacts session = ReadSessionFacts();
  results.push_back(CheckSession(session));
  results.push_back(CheckRemoteSession(IsRemoteSession(), settings));
  results.push_back(CheckVirtualMachine(DetectVirtualMachine(), settings));
  results.push_back(CheckExamSession(session.exam_session));

  KioskPlatform& platform = GetKioskPlatform();
  if (session.display_open) {
    DisplayMonitors& monitors = platform.GetDisplayMonitors();
    results.push_back(
        CheckMonitors(monitors.List(), monitors.PreferredMonitorFor(nullptr)));
    // GNOME keys its answers by the desktop file's id, not the app id.
    const std::string desktop_id =
        std::string(shared::kApplicationId) + ".desktop";
    const ShortcutPermission permission =
        IsGnomeWayland(session) ? ReadShortcutPermission(desktop_id)
                                : ShortcutPermission::kNotSet;
    results.push_back(CheckShortcutLock(session, permission, desktop_id));
  }

  PermissionProbes& probes = platform.GetPermissionProbes();
  results.push_back(CheckPermission("camera", probes.IsCameraGranted()));
  results.push_back(
      CheckPermission("microphone", probes.IsMicrophoneGranted()));
  results.push_back(
      CheckPermission("Desktop folder", probes.IsDesktopFolderReadable()));

  for (CheckResult& result : CheckAdminSettings(settings, directories)) {
    results.push_back(std::move(result));
  }
  const bool allowed =
      NavigationPolicyFrom(settings).IsAllowed(settings.start_url);
  results.push_back(CheckStartPage(
      settings.start_url, allowed,
      allowed ? RequestStartPage(settings.start_url) : StartPageAnswer()));
  results.push_back(CheckProhibitedPrograms(
      settings.prohibited_programs,
      FindRunningPrograms(settings.prohibited_programs)));

  std::fputs(FormatCheckReport(results).c_str(), stdout);
  std::fflush(stdout);
  engine::StopThreads();
  return CheckExitStatus(results);
}

}  // namespace kiosk
