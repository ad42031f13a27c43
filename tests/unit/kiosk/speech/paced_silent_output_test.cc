#include "kiosk/speech/linux/paced_silent_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <vector>

#include "fake_audio_output.h"

namespace kiosk {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;
using Result = AudioOutput::Result;

constexpr int kSampleRate = 22050;

// `duration` worth of samples; whole at this rate for multiples of 100 ms.
std::vector<int16_t> Samples(milliseconds duration) {
  return std::vector<int16_t>(kSampleRate * duration.count() / 1000, 1000);
}

class PacedSilentOutputTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Result::kDone, output_.Begin(kSampleRate));
  }

  Result Write(milliseconds duration) {
    std::vector<int16_t> samples = Samples(duration);
    return output_.Write(samples.data(), samples.size());
  }

  std::future<Result> FinishInBackground() {
    return std::async(std::launch::async, [this] { return output_.Finish(); });
  }

  PacedSilentOutput output_;
};

TEST_F(PacedSilentOutputTest, TakesAsLongAsPlaying) {
  Clock::time_point start = Clock::now();
  // In pieces, as the engine writes.
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(Result::kDone, Write(milliseconds(200)));
  }
  EXPECT_EQ(Result::kDone, output_.Finish());
  EXPECT_GE(Clock::now() - start, milliseconds(600));
}

TEST_F(PacedSilentOutputTest, PauseStopsTheClock) {
  Clock::time_point start = Clock::now();
  ASSERT_EQ(Result::kDone, Write(milliseconds(300)));
  output_.SetPaused(true);
  std::future<Result> finish = FinishInBackground();
  // Far longer than what was written: held all the time.
  EXPECT_EQ(std::future_status::timeout, finish.wait_for(milliseconds(700)));

  output_.SetPaused(false);
  ASSERT_EQ(std::future_status::ready, finish.wait_for(kEventTimeout));
  EXPECT_EQ(Result::kDone, finish.get());
  EXPECT_GE(Clock::now() - start, milliseconds(1000));
}

TEST_F(PacedSilentOutputTest, PauseBeforeBeginHoldsTheNextUtterance) {
  output_.SetPaused(true);
  ASSERT_EQ(Result::kDone, output_.Begin(kSampleRate));
  ASSERT_EQ(Result::kDone, Write(milliseconds(50)));
  std::future<Result> finish = FinishInBackground();
  EXPECT_EQ(std::future_status::timeout, finish.wait_for(milliseconds(300)));
  output_.SetPaused(false);
  EXPECT_EQ(Result::kDone, finish.get());
}

TEST_F(PacedSilentOutputTest, InterruptReleasesAtOnceUntilTheNextBegin) {
  ASSERT_EQ(Result::kDone, Write(milliseconds(100)));
  output_.SetPaused(true);
  std::future<Result> finish = FinishInBackground();
  output_.Interrupt();
  ASSERT_EQ(std::future_status::ready, finish.wait_for(kEventTimeout));
  EXPECT_EQ(Result::kInterrupted, finish.get());
  EXPECT_EQ(Result::kInterrupted, Write(milliseconds(10)));

  output_.SetPaused(false);
  ASSERT_EQ(Result::kDone, output_.Begin(kSampleRate));
  ASSERT_EQ(Result::kDone, Write(milliseconds(10)));
  EXPECT_EQ(Result::kDone, output_.Finish());
}

}  // namespace
}  // namespace kiosk
