// The web extension's entry point: WebKit calls it once in every web
// process it starts.
#include <webkit2/webkit-web-extension.h>

#include "engine/logging.h"
#include "engine/webkit/extension/request_router.h"

namespace {

engine::webkit::RequestRouter* g_router = nullptr;

void OnPageCreated(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
  g_router->AttachToPage(page);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(
    WebKitWebExtension* extension, const GVariant* user_data) {
  const gchar* socket_path = nullptr;
  GVariant* data = const_cast<GVariant*>(user_data);
  if (!data || !g_variant_is_of_type(data, G_VARIANT_TYPE("(s)"))) {
    LOG(ERROR) << "The web extension was started without its settings";
    return;
  }
  g_variant_get(data, "(&s)", &socket_path);
  // Lives as long as the web process.
  g_router = new engine::webkit::RequestRouter(socket_path);
  g_signal_connect(extension, "page-created", G_CALLBACK(OnPageCreated),
                   nullptr);
}
