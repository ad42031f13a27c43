#ifndef KIOSK_LOCKDOWN_LINUX_GNOME_SHORTCUT_PERMISSION_LINUX_H_
#define KIOSK_LOCKDOWN_LINUX_GNOME_SHORTCUT_PERMISSION_LINUX_H_

#include <gio/gio.h>

#include <functional>
#include <string>

#include "kiosk/lockdown/shortcut_permission.h"

namespace kiosk {

// GNOME's stored answer to "may this app inhibit the shortcuts", which the
// desktop's permission store keeps per desktop file id. GNOME asks no more
// once it holds DENIED and tells the app nothing: this is how the kiosk
// learns of a refusal. Only reads. UI thread.
class GnomeShortcutPermission {
 public:
  // Reads the answer for `desktop_id` and follows its changes; `on_change`
  // gets each answer, the first one included.
  GnomeShortcutPermission(std::string desktop_id,
                          std::function<void(ShortcutPermission)> on_change);
  ~GnomeShortcutPermission();

  GnomeShortcutPermission(const GnomeShortcutPermission&) = delete;
  GnomeShortcutPermission& operator=(const GnomeShortcutPermission&) = delete;

  ShortcutPermission current() const { return current_; }

  // The answer for `desktop_id` now, waiting at most a few seconds.
  static ShortcutPermission Read(const std::string& desktop_id);

 private:
  static void OnLookedUp(GObject* bus, GAsyncResult* result, gpointer self);
  static void OnChanged(GDBusConnection*, const gchar*, const gchar*,
                        const gchar*, const gchar*, GVariant* parameters,
                        gpointer self);
  void Report(ShortcutPermission permission);

  std::string desktop_id_;
  std::function<void(ShortcutPermission)> on_change_;
  GDBusConnection* bus_ = nullptr;
  GCancellable* cancellable_ = nullptr;
  guint subscription_ = 0;
  ShortcutPermission current_ = ShortcutPermission::kNotSet;
};

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_LINUX_GNOME_SHORTCUT_PERMISSION_LINUX_H_
