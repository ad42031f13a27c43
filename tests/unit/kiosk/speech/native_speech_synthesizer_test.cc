#include "kiosk/speech/native_speech_synthesizer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/thread.h"
#include "fake_audio_output.h"
#include "kiosk/speech/linux/speech_engine.h"

namespace kiosk {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr char kSentence[] =
    "The quick brown fox jumps over the lazy dog near the river bank.";

// How long a waiter is watched to show that it keeps waiting.
constexpr milliseconds kStillWaitingWindow(300);

// The process-wide synthesizer, playing into a fake output that every test
// here shares; each test leaves it idle and with default settings.
class NativeSpeechSynthesizerTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (output_) return;
    auto output = std::make_unique<FakeAudioOutput>();
    output_ = output.get();
    engine_ = NativeSpeechSynthesizer::InstallForTesting(std::move(output));
  }

  void TearDown() override {
    synthesizer_.Stop();
    synthesizer_.WaitUntilDone(0);
    synthesizer_.Resume();
    synthesizer_.SetVolume(100);
    synthesizer_.SetRate(0);
    ASSERT_TRUE(synthesizer_.SetVoiceName("en"));
  }

  // Starts speaking `text` and waits until all of it has been written.
  void StartAndWaitUntilWritten(const std::string& text) {
    synthesizer_.StartSpeaking(text);
    ASSERT_TRUE(output_->WaitUntilFinishing());
  }

  // Speaks `text` to its end; the number of samples it took.
  size_t SamplesFor(const std::string& text) {
    StartAndWaitUntilWritten(text);
    size_t samples = output_->samples_written();
    output_->CompletePlayback();
    EXPECT_TRUE(synthesizer_.WaitUntilDone(0));
    return samples;
  }

  // Waits on another thread, as the page requests do.
  std::future<bool> WaitInBackground(unsigned int timeout) {
    return std::async(std::launch::async, [this, timeout] {
      return synthesizer_.WaitUntilDone(timeout);
    });
  }

  // Counts of the same speech: espeak-ng varies by a few samples.
  static void ExpectSameLength(size_t expected, size_t actual) {
    EXPECT_NEAR(static_cast<double>(expected), static_cast<double>(actual),
                expected / 100.0);
  }

  static bool IsWaiting(std::future<bool>& waiter) {
    return waiter.wait_for(kStillWaitingWindow) == std::future_status::timeout;
  }

  static bool Returns(std::future<bool>& waiter) {
    return waiter.wait_for(kEventTimeout) == std::future_status::ready;
  }

  static FakeAudioOutput* output_;
  static SpeechEngine* engine_;
  NativeSpeechSynthesizer synthesizer_;
};

FakeAudioOutput* NativeSpeechSynthesizerTest::output_ = nullptr;
SpeechEngine* NativeSpeechSynthesizerTest::engine_ = nullptr;

TEST_F(NativeSpeechSynthesizerTest, WaitWhileIdleReturnsTrueAtOnce) {
  for (unsigned int timeout : {0u, 500u, 2500u}) {
    SCOPED_TRACE(timeout);
    EXPECT_TRUE(synthesizer_.WaitUntilDone(timeout));
  }
  // Also once an utterance has ended.
  SamplesFor("Done.");
  EXPECT_TRUE(synthesizer_.WaitUntilDone(2500));
}

TEST_F(NativeSpeechSynthesizerTest, WaitBelowOneSecondReturnsFalseAtOnce) {
  StartAndWaitUntilWritten(kSentence);
  EXPECT_FALSE(synthesizer_.WaitUntilDone(1));
  for (unsigned int timeout : {500u, 999u}) {
    SCOPED_TRACE(timeout);
    Clock::time_point start = Clock::now();
    EXPECT_FALSE(synthesizer_.WaitUntilDone(timeout));
    // Rounded down to no time at all, not waited for.
    EXPECT_LT(Clock::now() - start, milliseconds(timeout));
  }
}

TEST_F(NativeSpeechSynthesizerTest, WaitIsRoundedDownToWholeSeconds) {
  StartAndWaitUntilWritten(kSentence);
  Clock::time_point start = Clock::now();
  EXPECT_FALSE(synthesizer_.WaitUntilDone(2500));
  EXPECT_GE(Clock::now() - start, milliseconds(2000));
}

