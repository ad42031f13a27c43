/*
 * Holds a GtkWindow in full screen against the user and the window manager, and lays covers over
 * the page inside it. EnterFullScreen attaches a Guard with two signal handlers: one refuses to
 * close the window, the other reverses leaving full screen or being minimised. ExitFullScreen has
 * to remove them before it leaves full screen, or the second would put the window straight back.
 * The cover methods work on the GtkOverlay inside the window, where the page is the main child and
 * covers are extra ones. State lives on the widgets, not in the control object.
 */
#include "kiosk/lockdown/linux/kiosk_window_control_linux.h"

#include <gtk/gtk.h>

#include <string>

#include "engine/logging.h"
#include "engine/thread.h"
#include "kiosk/lockdown/linux/display_monitors_linux.h"
#include "kiosk/lockdown/linux/window_activation_linux.h"

namespace kiosk {
namespace {

// A full-screen window's guard against the window manager, kept on the
// window itself: it goes with the window, and its handlers (which point to
// it) are gone before it is freed.
constexpr char kGuardKey[] = "lumora-kiosk-guard";

// `monitor` is the kiosk's own monitor id, not GDK's index; FullScreenOn converts it at each use.
// GObject never gives out 0 as a handler id, so 0 means not connected.
struct Guard {
  int monitor = kNoMonitor;
  gulong delete_handler = 0;
  gulong state_handler = 0;
};

// GObject calls this when the window is finalised or when the data under kGuardKey is replaced or
// cleared.
void FreeGuard(gpointer guard) { delete static_cast<Guard*>(guard); }

Guard* GuardOf(GtkWindow* window) {
  return static_cast<Guard*>(g_object_get_data(G_OBJECT(window), kGuardKey));
}

GtkWindow* AsWindow(engine::WindowHandle window) {
  // The type check also turns down null, so callers need just one test for a missing window and
  // for a handle of another kind.
  return GTK_IS_WINDOW(window) ? GTK_WINDOW(window) : nullptr;
}

// The overlay that holds the page and the layers over it, or null.
GtkOverlay* PageOverlay(engine::WindowHandle handle) {
  GtkWindow* window = AsWindow(handle);
  GtkWidget* content = window ? gtk_bin_get_child(GTK_BIN(window)) : nullptr;
  return GTK_IS_OVERLAY(content) ? GTK_OVERLAY(content) : nullptr;
}

void FullScreenOn(GtkWindow* window, int monitor) {
  GdkScreen* screen = gtk_window_get_screen(window);
  // Looked up afresh each time, since indexes can shift when monitors come and go. A negative
  // result means that the monitor is not there now.
  const int index =
      LinuxDisplayMonitors::IndexOf(gdk_screen_get_display(screen), monitor);
  if (index >= 0) {
    gtk_window_fullscreen_on_monitor(window, screen, index);
  } else {
    // The monitor has been unplugged; the window manager picks one.
    gtk_window_fullscreen(window);
  }
}

gboolean OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer) {
  LOG(INFO) << "Refused to close the locked-down kiosk window";
  // TRUE ends the signal's emission, so neither handlers connected later nor GTK's default, which
  // destroys the window, get to run.
  return TRUE;
}

gboolean OnWindowStateEvent(GtkWidget* widget, GdkEventWindowState* event,
                            gpointer data) {
  GtkWindow* window = GTK_WINDOW(widget);
  const Guard* guard = static_cast<const Guard*>(data);
  // Testing `changed_mask` as well limits this to the moment full screen is lost. The new state
  // alone would also match unrelated events, such as a focus change, that arrive before the window
  // has reached full screen.
  if ((event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN) &&
      !(event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN)) {
    LOG(INFO) << "The kiosk window left full screen; restoring it";
    FullScreenOn(window, guard->monitor);
  }
  if ((event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) &&
      (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED)) {
    LOG(INFO) << "The kiosk window was minimised; restoring it";
    gtk_window_deiconify(window);
    BringWindowToFront(window);
  }
  // FALSE lets the event go on to the window's other handlers.
  return FALSE;
}

gboolean PaintWhite(GtkWidget*, cairo_t* cr, gpointer) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  return TRUE;
}

// Has the form of a GClosureNotify, so the copied text is freed along with the signal handler that
// uses it, when the cover is destroyed.
void FreeText(gpointer text, GClosure*) { g_free(text); }

// White, with `text` centred in dark grey over the middle three quarters.
gboolean PaintExplanation(GtkWidget* cover, cairo_t* cr, gpointer text) {
  PaintWhite(cover, cr, nullptr);
  const int width = gtk_widget_get_allocated_width(cover);
  const int height = gtk_widget_get_allocated_height(cover);
  PangoLayout* layout =
      gtk_widget_create_pango_layout(cover, static_cast<const char*>(text));
  PangoFontDescription* font = pango_font_description_from_string("Sans 16");
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  // Pango takes the width in its own units, hence PANGO_SCALE. On a cover 1920 pixels wide the
  // text gets 1440, and the start at 1920 / 8 = 240 below leaves 240 on either side.
  pango_layout_set_width(layout, width * 3 / 4 * PANGO_SCALE);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
  pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
  int text_height = 0;
  pango_layout_get_pixel_size(layout, nullptr, &text_height);
  cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
  // Centres the text by its measured height: 60 pixels of text on a cover 1080 high start at 510.
  // Text taller than the cover starts above its top edge.
  cairo_move_to(cr, width / 8.0, (height - text_height) / 2.0);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
  return TRUE;
}

}  // namespace

