#ifndef KIOSK_SPEECH_LINUX_PACED_SILENT_OUTPUT_H_
#define KIOSK_SPEECH_LINUX_PACED_SILENT_OUTPUT_H_

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "kiosk/speech/audio_output.h"

namespace kiosk {

// Plays nothing but takes as long as playing would: samples are "played" at
// the sample rate, pausing stops that clock. Used when no audio server can be
// reached, so that pages waiting for the end of speech still get it on time.
class PacedSilentOutput : public AudioOutput {
 public:
  PacedSilentOutput() = default;
  PacedSilentOutput(const PacedSilentOutput&) = delete;
  PacedSilentOutput& operator=(const PacedSilentOutput&) = delete;

  Result Begin(int sample_rate) override;
  Result Write(const int16_t* samples, size_t count) override;
  Result Finish() override;
  void End() override;
  void SetPaused(bool paused) override;
  void SetVolume(float volume) override;
  void Interrupt() override;

 private:
  using Clock = std::chrono::steady_clock;
  using Seconds = std::chrono::duration<double>;

  // Blocks until no more than `limit` is queued, or an interruption.
  Result WaitUntilQueuedAtMost(Seconds limit);
  // Counts the time played since the last call.
  void AdvanceLocked(Clock::time_point now);

  std::mutex mutex_;
  std::condition_variable changed_;
  int sample_rate_ = 0;
  bool paused_ = false;
  bool interrupted_ = false;
  Seconds queued_{0};  // Written and not yet played.
  Clock::time_point played_until_;
};

}  // namespace kiosk

#endif  // KIOSK_SPEECH_LINUX_PACED_SILENT_OUTPUT_H_
