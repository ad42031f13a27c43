#include "kiosk/lockdown/linux/window_activation_linux.h"

#include <gdk/gdkx.h>

#include "engine/thread.h"

namespace kiosk {

void BringWindowToFront(GtkWindow* window) {
  ENGINE_REQUIRE_UI_THREAD();
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
  if (gdk_window && GDK_IS_X11_WINDOW(gdk_window)) {
    // An X window manager's focus-stealing prevention may refuse a request
    // older than the other window's activation; the server's current time
    // is not.
    gtk_window_present_with_time(window, gdk_x11_get_server_time(gdk_window));
  } else {
    gtk_window_present(window);
  }
}

}  // namespace kiosk
