#include "kiosk/client_kiosk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/browser_host.h"
#include "engine/fake/fake_engine.h"
#include "engine/fake/fake_frame.h"
#include "engine/fake/fake_menu_model.h"
#include "engine/thread.h"
#include "kiosk/app_browser_kiosk.h"
#include "kiosk/browsers/browser_registry.h"
#include "kiosk/lockdown/kiosk_window.h"
#include "shared/client_manager.h"
#include "support/fake_kiosk_platform.h"
#include "support/log_capture.h"
#include "support/ui_loop.h"
#include "test_shell_platform.h"

namespace kiosk {
namespace {

constexpr char kErrorPage[] = "https://kiosk.lumora.invalid/error.html";

// The kiosk's start-up on the fake engine, with its browsers closed at the
// end.
class KioskStartUpTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::StartThreads();
    engine::MakeRef<BrowserApp>()->OnContextInitialized();
    engine_.RunPending();
    main_ =
        engine_.FindByStartURL("https://kiosk.lumora.invalid/bootstrap.html");
    ASSERT_TRUE(main_);
  }
  void TearDown() override {
    // A query left waiting holds its browser through the router that the
    // browser's client owns; closing ends the router and that cycle.
    const std::vector<engine::RefPtr<engine::fake::FakeBrowser>> browsers =
        engine_.browsers();
    for (const auto& browser : browsers) browser->GetHost()->CloseBrowser(true);
    engine_.RunPending();
    SetMainBrowser(nullptr);
    SetTestMonitorBrowser(nullptr);
    delete session;
    session = nullptr;
    engine::StopThreads();
  }

  static Client* ClientOf(const engine::RefPtr<engine::fake::FakeBrowser>& b) {
    return static_cast<Client*>(b->client().get());
  }

  shared::TestShellPlatform platform_;
  test_support::FakeKioskPlatform kiosk_platform_;
  engine::fake::FakeEngine engine_;
  shared::ClientManager manager_;
  engine::RefPtr<engine::fake::FakeBrowser> main_;
};

// The hidden browser is created once, after the start page has loaded or
// failed to, and not for a subframe's load.
class HiddenBrowserStartTest : public KioskStartUpTest,
                               public testing::WithParamInterface<bool> {};

TEST_P(HiddenBrowserStartTest, FollowsTheStartPageOnce) {
  const bool start_page_fails = GetParam();
  ClientOf(main_)->OnLoadEnd(main_, main_->AddSubframe());
  engine_.RunPending();
  ASSERT_EQ(1u, engine_.browsers().size());

  if (start_page_fails) {
    test_support::LogCapture quiet;
    ClientOf(main_)->OnLoadError(
        main_, main_->main_frame(), engine::ERR_FAILED, "failed",
        "https://kiosk.lumora.invalid/bootstrap.html", "GET");
  } else {
    main_->FinishLoad();
  }
  engine_.RunPending();
  auto hidden = engine_.FindByStartURL("http://testmonitor/");
  ASSERT_TRUE(hidden);
  EXPECT_TRUE(hidden->window_info().windowless_rendering_enabled);
  EXPECT_TRUE(ClientOf(hidden)->is_testmonitor());
  EXPECT_TRUE(GetTestMonitorBrowser()->IsSame(hidden));

  main_->FinishLoad();
  engine_.RunPending();
  EXPECT_EQ(2u, engine_.browsers().size());
}

// The hidden browser is asked for as the start page loads; when the kiosk
// is asked to quit before it has been created, it must not outlive the
// main one.
TEST_F(KioskStartUpTest, HiddenBrowserCreatedAfterTheCloseClosesToo) {
  main_->GetHost()->CloseBrowser(true);
  engine_.RunPending();
  ASSERT_FALSE(GetMainBrowser());

  engine::WindowInfo windowless;
  windowless.SetAsWindowless(nullptr);
  engine::BrowserHost::CreateBrowser(
      windowless,
      engine::MakeRef<Client>(kTestMonitorClientName, "http://testmonitor/"),
      "http://testmonitor/", engine::BrowserSettings());
  engine_.RunPending();
  auto hidden = engine_.FindByStartURL("http://testmonitor/");
  ASSERT_TRUE(hidden);
  EXPECT_TRUE(hidden->host()->is_closed());
  EXPECT_FALSE(GetTestMonitorBrowser());
  EXPECT_EQ(0u, manager_.browser_count());
}

