#include "engine/message_router_browser_side.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <thread>

#include "query_router_test.h"
#include "support/ui_loop.h"

namespace query_router_test {
namespace {

using engine::MessageRouterBrowserSide;
using engine::RefPtr;
using testing::ElementsAre;
using testing::IsEmpty;

// Claims the requests that start with its prefix, keeps their callbacks and
// records what it is asked and told.
class RecordingHandler : public MessageRouterBrowserSide::Handler {
 public:
  explicit RecordingHandler(std::string prefix,
                            std::vector<std::string>* asked = nullptr)
      : prefix_(std::move(prefix)), asked_(asked) {}

  bool OnQuery(RefPtr<engine::Browser> browser, RefPtr<engine::Frame> frame,
               int64_t query_id, const std::string& request, bool persistent,
               RefPtr<MessageRouterBrowserSide::Callback> callback) override {
    if (asked_) asked_->push_back(prefix_ + " asked " + request);
    if (request.compare(0, prefix_.size(), prefix_) != 0) return false;
    callbacks[query_id] = callback;
    claimed.push_back(query_id);
    return true;
  }

  void OnQueryCanceled(RefPtr<engine::Browser> browser,
                       RefPtr<engine::Frame> frame, int64_t query_id) override {
    canceled.push_back(query_id);
  }

  std::map<int64_t, RefPtr<MessageRouterBrowserSide::Callback>> callbacks;
  std::vector<int64_t> claimed;
  std::vector<int64_t> canceled;

 private:
  std::string prefix_;
  std::vector<std::string>* asked_;
};

class MessageRouterBrowserSideTest : public QueryRouterTest {
 protected:
  void SetUp() override {
    QueryRouterTest::SetUp();
    ASSERT_TRUE(router_->AddHandler(&handler_, false));
  }
  void TearDown() override {
    router_->RemoveHandler(&handler_);
    QueryRouterTest::TearDown();
  }

