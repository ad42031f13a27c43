#ifndef TESTS_ENGINE_CONTRACT_FAKE_ENGINE_HARNESS_H_
#define TESTS_ENGINE_CONTRACT_FAKE_ENGINE_HARNESS_H_

#include <functional>
#include <string>
#include <vector>

#include "engine/fake/fake_engine.h"
#include "recording_client.h"

namespace engine_contract {

// The contract suite's view of the fake engine. The fake has no pages: what
// a page's script would do is sent as its web process would send it, and
// what reaches the page is read from what the frame was sent.
class FakeEngineHarness {
 public:
  FakeEngineHarness();
  FakeEngineHarness(const FakeEngineHarness&) = delete;
  FakeEngineHarness& operator=(const FakeEngineHarness&) = delete;

  bool CreateBrowser(engine::RefPtr<RecordingClient> client,
                     const std::string& url, bool windowless);
  // Runs the engine's queue and the UI loop until `done` holds or a
  // generous bound passes; returns `done()`.
  bool RunUntil(const std::function<bool()>& done);
  // The page titled `title` can run script: with no pages, at once.
  bool WaitForPage(const RecordingClient& client, const std::string& title);
  // As the main frame's script calls the query function with `request`.
  void QueryFromPage(RecordingClient& client, const std::string& request);
  // What the page's query callbacks got, in order: "success:RESPONSE" or
  // "failure:CODE:MESSAGE".
  std::vector<std::string> PageAnswers(const RecordingClient& client);

 private:
  // The engine's threads, around the engine and its browsers.
  struct Threads {
    Threads();
    ~Threads();
  };

  Threads threads_;
  engine::fake::FakeEngine engine_;
  int next_request_id_ = 1;
};

}  // namespace engine_contract

#endif  // TESTS_ENGINE_CONTRACT_FAKE_ENGINE_HARNESS_H_