INSTANTIATE_TEST_SUITE_P(StartPage, HiddenBrowserStartTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Failed" : "Loaded";
                         });

// Both browsers of the kiosk, as after start-up.
class ClientKioskTest : public KioskStartUpTest {
 protected:
  void SetUp() override {
    KioskStartUpTest::SetUp();
    main_->FinishLoad();
    engine_.RunPending();
    hidden_ = engine_.FindByStartURL("http://testmonitor/");
    ASSERT_TRUE(hidden_);
    hidden_->FinishLoad();
  }

  engine::RefPtr<engine::fake::FakeBrowser> hidden_;
};

TEST_F(ClientKioskTest, CreatedBrowsersAreRegisteredAndListed) {
  EXPECT_TRUE(GetMainBrowser()->IsSame(main_));
  EXPECT_TRUE(GetTestMonitorBrowser()->IsSame(hidden_));
  EXPECT_EQ(2u, manager_.browser_count());
}

TEST_F(ClientKioskTest, ClosingTheMainBrowserClosesBothThenQuits) {
  main_->host()->CloseBrowser(false);
  engine_.RunPending();
  EXPECT_EQ(std::vector<bool>{false}, hidden_->host()->close_requests());
  EXPECT_TRUE(main_->host()->is_closed());
  EXPECT_TRUE(hidden_->host()->is_closed());
  EXPECT_EQ(0u, manager_.browser_count());
  EXPECT_TRUE(engine_.quit_requested());
  EXPECT_FALSE(GetMainBrowser());
  EXPECT_FALSE(GetTestMonitorBrowser());
}

TEST_F(ClientKioskTest, OnlyTheMainBrowserIsLockedDownUntilItCloses) {
  EXPECT_EQ(
      (std::vector<std::string>{"EnterFullScreen", "InstallScreenLockMonitor",
                                "CreateAssessmentSession ", "begin"}),
      kiosk_platform_.calls);
  kiosk_platform_.calls.clear();

  main_->host()->CloseBrowser(false);
  engine_.RunPending();

  EXPECT_EQ(
      (std::vector<std::string>{"ExitFullScreen", "end", "ClearClipboard"}),
      kiosk_platform_.calls);
}

TEST_F(ClientKioskTest, KeysReachTheScreenshotShieldAndAreNeverConsumed) {
  engine::KeyEvent chord;
  chord.type = engine::KEYEVENT_RAWKEYDOWN;
  chord.modifiers =
      engine::EVENTFLAG_SHIFT_DOWN | engine::EVENTFLAG_COMMAND_DOWN;
  bool is_shortcut = false;
  EXPECT_FALSE(
      ClientOf(main_)->OnPreKeyEvent(main_, chord, nullptr, &is_shortcut));
  EXPECT_EQ(2, kiosk_platform_.LayersOf(main_->GetHost()->GetWindowHandle()));
}

TEST_F(ClientKioskTest, MainClosingWithoutTestMonitorStillShutsDown) {
  SetTestMonitorBrowser(nullptr);
  main_->host()->CloseBrowser(false);
  engine_.RunPending();
  EXPECT_TRUE(hidden_->host()->close_requests().empty());
  EXPECT_TRUE(main_->host()->is_closed());
  EXPECT_FALSE(GetMainBrowser());
  EXPECT_FALSE(engine_.quit_requested());  // the hidden one is still open
}

