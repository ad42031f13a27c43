#ifndef ENGINE_WEBKIT_WEBKIT_BROWSER_H_
#define ENGINE_WEBKIT_WEBKIT_BROWSER_H_

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <map>
#include <string>

#include "engine/browser.h"
#include "engine/client.h"
#include "engine/webkit/process_message_codec.h"
#include "engine/webkit/webkit_browser_host.h"
#include "engine/webkit/webkit_frame.h"
#include "engine/window_info.h"

namespace engine {
namespace webkit {

// A browser on a WebKitWebView, in a top-level GtkWindow or, when
// windowless, in a GtkOffscreenWindow laid out at the render handler's size.
// Everything but the identifiers is used on the UI thread.
class WebKitBrowser : public Browser {
 public:
  WebKitBrowser(RefPtr<Client> client, const WindowInfo& window_info);
  ~WebKitBrowser() override;

  // Builds the view and window, reports the browser created and starts
  // loading `url`.
  void Create(WebKitWebContext* context, const std::string& url);

  // Browser
  RefPtr<BrowserHost> GetHost() override { return host_; }
  RefPtr<Frame> GetMainFrame() override { return main_frame_; }
  int GetIdentifier() override { return id_; }
  bool IsSame(RefPtr<Browser> that) override {
    return that && that->GetIdentifier() == id_;
  }
  void Reload() override;

  RefPtr<Client> client() const { return client_; }
  uint64_t page_id() const { return page_id_; }
  WebKitWebView* view() const { return view_; }
  GtkWidget* window() const { return window_; }
  bool windowless() const { return window_info_.windowless_rendering_enabled; }

  // The program's own documents are loaded as substitutes straight away.
  void LoadURL(const std::string& url);
  // The main frame's address: the document loading or shown, or the
  // program's own document asked for and not yet started.
  std::string CurrentURL() const;
  // How many loads the program has asked for so far.
  uint64_t loads_asked() const { return loads_asked_; }
  // Shows `body` under `url`, keeping that URL's origin.
  void LoadSubstitute(const std::string& url, const std::string& mime_type,
                      const std::string& body);
  void SendToPage(const FrameAddress& address, RefPtr<ProcessMessage> message);
  void CloseBrowser(bool force_close);
  bool TryCloseBrowser();
  // A subframe document failed to load.
  void ReportSubframeLoadError(const std::string& url, GError* error);
  void RenewWebProcessAtNextNavigation();

 private:
  void BuildWindow();
  void ConnectSignals();
  void DisconnectSignals();
  RefPtr<WebKitFrame> FrameFor(int64_t frame_id, bool is_main);
  void InvalidateSubframes();
  bool IsAwaitingSubstitute(const std::string& url) const;
  void FinishClose();
  // Ends the page's web process and loads `url` again in a new one.
  void RenewWebProcess(const std::string& url);

  static void OnTitleNotify(WebKitWebView*, GParamSpec*, gpointer self);
  static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent, gpointer self);
  static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent,
                               const gchar* uri, GError* error, gpointer self);
  static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer self);
  static gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu* menu,
                                GdkEvent*, WebKitHitTestResult*, gpointer self);
  static gboolean OnKeyEvent(GtkWidget*, GdkEventKey* event, gpointer self);
  static void OnClose(WebKitWebView*, gpointer self);
  static gboolean OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer self);
  static void OnWebProcessTerminated(WebKitWebView*,
                                     WebKitWebProcessTerminationReason reason,
                                     gpointer self);
  static gboolean OnUserMessage(WebKitWebView*, WebKitUserMessage* message,
                                gpointer self);
  static gboolean OnPermissionRequest(WebKitWebView*,
                                      WebKitPermissionRequest* request,
                                      gpointer self);
  static void OnResourceLoadStarted(WebKitWebView*, WebKitWebResource* resource,
                                    WebKitURIRequest* request, gpointer self);
  static void DeletePageId(gpointer page_id, GClosure*);
  static void OnResourceFailed(WebKitWebResource* resource, GError* error,
                               gpointer page_id);
  static gboolean OnDamage(GtkWidget* window, GdkEvent*, gpointer self);

  const int id_;
  RefPtr<Client> client_;
  WindowInfo window_info_;
  RefPtr<WebKitBrowserHost> host_;
  RefPtr<WebKitFrame> main_frame_;
  std::map<int64_t, RefPtr<WebKitFrame>> subframes_;
  WebKitWebView* view_ = nullptr;  // owned by window_
  GtkWidget* window_ = nullptr;
  uint64_t page_id_ = 0;
  bool closed_ = false;
  // The current main-frame load failed; its end is no load end.
  bool load_failed_ = false;
  // The load in progress is being replaced by a substitute.
  bool replaced_by_substitute_ = false;
  // Counts LoadURL calls, so that a load that waited for the IO thread
  // does not replace one asked after it.
  uint64_t loads_asked_ = 0;
  // The program's own document last asked for, until the view shows it.
  std::string pending_url_;
  // The last navigation the client refused, until its load has ended.
  std::string refused_navigation_url_;
  // The request of the last navigation WebKit asked about (its method is
  // known only then), for the load error of that navigation.
  std::string navigation_url_;
  std::string navigation_method_;
  // Asked for by the program, until the next main-frame document commits.
  bool renew_web_process_ = false;
  // The engine ended the web process itself, until WebKit reports it.
  bool renewing_web_process_ = false;
};

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_WEBKIT_BROWSER_H_
