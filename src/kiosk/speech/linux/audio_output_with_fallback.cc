/*
 * Sends an utterance's calls to the output active_ points at, and moves to the fallback when the
 * primary answers kFailed. Pause, volume and interruption go to both outputs: they may come from
 * other threads, which must not read active_, and the fallback then already has the settings when
 * it takes over.
 */
#include "kiosk/speech/linux/audio_output_with_fallback.h"

#include <utility>

#include "engine/logging.h"
#include "kiosk/speech/linux/paced_silent_output.h"
#include "kiosk/speech/linux/pulse_audio_output.h"

namespace kiosk {

AudioOutputWithFallback::AudioOutputWithFallback(
    std::unique_ptr<AudioOutput> primary, std::unique_ptr<AudioOutput> fallback)
    : primary_(std::move(primary)),
      fallback_(std::move(fallback)),
      active_(primary_.get()) {}

// static
std::unique_ptr<AudioOutput> AudioOutputWithFallback::CreateForSpeech() {
  return std::make_unique<AudioOutputWithFallback>(
      std::make_unique<PulseAudioOutput>(),
      std::make_unique<PacedSilentOutput>());
}

AudioOutput::Result AudioOutputWithFallback::Begin(int sample_rate) {
  // Reset before the primary begins, so that an interruption arriving during its Begin stays
  // recorded.
  interrupted_ = false;
  sample_rate_ = sample_rate;
  // Each utterance tries the primary anew, even if the last one ended on the fallback.
  active_ = primary_.get();
  Result result = primary_->Begin(sample_rate);
  return result == Result::kFailed ? SwitchToFallback() : result;
}

AudioOutput::Result AudioOutputWithFallback::Write(const int16_t* samples,
                                                   size_t count) {
  Result result = active_->Write(samples, count);
  // A failure of the fallback itself is returned, so an utterance switches at most once.
  if (result != Result::kFailed || active_ == fallback_.get()) return result;
  // The piece that failed is timed again in full: a short one.
  result = SwitchToFallback();
  return result == Result::kDone ? fallback_->Write(samples, count) : result;
}

AudioOutput::Result AudioOutputWithFallback::Finish() {
  Result result = active_->Finish();
  if (result != Result::kFailed || active_ == fallback_.get()) return result;
  result = SwitchToFallback();
  return result == Result::kDone ? fallback_->Finish() : result;
}

void AudioOutputWithFallback::End() { active_->End(); }

void AudioOutputWithFallback::SetPaused(bool paused) {
  primary_->SetPaused(paused);
  fallback_->SetPaused(paused);
}

void AudioOutputWithFallback::SetVolume(float volume) {
  primary_->SetVolume(volume);
  fallback_->SetVolume(volume);
}

void AudioOutputWithFallback::Interrupt() {
  // Set before the outputs are told, so that a switch racing with it sees it.
  interrupted_ = true;
  primary_->Interrupt();
  fallback_->Interrupt();
}

AudioOutput::Result AudioOutputWithFallback::SwitchToFallback() {
  if (!logged_) {
    logged_ = true;
    LOG(INFO) << "No audio server reachable; speech is timed without sound";
  }
  // The failed primary is ended here because the later End reaches only the fallback.
  primary_->End();
  active_ = fallback_.get();
  // An Interrupt that lands before this call is wiped from the fallback but remains in
  // interrupted_; one that lands after it reaches the fallback directly.
  Result result = fallback_->Begin(sample_rate_);
  // Begin cleared an interruption that may have been meant for this
  // utterance.
  if (interrupted_) return Result::kInterrupted;
  return result;
}

}  // namespace kiosk
