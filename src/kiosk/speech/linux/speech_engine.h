#ifndef KIOSK_SPEECH_LINUX_SPEECH_ENGINE_H_
#define KIOSK_SPEECH_LINUX_SPEECH_ENGINE_H_

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "kiosk/speech/audio_output.h"

namespace kiosk {

// Speaks one utterance at a time with espeak-ng into an AudioOutput. Two
// threads of its own do the work: one synthesises (much faster than real
// time, a few seconds ahead at most), one plays; callers never wait for
// either. Settings apply from the next utterance on, except the volume, which
// applies to what is played from then on.
class SpeechEngine {
 public:
  // Called on the playback thread exactly once for every utterance that Speak
  // accepted: when its last sample has been played (`finished` true) or when
  // it was stopped (false).
  using FinishCallback = std::function<void(uint64_t utterance, bool finished)>;

  SpeechEngine(std::unique_ptr<AudioOutput> output, FinishCallback on_finish);
  SpeechEngine(const SpeechEngine&) = delete;
  SpeechEngine& operator=(const SpeechEngine&) = delete;
  // Drops what is being spoken without notices and joins the threads.
  ~SpeechEngine();

  // Stops the utterance in progress and starts speaking `text`, unpaused.
  // Returns the new utterance's number (the first is 1), or 0 when espeak-ng
  // can't be used.
  uint64_t Speak(const std::string& text);
  void Pause();
  void Resume();
  void Stop();
  // Amplitude factor: 0 silent, 1 as synthesised.
  void SetVolume(float volume);
  void SetRate(float words_per_minute);
  // False, keeping the voice, when espeak-ng knows no voice `name`.
  bool SetVoice(const std::string& name);

  float words_per_minute() const;

 private:
  struct Utterance;

  void CancelCurrentLocked();
  void SynthesisLoop();
  // Hands synthesised samples to the playback thread; false to stop.
  bool Append(Utterance& utterance, const int16_t* samples, size_t count);
  void PlaybackLoop();
  // Plays `utterance` to its end; false when it was stopped or failed.
  bool Play(Utterance& utterance);

  const std::unique_ptr<AudioOutput> output_;
  const FinishCallback on_finish_;

  mutable std::mutex mutex_;
  // Signals new utterances, synthesised samples, played samples, stops.
  std::condition_variable changed_;
  std::deque<std::shared_ptr<Utterance>> to_synthesise_;
  std::deque<std::shared_ptr<Utterance>> to_play_;
  std::shared_ptr<Utterance> current_;
  uint64_t last_utterance_ = 0;
  float words_per_minute_;
  std::string voice_;
  bool shutting_down_ = false;

  std::thread synthesis_thread_;
  std::thread playback_thread_;
};

}  // namespace kiosk

#endif  // KIOSK_SPEECH_LINUX_SPEECH_ENGINE_H_
