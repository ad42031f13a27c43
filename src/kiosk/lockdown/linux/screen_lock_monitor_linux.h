#ifndef KIOSK_LOCKDOWN_LINUX_SCREEN_LOCK_MONITOR_LINUX_H_
#define KIOSK_LOCKDOWN_LINUX_SCREEN_LOCK_MONITOR_LINUX_H_

#include <gio/gio.h>

#include <vector>

namespace kiosk {

// Follows the session's screensaver (ActiveChanged of
// org.freedesktop.ScreenSaver and org.gnome.ScreenSaver on the session
// bus) from construction to destruction.
class LinuxScreenLockMonitor {
 public:
  LinuxScreenLockMonitor();
  ~LinuxScreenLockMonitor();
  LinuxScreenLockMonitor(const LinuxScreenLockMonitor&) = delete;
  LinuxScreenLockMonitor& operator=(const LinuxScreenLockMonitor&) = delete;

 private:
  // Null without a session bus.
  GDBusConnection* connection_ = nullptr;
  std::vector<guint> subscriptions_;
};

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_LINUX_SCREEN_LOCK_MONITOR_LINUX_H_
