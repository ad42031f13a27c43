/*
 * Stands in for a sound device by counting samples and blocking the speaking thread where a test
 * wants it. That thread goes through Begin, Write and Finish while the test pauses, holds,
 * interrupts or completes from another. One mutex guards the changing state, and one condition
 * variable announces each change that can end a wait.
 */
#include "fake_audio_output.h"

#include <cstdlib>

namespace kiosk {

FakeAudioOutput::FakeAudioOutput(Failure failure) : failure_(failure) {}

// Resets what belongs to one utterance, but keeps pause, hold and volume. An earlier Interrupt or
// CompletePlayback is forgotten here, and a Begin that fails is still counted.
AudioOutput::Result FakeAudioOutput::Begin(int sample_rate) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++begun_;
  sample_rate_ = sample_rate;
  samples_ = 0;
  loud_samples_ = 0;
  finishing_ = false;
  played_ = false;
  interrupted_ = false;
  changed_.notify_all();
  return failure_ == Failure::kBegin ? Result::kFailed : Result::kDone;
}

AudioOutput::Result FakeAudioOutput::Write(const int16_t* samples,
                                           size_t count) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Set for every write, even one that passes straight through; WaitUntilWriteIsHeld therefore
  // also asks for a pause or a hold.
  write_held_ = true;
  changed_.notify_all();
  changed_.wait(lock,
                [this] { return (!paused_ && !hold_writes_) || interrupted_; });
  write_held_ = false;
  // An interrupt gets a write out of a pause or hold, and it wins over a scripted failure. Neither
  // outcome counts the samples.
  if (interrupted_) return Result::kInterrupted;
  if (failure_ == Failure::kWrite) return Result::kFailed;
  samples_ += count;
  for (size_t i = 0; i < count; ++i) {
    // The sample is widened to int first, so -32768 gives 32768 without overflow. A level of
    // exactly 256 is not loud.
    if (std::abs(samples[i]) > 256) ++loud_samples_;
  }
  return Result::kDone;
}

AudioOutput::Result FakeAudioOutput::Finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  finishing_ = true;
  changed_.notify_all();
  changed_.wait(lock, [this] { return played_ || interrupted_; });
  finishing_ = false;
  // Playback completed before Finish makes it return at once, and completion wins if an interrupt
  // came as well.
  return played_ ? Result::kDone : Result::kInterrupted;
}

void FakeAudioOutput::End() {}

void FakeAudioOutput::SetPaused(bool paused) {
  std::lock_guard<std::mutex> lock(mutex_);
  paused_ = paused;
  changed_.notify_all();
}

void FakeAudioOutput::SetVolume(float volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  volume_ = volume;
}

void FakeAudioOutput::Interrupt() {
  std::lock_guard<std::mutex> lock(mutex_);
  interrupted_ = true;
  // Cleared here and not left to the thread in Finish, so that WaitUntilFinishing cannot mistake
  // the interrupted utterance for the next one before that thread wakes.
  finishing_ = false;
  changed_.notify_all();
}

bool FakeAudioOutput::WaitUntilFinishing() {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, kEventTimeout, [this] { return finishing_; });
}

void FakeAudioOutput::CompletePlayback() {
  std::lock_guard<std::mutex> lock(mutex_);
  played_ = true;
  changed_.notify_all();
}

void FakeAudioOutput::HoldWrites(bool hold) {
  std::lock_guard<std::mutex> lock(mutex_);
  hold_writes_ = hold;
  changed_.notify_all();
}

bool FakeAudioOutput::WaitUntilWriteIsHeld() {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, kEventTimeout, [this] {
    return write_held_ && (paused_ || hold_writes_);
  });
}

size_t FakeAudioOutput::samples_written() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return samples_;
}

size_t FakeAudioOutput::loud_samples_written() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return loud_samples_;
}

int FakeAudioOutput::begun() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return begun_;
}

int FakeAudioOutput::sample_rate() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return sample_rate_;
}

bool FakeAudioOutput::paused() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return paused_;
}

float FakeAudioOutput::volume() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return volume_;
}

}  // namespace kiosk
