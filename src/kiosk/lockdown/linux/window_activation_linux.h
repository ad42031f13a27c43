#ifndef KIOSK_LOCKDOWN_LINUX_WINDOW_ACTIVATION_LINUX_H_
#define KIOSK_LOCKDOWN_LINUX_WINDOW_ACTIVATION_LINUX_H_

#include <gtk/gtk.h>

namespace kiosk {

// Raises `window` and asks the window manager to make it the active window.
// UI thread.
void BringWindowToFront(GtkWindow* window);

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_LINUX_WINDOW_ACTIVATION_LINUX_H_
