/*
 * Checks a bounded queue of relays that leave it by being taken, dropped or timed out. The
 * scheduler given to the queue stores each time-out in timers_ and does not run it, so a test lets
 * time run out by calling a stored task. Timers are indexed in the order of the accepted relays,
 * and a relay whose time ran out arrives in expired_.
 */
#include "kiosk/message_handlers/waiting_relays.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/thread.h"

namespace kiosk {
namespace {

using Relay = WaitingRelays::Relay;

// The queue with a scheduler that keeps the time-outs for the test to run,
// and every relay whose time ran out.
class WaitingRelaysTest : public testing::Test {
 protected:
  struct Timer {
    engine::Task task;
    int64_t delay_ms;
  };

  void SetUp() override { engine::StartThreads(); }
  // Members are destroyed only after TearDown, so the queue is reset by hand to go while the
  // threads still run.
  void TearDown() override {
    relays_.reset();
    engine::StopThreads();
  }

  static Relay MakeRelay(int64_t query_id, std::string event = "e") {
    return Relay{query_id, "https://monitor/", std::move(event), nullptr};
  }

  static std::vector<int64_t> Ids(const std::vector<Relay>& relays) {
    std::vector<int64_t> ids;
    for (const Relay& relay : relays) ids.push_back(relay.query_id);
    return ids;
  }

  std::vector<Timer> timers_;
  std::vector<Relay> expired_;
  // Declared last because its callbacks write to timers_ and expired_: it is built after both and
  // destroyed before them.
  std::unique_ptr<WaitingRelays> relays_ = std::make_unique<WaitingRelays>(
      [this](Relay relay) { expired_.push_back(std::move(relay)); },
      [this](engine::Task task, int64_t delay_ms) {
        timers_.push_back({std::move(task), delay_ms});
      });
};

TEST_F(WaitingRelaysTest, TakenOldestFirstWithTheirEvents) {
  // The ids are out of numerical order, so the result shows the order of adding and not a sort by
  // id.
  for (int64_t id : {5, 3, 9}) {
    ASSERT_TRUE(relays_->Add(MakeRelay(id, "event " + std::to_string(id))));
  }
  EXPECT_EQ(3u, relays_->size());

  const std::vector<Relay> taken = relays_->TakeAll();
  EXPECT_EQ((std::vector<int64_t>{5, 3, 9}), Ids(taken));
  EXPECT_EQ("event 3", taken[1].event);
  EXPECT_EQ("https://monitor/", taken[1].url);
  EXPECT_EQ(0u, relays_->size());
  EXPECT_TRUE(relays_->TakeAll().empty());
}

// Each relay has its own ten seconds; a time-out finds only a relay that
// still waits.
TEST_F(WaitingRelaysTest, EachTimesOutAfterTenSecondsUnlessGoneBefore) {
  for (int64_t id : {1, 2, 3, 4}) ASSERT_TRUE(relays_->Add(MakeRelay(id)));
  ASSERT_EQ(4u, timers_.size());
  for (const Timer& timer : timers_) EXPECT_EQ(10000, timer.delay_ms);

  relays_->Drop(3);
  // timers_[2] belongs to the third relay, id 3, which was just dropped; its time-out must not
  // report it.
  timers_[2].task();
  EXPECT_TRUE(expired_.empty());

  timers_[1].task();
  EXPECT_EQ(std::vector<int64_t>{2}, Ids(expired_));
  // Running the same time-out twice reports the relay once, as the first run has already removed
  // it.
  timers_[1].task();
  EXPECT_EQ(1u, expired_.size());

  EXPECT_EQ((std::vector<int64_t>{1, 4}), Ids(relays_->TakeAll()));
  timers_[0].task();
  timers_[3].task();
  EXPECT_EQ(1u, expired_.size());
}

// The stored tasks outlive the queue here, so they must notice that it is gone and not touch it.
TEST_F(WaitingRelaysTest, TimeOutsAfterTheQueueIsGoneDoNothing) {
  ASSERT_TRUE(relays_->Add(MakeRelay(1)));
  relays_.reset();
  timers_[0].task();
  EXPECT_TRUE(expired_.empty());
}

TEST_F(WaitingRelaysTest, DroppingAnIdThatDoesNotWaitChangesNothing) {
  ASSERT_TRUE(relays_->Add(MakeRelay(1)));
  relays_->Drop(2);
  EXPECT_EQ(std::vector<int64_t>{1}, Ids(relays_->TakeAll()));
}

// Full by number or by the size of the texts, a relay is refused until one
// that waits has gone.
TEST_F(WaitingRelaysTest, RefusedWhenFullUntilOneHasGone) {
  // The size counts URL and event together. In the second case each relay takes half of
  // kMaxTextBytes, so two fill the queue, and a third with an empty event is still refused because
  // its URL alone is too much.
  struct Case {
    const char* what;
    size_t count;  // relays that fill the queue
    size_t event_bytes;
  };
  const size_t url_bytes = MakeRelay(0).url.size();
  const Case cases[] = {
      {"by number", WaitingRelays::kMaxRelays, 1},
      {"by size", 2, WaitingRelays::kMaxTextBytes / 2 - url_bytes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (size_t i = 1; i <= c.count; ++i) {
      ASSERT_TRUE(relays_->Add(MakeRelay(i, std::string(c.event_bytes, 'x'))));
    }
    EXPECT_FALSE(relays_->Add(MakeRelay(0, "")));
    EXPECT_EQ(c.count, relays_->size());

    relays_->Drop(1);
    EXPECT_TRUE(relays_->Add(MakeRelay(0, std::string(c.event_bytes, 'x'))));
    EXPECT_FALSE(relays_->Add(MakeRelay(-1, "")));

    // A time-out makes room as well.
    timers_[1].task();
    EXPECT_TRUE(relays_->Add(MakeRelay(-2, std::string(c.event_bytes, 'x'))));
    EXPECT_EQ(c.count, relays_->TakeAll().size());
    EXPECT_TRUE(relays_->Add(MakeRelay(-3, std::string(c.event_bytes, 'x'))));
    // Empties the queue and the records, so that in the next round timers_[1] is again the timer
    // of id 2.
    relays_->TakeAll();
    timers_.clear();
    expired_.clear();
  }
}

TEST_F(WaitingRelaysTest, AnEventOverTheSizeCapIsRefusedEvenAlone) {
  // The event alone is as large as the cap, and the URL takes the sum over it. A refused relay
  // must not leave a timer behind.
  EXPECT_FALSE(relays_->Add(
      MakeRelay(1, std::string(WaitingRelays::kMaxTextBytes, 'x'))));
  EXPECT_EQ(0u, relays_->size());
  EXPECT_TRUE(timers_.empty());
}

}  // namespace
}  // namespace kiosk
