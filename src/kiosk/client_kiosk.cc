#include "kiosk/client_kiosk.h"

#include <utility>

#include "engine/browser_host.h"
#include "engine/logging.h"
#include "kiosk/browsers/browser_registry.h"
#include "kiosk/lifecycle/kiosk_lifecycle.h"
#include "kiosk/lockdown/kiosk_window.h"
#include "kiosk/lockdown/screenshot_shield.h"
#include "kiosk/message_handlers/kiosk_message_handler.h"
#include "kiosk/message_handlers/message_handler_set.h"
#include "kiosk/navigation/navigation_guard.h"
#include "kiosk/resource_routing.h"
#include "shared/app_constants.h"
#include "shared/client_util.h"

namespace kiosk {
namespace {

std::string ErrorPageURL() {
  return std::string(shared::kTestOrigin) + "error.html";
}

// A browser that is no longer registered is closing: nothing is loaded
// into it any more.
bool IsRegistered(const engine::RefPtr<engine::Browser>& registered,
                  const engine::RefPtr<engine::Browser>& browser) {
  return registered && registered->IsSame(browser);
}

void LoadIntoMainBrowser(const std::string& url) {
  if (engine::RefPtr<engine::Browser> browser = GetMainBrowser()) {
    browser->GetMainFrame()->LoadURL(url);
  }
}

// The engine's timers and probe, loading into the main browser.
ReconnectWatch::Hooks MainBrowserHooks() {
  ReconnectWatch::Hooks hooks;
  hooks.load = LoadIntoMainBrowser;
  return hooks;
}

}  // namespace

Client::Client(const std::string& name, const std::string& start_url,
               MessageHandlerFactory create_handlers,
               std::function<void()> after_first_load)
    : name_(name),
      start_url_(start_url),
      is_main_(name == kMainClientName),
      is_testmonitor_(name == kTestMonitorClientName),
      create_handlers_(is_testmonitor_ ? MessageHandlerFactory(
                                             CreateTestMonitorMessageHandlers)
                                       : std::move(create_handlers)),
      after_first_load_(is_main_ ? std::move(after_first_load) : nullptr),
      reconnect_(MainBrowserHooks()) {}

bool Client::OnProcessMessageReceived(
    engine::RefPtr<engine::Browser> browser,
    engine::RefPtr<engine::Frame> frame, engine::ProcessId source_process,
    engine::RefPtr<engine::ProcessMessage> message) {
  return message_router_ && message_router_->OnProcessMessageReceived(
                                browser, frame, source_process, message);
}

void Client::SetUpMessageRouter() {
  message_router_ =
      engine::MessageRouterBrowserSide::Create(engine::MessageRouterConfig());
  message_handlers_ = create_handlers_();
  for (const auto& handler : message_handlers_) {
    message_router_->AddHandler(handler.get(), false);
  }
}

void Client::TearDownMessageRouter() {
  if (!message_router_) return;
  for (const auto& handler : message_handlers_) {
    message_router_->RemoveHandler(handler.get());
  }
  message_handlers_.clear();
  message_router_.reset();
}

void Client::ForgetTestMonitorPage() {
  SetTestMonitorPageReady(false);
  KioskMessageHandler::FailUnreportedRelays();
}

void Client::RunAfterFirstLoad(const engine::RefPtr<engine::Browser>& browser,
                               const engine::RefPtr<engine::Frame>& frame) {
  if (!after_first_load_ || !frame->IsMain() ||
      !IsRegistered(GetMainBrowser(), browser)) {
    return;
  }
  std::function<void()> run = std::move(after_first_load_);
  after_first_load_ = nullptr;
  run();
}

void Client::OnTitleChange(engine::RefPtr<engine::Browser> browser,
                           const std::string& title) {
  shared::OnTitleChange(browser, title);
}

bool Client::OnPreKeyEvent(engine::RefPtr<engine::Browser> browser,
                           const engine::KeyEvent& event,
                           engine::OsEvent os_event,
                           bool* is_keyboard_shortcut) {
  return HandlePreKeyEvent(browser, event);
}

void Client::OnAfterCreated(engine::RefPtr<engine::Browser> browser) {
  if (is_main_) {
    SetUpMessageRouter();
    SetMainBrowser(browser);
    SetMainReconnectWatch(&reconnect_);
    SetupWindowKioskMode(browser);
  }
  // Asked for as the start page loaded, the hidden browser may come only
  // after the main browser has begun to close: it closes too, or it would
  // keep the program running.
  const bool too_late = is_testmonitor_ && !GetMainBrowser();
  if (is_testmonitor_ && !too_late) {
    SetUpMessageRouter();
    SetTestMonitorBrowser(browser);
  }
  shared::OnAfterCreated(browser);
  if (too_late) browser->GetHost()->CloseBrowser(true);
}

bool Client::DoClose(engine::RefPtr<engine::Browser> browser) {
  if (is_main_) {
    if (engine::RefPtr<engine::Browser> test_monitor =
            GetTestMonitorBrowser()) {
      test_monitor->GetHost()->CloseBrowser(false);
    }
    reconnect_.Stop("the kiosk closes");
    Uninitialize(browser);
  }
  return shared::DoClose(browser);
}

void Client::OnBeforeClose(engine::RefPtr<engine::Browser> browser) {
  TearDownMessageRouter();
  shared::OnBeforeClose(browser);
}

void Client::GetViewRect(engine::RefPtr<engine::Browser> browser,
                         engine::Rect& rect) {
  rect = engine::Rect{0, 0, 1, 1};
}

void Client::OnPaint(engine::RefPtr<engine::Browser> browser,
                     const void* buffer, int width, int height) {}

bool Client::OnBeforeNavigationRequest(engine::RefPtr<engine::Browser> browser,
                                       const std::string& url) {
  return !is_testmonitor_ && !MayNavigateTo(url);
}

bool Client::OnBeforeBrowse(engine::RefPtr<engine::Browser> browser,
                            engine::RefPtr<engine::Frame> frame,
                            engine::RefPtr<engine::Request> request,
                            bool user_gesture, bool is_redirect) {
  if (message_router_) message_router_->OnBeforeBrowse(browser, frame);
  if (is_testmonitor_ && frame->IsMain() &&
      IsRegistered(GetTestMonitorBrowser(), browser)) {
    ForgetTestMonitorPage();
  }
  if (is_main_ && frame->IsMain() && request->GetURL() != ErrorPageURL()) {
    reconnect_.OnNavigation();
  }
  return false;
}

engine::ResourceRequestHandler* Client::GetResourceRequestHandler(
    engine::RefPtr<engine::Browser> browser,
    engine::RefPtr<engine::Frame> frame,
    engine::RefPtr<engine::Request> request, bool is_navigation,
    bool is_download, const std::string& request_initiator,
    bool& disable_default_handling) {
  return this;
}

void Client::OnRenderProcessTerminated(engine::RefPtr<engine::Browser> browser,
                                       engine::TerminationStatus status,
                                       int error_code,
                                       const std::string& error_string) {
  if (message_router_) message_router_->OnRenderProcessTerminated(browser);
  const char* reason = WebProcessRecovery::Describe(status);
  if (is_testmonitor_ && IsRegistered(GetTestMonitorBrowser(), browser)) {
    LOG(WARNING) << "Web process of the test-monitor page ended (" << reason
                 << "); loading it again";
    ForgetTestMonitorPage();
    browser->GetMainFrame()->LoadURL(start_url_);
  }
  if (is_main_ && IsRegistered(GetMainBrowser(), browser)) {
    // The page the student was on; the start page if none had loaded.
    std::string url = browser->GetMainFrame()->GetURL();
    if (url.empty()) url = start_url_;
    if (recovery_.ShouldReload()) {
      LOG(WARNING) << "Web process of the main page ended (" << reason
                   << "); loading " << url << " again";
      browser->GetMainFrame()->LoadURL(url);
    } else {
      LOG(ERROR) << "Web process of the main page ended (" << reason
                 << ") again within "
                 << WebProcessRecovery::kRepeatWindow.count()
                 << " s; showing the error page";
      browser->GetMainFrame()->LoadURL(ErrorPageURL());
    }
  }
}

void Client::OnBeforeContextMenu(engine::RefPtr<engine::Browser> browser,
                                 engine::RefPtr<engine::Frame> frame,
                                 const engine::ContextMenuParams& params,
                                 engine::MenuModel* model) {
  model->Clear();
}

void Client::OnLoadError(engine::RefPtr<engine::Browser> browser,
                         engine::RefPtr<engine::Frame> frame,
                         engine::ErrorCode error_code,
                         const std::string& error_text,
                         const std::string& failed_url,
                         const std::string& failed_method) {
  RunAfterFirstLoad(browser, frame);
  const std::string error_page = ErrorPageURL();
  // The error page failing itself would otherwise load it again forever;
  // the engine's own error text stays on screen instead.
  if (failed_url == error_page) {
    LOG(ERROR) << "The error page itself cannot be loaded: " << error_text;
    return;
  }
  if (is_main_ && frame->IsMain() && IsRegistered(GetMainBrowser(), browser)) {
    reconnect_.OnLoadError(failed_url, failed_method, error_code, error_text);
  }
  browser->GetMainFrame()->LoadURL(error_page);
}

void Client::OnLoadEnd(engine::RefPtr<engine::Browser> browser,
                       engine::RefPtr<engine::Frame> frame) {
  RunAfterFirstLoad(browser, frame);
  if (is_main_ && frame->IsMain() && frame->GetURL() != ErrorPageURL()) {
    reconnect_.OnPageLoaded();
  }
  // Only the shell page takes events; the error page, for one, does not.
  if (is_testmonitor_ && frame->IsMain() &&
      frame->GetURL().compare(0, start_url_.size(), start_url_) == 0 &&
      IsRegistered(GetTestMonitorBrowser(), browser)) {
    SetTestMonitorPageReady(true);
    KioskMessageHandler::DeliverWaitingRelays();
  }
}

engine::RefPtr<engine::ResourceHandler> Client::GetResourceHandler(
    engine::RefPtr<engine::Browser> browser,
    engine::RefPtr<engine::Frame> frame,
    engine::RefPtr<engine::Request> request) {
  return RouteResourceRequest(request->GetURL());
}

}  // namespace kiosk
