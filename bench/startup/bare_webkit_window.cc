// Opens one WebKitGTK window on the given URL and prints "loaded" when its
// main frame has finished loading; then exits, or with --stay runs on until
// it is ended, so that its memory can be read. --software-compositing
// composites the page without GL, as the kiosk does by default.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>

namespace {

void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer stay) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  std::printf("loaded\n");
  std::fflush(stdout);
  if (!stay) gtk_main_quit();
}

}  // namespace

int main(int argc, char* argv[]) {
  bool stay = false;
  bool software_compositing = false;
  int next = 1;
  for (; next < argc - 1; ++next) {
    if (std::strcmp(argv[next], "--stay") == 0) {
      stay = true;
    } else if (std::strcmp(argv[next], "--software-compositing") == 0) {
      software_compositing = true;
    } else {
      break;
    }
  }
  if (next != argc - 1) {
    std::fprintf(stderr, "usage: %s [--stay] [--software-compositing] URL\n",
                 argv[0]);
    return 2;
  }
  const char* url = argv[argc - 1];
  if (!gtk_init_check(&argc, &argv)) return 1;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1024, 768);
  GtkWidget* view = webkit_web_view_new();
  if (software_compositing) {
    webkit_settings_set_hardware_acceleration_policy(
        webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
        WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged),
                   GINT_TO_POINTER(stay));
  gtk_widget_show_all(window);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), url);
  gtk_main();
  return 0;
}
