#include "kiosk/speech/linux/speech_engine.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/logging.h"
#include "kiosk/speech/linux/espeak_synthesis.h"

namespace kiosk {
namespace {

// How far synthesis may run ahead of playback, so that a long text does not
// fill memory.
constexpr int kSecondsAhead = 10;

}  // namespace

struct SpeechEngine::Utterance {
  uint64_t number = 0;
  int sample_rate = 0;
  std::string text;
  std::string voice;
  float words_per_minute = 0;
  // Guarded by SpeechEngine::mutex_.
  std::vector<int16_t> samples;  // Synthesised, not yet played.
  bool synthesised = false;
  bool cancelled = false;
};

SpeechEngine::SpeechEngine(std::unique_ptr<AudioOutput> output,
                           FinishCallback on_finish)
    : output_(std::move(output)),
      on_finish_(std::move(on_finish)),
      words_per_minute_(espeakRATE_NORMAL),
      voice_(kEspeakDefaultVoice),
      synthesis_thread_([this] { SynthesisLoop(); }),
      playback_thread_([this] { PlaybackLoop(); }) {}

SpeechEngine::~SpeechEngine() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    shutting_down_ = true;
    output_->Interrupt();
    changed_.notify_all();
  }
  synthesis_thread_.join();
  playback_thread_.join();
}

uint64_t SpeechEngine::Speak(const std::string& text) {
  int sample_rate = EspeakSampleRate();
  if (sample_rate == 0) return 0;
  std::lock_guard<std::mutex> lock(mutex_);
  CancelCurrentLocked();
  output_->SetPaused(false);
  auto utterance = std::make_shared<Utterance>();
  utterance->number = ++last_utterance_;
  utterance->sample_rate = sample_rate;
  utterance->text = text;
  utterance->voice = voice_;
  utterance->words_per_minute = words_per_minute_;
  to_synthesise_.push_back(utterance);
  to_play_.push_back(utterance);
  current_ = utterance;
  changed_.notify_all();
  return utterance->number;
}

void SpeechEngine::Pause() {
  std::lock_guard<std::mutex> lock(mutex_);
  output_->SetPaused(true);
}

void SpeechEngine::Resume() {
  std::lock_guard<std::mutex> lock(mutex_);
  output_->SetPaused(false);
}

void SpeechEngine::Stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  CancelCurrentLocked();
}

void SpeechEngine::SetVolume(float volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  output_->SetVolume(volume);
}

void SpeechEngine::SetRate(float words_per_minute) {
  std::lock_guard<std::mutex> lock(mutex_);
  words_per_minute_ = words_per_minute;
}

bool SpeechEngine::SetVoice(const std::string& name) {
  if (!EspeakKnowsVoice(name)) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  voice_ = name;
  return true;
}

float SpeechEngine::words_per_minute() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return words_per_minute_;
}

void SpeechEngine::CancelCurrentLocked() {
  if (!current_) return;
  current_->cancelled = true;
  // Marked first: the playback thread checks the mark after Begin, which
  // forgets earlier interruptions.
  output_->Interrupt();
  changed_.notify_all();
}

void SpeechEngine::SynthesisLoop() {
  // Loads espeak-ng's data before the first utterance needs it.
  EspeakSampleRate();
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock,
                  [this] { return shutting_down_ || !to_synthesise_.empty(); });
    if (shutting_down_) return;
    std::shared_ptr<Utterance> utterance = std::move(to_synthesise_.front());
    to_synthesise_.pop_front();
    if (!utterance->cancelled) {
      lock.unlock();
      bool ok = EspeakSynthesize(
          utterance->text, utterance->voice, utterance->words_per_minute,
          [this, &utterance](const int16_t* samples, size_t count) {
            return Append(*utterance, samples, count);
          });
      if (!ok) LOG(ERROR) << "Speech synthesis failed";
      lock.lock();
    }
    utterance->synthesised = true;
    changed_.notify_all();
  }
}

bool SpeechEngine::Append(Utterance& utterance, const int16_t* samples,
                          size_t count) {
  const size_t limit =
      static_cast<size_t>(utterance.sample_rate) * kSecondsAhead;
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] {
    return shutting_down_ || utterance.cancelled ||
           utterance.samples.size() < limit;
  });
  if (shutting_down_ || utterance.cancelled) return false;
  utterance.samples.insert(utterance.samples.end(), samples, samples + count);
  changed_.notify_all();
  return true;
}

void SpeechEngine::PlaybackLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return shutting_down_ || !to_play_.empty(); });
    if (shutting_down_) return;
    std::shared_ptr<Utterance> utterance = std::move(to_play_.front());
    to_play_.pop_front();
    lock.unlock();
    bool finished = Play(*utterance);
    on_finish_(utterance->number, finished);
    lock.lock();
  }
}

bool SpeechEngine::Play(Utterance& utterance) {
  using Result = AudioOutput::Result;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (utterance.cancelled) return false;
  }
  Result result = output_->Begin(utterance.sample_rate);
  std::vector<int16_t> samples;
  while (result == Result::kDone) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] {
        return shutting_down_ || utterance.cancelled ||
               !utterance.samples.empty() || utterance.synthesised;
      });
      if (shutting_down_ || utterance.cancelled) {
        result = Result::kInterrupted;
        break;
      }
      if (utterance.samples.empty()) break;  // All synthesised and played.
      samples.swap(utterance.samples);
      changed_.notify_all();
    }
    // In short pieces, so that an output that fails midway knows how much
    // went out.
    const size_t piece = static_cast<size_t>(utterance.sample_rate) / 10;
    for (size_t offset = 0; offset < samples.size() && result == Result::kDone;
         offset += piece) {
      result = output_->Write(samples.data() + offset,
                              std::min(piece, samples.size() - offset));
    }
    samples.clear();
  }
  if (result == Result::kDone) result = output_->Finish();
  output_->End();
  return result == Result::kDone;
}

}  // namespace kiosk
