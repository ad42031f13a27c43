#include "kiosk/lockdown/linux/assessment_session_linux.h"

#include <gdk/gdkwayland.h>
#include <gdk/gdkx.h>

#include <string>

#include "engine/logging.h"
#include "engine/thread.h"
#include "kiosk/lockdown/linux/clipboard_linux.h"
#include "kiosk/lockdown/linux/display_monitors_linux.h"
#include "kiosk/lockdown/linux/foreign_windows_linux.h"
#include "kiosk/lockdown/linux/window_activation_linux.h"
#include "shared/app_constants.h"

namespace kiosk {
namespace {

constexpr GtkApplicationInhibitFlags kInhibitions =
    static_cast<GtkApplicationInhibitFlags>(
        GTK_APPLICATION_INHIBIT_LOGOUT | GTK_APPLICATION_INHIBIT_SWITCH |
        GTK_APPLICATION_INHIBIT_SUSPEND | GTK_APPLICATION_INHIBIT_IDLE);

// How often a grab that another client stands in the way of is tried.
constexpr guint kGrabRetryMs = 500;
constexpr char kStoredRefusal[] =
    "the desktop refused it and keeps that answer for Lumora";

const char* GrabStatusName(GdkGrabStatus status) {
  GEnumClass* type =
      static_cast<GEnumClass*>(g_type_class_ref(GDK_TYPE_GRAB_STATUS));
  GEnumValue* value = g_enum_get_value(type, status);
  const char* name = value ? value->value_name : "unknown";
  g_type_class_unref(type);
  return name;
}

std::string GrabFailure(GdkGrabStatus status) {
  std::string name = GrabStatusName(status);
  switch (status) {
    case GDK_GRAB_ALREADY_GRABBED:
      return "another program holds the keyboard (" + name + ")";
    case GDK_GRAB_FROZEN:
      return "another program has frozen the keyboard (" + name + ")";
    default:
      return "the keyboard grab failed (" + name + ")";
  }
}

// The program's top-level window that has the focus, or null.
GdkWindow* ActiveOwnWindow() {
  GList* windows = gtk_window_list_toplevels();
  GdkWindow* active = nullptr;
  for (GList* window = windows; window && !active; window = window->next) {
    if (gtk_window_is_active(GTK_WINDOW(window->data))) {
      active = gtk_widget_get_window(GTK_WIDGET(window->data));
    }
  }
  g_list_free(windows);
  return active;
}

}  // namespace

LinuxAssessmentSession::LinuxAssessmentSession(
    engine::WindowHandle window,
    const std::vector<std::string>& allowed_applications)
    : allowed_(allowed_applications) {
  ENGINE_REQUIRE_UI_THREAD();
  if (GTK_IS_WINDOW(window)) {
    window_ = GTK_WINDOW(window);
    g_object_add_weak_pointer(G_OBJECT(window_),
                              reinterpret_cast<gpointer*>(&window_));
  }
  for (const std::string& application : allowed_applications) {
    LOG(INFO) << "AAC allowed application: " << application;
  }
}

LinuxAssessmentSession::~LinuxAssessmentSession() {
  end();
  if (window_) {
    g_object_remove_weak_pointer(G_OBJECT(window_),
                                 reinterpret_cast<gpointer*>(&window_));
  }
}

void LinuxAssessmentSession::setObserver(Observer* observer) {
  ENGINE_REQUIRE_UI_THREAD();
  observer_ = observer;
}

bool LinuxAssessmentSession::IsAvailable() {
  GdkDisplay* display = gdk_display_get_default();
  return GDK_IS_X11_DISPLAY(display) || GDK_IS_WAYLAND_DISPLAY(display);
}

void LinuxAssessmentSession::begin() {
  ENGINE_REQUIRE_UI_THREAD();
  if (active_) return;
  if (!window_) {
    LOG(WARNING) << "No kiosk window to begin the assessment session on";
    return;
  }
  active_ = true;
  gtk_window_set_keep_above(window_, TRUE);
  handlers_ = {
      g_signal_connect(window_, "map-event", G_CALLBACK(OnMapEvent), this),
      g_signal_connect(window_, "focus-in-event", G_CALLBACK(OnFocusInEvent),
                       this),
      g_signal_connect(window_, "grab-broken-event",
                       G_CALLBACK(OnGrabBrokenEvent), this),
  };
  if (!gtk_window_get_application(window_)) {
    handlers_.push_back(g_signal_connect(window_, "notify::application",
                                         G_CALLBACK(OnApplicationChanged),
                                         this));
  }
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
  if (GDK_IS_X11_DISPLAY(display)) {
    WatchActiveWindow();
  } else {
    // Wayland tells the window itself when it loses the focus.
    handlers_.push_back(g_signal_connect(window_, "notify::is-active",
                                         G_CALLBACK(OnIsActiveChanged), this));
    inhibitor_ = std::make_unique<LinuxShortcutsInhibitor>(
        window_, [this](LinuxShortcutsInhibitor::Outcome outcome,
                        const std::string& reason) {
          OnInhibitorOutcome(outcome, reason);
        });
    // GNOME keeps the answer under the desktop file's id.
    shortcut_permission_ = std::make_unique<GnomeShortcutPermission>(
        std::string(shared::kApplicationId) + ".desktop",
        [this](ShortcutPermission permission) {
          OnShortcutPermission(permission);
        });
  }
  GrabKeyboard();
  InhibitSession();
  LinuxClipboard().Clear();
}

void LinuxAssessmentSession::end() {
  ENGINE_REQUIRE_UI_THREAD();
  if (!active_) return;
  active_ = false;
  ForgetBorrower();
  for (guint* source : {&focus_check_source_, &grab_source_, &retry_source_,
                        &request_source_, &client_check_source_}) {
    if (*source) g_source_remove(*source);
    *source = 0;
  }
  ReleaseAdmitted();
  UnwatchActiveWindow();
  shortcut_permission_.reset();
  inhibitor_.reset();
  Uninhibit();
  if (window_) {
    for (gulong handler : handlers_) {
      g_signal_handler_disconnect(window_, handler);
    }
    ReleaseKeyboard();
    gtk_window_set_keep_above(window_, FALSE);
  }
  handlers_.clear();
}

bool LinuxAssessmentSession::isActive() {
  ENGINE_REQUIRE_UI_THREAD();
  return active_;
}

void LinuxAssessmentSession::requestKeyboardLock() {
  ENGINE_REQUIRE_UI_THREAD();
  if (!active_ || !window_) return;
  if (!inhibitor_) {
    GrabKeyboard();
  } else if (!request_source_) {
    request_source_ = g_idle_add(OnRequestInhibitor, this);
  }
}

AssessmentSession::KeyboardLock LinuxAssessmentSession::keyboardLock() {
  ENGINE_REQUIRE_UI_THREAD();
  const bool held =
      inhibitor_ ? inhibitor_->IsActive() : active_ && keyboard_grabbed_;
  return held ? KeyboardLock::kHeld : KeyboardLock::kNotHeld;
}

void LinuxAssessmentSession::GrabKeyboard() {
  if (inhibitor_) {
    // A Wayland keyboard grab through GDK would ask for an inhibitor of
    // GTK's own on the same surface, which the protocol forbids.
    if (!inhibitor_->IsRequested()) inhibitor_->Request();
    return;
  }
  GrabKeyboardFor(gtk_widget_get_window(GTK_WIDGET(window_)));
}

void LinuxAssessmentSession::GrabKeyboardFor(GdkWindow* gdk_window) {
  if (!gdk_window) return;
  GdkSeat* seat =
      gdk_display_get_default_seat(gdk_window_get_display(gdk_window));
  if (!seat) return;
  // GDK counts a window as shown before the window manager has mapped it;
  // its map grabs again.
  GdkGrabStatus status = GDK_GRAB_NOT_VIEWABLE;
  if (gdk_window_is_viewable(gdk_window)) {
    // Owner events: the keys still go to whichever of the program's own
    // windows has the focus.
    status = gdk_seat_grab(seat, gdk_window, GDK_SEAT_CAPABILITY_KEYBOARD, TRUE,
                           nullptr, nullptr, nullptr, nullptr);
  }
  keyboard_grabbed_ = status == GDK_GRAB_SUCCESS;
  if (status == GDK_GRAB_SUCCESS) {
    ReportLockHeld();
  } else if (status == GDK_GRAB_NOT_VIEWABLE) {
    ReportLockNotHeld("the kiosk window is not on the screen yet");
  } else {
    ReportLockNotHeld(GrabFailure(status));
    // Another client's grab ends without telling the kiosk.
    if (!retry_source_) {
      retry_source_ = g_timeout_add(kGrabRetryMs, OnRetryGrab, this);
    }
  }
}

void LinuxAssessmentSession::OnShortcutPermission(
    ShortcutPermission permission) {
  if (permission != ShortcutPermission::kDenied || !observer_ ||
      inhibitor_->IsActive()) {
    return;
  }
  observer_->OnKeyboardLockRefused(kStoredRefusal);
}

void LinuxAssessmentSession::OnInhibitorOutcome(
    LinuxShortcutsInhibitor::Outcome outcome, const std::string& reason) {
  if (!observer_) return;
  switch (outcome) {
    case LinuxShortcutsInhibitor::Outcome::kActive:
      observer_->OnKeyboardLockHeld();
      break;
    case LinuxShortcutsInhibitor::Outcome::kNotActive:
      observer_->OnKeyboardLockNotHeld(reason);
      break;
    case LinuxShortcutsInhibitor::Outcome::kRefused:
      observer_->OnKeyboardLockRefused(reason);
      break;
  }
}

void LinuxAssessmentSession::ReportLockHeld() {
  if (observer_) observer_->OnKeyboardLockHeld();
}

void LinuxAssessmentSession::ReportLockNotHeld(const std::string& reason) {
  if (observer_) observer_->OnKeyboardLockNotHeld(reason);
}

void LinuxAssessmentSession::ReportFocus(bool has_focus) {
  if (observer_) observer_->OnFocusChanged(has_focus);
}

void LinuxAssessmentSession::LendGrab(GdkWindow* grab_window) {
  // Another window of the program's took the keyboard, such as a page's
  // drop-down list. GDK sends the keys to the newest grab, so the kiosk
  // takes the keyboard back only when that window goes; until then the
  // keyboard stays with the program.
  gpointer owner = nullptr;
  gdk_window_get_user_data(grab_window, &owner);
  GtkWidget* borrower = GTK_IS_WIDGET(owner)
                            ? gtk_widget_get_toplevel(GTK_WIDGET(owner))
                            : nullptr;
  ForgetBorrower();
  if (!borrower || !gtk_widget_get_mapped(borrower)) {
    ScheduleGrab();
    return;
  }
  borrower_ = borrower;
  g_object_add_weak_pointer(G_OBJECT(borrower_),
                            reinterpret_cast<gpointer*>(&borrower_));
  borrower_handler_ = g_signal_connect(borrower_, "unmap",
                                       G_CALLBACK(OnBorrowerUnmapped), this);
}

void LinuxAssessmentSession::ForgetBorrower() {
  if (!borrower_) return;
  g_signal_handler_disconnect(borrower_, borrower_handler_);
  g_object_remove_weak_pointer(G_OBJECT(borrower_),
                               reinterpret_cast<gpointer*>(&borrower_));
  borrower_ = nullptr;
}

void LinuxAssessmentSession::ScheduleGrab() {
  // After the borrower's release, which follows its unmap.
  if (!grab_source_) grab_source_ = g_idle_add(OnGrabAgain, this);
}

void LinuxAssessmentSession::ReleaseKeyboard() {
  GdkSeat* seat =
      gdk_display_get_default_seat(gtk_widget_get_display(GTK_WIDGET(window_)));
  if (seat) gdk_seat_ungrab(seat);
}

void LinuxAssessmentSession::InhibitSession() {
  GtkApplication* application = gtk_window_get_application(window_);
  if (!application) {
    // The window may join the application after the session began; its
    // notify::application handler comes back here.
    VLOG(1) << "The kiosk window has no application yet to inhibit idle, "
               "logout, user switching and suspend through";
    return;
  }
  inhibit_cookie_ = gtk_application_inhibit(application, window_, kInhibitions,
                                            "A test is running");
  if (!inhibit_cookie_) {
    LOG(WARNING) << "The session did not inhibit idle, logout, user switching "
                    "and suspend";
    return;
  }
  application_ = GTK_APPLICATION(g_object_ref(application));
}

void LinuxAssessmentSession::Uninhibit() {
  if (!inhibit_cookie_) return;
  gtk_application_uninhibit(application_, inhibit_cookie_);
  inhibit_cookie_ = 0;
  g_clear_object(&application_);
}

void LinuxAssessmentSession::WatchActiveWindow() {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
  root_ =
      gdk_screen_get_root_window(gtk_widget_get_screen(GTK_WIDGET(window_)));
  active_window_atom_ =
      gdk_x11_get_xatom_by_name_for_display(display, "_NET_ACTIVE_WINDOW");
  client_list_atom_ =
      gdk_x11_get_xatom_by_name_for_display(display, "_NET_CLIENT_LIST");
  // Adds the one event kind to what the program selects on the root window,
  // as the X server has it, and no more.
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(xdisplay, GDK_WINDOW_XID(root_), &attributes) &&
      !(attributes.your_event_mask & PropertyChangeMask)) {
    XSelectInput(xdisplay, GDK_WINDOW_XID(root_),
                 attributes.your_event_mask | PropertyChangeMask);
    selected_root_properties_ = true;
  }
  gdk_window_add_filter(root_, OnRootEvent, this);
  // Windows of allowed applications opened before the session began.
  if (!allowed_.IsEmpty()) ScheduleClientCheck();
}

