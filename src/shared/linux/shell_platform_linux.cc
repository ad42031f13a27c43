#include <glib-unix.h>
#include <gtk/gtk.h>

#include "engine/logging.h"
#include "shared/app_constants.h"
#include "shared/bundle_paths.h"
#include "shared/client_util.h"
#include "shared/linux/command_line_options.h"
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

// Every window, dialogs included, carries the icon that the desktop file
// names. It is read from the bundle, so an uninstalled kiosk has it too.
void UseBundleIcon() {
  GError* error = nullptr;
  if (!gtk_window_set_default_icon_from_file(GetIconPath().c_str(), &error)) {
    LOG(WARNING) << "Cannot load the application icon: " << error->message;
    g_error_free(error);
  }
}

// The application is a GtkApplication owning its id on the session bus.
// Quit requests (its "quit" action on Ctrl+Q, SIGTERM, SIGINT) ask the
// browsers to close; the process ends when the last one has. A second
// launch in the session activates this instance, which brings its window
// forward.
class ShellPlatformLinux : public ShellPlatform {
 public:
  std::optional<int> HandleCommandLine(
      int argc, char* argv[],
      const std::vector<CommandLineFlag>& flags) override {
    return HandleCommandLineOptions(argc, argv, flags);
  }

  void CreateApplication() override {
    // The Wayland app id and the X11 class are what the desktop matches
    // against its desktop files; GNOME keeps a permission (the shortcut
    // lock's, for one) only for an app it knows by its desktop file.
    g_set_prgname(kApplicationId);
    application_ =
        gtk_application_new(kApplicationId, G_APPLICATION_DEFAULT_FLAGS);
    g_signal_connect(application_, "activate", G_CALLBACK(OnActivate), this);
  }

  int RunApplication(const std::function<int()>& run) override {
    GSimpleAction* quit = g_simple_action_new("quit", nullptr);
    g_signal_connect(quit, "activate", G_CALLBACK(OnQuitAction), nullptr);
    g_action_map_add_action(G_ACTION_MAP(application_), G_ACTION(quit));
    g_object_unref(quit);
    const char* accels[] = {"<Control>q", nullptr};
    gtk_application_set_accels_for_action(application_, "app.quit", accels);
    g_unix_signal_add(SIGTERM, OnTerminationSignal, nullptr);
    g_unix_signal_add(SIGINT, OnTerminationSignal, nullptr);

    // GTK starts its application on a display; without one the engine
    // reports the failure.
    if (!gtk_init_check(nullptr, nullptr)) return run();
    // After GTK's start-up, which derives a class of its own from the
    // program name.
    gdk_set_program_class(kApplicationId);
    UseBundleIcon();
    GApplication* application = G_APPLICATION(application_);
    GError* error = nullptr;
    if (!g_application_register(application, nullptr, &error)) {
      // Without its id the kiosk still runs; nothing can watch it or bring
      // it forward.
      LOG(WARNING) << "Cannot register on the session bus: " << error->message;
      g_error_free(error);
      return run();
    }
    // The run leaves the session bus in order at its end; then the
    // application no longer says whether it was remote.
    bool remote = g_application_get_is_remote(application);
    if (remote) {
      LOG(INFO) << "Lumora is already running in this session; it is asked "
                   "to bring its window forward";
    }
    run_ = &run;
    // Activates this instance, which calls `run`, or the one already
    // running.
    int status = g_application_run(application, 0, nullptr);
    run_ = nullptr;
    return remote ? status : exit_code_;
  }

  void AddBrowserWindow(engine::WindowHandle window) override {
    if (GTK_IS_WINDOW(window)) {
      // The default icon reaches only windows realized after it was set.
      GList* icons = gtk_window_get_default_icon_list();
      gtk_window_set_icon_list(GTK_WINDOW(window), icons);
      g_list_free(icons);
    }
    // Without a registered application the window stands alone.
    if (application_ && GTK_IS_WINDOW(window) &&
        g_application_get_is_registered(G_APPLICATION(application_))) {
      gtk_application_add_window(application_, GTK_WINDOW(window));
    }
  }

  void SetWindowTitle(engine::WindowHandle window,
                      const std::string& title) override {
    if (GTK_IS_WINDOW(window)) {
      gtk_window_set_title(GTK_WINDOW(window), title.c_str());
    }
  }

  void ReleaseApplication() override {
    // Windows may keep the application alive after this platform is gone.
    if (application_) g_signal_handlers_disconnect_by_data(application_, this);
    g_clear_object(&application_);
  }

 private:
  // The first activation runs the program; later ones come from launches
  // beside it.
  static void OnActivate(GtkApplication* application, gpointer data) {
    auto* self = static_cast<ShellPlatformLinux*>(data);
    if (self->run_ && !self->running_) {
      self->running_ = true;
      self->exit_code_ = (*self->run_)();
      return;
    }
    // The most recently focused window comes first.
    GList* windows = gtk_application_get_windows(application);
    if (!windows) return;
    LOG(INFO) << "Another launch of Lumora brings the kiosk window forward";
    gtk_window_present(GTK_WINDOW(windows->data));
  }

  GtkApplication* application_ = nullptr;
  const std::function<int()>* run_ = nullptr;
  bool running_ = false;
  int exit_code_ = 0;
};

}  // namespace

void UseLinuxShellPlatform() {
  static ShellPlatformLinux platform;
  SetShellPlatform(&platform);
}

}  // namespace shared
