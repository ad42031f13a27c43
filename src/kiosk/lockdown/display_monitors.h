#ifndef KIOSK_LOCKDOWN_DISPLAY_MONITORS_H_
#define KIOSK_LOCKDOWN_DISPLAY_MONITORS_H_

#include <functional>
#include <vector>

#include "engine/window_info.h"

namespace kiosk {

// Names no monitor.
constexpr int kNoMonitor = 0;

// One monitor of the display: its id, positive and the same for as long as
// it stays connected, and its area in the display's pixels.
struct DisplayMonitor {
  int id = kNoMonitor;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The display's monitors, and plain cover windows, one per monitor, that
// show nothing and take every click and wheel event there. UI thread.
class DisplayMonitors {
 public:
  virtual ~DisplayMonitors() = default;

  // The monitors connected now.
  virtual std::vector<DisplayMonitor> List() = 0;
  // The monitor `window` belongs on: the primary one, else the one that
  // shows it, else the first; kNoMonitor without any.
  virtual int PreferredMonitorFor(engine::WindowHandle window) = 0;

  // `on_change` runs on the UI thread after monitors were added, removed
  // or changed, until StopWatching. A second call replaces the first.
  virtual void Watch(std::function<void()> on_change) = 0;
  virtual void StopWatching() = 0;

  // Puts a cover full screen on monitor `id`, or places its cover there
  // again after the monitor changed. A cover that gets the keyboard focus
  // (a Wayland compositor gives it to each window it maps) hands it to
  // `owner`, the kiosk's window, whose shortcut lock holds only while it
  // has the focus. The windows kept above `owner` (X11: an allowed
  // application's) stay over the cover.
  virtual void Cover(int id, engine::WindowHandle owner) = 0;
  // Takes the cover of monitor `id` away, also after the monitor has gone.
  virtual void Uncover(int id) = 0;
};

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_DISPLAY_MONITORS_H_
