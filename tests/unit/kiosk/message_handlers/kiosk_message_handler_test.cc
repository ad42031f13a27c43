#include "kiosk/message_handlers/kiosk_message_handler.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/base64.h"
#include "engine/client.h"
#include "engine/process_message.h"
#include "kiosk/browsers/browser_registry.h"
#include "kiosk/challenge/kiosk_challenge.h"
#include "kiosk/config/build_constants.h"
#include "kiosk/config/startup_url.h"
#include "page_services_test.h"
#include "support/fake_kiosk_platform.h"
#include "support/recording_callback.h"

namespace page_services_test {
namespace {

using test_support::Failure;
using test_support::InvalidParameter;
using test_support::RecordingCallback;
using test_support::Reply;
using test_support::Success;
using test_support::Unclaimed;

class KioskMessageHandlerTest : public PageServicesTest {
 protected:
  void TearDown() override {
    // No relay outlives the test in the process's queue.
    kiosk::KioskMessageHandler::FailRelaysWithoutTestMonitor();
    kiosk::SetMainBrowser(nullptr);
    kiosk::SetTestMonitorBrowser(nullptr);
    PageServicesTest::TearDown();
  }

  // Sends `request`, which must be claimed, under `query_id` and leaves its
  // answers, now or later, in the returned callback.
  engine::RefPtr<RecordingCallback> Send(int64_t query_id,
                                         const std::string& request) {
    auto callback = engine::MakeRef<RecordingCallback>();
    kiosk::JsonMessageHandler& handler = handler_;
    EXPECT_TRUE(handler.OnQuery(browser_, browser_->main_frame(), query_id,
                                request, /*persistent=*/false, callback))
        << request;
    return callback;
  }

  engine::RefPtr<engine::fake::FakeBrowser> RegisterTestMonitorBrowser() {
    engine::RefPtr<engine::fake::FakeBrowser> test_monitor =
        engine_.CreateBrowser(engine::WindowInfo(),
                              engine::MakeRef<engine::Client>(),
                              "http://testmonitor/");
    kiosk::SetTestMonitorBrowser(test_monitor);
    kiosk::SetTestMonitorPageReady(true);
    return test_monitor;
  }

  // The hidden page's shell has loaded.
  static void MakeTestMonitorPageReady() {
    kiosk::SetTestMonitorPageReady(true);
    kiosk::KioskMessageHandler::DeliverWaitingRelays();
  }

  static std::string Relay(const std::string& event) {
    return "kiosk.logTestMonitorEvent:{\"testMonitorUrl\":\"u\",\"event\":\"" +
           event + "\"}";
  }

  // The events that reached the hidden page and the identifiers they came
  // under.
  static std::vector<std::pair<std::string, int>> Relayed(
      const engine::RefPtr<engine::fake::FakeBrowser>& test_monitor) {
    std::vector<std::pair<std::string, int>> relayed;
    for (const auto& message : test_monitor->main_frame()->sent_messages()) {
      relayed.emplace_back(message->GetArgumentList()->GetString(1),
                           message->GetArgumentList()->GetInt(2));
    }
    return relayed;
  }

  static std::string Answer(int64_t query_id, bool success) {
    return "kiosk.loggedTestMonitorEvent:{\"query_id\":" +
           std::to_string(query_id) +
           ",\"success\":" + (success ? "true" : "false") + "}";
  }