TEST_F(NativeSpeechSynthesizerTest, EndOfSpeechReleasesEveryWaiter) {
  StartAndWaitUntilWritten(kSentence);
  std::future<bool> without_limit = WaitInBackground(0);
  std::future<bool> with_limit = WaitInBackground(60000);
  EXPECT_TRUE(IsWaiting(without_limit));
  EXPECT_TRUE(IsWaiting(with_limit));

  output_->CompletePlayback();
  ASSERT_TRUE(Returns(without_limit));
  ASSERT_TRUE(Returns(with_limit));
  EXPECT_TRUE(without_limit.get());
  EXPECT_TRUE(with_limit.get());
}

TEST_F(NativeSpeechSynthesizerTest, StopReleasesWaiters) {
  StartAndWaitUntilWritten(kSentence);
  std::future<bool> waiter = WaitInBackground(0);
  EXPECT_TRUE(IsWaiting(waiter));

  synthesizer_.Stop();
  ASSERT_TRUE(Returns(waiter));
  EXPECT_TRUE(waiter.get());
}

TEST_F(NativeSpeechSynthesizerTest, StopRightAfterStartReleasesWaiters) {
  // Stopped before the engine's threads took the utterance up.
  synthesizer_.StartSpeaking(kSentence);
  synthesizer_.Stop();
  std::future<bool> waiter = WaitInBackground(0);
  ASSERT_TRUE(Returns(waiter));
  EXPECT_TRUE(waiter.get());
}

TEST_F(NativeSpeechSynthesizerTest, WaiterWaitsForTheTextThatReplacedAnother) {
  StartAndWaitUntilWritten(kSentence);
  std::future<bool> waiter = WaitInBackground(0);

  // The first text ends as stopped; speech goes on with the second.
  StartAndWaitUntilWritten("A second text.");
  EXPECT_TRUE(IsWaiting(waiter));

  output_->CompletePlayback();
  ASSERT_TRUE(Returns(waiter));
  EXPECT_TRUE(waiter.get());
}

TEST_F(NativeSpeechSynthesizerTest, PauseAndResumeReachTheOutput) {
  StartAndWaitUntilWritten(kSentence);
  synthesizer_.Pause();
  EXPECT_TRUE(output_->paused());
  synthesizer_.Resume();
  EXPECT_FALSE(output_->paused());

  // A new text starts unpaused.
  synthesizer_.Pause();
  synthesizer_.StartSpeaking(kSentence);
  EXPECT_FALSE(output_->paused());
}

TEST_F(NativeSpeechSynthesizerTest, PausedSpeechIsHeldUntilResumed) {
  synthesizer_.StartSpeaking(kSentence);
  synthesizer_.Pause();
  std::future<bool> waiter = WaitInBackground(0);
  EXPECT_TRUE(IsWaiting(waiter));

  synthesizer_.Resume();
  ASSERT_TRUE(output_->WaitUntilFinishing());
  output_->CompletePlayback();
  ASSERT_TRUE(Returns(waiter));
  EXPECT_TRUE(waiter.get());
}

TEST_F(NativeSpeechSynthesizerTest, VolumeIsAHundredthOfThePageValue) {
  struct Case {
    int page_value;
    float engine_value;
  } cases[] = {{50, 0.5f}, {0, 0.0f}, {100, 1.0f}, {150, 1.5f}, {-20, -0.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page_value);
    synthesizer_.SetVolume(c.page_value);
    EXPECT_FLOAT_EQ(c.engine_value, output_->volume());
  }
}

TEST_F(NativeSpeechSynthesizerTest, RateMapsToWordsPerMinuteUnclamped) {
  struct Case {
    int page_value;
    float words_per_minute;
  } cases[] = {{0, 160},
               {-10, 60},
               {10, 260},
               {20, 360},
               {-20, -40},
               // Computed in float, so the extremes don't overflow.
               {INT_MAX, (static_cast<float>(INT_MAX) + 10) / 20 * 200 + 60},
               {INT_MIN, (static_cast<float>(INT_MIN) + 10) / 20 * 200 + 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page_value);
    synthesizer_.SetRate(c.page_value);
    EXPECT_FLOAT_EQ(c.words_per_minute, engine_->words_per_minute());
  }
}

