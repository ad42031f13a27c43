#include "kiosk/lockdown/linux/display_monitors_linux.h"

#include <gdk/gdkx.h>

#include <utility>

#include "engine/thread.h"
#include "kiosk/lockdown/linux/foreign_windows_linux.h"
#include "kiosk/lockdown/linux/window_activation_linux.h"

namespace kiosk {
namespace {

constexpr char kIdKey[] = "lumora-monitor-id";
constexpr char kCoverKey[] = "lumora-monitor-cover";
// What the window manager and a test's X tools see.
constexpr char kCoverTitle[] = "Lumora monitor cover";

GdkMonitor* PreferredMonitorOn(GdkDisplay* display, GdkWindow* window) {
  if (GdkMonitor* primary = gdk_display_get_primary_monitor(display)) {
    return primary;
  }
  // Before the window manager has placed the window, this is the monitor
  // at the origin, so it comes only after the primary one.
  GdkMonitor* shown =
      window ? gdk_display_get_monitor_at_window(display, window) : nullptr;
  return shown ? shown : gdk_display_get_monitor(display, 0);
}

gboolean PaintBlack(GtkWidget*, cairo_t* cr, gpointer) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  return TRUE;
}

gboolean ConsumeEvent(GtkWidget*, GdkEvent*, gpointer) { return TRUE; }

gboolean HandFocusToOwner(GtkWindow* owner, GdkEvent*, gpointer) {
  BringWindowToFront(owner);
  return FALSE;
}

// Openbox stacks a cover it has just mapped, or has raised on a click, at
// the top of the kiosk's transients, over the windows of allowed
// applications there; they are lifted back over it.
void RaiseKeptAbove(GtkWindow* owner) {
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(owner));
  if (window && GDK_IS_X11_WINDOW(window)) {
    RaiseKeptAboveKiosk(gdk_window_get_display(window), GDK_WINDOW_XID(window));
  }
}

gboolean RaiseKeptAboveOnPress(GtkWindow* owner, GdkEvent*, gpointer) {
  RaiseKeptAbove(owner);
  return FALSE;
}

GtkWidget* NewCover(GtkWindow* owner) {
  GtkWidget* cover = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* window = GTK_WINDOW(cover);
  gtk_window_set_title(window, kCoverTitle);
  gtk_window_set_decorated(window, FALSE);
  // The kiosk keeps the keyboard: a click on a cover must not make the
  // window manager give the cover the focus.
  gtk_window_set_accept_focus(window, FALSE);
  gtk_window_set_focus_on_map(window, FALSE);
  gtk_window_set_skip_taskbar_hint(window, TRUE);
  gtk_window_set_skip_pager_hint(window, TRUE);
  gtk_window_set_keep_above(window, TRUE);
  gtk_widget_set_app_paintable(cover, TRUE);
  g_signal_connect(cover, "draw", G_CALLBACK(PaintBlack), nullptr);
  if (owner && GDK_IS_X11_DISPLAY(gtk_widget_get_display(cover))) {
    // Openbox keeps a full-screen window in its top layer only while the
    // focus is on it, its transients or another monitor; an allowed
    // application's window with the focus on this monitor would put the
    // cover below windows merely kept above. A transient shares its
    // owner's layer.
    gtk_window_set_transient_for(window, owner);
    // Before the handler that ends the event.
    g_signal_connect_object(cover, "button-press-event",
                            G_CALLBACK(RaiseKeptAboveOnPress), owner,
                            G_CONNECT_SWAPPED);
  }
  // Selected, so that no click or wheel event goes on to the root window,
  // where the desktop could act on it.
  gtk_widget_add_events(cover, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                   GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK);
  for (const char* signal :
       {"button-press-event", "button-release-event", "scroll-event"}) {
    g_signal_connect(cover, signal, G_CALLBACK(ConsumeEvent), nullptr);
  }
  // The window manager's close is refused, as the kiosk's is.
  g_signal_connect(cover, "delete-event", G_CALLBACK(ConsumeEvent), nullptr);
  g_object_set_data(G_OBJECT(cover), kCoverKey, GINT_TO_POINTER(1));
  // Wayland has no way to refuse the focus on map. Disconnected when the
  // owner goes.
  if (owner) {
    g_signal_connect_object(cover, "focus-in-event",
                            G_CALLBACK(HandFocusToOwner), owner,
                            G_CONNECT_SWAPPED);
  }
  return cover;
}

}  // namespace

LinuxDisplayMonitors::~LinuxDisplayMonitors() {
  StopWatching();
  while (!covers_.empty()) Uncover(covers_.begin()->first);
}

std::vector<DisplayMonitor> LinuxDisplayMonitors::List() {
  ENGINE_REQUIRE_UI_THREAD();
  GdkDisplay* display = gdk_display_get_default();
  std::vector<DisplayMonitor> monitors;
  for (int i = 0; display && i < gdk_display_get_n_monitors(display); ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    GdkRectangle area;
    gdk_monitor_get_geometry(monitor, &area);
    monitors.push_back(
        {IdOf(monitor), area.x, area.y, area.width, area.height});
  }
  return monitors;
}

int LinuxDisplayMonitors::PreferredMonitorFor(engine::WindowHandle window) {
  ENGINE_REQUIRE_UI_THREAD();
  GdkMonitor* monitor = nullptr;
  if (GTK_IS_WINDOW(window)) {
    monitor = PreferredMonitorOf(GTK_WINDOW(window));
  } else if (GdkDisplay* display = gdk_display_get_default()) {
    monitor = PreferredMonitorOn(display, nullptr);
  }
  return monitor ? IdOf(monitor) : kNoMonitor;
}