void LinuxAssessmentSession::UnwatchActiveWindow() {
  if (!root_) return;
  gdk_window_remove_filter(root_, OnRootEvent, this);
  if (selected_root_properties_) {
    Display* xdisplay = GDK_WINDOW_XDISPLAY(root_);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(xdisplay, GDK_WINDOW_XID(root_), &attributes)) {
      XSelectInput(xdisplay, GDK_WINDOW_XID(root_),
                   attributes.your_event_mask & ~PropertyChangeMask);
    }
    selected_root_properties_ = false;
  }
  root_ = nullptr;
}

void LinuxAssessmentSession::ScheduleFocusCheck() {
  // From the main loop rather than inside GDK's event dispatch: asking the
  // X server for its time waits for an event of its own. By then the window
  // manager's passing changes of the active window have settled.
  if (!focus_check_source_) {
    focus_check_source_ = g_idle_add(OnFocusCheck, this);
  }
}

void LinuxAssessmentSession::CheckFocus() {
  if (!window_) return;
  GdkWindow* focused = nullptr;
  if (root_) {
    GdkDisplay* display = gdk_window_get_display(root_);
    const std::vector<Window> active =
        ReadWindowList(display, GDK_WINDOW_XID(root_), "_NET_ACTIVE_WINDOW");
    // No window has the focus while the window manager passes it on.
    if (active.size() != 1 || active[0] == None) return;
    focused = gdk_x11_window_lookup_for_display(display, active[0]);
    if (!focused && Admit(active[0])) {
      // The student works in an allowed application: the page stays
      // uncovered, and the keyboard grab stays with the kiosk.
      ReportFocus(true);
      return;
    }
  } else {
    focused = ActiveOwnWindow();
  }
  // The page is covered while another program's window has the focus: on
  // X11 for the moment until the kiosk has taken it back; on Wayland until
  // the student comes back, since the compositor may refuse the request.
  ReportFocus(focused != nullptr);
  if (!focused) {
    LOG(INFO) << "Another window became active; the kiosk takes the focus "
                 "back";
    BringWindowToFront(window_);
    GrabKeyboard();
  } else if (!root_) {
    // Wayland: the inhibitor stays with the kiosk window.
  } else if (LinuxDisplayMonitors::IsCover(focused)) {
    // A cover refuses the focus, but a window manager may count it active
    // after a click on it. It is the kiosk's own window, not another
    // program's, yet must not hold the keyboard.
    VLOG(1) << "A monitor cover became active; the kiosk takes the focus "
               "back";
    BringWindowToFront(window_);
    GrabKeyboard();
  } else if (focused != gtk_widget_get_window(GTK_WIDGET(window_))) {
    // A window of the program's own, such as a dialog it opened, keeps the
    // focus. GDK gives it keys only under a grab of its own; the kiosk's
    // comes back when it goes.
    GrabKeyboardFor(focused);
  }
}