TEST_F(NativeSpeechSynthesizerTest, RateChangesTheSpeed) {
  synthesizer_.SetRate(-5);
  size_t slow = SamplesFor(kSentence);
  synthesizer_.SetRate(10);
  size_t fast = SamplesFor(kSentence);
  EXPECT_LT(fast, slow * 3 / 4);

  // Rates far outside the range still speak.
  for (int rate : {INT_MIN, -20, INT_MAX}) {
    SCOPED_TRACE(rate);
    synthesizer_.SetRate(rate);
    EXPECT_GT(SamplesFor(kSentence), 0u);
  }
}

TEST_F(NativeSpeechSynthesizerTest, KnownVoicesAreAccepted) {
  // Language, name and identifier, in any case.
  for (const char* name : {"en-us", "English (America)", "gmw/en-US", "DE"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(synthesizer_.SetVoiceName(name));
  }
}

TEST_F(NativeSpeechSynthesizerTest, UnknownVoiceIsRefusedAndKeepsTheVoice) {
  ASSERT_TRUE(synthesizer_.SetVoiceName("de"));
  size_t german = SamplesFor(kSentence);
  ASSERT_TRUE(synthesizer_.SetVoiceName("en-us"));
  size_t american = SamplesFor(kSentence);
  ASSERT_GT(german > american ? german - american : american - german,
            american / 20);

  const std::string unknown[] = {
      "no-such-voice", "", "en-us-and-more",
      // Names that espeak-ng would take as files or programs.
      "../../../../etc/passwd", "/etc/hostname", "mb-en1",
      // Variants are not voices.
      "f3", std::string("en-us\0x", 7)};
  for (const std::string& name : unknown) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(synthesizer_.SetVoiceName(name));
    ExpectSameLength(american, SamplesFor(kSentence));
  }
}

TEST_F(NativeSpeechSynthesizerTest, SetLanguageAlwaysFailsAndChangesNothing) {
  size_t before = SamplesFor(kSentence);
  for (int language : {0, 1, 9, -1, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(language);
    EXPECT_FALSE(synthesizer_.SetLanguage(language));
  }
  ExpectSameLength(before, SamplesFor(kSentence));
}

TEST_F(NativeSpeechSynthesizerTest, TextIsSpokenAsPlainText) {
  StartAndWaitUntilWritten("hello world hello world");
  size_t plain_loud = output_->loud_samples_written();
  output_->CompletePlayback();
  ASSERT_TRUE(synthesizer_.WaitUntilDone(0));

  // CTRL-A starts an espeak-ng command (here: amplitude 0) in its input.
  StartAndWaitUntilWritten(
      "hello \x01"
      "0A world hello world");
  EXPECT_GT(output_->loud_samples_written(), plain_loud / 2);
  output_->CompletePlayback();
  ASSERT_TRUE(synthesizer_.WaitUntilDone(0));

  // Nothing of it stays for later texts.
  StartAndWaitUntilWritten("hello world hello world");
  ExpectSameLength(plain_loud, output_->loud_samples_written());
  output_->CompletePlayback();
  ASSERT_TRUE(synthesizer_.WaitUntilDone(0));

  // Markup is read, not obeyed: no five-second break.
  size_t with_markup = SamplesFor("hello <break time=\"5s\"/> world");
  EXPECT_LT(with_markup, static_cast<size_t>(output_->sample_rate()) * 5);
}

TEST(NativeSpeechSynthesizerThreadTest, WaitingIsRefusedOnTheUiThread) {
#if defined(LUMORA_CHECKS)
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  engine::StartThreads();
  // Idle, so without the check it would return at once.
  EXPECT_DEATH(NativeSpeechSynthesizer().WaitUntilDone(0),
               "Check failed: !engine::CurrentlyOn\\(engine::TID_UI\\)");
  engine::StopThreads();
#else
  GTEST_SKIP() << "built without LUMORA_CHECKS";
#endif
}

}  // namespace
}  // namespace kiosk