TEST_F(ClientKioskTest, LoadErrorOfAnyFrameShowsTheErrorPage) {
  for (const auto& browser : {main_, hidden_}) {
    auto subframe = browser->AddSubframe();
    ClientOf(browser)->OnLoadError(browser, subframe, engine::ERR_ABORTED,
                                   "aborted", "http://127.0.0.1:1/", "GET");
    ClientOf(browser)->OnLoadError(browser, browser->main_frame(),
                                   engine::ERR_NAME_NOT_RESOLVED, "dns",
                                   "https://example.invalid/", "GET");
    EXPECT_EQ((std::vector<std::string>{kErrorPage, kErrorPage}),
              browser->main_frame()->loaded_urls());
  }
}

TEST_F(ClientKioskTest, FailingErrorPageIsNotLoadedAgain) {
  ClientOf(main_)->OnLoadError(main_, main_->main_frame(),
                               engine::ERR_FILE_NOT_FOUND, "missing",
                               kErrorPage, "GET");
  EXPECT_TRUE(main_->main_frame()->loaded_urls().empty());
}

TEST_F(ClientKioskTest, ContextMenuIsAlwaysEmpty) {
  engine::fake::FakeMenuModel model(5);
  ClientOf(main_)->OnBeforeContextMenu(main_, main_->main_frame(),
                                       engine::ContextMenuParams(), &model);
  EXPECT_EQ(0u, model.GetCount());
}

TEST_F(ClientKioskTest, TitleReachesOnlyTheWindowedBrowser) {
  ClientOf(main_)->OnTitleChange(main_, "Lumora");
  ClientOf(hidden_)->OnTitleChange(hidden_, "Lumora test monitor");
  ASSERT_EQ(1u, platform_.titles.size());
  EXPECT_EQ("Lumora", platform_.titles.begin()->second);
}

TEST_F(ClientKioskTest, HiddenViewIsOnePixelAndNavigationsGoOn) {
  engine::Rect rect{5, 5, 800, 600};
  ClientOf(hidden_)->GetViewRect(hidden_, rect);
  EXPECT_EQ(0, rect.x);
  EXPECT_EQ(0, rect.y);
  EXPECT_EQ(1, rect.width);
  EXPECT_EQ(1, rect.height);
  auto request = engine::MakeRef<engine::Request>("https://example.com/", "GET",
                                                  engine::RT_MAIN_FRAME);
  EXPECT_FALSE(ClientOf(main_)->OnBeforeBrowse(main_, main_->main_frame(),
                                               request, true, false));
}

engine::RefPtr<engine::ProcessMessage> Query(const std::string& request,
                                             int request_id = 7) {
  auto message = engine::ProcessMessage::Create("cefQueryMsg");
  message->GetArgumentList()->SetInt(0, 1);  // context
  message->GetArgumentList()->SetInt(1, request_id);
  message->GetArgumentList()->SetString(2, request);
  message->GetArgumentList()->SetBool(3, false);
  return message;
}

TEST_F(ClientKioskTest, MainClientRoutesQueriesToItsHandlers) {
  auto frame = main_->main_frame();
  EXPECT_TRUE(ClientOf(main_)->OnProcessMessageReceived(
      main_, frame, engine::PID_RENDERER, Query("abc:1")));
  test_support::RunUntil([&] { return !frame->sent_messages().empty(); });
  ASSERT_EQ(1u, frame->sent_messages().size());
  auto reply = frame->sent_messages()[0]->GetArgumentList();
  EXPECT_EQ(7, reply->GetInt(1));
  EXPECT_FALSE(reply->GetBool(2));
  EXPECT_EQ(-1, reply->GetInt(3));
  EXPECT_EQ("The query has been canceled", reply->GetString(4));
}

TEST_F(ClientKioskTest, ClosedMainClientRoutesNothing) {
  main_->host()->CloseBrowser(false);
  engine_.RunPending();
  EXPECT_FALSE(ClientOf(main_)->OnProcessMessageReceived(
      main_, main_->main_frame(), engine::PID_RENDERER, Query("abc:1")));
}

