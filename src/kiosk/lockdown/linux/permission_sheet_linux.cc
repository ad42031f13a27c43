#include "kiosk/lockdown/linux/permission_sheet_linux.h"

#include <gtk/gtk.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/logging.h"
#include "engine/thread.h"
#include "kiosk/lockdown/linux/display_monitors_linux.h"

namespace kiosk {
namespace {

// Owned by the dialog's "response" handler, so it lives until the dialog
// has been destroyed and a running handler has returned.
struct SheetState {
  std::function<void(int code)> on_response;
};

void DeleteSheetState(gpointer state, GClosure*) {
  delete static_cast<SheetState*>(state);
}

void OnResponse(GtkDialog* dialog, int response, gpointer data) {
  // Taken before the dialog goes, so that only the response runs it.
  std::function<void(int code)> on_response =
      std::exchange(static_cast<SheetState*>(data)->on_response, nullptr);
  gtk_widget_destroy(GTK_WIDGET(dialog));
  LOG(INFO) << "Permission sheet answered: " << response;
  on_response(response);
}

void OnDestroy(GtkWidget*, gpointer data) {
  if (static_cast<SheetState*>(data)->on_response) {
    LOG(INFO) << "Permission sheet closed unanswered";
  }
}

// What the student sees, read back from the widgets.
void LogShownSheet(GtkWidget* dialog, const std::vector<GtkWidget*>& buttons) {
  std::string titles;
  for (GtkWidget* button : buttons) {
    if (!gtk_widget_get_visible(button)) continue;
    if (!titles.empty()) titles += ", ";
    titles += '"';
    titles += gtk_button_get_label(GTK_BUTTON(button));
    titles += '"';
  }
  gchar* message = nullptr;
  gchar* informative = nullptr;
  g_object_get(dialog, "text", &message, "secondary-text", &informative,
               nullptr);
  LOG(INFO) << "Permission sheet shown: \"" << (message ? message : "")
            << "\"; buttons: " << titles
            << "; text: " << (informative ? informative : "");
  g_free(message);
  g_free(informative);
}

// Centred on the kiosk's monitor. A window manager may place the kiosk's
// window, and a sheet over it, on another monitor (the one under the
// pointer, say) than the one the kiosk goes full screen on.
void PlaceOnKioskMonitor(GtkWindow* sheet, GtkWindow* kiosk) {
  GdkMonitor* monitor = GTK_IS_WINDOW(kiosk)
                            ? LinuxDisplayMonitors::KioskMonitorOf(kiosk)
                            : nullptr;
  if (!monitor) return;
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  GtkRequisition size;
  gtk_widget_get_preferred_size(GTK_WIDGET(sheet), nullptr, &size);
  gtk_window_set_position(sheet, GTK_WIN_POS_NONE);
  gtk_window_move(sheet, area.x + (area.width - size.width) / 2,
                  area.y + (area.height - size.height) / 2);
}

}  // namespace

void LinuxPermissionSheet::Show(engine::WindowHandle window,
                                const PermissionSheetContent& content,
                                std::function<void(int code)> on_response) {
  ENGINE_REQUIRE_UI_THREAD();
  GtkWidget* dialog = gtk_message_dialog_new(
      static_cast<GtkWindow*>(window),
      static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL |
                                  GTK_DIALOG_DESTROY_WITH_PARENT),
      GTK_MESSAGE_WARNING, GTK_BUTTONS_NONE, "%s",
      content.message_text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), content.message_text.c_str());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s",
                                           content.informative_text.c_str());

  std::vector<GtkWidget*> buttons;
  GtkWidget* first_shown = nullptr;
  for (const PermissionSheetButton& spec : content.buttons) {
    GtkWidget* button = gtk_dialog_add_button(GTK_DIALOG(dialog),
                                              spec.title.c_str(), spec.code);
    // The title as given: an underscore is not a mnemonic.
    gtk_button_set_use_underline(GTK_BUTTON(button), FALSE);
    if (!spec.shown) {
      gtk_widget_set_no_show_all(button, TRUE);
      gtk_widget_hide(button);
    } else if (!first_shown) {
      first_shown = button;
    }
    buttons.push_back(button);
  }
  if (first_shown) {
    gtk_widget_grab_default(first_shown);
    gtk_widget_grab_focus(first_shown);
  }

  auto* state = new SheetState{std::move(on_response)};
  g_signal_connect_data(dialog, "response", G_CALLBACK(OnResponse), state,
                        DeleteSheetState, static_cast<GConnectFlags>(0));
  g_signal_connect(dialog, "destroy", G_CALLBACK(OnDestroy), state);
  PlaceOnKioskMonitor(GTK_WINDOW(dialog), static_cast<GtkWindow*>(window));
  // Not gtk_dialog_run(): its nested loop would keep the kiosk from quitting.
  gtk_widget_show(dialog);
  LogShownSheet(dialog, buttons);
  if (shown_) {
    g_object_remove_weak_pointer(G_OBJECT(shown_),
                                 reinterpret_cast<gpointer*>(&shown_));
  }
  shown_ = dialog;
  g_object_add_weak_pointer(G_OBJECT(shown_),
                            reinterpret_cast<gpointer*>(&shown_));
}

void LinuxPermissionSheet::Answer(int code) {
  ENGINE_REQUIRE_UI_THREAD();
  if (shown_) gtk_dialog_response(GTK_DIALOG(shown_), code);
}

}  // namespace kiosk
