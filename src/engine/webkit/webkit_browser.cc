#include "engine/webkit/webkit_browser.h"

#include <atomic>
#include <cmath>
#include <utility>

#include "engine/logging.h"
#include "engine/served_origins.h"
#include "engine/thread.h"
#include "engine/url.h"
#include "engine/webkit/engine_state.h"
#include "engine/webkit/load_error.h"
#include "engine/webkit/process_message_codec.h"
#include "engine/webkit/refused_features.h"
#include "engine/webkit/route_service.h"
#include "engine/webkit/webkit_key_event.h"
#include "engine/webkit/webkit_menu_model.h"

namespace engine {
namespace webkit {
namespace {

std::atomic<int> g_next_browser_id{1};

constexpr int kDefaultWindowWidth = 1024;
constexpr int kDefaultWindowHeight = 768;

WebKitBrowser* Self(gpointer data) { return static_cast<WebKitBrowser*>(data); }

// A document that can be asked for again by its URL alone.
bool IsWebDocument(const std::string& url) {
  URLParts parts;
  return ParseURL(url, &parts) &&
         (parts.scheme == "http" || parts.scheme == "https");
}

}  // namespace

WebKitBrowser::WebKitBrowser(RefPtr<Client> client,
                             const WindowInfo& window_info)
    : id_(g_next_browser_id++),
      client_(std::move(client)),
      window_info_(window_info),
      host_(MakeRef<WebKitBrowserHost>(this)),
      main_frame_(MakeRef<WebKitFrame>(this, 0, true)) {}

WebKitBrowser::~WebKitBrowser() {
  // A browser let go without closing leaves its widgets behind; they must
  // not call into it any more.
  DisconnectSignals();
  host_->Detach();
  main_frame_->Invalidate();
  InvalidateSubframes();
}

void WebKitBrowser::Create(WebKitWebContext* context, const std::string& url) {
  ENGINE_REQUIRE_UI_THREAD();
  EngineState* state = GetEngineState();
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_media_stream(settings, state->enable_media_stream);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  if (state->software_compositing) {
    webkit_settings_set_hardware_acceleration_policy(
        settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context",
                                       context, "settings", settings, nullptr));
  g_object_unref(settings);
  page_id_ = webkit_web_view_get_page_id(view_);
  BuildWindow();
  ConnectSignals();
  state->browsers.Add(page_id_, this);
  // With the web process's own line for the page, this tells which process
  // renders which browser.
  LOG(INFO) << "Browser " << id_ << " is page " << page_id_ << ", opening "
            << url;

  if (LifeSpanHandler* handler = client_->GetLifeSpanHandler()) {
    handler->OnAfterCreated(this);
  }
  if (!closed_) LoadURL(url);
}

void WebKitBrowser::BuildWindow() {
  if (windowless()) {
    Rect rect{0, 0, 1, 1};
    if (RenderHandler* render = client_->GetRenderHandler()) {
      render->GetViewRect(this, rect);
    }
    window_ = gtk_offscreen_window_new();
    // Nobody sees a windowless page, so assistive technology must not find
    // it either: GTK leaves windows of this role out of the application's
    // accessible children. Set before the window is shown, when GTK looks.
    atk_object_set_role(gtk_widget_get_accessible(window_),
                        ATK_ROLE_REDUNDANT_OBJECT);
    gtk_widget_set_size_request(GTK_WIDGET(view_), std::max(rect.width, 1),
                                std::max(rect.height, 1));
  } else {
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window_), kDefaultWindowWidth,
                                kDefaultWindowHeight);
  }
  if (windowless()) {
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  } else {
    // The program may lay its own widgets over the page.
    GtkWidget* overlay = gtk_overlay_new();
    gtk_container_add(GTK_CONTAINER(overlay), GTK_WIDGET(view_));
    gtk_container_add(GTK_CONTAINER(window_), overlay);
  }
  gtk_widget_show_all(window_);
  gtk_widget_grab_focus(GTK_WIDGET(view_));
}

