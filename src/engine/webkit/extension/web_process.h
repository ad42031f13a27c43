#ifndef ENGINE_WEBKIT_EXTENSION_WEB_PROCESS_H_
#define ENGINE_WEBKIT_EXTENSION_WEB_PROCESS_H_

#include <webkit2/webkit-web-extension.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "engine/app.h"
#include "engine/webkit/extension/jsc_script_context.h"
#include "engine/webkit/extension/left_document_collector.h"
#include "engine/webkit/extension/renderer_browser.h"
#include "engine/webkit/extension/renderer_frame.h"
#include "engine/webkit/extension/request_router.h"

namespace engine {
namespace webkit {

// The engine's side of one web process: routes requests, keeps the pages,
// frames and script contexts the program sees, and carries process
// messages to and from the browser process. Lives as long as the process;
// main thread only.
class WebProcess {
 public:
  static void Start(WebKitWebExtension* extension,
                    const std::string& route_socket_path, RefPtr<App> app);
  static WebProcess* Get();
  // True on the thread that loaded the extension, the process's main
  // thread: the web process has no engine threads, and WebKit emits every
  // signal handled here on that thread.
  static bool OnMainThread();

  RefPtr<RendererFrame> FrameFor(RendererBrowser* browser, WebKitFrame* frame);
  // Null until the page's main frame has had a document.
  RefPtr<RendererFrame> MainFrameOf(RendererBrowser* browser);

 private:
  WebProcess(const std::string& route_socket_path, RefPtr<App> app);

  RefPtr<RendererBrowser> BrowserFor(WebKitWebPage* page);
  // False if the frame had no document yet.
  bool ReleaseContext(int64_t frame_id);

  static void OnPageCreated(WebKitWebExtension*, WebKitWebPage* page,
                            gpointer self);
  static void OnWindowObjectCleared(WebKitScriptWorld* world,
                                    WebKitWebPage* page, WebKitFrame* frame,
                                    gpointer self);
  static gboolean OnUserMessage(WebKitWebPage* page, WebKitUserMessage* message,
                                gpointer self);
  static void OnFrameGone(gpointer self, GObject* frame);
  static void OnPageGone(gpointer self, GObject* page);

  const std::thread::id main_thread_ = std::this_thread::get_id();
  RefPtr<App> app_;
  RenderProcessHandler* handler_;  // owned by app_; may be null
  RequestRouter request_router_;
  LeftDocumentCollector left_document_collector_;
  std::map<WebKitWebPage*, RefPtr<RendererBrowser>> browsers_;
  std::map<WebKitFrame*, RefPtr<RendererFrame>> frames_;
  std::map<int64_t, RefPtr<JscScriptContext>> contexts_;  // by frame id
};

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_EXTENSION_WEB_PROCESS_H_
