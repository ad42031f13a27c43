#ifndef KIOSK_SPEECH_NATIVE_SPEECH_SYNTHESIZER_H_
#define KIOSK_SPEECH_NATIVE_SPEECH_SYNTHESIZER_H_

#include <memory>
#include <string>

#include "kiosk/speech/audio_output.h"

namespace kiosk {

class SpeechEngine;

// Text-to-speech for test pages. All state is process-wide and created on
// first use, so instances hold nothing and may be made for each request.
// Everything but WaitUntilDone returns at once; speech runs on threads of the
// speech engine.
class NativeSpeechSynthesizer {
 public:
  NativeSpeechSynthesizer() = default;

  // Stops what is being spoken and speaks `text` (UTF-8, plain text).
  void StartSpeaking(const std::string& text);
  // Holds speech at once; Resume continues where it stopped.
  void Pause();
  void Resume();
  // Ends speech at once; waiters are released.
  void Stop();
  // `volume` 0 to 100 (not clamped).
  void SetVolume(int volume);
  // `rate` -10 to 10 (not clamped): 60 to 260 words per minute.
  void SetRate(int rate);
  // `name` is an espeak-ng voice name, identifier or language. False, and
  // the voice is kept, when espeak-ng has no such voice.
  bool SetVoiceName(const std::string& name);
  // Languages are chosen through the voice: always false.
  bool SetLanguage(int language);
  // Blocks until speaking has finished: true at once when nothing is spoken;
  // with 0 waits without limit and answers true; otherwise waits at most
  // `timeout` milliseconds rounded down to whole seconds (so 1 to 999 don't
  // wait) and answers whether speaking finished. Never on the UI thread.
  bool WaitUntilDone(unsigned int timeout);

  // Makes the process-wide engine play through `output`; before any other
  // use. Returns that engine. For tests.
  static SpeechEngine* InstallForTesting(std::unique_ptr<AudioOutput> output);
};

}  // namespace kiosk

#endif  // KIOSK_SPEECH_NATIVE_SPEECH_SYNTHESIZER_H_