// The router's answers to `frame`, in the order sent; the relayed events
// that the hidden page also receives are left out.
std::vector<engine::RefPtr<engine::ListValue>> RepliesTo(
    const engine::RefPtr<engine::fake::FakeFrame>& frame) {
  std::vector<engine::RefPtr<engine::ListValue>> replies;
  for (const auto& message : frame->sent_messages()) {
    if (message->GetName() == "cefQueryMsg") {
      replies.push_back(message->GetArgumentList());
    }
  }
  return replies;
}

// The hidden page reaches no native service but its report: not even the
// relay itself, nor a request whose unparsable parameters the "kiosk."
// handler would have answered with 1101.
TEST_F(ClientKioskTest, TestMonitorClientDeclinesEveryOtherRequest) {
  const std::string requests[] = {
      "kiosk.version",
      "kiosk.isKioskEnabled",
      "kiosk.exit",
      "kiosk.logTestMonitorEvent:{\"testMonitorUrl\":\"u\",\"event\":\"e\"}",
      "storage.setItem:{\"key\":\"a\",\"value\":\"b\"}",
      "zoom.getZoomLevel",
      "kiosk.version:{not json",
      "kiosk.loggedTestMonitorEvents:{not json",
      "",
  };
  auto frame = hidden_->main_frame();
  int request_id = 0;
  for (const std::string& request : requests) {
    SCOPED_TRACE(request);
    ++request_id;
    EXPECT_TRUE(ClientOf(hidden_)->OnProcessMessageReceived(
        hidden_, frame, engine::PID_RENDERER, Query(request, request_id)));
    test_support::RunUntil(
        [&] { return RepliesTo(frame).size() == size_t(request_id); });
    ASSERT_EQ(size_t(request_id), RepliesTo(frame).size());
    auto reply = RepliesTo(frame).back();
    EXPECT_EQ(request_id, reply->GetInt(1));
    EXPECT_FALSE(reply->GetBool(2));
    EXPECT_EQ(-1, reply->GetInt(3));
    EXPECT_EQ("The query has been canceled", reply->GetString(4));
  }
  EXPECT_EQ(RepliesTo(frame).size(), frame->sent_messages().size());
  EXPECT_TRUE(hidden_->host()->close_requests().empty());
}

// The hidden page's report completes the test page's waiting query, and
// the reporter learns whether its report found one.
TEST_F(ClientKioskTest, TestMonitorClientReportCompletesTheWaitingQuery) {
  struct Case {
    bool success;
    const char* waiting_reply;  // "true" or the failure's code and message
  };
  const Case cases[] = {
      {true, "true"},
      {false, "4002 No connection could be made to TestMonitor"},
  };
  auto main_frame = main_->main_frame();
  auto hidden_frame = hidden_->main_frame();
  int request_id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.success);
    ++request_id;
    ClientOf(main_)->OnProcessMessageReceived(
        main_, main_frame, engine::PID_RENDERER,
        Query("kiosk.logTestMonitorEvent:{\"testMonitorUrl\":\"u\","
              "\"event\":\"e\"}",
              request_id));
    const auto& relayed = hidden_frame->sent_messages().back();
    ASSERT_EQ("logTestMonitorEvent", relayed->GetName());
    const int query_id = relayed->GetArgumentList()->GetInt(2);

    const size_t hidden_replies = RepliesTo(hidden_frame).size();
    EXPECT_TRUE(ClientOf(hidden_)->OnProcessMessageReceived(
        hidden_, hidden_frame, engine::PID_RENDERER,
        Query("kiosk.loggedTestMonitorEvent:{\"query_id\":" +
                  std::to_string(query_id) +
                  ",\"success\":" + (c.success ? "true" : "false") + "}",
              request_id)));
    test_support::RunUntil([&] {
      return RepliesTo(main_frame).size() == size_t(request_id) &&
             RepliesTo(hidden_frame).size() == hidden_replies + 1;
    });

    ASSERT_EQ(size_t(request_id), RepliesTo(main_frame).size());
    auto waiting = RepliesTo(main_frame).back();
    EXPECT_EQ(request_id, waiting->GetInt(1));
    EXPECT_EQ(c.waiting_reply, waiting->GetBool(2)
                                   ? waiting->GetString(3)
                                   : std::to_string(waiting->GetInt(3)) + " " +
                                         waiting->GetString(4));
    ASSERT_EQ(hidden_replies + 1, RepliesTo(hidden_frame).size());
    auto ack = RepliesTo(hidden_frame).back();
    EXPECT_TRUE(ack->GetBool(2));
    EXPECT_EQ("true", ack->GetString(3));
  }
}

