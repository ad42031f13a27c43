// The UI-process half of the bare round trip: one WebKitGTK window whose web
// processes load the rawEcho extension; every "rawEcho" user message is
// answered at once with the failure a kiosk query that no handler claims
// gets. When the page's title reports its results, the title is printed and
// the program exits.
//   raw_echo_window EXTENSION_DIR PAGE_FILE
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr char kMessageName[] = "rawEcho";
constexpr char kResultTitlePrefix[] = "qbench done ";
// Like the kiosk's pages, the page gets an https origin; it loads nothing.
constexpr char kPageBaseUri[] = "https://raw-echo.invalid/";

gboolean OnUserMessage(WebKitWebView*, WebKitUserMessage* message, gpointer) {
  if (std::strcmp(webkit_user_message_get_name(message), kMessageName) != 0) {
    return FALSE;
  }
  webkit_user_message_send_reply(
      message, webkit_user_message_new(
                   kMessageName,
                   g_variant_new("(is)", -1, "The query has been canceled")));
  return TRUE;
}

void OnTitleChanged(WebKitWebView* view, GParamSpec*, gpointer) {
  const gchar* title = webkit_web_view_get_title(view);
  if (!title || !g_str_has_prefix(title, kResultTitlePrefix)) return;
  std::printf("%s\n", title);
  std::fflush(stdout);
  gtk_main_quit();
}

void OnWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason,
                            gpointer exit_code) {
  std::fprintf(stderr, "the web process ended\n");
  *static_cast<int*>(exit_code) = 1;
  gtk_main_quit();
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s EXTENSION_DIR PAGE_FILE\n", argv[0]);
    return 2;
  }
  gchar* page = nullptr;
  GError* error = nullptr;
  if (!g_file_get_contents(argv[2], &page, nullptr, &error)) {
    std::fprintf(stderr, "%s\n", error->message);
    g_error_free(error);
    return 1;
  }
  if (!gtk_init_check(&argc, &argv)) return 1;
  // Configured as the kiosk configures its engine: sandboxed web processes
  // with an extension directory.
  WebKitWebContext* context = webkit_web_context_get_default();
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  // The web process resolves a relative directory against its own folder.
  gchar* extension_dir = g_canonicalize_filename(argv[1], nullptr);
  webkit_web_context_set_web_extensions_directory(context, extension_dir);
  g_free(extension_dir);

  // Full screen, as the kiosk's window is.
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_fullscreen(GTK_WINDOW(window));
  GtkWidget* view = webkit_web_view_new_with_context(context);
  gtk_container_add(GTK_CONTAINER(window), view);
  int exit_code = 0;
  g_signal_connect(view, "user-message-received", G_CALLBACK(OnUserMessage),
                   nullptr);
  g_signal_connect(view, "notify::title", G_CALLBACK(OnTitleChanged), nullptr);
  g_signal_connect(view, "web-process-terminated",
                   G_CALLBACK(OnWebProcessTerminated), &exit_code);
  gtk_widget_show_all(window);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page, kPageBaseUri);
  g_free(page);
  gtk_main();
  return exit_code;
}
