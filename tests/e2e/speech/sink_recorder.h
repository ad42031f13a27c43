#ifndef TESTS_E2E_SPEECH_SINK_RECORDER_H_
#define TESTS_E2E_SPEECH_SINK_RECORDER_H_

#include <pulse/simple.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

namespace speech_e2e {

// Records what the null sink "nul" plays, from its monitor, on a thread of
// its own. Positions count recorded samples, so they follow the sink's clock
// and not how promptly this process got to read them.
class SinkRecorder {
 public:
  static constexpr int kSampleRate = 22050;

  SinkRecorder();
  SinkRecorder(const SinkRecorder&) = delete;
  SinkRecorder& operator=(const SinkRecorder&) = delete;
  ~SinkRecorder();

  // False when the monitor could not be opened.
  bool ok() const { return stream_ != nullptr; }

  // Samples recorded so far.
  size_t position() const;
  // Loud samples recorded from `from` on.
  size_t LoudSamplesSince(size_t from) const;
  // The longest run of quiet samples from `from` to `to`.
  size_t LongestQuietSince(size_t from, size_t to) const;
  // Waits until something loud is recorded after `from`; false when nothing
  // came within `timeout`.
  bool WaitForSoundAfter(size_t from, std::chrono::seconds timeout) const;

 private:
  void Record();

  pa_simple* stream_ = nullptr;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  mutable std::condition_variable recorded_;
  std::vector<bool> loud_;  // One entry per recorded sample.
  size_t loud_end_ = 0;     // Just past the last loud sample.
  std::thread thread_;
};

}  // namespace speech_e2e

#endif  // TESTS_E2E_SPEECH_SINK_RECORDER_H_
