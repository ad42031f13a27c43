#ifndef KIOSK_SPEECH_LINUX_PULSE_AUDIO_OUTPUT_H_
#define KIOSK_SPEECH_LINUX_PULSE_AUDIO_OUTPUT_H_

#include <pulse/pulseaudio.h>

#include <atomic>

#include "kiosk/speech/audio_output.h"

namespace kiosk {

// Plays through the user's PulseAudio server (PipeWire serves the same
// protocol) with one playback stream per utterance. Pausing corks the stream,
// so it holds at once and continues where it stopped; an interruption flushes
// what the server still holds. Nothing connects before the first Begin; a
// lost server is connected to again at the next Begin.
class PulseAudioOutput : public AudioOutput {
 public:
  PulseAudioOutput();
  PulseAudioOutput(const PulseAudioOutput&) = delete;
  PulseAudioOutput& operator=(const PulseAudioOutput&) = delete;
  ~PulseAudioOutput() override;

  Result Begin(int sample_rate) override;
  Result Write(const int16_t* samples, size_t count) override;
  Result Finish() override;
  void End() override;
  void SetPaused(bool paused) override;
  void SetVolume(float volume) override;
  void Interrupt() override;

 private:
  // All *Locked methods and the fields below volume_ need the main loop's
  // lock.
  bool ConnectContextLocked();
  bool OpenStreamLocked(int sample_rate);
  // Why the stream can't go on, or kDone when it can.
  Result StreamStatusLocked() const;
  void CloseStreamLocked();
  void ApplyPausedLocked();

  static void SignalMainLoop(pa_threaded_mainloop* main_loop);

  std::atomic<float> volume_{1.0f};
  pa_threaded_mainloop* main_loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  bool paused_ = false;
  bool interrupted_ = false;
};

}  // namespace kiosk

#endif  // KIOSK_SPEECH_LINUX_PULSE_AUDIO_OUTPUT_H_
