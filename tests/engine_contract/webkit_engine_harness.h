#ifndef TESTS_ENGINE_CONTRACT_WEBKIT_ENGINE_HARNESS_H_
#define TESTS_ENGINE_CONTRACT_WEBKIT_ENGINE_HARNESS_H_

#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <vector>

#include "recording_client.h"

namespace engine_contract {

// Starts the WebKit engine once for the test program (it needs a display and
// a session bus) and shuts it down at the end; the web processes run the
// kiosk's web extension from the folder beside the program's.
bool StartWebKitEngine(int argc, char** argv);
void StopWebKitEngine();

// The contract suite's view of the WebKit engine: real web views in real
// web processes, driven from the UI loop of this process.
class WebKitEngineHarness {
 public:
  bool CreateBrowser(engine::RefPtr<RecordingClient> client,
                     const std::string& url, bool windowless);
  // Turns the UI loop until `done` holds or a bound that a loaded machine
  // starting web processes stays well within; returns `done()`.
  bool RunUntil(const std::function<bool()>& done);
  // The page titled `title` has loaded and shown its title.
  bool WaitForPage(const RecordingClient& client, const std::string& title);
  // Runs the query function in the main frame's page with `request`; the
  // page collects the answers in its title.
  void QueryFromPage(RecordingClient& client, const std::string& request);
  // What the page's query callbacks got, in order: "success:RESPONSE" or
  // "failure:CODE:MESSAGE".
  std::vector<std::string> PageAnswers(const RecordingClient& client);

  // The view of a browser of this engine.
  static WebKitWebView* ViewOf(const engine::RefPtr<engine::Browser>& browser);
};

}  // namespace engine_contract

#endif  // TESTS_ENGINE_CONTRACT_WEBKIT_ENGINE_HARNESS_H_
