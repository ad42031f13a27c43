#include "kiosk/reconnect/reconnect_watch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/fake/fake_engine.h"
#include "engine/thread.h"
#include "support/log_capture.h"
#include "support/ui_loop.h"

namespace kiosk {
namespace {

constexpr char kOrigin[] = "http://delivery.test/";
// The page that failed carries a token in its query, which no log line and
// no check may show.
constexpr char kFailedUrl[] = "http://delivery.test/item2?token=s3cret";

// A watch whose delayed tasks the test runs by hand, on a clock the test
// moves, whose loads are recorded, and whose host checks go to the fake
// engine's network: a host without a scripted answer is unreachable.
class ReconnectWatchTest : public testing::Test {
 protected:
  struct Scheduled {
    ReconnectWatch::Task task;
    int64_t delay_ms;
  };

  void SetUp() override {
    engine::StartThreads();
    ReconnectWatch::Hooks hooks;
    hooks.load = [this](const std::string& url) { loads_.push_back(url); };
    hooks.schedule = [this](ReconnectWatch::Task task, int64_t delay_ms) {
      scheduled_.push_back({std::move(task), delay_ms});
    };
    hooks.now = [this] { return now_; };
    watch_ = std::make_unique<ReconnectWatch>(std::move(hooks));
  }
  void TearDown() override {
    watch_.reset();
    test_support::RunReadyUiTasks();
    engine::StopThreads();
  }

  void Fail(const std::string& method = "GET",
            engine::ErrorCode code = engine::ERR_CONNECTION_REFUSED) {
    watch_->OnLoadError(kFailedUrl, method, code, "Connection refused");
  }

  // Runs the check scheduled last, as its time has come, and waits for the
  // host's answer to be taken: a check scheduled, a load, or a form's site
  // found answering.
  void RunCheck() {
    ASSERT_FALSE(scheduled_.empty());
    const size_t scheduled = scheduled_.size();
    const size_t loads = loads_.size();
    now_ += std::chrono::milliseconds(scheduled_.back().delay_ms);
    scheduled_.back().task();
    test_support::RunUntil([&] {
      return scheduled_.size() > scheduled || loads_.size() > loads ||
             watch_->state().site_answers;
    });
  }

  void SiteAnswers(int status) {
    engine::fake::FakeNetwork::Answer answer;
    answer.status = status;
    engine_.network().SetAnswer(kOrigin, answer);
  }

  std::vector<int64_t> Delays() const {
    std::vector<int64_t> delays;
    for (const Scheduled& s : scheduled_) delays.push_back(s.delay_ms);
    return delays;
  }