void WebKitBrowser::ConnectSignals() {
  g_signal_connect(view_, "notify::title", G_CALLBACK(OnTitleNotify), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(OnLoadChanged), this);
  g_signal_connect(view_, "load-failed", G_CALLBACK(OnLoadFailed), this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
  g_signal_connect(view_, "context-menu", G_CALLBACK(OnContextMenu), this);
  g_signal_connect(view_, "close", G_CALLBACK(OnClose), this);
  g_signal_connect(view_, "web-process-terminated",
                   G_CALLBACK(OnWebProcessTerminated), this);
  g_signal_connect(view_, "user-message-received", G_CALLBACK(OnUserMessage),
                   this);
  g_signal_connect(view_, "permission-request", G_CALLBACK(OnPermissionRequest),
                   this);
  g_signal_connect(view_, "resource-load-started",
                   G_CALLBACK(OnResourceLoadStarted), this);
  RefusePrinting(view_);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(OnKeyEvent), this);
  g_signal_connect(window_, "key-release-event", G_CALLBACK(OnKeyEvent), this);
  // After the program's own handlers, so that the program can refuse the
  // window manager's close request by handling it first.
  g_signal_connect_after(window_, "delete-event", G_CALLBACK(OnDeleteEvent),
                         this);
  if (windowless()) {
    g_signal_connect(window_, "damage-event", G_CALLBACK(OnDamage), this);
  }
}

void WebKitBrowser::DisconnectSignals() {
  if (view_) g_signal_handlers_disconnect_by_data(view_, this);
  if (window_) g_signal_handlers_disconnect_by_data(window_, this);
}

std::string WebKitBrowser::CurrentURL() const {
  if (!pending_url_.empty()) return pending_url_;
  const gchar* uri = view_ ? webkit_web_view_get_uri(view_) : nullptr;
  return uri ? uri : "";
}

void WebKitBrowser::Reload() {
  if (view_) webkit_web_view_reload(view_);
}

void WebKitBrowser::LoadURL(const std::string& url) {
  ENGINE_REQUIRE_UI_THREAD();
  if (!view_) return;
  const uint64_t load = ++loads_asked_;
  EngineState* state = GetEngineState();
  if (!state || !state->route_service ||
      !IsServedURL(GetServedOrigins(), url)) {
    pending_url_.clear();
    webkit_web_view_load_uri(view_, url.c_str());
    return;
  }
  pending_url_ = url;
  // The program's own document goes in as a substitute at once: loaded
  // from the network, the web process would only ask for it and cancel.
  // The client decides on the IO thread, as for every request.
  PostTask(TID_IO, [page_id = page_id_, url, load] {
    EngineState* state = GetEngineState();
    if (state && state->route_service &&
        state->route_service->IOT_LoadServedDocument(page_id, url, load)) {
      return;
    }
    PostTask(TID_UI, [page_id, url, load] {
      EngineState* state = GetEngineState();
      RefPtr<WebKitBrowser> browser =
          state ? state->browsers.Find(page_id) : nullptr;
      // A later load asked meanwhile wins, as it would have anyway.
      if (browser && browser->view_ && browser->loads_asked() == load) {
        browser->pending_url_.clear();
        webkit_web_view_load_uri(browser->view_, url.c_str());
      }
    });
  });
}

void WebKitBrowser::LoadSubstitute(const std::string& url,
                                   const std::string& mime_type,
                                   const std::string& body) {
  ENGINE_REQUIRE_UI_THREAD();
  if (!view_) return;
  // The load in progress, the one that asked for the substitute, still
  // ends first.
  replaced_by_substitute_ = webkit_web_view_is_loading(view_);
  GBytes* bytes = g_bytes_new(body.data(), body.size());
  webkit_web_view_load_bytes(view_, bytes, mime_type.c_str(), nullptr,
                             url.c_str());
  g_bytes_unref(bytes);
}

