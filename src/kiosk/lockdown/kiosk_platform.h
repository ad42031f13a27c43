#ifndef KIOSK_LOCKDOWN_KIOSK_PLATFORM_H_
#define KIOSK_LOCKDOWN_KIOSK_PLATFORM_H_

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/window_info.h"

namespace kiosk {

class AssessmentSession;
class Clipboard;
class DisplayMonitors;
class KioskWindowControl;
class PermissionProbes;
class PermissionRepairs;
class PermissionSheet;

// The desktop services of the lockdown, each a small interface with one
// implementation per platform. The program installs its platform before the
// engine starts; unit tests install their own. UI thread.
class KioskPlatform {
 public:
  virtual ~KioskPlatform() = default;

  virtual KioskWindowControl& GetWindowControl() = 0;
  virtual DisplayMonitors& GetDisplayMonitors() = 0;
  virtual Clipboard& GetClipboard() = 0;
  virtual PermissionProbes& GetPermissionProbes() = 0;
  virtual PermissionSheet& GetPermissionSheet() = 0;
  virtual PermissionRepairs& GetPermissionRepairs() = 0;

  // Starts watching the session's screen lock for the rest of the process.
  virtual void InstallScreenLockMonitor() = 0;
  // Calls `started` each time an assistive technology (such as a screen
  // reader) starts listening to the desktop's accessibility events, for the
  // rest of the process. A second call replaces the first.
  virtual void WatchAssistiveTechnology(std::function<void()> started) = 0;

  // Which of the programs named `names` run now (FindRunningPrograms).
  virtual std::vector<std::string> FindRunningPrograms(
      const std::vector<std::string>& names) = 0;
  // Whether this desktop offers what an assessment session needs.
  virtual bool IsAssessmentSessionAvailable() = 0;
  // A session for the kiosk's top-level `window` that lets the
  // `allowed_applications` (application ids, in this order) take part.
  virtual std::unique_ptr<AssessmentSession> CreateAssessmentSession(
      engine::WindowHandle window,
      const std::vector<std::string>& allowed_applications) = 0;
};

// The installed platform. Aborts when none is: a kiosk that cannot lock
// down must not run as if it had.
KioskPlatform& GetKioskPlatform();
// Not owned; null uninstalls.
void SetKioskPlatform(KioskPlatform* platform);

// Installs the Linux desktop platform (GTK, D-Bus, PulseAudio).
void UseLinuxKioskPlatform();

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_KIOSK_PLATFORM_H_
