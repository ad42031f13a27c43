#ifndef KIOSK_LOCKDOWN_LINUX_FOREIGN_WINDOWS_LINUX_H_
#define KIOSK_LOCKDOWN_LINUX_FOREIGN_WINDOWS_LINUX_H_

#include <X11/Xlib.h>
#include <gdk/gdk.h>

#include <vector>

#include "kiosk/lockdown/allowed_applications.h"

namespace kiosk {

// Other clients' top-level windows on an X11 display, read and asked
// about through the window manager's conventions. A window that went
// meanwhile reads as empty and takes requests without error. UI thread.

// The windows that `window`'s property `name` lists (such as the root's
// _NET_ACTIVE_WINDOW or _NET_CLIENT_LIST).
std::vector<Window> ReadWindowList(GdkDisplay* display, Window window,
                                   const char* name);

// The GTK application id, the class and the executable of `window`'s
// process (from _NET_WM_PID; empty when the process cannot be read).
WindowIdentity ReadWindowIdentity(GdkDisplay* display, Window window);

// Asks the window manager to keep `window` above, and makes it a transient
// of `kiosk` unless it is a transient already: a window manager stacks a
// focused full-screen window over every window kept above, but a
// transient over its parent.
void KeepAboveKiosk(GdkDisplay* display, Window window, Window kiosk);

// Undoes the transient that KeepAboveKiosk made, if it still stands.
void ReleaseFromKiosk(GdkDisplay* display, Window window, Window kiosk);

// Asks the window manager to raise the windows that KeepAboveKiosk made
// transients of `kiosk`, and that still are, to the top of the kiosk's
// transients.
void RaiseKeptAboveKiosk(GdkDisplay* display, Window kiosk);

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_LINUX_FOREIGN_WINDOWS_LINUX_H_
