#include "kiosk/speech/linux/speech_engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "fake_audio_output.h"

namespace kiosk {
namespace {

using Notice = std::pair<uint64_t, bool>;

// An engine of its own, recording the finish notices.
class SpeechEngineTest : public testing::Test {
 protected:
  SpeechEngineTest()
      : output_(new FakeAudioOutput()),
        engine_(std::unique_ptr<AudioOutput>(output_),
                [this](uint64_t utterance, bool finished) {
                  std::lock_guard<std::mutex> lock(mutex_);
                  notices_.emplace_back(utterance, finished);
                  changed_.notify_all();
                }) {}

  // The notices once there are `count` of them.
  std::vector<Notice> WaitForNotices(size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, kEventTimeout,
                      [&] { return notices_.size() >= count; });
    return notices_;
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Notice> notices_;
  FakeAudioOutput* output_;  // Owned by engine_.
  SpeechEngine engine_;
};

TEST_F(SpeechEngineTest, EveryUtteranceGetsExactlyOneNotice) {
  // Replaced while playing.
  uint64_t replaced = engine_.Speak("The first text, which is replaced.");
  ASSERT_TRUE(output_->WaitUntilFinishing());
  // Played to its end.
  uint64_t played = engine_.Speak("The second text.");
  ASSERT_TRUE(output_->WaitUntilFinishing());
  output_->CompletePlayback();
  // Stopped before it was taken up.
  uint64_t stopped_at_once = engine_.Speak("A third text.");
  engine_.Stop();
  // Stopped while playing.
  uint64_t stopped = engine_.Speak("A fourth text.");
  ASSERT_TRUE(output_->WaitUntilFinishing());
  engine_.Stop();

  EXPECT_EQ((std::vector<Notice>{{replaced, false},
                                 {played, true},
                                 {stopped_at_once, false},
                                 {stopped, false}}),
            WaitForNotices(4));
  // A stop with nothing left to stop sends nothing.
  engine_.Stop();
  uint64_t last = engine_.Speak("The end.");
  ASSERT_TRUE(output_->WaitUntilFinishing());
  output_->CompletePlayback();
  EXPECT_EQ(Notice(last, true), WaitForNotices(5).back());
  EXPECT_EQ(5u, WaitForNotices(5).size());
}

TEST_F(SpeechEngineTest, StopFreesSynthesisHeldBackByPlayback) {
  // Minutes of speech: synthesis runs ahead until playback holds it back.
  std::string long_text;
  for (int i = 0; i < 40; ++i) {
    long_text += "This sentence is read aloud again and again. ";
  }
  output_->HoldWrites(true);
  uint64_t stopped = engine_.Speak(long_text);
  ASSERT_TRUE(output_->WaitUntilWriteIsHeld());
  // Time to run ahead (ten seconds of speech take milliseconds); on a slow
  // machine the stop may come earlier, which only tests less.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  engine_.Stop();
  output_->HoldWrites(false);

  uint64_t next = engine_.Speak("The next text.");
  ASSERT_TRUE(output_->WaitUntilFinishing());
  output_->CompletePlayback();
  EXPECT_EQ((std::vector<Notice>{{stopped, false}, {next, true}}),
            WaitForNotices(2));
}

}  // namespace
}  // namespace kiosk
