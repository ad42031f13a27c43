#ifndef KIOSK_SPEECH_LINUX_ESPEAK_SYNTHESIS_H_
#define KIOSK_SPEECH_LINUX_ESPEAK_SYNTHESIS_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace kiosk {

// espeak-ng keeps its state per process; these functions are its only users
// and take turns, so any thread may call them. The first call loads
// espeak-ng's data (tens of milliseconds).

// The voice used until another is chosen.
extern const char kEspeakDefaultVoice[];

// Mono signed 16-bit sample rate in Hz, or 0 when espeak-ng can't be used.
int EspeakSampleRate();

// Whether `name` selects a voice that espeak-ng lists: the voice's name,
// identifier or one of its languages, in any case, as espeak-ng accepts them.
bool EspeakKnowsVoice(const std::string& name);

// Receives synthesised samples; returning false stops the synthesis.
using EspeakSampleSink = std::function<bool(const int16_t*, size_t)>;

// Synthesises `text`, plain UTF-8 that is never read as markup or as engine
// commands, with `voice` (known, see above) at `words_per_minute` into
// `sink`, on the calling thread. False when espeak-ng failed or can't be
// used; a stop from the sink is no failure.
bool EspeakSynthesize(const std::string& text, const std::string& voice,
                      float words_per_minute, const EspeakSampleSink& sink);

}  // namespace kiosk

#endif  // KIOSK_SPEECH_LINUX_ESPEAK_SYNTHESIS_H_
