#ifndef KIOSK_LOCKDOWN_KIOSK_MONITORS_H_
#define KIOSK_LOCKDOWN_KIOSK_MONITORS_H_

#include <map>

#include "engine/window_info.h"
#include "kiosk/lockdown/display_monitors.h"

namespace kiosk {

class KioskWindowControl;

// Keeps the kiosk's window full screen on one monitor and a cover on every
// other monitor, following monitors added, removed and changed while it
// lives. The window stays on its monitor while that one is connected; it
// moves to the preferred monitor when it is gone. A monitor that overlaps
// the kiosk's (a mirror) gets no cover: it would hide the kiosk. UI thread.
class KioskMonitors {
 public:
  // Puts `window` full screen and the covers up at once.
  KioskMonitors(DisplayMonitors& monitors, KioskWindowControl& window_control,
                engine::WindowHandle window);
  // Takes the covers away and stops following the monitors; the window
  // stays full screen.
  ~KioskMonitors();

  KioskMonitors(const KioskMonitors&) = delete;
  KioskMonitors& operator=(const KioskMonitors&) = delete;

  // The monitor the window is full screen on; kNoMonitor without any.
  int kiosk_monitor() const { return kiosk_.id; }

 private:
  void Update();

  DisplayMonitors& monitors_;
  KioskWindowControl& window_control_;
  engine::WindowHandle window_;
  // As they were when last placed on.
  DisplayMonitor kiosk_;
  std::map<int, DisplayMonitor> covers_;
};

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_KIOSK_MONITORS_H_