  engine::fake::FakeEngine engine_;
  std::vector<Scheduled> scheduled_;
  std::vector<std::string> loads_;
  std::chrono::steady_clock::time_point now_;
  std::unique_ptr<ReconnectWatch> watch_;
};

// Checks 1 s after the failure, then twice as long after each one that
// finds nothing, never more than 30 s apart; each asks the host's root
// with HEAD, not the page. The first answer, an error status too, loads
// the address that failed, once.
TEST_F(ReconnectWatchTest, BacksOffUntilTheHostAnswersThenLoadsOnce) {
  test_support::LogCapture log;
  Fail();
  for (int i = 0; i < 6; ++i) RunCheck();
  EXPECT_EQ((std::vector<int64_t>{1000, 2000, 4000, 8000, 16000, 30000, 30000}),
            Delays());
  EXPECT_TRUE(loads_.empty());
  const auto sent = engine_.network().sent();
  ASSERT_EQ(6u, sent.size());
  for (const auto& request : sent) {
    EXPECT_EQ("HEAD", request.method);
    EXPECT_EQ(kOrigin, request.url);
    EXPECT_EQ(0u, request.headers.count("Cookie"));
  }

  SiteAnswers(503);
  RunCheck();
  EXPECT_EQ(std::vector<std::string>{kFailedUrl}, loads_);
  EXPECT_EQ(7u, scheduled_.size());
  EXPECT_EQ(std::nullopt, watch_->state().next_check_ms);

  const std::vector<std::string> lines = log.Lines();
  EXPECT_TRUE(log.HasLineStartingWith(
      "Site unreachable: http://delivery.test/item2 (Connection refused); "
      "checking again in 1 s"));
  EXPECT_TRUE(
      log.HasLineStartingWith("Retrying http://delivery.test/item2 (check 7)"));
  EXPECT_TRUE(log.HasLineStartingWith(
      "Site still unreachable: http://delivery.test/item2; checking again in "
      "30 s"));
  EXPECT_TRUE(log.HasLineStartingWith(
      "Site reachable again; loading http://delivery.test/item2"));
  for (const std::string& line : lines) {
    EXPECT_EQ(std::string::npos, line.find("s3cret")) << line;
  }
}

// A site that answers the check but still fails the page is not loaded
// again and again: its load counts as a failed check.
TEST_F(ReconnectWatchTest, AnAddressThatKeepsFailingIsLoadedEverLessOften) {
  test_support::LogCapture quiet;
  SiteAnswers(200);
  Fail();
  for (int i = 0; i < 7; ++i) {
    RunCheck();
    ASSERT_EQ(size_t(i + 1), loads_.size());
    watch_->OnNavigation();  // the load the watch asked for
    Fail();
  }
  EXPECT_EQ((std::vector<int64_t>{1000, 2000, 4000, 8000, 16000, 30000, 30000,
                                  30000}),
            Delays());
  EXPECT_TRUE(watch_->state().waiting);
}

// Only a site that cannot be reached is waited for.
TEST_F(ReconnectWatchTest, OnlyUnreachableSitesAreWaitedFor) {
  struct Case {
    engine::ErrorCode code;
    bool waited_for;
  };
  const Case cases[] = {
      {engine::ERR_CONNECTION_REFUSED, true},
      {engine::ERR_CONNECTION_RESET, true},
      {engine::ERR_CONNECTION_CLOSED, true},
      {engine::ERR_NAME_NOT_RESOLVED, true},
      {engine::ERR_TIMED_OUT, true},
      {engine::ERR_INTERNET_DISCONNECTED, true},
      {engine::ERR_FAILED, false},
      {engine::ERR_ABORTED, false},
      {engine::ERR_FILE_NOT_FOUND, false},
  };
  test_support::LogCapture quiet;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    scheduled_.clear();
    Fail("GET", c.code);
    EXPECT_EQ(c.waited_for, watch_->state().waiting);
    EXPECT_EQ(c.waited_for ? 1u : 0u, scheduled_.size());
    watch_->Stop("next case");
  }
}

// A form sent with POST is never sent again on its own: the checks stop
// once the site answers, and only the student's retry loads the address.
TEST_F(ReconnectWatchTest, AFormIsLoadedOnlyWhenTheStudentRetries) {
  test_support::LogCapture log;
  Fail("POST");
  EXPECT_TRUE(watch_->state().form_submission);
  RunCheck();
  SiteAnswers(200);
  RunCheck();
  EXPECT_TRUE(watch_->state().site_answers);
  EXPECT_EQ(2u, scheduled_.size());
  EXPECT_TRUE(loads_.empty());
  EXPECT_TRUE(log.HasLineStartingWith(
      "Site unreachable: http://delivery.test/item2 (Connection refused); a "
      "form was sent, it is not sent again on its own; checking again in 1 s"));

  EXPECT_TRUE(watch_->RetryNow());
  EXPECT_EQ(std::vector<std::string>{kFailedUrl}, loads_);
}

// Waits until the IO thread's tasks, and the UI tasks they posted, are
// done. Twice: the fake network answers in two IO tasks, the second posted
// by the first.
void DrainIoThenUi() {
  for (int round = 0; round < 2; ++round) {
    bool drained = false;
    engine::PostTask(engine::TID_IO, [&drained] {
      engine::PostTask(engine::TID_UI, [&drained] { drained = true; });
    });
    test_support::RunUntil([&] { return drained; });
  }
}

enum class Ending { kNavigation, kClose, kDestruction };

class ReconnectWatchEndTest : public ReconnectWatchTest,
                              public testing::WithParamInterface<Ending> {};

// Another navigation, the kiosk's close or the watch's destruction (with
// its client) ends the watching; the check under way then does nothing,
// although its host answers.
TEST_P(ReconnectWatchEndTest, LeavesTheCheckUnderWayIdle) {
  test_support::LogCapture log;
  Fail();
  RunCheck();
  SiteAnswers(200);
  scheduled_.back().task();
  switch (GetParam()) {
    case Ending::kNavigation:
      watch_->OnNavigation();
      EXPECT_TRUE(log.HasLineStartingWith(
          "Reconnect ended: another page was asked for"));
      break;
    case Ending::kClose:
      watch_->Stop("the kiosk closes");
      EXPECT_TRUE(log.HasLineStartingWith("Reconnect ended: the kiosk closes"));
      break;
    case Ending::kDestruction:
      watch_.reset();
      break;
  }
  test_support::RunUntil([&] { return engine_.network().sent().size() == 2; });
  DrainIoThenUi();
  EXPECT_TRUE(loads_.empty());
  EXPECT_EQ(2u, scheduled_.size());
  if (watch_) {
    EXPECT_FALSE(watch_->state().waiting);
    EXPECT_FALSE(watch_->RetryNow());
  }
}

INSTANTIATE_TEST_SUITE_P(Endings, ReconnectWatchEndTest,
                         testing::Values(Ending::kNavigation, Ending::kClose,
                                         Ending::kDestruction));

// The load the watch asked for goes on; the page it brings ends the watch.
TEST_F(ReconnectWatchTest, ItsOwnLoadContinuesUntilThePageHasLoaded) {
  test_support::LogCapture log;
  SiteAnswers(200);
  Fail();
  RunCheck();
  watch_->OnNavigation();
  EXPECT_TRUE(watch_->state().waiting);
  watch_->OnPageLoaded();
  EXPECT_FALSE(watch_->state().waiting);
  EXPECT_TRUE(log.HasLineStartingWith(
      "Reconnect ended: back on http://delivery.test/item2"));
}

// The error page counts down to the next check.
TEST_F(ReconnectWatchTest, StateTellsTheTimeToTheNextCheck) {
  test_support::LogCapture quiet;
  EXPECT_FALSE(watch_->state().waiting);
  Fail();
  EXPECT_EQ(1000, watch_->state().next_check_ms);
  now_ += std::chrono::milliseconds(400);
  EXPECT_EQ(600, watch_->state().next_check_ms);
  now_ += std::chrono::milliseconds(900);
  EXPECT_EQ(0, watch_->state().next_check_ms);
  scheduled_.back().task();
  EXPECT_EQ(std::nullopt, watch_->state().next_check_ms);
  test_support::RunUntil([&] { return scheduled_.size() == 2u; });
  EXPECT_EQ(2000, watch_->state().next_check_ms);
}

}  // namespace
}  // namespace kiosk