  kiosk::KioskMessageHandler handler_;
};

TEST_F(KioskMessageHandlerTest, AnswersAtOnce) {
  struct Case {
    std::string request;
    Reply reply;
  };
  const Case cases[] = {
      {"kiosk.version", Success("\"v3.53.6.200186\"")},
      {"kiosk.version:[1]", Success("\"v3.53.6.200186\"")},
      {"kiosk.platformVersion", Success("\"v3.53.6 #2e0252c #186\"")},
      {"kiosk.isKioskEnabled", Success("true")},
      {"kiosk.isKioskEnabled:{\"any\":1}", Success("true")},
      // No site is waited for.
      {"kiosk.reconnectState",
       Success("{\"formSubmission\":false,\"nextCheckSeconds\":null,"
               "\"siteAnswers\":false,\"waiting\":false}")},
      {"kiosk.reconnectNow", Success("false")},
      {"kiosk.accessibilityMode:1", InvalidParameter("1")},
      {"kiosk.accessibilityMode", InvalidParameter("null")},
      {"kiosk.accessibilityMode:\"true\"", InvalidParameter("\"true\"")},
      {"kiosk.challengeKiosk:{\"challenge\":\"\",\"iv\":\"\"}",
       Success("\"\"")},
      {"kiosk.challengeKiosk:{\"challenge\":\"@\",\"iv\":\"@\"}",
       Success("\"\"")},
      {"kiosk.challengeKiosk", InvalidParameter("null")},
      {"kiosk.challengeKiosk:{\"challenge\":\"c\"}",
       InvalidParameter("{\"challenge\":\"c\"}")},
      {"kiosk.challengeKiosk:{\"challenge\":1,\"iv\":\"v\"}",
       InvalidParameter("{\"challenge\":1,\"iv\":\"v\"}")},
      {"kiosk.challengeKiosk:[\"c\",\"v\"]", InvalidParameter("[\"c\",\"v\"]")},
      {"kiosk.logTestMonitorEvent:{\"event\":\"e\"}",
       InvalidParameter("{\"event\":\"e\"}")},
      {"kiosk.logTestMonitorEvent:{\"testMonitorUrl\":\"u\",\"event\":{}}",
       InvalidParameter("{\"event\":{},\"testMonitorUrl\":\"u\"}")},
      {"kiosk.logTestMonitorEvent:[\"u\",\"e\"]",
       InvalidParameter("[\"u\",\"e\"]")},
      {"kiosk.loggedTestMonitorEvent:{\"query_id\":7.0,\"success\":true}",
       InvalidParameter("{\"query_id\":7.0,\"success\":true}")},
      {"kiosk.loggedTestMonitorEvent:{\"query_id\":7,\"success\":\"true\"}",
       InvalidParameter("{\"query_id\":7,\"success\":\"true\"}")},
      {"kiosk.loggedTestMonitorEvent:{\"success\":true}",
       InvalidParameter("{\"success\":true}")},
      {"kiosk.loggedTestMonitorEvent:{\"query_id\":7,\"success\":true}",
       Failure(4003, "Callback could not be found")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(c.reply, Ask(handler_, c.request));
  }
  EXPECT_TRUE(browser_->host()->close_requests().empty());
  EXPECT_TRUE(browser_->main_frame()->loaded_urls().empty());
}

TEST_F(KioskMessageHandlerTest, LeavesOtherNamesToOtherHandlers) {
  for (const char* request :
       {"kiosk.Exit", "kiosk.", "kiosk", "storage.getItem:\"a\"",
        "kiosk.version.extra", "tts.isSpeaking"}) {
    EXPECT_EQ(Unclaimed(), Ask(handler_, request)) << request;
  }
}

TEST_F(KioskMessageHandlerTest, ClaimsWithoutAnswering) {
  engine::RefPtr<RecordingCallback> accessibility =
      Send(1, "kiosk.accessibilityMode:true");
  engine::RefPtr<RecordingCallback> home = Send(2, "kiosk.home");
  EXPECT_EQ(std::vector<std::string>{kiosk::GetStartupURL()},
            browser_->main_frame()->loaded_urls());
  EXPECT_TRUE(browser_->host()->close_requests().empty());

  test_support::FakeKioskPlatform platform;
  engine::RefPtr<RecordingCallback> clear_clipboard =
      Send(3, "kiosk.clearClipboard");
  EXPECT_EQ(std::vector<std::string>{"ClearClipboard"}, platform.calls);

  engine::RefPtr<RecordingCallback> exit = Send(4, "kiosk.exit");
  EXPECT_EQ(std::vector<bool>{false}, browser_->host()->close_requests());

  for (const auto& callback : {accessibility, home, clear_clipboard, exit}) {
    EXPECT_TRUE(callback->replies().empty());
  }
  EXPECT_TRUE(log_.HasLineStartingWith("kisok custom message exiting..."));
}

// The test program's bundle has no relaunch tool. (With one, the browser is
// asked to close and the answer is true: tests/e2e/kiosk_requests.)
TEST_F(KioskMessageHandlerTest,
       RestartsWithoutTheRelaunchToolFailAndKeepTheKiosk) {
  for (const char* request : {"kiosk.restart", "kiosk.clearcache"}) {
    EXPECT_EQ(Failure(4100, "The kiosk could not be restarted"),
              Ask(handler_, request))
        << request;
  }
  EXPECT_TRUE(browser_->host()->close_requests().empty());
  auto is_tool_error = [](const std::string& line) {
    return line.find("cannot start the relaunch tool ") == 0;
  };
  std::vector<std::string> lines = log_.Lines();
  EXPECT_EQ(2, std::count_if(lines.begin(), lines.end(), is_tool_error));
}

TEST_F(KioskMessageHandlerTest, NetworkInfoIsTheMachinesAsAJsonString) {
  char host_name[80] = {};
  ASSERT_EQ(0, gethostname(host_name, sizeof(host_name) - 1));
  Reply reply = Ask(handler_, "kiosk.networkInfo");
  ASSERT_TRUE(reply.claimed && reply.success) << reply.error_message;
  std::string text = nlohmann::json::parse(reply.response).get<std::string>();
  EXPECT_EQ(0u, text.find(std::string("Hostname: ") + host_name + "\r\n"))
      << text;
}

// What the list holds is tested in tests/unit/system_info.
TEST_F(KioskMessageHandlerTest, PsIsAnArrayOfNamesAndLogsTheRequest) {
  Reply reply = Ask(handler_, "kiosk.ps");
  ASSERT_TRUE(reply.claimed && reply.success) << reply.error_message;
  nlohmann::json list = nlohmann::json::parse(reply.response);
  ASSERT_TRUE(list.is_array());
  // This program at least.
  EXPECT_FALSE(list.empty());
  std::set<std::string> names;
  for (const nlohmann::json& name : list) {
    ASSERT_TRUE(name.is_string()) << reply.response;
    EXPECT_TRUE(names.insert(name.get<std::string>()).second) << name;
  }
  EXPECT_TRUE(log_.HasLineStartingWith("+ Request kiosk.ps"));
}

TEST_F(KioskMessageHandlerTest, ChallengeAnswersAndKeepsItsParametersOut) {
  const kiosk::ChallengeKey key =
      *kiosk::ParseChallengeKey(kiosk::kChallengeKeyHex);
  const kiosk::ChallengeVector vector = {1, 2,  3,  4,  5,  6,  7,  8,
                                         9, 10, 11, 12, 13, 14, 15, 16};
  auto base64 = [](const std::string& bytes) {
    return engine::Base64Encode(bytes.data(), bytes.size());
  };
  const std::string challenge =
      base64(kiosk::Varneth_Encrypt("\x01\x02", key, vector));
  const std::string iv = base64(std::string(vector.begin(), vector.end()));
  const std::string answer = base64(kiosk::Varneth_Encrypt("3", key, vector));

  EXPECT_EQ(Success("\"" + answer + "\""),
            Ask(handler_, "kiosk.challengeKiosk:{\"challenge\":\"" + challenge +
                              "\",\"iv\":\"" + iv + "\"}"));
  EXPECT_EQ(InvalidParameter("{\"challenge\":\"" + challenge + "\"}"),
            Ask(handler_,
                "kiosk.challengeKiosk:{\"challenge\":\"" + challenge + "\"}"));

  const std::vector<std::string> expected_log = {
      "+ Request kiosk.challengeKiosk", "Handled message: kiosk.challengeKiosk",
      "+ Request kiosk.challengeKiosk",
      "Handled message: kiosk.challengeKiosk"};
  EXPECT_EQ(expected_log, log_.Lines());
}

// No hidden page can come: the kiosk is not running or is closing (its main
// browser is not registered), or the hidden browser could not be created.
TEST_F(KioskMessageHandlerTest, RelayFailsAtOnceWhenNoHiddenPageCanCome) {
  struct Case {
    const char* what;
    std::function<void()> set_up;
  };
  const Case cases[] = {
      {"no kiosk", [] {}},
      {"no hidden browser",
       [&] {
         kiosk::SetMainBrowser(browser_);
         kiosk::SetTestMonitorBrowserFailed();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set_up();
    log_.Clear();
    EXPECT_EQ(Failure(4001, "TestMonitor background browser doesn't exist"),
              Ask(handler_, Relay("e")));
    EXPECT_TRUE(log_.HasLineStartingWith("g_testmonitor_client not exists"));
  }
  // Nothing waits under the queries' identifiers.
  for (int64_t query_id : {1, 2}) {
    EXPECT_EQ(Failure(4003, "Callback could not be found"),
              Ask(handler_, Answer(query_id, true)));
  }
}

// As the kiosk starts (no hidden browser yet) or while the hidden page is
// loaded again, relayed events wait; once the page is ready they reach it
// in the order they came and their queries wait for its reports.
TEST_F(KioskMessageHandlerTest, RelaysWaitForTheHiddenPageAndReachItInOrder) {
  for (const bool hidden_browser_exists : {false, true}) {
    SCOPED_TRACE(hidden_browser_exists ? "its page loads" : "no browser yet");
    log_.Clear();
    kiosk::SetMainBrowser(browser_);
    engine::RefPtr<engine::fake::FakeBrowser> test_monitor;
    if (hidden_browser_exists) {
      test_monitor = RegisterTestMonitorBrowser();
      kiosk::SetTestMonitorPageReady(false);
    }
    engine::RefPtr<RecordingCallback> first = Send(41, Relay("one"));
    engine::RefPtr<RecordingCallback> second = Send(42, Relay("two"));
    EXPECT_TRUE(
        log_.HasLineStartingWith("Event 42 waits for the test-monitor page"));
    // Not ready yet: nothing goes.
    kiosk::KioskMessageHandler::DeliverWaitingRelays();
    if (!test_monitor) {
      test_monitor = RegisterTestMonitorBrowser();
      kiosk::SetTestMonitorPageReady(false);
    }
    EXPECT_TRUE(Relayed(test_monitor).empty());

    MakeTestMonitorPageReady();
    engine::RefPtr<RecordingCallback> third = Send(43, Relay("three"));
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{
                  {"one", 41}, {"two", 42}, {"three", 43}}),
              Relayed(test_monitor));
    EXPECT_TRUE(log_.HasLineStartingWith(
        "The test-monitor page is ready; relaying 2 waiting events"));

    for (const auto& callback : {first, second, third}) {
      EXPECT_TRUE(callback->replies().empty());
    }
    EXPECT_EQ(Success("true"), Ask(handler_, Answer(42, true)));
    EXPECT_EQ(std::vector<Reply>{Success("true")}, second->replies());
    kiosk::KioskMessageHandler::FailUnreportedRelays();
    kiosk::SetTestMonitorBrowser(nullptr);
  }
}

// A waiting event whose query ended (its page navigated or its web process
// ended) never reaches the hidden page.
TEST_F(KioskMessageHandlerTest, EndedQueryTakesItsWaitingEventAlong) {
  kiosk::SetMainBrowser(browser_);
  engine::RefPtr<RecordingCallback> dropped = Send(51, Relay("dropped"));
  engine::RefPtr<RecordingCallback> kept = Send(52, Relay("kept"));
  handler_.OnQueryCanceled(browser_, browser_->main_frame(), 51);

  engine::RefPtr<engine::fake::FakeBrowser> test_monitor =
      RegisterTestMonitorBrowser();
  kiosk::SetTestMonitorPageReady(false);
  MakeTestMonitorPageReady();
  EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"kept", 52}}),
            Relayed(test_monitor));
  EXPECT_TRUE(dropped->replies().empty());
}