// The report goes through the "kiosk." handler's own checks: a second
// report of the same delivery finds no waiting query, an ill-typed one is
// refused.
TEST_F(ClientKioskTest, TestMonitorClientReportsAreCheckedLikeTheMainPages) {
  struct Case {
    const char* params;
    int code;
  };
  const Case cases[] = {
      {"{\"query_id\":2147483000,\"success\":true}", 4003},
      {"{\"query_id\":7.0,\"success\":true}", 1101},
      {"{\"query_id\":7,\"success\":\"true\"}", 1101},
      {"", 1101},
  };
  auto frame = hidden_->main_frame();
  int request_id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    ++request_id;
    const std::string request =
        std::string("kiosk.loggedTestMonitorEvent") +
        (*c.params ? std::string(":") + c.params : std::string());
    ClientOf(hidden_)->OnProcessMessageReceived(
        hidden_, frame, engine::PID_RENDERER, Query(request, request_id));
    test_support::RunUntil(
        [&] { return RepliesTo(frame).size() == size_t(request_id); });
    ASSERT_EQ(size_t(request_id), RepliesTo(frame).size());
    auto reply = RepliesTo(frame).back();
    EXPECT_FALSE(reply->GetBool(2));
    EXPECT_EQ(c.code, reply->GetInt(3));
  }
}

TEST_F(ClientKioskTest, ClosedTestMonitorClientRoutesNothing) {
  main_->host()->CloseBrowser(false);
  engine_.RunPending();
  ASSERT_TRUE(hidden_->host()->is_closed());
  EXPECT_FALSE(ClientOf(hidden_)->OnProcessMessageReceived(
      hidden_, hidden_->main_frame(), engine::PID_RENDERER,
      Query("kiosk.loggedTestMonitorEvent:{\"query_id\":1,"
            "\"success\":true}")));
}

TEST_F(ClientKioskTest,
       RelayAnswerAfterTheAskerNavigatedReachesOnlyTheAnswerer) {
  auto frame = main_->main_frame();
  Client* client = ClientOf(main_);
  client->OnProcessMessageReceived(
      main_, frame, engine::PID_RENDERER,
      Query("kiosk.logTestMonitorEvent:{\"testMonitorUrl\":\"u\","
            "\"event\":\"e\"}",
            /*request_id=*/7));
  const auto& relayed = hidden_->main_frame()->sent_messages();
  ASSERT_EQ(1u, relayed.size());
  const int query_id = relayed[0]->GetArgumentList()->GetInt(2);

  // The asking page goes away; its query ends with it.
  client->OnBeforeBrowse(
      main_, frame,
      engine::MakeRef<engine::Request>("https://example.com/", "GET",
                                       engine::RT_MAIN_FRAME),
      false, false);
  client->OnProcessMessageReceived(
      main_, frame, engine::PID_RENDERER,
      Query("kiosk.loggedTestMonitorEvent:{\"query_id\":" +
                std::to_string(query_id) + ",\"success\":true}",
            /*request_id=*/8));
  test_support::RunUntil([&] { return !frame->sent_messages().empty(); });
  engine_.RunPending();

  ASSERT_EQ(1u, frame->sent_messages().size());
  auto reply = frame->sent_messages()[0]->GetArgumentList();
  EXPECT_EQ(8, reply->GetInt(1));
  EXPECT_TRUE(reply->GetBool(2));
  EXPECT_EQ("true", reply->GetString(3));
}

// A reply as one text: the success response, or the failure's code and
// message.
std::string ReplyText(const engine::RefPtr<engine::ListValue>& reply) {
  return reply->GetBool(2)
             ? reply->GetString(3)
             : std::to_string(reply->GetInt(3)) + " " + reply->GetString(4);
}

