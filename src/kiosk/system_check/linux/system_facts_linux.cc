#include <gdk/gdkx.h>
#include <gio/gio.h>
#include <gtk/gtk.h>
#include <libsoup/soup.h>

#include <cstdlib>

#include "kiosk/lockdown/linux/gnome_shortcut_permission_linux.h"
#include "kiosk/system_check/system_facts.h"

namespace kiosk {
namespace {

// Services on the session bus answer at once; a hung one must not hold the
// check for long.
constexpr int kBusTimeoutMs = 3000;
constexpr unsigned kStartPageTimeoutSeconds = 10;

// The session bus, or null without one.
GDBusConnection* SessionBus() {
  return g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
}

bool IsGnomeShellOnBus(GDBusConnection* bus) {
  if (!bus) return false;
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
      "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", "org.gnome.Shell"), G_VARIANT_TYPE("(b)"),
      G_DBUS_CALL_FLAGS_NONE, kBusTimeoutMs, nullptr, nullptr);
  if (!reply) return false;
  gboolean has_owner = FALSE;
  g_variant_get(reply, "(b)", &has_owner);
  g_variant_unref(reply);
  return has_owner;
}

// The window manager's own name on an X display, from its
// _NET_SUPPORTING_WM_CHECK window; empty on other displays and without one.
std::string WindowManagerName() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return "";
  GdkScreen* screen = gdk_display_get_default_screen(display);
  // GDK names a missing window manager "unknown", and so does the check.
  if (!gdk_x11_screen_supports_net_wm_hint(
          screen, gdk_atom_intern_static_string("_NET_SUPPORTING_WM_CHECK"))) {
    return "";
  }
  return gdk_x11_screen_get_window_manager_name(screen);
}

}  // namespace

bool OpenDisplay() {
  // The accessibility bridge would start the accessibility bus, which
  // writes into the user's folders, for windows the check never shows.
  g_setenv("NO_AT_BRIDGE", "1", TRUE);
  return gtk_init_check(nullptr, nullptr);
}

SessionFacts ReadSessionFacts() {
  SessionFacts facts;
  facts.type = CurrentSessionType();
  facts.display_open = gdk_display_get_default() != nullptr;
  facts.window_manager = WindowManagerName();
  const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
  facts.desktop = desktop ? desktop : "";
  GDBusConnection* bus = SessionBus();
  facts.gnome_shell_running = IsGnomeShellOnBus(bus);
  if (bus) g_object_unref(bus);
  facts.exam_session = InExamSession();
  return facts;
}

ShortcutPermission ReadShortcutPermission(const std::string& application_id) {
  return GnomeShortcutPermission::Read(application_id);
}

StartPageAnswer RequestStartPage(const std::string& url) {
  StartPageAnswer answer;
  SoupMessage* message = soup_message_new(SOUP_METHOD_GET, url.c_str());
  if (!message) {
    answer.error = "not a URL";
    return answer;
  }
  SoupSession* session = soup_session_new_with_options(
      "timeout", kStartPageTimeoutSeconds, nullptr);
  GError* error = nullptr;
  GInputStream* body = soup_session_send(session, message, nullptr, &error);
  if (body) {
    answer.status = static_cast<int>(soup_message_get_status(message));
    const char* reason = soup_message_get_reason_phrase(message);
    answer.reason = reason ? reason : "";
    g_input_stream_close(body, nullptr, nullptr);
    g_object_unref(body);
  } else {
    answer.error = error->message;
    g_error_free(error);
  }
  g_object_unref(message);
  g_object_unref(session);
  return answer;
}

}  // namespace kiosk
