#ifndef KIOSK_CLIENT_KIOSK_H_
#define KIOSK_CLIENT_KIOSK_H_

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/client.h"
#include "engine/message_router_browser_side.h"
#include "kiosk/message_handlers/message_handler_set.h"
#include "kiosk/reconnect/reconnect_watch.h"
#include "kiosk/web_process_recovery.h"

namespace kiosk {

// Client names of the two browsers.
inline constexpr char kMainClientName[] = "kiosk_main";
inline constexpr char kTestMonitorClientName[] = "testmonitor_hidden";

// The client of both browsers: what is served from the bundle, what a load
// error shows, no context menu, which keys the lockdown sees, and the
// registration and shut-down around the browsers' lives. Each of the two
// clients also owns a page-query router and its handlers, from the
// browser's creation to its destruction: the main browser's serves the test
// pages, the hidden browser's only takes the test-monitor page's report of
// a delivery. When a browser's web process ends, its page is loaded again
// (the main page only once in a short time, then the error page). When the
// main page's site cannot be reached, the main client watches for it to
// answer again (ReconnectWatch).
class Client : public engine::Client,
               public engine::ContextMenuHandler,
               public engine::DisplayHandler,
               public engine::KeyboardHandler,
               public engine::LifeSpanHandler,
               public engine::LoadHandler,
               public engine::RenderHandler,
               public engine::RequestHandler,
               public engine::ResourceRequestHandler {
 public:
  // The main browser's router asks the handlers `create_handlers` makes;
  // the hidden browser's always has the test-monitor page's one handler.
  // The main browser runs `after_first_load` once, when its first page has
  // loaded or failed to.
  Client(const std::string& name, const std::string& start_url,
         MessageHandlerFactory create_handlers = CreateMessageHandlers,
         std::function<void()> after_first_load = nullptr);

  bool is_main() const { return is_main_; }
  bool is_testmonitor() const { return is_testmonitor_; }

  // engine::Client
  engine::ContextMenuHandler* GetContextMenuHandler() override { return this; }
  engine::DisplayHandler* GetDisplayHandler() override { return this; }
  engine::KeyboardHandler* GetKeyboardHandler() override { return this; }
  engine::LifeSpanHandler* GetLifeSpanHandler() override { return this; }
  engine::LoadHandler* GetLoadHandler() override { return this; }
  engine::RenderHandler* GetRenderHandler() override { return this; }
  engine::RequestHandler* GetRequestHandler() override { return this; }
  bool OnProcessMessageReceived(
      engine::RefPtr<engine::Browser> browser,
      engine::RefPtr<engine::Frame> frame, engine::ProcessId source_process,
      engine::RefPtr<engine::ProcessMessage> message) override;

  // engine::DisplayHandler
  void OnTitleChange(engine::RefPtr<engine::Browser> browser,
                     const std::string& title) override;

  // engine::KeyboardHandler
  bool OnPreKeyEvent(engine::RefPtr<engine::Browser> browser,
                     const engine::KeyEvent& event, engine::OsEvent os_event,
                     bool* is_keyboard_shortcut) override;

  // engine::LifeSpanHandler
  void OnAfterCreated(engine::RefPtr<engine::Browser> browser) override;
  bool DoClose(engine::RefPtr<engine::Browser> browser) override;
  void OnBeforeClose(engine::RefPtr<engine::Browser> browser) override;

  // engine::RenderHandler
  void GetViewRect(engine::RefPtr<engine::Browser> browser,
                   engine::Rect& rect) override;
  void OnPaint(engine::RefPtr<engine::Browser> browser, const void* buffer,
               int width, int height) override;

  // engine::RequestHandler
  // The main browser's frames go only where the administrator's navigation
  // policy lets them.
  bool OnBeforeNavigationRequest(engine::RefPtr<engine::Browser> browser,
                                 const std::string& url) override;
  bool OnBeforeBrowse(engine::RefPtr<engine::Browser> browser,
                      engine::RefPtr<engine::Frame> frame,
                      engine::RefPtr<engine::Request> request,
                      bool user_gesture, bool is_redirect) override;
  engine::ResourceRequestHandler* GetResourceRequestHandler(
      engine::RefPtr<engine::Browser> browser,
      engine::RefPtr<engine::Frame> frame,
      engine::RefPtr<engine::Request> request, bool is_navigation,
      bool is_download, const std::string& request_initiator,
      bool& disable_default_handling) override;
  void OnRenderProcessTerminated(engine::RefPtr<engine::Browser> browser,
                                 engine::TerminationStatus status,
                                 int error_code,
                                 const std::string& error_string) override;

  // engine::ContextMenuHandler
  void OnBeforeContextMenu(engine::RefPtr<engine::Browser> browser,
                           engine::RefPtr<engine::Frame> frame,
                           const engine::ContextMenuParams& params,
                           engine::MenuModel* model) override;

  // engine::LoadHandler
  void OnLoadError(engine::RefPtr<engine::Browser> browser,
                   engine::RefPtr<engine::Frame> frame,
                   engine::ErrorCode error_code, const std::string& error_text,
                   const std::string& failed_url,
                   const std::string& failed_method) override;
  void OnLoadEnd(engine::RefPtr<engine::Browser> browser,
                 engine::RefPtr<engine::Frame> frame) override;

  // engine::ResourceRequestHandler
  engine::RefPtr<engine::ResourceHandler> GetResourceHandler(
      engine::RefPtr<engine::Browser> browser,
      engine::RefPtr<engine::Frame> frame,
      engine::RefPtr<engine::Request> request) override;

 private:
  void SetUpMessageRouter();
  void TearDownMessageRouter();
  // The hidden page's document is gone: nothing it was asked still comes,
  // and no event goes to it until its next document has loaded.
  void ForgetTestMonitorPage();
  void RunAfterFirstLoad(const engine::RefPtr<engine::Browser>& browser,
                         const engine::RefPtr<engine::Frame>& frame);

  const std::string name_;
  const std::string start_url_;
  const bool is_main_;
  const bool is_testmonitor_;
  const MessageHandlerFactory create_handlers_;
  std::function<void()> after_first_load_;
  engine::RefPtr<engine::MessageRouterBrowserSide> message_router_;
  MessageHandlerList message_handlers_;
  WebProcessRecovery recovery_;
  ReconnectWatch reconnect_;
};

}  // namespace kiosk

#endif  // KIOSK_CLIENT_KIOSK_H_
