#include "kiosk/speech/linux/espeak_synthesis.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <mutex>
#include <set>

#include "engine/logging.h"

namespace kiosk {

const char kEspeakDefaultVoice[] = "en";

namespace {

// Set once by Initialize; read-only afterwards.
int g_sample_rate = 0;
std::set<std::string>* g_known_voices = nullptr;
std::once_flag g_initialized;

// Guards every call into espeak-ng after initialisation, and the fields
// below.
std::mutex g_espeak_mutex;
std::string g_selected_voice;
const EspeakSampleSink* g_sink = nullptr;

std::string ToLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
    return static_cast<char>(std::tolower(c));
  });
  return text;
}

int OnSamples(short* samples, int count, espeak_EVENT* events) {
  if (!samples || count <= 0) return 0;
  bool go_on = (*g_sink)(reinterpret_cast<const int16_t*>(samples),
                         static_cast<size_t>(count));
  return go_on ? 0 : 1;
}

// Every way of naming a listed voice that espeak-ng accepts. Tried one by
// one: espeak-ng does not accept every language it lists, and a name it
// accepts may also be a file path or a voice that needs programs we don't
// have, which must not be reachable from page input.
std::set<std::string>* FindKnownVoices() {
  auto* known = new std::set<std::string>();
  const espeak_VOICE** voices = espeak_ListVoices(nullptr);
  for (; voices && *voices; ++voices) {
    const espeak_VOICE* voice = *voices;
    std::set<std::string> names;
    if (voice->name) names.insert(voice->name);
    if (voice->identifier) names.insert(voice->identifier);
    // Languages: a priority byte, then a NUL-terminated name, repeated; a
    // zero priority byte, the list's last byte, ends it (as espeak-ng reads
    // it).
    for (const char* entry = voice->languages; entry && entry[0];
         entry += std::strlen(entry + 1) + 2) {
      if (entry[1]) names.insert(entry + 1);
    }
    for (const std::string& name : names) {
      if (espeak_ng_SetVoiceByName(name.c_str()) == ENS_OK) {
        known->insert(ToLower(name));
      }
    }
  }
  espeak_ng_SetVoiceByName(kEspeakDefaultVoice);
  g_selected_voice = kEspeakDefaultVoice;
  return known;
}

// Loads espeak-ng's data; false, logged, when it can't be used.
bool StartEspeak() {
  espeak_ng_InitializePath(nullptr);
  espeak_ng_ERROR_CONTEXT context = nullptr;
  espeak_ng_STATUS status = espeak_ng_Initialize(&context);
  if (status == ENS_OK) {
    status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
  }
  espeak_ng_ClearErrorContext(&context);
  if (status != ENS_OK) {
    char message[256];
    espeak_ng_GetStatusCodeMessage(status, message, sizeof(message));
    LOG(ERROR) << "Speech engine unavailable: " << message;
    return false;
  }
  espeak_SetSynthCallback(OnSamples);
  return true;
}

void Initialize() {
  std::lock_guard<std::mutex> lock(g_espeak_mutex);
  if (!StartEspeak()) {
    g_known_voices = new std::set<std::string>();
    return;
  }
  g_known_voices = FindKnownVoices();
  g_sample_rate = espeak_ng_GetSampleRate();
}

// espeak-ng takes words per minute as an int and overflows inside on
// values far outside its range.
int EspeakRate(float words_per_minute) {
  if (!(words_per_minute >= espeakRATE_MINIMUM)) return espeakRATE_MINIMUM;
  if (words_per_minute >= espeakRATE_MAXIMUM) return espeakRATE_MAXIMUM;
  return static_cast<int>(std::lround(words_per_minute));
}

// espeak-ng reads CTRL-A sequences in plain text as commands that change
// volume, speed or voice for this and later texts; control characters are
// spoken as the pauses they stand for anyway.
std::string WithoutControlCharacters(std::string text) {
  for (char& c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t' && c != '\n' && c != '\r') || byte == 0x7f) {
      c = ' ';
    }
  }
  return text;
}

}  // namespace

int EspeakSampleRate() {
  std::call_once(g_initialized, Initialize);
  return g_sample_rate;
}

bool EspeakKnowsVoice(const std::string& name) {
  std::call_once(g_initialized, Initialize);
  return g_known_voices->count(ToLower(name)) > 0;
}

bool EspeakSynthesize(const std::string& text, const std::string& voice,
                      float words_per_minute, const EspeakSampleSink& sink) {
  if (EspeakSampleRate() == 0) return false;
  std::string plain_text = WithoutControlCharacters(text);
  std::lock_guard<std::mutex> lock(g_espeak_mutex);
  if (voice != g_selected_voice) {
    if (espeak_ng_SetVoiceByName(voice.c_str()) != ENS_OK) return false;
    g_selected_voice = voice;
  }
  espeak_ng_SetParameter(espeakRATE, EspeakRate(words_per_minute), 0);
  g_sink = &sink;
  // Plain text: neither espeakSSML nor espeakPHONEMES.
  espeak_ng_STATUS status = espeak_ng_Synthesize(
      plain_text.c_str(), plain_text.size() + 1, 0, POS_CHARACTER, 0,
      espeakCHARS_UTF8, nullptr, nullptr);
  g_sink = nullptr;
  return status == ENS_OK || status == ENS_SPEECH_STOPPED;
}

}  // namespace kiosk
