#include "recording_client.h"

#include <algorithm>

#include "engine/resource_handler.h"
#include "engine/served_origins.h"
#include "engine/stream_reader.h"
#include "engine/thread.h"

namespace engine_contract {
namespace {

constexpr char kPageSuffix[] = ".html";

// The title of a page of the served origin; empty for any other URL.
std::string TitleOf(const std::string& url) {
  const std::string prefix = std::string(RecordingClient::kOrigin) + "/";
  const std::string suffix = kPageSuffix;
  if (url.compare(0, prefix.size(), prefix) != 0 ||
      url.size() <= prefix.size() + suffix.size() ||
      url.compare(url.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return std::string();
  }
  return url.substr(prefix.size(), url.size() - prefix.size() - suffix.size());
}

}  // namespace

std::string RecordingClient::PageUrl(const std::string& title) {
  return std::string(kOrigin) + "/" + title + kPageSuffix;
}

void RecordingClient::ServeOrigin() {
  engine::RegisterServedOrigin("https", "kiosk.test");
}

RecordingClient::RecordingClient()
    : router_(engine::MessageRouterBrowserSide::Create(
          engine::MessageRouterConfig())) {
  router_->AddHandler(this, false);
}

RecordingClient::~RecordingClient() { router_->RemoveHandler(this); }

bool RecordingClient::Saw(const std::string& event) const {
  return std::find(events_.begin(), events_.end(), event) != events_.end();
}

std::vector<std::string> RecordingClient::EventsFrom(
    const std::string& event) const {
  auto first = std::find(events_.begin(), events_.end(), event);
  if (first == events_.end()) first = events_.begin();
  return std::vector<std::string>(first, events_.end());
}

std::string RecordingClient::Describe(
    const engine::RefPtr<engine::Frame>& frame) {
  if (!frame || !frame->IsValid()) return "invalid";
  return frame->IsMain() ? "main" : "sub";
}

bool RecordingClient::IsOwn(
    const engine::RefPtr<engine::Browser>& browser) const {
  return browser && browser_ && browser_->IsSame(browser);
}

bool RecordingClient::OnProcessMessageReceived(
    engine::RefPtr<engine::Browser> browser,
    engine::RefPtr<engine::Frame> frame, engine::ProcessId source_process,
    engine::RefPtr<engine::ProcessMessage> message) {
  ENGINE_REQUIRE_UI_THREAD();
  if (router_->OnProcessMessageReceived(browser, frame, source_process,
                                        message)) {
    return true;
  }
  Record("message " + Describe(frame) + " " + message->GetName());
  return false;
}

void RecordingClient::OnTitleChange(engine::RefPtr<engine::Browser> browser,
                                    const std::string& title) {
  ENGINE_REQUIRE_UI_THREAD();
  Record(IsOwn(browser) ? "title " + title : "title of another browser");
}

bool RecordingClient::OnPreKeyEvent(engine::RefPtr<engine::Browser> browser,
                                    const engine::KeyEvent& event,
                                    engine::OsEvent os_event,
                                    bool* is_keyboard_shortcut) {
  ENGINE_REQUIRE_UI_THREAD();
  Record(std::string("key ") +
         (event.type == engine::KEYEVENT_KEYUP ? "up " : "down ") +
         std::to_string(event.windows_key_code));
  return false;
}

void RecordingClient::OnAfterCreated(engine::RefPtr<engine::Browser> browser) {
  ENGINE_REQUIRE_UI_THREAD();
  Record("created");
  browser_ = browser;
}

bool RecordingClient::DoClose(engine::RefPtr<engine::Browser> browser) {
  ENGINE_REQUIRE_UI_THREAD();
  Record(IsOwn(browser) ? "do-close" : "do-close of another browser");
  return refuse_close_;
}

void RecordingClient::OnBeforeClose(engine::RefPtr<engine::Browser> browser) {
  ENGINE_REQUIRE_UI_THREAD();
  Record(IsOwn(browser) ? "before-close" : "before-close of another browser");
  router_->OnBeforeClose(browser);
  closed_ = true;
  browser_ = nullptr;  // it holds this client
}

void RecordingClient::OnLoadError(engine::RefPtr<engine::Browser> browser,
                                  engine::RefPtr<engine::Frame> frame,
                                  engine::ErrorCode error_code,
                                  const std::string& error_text,
                                  const std::string& failed_url,
                                  const std::string& failed_method) {
  ENGINE_REQUIRE_UI_THREAD();
  Record("load-error " + Describe(frame) + " " + std::to_string(error_code) +
         " " + failed_method + " " + failed_url);
}

void RecordingClient::OnLoadEnd(engine::RefPtr<engine::Browser> browser,
                                engine::RefPtr<engine::Frame> frame) {
  ENGINE_REQUIRE_UI_THREAD();
  Record("load-end " + Describe(frame) + " " + frame->GetURL());
}

bool RecordingClient::OnBeforeBrowse(engine::RefPtr<engine::Browser> browser,
                                     engine::RefPtr<engine::Frame> frame,
                                     engine::RefPtr<engine::Request> request,
                                     bool user_gesture, bool is_redirect) {
  ENGINE_REQUIRE_UI_THREAD();
  Record("before-browse " + Describe(frame) + " " + request->GetURL() +
         (is_redirect ? " redirect" : ""));
  router_->OnBeforeBrowse(browser, frame);
  return false;
}

engine::ResourceRequestHandler* RecordingClient::GetResourceRequestHandler(
    engine::RefPtr<engine::Browser> browser,
    engine::RefPtr<engine::Frame> frame,
    engine::RefPtr<engine::Request> request, bool is_navigation,
    bool is_download, const std::string& request_initiator,
    bool& disable_default_handling) {
  return TitleOf(request->GetURL()).empty() ? nullptr : this;
}

void RecordingClient::OnRenderProcessTerminated(
    engine::RefPtr<engine::Browser> browser, engine::TerminationStatus status,
    int error_code, const std::string& error_string) {
  ENGINE_REQUIRE_UI_THREAD();
  Record("terminated " + std::to_string(status));
  router_->OnRenderProcessTerminated(browser);
}

engine::RefPtr<engine::ResourceHandler> RecordingClient::GetResourceHandler(
    engine::RefPtr<engine::Browser> browser,
    engine::RefPtr<engine::Frame> frame,
    engine::RefPtr<engine::Request> request) {
  ENGINE_REQUIRE_IO_THREAD();
  const std::string title = TitleOf(request->GetURL());
  if (title.empty()) return nullptr;
  return engine::MakeRef<engine::StreamResourceHandler>(
      "text/html",
      engine::StreamReader::CreateForData("<!DOCTYPE html><title>" + title +
                                          "</title><p>" + title + "</p>"));
}

bool RecordingClient::OnQuery(
    engine::RefPtr<engine::Browser> browser,
    engine::RefPtr<engine::Frame> frame, int64_t query_id,
    const std::string& request, bool persistent,
    engine::RefPtr<engine::MessageRouterBrowserSide::Callback> callback) {
  ENGINE_REQUIRE_UI_THREAD();
  Record("query " + Describe(frame) + " " + request);
  const std::string echo = "echo:";
  if (request.compare(0, echo.size(), echo) == 0) {
    callback->Success(request.substr(echo.size()));
  } else if (request == "fail") {
    callback->Failure(7, "failed");
  } else if (request == "hold") {
    held_query_ = callback;
  } else {
    return false;
  }
  return true;
}

void RecordingClient::OnQueryCanceled(engine::RefPtr<engine::Browser> browser,
                                      engine::RefPtr<engine::Frame> frame,
                                      int64_t query_id) {
  ENGINE_REQUIRE_UI_THREAD();
  Record("query-canceled");
}

}  // namespace engine_contract