bool LinuxAssessmentSession::Admit(unsigned long window) {
  GdkDisplay* display = gdk_window_get_display(root_);
  GdkWindow* kiosk = gtk_widget_get_window(GTK_WIDGET(window_));
  if (!kiosk || allowed_.IsEmpty() ||
      !allowed_.Admits(window, ReadWindowIdentity(display, window))) {
    return false;
  }
  for (unsigned long admitted : admitted_) {
    if (admitted == window) return true;
  }
  admitted_.push_back(window);
  KeepAboveKiosk(display, window, GDK_WINDOW_XID(kiosk));
  return true;
}

void LinuxAssessmentSession::ScheduleClientCheck() {
  if (!client_check_source_) {
    client_check_source_ = g_idle_add(OnClientCheck, this);
  }
}

void LinuxAssessmentSession::CheckClients() {
  if (!window_ || !root_ || !gtk_widget_get_realized(GTK_WIDGET(window_))) {
    return;
  }
  GdkDisplay* display = gdk_window_get_display(root_);
  const std::vector<Window> clients =
      ReadWindowList(display, GDK_WINDOW_XID(root_), "_NET_CLIENT_LIST");
  std::vector<unsigned long> present;
  for (unsigned long window : admitted_) {
    bool listed = false;
    for (Window client : clients) listed = listed || client == window;
    if (listed) {
      present.push_back(window);
    } else {
      allowed_.Forget(window);
    }
  }
  admitted_ = present;
  for (Window client : clients) {
    if (!gdk_x11_window_lookup_for_display(display, client)) Admit(client);
  }
}

