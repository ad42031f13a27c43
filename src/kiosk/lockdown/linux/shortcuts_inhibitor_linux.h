#ifndef KIOSK_LOCKDOWN_LINUX_SHORTCUTS_INHIBITOR_LINUX_H_
#define KIOSK_LOCKDOWN_LINUX_SHORTCUTS_INHIBITOR_LINUX_H_

#include <gtk/gtk.h>

#include <functional>
#include <string>

struct zwp_keyboard_shortcuts_inhibit_manager_v1;
struct zwp_keyboard_shortcuts_inhibitor_v1;

namespace kiosk {

// A Wayland compositor's inhibition of its keyboard shortcuts for one
// window, asked for by the program itself (keyboard-shortcuts-inhibit
// protocol) rather than through a GTK grab: GTK 3 keeps its own inhibitor
// to itself and never asks again once the compositor has ended it. Only on
// a GDK Wayland display; the inhibition goes with the object, or with the
// process's connection. UI thread.
class LinuxShortcutsInhibitor {
 public:
  enum class Outcome {
    // The compositor's shortcuts go to the window.
    kActive,
    // Not yet or no longer; or the compositor offers no inhibition.
    kNotActive,
    // The compositor ended a request it never granted: the user or its
    // stored answer said no.
    kRefused,
  };
  using OnOutcome =
      std::function<void(Outcome outcome, const std::string& reason)>;

  // Tells `on_outcome` of every change, from Request on.
  LinuxShortcutsInhibitor(GtkWindow* window, OnOutcome on_outcome);
  ~LinuxShortcutsInhibitor();

  LinuxShortcutsInhibitor(const LinuxShortcutsInhibitor&) = delete;
  LinuxShortcutsInhibitor& operator=(const LinuxShortcutsInhibitor&) = delete;

  // Asks the compositor, dropping the request before: a new inhibitor is
  // a new question, which mutter grants at once after Super+Escape.
  void Request();
  bool IsRequested() const { return inhibitor_ != nullptr; }
  bool IsActive() const { return active_; }

  // The inhibitor's listener.
  static void OnActive(void* self, zwp_keyboard_shortcuts_inhibitor_v1*);
  static void OnInactive(void* self, zwp_keyboard_shortcuts_inhibitor_v1*);

 private:
  void Drop();

  GtkWindow* window_;
  OnOutcome on_outcome_;
  // Bound on the first request; null when the compositor has none.
  zwp_keyboard_shortcuts_inhibit_manager_v1* manager_ = nullptr;
  bool bound_ = false;
  zwp_keyboard_shortcuts_inhibitor_v1* inhibitor_ = nullptr;
  bool active_ = false;
  // Whether the current inhibitor was ever active.
  bool granted_ = false;
};

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_LINUX_SHORTCUTS_INHIBITOR_LINUX_H_