void LinuxKioskWindowControl::EnterFullScreen(engine::WindowHandle handle,
                                              int monitor) {
  ENGINE_REQUIRE_UI_THREAD();
  GtkWindow* window = AsWindow(handle);
  if (!window) {
    LOG(WARNING) << "No kiosk window to put in full screen";
    return;
  }
  Guard* guard = GuardOf(window);
  // A second call finds the guard and changes only its monitor. Connecting again would leave two
  // sets of handlers on the window.
  if (!guard) {
    guard = new Guard;
    // Before the engine's own handler, which closes the browser.
    guard->delete_handler = g_signal_connect(window, "delete-event",
                                             G_CALLBACK(OnDeleteEvent), guard);
    guard->state_handler = g_signal_connect(
        window, "window-state-event", G_CALLBACK(OnWindowStateEvent), guard);
    g_object_set_data_full(G_OBJECT(window), kGuardKey, guard, FreeGuard);
  }
  guard->monitor = monitor;
  FullScreenOn(window, guard->monitor);
}

void LinuxKioskWindowControl::ExitFullScreen(engine::WindowHandle handle) {
  ENGINE_REQUIRE_UI_THREAD();
  GtkWindow* window = AsWindow(handle);
  if (!window) {
    LOG(WARNING) << "No kiosk window to take out of full screen";
    return;
  }
  if (Guard* guard = GuardOf(window)) {
    // A destroyed window has lost its handlers already.
    for (gulong handler : {guard->delete_handler, guard->state_handler}) {
      if (g_signal_handler_is_connected(window, handler)) {
        g_signal_handler_disconnect(window, handler);
      }
    }
    // Clearing the key runs FreeGuard, so this must come after the disconnects: both handlers hold
    // a pointer to the guard.
    g_object_set_data(G_OBJECT(window), kGuardKey, nullptr);
  }
  gtk_window_unfullscreen(window);
}

int LinuxKioskWindowControl::CountPageLayers(engine::WindowHandle handle) {
  ENGINE_REQUIRE_UI_THREAD();
  GtkWindow* window = AsWindow(handle);
  GtkWidget* content = window ? gtk_bin_get_child(GTK_BIN(window)) : nullptr;
  // A window without content has 0 layers, and content that is not an overlay counts as 1. An
  // overlay with the page and two covers gives 3.
  if (!content) return 0;
  if (!GTK_IS_OVERLAY(content)) return 1;
  // The overlay's children are its main child, the page, and the layers.
  GList* children = gtk_container_get_children(GTK_CONTAINER(content));
  int count = g_list_length(children);
  // Frees the list alone; the widgets in it belong to the overlay.
  g_list_free(children);
  return count;
}

void LinuxKioskWindowControl::AddPageCover(engine::WindowHandle handle,
                                           const std::string& text) {
  ENGINE_REQUIRE_UI_THREAD();
  GtkOverlay* overlay = PageOverlay(handle);
  if (!overlay) {
    LOG(WARNING) << "No page to cover";
    return;
  }
  GtkWidget* cover = gtk_drawing_area_new();
  // Keys keep going to the window and the page under the cover.
  gtk_widget_set_can_focus(cover, FALSE);
  // The text is copied because drawing happens later, when the caller's string may be gone.
  if (text.empty()) {
    g_signal_connect(cover, "draw", G_CALLBACK(PaintWhite), nullptr);
  } else {
    g_signal_connect_data(cover, "draw", G_CALLBACK(PaintExplanation),
                          g_strdup(text.c_str()), FreeText,
                          static_cast<GConnectFlags>(0));
  }
  // Later overlays are stacked over earlier ones, so a new cover lies on top of those already
  // there.
  gtk_overlay_add_overlay(overlay, cover);
  // GTK 3 widgets start hidden; without this the cover would never be drawn.
  gtk_widget_show(cover);
}

void LinuxKioskWindowControl::KeepOnlyPage(engine::WindowHandle handle) {
  ENGINE_REQUIRE_UI_THREAD();
  GtkOverlay* overlay = PageOverlay(handle);
  if (!overlay) return;
  // For a GtkOverlay this is the main child, the page; widgets added with gtk_overlay_add_overlay
  // are not returned here.
  GtkWidget* page = gtk_bin_get_child(GTK_BIN(overlay));
  // The list is a copy, so destroying a child, which also takes it out of the overlay, does not
  // disturb the walk.
  GList* children = gtk_container_get_children(GTK_CONTAINER(overlay));
  for (GList* child = children; child; child = child->next) {
    if (child->data != page) gtk_widget_destroy(GTK_WIDGET(child->data));
  }
  g_list_free(children);
}

}  // namespace kiosk