void LinuxAssessmentSession::ReleaseAdmitted() {
  if (root_ && window_ && gtk_widget_get_realized(GTK_WIDGET(window_))) {
    GdkDisplay* display = gdk_window_get_display(root_);
    const Window kiosk =
        GDK_WINDOW_XID(gtk_widget_get_window(GTK_WIDGET(window_)));
    for (unsigned long window : admitted_) {
      ReleaseFromKiosk(display, window, kiosk);
      allowed_.Forget(window);
    }
  }
  admitted_.clear();
}

gboolean LinuxAssessmentSession::OnMapEvent(GtkWidget*, GdkEvent*,
                                            gpointer self) {
  static_cast<LinuxAssessmentSession*>(self)->GrabKeyboard();
  return FALSE;
}

gboolean LinuxAssessmentSession::OnFocusInEvent(GtkWidget* widget, GdkEvent*,
                                                gpointer self) {
  GdkDisplay* display = gtk_widget_get_display(widget);
  GdkSeat* seat = gdk_display_get_default_seat(display);
  // The grab's own focus change arrives here too.
  if (seat &&
      !gdk_display_device_is_grabbed(display, gdk_seat_get_keyboard(seat))) {
    static_cast<LinuxAssessmentSession*>(self)->GrabKeyboard();
  }
  return FALSE;
}

