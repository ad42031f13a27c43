#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>

#include "engine/check.h"
#include "engine/thread.h"
#include "kiosk/speech/linux/audio_output_with_fallback.h"
#include "kiosk/speech/linux/speech_engine.h"
#include "kiosk/speech/native_speech_synthesizer.h"

namespace kiosk {
namespace {

struct Condition {
  std::mutex lock;
  std::condition_variable condition;
};

// Process-wide state, never destroyed.
SpeechEngine* synth = nullptr;
std::once_flag synth_created;
Condition waitTillDoneCondition;
// Guarded by waitTillDoneCondition.lock: true from a successful start until
// the engine reports the end of that utterance. Ends of utterances that a
// newer one replaced are not its end.
bool isSpeaking = false;
uint64_t g_spoken_utterance = 0;

void OnFinishSpeaking(uint64_t utterance, bool finished) {
  std::lock_guard<std::mutex> lock(waitTillDoneCondition.lock);
  if (utterance != g_spoken_utterance) return;
  isSpeaking = false;
  waitTillDoneCondition.condition.notify_all();
}

void CreateSynth(std::unique_ptr<AudioOutput> output) {
  synth = new SpeechEngine(std::move(output), OnFinishSpeaking);
}

// Engine range 0.0 to 1.0.
float VolumeForEngine(int volume) { return static_cast<float>(volume) / 100; }

float WordsPerMinuteForEngine(int rate) {
  // In float throughout: rate + 10 overflows int for the largest rates.
  return (static_cast<float>(rate) + 10) / 20 * 200 + 60;
}

SpeechEngine& Synth() {
  std::call_once(synth_created, [] {
    CreateSynth(AudioOutputWithFallback::CreateForSpeech());
  });
  return *synth;
}

}  // namespace

void NativeSpeechSynthesizer::StartSpeaking(const std::string& text) {
  SpeechEngine& engine = Synth();
  // Held across the start so that the new utterance's end can't be reported
  // before it is recorded.
  std::lock_guard<std::mutex> lock(waitTillDoneCondition.lock);
  g_spoken_utterance = engine.Speak(text);
  isSpeaking = g_spoken_utterance != 0;
  waitTillDoneCondition.condition.notify_all();
}

void NativeSpeechSynthesizer::Pause() { Synth().Pause(); }

void NativeSpeechSynthesizer::Resume() { Synth().Resume(); }

void NativeSpeechSynthesizer::Stop() { Synth().Stop(); }

void NativeSpeechSynthesizer::SetVolume(int volume) {
  Synth().SetVolume(VolumeForEngine(volume));
}

void NativeSpeechSynthesizer::SetRate(int rate) {
  Synth().SetRate(WordsPerMinuteForEngine(rate));
}

bool NativeSpeechSynthesizer::SetVoiceName(const std::string& name) {
  return Synth().SetVoice(name);
}

bool NativeSpeechSynthesizer::SetLanguage(int language) { return false; }

bool NativeSpeechSynthesizer::WaitUntilDone(unsigned int timeout) {
  // The UI thread must stay free to run everything that ends speech.
  ENGINE_CHECK(!engine::CurrentlyOn(engine::TID_UI));
  std::unique_lock<std::mutex> lock(waitTillDoneCondition.lock);
  auto finished = [] { return !isSpeaking; };
  if (finished()) return true;
  if (timeout == 0) {
    waitTillDoneCondition.condition.wait(lock, finished);
    return true;
  }
  auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(timeout / 1000);
  return waitTillDoneCondition.condition.wait_until(lock, deadline, finished);
}

// static
SpeechEngine* NativeSpeechSynthesizer::InstallForTesting(
    std::unique_ptr<AudioOutput> output) {
  std::call_once(synth_created, CreateSynth, std::move(output));
  return synth;
}

}  // namespace kiosk
