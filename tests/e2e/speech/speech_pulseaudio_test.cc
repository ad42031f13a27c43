// Speaks into a real PulseAudio daemon (see with-pulseaudio) and listens to
// its null sink: the finish notice comes after the sound, pause holds and
// resume goes on, stop ends it.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/logging.h"
#include "kiosk/speech/linux/espeak_synthesis.h"
#include "kiosk/speech/native_speech_synthesizer.h"
#include "sink_recorder.h"

namespace speech_e2e {
namespace {

using kiosk::NativeSpeechSynthesizer;
using std::chrono::duration;
using std::chrono::milliseconds;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

constexpr char kSentence[] =
    "The quick brown fox jumps over the lazy dog near the river bank.";
constexpr char kLongText[] =
    "Read the passage below and answer the questions that follow. "
    "Take your time, and read every sentence with care before you choose.";
// SetRate(0).
constexpr float kWordsPerMinute = 160;
constexpr seconds kEventTimeout(60);

// How long `text` takes to speak at the settings the tests use.
duration<double> SpokenLength(const std::string& text) {
  size_t samples = 0;
  kiosk::EspeakSynthesize(text, kiosk::kEspeakDefaultVoice, kWordsPerMinute,
                          [&](const int16_t*, size_t count) {
                            samples += count;
                            return true;
                          });
  return duration<double>(static_cast<double>(samples) /
                          kiosk::EspeakSampleRate());
}

class SpeechPulseAudioTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(recorder_.ok());
    engine::SetLogHandlerForTesting([this](engine::LogSeverity,
                                           const std::string&, int,
                                           const std::string& message) {
      std::lock_guard<std::mutex> lock(log_mutex_);
      log_.push_back(message);
    });
    synthesizer_.SetRate(0);
    ASSERT_TRUE(synthesizer_.SetVoiceName(kiosk::kEspeakDefaultVoice));
  }

  void TearDown() override {
    synthesizer_.Stop();
    synthesizer_.WaitUntilDone(0);
    engine::SetLogHandlerForTesting(nullptr);
    // Played, not timed silently.
    std::lock_guard<std::mutex> lock(log_mutex_);
    for (const std::string& line : log_) {
      EXPECT_EQ(std::string::npos, line.find("No audio server")) << line;
    }
  }

  std::future<bool> WaitInBackground() {
    return std::async(std::launch::async,
                      [this] { return synthesizer_.WaitUntilDone(0); });
  }

  // Speaks `text` to its end; the loud samples the sink played.
  size_t LoudSamplesOf(const std::string& text) {
    size_t start = recorder_.position();
    synthesizer_.StartSpeaking(text);
    EXPECT_TRUE(synthesizer_.WaitUntilDone(0));
    // The monitor lags the sink a little: wait for it to record past the end.
    size_t end = recorder_.position() + SinkRecorder::kSampleRate / 2;
    while (recorder_.position() < end) std::this_thread::yield();
    return recorder_.LoudSamplesSince(start);
  }

  SinkRecorder recorder_;
  NativeSpeechSynthesizer synthesizer_;
  std::mutex log_mutex_;
  std::vector<std::string> log_;
};

TEST_F(SpeechPulseAudioTest, FinishNoticeComesAfterTheSoundPlayed) {
  duration<double> length = SpokenLength(kSentence);
  size_t start = recorder_.position();
  Clock::time_point started = Clock::now();
  synthesizer_.StartSpeaking(kSentence);
  std::future<bool> waiter = WaitInBackground();
  ASSERT_EQ(std::future_status::ready, waiter.wait_for(kEventTimeout));
  duration<double> waited = Clock::now() - started;
  EXPECT_TRUE(waiter.get());

  EXPECT_GE(waited.count(), 0.9 * length.count());
  EXPECT_TRUE(recorder_.WaitForSoundAfter(start, seconds(5)));
  // Most of the sentence reached the sink (pauses between words are quiet).
  EXPECT_GT(
      recorder_.LoudSamplesSince(start),
      static_cast<size_t>(0.4 * length.count() * SinkRecorder::kSampleRate));
}

TEST_F(SpeechPulseAudioTest, PauseHoldsAndResumeGoesOnWhereItStopped) {
  size_t whole = LoudSamplesOf(kLongText);
  ASSERT_GT(whole, 0u);

  constexpr seconds kPause(3);
  size_t start = recorder_.position();
  Clock::time_point started = Clock::now();
  synthesizer_.StartSpeaking(kLongText);
  ASSERT_TRUE(recorder_.WaitForSoundAfter(start, seconds(10)));
  // Let a few words play.
  std::this_thread::sleep_for(seconds(1));
  synthesizer_.Pause();
  EXPECT_FALSE(synthesizer_.WaitUntilDone(kPause.count() * 1000));
  synthesizer_.Resume();
  EXPECT_TRUE(synthesizer_.WaitUntilDone(0));
  duration<double> waited = Clock::now() - started;

  EXPECT_GE(waited.count(),
            SpokenLength(kLongText).count() + 0.9 * kPause.count());
  // The sink was quiet for the pause: far longer than any gap in speech.
  EXPECT_GE(
      recorder_.LongestQuietSince(start, recorder_.position()),
      static_cast<size_t>(0.8 * kPause.count() * SinkRecorder::kSampleRate));
  // Nothing was played twice, nothing skipped.
  size_t end = recorder_.position() + SinkRecorder::kSampleRate / 2;
  while (recorder_.position() < end) std::this_thread::yield();
  size_t played = recorder_.LoudSamplesSince(start);
  EXPECT_GT(played, whole * 9 / 10);
  EXPECT_LT(played, whole * 11 / 10);
}

TEST_F(SpeechPulseAudioTest, StopEndsSpeechAtOnce) {
  duration<double> length = SpokenLength(kLongText);
  size_t start = recorder_.position();
  synthesizer_.StartSpeaking(kLongText);
  std::future<bool> waiter = WaitInBackground();
  ASSERT_TRUE(recorder_.WaitForSoundAfter(start, seconds(10)));

  Clock::time_point stopped = Clock::now();
  synthesizer_.Stop();
  ASSERT_EQ(std::future_status::ready, waiter.wait_for(kEventTimeout));
  EXPECT_TRUE(waiter.get());
  // Released long before the text would have ended.
  EXPECT_LT(duration<double>(Clock::now() - stopped).count(),
            length.count() / 2);

  // And the sink stays quiet.
  size_t after_stop = recorder_.position() + SinkRecorder::kSampleRate / 2;
  while (recorder_.position() < after_stop) std::this_thread::yield();
  size_t quiet_from = recorder_.position();
  while (recorder_.position() < quiet_from + 2 * SinkRecorder::kSampleRate) {
    std::this_thread::yield();
  }
  EXPECT_EQ(0u, recorder_.LoudSamplesSince(quiet_from));
}

}  // namespace
}  // namespace speech_e2e
