#ifndef KIOSK_SPEECH_AUDIO_OUTPUT_H_
#define KIOSK_SPEECH_AUDIO_OUTPUT_H_

#include <cstddef>
#include <cstdint>

namespace kiosk {

// Where the speech engine's sound goes: mono, signed 16-bit samples.
//
// The speech engine's playback thread plays one utterance at a time with
// Begin, Write (any number of times), Finish and End, in that order; End also
// follows a Begin, Write or Finish that did not answer kDone. SetPaused,
// SetVolume and Interrupt may come from any other thread at any time and
// return at once.
class AudioOutput {
 public:
  enum class Result {
    kDone,
    kInterrupted,  // Interrupt() was called since Begin.
    kFailed,       // The output can't play (no audio server, lost server).
  };

  virtual ~AudioOutput() = default;

  // Prepares an utterance of samples at `sample_rate` Hz. Clears an earlier
  // Interrupt.
  virtual Result Begin(int sample_rate) = 0;
  // Queues samples; blocks while the output is full, and so while paused.
  virtual Result Write(const int16_t* samples, size_t count) = 0;
  // Blocks until every queued sample has been played.
  virtual Result Finish() = 0;
  // Releases what Begin set up.
  virtual void End() = 0;

  // Holds playback where it is (also before Begin) or continues it.
  virtual void SetPaused(bool paused) = 0;
  // Amplitude factor for samples written from now on; 1 is unchanged.
  virtual void SetVolume(float volume) = 0;
  // Drops what is queued and makes the blocking calls answer kInterrupted
  // until the next Begin.
  virtual void Interrupt() = 0;
};

}  // namespace kiosk

#endif  // KIOSK_SPEECH_AUDIO_OUTPUT_H_