const char kRelay[] =
    "kiosk.logTestMonitorEvent:{\"testMonitorUrl\":\"u\",\"event\":\"e\"}";

// The identifier that the hidden page reports a relayed event under.
int RelayedQueryId(const engine::RefPtr<engine::fake::FakeFrame>& hidden) {
  return hidden->sent_messages().back()->GetArgumentList()->GetInt(2);
}

std::string Report(int query_id) {
  return "kiosk.loggedTestMonitorEvent:{\"query_id\":" +
         std::to_string(query_id) + ",\"success\":true}";
}

// The page the student was on comes back once; a page that ends its
// process again soon after gets the error page instead of a loop. What the
// old page asked is dropped without an answer, even one that comes later,
// and the kiosk stays locked down and answers the new page.
TEST_F(ClientKioskTest, EndedMainPageIsLoadedAgainOnceThenTheErrorPage) {
  const std::string test_page = "https://kiosk.lumora.invalid/test.html";
  auto frame = main_->main_frame();
  auto hidden_frame = hidden_->main_frame();
  frame->set_url(test_page);
  Client* client = ClientOf(main_);
  client->OnProcessMessageReceived(main_, frame, engine::PID_RENDERER,
                                   Query(kRelay, /*request_id=*/1));
  const int relayed = RelayedQueryId(hidden_frame);
  kiosk_platform_.calls.clear();
  test_support::LogCapture log;

  main_->TerminateRenderProcess(engine::TS_PROCESS_CRASHED);
  EXPECT_EQ(std::vector<std::string>{test_page}, frame->loaded_urls());
  EXPECT_TRUE(log.HasLineStartingWith(
      "Web process of the main page ended (crashed); loading " + test_page +
      " again"));

  // The old page's relay is answered after the reload: nothing reaches
  // the new page.
  ClientOf(hidden_)->OnProcessMessageReceived(
      hidden_, hidden_frame, engine::PID_RENDERER, Query(Report(relayed)));
  client->OnProcessMessageReceived(main_, frame, engine::PID_RENDERER,
                                   Query("kiosk.isKioskEnabled", 2));
  test_support::RunUntil([&] { return !RepliesTo(frame).empty(); });
  test_support::RunReadyUiTasks();
  ASSERT_EQ(1u, RepliesTo(frame).size());
  EXPECT_EQ(2, RepliesTo(frame)[0]->GetInt(1));
  EXPECT_EQ("true", ReplyText(RepliesTo(frame)[0]));

  main_->TerminateRenderProcess(engine::TS_PROCESS_OOM);
  EXPECT_EQ((std::vector<std::string>{test_page, kErrorPage}),
            frame->loaded_urls());
  EXPECT_TRUE(log.HasLineStartingWith(
      "Web process of the main page ended (out of memory) again within 30 s; "
      "showing the error page"));
  EXPECT_TRUE(kiosk_platform_.calls.empty());
  EXPECT_TRUE(GetMainBrowser()->IsSame(main_));
}

