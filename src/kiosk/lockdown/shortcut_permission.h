#ifndef KIOSK_LOCKDOWN_SHORTCUT_PERMISSION_H_
#define KIOSK_LOCKDOWN_SHORTCUT_PERMISSION_H_

namespace kiosk {

// What GNOME's permission store holds for the kiosk's shortcut lock.
enum class ShortcutPermission {
  // No store answered on the session bus.
  kStoreMissing,
  // No entry, or one that neither grants nor denies.
  kNotSet,
  kGranted,
  kDenied,
};

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_SHORTCUT_PERMISSION_H_