  RecordingHandler handler_{"q"};
};

TEST_F(MessageRouterBrowserSideTest, HandlersAreAskedInOrderAndUnclaimedFail) {
  std::vector<std::string> asked;
  RecordingHandler a("a", &asked), b("b", &asked), c("c", &asked);
  router_->RemoveHandler(&handler_);
  EXPECT_TRUE(router_->AddHandler(&a, false));
  EXPECT_TRUE(router_->AddHandler(&b, false));
  EXPECT_TRUE(router_->AddHandler(&c, true));
  EXPECT_FALSE(router_->AddHandler(&a, true));

  EXPECT_TRUE(SendQuery(main_frame_, 1, 1, "x"));
  EXPECT_TRUE(SendQuery(main_frame_, 1, 2, "a"));

  EXPECT_THAT(asked, ElementsAre("c asked x", "a asked x", "b asked x",
                                 "c asked a", "a asked a"));
  EXPECT_THAT(Replies(main_frame_), ElementsAre(CanceledReply(1, 1)));
  for (auto* handler : {&a, &b, &c}) router_->RemoveHandler(handler);
}

TEST_F(MessageRouterBrowserSideTest, QueryIdsCountUpFromOne) {
  SendQuery(main_frame_, 1, 1, "q1");
  SendQuery(subframe_, 1, 1, "q2");
  SendQuery(other_browser_->main_frame(), 3, 9, "q3");
  EXPECT_THAT(handler_.claimed, ElementsAre(1, 2, 3));
}

struct Answer {
  bool success;
  std::string text;
  int code;
};

struct AnswerCase {
  const char* name;
  bool persistent;
  std::vector<Answer> answers;
  std::vector<Reply> replies;
};

TEST_F(MessageRouterBrowserSideTest, QueryTakesAnswersUntilItEnds) {
  const AnswerCase cases[] = {
      {"one success ends a query",
       false,
       {{true, "a", 0}, {true, "b", 0}, {false, "x", 5}},
       {SuccessReply(1, 1, "a")}},
      {"one failure ends a query",
       false,
       {{false, "x", 5}, {true, "a", 0}},
       {FailureReply(1, 1, 5, "x")}},
      {"persistent takes successes until a failure",
       true,
       {{true, "a", 0}, {true, "b", 0}, {false, "y", 7}, {true, "c", 0}},
       {SuccessReply(1, 1, "a"), SuccessReply(1, 1, "b"),
        FailureReply(1, 1, 7, "y")}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    RecordingHandler handler("q");
    router_->AddHandler(&handler, true);
    auto frame = browser_->AddSubframe();
    SendQuery(frame, 1, 1, "q", test.persistent);
    ASSERT_EQ(1u, handler.callbacks.size());
    auto callback = handler.callbacks.begin()->second;
    for (const auto& answer : test.answers) {
      if (answer.success) {
        callback->Success(answer.text);
      } else {
        callback->Failure(answer.code, answer.text);
      }
    }
    EXPECT_EQ(test.replies, Replies(frame));
    EXPECT_THAT(handler.canceled, IsEmpty());
    router_->RemoveHandler(&handler);
  }
}

TEST_F(MessageRouterBrowserSideTest, AnswerFromAnotherThreadIsSentOnUiThread) {
  SendQuery(main_frame_, 4, 2, "q");
  auto callback = handler_.callbacks.at(1);
  std::thread worker([callback] { callback->Success("late"); });
  worker.join();
  EXPECT_THAT(Replies(main_frame_), IsEmpty());

  test_support::RunUntil(
      [this] { return !main_frame_->sent_messages().empty(); });
  EXPECT_THAT(Replies(main_frame_), ElementsAre(SuccessReply(4, 2, "late")));
}

TEST_F(MessageRouterBrowserSideTest, BrowserEventsCancelThatBrowsersQueries) {
  using Event =
      std::function<void(MessageRouterBrowserSide*, RefPtr<engine::Browser>)>;
  const std::pair<const char*, Event> events[] = {
      {"main-frame navigation",
       [](MessageRouterBrowserSide* router, RefPtr<engine::Browser> browser) {
         router->OnBeforeBrowse(browser, browser->GetMainFrame());
       }},
      {"web process ended",
       [](MessageRouterBrowserSide* router, RefPtr<engine::Browser> browser) {
         router->OnRenderProcessTerminated(browser);
       }},
      {"browser closing",
       [](MessageRouterBrowserSide* router, RefPtr<engine::Browser> browser) {
         router->OnBeforeClose(browser);
       }},
  };
  for (const auto& [name, event] : events) {
    SCOPED_TRACE(name);
    RecordingHandler handler("q");
    router_->AddHandler(&handler, true);
    auto frame = browser_->AddSubframe();
    auto other_frame = other_browser_->AddSubframe();
    SendQuery(frame, 1, 1, "q", /*persistent=*/true);
    SendQuery(frame, 1, 2, "q");
    SendQuery(other_frame, 1, 1, "q");
    ASSERT_EQ(3u, handler.claimed.size());

    event(router_.get(), browser_);

    EXPECT_THAT(handler.canceled,
                ElementsAre(handler.claimed[0], handler.claimed[1]));
    for (const auto& entry : handler.callbacks) entry.second->Success("late");
    EXPECT_THAT(Replies(frame), IsEmpty());
    EXPECT_THAT(Replies(other_frame), ElementsAre(SuccessReply(1, 1, "late")));
    router_->RemoveHandler(&handler);
  }
}

// Enough open queries that the router also hands their memory back.
TEST_F(MessageRouterBrowserSideTest, NavigationEndsThousandsOfOpenQueriesOnce) {
  constexpr int kQueries = 3000;
  for (int id = 1; id <= kQueries; ++id) {
    ASSERT_TRUE(SendQuery(main_frame_, 1, id, "q", /*persistent=*/true));
    handler_.callbacks.at(handler_.claimed.back())->Success("first");
  }
  router_->OnBeforeBrowse(browser_, main_frame_);
  for (const auto& entry : handler_.callbacks) entry.second->Success("late");

  EXPECT_EQ(handler_.claimed, handler_.canceled);
  EXPECT_EQ(static_cast<size_t>(kQueries), Replies(main_frame_).size());
}

TEST_F(MessageRouterBrowserSideTest, SubframeNavigationKeepsQueries) {
  SendQuery(subframe_, 1, 1, "q");
  router_->OnBeforeBrowse(browser_, subframe_);
  handler_.callbacks.at(1)->Success("kept");
  EXPECT_THAT(handler_.canceled, IsEmpty());
  EXPECT_THAT(Replies(subframe_), ElementsAre(SuccessReply(1, 1, "kept")));
}

TEST_F(MessageRouterBrowserSideTest, CancelMessageEndsOneQuery) {
  SendQuery(main_frame_, 1, 1, "q", /*persistent=*/true);
  SendQuery(main_frame_, 1, 2, "q", /*persistent=*/true);
  EXPECT_TRUE(SendCancel(main_frame_, 1, 1));
  EXPECT_TRUE(SendCancel(main_frame_, 1, 99));  // answered meanwhile

  EXPECT_THAT(handler_.canceled, ElementsAre(1));
  handler_.callbacks.at(1)->Success("late");
  handler_.callbacks.at(2)->Success("live");
  EXPECT_THAT(Replies(main_frame_), ElementsAre(SuccessReply(1, 2, "live")));
}

TEST_F(MessageRouterBrowserSideTest, ContextCancelEndsOnlyThatContextsQueries) {
  SendQuery(main_frame_, 1, 1, "q");  // id 1
  SendQuery(main_frame_, 1, 2, "q");  // id 2
  SendQuery(main_frame_, 2, 1, "q");  // id 3, another context
  SendQuery(subframe_, 1, 1, "q");    // id 4, same context id elsewhere
  SendQuery(other_browser_->main_frame(), 1, 1, "q");  // id 5

  EXPECT_TRUE(SendCancel(main_frame_, 1, 0));

  EXPECT_THAT(handler_.canceled, ElementsAre(1, 2));
  for (const auto& entry : handler_.callbacks) entry.second->Success("x");
  EXPECT_THAT(Replies(main_frame_), ElementsAre(SuccessReply(2, 1, "x")));
  EXPECT_THAT(Replies(subframe_), ElementsAre(SuccessReply(1, 1, "x")));
}

TEST_F(MessageRouterBrowserSideTest, RemovingHandlerCancelsItsQueries) {
  RecordingHandler other("other");
  router_->AddHandler(&other, false);
  SendQuery(main_frame_, 1, 1, "q");
  SendQuery(main_frame_, 1, 2, "other");

  EXPECT_TRUE(router_->RemoveHandler(&handler_));
  EXPECT_FALSE(router_->RemoveHandler(&handler_));
  EXPECT_THAT(handler_.canceled, ElementsAre(1));
  EXPECT_THAT(Replies(main_frame_), ElementsAre(CanceledReply(1, 1)));

  handler_.callbacks.at(1)->Success("late");
  other.callbacks.at(2)->Success("live");
  SendQuery(main_frame_, 1, 3, "q again");
  EXPECT_THAT(Replies(main_frame_),
              ElementsAre(CanceledReply(1, 1), SuccessReply(1, 2, "live"),
                          CanceledReply(1, 3)));
  EXPECT_THAT(handler_.claimed, ElementsAre(1));
  router_->RemoveHandler(&other);
}

TEST_F(MessageRouterBrowserSideTest, SameIdsInOtherFramesAreOtherQueries) {
  auto other_frame = other_browser_->main_frame();
  SendQuery(main_frame_, 1, 1, "q");
  SendQuery(subframe_, 1, 1, "q");
  SendQuery(other_frame, 1, 1, "q");
  SendCancel(subframe_, 1, 1);

  handler_.callbacks.at(1)->Success("main");
  handler_.callbacks.at(2)->Success("sub");
  handler_.callbacks.at(3)->Success("other");
  EXPECT_THAT(handler_.canceled, ElementsAre(2));
  EXPECT_THAT(Replies(main_frame_), ElementsAre(SuccessReply(1, 1, "main")));
  EXPECT_THAT(Replies(subframe_), IsEmpty());
  EXPECT_THAT(Replies(other_frame), ElementsAre(SuccessReply(1, 1, "other")));
}

TEST_F(MessageRouterBrowserSideTest, DuplicateOfPendingQueryIsDropped) {
  SendQuery(main_frame_, 1, 1, "q first");
  EXPECT_TRUE(SendQuery(main_frame_, 1, 1, "q second"));
  EXPECT_THAT(handler_.claimed, ElementsAre(1));
  EXPECT_EQ(1u, log_.Lines(engine::LOGSEVERITY_WARNING).size());

  handler_.callbacks.at(1)->Success("first");
  SendQuery(main_frame_, 1, 1, "q reused once ended");
  EXPECT_THAT(handler_.claimed, ElementsAre(1, 2));
  EXPECT_THAT(Replies(main_frame_), ElementsAre(SuccessReply(1, 1, "first")));
}

TEST_F(MessageRouterBrowserSideTest, MalformedMessagesAreDroppedUnanswered) {
  const std::string q = "q";
  const std::pair<const char*, std::vector<Argument>> queries[] = {
      {"no arguments", {}},
      {"persistent flag missing", {1, 1, q}},
      {"extra argument", {1, 1, q, false, q, q}},
      {"document cookies as number", {1, 1, q, false, 7}},
      {"context id as text", {std::string("1"), 1, q, false}},
      {"request id as double", {1, 1.0, q, false}},
      {"request as number", {1, 1, 7, false}},
      {"persistent as number", {1, 1, q, 1}},
      {"context id 0", {0, 1, q, false}},
      {"negative context id", {-3, 1, q, false}},
      {"request id 0", {1, 0, q, false}},
      {"negative request id", {1, -1, q, false}},
  };
  const std::pair<const char*, std::vector<Argument>> cancels[] = {
      {"cancel without request id", {1}},
      {"cancel with text id", {1, q}},
      {"cancel of context 0", {0, 1}},
      {"cancel of negative request id", {1, -1}},
  };
  SendQuery(main_frame_, 1, 1, "q pending", /*persistent=*/true);
  size_t warnings = 0;
  for (const auto& [name, arguments] : queries) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Deliver(main_frame_, MakeMessage("cefQueryMsg", arguments)));
    EXPECT_EQ(++warnings, log_.Lines(engine::LOGSEVERITY_WARNING).size());
  }
  for (const auto& [name, arguments] : cancels) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(
        Deliver(main_frame_, MakeMessage("cefQueryCancelMsg", arguments)));
    EXPECT_EQ(++warnings, log_.Lines(engine::LOGSEVERITY_WARNING).size());
  }
  EXPECT_THAT(handler_.claimed, ElementsAre(1));
  EXPECT_THAT(handler_.canceled, IsEmpty());
  EXPECT_THAT(Replies(main_frame_), IsEmpty());
}

