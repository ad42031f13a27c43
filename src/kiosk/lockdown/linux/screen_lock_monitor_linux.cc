#include "kiosk/lockdown/linux/screen_lock_monitor_linux.h"

#include "engine/logging.h"
#include "engine/thread.h"

namespace kiosk {
namespace {

constexpr const char* kScreenSaverInterfaces[] = {
    "org.freedesktop.ScreenSaver",
    "org.gnome.ScreenSaver",
};

// The kiosk observes the screen lock and does nothing about it: a locked
// screen hides the test from everyone, and the test goes on after unlocking.
void OnActiveChanged(GDBusConnection*, const char* sender, const char* path,
                     const char* interface, const char* signal,
                     GVariant* parameters, gpointer) {}

}  // namespace

LinuxScreenLockMonitor::LinuxScreenLockMonitor() {
  ENGINE_REQUIRE_UI_THREAD();
  // The application's own connection: asking GIO for the session bus anew
  // would, where none is configured, launch a bus daemon that outlives the
  // kiosk.
  GApplication* application = g_application_get_default();
  connection_ =
      application ? g_application_get_dbus_connection(application) : nullptr;
  if (!connection_) {
    LOG(WARNING) << "No session bus to follow the screen lock on";
    return;
  }
  g_object_ref(connection_);
  for (const char* interface : kScreenSaverInterfaces) {
    subscriptions_.push_back(g_dbus_connection_signal_subscribe(
        connection_, nullptr, interface, "ActiveChanged", nullptr, nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, OnActiveChanged, nullptr, nullptr));
  }
}

LinuxScreenLockMonitor::~LinuxScreenLockMonitor() {
  ENGINE_REQUIRE_UI_THREAD();
  for (guint subscription : subscriptions_) {
    g_dbus_connection_signal_unsubscribe(connection_, subscription);
  }
  g_clear_object(&connection_);
}

}  // namespace kiosk
