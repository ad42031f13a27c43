/*
 * Finds out what the desktop's permission store holds for one desktop id under GNOME's
 * shortcut-inhibitor entry. Read blocks for a single answer, while an object subscribes to the
 * store's Changed signal and then starts an asynchronous Lookup. Lookup replies pass through
 * FromLookup and then FromApps, and signals go to FromApps directly. The object's results end in
 * Report, which stores the value and calls the owner back. The callbacks hold a plain pointer to
 * the object, so the destructor has to cut off both before it goes.
 */
#include "kiosk/lockdown/linux/gnome_shortcut_permission_linux.h"

#include <cstring>
#include <utility>

#include "engine/thread.h"

namespace kiosk {
namespace {

constexpr char kStoreService[] = "org.freedesktop.impl.portal.PermissionStore";
constexpr char kStorePath[] = "/org/freedesktop/impl/portal/PermissionStore";
constexpr char kTable[] = "gnome";
constexpr char kEntry[] = "shortcuts-inhibitor";
// The store's answer for a table or an entry it does not have.
constexpr char kNotFoundError[] = "org.freedesktop.portal.Error.NotFound";
// The store answers at once; a hung one must not hold a caller for long.
constexpr int kBusTimeoutMs = 3000;

// Mutter's own reading of the entry's apps: GRANTED grants, else DENIED
// denies, else it asks.
ShortcutPermission FromApps(GVariant* apps, const std::string& desktop_id) {
  ShortcutPermission permission = ShortcutPermission::kNotSet;
  const gchar** values = nullptr;
  // "^a&s" allocates only the array; the strings still belong to `apps`. So the array is freed
  // with g_free, not g_strfreev, and `apps` must outlive the loop. An id that is not in the map
  // leaves the answer at kNotSet.
  if (!g_variant_lookup(apps, desktop_id.c_str(), "^a&s", &values)) {
    return permission;
  }
  for (const gchar** value = values; *value; ++value) {
    if (std::strcmp(*value, "GRANTED") == 0) {
      permission = ShortcutPermission::kGranted;
      break;
    }
    // No break here, because a later GRANTED still wins: {"DENIED", "GRANTED"} first gives
    // kDenied, then kGranted, the same as in the reverse order.
    if (std::strcmp(*value, "DENIED") == 0) {
      permission = ShortcutPermission::kDenied;
    }
  }
  g_free(values);
  return permission;
}

// The returned variant is floating and the D-Bus call takes it over, so callers do not unref it
// and need a new one for each call.
GVariant* LookupArguments() { return g_variant_new("(ss)", kTable, kEntry); }

// The answer of a Lookup that returned `reply` or failed with `error`.
ShortcutPermission FromLookup(GVariant* reply, GError* error,
                              const std::string& desktop_id) {
  // NotFound comes from a store that is running but has no such entry, so the user has not
  // answered yet. Other failures, a timeout among them, count as a missing store. A local error
  // has no remote name, which leaves `name` null.
  if (!reply) {
    gchar* name = g_dbus_error_get_remote_error(error);
    const bool not_found = name && std::strcmp(name, kNotFoundError) == 0;
    g_free(name);
    return not_found ? ShortcutPermission::kNotSet
                     : ShortcutPermission::kStoreMissing;
  }
  GVariant* apps = g_variant_get_child_value(reply, 0);
  const ShortcutPermission permission = FromApps(apps, desktop_id);
  g_variant_unref(apps);
  return permission;
}

}  // namespace

GnomeShortcutPermission::GnomeShortcutPermission(
    std::string desktop_id, std::function<void(ShortcutPermission)> on_change)
    : desktop_id_(std::move(desktop_id)), on_change_(std::move(on_change)) {
  ENGINE_REQUIRE_UI_THREAD();
  bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  // Without a session bus nothing is subscribed or called, so the destructor finds `cancellable_`
  // and `subscription_` still unset.
  if (!bus_) {
    current_ = ShortcutPermission::kStoreMissing;
    return;
  }
  // Subscribed before the lookup, so that no change falls between them.
  subscription_ = g_dbus_connection_signal_subscribe(
      bus_, kStoreService, kStoreService, "Changed", kStorePath, kTable,
      G_DBUS_SIGNAL_FLAGS_NONE, OnChanged, this, nullptr);
  cancellable_ = g_cancellable_new();
  // The store is started on demand, as for any portal.
  g_dbus_connection_call(bus_, kStoreService, kStorePath, kStoreService,
                         "Lookup", LookupArguments(),
                         G_VARIANT_TYPE("(a{sas}v)"), G_DBUS_CALL_FLAGS_NONE,
                         kBusTimeoutMs, cancellable_, OnLookedUp, this);
}

GnomeShortcutPermission::~GnomeShortcutPermission() {
  ENGINE_REQUIRE_UI_THREAD();
  // Cancelling does not wait: OnLookedUp still runs later from the main loop, but with a cancelled
  // error that makes it return before it uses `self`.
  if (cancellable_) {
    g_cancellable_cancel(cancellable_);
    g_object_unref(cancellable_);
  }
  // Unsubscribing needs the connection, so it comes before the reference to the bus is dropped.
  if (subscription_) g_dbus_connection_signal_unsubscribe(bus_, subscription_);
  if (bus_) g_object_unref(bus_);
}

ShortcutPermission GnomeShortcutPermission::Read(
    const std::string& desktop_id) {
  // Blocks the calling thread; the Lookup itself is limited by kBusTimeoutMs.
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return ShortcutPermission::kStoreMissing;
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(
      bus, kStoreService, kStorePath, kStoreService, "Lookup",
      LookupArguments(), G_VARIANT_TYPE("(a{sas}v)"), G_DBUS_CALL_FLAGS_NONE,
      kBusTimeoutMs, nullptr, &error);
  g_object_unref(bus);
  const ShortcutPermission permission = FromLookup(reply, error, desktop_id);
  if (reply) g_variant_unref(reply);
  if (error) g_error_free(error);
  return permission;
}

void GnomeShortcutPermission::OnLookedUp(GObject* bus, GAsyncResult* result,
                                         gpointer self) {
  GError* error = nullptr;
  GVariant* reply =
      g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error);
  // Must be tested before `self` is cast or used, since the object may have been destroyed since
  // the call began.
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
    g_error_free(error);
    return;  // `self` has gone
  }
  auto* permission = static_cast<GnomeShortcutPermission*>(self);
  permission->Report(FromLookup(reply, error, permission->desktop_id_));
  if (reply) g_variant_unref(reply);
  if (error) g_error_free(error);
}

