// The web-process half of the bare round trip: installs
// rawEcho(request, callback) into every frame; it sends the request to the
// UI process as a user message and calls callback(code, message) with the
// reply. Nothing else, so that it measures what the engine itself costs.
#include <webkit2/webkit-web-extension.h>

namespace {

constexpr char kMessageName[] = "rawEcho";

void OnReply(GObject* source, GAsyncResult* result, gpointer data) {
  JSCValue* callback = static_cast<JSCValue*>(data);
  GError* error = nullptr;
  WebKitUserMessage* reply = webkit_web_page_send_message_to_view_finish(
      WEBKIT_WEB_PAGE(source), result, &error);
  gint32 code = 0;
  const gchar* message = "no reply";
  GVariant* parameters =
      reply ? webkit_user_message_get_parameters(reply) : nullptr;
  if (parameters && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(is)"))) {
    g_variant_get(parameters, "(i&s)", &code, &message);
  } else if (error) {
    message = error->message;
  }
  JSCValue* ignored = jsc_value_function_call(
      callback, G_TYPE_INT, code, G_TYPE_STRING, message, G_TYPE_NONE);
  if (ignored) g_object_unref(ignored);
  if (reply) g_object_unref(reply);
  if (error) g_error_free(error);
  g_object_unref(callback);
}

// Script: rawEcho(request, callback).
void RawEcho(const char* request, JSCValue* callback, gpointer page) {
  if (!request || !jsc_value_is_function(callback)) return;
  WebKitUserMessage* message =
      webkit_user_message_new(kMessageName, g_variant_new_string(request));
  webkit_web_page_send_message_to_view(WEBKIT_WEB_PAGE(page), message, nullptr,
                                       OnReply, g_object_ref(callback));
}

void OnWindowObjectCleared(WebKitScriptWorld* world, WebKitWebPage* page,
                           WebKitFrame* frame, gpointer) {
  JSCContext* context =
      webkit_frame_get_js_context_for_script_world(frame, world);
  JSCValue* function = jsc_value_new_function(
      context, kMessageName, G_CALLBACK(RawEcho), page, nullptr, G_TYPE_NONE, 2,
      G_TYPE_STRING, JSC_TYPE_VALUE);
  jsc_context_set_value(context, kMessageName, function);
  g_object_unref(function);
  g_object_unref(context);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(
    WebKitWebExtension*) {
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared",
                   G_CALLBACK(OnWindowObjectCleared), nullptr);
}