// The main page's site cannot be reached: the error page shows, its
// requests see the waiting and load the address that failed at once, and
// that load keeps the waiting; the start page asked for ends it.
TEST_F(ClientKioskTest, UnreachableSiteIsWaitedForUntilAnotherPageIsAsked) {
  const std::string failed = "http://delivery.test/item2?token=t";
  auto frame = main_->main_frame();
  Client* client = ClientOf(main_);
  int request_id = 0;
  // Sends `request` from the page; its reply, when one comes at once.
  auto ask = [&](const std::string& request) -> std::string {
    client->OnProcessMessageReceived(main_, frame, engine::PID_RENDERER,
                                     Query(request, ++request_id));
    test_support::RunReadyUiTasks();
    for (const auto& reply : RepliesTo(frame)) {
      if (reply->GetInt(1) == request_id) return ReplyText(reply);
    }
    return std::string();
  };
  auto waiting = [&] {
    return nlohmann::json::parse(ask("kiosk.reconnectState"))["waiting"];
  };
  test_support::LogCapture log;

  client->OnLoadError(main_, frame, engine::ERR_CONNECTION_REFUSED, "refused",
                      failed, "GET");
  engine_.RunPending();
  EXPECT_EQ(std::vector<std::string>{kErrorPage}, frame->loaded_urls());
  EXPECT_EQ(true, waiting());

  EXPECT_EQ("", ask("kiosk.reconnectNow"));
  engine_.RunPending();
  EXPECT_EQ((std::vector<std::string>{kErrorPage, failed}),
            frame->loaded_urls());
  EXPECT_EQ(true, waiting());

  ask("kiosk.home");
  engine_.RunPending();
  EXPECT_NE(failed, frame->loaded_urls().back());
  EXPECT_EQ(false, waiting());
  EXPECT_EQ("false", ask("kiosk.reconnectNow"));
  EXPECT_TRUE(
      log.HasLineStartingWith("Reconnect ended: another page was asked for"));
}

// Whether its process ended or it navigated, the hidden page that was to
// report the relays sent to it is gone: they fail. Events asked before its
// next shell page has loaded wait for that page and reach it, in order, as
// soon as it has.
TEST_F(ClientKioskTest, RelaysWaitUntilTheHiddenPageIsBack) {
  struct Case {
    const char* what;
    std::function<void()> end_document;
    std::vector<std::string> loaded_again;
  };
  const Case cases[] = {
      {"its web process ends",
       [&] { hidden_->TerminateRenderProcess(engine::TS_PROCESS_CRASHED); },
       {"http://testmonitor/"}},
      {"it navigates",
       [&] {
         ClientOf(hidden_)->OnBeforeBrowse(
             hidden_, hidden_->main_frame(),
             engine::MakeRef<engine::Request>("http://testmonitor/", "GET",
                                              engine::RT_MAIN_FRAME),
             false, false);
       },
       {}},
  };
  auto frame = main_->main_frame();
  auto hidden_frame = hidden_->main_frame();
  Client* client = ClientOf(main_);
  int request_id = 0;
  // Asks for a relay and returns the page's reply, if it came at once.
  auto relay = [&]() -> std::string {
    const size_t before = RepliesTo(frame).size();
    client->OnProcessMessageReceived(main_, frame, engine::PID_RENDERER,
                                     Query(kRelay, ++request_id));
    test_support::RunReadyUiTasks();
    return RepliesTo(frame).size() > before ? ReplyText(RepliesTo(frame).back())
                                            : std::string();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ("", relay());
    const size_t relays_sent = hidden_frame->sent_messages().size();
    const size_t loads = hidden_frame->loaded_urls().size();

    c.end_document();
    test_support::RunUntil(
        [&] { return RepliesTo(frame).size() == size_t(request_id); });
    EXPECT_EQ("4002 No connection could be made to TestMonitor",
              ReplyText(RepliesTo(frame).back()));
    EXPECT_EQ(c.loaded_again, std::vector<std::string>(
                                  hidden_frame->loaded_urls().begin() + loads,
                                  hidden_frame->loaded_urls().end()));

    EXPECT_EQ("", relay());
    // The error page, for one, takes no events.
    hidden_frame->set_url(kErrorPage);
    hidden_->FinishLoad();
    EXPECT_EQ("", relay());
    EXPECT_EQ(relays_sent, hidden_frame->sent_messages().size());

    hidden_frame->set_url("http://testmonitor/");
    hidden_->FinishLoad();
    EXPECT_EQ("", relay());
    const auto& sent = hidden_frame->sent_messages();
    ASSERT_EQ(relays_sent + 3, sent.size());
    std::vector<int> query_ids;
    for (size_t i = relays_sent; i < sent.size(); ++i) {
      query_ids.push_back(sent[i]->GetArgumentList()->GetInt(2));
    }
    EXPECT_TRUE(std::is_sorted(query_ids.begin(), query_ids.end()));
    EXPECT_EQ(size_t(request_id), RepliesTo(frame).size() + 3);
  }
}