// The hidden browser could not be created after the events began to wait.
TEST_F(KioskMessageHandlerTest, WaitingRelaysFailWhenNoHiddenPageCanCome) {
  kiosk::SetMainBrowser(browser_);
  engine::RefPtr<RecordingCallback> first = Send(61, Relay("e"));
  engine::RefPtr<RecordingCallback> second = Send(62, Relay("e"));
  kiosk::SetTestMonitorBrowserFailed();
  kiosk::KioskMessageHandler::FailRelaysWithoutTestMonitor();
  kiosk::KioskMessageHandler::FailRelaysWithoutTestMonitor();

  const Reply no_test_monitor =
      Failure(4001, "TestMonitor background browser doesn't exist");
  EXPECT_EQ(std::vector<Reply>{no_test_monitor}, first->replies());
  EXPECT_EQ(std::vector<Reply>{no_test_monitor}, second->replies());
  EXPECT_EQ(Failure(4003, "Callback could not be found"),
            Ask(handler_, Answer(61, true)));
}

// A page that relays without pause while the hidden page is away: beyond
// the cap each event fails at once, and every one is answered.
TEST_F(KioskMessageHandlerTest, RelaysBeyondTheCapFailAtOnce) {
  kiosk::SetMainBrowser(browser_);
  const int64_t cap = kiosk::WaitingRelays::kMaxRelays;
  std::vector<engine::RefPtr<RecordingCallback>> waiting;
  for (int64_t query_id = 1; query_id <= cap; ++query_id) {
    waiting.push_back(Send(query_id, Relay("e")));
  }
  engine::RefPtr<RecordingCallback> refused = Send(cap + 1, Relay("e"));
  EXPECT_EQ(std::vector<Reply>{Failure(
                4002, "No connection could be made to TestMonitor")},
            refused->replies());
  EXPECT_TRUE(log_.HasLineStartingWith(
      "Event 1001 not relayed: the events waiting for the test-monitor page "
      "are at their limit (1000 events, 64 MiB)"));

  engine::RefPtr<engine::fake::FakeBrowser> test_monitor =
      RegisterTestMonitorBrowser();
  kiosk::SetTestMonitorPageReady(false);
  MakeTestMonitorPageReady();
  EXPECT_EQ(size_t(cap), Relayed(test_monitor).size());
  for (const auto& callback : waiting) {
    ASSERT_TRUE(callback->replies().empty());
  }
  kiosk::KioskMessageHandler::FailUnreportedRelays();
  for (const auto& callback : waiting) {
    ASSERT_EQ(1u, callback->replies().size());
  }
}

