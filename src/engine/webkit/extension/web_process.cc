#include "engine/webkit/extension/web_process.h"

#include <unistd.h>

#include <string>

#include "engine/check.h"
#include "engine/logging.h"
#include "engine/web_process_entry.h"
#include "engine/webkit/process_message_codec.h"

namespace engine {
namespace webkit {
namespace {
WebProcess* g_web_process = nullptr;

// In the sandbox the process sees only its own process ids; its pid
// namespace, one per web process, names it from outside as well.
std::string ProcessNamespace() {
  char link[64];
  ssize_t length = readlink("/proc/self/ns/pid", link, sizeof(link) - 1);
  return length > 0 ? std::string(link, length) : "unknown";
}
}  // namespace

void WebProcess::Start(WebKitWebExtension* extension,
                       const std::string& route_socket_path, RefPtr<App> app) {
  g_web_process = new WebProcess(route_socket_path, std::move(app));
  g_signal_connect(extension, "page-created", G_CALLBACK(OnPageCreated),
                   g_web_process);
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared",
                   G_CALLBACK(OnWindowObjectCleared), g_web_process);
  if (g_web_process->handler_) g_web_process->handler_->OnWebKitInitialized();
}

WebProcess* WebProcess::Get() { return g_web_process; }

bool WebProcess::OnMainThread() {
  return g_web_process &&
         g_web_process->main_thread_ == std::this_thread::get_id();
}

WebProcess::WebProcess(const std::string& route_socket_path, RefPtr<App> app)
    : app_(std::move(app)),
      handler_(app_ ? app_->GetRenderProcessHandler() : nullptr),
      request_router_(route_socket_path) {}

RefPtr<RendererBrowser> WebProcess::BrowserFor(WebKitWebPage* page) {
  auto it = browsers_.find(page);
  if (it != browsers_.end()) return it->second;
  auto browser = MakeRef<RendererBrowser>(page);
  browsers_[page] = browser;
  g_object_weak_ref(G_OBJECT(page), OnPageGone, this);
  return browser;
}

RefPtr<RendererFrame> WebProcess::FrameFor(RendererBrowser* browser,
                                           WebKitFrame* frame) {
  if (!frame) return nullptr;
  auto it = frames_.find(frame);
  if (it != frames_.end()) return it->second;
  auto wrapper = MakeRef<RendererFrame>(browser, frame);
  frames_[frame] = wrapper;
  g_object_weak_ref(G_OBJECT(frame), OnFrameGone, this);
  return wrapper;
}

RefPtr<RendererFrame> WebProcess::MainFrameOf(RendererBrowser* browser) {
  for (const auto& entry : frames_) {
    if (entry.second->IsMain() &&
        entry.second->GetBrowser()->IsSame(RefPtr<Browser>(browser))) {
      return entry.second;
    }
  }
  return nullptr;
}

bool WebProcess::ReleaseContext(int64_t frame_id) {
  auto it = contexts_.find(frame_id);
  if (it == contexts_.end()) return false;
  RefPtr<JscScriptContext> context = it->second;
  contexts_.erase(it);
  if (handler_) {
    handler_->OnContextReleased(context->GetBrowser(), context->GetFrame(),
                                context);
  }
  context->Invalidate();
  return true;
}

void WebProcess::OnPageCreated(WebKitWebExtension*, WebKitWebPage* page,
                               gpointer data) {
  ENGINE_CHECK(OnMainThread());
  auto* self = static_cast<WebProcess*>(data);
  // Tells which process a crash report is about; the browser process logs
  // which browser the page is.
  LOG(INFO) << "Web process in " << ProcessNamespace() << " renders page "
            << webkit_web_page_get_id(page);
  self->BrowserFor(page);
  self->request_router_.AttachToPage(page);
  g_signal_connect(page, "user-message-received", G_CALLBACK(OnUserMessage),
                   self);
}

void WebProcess::OnWindowObjectCleared(WebKitScriptWorld* world,
                                       WebKitWebPage* page, WebKitFrame* frame,
                                       gpointer data) {
  ENGINE_CHECK(OnMainThread());
  auto* self = static_cast<WebProcess*>(data);
  RefPtr<RendererBrowser> browser = self->BrowserFor(page);
  RefPtr<RendererFrame> renderer_frame = self->FrameFor(browser.get(), frame);
  // The frame's previous document, if any, is gone.
  bool replaced = self->ReleaseContext(renderer_frame->GetIdentifier());
  // The engine's C interface rather than its GObject one (whose getter this
  // deprecated call is the counterpart of): page values then need no wrapper
  // object each.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  JSGlobalContextRef js_context =
      webkit_frame_get_javascript_context_for_script_world(frame, world);
  G_GNUC_END_IGNORE_DEPRECATIONS
  if (replaced) {
    self->left_document_collector_.DocumentReplaced(
        js_context, webkit_web_page_get_id(page));
  }
  auto context = MakeRef<JscScriptContext>(js_context, browser, renderer_frame);
  self->contexts_[renderer_frame->GetIdentifier()] = context;
  if (self->handler_) {
    context->Enter();
    self->handler_->OnContextCreated(browser, renderer_frame, context);
    context->Exit();
  }
}

gboolean WebProcess::OnUserMessage(WebKitWebPage* page,
                                   WebKitUserMessage* user_message,
                                   gpointer data) {
  ENGINE_CHECK(OnMainThread());
  auto* self = static_cast<WebProcess*>(data);
  FrameAddress address;
  RefPtr<ProcessMessage> message;
  if (!DecodeProcessMessage(webkit_user_message_get_name(user_message),
                            webkit_user_message_get_parameters(user_message),
                            webkit_user_message_get_fd_list(user_message),
                            &address, &message)) {
    LOG(WARNING) << "Dropped a malformed message from the browser process";
    return TRUE;
  }
  RefPtr<RendererFrame> frame;
  if (address.is_main) {
    // The browser side may not know the main frame's id yet (the page never
    // wrote to it), and the id changes with the document; whatever main
    // frame the page has now takes the message.
    frame = self->MainFrameOf(self->BrowserFor(page).get());
  } else {
    for (const auto& entry : self->frames_) {
      if (entry.second->GetIdentifier() == address.frame_id &&
          entry.second->GetBrowser()->GetIdentifier() ==
              static_cast<int>(webkit_web_page_get_id(page))) {
        frame = entry.second;
        break;
      }
    }
  }
  if (!frame || !self->handler_) return TRUE;  // that document is gone
  self->handler_->OnProcessMessageReceived(frame->GetBrowser(), frame,
                                           PID_BROWSER, message);
  return TRUE;
}

void WebProcess::OnFrameGone(gpointer data, GObject* object) {
  ENGINE_CHECK(OnMainThread());
  auto* self = static_cast<WebProcess*>(data);
  auto* frame = reinterpret_cast<WebKitFrame*>(object);
  auto it = self->frames_.find(frame);
  if (it == self->frames_.end()) return;
  RefPtr<RendererFrame> gone = it->second;
  self->frames_.erase(it);
  self->ReleaseContext(gone->GetIdentifier());
  gone->Invalidate();
}

void WebProcess::OnPageGone(gpointer data, GObject* object) {
  ENGINE_CHECK(OnMainThread());
  auto* self = static_cast<WebProcess*>(data);
  auto it = self->browsers_.find(reinterpret_cast<WebKitWebPage*>(object));
  if (it == self->browsers_.end()) return;
  it->second->Invalidate();
  self->browsers_.erase(it);
}

}  // namespace webkit

void RunWebProcess(void* extension, const void* user_data, RefPtr<App> app) {
  GVariant* data = static_cast<GVariant*>(const_cast<void*>(user_data));
  if (!data || !g_variant_is_of_type(data, G_VARIANT_TYPE("(s)"))) {
    LOG(ERROR) << "The web extension was started without its settings";
    return;
  }
  const gchar* socket_path = nullptr;
  g_variant_get(data, "(&s)", &socket_path);
  webkit::WebProcess::Start(static_cast<WebKitWebExtension*>(extension),
                            socket_path, std::move(app));
}

}  // namespace engine
