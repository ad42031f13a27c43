/*
 * Gathers the Linux implementations of the lockdown services behind the KioskPlatform interface.
 * Six services are plain members, handed out by reference and valid as long as the platform
 * itself. The screen-lock monitor and the assistive-technology watch are created on request and
 * then kept, while an assessment session belongs to the caller. UseLinuxKioskPlatform registers
 * the one instance.
 */
#include <utility>

#include "kiosk/lockdown/assessment_session.h"
#include "kiosk/lockdown/kiosk_platform.h"
#include "kiosk/lockdown/linux/assessment_session_linux.h"
#include "kiosk/lockdown/linux/assistive_technology_watch_linux.h"
#include "kiosk/lockdown/linux/clipboard_linux.h"
#include "kiosk/lockdown/linux/display_monitors_linux.h"
#include "kiosk/lockdown/linux/kiosk_window_control_linux.h"
#include "kiosk/lockdown/linux/permission_probes_linux.h"
#include "kiosk/lockdown/linux/permission_repairs_linux.h"
#include "kiosk/lockdown/linux/permission_sheet_linux.h"
#include "kiosk/lockdown/linux/screen_lock_monitor_linux.h"
#include "kiosk/system/running_programs.h"

namespace kiosk {
namespace {

// The lockdown on a GTK desktop (X11 or Wayland) with a D-Bus session bus.
class LinuxKioskPlatform : public KioskPlatform {
 public:
  KioskWindowControl& GetWindowControl() override { return window_control_; }
  DisplayMonitors& GetDisplayMonitors() override { return monitors_; }
  Clipboard& GetClipboard() override { return clipboard_; }
  PermissionProbes& GetPermissionProbes() override { return probes_; }
  PermissionSheet& GetPermissionSheet() override { return sheet_; }
  PermissionRepairs& GetPermissionRepairs() override { return repairs_; }

  void InstallScreenLockMonitor() override {
    // A repeated call keeps the monitor that is already running.
    if (!screen_lock_monitor_) {
      screen_lock_monitor_ = std::make_unique<LinuxScreenLockMonitor>();
    }
  }

  void WatchAssistiveTechnology(std::function<void()> started) override {
    // Unlike the screen-lock monitor, a second call replaces the watch and its callback. The new
    // watch is built before the old one is destroyed, so for a moment both exist.
    assistive_technology_watch_ =
        std::make_unique<LinuxAssistiveTechnologyWatch>(std::move(started));
  }

  std::vector<std::string> FindRunningPrograms(
      const std::vector<std::string>& names) override {
    // The qualifier is needed: inside the class the plain name finds this method, which would then
    // call itself without end.
    return kiosk::FindRunningPrograms(names);
  }

  bool IsAssessmentSessionAvailable() override {
    return LinuxAssessmentSession::IsAvailable();
  }

  std::unique_ptr<AssessmentSession> CreateAssessmentSession(
      engine::WindowHandle window,
      const std::vector<std::string>& allowed_applications) override {
    return std::make_unique<LinuxAssessmentSession>(window,
                                                    allowed_applications);
  }

 private:
  LinuxKioskWindowControl window_control_;
  LinuxDisplayMonitors monitors_;
  LinuxClipboard clipboard_;
  LinuxPermissionProbes probes_;
  LinuxPermissionSheet sheet_;
  LinuxPermissionRepairs repairs_;
  std::unique_ptr<LinuxScreenLockMonitor> screen_lock_monitor_;
  std::unique_ptr<LinuxAssistiveTechnologyWatch> assistive_technology_watch_;
};

}  // namespace

void UseLinuxKioskPlatform() {
  // Created on the first call and not deleted here, so references from its getters stay valid even
  // while static objects are destroyed at exit. Later calls register the same instance again.
  static LinuxKioskPlatform* platform = new LinuxKioskPlatform();
  SetKioskPlatform(platform);
}

}  // namespace kiosk
