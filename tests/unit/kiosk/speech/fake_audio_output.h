#ifndef TESTS_UNIT_SPEECH_FAKE_AUDIO_OUTPUT_H_
#define TESTS_UNIT_SPEECH_FAKE_AUDIO_OUTPUT_H_

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "kiosk/speech/audio_output.h"

namespace kiosk {

// An output that a test drives: writes are taken at once (while not paused),
// and an utterance has been played only when the test says so.
class FakeAudioOutput : public AudioOutput {
 public:
  // Where the output fails, as a lost audio server would.
  enum class Failure { kNone, kBegin, kWrite };

  explicit FakeAudioOutput(Failure failure = Failure::kNone);

  Result Begin(int sample_rate) override;
  Result Write(const int16_t* samples, size_t count) override;
  Result Finish() override;
  void End() override;
  void SetPaused(bool paused) override;
  void SetVolume(float volume) override;
  void Interrupt() override;

  // Waits until the current utterance has been written and waits in Finish;
  // false when that did not happen within a generous bound.
  bool WaitUntilFinishing();
  // Lets the utterance waiting in Finish end as played.
  void CompletePlayback();
  // While held, writes wait as they would on a slow server.
  void HoldWrites(bool hold);
  // Waits until a write waits; false when none did within a generous bound.
  bool WaitUntilWriteIsHeld();

  // Of the utterance last begun.
  size_t samples_written() const;
  // Samples louder than quiet background noise.
  size_t loud_samples_written() const;
  int begun() const;
  int sample_rate() const;
  bool paused() const;
  float volume() const;

 private:
  const Failure failure_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  int begun_ = 0;
  int sample_rate_ = 0;
  size_t samples_ = 0;
  size_t loud_samples_ = 0;
  bool finishing_ = false;
  bool played_ = false;
  bool paused_ = false;
  bool hold_writes_ = false;
  bool write_held_ = false;
  bool interrupted_ = false;
  float volume_ = 1.0f;
};

// A generous bound for events a test waits for.
constexpr std::chrono::seconds kEventTimeout(20);

}  // namespace kiosk

#endif  // TESTS_UNIT_SPEECH_FAKE_AUDIO_OUTPUT_H_