void WebKitBrowser::SendToPage(const FrameAddress& address,
                               RefPtr<ProcessMessage> message) {
  ENGINE_REQUIRE_UI_THREAD();
  if (!view_ || !message) return;
  GUnixFDList* fds = nullptr;
  GVariant* parameters =
      EncodeProcessMessageParameters(address, *message, &fds);
  WebKitUserMessage* user_message = webkit_user_message_new_with_fd_list(
      message->GetName().c_str(), parameters, fds);
  g_clear_object(&fds);
  webkit_web_view_send_message_to_page(view_, user_message, nullptr, nullptr,
                                       nullptr);
}

void WebKitBrowser::CloseBrowser(bool force_close) {
  ENGINE_REQUIRE_UI_THREAD();
  if (closed_ || !view_) return;
  if (force_close) {
    FinishClose();
    return;
  }
  // Runs the page's unload handlers; "close" follows when they allow it.
  webkit_web_view_try_close(view_);
}

bool WebKitBrowser::TryCloseBrowser() {
  if (closed_) return true;
  CloseBrowser(false);
  return false;
}

void WebKitBrowser::FinishClose() {
  if (closed_) return;
  RefPtr<WebKitBrowser> self(this);
  LifeSpanHandler* handler = client_->GetLifeSpanHandler();
  if (handler && handler->DoClose(self)) return;
  closed_ = true;
  EngineState* state = GetEngineState();
  if (state) {
    state->browsers.Remove(page_id_);
    if (state->route_service) state->route_service->ForgetPage(page_id_);
  }
  main_frame_->Invalidate();
  InvalidateSubframes();
  // WebKit may hold the view a while longer and still emit on it.
  DisconnectSignals();
  GtkWidget* window = window_;
  window_ = nullptr;
  view_ = nullptr;
  gtk_widget_destroy(window);
  // Reported from a fresh task so that no WebKit signal is still on the
  // stack when the program lets go of the browser.
  PostTask(TID_UI, [self] {
    if (LifeSpanHandler* h = self->client_->GetLifeSpanHandler()) {
      h->OnBeforeClose(self);
    }
  });
}

RefPtr<WebKitFrame> WebKitBrowser::FrameFor(int64_t frame_id, bool is_main) {
  if (is_main) {
    main_frame_->set_identifier(frame_id);
    return main_frame_;
  }
  auto it = subframes_.find(frame_id);
  if (it != subframes_.end()) return it->second;
  auto frame = MakeRef<WebKitFrame>(this, frame_id, false);
  subframes_[frame_id] = frame;
  return frame;
}

bool WebKitBrowser::IsAwaitingSubstitute(const std::string& url) const {
  EngineState* state = GetEngineState();
  return state && state->route_service &&
         state->route_service->IsAwaitingSubstitute(page_id_, url);
}

void WebKitBrowser::InvalidateSubframes() {
  for (auto& entry : subframes_) entry.second->Invalidate();
  subframes_.clear();
}

void WebKitBrowser::ReportSubframeLoadError(const std::string& url,
                                            GError* error) {
  LoadHandler* handler = client_->GetLoadHandler();
  if (!handler || closed_) return;
  auto frame = MakeRef<WebKitFrame>(this, -1, false);
  handler->OnLoadError(this, frame, ToErrorCode(error),
                       error ? error->message : "", url, "GET");
  frame->Invalidate();
}

void WebKitBrowser::OnTitleNotify(WebKitWebView* view, GParamSpec*,
                                  gpointer data) {
  ENGINE_REQUIRE_UI_THREAD();
  WebKitBrowser* self = Self(data);
  if (DisplayHandler* handler = self->client_->GetDisplayHandler()) {
    const gchar* title = webkit_web_view_get_title(view);
    handler->OnTitleChange(self, title ? title : "");
  }
}

