#ifndef KIOSK_SPEECH_LINUX_AUDIO_OUTPUT_WITH_FALLBACK_H_
#define KIOSK_SPEECH_LINUX_AUDIO_OUTPUT_WITH_FALLBACK_H_

#include <atomic>
#include <memory>

#include "kiosk/speech/audio_output.h"

namespace kiosk {

// Plays through `primary`; an utterance that `primary` can't play, or stops
// playing, goes on through `fallback`. The first time that happens it is
// logged, once for the life of this object.
class AudioOutputWithFallback : public AudioOutput {
 public:
  AudioOutputWithFallback(std::unique_ptr<AudioOutput> primary,
                          std::unique_ptr<AudioOutput> fallback);
  AudioOutputWithFallback(const AudioOutputWithFallback&) = delete;
  AudioOutputWithFallback& operator=(const AudioOutputWithFallback&) = delete;

  // The speech engine's output: the audio server, or silence paced as if it
  // played when no server can be reached.
  static std::unique_ptr<AudioOutput> CreateForSpeech();

  Result Begin(int sample_rate) override;
  Result Write(const int16_t* samples, size_t count) override;
  Result Finish() override;
  void End() override;
  void SetPaused(bool paused) override;
  void SetVolume(float volume) override;
  void Interrupt() override;

 private:
  // Moves the utterance to `fallback_` after `primary_` failed.
  Result SwitchToFallback();

  std::unique_ptr<AudioOutput> primary_;
  std::unique_ptr<AudioOutput> fallback_;
  // The output of the current utterance; playback thread only.
  AudioOutput* active_ = nullptr;
  int sample_rate_ = 0;
  bool logged_ = false;
  std::atomic<bool> interrupted_{false};
};

}  // namespace kiosk

#endif  // KIOSK_SPEECH_LINUX_AUDIO_OUTPUT_WITH_FALLBACK_H_