// The hidden page that was to report them is gone: every waiting query
// fails once, and a late report finds none of them.
TEST_F(KioskMessageHandlerTest, FailedUnreportedRelaysAreAnsweredOnce) {
  RegisterTestMonitorBrowser();
  const std::string event =
      "kiosk.logTestMonitorEvent:{\"testMonitorUrl\":\"u\",\"event\":\"e\"}";
  engine::RefPtr<RecordingCallback> first = Send(31, event);
  engine::RefPtr<RecordingCallback> second = Send(32, event);

  kiosk::KioskMessageHandler::FailUnreportedRelays();
  kiosk::KioskMessageHandler::FailUnreportedRelays();

  const Reply unreachable =
      Failure(4002, "No connection could be made to TestMonitor");
  EXPECT_EQ(std::vector<Reply>{unreachable}, first->replies());
  EXPECT_EQ(std::vector<Reply>{unreachable}, second->replies());
  EXPECT_EQ(Failure(4003, "Callback could not be found"),
            Ask(handler_, Answer(31, true)));
}

TEST_F(KioskMessageHandlerTest, RelaysEventsAndCompletesTheWaitingQueries) {
  engine::RefPtr<engine::fake::FakeBrowser> test_monitor =
      RegisterTestMonitorBrowser();
  engine::RefPtr<RecordingCallback> first =
      Send(7,
           "kiosk.logTestMonitorEvent:{\"testMonitorUrl\":\"https://m/\","
           "\"event\":\"{\\\"a\\\":1}\"}");
  engine::RefPtr<RecordingCallback> second = Send(
      8, "kiosk.logTestMonitorEvent:{\"testMonitorUrl\":\"\",\"event\":\"\"}");
  EXPECT_TRUE(log_.HasLineStartingWith("g_testmonitor_client exists"));

  const auto& sent = test_monitor->main_frame()->sent_messages();
  ASSERT_EQ(2u, sent.size());
  struct Expected {
    std::string url;
    std::string event;
    int query_id;
  };
  const Expected expected[] = {{"https://m/", "{\"a\":1}", 7}, {"", "", 8}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ("logTestMonitorEvent", sent[i]->GetName());
    engine::RefPtr<engine::ListValue> arguments = sent[i]->GetArgumentList();
    ASSERT_EQ(3u, arguments->GetSize());
    EXPECT_EQ(expected[i].url, arguments->GetString(0));
    EXPECT_EQ(expected[i].event, arguments->GetString(1));
    EXPECT_EQ(expected[i].query_id, arguments->GetInt(2));
  }
  EXPECT_TRUE(first->replies().empty());
  EXPECT_TRUE(second->replies().empty());

  // Answers in another order than the events; the waiting query first.
  EXPECT_EQ(Success("true"), Ask(handler_, Answer(8, true)));
  EXPECT_EQ(std::vector<Reply>{Success("true")}, second->replies());
  EXPECT_EQ(Success("true"), Ask(handler_, Answer(7, false)));
  EXPECT_EQ(std::vector<Reply>{Failure(
                4002, "No connection could be made to TestMonitor")},
            first->replies());

  // Each waiting query is answered once.
  EXPECT_EQ(Failure(4003, "Callback could not be found"),
            Ask(handler_, Answer(7, true)));
  EXPECT_EQ(1u, first->replies().size());
  // Nothing went to the requesting page's own renderer.
  EXPECT_TRUE(browser_->main_frame()->sent_messages().empty());
}

