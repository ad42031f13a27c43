#ifndef TESTS_ENGINE_CONTRACT_RECORDING_CLIENT_H_
#define TESTS_ENGINE_CONTRACT_RECORDING_CLIENT_H_

#include <map>
#include <string>
#include <vector>

#include "engine/client.h"
#include "engine/display_handler.h"
#include "engine/keyboard_handler.h"
#include "engine/life_span_handler.h"
#include "engine/load_handler.h"
#include "engine/message_router_browser_side.h"
#include "engine/request_handler.h"
#include "engine/resource_request_handler.h"

namespace engine_contract {

// A client that writes down every callback of the engine, in order, as one
// line each ("created", "before-browse main URL", "title T", ...), runs a
// page-query router with a handler that records its queries, and answers
// the pages of https://kiosk.test/ itself. Callbacks on the UI thread only,
// except the resource routing, which records nothing.
class RecordingClient : public engine::Client,
                        public engine::DisplayHandler,
                        public engine::KeyboardHandler,
                        public engine::LifeSpanHandler,
                        public engine::LoadHandler,
                        public engine::RequestHandler,
                        public engine::ResourceRequestHandler,
                        public engine::MessageRouterBrowserSide::Handler {
 public:
  // The origin whose pages the client serves.
  static constexpr char kOrigin[] = "https://kiosk.test";
  // The page of that origin titled `title`.
  static std::string PageUrl(const std::string& title);
  // Declares the origin to the engine; before any browser is created.
  static void ServeOrigin();

  RecordingClient();
  ~RecordingClient() override;

  // Every event so far, and whether `event` is among them. The browser is
  // let go once closed.
  const std::vector<std::string>& events() const { return events_; }
  bool Saw(const std::string& event) const;
  // The events from the first one equal to `event` on; all when none is.
  std::vector<std::string> EventsFrom(const std::string& event) const;
  void ClearEvents() { events_.clear(); }

  engine::RefPtr<engine::Browser> browser() const { return browser_; }
  bool closed() const { return closed_; }
  // What DoClose answers; false lets the engine close.
  void set_refuse_close(bool refuse) { refuse_close_ = refuse; }
  // The answer channel of the query that asked "hold", once it came.
  engine::RefPtr<engine::MessageRouterBrowserSide::Callback> held_query()
      const {
    return held_query_;
  }

  // Client
  engine::DisplayHandler* GetDisplayHandler() override { return this; }
  engine::KeyboardHandler* GetKeyboardHandler() override { return this; }
  engine::LifeSpanHandler* GetLifeSpanHandler() override { return this; }
  engine::LoadHandler* GetLoadHandler() override { return this; }
  engine::RequestHandler* GetRequestHandler() override { return this; }
  bool OnProcessMessageReceived(
      engine::RefPtr<engine::Browser> browser,
      engine::RefPtr<engine::Frame> frame, engine::ProcessId source_process,
      engine::RefPtr<engine::ProcessMessage> message) override;

  // DisplayHandler
  void OnTitleChange(engine::RefPtr<engine::Browser> browser,
                     const std::string& title) override;
  // KeyboardHandler
  bool OnPreKeyEvent(engine::RefPtr<engine::Browser> browser,
                     const engine::KeyEvent& event, engine::OsEvent os_event,
                     bool* is_keyboard_shortcut) override;
  // LifeSpanHandler
  void OnAfterCreated(engine::RefPtr<engine::Browser> browser) override;
  bool DoClose(engine::RefPtr<engine::Browser> browser) override;
  void OnBeforeClose(engine::RefPtr<engine::Browser> browser) override;
  // LoadHandler
  void OnLoadError(engine::RefPtr<engine::Browser> browser,
                   engine::RefPtr<engine::Frame> frame,
                   engine::ErrorCode error_code, const std::string& error_text,
                   const std::string& failed_url,
                   const std::string& failed_method) override;
  void OnLoadEnd(engine::RefPtr<engine::Browser> browser,
                 engine::RefPtr<engine::Frame> frame) override;
  // RequestHandler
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
  // ResourceRequestHandler, IO thread.
  engine::RefPtr<engine::ResourceHandler> GetResourceHandler(
      engine::RefPtr<engine::Browser> browser,
      engine::RefPtr<engine::Frame> frame,
      engine::RefPtr<engine::Request> request) override;

  // MessageRouterBrowserSide::Handler: "echo:TEXT" succeeds with TEXT,
  // "fail" fails with 7, "hold" is kept unanswered.
  bool OnQuery(engine::RefPtr<engine::Browser> browser,
               engine::RefPtr<engine::Frame> frame, int64_t query_id,
               const std::string& request, bool persistent,
               engine::RefPtr<engine::MessageRouterBrowserSide::Callback>
                   callback) override;
  void OnQueryCanceled(engine::RefPtr<engine::Browser> browser,
                       engine::RefPtr<engine::Frame> frame,
                       int64_t query_id) override;

 private:
  void Record(const std::string& event) { events_.push_back(event); }
  // "main", or "sub" for a subframe; "invalid" for a frame that is gone.
  static std::string Describe(const engine::RefPtr<engine::Frame>& frame);
  // Whether the engine handed this client's own browser.
  bool IsOwn(const engine::RefPtr<engine::Browser>& browser) const;

  engine::RefPtr<engine::MessageRouterBrowserSide> router_;
  engine::RefPtr<engine::Browser> browser_;
  engine::RefPtr<engine::MessageRouterBrowserSide::Callback> held_query_;
  std::vector<std::string> events_;
  bool refuse_close_ = false;
  bool closed_ = false;
};

}  // namespace engine_contract

#endif  // TESTS_ENGINE_CONTRACT_RECORDING_CLIENT_H_
