#ifndef KIOSK_LOCKDOWN_LINUX_ASSESSMENT_SESSION_LINUX_H_
#define KIOSK_LOCKDOWN_LINUX_ASSESSMENT_SESSION_LINUX_H_

#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/window_info.h"
#include "kiosk/lockdown/allowed_applications.h"
#include "kiosk/lockdown/assessment_session.h"
#include "kiosk/lockdown/linux/gnome_shortcut_permission_linux.h"
#include "kiosk/lockdown/linux/shortcuts_inhibitor_linux.h"

namespace kiosk {

// The assessment session on a GTK desktop: the keyboard lock (an X11
// keyboard grab, or a Wayland compositor's shortcuts inhibited), the window
// kept above and active where the desktop allows it, session inhibitions,
// clipboards emptied. On X11 the windows of allowed applications are left
// the focus and kept above the kiosk.
class LinuxAssessmentSession : public AssessmentSession {
 public:
  LinuxAssessmentSession(engine::WindowHandle window,
                         const std::vector<std::string>& allowed_applications);
  ~LinuxAssessmentSession() override;

  static bool IsAvailable();

  void setObserver(Observer* observer) override;
  void begin() override;
  void end() override;
  bool isActive() override;
  void requestKeyboardLock() override;
  KeyboardLock keyboardLock() override;

 private:
  // Takes the keyboard for the kiosk window, or leaves it to the window's
  // map when the window is not viewable yet. On Wayland, asks for the
  // inhibitor when none is asked for.
  void GrabKeyboard();
  // X11: the same for a top-level window of the program's. A grab that
  // another client stands in the way of is tried again on a timer.
  void GrabKeyboardFor(GdkWindow* gdk_window);
  void OnInhibitorOutcome(LinuxShortcutsInhibitor::Outcome outcome,
                          const std::string& reason);
  // Wayland: GNOME refuses silently once it keeps the answer Deny, so the
  // stored answer tells the refusal.
  void OnShortcutPermission(ShortcutPermission permission);
  void ReportLockHeld();
  void ReportLockNotHeld(const std::string& reason);
  void ReportFocus(bool has_focus);
  void ReleaseKeyboard();
  // Another window of the program's, on `grab_window`, took the grab.
  void LendGrab(GdkWindow* grab_window);
  void ForgetBorrower();
  void ScheduleGrab();
  void InhibitSession();
  void Uninhibit();
  // X11: follows the root window's _NET_ACTIVE_WINDOW.
  void WatchActiveWindow();
  void UnwatchActiveWindow();
  // The active window changed: when another client's window has the focus,
  // the kiosk's is brought back unless it belongs to an allowed
  // application; a window of the program's own gets the keyboard grab.
  void ScheduleFocusCheck();
  void CheckFocus();
  // X11: whether the other client's `window` belongs to an allowed
  // application; a window admitted the first time is kept above the kiosk.
  bool Admit(unsigned long window);
  // X11: admits the allowed applications' windows among those the window
  // manager manages, and forgets those that went.
  void ScheduleClientCheck();
  void CheckClients();
  void ReleaseAdmitted();

  static gboolean OnMapEvent(GtkWidget* widget, GdkEvent* event, gpointer self);
  static gboolean OnFocusInEvent(GtkWidget* widget, GdkEvent* event,
                                 gpointer self);
  static gboolean OnGrabBrokenEvent(GtkWidget* widget, GdkEvent* event,
                                    gpointer self);
  static void OnBorrowerUnmapped(GtkWidget* borrower, gpointer self);
  static gboolean OnGrabAgain(gpointer self);
  static gboolean OnRetryGrab(gpointer self);
  static gboolean OnRequestInhibitor(gpointer self);
  static void OnApplicationChanged(GObject* window, GParamSpec* property,
                                   gpointer self);
  static void OnIsActiveChanged(GObject* window, GParamSpec* property,
                                gpointer self);
  static GdkFilterReturn OnRootEvent(GdkXEvent* xevent, GdkEvent* event,
                                     gpointer self);
  static gboolean OnFocusCheck(gpointer self);
  static gboolean OnClientCheck(gpointer self);

  // Weak: null once the window is destroyed.
  GtkWindow* window_ = nullptr;
  Observer* observer_ = nullptr;
  bool active_ = false;
  // X11: the outcome of the last keyboard grab, or of its breaking.
  bool keyboard_grabbed_ = false;
  // X11: a failed grab tried again.
  guint retry_source_ = 0;
  // Wayland, while active.
  std::unique_ptr<LinuxShortcutsInhibitor> inhibitor_;
  std::unique_ptr<GnomeShortcutPermission> shortcut_permission_;
  // Wayland: a new request, made from the main loop rather than from
  // inside the inhibitor's own event.
  guint request_source_ = 0;
  // Handlers on `window_` while active.
  std::vector<gulong> handlers_;
  // Holds a reference while `inhibit_cookie_` is set.
  GtkApplication* application_ = nullptr;
  guint inhibit_cookie_ = 0;
  // X11, while watching the active window.
  GdkWindow* root_ = nullptr;
  // Whether the session added property changes to the root's selection.
  bool selected_root_properties_ = false;
  unsigned long active_window_atom_ = 0;
  guint focus_check_source_ = 0;
  AllowedApplications allowed_;
  unsigned long client_list_atom_ = 0;
  guint client_check_source_ = 0;
  // X11: the windows admitted and kept above the kiosk, while they exist.
  std::vector<unsigned long> admitted_;
  // Weak: the top-level window of the program's that holds the keyboard
  // grab, while it does.
  GtkWidget* borrower_ = nullptr;
  gulong borrower_handler_ = 0;
  guint grab_source_ = 0;
};

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_LINUX_ASSESSMENT_SESSION_LINUX_H_
