/*
 * Checks that speech moves from a failing output to a fallback without the caller seeing an error,
 * and that the move is logged once. Two tests put fakes on both sides; the last one uses the real
 * PulseAudio output with a server address that cannot be reached.
 */
#include "kiosk/speech/linux/audio_output_with_fallback.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "fake_audio_output.h"
#include "kiosk/speech/linux/pulse_audio_output.h"
#include "support/log_capture.h"

namespace kiosk {
namespace {

using Result = AudioOutput::Result;

// Compared with the complete list of captured lines, so an extra line fails the tests too.
constexpr char kFallbackLine[] =
    "No audio server reachable; speech is timed without sound";

class AudioOutputWithFallbackTest : public testing::Test {
 protected:
  // Plays a short utterance to its end.
  static Result Play(AudioOutput& output) {
    // 441 samples at 22050 Hz last 20 ms, which keeps an utterance timed in real time short.
    std::vector<int16_t> samples(441, 1000);
    Result result = output.Begin(22050);
    if (result == Result::kDone) {
      result = output.Write(samples.data(), samples.size());
    }
    // A failed step skips the later ones, but End runs in every case.
    if (result == Result::kDone) result = output.Finish();
    output.End();
    return result;
  }

  test_support::LogCapture log_;
};

TEST_F(AudioOutputWithFallbackTest, FailingPrimaryHandsOverAndIsLoggedOnce) {
  for (auto failure :
       {FakeAudioOutput::Failure::kBegin, FakeAudioOutput::Failure::kWrite}) {
    SCOPED_TRACE(static_cast<int>(failure));
    log_.Clear();
    auto primary = std::make_unique<FakeAudioOutput>(failure);
    auto fallback = std::make_unique<FakeAudioOutput>();
    // Taken before the move, as the output under test then owns the fake; valid only while that
    // output lives.
    FakeAudioOutput* fallback_output = fallback.get();
    AudioOutputWithFallback output(std::move(primary), std::move(fallback));

    for (int utterance = 1; utterance <= 2; ++utterance) {
      ASSERT_EQ(Result::kDone, output.Begin(22050));
      std::vector<int16_t> samples(441, 1000);
      ASSERT_EQ(Result::kDone, output.Write(samples.data(), samples.size()));
      // Finish would block this only thread until playback is completed, so this comes first. It
      // must also follow Write: with kWrite the fallback is begun only there, and Begin clears the
      // played mark.
      fallback_output->CompletePlayback();
      EXPECT_EQ(Result::kDone, output.Finish());
      output.End();
      // begun() adds up over utterances, while samples_written() restarts at each Begin and stays
      // 441.
      EXPECT_EQ(utterance, fallback_output->begun());
      EXPECT_EQ(441u, fallback_output->samples_written());
    }
    EXPECT_EQ(std::vector<std::string>{kFallbackLine}, log_.Lines());
  }
}

TEST_F(AudioOutputWithFallbackTest, WorkingPrimaryIsUsedAlone) {
  auto primary = std::make_unique<FakeAudioOutput>();
  auto fallback = std::make_unique<FakeAudioOutput>();
  FakeAudioOutput* fallback_output = fallback.get();
  FakeAudioOutput* primary_output = primary.get();
  AudioOutputWithFallback output(std::move(primary), std::move(fallback));
  // The utterance is left after Write, because Finish would wait for a CompletePlayback that never
  // comes.
  ASSERT_EQ(Result::kDone, output.Begin(22050));
  std::vector<int16_t> samples(441, 1000);
  ASSERT_EQ(Result::kDone, output.Write(samples.data(), samples.size()));
  EXPECT_EQ(441u, primary_output->samples_written());
  EXPECT_EQ(0, fallback_output->begun());
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(AudioOutputWithFallbackTest, WithoutAudioServerSpeechIsTimedSilently) {
  // libpulse reads this at every connection attempt.
  setenv("PULSE_SERVER", "unix:/nonexistent/pulse/native", 1);
  PulseAudioOutput pulse;
  // Shows that the server really is out of reach, so the kDone results below come from the
  // fallback.
  EXPECT_EQ(Result::kFailed, pulse.Begin(22050));
  pulse.End();

  std::unique_ptr<AudioOutput> output =
      AudioOutputWithFallback::CreateForSpeech();
  EXPECT_EQ(Result::kDone, Play(*output));
  EXPECT_EQ(Result::kDone, Play(*output));
  unsetenv("PULSE_SERVER");
  EXPECT_EQ(std::vector<std::string>{kFallbackLine}, log_.Lines());
}

}  // namespace
}  // namespace kiosk
