#ifndef KIOSK_LOCKDOWN_LINUX_DISPLAY_MONITORS_LINUX_H_
#define KIOSK_LOCKDOWN_LINUX_DISPLAY_MONITORS_LINUX_H_

#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <vector>

#include "kiosk/lockdown/display_monitors.h"

namespace kiosk {

// The default GdkDisplay's monitors. A cover is a black, undecorated
// GtkWindow full screen on its monitor and kept above (on X11; Wayland has
// no keep-above), that refuses the keyboard focus (on X11) or hands it to
// the kiosk's window (on Wayland, where the compositor gives it on map) and
// consumes the button and scroll events it gets. On X11 a cover is a
// transient of the kiosk's window, and the allowed applications' windows
// that the kiosk made transients of it too are raised over the cover each
// time it is put up or clicked.
class LinuxDisplayMonitors : public DisplayMonitors {
 public:
  LinuxDisplayMonitors() = default;
  ~LinuxDisplayMonitors() override;

  std::vector<DisplayMonitor> List() override;
  int PreferredMonitorFor(engine::WindowHandle window) override;
  void Watch(std::function<void()> on_change) override;
  void StopWatching() override;
  void Cover(int id, engine::WindowHandle owner) override;
  void Uncover(int id) override;

  // The id of `monitor`, made at its first use; the same for as long as
  // GDK keeps the monitor.
  static int IdOf(GdkMonitor* monitor);
  // The index of monitor `id` in `display`'s list, or -1 when it is gone.
  static int IndexOf(GdkDisplay* display, int id);
  // The monitor `window` belongs on: the primary one, else the one that
  // shows it, else the first; null without any.
  static GdkMonitor* PreferredMonitorOf(GtkWindow* window);
  // The monitor the kiosk's `window` shows on: the one it is full screen
  // on, or before that the one it belongs on.
  static GdkMonitor* KioskMonitorOf(GtkWindow* window);
  // Whether `window` is one of the program's covers.
  static bool IsCover(GdkWindow* window);

 private:
  static void OnMonitorsChanged(gpointer self);
  static gboolean OnChangeSettled(gpointer self);

  std::function<void()> on_change_;
  GdkDisplay* display_ = nullptr;
  std::vector<gulong> display_handlers_;
  gulong screen_handler_ = 0;
  guint settle_source_ = 0;
  std::map<int, GtkWidget*> covers_;
};

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_LINUX_DISPLAY_MONITORS_LINUX_H_