void GnomeShortcutPermission::OnChanged(GDBusConnection*, const gchar*,
                                        const gchar*, const gchar*,
                                        const gchar*, GVariant* parameters,
                                        gpointer self) {
  // Changed (table, id, deleted, data, apps).
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssbva{sas})"))) {
    return;
  }
  const gchar* entry = nullptr;
  gboolean deleted = FALSE;
  // "&s" borrows the text from `parameters`, so `entry` is not freed.
  g_variant_get_child(parameters, 1, "&s", &entry);
  g_variant_get_child(parameters, 2, "b", &deleted);
  // The subscription filters on the table alone, so changes to other entries of the same table
  // arrive here too.
  if (std::strcmp(entry, kEntry) != 0) return;
  auto* permission = static_cast<GnomeShortcutPermission*>(self);
  if (deleted) {
    permission->Report(ShortcutPermission::kNotSet);
    return;
  }
  GVariant* apps = g_variant_get_child_value(parameters, 4);
  permission->Report(FromApps(apps, permission->desktop_id_));
  g_variant_unref(apps);
}

// `current_` is set before the callback, so a callback that asks current() sees the new answer.
// Values are not compared with the last one: a change to another app's answer in the same entry
// reports this app's unchanged answer again. `on_change_` must hold a function, as calling an
// empty one throws.
void GnomeShortcutPermission::Report(ShortcutPermission permission) {
  current_ = permission;
  on_change_(permission);
}

}  // namespace kiosk