TEST_F(KioskMessageHandlerTest, AnyHandlerCompletesARelayedQuery) {
  RegisterTestMonitorBrowser();
  engine::RefPtr<RecordingCallback> waiting = Send(
      21,
      "kiosk.logTestMonitorEvent:{\"testMonitorUrl\":\"u\",\"event\":\"e\"}");
  kiosk::KioskMessageHandler other_browsers_handler;
  EXPECT_EQ(Success("true"), Ask(other_browsers_handler, Answer(21, true)));
  EXPECT_EQ(std::vector<Reply>{Success("true")}, waiting->replies());
}

TEST_F(KioskMessageHandlerTest, LargeIdentifiersTravelAsTheirLow32Bits) {
  engine::RefPtr<engine::fake::FakeBrowser> test_monitor =
      RegisterTestMonitorBrowser();
  const int64_t query_id = (int64_t{1} << 32) + 0x80000005;
  engine::RefPtr<RecordingCallback> waiting = Send(
      query_id,
      "kiosk.logTestMonitorEvent:{\"testMonitorUrl\":\"u\",\"event\":\"e\"}");
  const auto& sent = test_monitor->main_frame()->sent_messages();
  ASSERT_EQ(1u, sent.size());
  const int32_t low_bits = sent[0]->GetArgumentList()->GetInt(2);
  EXPECT_EQ(static_cast<int32_t>(0x80000005u), low_bits);

  EXPECT_EQ(Failure(4003, "Callback could not be found"),
            Ask(handler_, Answer(low_bits, true)));
  EXPECT_TRUE(waiting->replies().empty());
  EXPECT_EQ(Success("true"), Ask(handler_, Answer(query_id, true)));
  EXPECT_EQ(std::vector<Reply>{Success("true")}, waiting->replies());
}

}  // namespace
}  // namespace page_services_test