void WebKitBrowser::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event,
                                  gpointer data) {
  ENGINE_REQUIRE_UI_THREAD();
  WebKitBrowser* self = Self(data);
  const gchar* uri = webkit_web_view_get_uri(view);
  std::string url = uri ? uri : "";
  if (event == WEBKIT_LOAD_STARTED) {
    // A substitute's load starts before the view takes its address.
    url = self->CurrentURL();
  } else if (!self->replaced_by_substitute_) {
    self->pending_url_.clear();  // the view has its own address now
  }
  // The IO thread routes with what it knows of the main frame.
  if (EngineState* state = GetEngineState()) {
    state->browsers.UpdateSnapshot(self->page_id_);
  }
  if (event == WEBKIT_LOAD_STARTED) {
    // A new main document: the frames of the old one are gone.
    self->InvalidateSubframes();
    self->load_failed_ = false;
    if (RequestHandler* handler = self->client_->GetRequestHandler()) {
      auto request = MakeRef<Request>(url, "GET", RT_MAIN_FRAME);
      if (handler->OnBeforeBrowse(self, self->main_frame_, request, false,
                                  false)) {
        webkit_web_view_stop_loading(view);
      }
    }
  } else if (event == WEBKIT_LOAD_COMMITTED && self->renew_web_process_ &&
             !self->replaced_by_substitute_ && IsWebDocument(url) &&
             (url != self->navigation_url_ ||
              self->navigation_method_ == "GET")) {
    // The page left behind has unloaded and the new one is not yet in the
    // student's hands; a form's answers sent with POST are never sent
    // twice, so such a document waits for the next navigation, and so do
    // the empty documents committed on the way to a substitute.
    self->renew_web_process_ = false;
    self->RenewWebProcess(url);
  } else if (event == WEBKIT_LOAD_FINISHED &&
             std::exchange(self->replaced_by_substitute_, false)) {
    // The end of the load that the substitute replaces, on its URL or, when
    // the view had no document yet, on an empty one: not the page's.
  } else if (event == WEBKIT_LOAD_FINISHED &&
             !self->IsAwaitingSubstitute(url)) {
    LOG(INFO) << "Main frame load finished: " << url;
    LoadHandler* handler = self->client_->GetLoadHandler();
    if (handler && !self->load_failed_) {
      handler->OnLoadEnd(self, self->main_frame_);
    }
  }
}

gboolean WebKitBrowser::OnDecidePolicy(WebKitWebView*,
                                       WebKitPolicyDecision* decision,
                                       WebKitPolicyDecisionType type,
                                       gpointer data) {
  ENGINE_REQUIRE_UI_THREAD();
  // Navigations of any frame (WebKit asks again for each redirect) and
  // pop-ups, before a request leaves; responses are not asked about here.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  WebKitBrowser* self = Self(data);
  WebKitURIRequest* request = webkit_navigation_action_get_request(
      webkit_navigation_policy_decision_get_navigation_action(
          WEBKIT_NAVIGATION_POLICY_DECISION(decision)));
  const gchar* uri = webkit_uri_request_get_uri(request);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    // Asked for each request of a navigation, redirects included, so the
    // last one is the request a load error is about. Subframes are asked
    // too: a failure takes the method only when its URL is the one asked
    // about.
    const gchar* method = webkit_uri_request_get_http_method(request);
    self->navigation_url_ = uri ? uri : "";
    self->navigation_method_ = method ? method : "GET";
  }
  RequestHandler* handler = self->client_->GetRequestHandler();
  if (!handler) return FALSE;
  if (!handler->OnBeforeNavigationRequest(self, uri ? uri : "")) return FALSE;
  self->refused_navigation_url_ = uri ? uri : "";
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