TEST_F(MessageRouterBrowserSideTest, DocumentCookiesReachTheHandler) {
  EXPECT_TRUE(Deliver(main_frame_,
                      MakeMessage("cefQueryMsg", {1, 1, std::string("q"), false,
                                                  std::string("a=1; b=2")})));
  SendQuery(main_frame_, 1, 2, "q without");
  ASSERT_THAT(handler_.claimed, ElementsAre(1, 2));
  EXPECT_EQ("a=1; b=2", handler_.callbacks[1]->DocumentCookies());
  EXPECT_EQ("", handler_.callbacks[2]->DocumentCookies());
}

// A page waiting on a request over the limit must hear of it.
TEST_F(MessageRouterBrowserSideTest, TooLongRequestFailsUnoffered) {
  const size_t limit = MessageRouterBrowserSide::kMaxRequestBytes;
  SendQuery(main_frame_, 1, 1, std::string(limit + 1, 'q'));
  EXPECT_THAT(Replies(main_frame_),
              ElementsAre(FailureReply(1, 1, 1102, "Request too large")));
  EXPECT_THAT(handler_.claimed, IsEmpty());
  EXPECT_EQ(1u, log_.Lines(engine::LOGSEVERITY_WARNING).size());

  // The query ended: its ids are free, and a request at the limit is taken.
  SendQuery(main_frame_, 1, 1, std::string(limit, 'q'));
  EXPECT_THAT(handler_.claimed, ElementsAre(1));

  // A duplicate of that pending query stays a dropped duplicate, however
  // long: a failure would end the pending one.
  SendQuery(main_frame_, 1, 1, std::string(limit + 1, 'q'));
  EXPECT_EQ(1u, Replies(main_frame_).size());
}

