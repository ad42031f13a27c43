#include "kiosk/speech/linux/paced_silent_output.h"

#include <algorithm>

namespace kiosk {
namespace {

// How far writing may run ahead of the clock, as an audio server's buffer.
constexpr std::chrono::milliseconds kBufferLength(100);

}  // namespace

AudioOutput::Result PacedSilentOutput::Begin(int sample_rate) {
  std::lock_guard<std::mutex> lock(mutex_);
  sample_rate_ = sample_rate;
  interrupted_ = false;
  queued_ = Seconds(0);
  played_until_ = Clock::now();
  return Result::kDone;
}

AudioOutput::Result PacedSilentOutput::Write(const int16_t* samples,
                                             size_t count) {
  Result result = WaitUntilQueuedAtMost(kBufferLength);
  if (result != Result::kDone) return result;
  std::lock_guard<std::mutex> lock(mutex_);
  if (interrupted_) return Result::kInterrupted;
  AdvanceLocked(Clock::now());
  queued_ += Seconds(static_cast<double>(count) / sample_rate_);
  return Result::kDone;
}

AudioOutput::Result PacedSilentOutput::Finish() {
  return WaitUntilQueuedAtMost(Seconds(0));
}

void PacedSilentOutput::End() {
  std::lock_guard<std::mutex> lock(mutex_);
  queued_ = Seconds(0);
}

void PacedSilentOutput::SetPaused(bool paused) {
  std::lock_guard<std::mutex> lock(mutex_);
  AdvanceLocked(Clock::now());
  paused_ = paused;
  changed_.notify_all();
}

void PacedSilentOutput::SetVolume(float volume) {}

void PacedSilentOutput::Interrupt() {
  std::lock_guard<std::mutex> lock(mutex_);
  interrupted_ = true;
  queued_ = Seconds(0);
  changed_.notify_all();
}

AudioOutput::Result PacedSilentOutput::WaitUntilQueuedAtMost(Seconds limit) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (interrupted_) return Result::kInterrupted;
    Clock::time_point now = Clock::now();
    AdvanceLocked(now);
    if (queued_ <= limit) return Result::kDone;
    if (paused_) {
      changed_.wait(lock);
    } else {
      changed_.wait_until(
          lock, now + std::chrono::ceil<Clock::duration>(queued_ - limit));
    }
  }
}

void PacedSilentOutput::AdvanceLocked(Clock::time_point now) {
  if (!paused_) {
    queued_ = std::max(Seconds(0), Seconds(queued_ - (now - played_until_)));
  }
  played_until_ = now;
}

}  // namespace kiosk