gboolean WebKitBrowser::OnLoadFailed(WebKitWebView* view, WebKitLoadEvent,
                                     const gchar* uri, GError* error,
                                     gpointer data) {
  ENGINE_REQUIRE_UI_THREAD();
  WebKitBrowser* self = Self(data);
  std::string url = uri ? uri : "";
  // A cancelled server redirect fails without a URL; the view shows the
  // redirect's target by then.
  const gchar* view_uri = webkit_web_view_get_uri(view);
  if (self->IsAwaitingSubstitute(url) ||
      (url.empty() && view_uri && self->IsAwaitingSubstitute(view_uri))) {
    return TRUE;  // our own cancel: the substitute is on its way
  }
  // A redirect the client refused ends the load that led to it; the page
  // stays as it was, which is no load error.
  if (!self->refused_navigation_url_.empty() &&
      url == std::exchange(self->refused_navigation_url_, "") &&
      g_error_matches(
          error, WEBKIT_POLICY_ERROR,
          WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)) {
    return TRUE;
  }
  std::string text = error ? error->message : "";
  if (self->pending_url_ == url) self->pending_url_.clear();
  LOG(INFO) << "Main frame load failed: " << url << ": " << text;
  self->load_failed_ = true;
  LoadHandler* handler = self->client_->GetLoadHandler();
  if (!handler) return FALSE;  // WebKit shows its own error page
  // The client decides what is shown instead; WebKit's own error page
  // would replace whatever it loads.
  const std::string method =
      url == self->navigation_url_ ? self->navigation_method_ : "GET";
  handler->OnLoadError(self, self->main_frame_, ToErrorCode(error), text, url,
                       method);
  return TRUE;
}

gboolean WebKitBrowser::OnContextMenu(WebKitWebView*, WebKitContextMenu* menu,
                                      GdkEvent* event, WebKitHitTestResult* hit,
                                      gpointer data) {
  ENGINE_REQUIRE_UI_THREAD();
  WebKitBrowser* self = Self(data);
  ContextMenuHandler* handler = self->client_->GetContextMenuHandler();
  if (!handler) return FALSE;
  ContextMenuParams params;
  gdouble x = 0, y = 0;
  if (event && gdk_event_get_coords(event, &x, &y)) {
    params.x = static_cast<int>(x);
    params.y = static_cast<int>(y);
  }
  if (hit && webkit_hit_test_result_context_is_link(hit)) {
    params.link_url = webkit_hit_test_result_get_link_uri(hit);
  }
  WebKitMenuModel model(menu);
  handler->OnBeforeContextMenu(self, self->main_frame_, params, &model);
  return model.GetCount() == 0;  // an empty menu is not shown
}

gboolean WebKitBrowser::OnKeyEvent(GtkWidget*, GdkEventKey* event,
                                   gpointer data) {
  ENGINE_REQUIRE_UI_THREAD();
  WebKitBrowser* self = Self(data);
  KeyboardHandler* handler = self->client_->GetKeyboardHandler();
  if (!handler) return FALSE;
  bool is_keyboard_shortcut = false;
  return handler->OnPreKeyEvent(self, ToKeyEvent(event),
                                reinterpret_cast<OsEvent>(event),
                                &is_keyboard_shortcut);
}

void WebKitBrowser::OnClose(WebKitWebView*, gpointer data) {
  ENGINE_REQUIRE_UI_THREAD();
  Self(data)->FinishClose();
}

gboolean WebKitBrowser::OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer data) {
  ENGINE_REQUIRE_UI_THREAD();
  // The window's own close button closes the browser like a close request.
  Self(data)->CloseBrowser(false);
  return TRUE;
}

void WebKitBrowser::RenewWebProcessAtNextNavigation() {
  ENGINE_REQUIRE_UI_THREAD();
  renew_web_process_ = true;
}

void WebKitBrowser::RenewWebProcess(const std::string& url) {
  LOG(INFO) << "Loading " << URLForLog(url) << " again in a new web process";
  renewing_web_process_ = true;
  webkit_web_view_terminate_web_process(view_);
  LoadURL(url);
}

