/*
 * Starts and stops the engine for the test program and drives real web views for the contract
 * suite. Waiting means turning the UI loop in RunUntil until the events recorded by the client
 * satisfy a condition. Query answers travel back through the page title: QueryFromPage injects a
 * script that writes them there, the client records the title change, and PageAnswers parses the
 * recorded events.
 */
#include "webkit_engine_harness.h"

#include <glib.h>

#include "engine/browser_host.h"
#include "engine/engine.h"
#include "engine/message_router_config.h"
#include "engine/webkit/webkit_backend.h"
#include "engine/webkit/webkit_browser.h"
#include "support/ui_loop.h"

namespace engine_contract {
namespace {

// Web processes start slowly on a loaded machine; nothing here takes long
// once they run.
constexpr gint64 kWaitBound = 60 * G_USEC_PER_SEC;

// Marks the titles that QueryFromPage's script sets, so that PageAnswers can tell them from a
// page's own title.
constexpr char kAnswersPrefix[] = "answers:";

}  // namespace

bool StartWebKitEngine(int argc, char** argv) {
  engine::webkit::UseWebKitEngine();
  RecordingClient::ServeOrigin();
  return engine::Initialize(engine::MainArgs(argc, argv), engine::Settings(),
                            nullptr);
}

void StopWebKitEngine() { engine::Shutdown(); }

bool WebKitEngineHarness::CreateBrowser(engine::RefPtr<RecordingClient> client,
                                        const std::string& url,
                                        bool windowless) {
  engine::WindowInfo info;
  if (windowless) info.SetAsWindowless(nullptr);
  return engine::BrowserHost::CreateBrowser(info, client, url,
                                            engine::BrowserSettings());
}

bool WebKitEngineHarness::RunUntil(const std::function<bool()>& done) {
  const gint64 deadline = g_get_monotonic_time() + kWaitBound;
  while (!done() && g_get_monotonic_time() < deadline) {
    // Never blocks for long: an answer may come from a worker thread
    // without waking the loop.
    test_support::RunReadyUiTasks();
    // One millisecond between turns keeps the wait from spinning a core.
    g_usleep(1000);
  }
  // Asked once more, so a condition met during the last turn counts even when the deadline has
  // passed.
  return done();
}

bool WebKitEngineHarness::WaitForPage(const RecordingClient& client,
                                      const std::string& title) {
  // Its title and its load end come in either order.
  return RunUntil([&] {
    return client.Saw("title " + title) &&
           client.Saw("load-end main " + RecordingClient::PageUrl(title));
  });
}

void WebKitEngineHarness::QueryFromPage(RecordingClient& client,
                                        const std::string& request) {
  // Escapes quotes and backslashes, since the request lands inside a double-quoted script string.
  gchar* quoted = g_strescape(request.c_str(), nullptr);
  const engine::MessageRouterConfig config;
  const std::string script =
      "(function () {"
      "  window.answers = window.answers || [];"
      "  function show(answer) {"
      "    answers.push(answer);"
      "    document.title = '" +
      std::string(kAnswersPrefix) +
      "' + answers.join('|');"
      "  }"
      "  " +
      config.js_query_function + "({request: \"" + quoted +
      "\","
      "    onSuccess: function (r) { show('success:' + r); },"
      "    onFailure: function (c, m) { show('failure:' + c + ':' + m); }});"
      "})();";
  g_free(quoted);
  // Returns before the script has run and reports no result, so callers wait with RunUntil for its
  // effects.
  webkit_web_view_evaluate_javascript(ViewOf(client.browser()), script.c_str(),
                                      -1, nullptr, nullptr, nullptr, nullptr,
                                      nullptr);
}

std::vector<std::string> WebKitEngineHarness::PageAnswers(
    const RecordingClient& client) {
  const std::string prefix = std::string("title ") + kAnswersPrefix;
  // The page's list grows with each answer and every title carries all of it, so the latest title
  // suffices: "title answers:success:a|failure:7:m" gives "success:a" and "failure:7:m".
  std::string last;
  for (const std::string& event : client.events()) {
    if (event.compare(0, prefix.size(), prefix) == 0) {
      last = event.substr(prefix.size());
    }
  }
  std::vector<std::string> answers;
  gchar** parts = g_strsplit(last.c_str(), "|", -1);
  for (gchar** part = parts; *part; ++part) {
    if (**part) answers.push_back(*part);
  }
  g_strfreev(parts);
  return answers;
}

WebKitWebView* WebKitEngineHarness::ViewOf(
    const engine::RefPtr<engine::Browser>& browser) {
  // The cast is unchecked: the browser must be non-null and come from this engine.
  return static_cast<engine::webkit::WebKitBrowser*>(browser.get())->view();
}

}  // namespace engine_contract