TEST_F(MessageRouterBrowserSideTest, QueriesFromNoLiveWebFrameAreDropped) {
  auto message = MakeMessage("cefQueryMsg", {1, 1, std::string("q"), false});
  EXPECT_TRUE(Deliver(main_frame_, message, engine::PID_BROWSER));
  subframe_->Invalidate();
  EXPECT_TRUE(router_->OnProcessMessageReceived(browser_, subframe_,
                                                engine::PID_RENDERER, message));
  EXPECT_TRUE(router_->OnProcessMessageReceived(browser_, nullptr,
                                                engine::PID_RENDERER, message));

  EXPECT_THAT(handler_.claimed, IsEmpty());
  EXPECT_EQ(3u, log_.Lines(engine::LOGSEVERITY_WARNING).size());
}

TEST_F(MessageRouterBrowserSideTest, OtherMessagesAreLeftToTheClient) {
  EXPECT_FALSE(Deliver(main_frame_,
                       engine::ProcessMessage::Create("logTestMonitorEvent")));
  EXPECT_FALSE(Deliver(main_frame_, nullptr));
  EXPECT_THAT(log_.Lines(engine::LOGSEVERITY_WARNING), IsEmpty());
}

TEST_F(MessageRouterBrowserSideTest, MessageNamesFollowTheQueryFunction) {
  engine::MessageRouterConfig config;
  config.js_query_function = "myQuery";
  config.js_cancel_function = "myQueryCancel";
  router_->RemoveHandler(&handler_);
  router_ = MessageRouterBrowserSide::Create(config);
  router_->AddHandler(&handler_, false);

  EXPECT_FALSE(SendQuery(main_frame_, 1, 1, "q"));
  EXPECT_TRUE(Deliver(
      main_frame_, MakeMessage("myQueryMsg", {1, 1, std::string("q"), true})));
  EXPECT_TRUE(Deliver(main_frame_, MakeMessage("myQueryCancelMsg", {1, 0})));
  EXPECT_THAT(handler_.canceled, ElementsAre(1));

  config.js_cancel_function.clear();
  EXPECT_FALSE(MessageRouterBrowserSide::Create(config));
}

TEST_F(MessageRouterBrowserSideTest, AnswersAfterRouterIsGoneAreIgnored) {
  SendQuery(main_frame_, 1, 1, "q");
  router_ = nullptr;
  auto callback = handler_.callbacks.at(1);
  callback->Success("late");
  std::thread([callback] { callback->Failure(1, "late"); }).join();
  test_support::RunReadyUiTasks();
  EXPECT_THAT(Replies(main_frame_), IsEmpty());
  EXPECT_THAT(handler_.canceled, IsEmpty());
  router_ = MessageRouterBrowserSide::Create(engine::MessageRouterConfig());
}

}  // namespace
}  // namespace query_router_test