void WebKitBrowser::OnWebProcessTerminated(
    WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
  ENGINE_REQUIRE_UI_THREAD();
  WebKitBrowser* self = Self(data);
  self->InvalidateSubframes();
  if (std::exchange(self->renewing_web_process_, false) &&
      reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) {
    return;  // the engine's own, followed by a load
  }
  LOG(WARNING) << "Web process of browser " << self->id_ << " ended";
  if (RequestHandler* handler = self->client_->GetRequestHandler()) {
    TerminationStatus status = TS_PROCESS_CRASHED;
    if (reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT) {
      status = TS_PROCESS_OOM;
    } else if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) {
      status = TS_PROCESS_WAS_KILLED;
    }
    handler->OnRenderProcessTerminated(self, status, 0, "");
  }
}

gboolean WebKitBrowser::OnUserMessage(WebKitWebView*,
                                      WebKitUserMessage* user_message,
                                      gpointer data) {
  ENGINE_REQUIRE_UI_THREAD();
  WebKitBrowser* self = Self(data);
  FrameAddress address;
  RefPtr<ProcessMessage> message;
  const char* name = webkit_user_message_get_name(user_message);
  if (!DecodeProcessMessage(
          name, webkit_user_message_get_parameters(user_message),
          webkit_user_message_get_fd_list(user_message), &address, &message)) {
    LOG(WARNING) << "Dropped a malformed message from a web process";
    return TRUE;
  }
  RefPtr<WebKitFrame> frame = self->FrameFor(address.frame_id, address.is_main);
  if (!self->client_->OnProcessMessageReceived(self, frame, PID_RENDERER,
                                               message)) {
    LOG(WARNING) << "Unhandled message from a web process: "
                 << message->GetName();
  }
  return TRUE;
}

gboolean WebKitBrowser::OnPermissionRequest(WebKitWebView*,
                                            WebKitPermissionRequest* request,
                                            gpointer) {
  ENGINE_REQUIRE_UI_THREAD();
  EngineState* state = GetEngineState();
  if (state && state->grant_media_requests &&
      WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
    webkit_permission_request_allow(request);
    return TRUE;
  }
  return FALSE;
}

void WebKitBrowser::OnResourceLoadStarted(WebKitWebView*,
                                          WebKitWebResource* resource,
                                          WebKitURIRequest*, gpointer data) {
  ENGINE_REQUIRE_UI_THREAD();
  // Whether the resource is a subframe's document is known for sure only
  // once its request has been routed, so it is asked when it fails. A
  // resource may outlive its browser, so it names the page, not the browser.
  uint64_t page_id = Self(data)->page_id_;
  g_signal_connect_data(resource, "failed", G_CALLBACK(OnResourceFailed),
                        new uint64_t(page_id), DeletePageId, GConnectFlags(0));
}

void WebKitBrowser::DeletePageId(gpointer page_id, GClosure*) {
  delete static_cast<uint64_t*>(page_id);
}

void WebKitBrowser::OnResourceFailed(WebKitWebResource* resource, GError* error,
                                     gpointer page_id) {
  ENGINE_REQUIRE_UI_THREAD();
  EngineState* state = GetEngineState();
  RefPtr<WebKitBrowser> self =
      state ? state->browsers.Find(*static_cast<uint64_t*>(page_id)) : nullptr;
  const gchar* uri = webkit_web_resource_get_uri(resource);
  if (self && state->route_service && uri &&
      state->route_service->IsSubframeDocument(self->page_id_, uri)) {
    self->ReportSubframeLoadError(uri, error);
  }
}

gboolean WebKitBrowser::OnDamage(GtkWidget* window, GdkEvent*, gpointer data) {
  ENGINE_REQUIRE_UI_THREAD();
  WebKitBrowser* self = Self(data);
  RenderHandler* handler = self->client_->GetRenderHandler();
  cairo_surface_t* surface =
      gtk_offscreen_window_get_surface(GTK_OFFSCREEN_WINDOW(window));
  if (!handler || !surface ||
      cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
    return FALSE;
  }
  cairo_surface_flush(surface);
  handler->OnPaint(self, cairo_image_surface_get_data(surface),
                   cairo_image_surface_get_width(surface),
                   cairo_image_surface_get_height(surface));
  return FALSE;
}

}  // namespace webkit
}  // namespace engine
