#include "fake_engine_harness.h"

#include <glib.h>

#include "engine/browser_host.h"
#include "engine/fake/fake_frame.h"
#include "engine/message_router_config.h"
#include "engine/thread.h"
#include "support/ui_loop.h"

namespace engine_contract {

FakeEngineHarness::Threads::Threads() { engine::StartThreads(); }

FakeEngineHarness::Threads::~Threads() { engine::StopThreads(); }

FakeEngineHarness::FakeEngineHarness() {
  RecordingClient::ServeOrigin();  // until the engine goes
}

bool FakeEngineHarness::CreateBrowser(engine::RefPtr<RecordingClient> client,
                                      const std::string& url, bool windowless) {
  engine::WindowInfo info;
  if (windowless) info.SetAsWindowless(nullptr);
  return engine::BrowserHost::CreateBrowser(info, client, url,
                                            engine::BrowserSettings());
}

bool FakeEngineHarness::RunUntil(const std::function<bool()>& done) {
  // Answers may come from worker threads, so an empty queue is not yet the
  // end: the bound is the generous one of the unit tests' UI loop.
  test_support::RunUntil([&] {
    engine_.RunPending();
    test_support::RunReadyUiTasks();
    return done();
  });
  return done();
}

bool FakeEngineHarness::WaitForPage(const RecordingClient& client,
                                    const std::string& title) {
  return RunUntil([&] { return client.browser() != nullptr; });
}

void FakeEngineHarness::QueryFromPage(RecordingClient& client,
                                      const std::string& request) {
  engine::RefPtr<engine::Browser> browser = client.browser();
  auto message = engine::ProcessMessage::Create(
      engine::MessageRouterConfig().QueryMessageName());
  engine::RefPtr<engine::ListValue> arguments = message->GetArgumentList();
  arguments->SetInt(0, 1);  // the page's one script context
  arguments->SetInt(1, next_request_id_++);
  arguments->SetString(2, request);
  arguments->SetBool(3, false);
  client.OnProcessMessageReceived(browser, browser->GetMainFrame(),
                                  engine::PID_RENDERER, message);
}

std::vector<std::string> FakeEngineHarness::PageAnswers(
    const RecordingClient& client) {
  std::vector<std::string> answers;
  auto* frame = static_cast<engine::fake::FakeFrame*>(
      client.browser()->GetMainFrame().get());
  for (const auto& message : frame->sent_messages()) {
    engine::RefPtr<engine::ListValue> reply = message->GetArgumentList();
    if (reply->GetBool(2)) {
      answers.push_back("success:" + reply->GetString(3));
    } else {
      answers.push_back("failure:" + std::to_string(reply->GetInt(3)) + ":" +
                        reply->GetString(4));
    }
  }
  return answers;
}

}  // namespace engine_contract