// A page that relays as it loads, before the hidden browser exists (it is
// created once the start page has loaded): the event waits and reaches the
// hidden page once that page has loaded.
TEST_F(KioskStartUpTest, RelayAtLoadWaitsForTheHiddenPage) {
  auto frame = main_->main_frame();
  ClientOf(main_)->OnProcessMessageReceived(main_, frame, engine::PID_RENDERER,
                                            Query(kRelay));
  main_->FinishLoad();
  engine_.RunPending();
  auto hidden = engine_.FindByStartURL("http://testmonitor/");
  ASSERT_TRUE(hidden);
  test_support::RunReadyUiTasks();
  EXPECT_TRUE(hidden->main_frame()->sent_messages().empty());
  EXPECT_TRUE(RepliesTo(frame).empty());

  hidden->FinishLoad();
  ASSERT_EQ(1u, hidden->main_frame()->sent_messages().size());
  ClientOf(hidden)->OnProcessMessageReceived(
      hidden, hidden->main_frame(), engine::PID_RENDERER,
      Query(Report(RelayedQueryId(hidden->main_frame()))));
  test_support::RunUntil([&] { return !RepliesTo(frame).empty(); });
  ASSERT_EQ(1u, RepliesTo(frame).size());
  EXPECT_EQ("true", ReplyText(RepliesTo(frame)[0]));
}

// No hidden page will come: the event that waited for it and every later
// one fail with 4001.
TEST_F(KioskStartUpTest, RelaysFailWhenTheHiddenBrowserCannotBeCreated) {
  auto frame = main_->main_frame();
  Client* client = ClientOf(main_);
  client->OnProcessMessageReceived(main_, frame, engine::PID_RENDERER,
                                   Query(kRelay, /*request_id=*/1));
  engine_.set_fail_create_browser(true);
  test_support::LogCapture log;
  main_->FinishLoad();
  engine_.RunPending();
  ASSERT_EQ(1u, engine_.browsers().size());
  EXPECT_TRUE(log.HasLineStartingWith(
      "The test-monitor browser could not be created; relayed events fail"));

  client->OnProcessMessageReceived(main_, frame, engine::PID_RENDERER,
                                   Query(kRelay, /*request_id=*/2));
  test_support::RunUntil([&] { return RepliesTo(frame).size() == 2; });
  ASSERT_EQ(2u, RepliesTo(frame).size());
  for (const auto& reply : RepliesTo(frame)) {
    EXPECT_EQ("4001 TestMonitor background browser doesn't exist",
              ReplyText(reply));
  }
}

// The main page's web process ends while its event waits for the hidden
// page: the query is dropped with the page, so the event never reaches the
// hidden page and no answer reaches the page loaded again.
TEST_F(ClientKioskTest, EndedMainPageTakesItsWaitingEventsAlong) {
  auto frame = main_->main_frame();
  auto hidden_frame = hidden_->main_frame();
  hidden_->TerminateRenderProcess(engine::TS_PROCESS_CRASHED);
  ClientOf(main_)->OnProcessMessageReceived(main_, frame, engine::PID_RENDERER,
                                            Query(kRelay, /*request_id=*/1));
  test_support::LogCapture quiet;
  main_->TerminateRenderProcess(engine::TS_PROCESS_CRASHED);

  hidden_->FinishLoad();
  test_support::RunReadyUiTasks();
  EXPECT_TRUE(hidden_frame->sent_messages().empty());
  EXPECT_TRUE(RepliesTo(frame).empty());
}

// A closing kiosk loads nothing into its browsers any more.
TEST_F(ClientKioskTest, EndedProcessesOfAClosingKioskLoadNothing) {
  main_->host()->CloseBrowser(false);
  engine_.RunPending();
  for (const auto& browser : {main_, hidden_}) {
    browser->TerminateRenderProcess(engine::TS_PROCESS_CRASHED);
    EXPECT_TRUE(browser->main_frame()->loaded_urls().empty());
  }
}

}  // namespace
}  // namespace kiosk
