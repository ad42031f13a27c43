/*
 * Reads identifying properties from other clients' X11 windows and keeps chosen windows stacked
 * over the kiosk's own. Requests on such a window run inside a GDK error trap, since its client
 * can destroy it between two calls and an untrapped X error ends the process by default.
 * KeepAboveKiosk records the windows whose transient hint it sets in one process-wide set.
 * ReleaseFromKiosk and RaiseKeptAboveKiosk consult that set first and the live hint second, so a
 * hint that the client has changed since is left alone. The set has no lock; the functions that
 * touch it require the UI thread.
 */
#include "kiosk/lockdown/linux/foreign_windows_linux.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include <limits.h>
#include <unistd.h>

#include <set>
#include <string>

#include "engine/thread.h"

namespace kiosk {
namespace {

constexpr long kNetWmStateAdd = 1;
// The request comes from an ordinary application.
constexpr long kSourceApplication = 1;

// The windows KeepAboveKiosk made transients of the kiosk's, until they are
// released or found gone: only these are raised, not a window that made
// itself a transient of the kiosk's.
std::set<Window>& MadeTransients() {
  // Holds bare window ids, so membership does not prove that a window still exists: a destroyed
  // window's id stays until a release or the next raise drops it.
  static std::set<Window> windows;
  return windows;
}

// Property `name` of `window` of `type` in 32-bit items, or nothing.
std::vector<unsigned long> ReadItems(GdkDisplay* display, Window window,
                                     const char* name, Atom type) {
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  Atom actual_type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> items;
  gdk_x11_display_error_trap_push(display);
  // The length counts 32-bit units, so at most 4096 items come back. A property of another type
  // still returns Success, with its real type and no items, and a missing one returns None as the
  // type; hence the check of `actual_type` as well.
  if (XGetWindowProperty(xdisplay, window,
                         gdk_x11_get_xatom_by_name_for_display(display, name),
                         0, 4096, False, type, &actual_type, &format, &count,
                         &remaining, &data) == Success &&
      actual_type == type && format == 32) {
    // Xlib delivers format-32 items as an array of C longs, 8 bytes each on 64-bit Linux, so
    // reading them as 32-bit integers would give wrong values.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    items.assign(values, values + count);
  }
  if (data) XFree(data);
  gdk_x11_display_error_trap_pop_ignored(display);
  return items;
}

std::string ReadUtf8(GdkDisplay* display, Window window, const char* name) {
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  Atom utf8 = gdk_x11_get_xatom_by_name_for_display(display, "UTF8_STRING");
  Atom actual_type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  std::string text;
  gdk_x11_display_error_trap_push(display);
  // Here too the length is in 32-bit units: 1024 of them allow 4096 bytes of text. With format 8,
  // `count` is in bytes.
  if (XGetWindowProperty(xdisplay, window,
                         gdk_x11_get_xatom_by_name_for_display(display, name),
                         0, 1024, False, utf8, &actual_type, &format, &count,
                         &remaining, &data) == Success &&
      actual_type == utf8 && format == 8 && data) {
    text.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data) XFree(data);
  gdk_x11_display_error_trap_pop_ignored(display);
  return text;
}

std::string ExecutableBaseName(unsigned long pid) {
  char target[PATH_MAX];
  const std::string link = "/proc/" + std::to_string(pid) + "/exe";
  // readlink does not end the text with a null, so the returned length marks where the path stops.
  const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
  // A process that has exited, or whose link this user may not read, gives an empty name instead
  // of an error.
  if (length <= 0) return std::string();
  const std::string path(target, static_cast<size_t>(length));
  // For "/usr/bin/gedit" the last slash is at 8, so the name starts at 9: "gedit". Without a
  // slash, npos + 1 wraps to 0 and the whole text is kept.
  return path.substr(path.rfind('/') + 1);
}

}  // namespace

std::vector<Window> ReadWindowList(GdkDisplay* display, Window window,
                                   const char* name) {
  std::vector<Window> windows;
  for (unsigned long item : ReadItems(display, window, name, XA_WINDOW)) {
    windows.push_back(static_cast<Window>(item));
  }
  return windows;
}

WindowIdentity ReadWindowIdentity(GdkDisplay* display, Window window) {
  ENGINE_REQUIRE_UI_THREAD();
  WindowIdentity identity;
  identity.application_id = ReadUtf8(display, window, "_GTK_APPLICATION_ID");
  XClassHint hint = {nullptr, nullptr};
  gdk_x11_display_error_trap_push(display);
  // Both pointers start as null, so the frees below are right whether the call fills both, one or
  // neither.
  if (XGetClassHint(GDK_DISPLAY_XDISPLAY(display), window, &hint)) {
    if (hint.res_name) identity.instance_name = hint.res_name;
    if (hint.res_class) identity.class_name = hint.res_class;
  }
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  gdk_x11_display_error_trap_pop_ignored(display);
  const std::vector<unsigned long> pid =
      ReadItems(display, window, "_NET_WM_PID", XA_CARDINAL);
  // The property holds a single number; when it is absent the list is empty and `executable` keeps
  // its default.
  if (pid.size() == 1) identity.executable = ExecutableBaseName(pid[0]);
  return identity;
}

void KeepAboveKiosk(GdkDisplay* display, Window window, Window kiosk) {
  ENGINE_REQUIRE_UI_THREAD();
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  Window root = DefaultRootWindow(xdisplay);
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type =
      gdk_x11_get_xatom_by_name_for_display(display, "_NET_WM_STATE");
  event.xclient.format = 32;
  // The message's items are the action, the first property, a second property and the source. The
  // second, l[2], stays 0 from the initialiser, which means there is none.
  event.xclient.data.l[0] = kNetWmStateAdd;
  event.xclient.data.l[1] =
      gdk_x11_get_xatom_by_name_for_display(display, "_NET_WM_STATE_ABOVE");
  event.xclient.data.l[3] = kSourceApplication;
  gdk_x11_display_error_trap_push(display);
  // The message goes to the root window with these two masks because that is where the window
  // manager listens; `event.xclient.window` names the window it is about.
  XSendEvent(xdisplay, root, False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  Window parent = None;
  // Zero means that the window has no hint, or is already gone. In the second case the trap
  // swallows the error and the recorded id is dropped by the next raise. On a repeated call the
  // hint from the first one is found, so nothing changes.
  if (!XGetTransientForHint(xdisplay, window, &parent)) {
    XSetTransientForHint(xdisplay, window, kiosk);
    MadeTransients().insert(window);
  }
  gdk_x11_display_error_trap_pop_ignored(display);
}

void ReleaseFromKiosk(GdkDisplay* display, Window window, Window kiosk) {
  ENGINE_REQUIRE_UI_THREAD();
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  gdk_x11_display_error_trap_push(display);
  Window parent = None;
  // The erase comes first, so the record goes even if the hint no longer names the kiosk. For a
  // window not in the set the condition stops there, and a hint its client set itself is not
  // deleted.
  if (MadeTransients().erase(window) &&
      XGetTransientForHint(xdisplay, window, &parent) && parent == kiosk) {
    XDeleteProperty(xdisplay, window, XA_WM_TRANSIENT_FOR);
  }
  gdk_x11_display_error_trap_pop_ignored(display);
}

void RaiseKeptAboveKiosk(GdkDisplay* display, Window kiosk) {
  ENGINE_REQUIRE_UI_THREAD();
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  std::set<Window>& windows = MadeTransients();
  gdk_x11_display_error_trap_push(display);
  for (auto window = windows.begin(); window != windows.end();) {
    Window parent = None;
    // Reading the hint needs an answer from the server, so it also tells whether the window still
    // exists. The set is walked in ascending id order, so the highest id is raised last.
    if (XGetTransientForHint(xdisplay, *window, &parent) && parent == kiosk) {
      // The window manager takes it as the client's own request.
      XRaiseWindow(xdisplay, *window);
      ++window;
    } else {
      // Gone, or its client has changed the hint.
      window = windows.erase(window);
    }
  }
  gdk_x11_display_error_trap_pop_ignored(display);
}

}  // namespace kiosk
