#include <glib-unix.h>
#include <gtk/gtk.h>

#include "engine/logging.h"
#include "shared/app_constants.h"
#include "shared/client_util.h"
#include "shared/shell_platform.h"

namespace shared {
namespace {

gboolean OnTerminationSignal(gpointer) {
  TryToTerminateApplication();
  return G_SOURCE_CONTINUE;
}

void OnQuitAction(GSimpleAction*, GVariant*, gpointer) {
  TryToTerminateApplication();
}

// The application is a GtkApplication owning its id on the session bus.
// Quit requests (its "quit" action on Ctrl+Q, SIGTERM, SIGINT) ask the
// browsers to close; the process ends when the last one has.
class ShellPlatformLinux : public ShellPlatform {
 public:
  void CreateApplication() override {
    application_ =
        gtk_application_new(kApplicationId, G_APPLICATION_DEFAULT_FLAGS);
  }

  bool RegisterApplication() override {
    GError* error = nullptr;
    if (!g_application_register(G_APPLICATION(application_), nullptr, &error)) {
      // Without a session bus the kiosk still runs; nothing can watch it.
      LOG(WARNING) << "Cannot register on the session bus: " << error->message;
      g_error_free(error);
    } else if (g_application_get_is_remote(G_APPLICATION(application_))) {
      return false;
    }
    GSimpleAction* quit = g_simple_action_new("quit", nullptr);
    g_signal_connect(quit, "activate", G_CALLBACK(OnQuitAction), nullptr);
    g_action_map_add_action(G_ACTION_MAP(application_), G_ACTION(quit));
    g_object_unref(quit);
    const char* accels[] = {"<Control>q", nullptr};
    gtk_application_set_accels_for_action(application_, "app.quit", accels);
    g_unix_signal_add(SIGTERM, OnTerminationSignal, nullptr);
    g_unix_signal_add(SIGINT, OnTerminationSignal, nullptr);
    return true;
  }

  void AddBrowserWindow(engine::WindowHandle window) override {
    if (application_ && GTK_IS_WINDOW(window)) {
      gtk_application_add_window(application_, GTK_WINDOW(window));
    }
  }

  void SetWindowTitle(engine::WindowHandle window,
                      const std::string& title) override {
    if (GTK_IS_WINDOW(window)) {
      gtk_window_set_title(GTK_WINDOW(window), title.c_str());
    }
  }

  void ReleaseApplication() override { g_clear_object(&application_); }

 private:
  GtkApplication* application_ = nullptr;
};

}  // namespace

void UseLinuxShellPlatform() {
  static ShellPlatformLinux platform;
  SetShellPlatform(&platform);
}

}  // namespace shared
