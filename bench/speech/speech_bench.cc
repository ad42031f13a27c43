// Measures, through the kiosk's own speech path and a real audio server:
// - the time from StartSpeaking to the first samples written to the server,
//   for a one-sentence text (median of many; the first use apart);
// - the CPU time of the whole process while a text is spoken, against the
//   length of the speech.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/logging.h"
#include "kiosk/speech/linux/audio_output_with_fallback.h"
#include "kiosk/speech/native_speech_synthesizer.h"

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr char kSentence[] =
    "The quick brown fox jumps over the lazy dog near the river bank.";
constexpr char kLongText[] =
    "Read the passage below and answer the questions that follow. "
    "Take your time, and read every sentence with care before you choose. "
    "When you are ready, select the answer that fits the passage best.";
constexpr int kLatencyRuns = 25;
constexpr double kLatencyTargetMs = 150;
constexpr double kCpuTargetPercent = 10;

// Passes everything on, noting when each utterance's first samples are
// handed to the output and how many there were.
class MeasuringOutput : public kiosk::AudioOutput {
 public:
  explicit MeasuringOutput(std::unique_ptr<AudioOutput> output)
      : output_(std::move(output)) {}

  // Waits for the first samples of the utterance begun after `since`.
  Clock::time_point WaitForFirstWrite(Clock::time_point since) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return first_write_ >= since; });
    return first_write_;
  }

  // Of the utterance last begun.
  double seconds_written() {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<double>(samples_) / sample_rate_;
  }

  Result Begin(int sample_rate) override {
    std::lock_guard<std::mutex> lock(mutex_);
    written_ = false;
    samples_ = 0;
    sample_rate_ = sample_rate;
    return output_->Begin(sample_rate);
  }
  Result Write(const int16_t* samples, size_t count) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!written_) {
        written_ = true;
        first_write_ = Clock::now();
        changed_.notify_all();
      }
      samples_ += count;
    }
    return output_->Write(samples, count);
  }
  Result Finish() override { return output_->Finish(); }
  void End() override { output_->End(); }
  void SetPaused(bool paused) override { output_->SetPaused(paused); }
  void SetVolume(float volume) override { output_->SetVolume(volume); }
  void Interrupt() override { output_->Interrupt(); }

 private:
  const std::unique_ptr<AudioOutput> output_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool written_ = false;
  Clock::time_point first_write_;
  size_t samples_ = 0;
  int sample_rate_ = 1;
};

double CpuSeconds() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 +
         usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

}  // namespace

int main() {
  bool silent = false;
  engine::SetLogHandlerForTesting([&](engine::LogSeverity, const std::string&,
                                      int, const std::string& message) {
    if (message.find("No audio server") != std::string::npos) {
      silent = true;
    }
  });
  auto output = std::make_unique<MeasuringOutput>(
      kiosk::AudioOutputWithFallback::CreateForSpeech());
  MeasuringOutput* measured = output.get();
  kiosk::NativeSpeechSynthesizer::InstallForTesting(std::move(output));
  kiosk::NativeSpeechSynthesizer synthesizer;

  std::vector<double> latencies;
  for (int run = 0; run < kLatencyRuns; ++run) {
    Clock::time_point start = Clock::now();
    synthesizer.StartSpeaking(kSentence);
    latencies.push_back(
        Milliseconds(measured->WaitForFirstWrite(start) - start).count());
    synthesizer.Stop();
    synthesizer.WaitUntilDone(0);
  }
  double first_use = latencies.front();
  latencies.erase(latencies.begin());
  std::sort(latencies.begin(), latencies.end());
  double median = latencies[latencies.size() / 2];

  double cpu_start = CpuSeconds();
  synthesizer.StartSpeaking(kLongText);
  synthesizer.WaitUntilDone(0);
  double cpu = CpuSeconds() - cpu_start;
  // Against the length of the speech, however long the server took to start
  // playing it.
  double spoken = measured->seconds_written();
  double cpu_percent = 100 * cpu / spoken;

  if (silent) {
    std::fprintf(stderr, "speech_bench: no audio server; nothing measured\n");
    return 1;
  }
  std::printf(
      "speech start to first samples at the audio server: median %.1f ms "
      "(target < %.0f ms; %d runs, first use %.1f ms)\n",
      median, kLatencyTargetMs, kLatencyRuns - 1, first_use);
  std::printf(
      "CPU while speaking: %.1f %% of one core (target < %.0f %%; %.1f s "
      "spoken)\n",
      cpu_percent, kCpuTargetPercent, spoken);
  return 0;
}