gboolean LinuxAssessmentSession::OnGrabBrokenEvent(GtkWidget*, GdkEvent* event,
                                                   gpointer self) {
  auto* session = static_cast<LinuxAssessmentSession*>(self);
  const GdkEventGrabBroken& broken = event->grab_broken;
  if (!broken.keyboard) return FALSE;
  if (broken.grab_window) {
    session->LendGrab(broken.grab_window);
  } else {
    // The observer asks for it again.
    session->keyboard_grabbed_ = false;
    session->ReportLockNotHeld("the kiosk window lost its keyboard grab");
  }
  return FALSE;
}

void LinuxAssessmentSession::OnBorrowerUnmapped(GtkWidget*, gpointer self) {
  auto* session = static_cast<LinuxAssessmentSession*>(self);
  session->ForgetBorrower();
  session->ScheduleGrab();
}

gboolean LinuxAssessmentSession::OnGrabAgain(gpointer self) {
  auto* session = static_cast<LinuxAssessmentSession*>(self);
  session->grab_source_ = 0;
  if (session->window_) session->GrabKeyboard();
  return G_SOURCE_REMOVE;
}

gboolean LinuxAssessmentSession::OnRetryGrab(gpointer self) {
  auto* session = static_cast<LinuxAssessmentSession*>(self);
  session->retry_source_ = 0;
  if (session->window_) session->GrabKeyboard();
  return G_SOURCE_REMOVE;
}

