#include "kiosk/lockdown/linux/assistive_technology_watch_linux.h"

#include <utility>

#include "engine/logging.h"
#include "engine/thread.h"

namespace kiosk {
namespace {

// A screen reader registers its listeners one after another at its start;
// they count as one start when they come this close together.
constexpr guint kBurstMs = 250;

}  // namespace

LinuxAssistiveTechnologyWatch::LinuxAssistiveTechnologyWatch(
    std::function<void()> started)
    : started_(std::move(started)), cancellable_(g_cancellable_new()) {
  ENGINE_REQUIRE_UI_THREAD();
  GDBusConnection* session =
      g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!session) return;
  g_dbus_connection_call(session, "org.a11y.Bus", "/org/a11y/bus",
                         "org.a11y.Bus", "GetAddress", nullptr,
                         G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, -1,
                         cancellable_, OnAddress, this);
  g_object_unref(session);
}

LinuxAssistiveTechnologyWatch::~LinuxAssistiveTechnologyWatch() {
  g_cancellable_cancel(cancellable_);
  g_object_unref(cancellable_);
  if (burst_source_) g_source_remove(burst_source_);
  if (accessibility_bus_) {
    g_dbus_connection_signal_unsubscribe(accessibility_bus_, subscription_);
    g_object_unref(accessibility_bus_);
  }
}

void LinuxAssistiveTechnologyWatch::OnAddress(GObject* bus,
                                              GAsyncResult* result,
                                              gpointer self) {
  GError* error = nullptr;
  GVariant* reply =
      g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error);
  if (!reply) {
    if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
      VLOG(1) << "No accessibility bus: " << error->message;
    }
    g_error_free(error);
    return;
  }
  const gchar* address = nullptr;
  g_variant_get(reply, "(&s)", &address);
  auto* watch = static_cast<LinuxAssistiveTechnologyWatch*>(self);
  g_dbus_connection_new_for_address(
      address,
      static_cast<GDBusConnectionFlags>(
          G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, watch->cancellable_, OnConnected, self);
  g_variant_unref(reply);
}

void LinuxAssistiveTechnologyWatch::OnConnected(GObject*, GAsyncResult* result,
                                                gpointer self) {
  GError* error = nullptr;
  GDBusConnection* connection =
      g_dbus_connection_new_for_address_finish(result, &error);
  if (!connection) {
    if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
      LOG(WARNING) << "The accessibility bus cannot be followed: "
                   << error->message;
    }
    g_error_free(error);
    return;
  }
  auto* watch = static_cast<LinuxAssistiveTechnologyWatch*>(self);
  watch->accessibility_bus_ = connection;
  watch->subscription_ = g_dbus_connection_signal_subscribe(
      connection, nullptr, "org.a11y.atspi.Registry", "EventListenerRegistered",
      "/org/a11y/atspi/registry", nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
      OnListenerRegistered, self, nullptr);
}

void LinuxAssistiveTechnologyWatch::OnListenerRegistered(
    GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
    GVariant*, gpointer self) {
  auto* watch = static_cast<LinuxAssistiveTechnologyWatch*>(self);
  if (!watch->burst_source_) {
    watch->burst_source_ = g_timeout_add(kBurstMs, OnBurstOver, self);
  }
}

gboolean LinuxAssistiveTechnologyWatch::OnBurstOver(gpointer self) {
  auto* watch = static_cast<LinuxAssistiveTechnologyWatch*>(self);
  watch->burst_source_ = 0;
  watch->started_();
  return G_SOURCE_REMOVE;
}

}  // namespace kiosk