void LinuxDisplayMonitors::Watch(std::function<void()> on_change) {
  ENGINE_REQUIRE_UI_THREAD();
  StopWatching();
  display_ = gdk_display_get_default();
  if (!display_) return;
  on_change_ = std::move(on_change);
  // Outputs switched on or off come as monitor-added and monitor-removed;
  // every other change (a new mode, place or primary monitor) as the
  // screen's monitors-changed.
  for (const char* signal : {"monitor-added", "monitor-removed"}) {
    display_handlers_.push_back(g_signal_connect_swapped(
        display_, signal, G_CALLBACK(OnMonitorsChanged), this));
  }
  screen_handler_ = g_signal_connect_swapped(
      gdk_display_get_default_screen(display_), "monitors-changed",
      G_CALLBACK(OnMonitorsChanged), this);
}

void LinuxDisplayMonitors::StopWatching() {
  ENGINE_REQUIRE_UI_THREAD();
  if (settle_source_) g_source_remove(settle_source_);
  settle_source_ = 0;
  if (display_) {
    for (gulong handler : display_handlers_) {
      g_signal_handler_disconnect(display_, handler);
    }
    g_signal_handler_disconnect(gdk_display_get_default_screen(display_),
                                screen_handler_);
  }
  display_handlers_.clear();
  screen_handler_ = 0;
  display_ = nullptr;
  on_change_ = nullptr;
}

void LinuxDisplayMonitors::Cover(int id, engine::WindowHandle owner) {
  ENGINE_REQUIRE_UI_THREAD();
  GdkDisplay* display = gdk_display_get_default();
  const int index = display ? IndexOf(display, id) : -1;
  // Gone since it was listed: the change that took it away is on its way.
  if (index < 0) return;
  GtkWidget*& cover = covers_[id];
  if (!cover) {
    cover = NewCover(GTK_IS_WINDOW(owner) ? GTK_WINDOW(owner) : nullptr);
    // Clears the entry should anything else destroy the window.
    g_signal_connect(cover, "destroy", G_CALLBACK(gtk_widget_destroyed),
                     &cover);
    // Full screen goes on the monitor the window is on; a new window
    // without a place of its own goes where the window manager puts it,
    // the primary monitor.
    GdkRectangle area;
    gdk_monitor_get_geometry(gdk_display_get_monitor(display, index), &area);
    gtk_window_move(GTK_WINDOW(cover), area.x, area.y);
    gtk_window_set_default_size(GTK_WINDOW(cover), area.width, area.height);
  }
  gtk_window_fullscreen_on_monitor(
      GTK_WINDOW(cover), gdk_display_get_default_screen(display), index);
  gtk_widget_show(cover);
  if (GTK_IS_WINDOW(owner)) RaiseKeptAbove(GTK_WINDOW(owner));
}

void LinuxDisplayMonitors::Uncover(int id) {
  ENGINE_REQUIRE_UI_THREAD();
  auto it = covers_.find(id);
  if (it == covers_.end()) return;
  if (it->second) gtk_widget_destroy(it->second);
  covers_.erase(it);
}

int LinuxDisplayMonitors::IdOf(GdkMonitor* monitor) {
  static int last_id = kNoMonitor;
  int id = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(monitor), kIdKey));
  if (id == kNoMonitor) {
    id = ++last_id;
    g_object_set_data(G_OBJECT(monitor), kIdKey, GINT_TO_POINTER(id));
  }
  return id;
}

int LinuxDisplayMonitors::IndexOf(GdkDisplay* display, int id) {
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    if (IdOf(gdk_display_get_monitor(display, i)) == id) return i;
  }
  return -1;
}

GdkMonitor* LinuxDisplayMonitors::PreferredMonitorOf(GtkWindow* window) {
  return PreferredMonitorOn(gtk_widget_get_display(GTK_WIDGET(window)),
                            gtk_widget_get_window(GTK_WIDGET(window)));
}

GdkMonitor* LinuxDisplayMonitors::KioskMonitorOf(GtkWindow* window) {
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
  if (gdk_window &&
      (gdk_window_get_state(gdk_window) & GDK_WINDOW_STATE_FULLSCREEN)) {
    return gdk_display_get_monitor_at_window(gdk_window_get_display(gdk_window),
                                             gdk_window);
  }
  return PreferredMonitorOf(window);
}

bool LinuxDisplayMonitors::IsCover(GdkWindow* window) {
  gpointer widget = nullptr;
  gdk_window_get_user_data(window, &widget);
  return GTK_IS_WINDOW(widget) &&
         g_object_get_data(G_OBJECT(widget), kCoverKey) != nullptr;
}

void LinuxDisplayMonitors::OnMonitorsChanged(gpointer self) {
  // One update once GDK has handled the whole change: a new layout comes
  // as several signals, some while GDK's list is half updated.
  auto* monitors = static_cast<LinuxDisplayMonitors*>(self);
  if (!monitors->settle_source_) {
    monitors->settle_source_ = g_idle_add(OnChangeSettled, self);
  }
}

gboolean LinuxDisplayMonitors::OnChangeSettled(gpointer self) {
  auto* monitors = static_cast<LinuxDisplayMonitors*>(self);
  monitors->settle_source_ = 0;
  std::function<void()> on_change = monitors->on_change_;
  if (on_change) on_change();
  return G_SOURCE_REMOVE;
}

}  // namespace kiosk