gboolean LinuxAssessmentSession::OnRequestInhibitor(gpointer self) {
  auto* session = static_cast<LinuxAssessmentSession*>(self);
  session->request_source_ = 0;
  session->inhibitor_->Request();
  // Asked again, GNOME refuses again without a word.
  if (session->shortcut_permission_) {
    session->OnShortcutPermission(session->shortcut_permission_->current());
  }
  return G_SOURCE_REMOVE;
}

void LinuxAssessmentSession::OnApplicationChanged(GObject*, GParamSpec*,
                                                  gpointer self) {
  auto* session = static_cast<LinuxAssessmentSession*>(self);
  if (!session->inhibit_cookie_) session->InhibitSession();
}

void LinuxAssessmentSession::OnIsActiveChanged(GObject*, GParamSpec*,
                                               gpointer self) {
  static_cast<LinuxAssessmentSession*>(self)->ScheduleFocusCheck();
}

GdkFilterReturn LinuxAssessmentSession::OnRootEvent(GdkXEvent* xevent,
                                                    GdkEvent*, gpointer self) {
  auto* session = static_cast<LinuxAssessmentSession*>(self);
  const XEvent* x = static_cast<const XEvent*>(xevent);
  if (x->type == PropertyNotify &&
      x->xproperty.atom == session->active_window_atom_) {
    session->ScheduleFocusCheck();
  } else if (x->type == PropertyNotify &&
             x->xproperty.atom == session->client_list_atom_ &&
             !session->allowed_.IsEmpty()) {
    session->ScheduleClientCheck();
  }
  return GDK_FILTER_CONTINUE;
}

gboolean LinuxAssessmentSession::OnFocusCheck(gpointer self) {
  auto* session = static_cast<LinuxAssessmentSession*>(self);
  session->focus_check_source_ = 0;
  session->CheckFocus();
  return G_SOURCE_REMOVE;
}

gboolean LinuxAssessmentSession::OnClientCheck(gpointer self) {
  auto* session = static_cast<LinuxAssessmentSession*>(self);
  session->client_check_source_ = 0;
  session->CheckClients();
  return G_SOURCE_REMOVE;
}

}  // namespace kiosk
