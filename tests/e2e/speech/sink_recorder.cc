#include "sink_recorder.h"

#include <pulse/error.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace speech_e2e {
namespace {

// Louder than resampling noise around silence.
constexpr int kLoudLevel = 256;
// Samples per read: 10 ms.
constexpr size_t kBlock = SinkRecorder::kSampleRate / 100;

}  // namespace

SinkRecorder::SinkRecorder() {
  pa_sample_spec spec;
  spec.format = PA_SAMPLE_S16NE;
  spec.rate = kSampleRate;
  spec.channels = 1;
  pa_buffer_attr attributes;
  attributes.maxlength = static_cast<uint32_t>(-1);
  attributes.tlength = static_cast<uint32_t>(-1);
  attributes.prebuf = static_cast<uint32_t>(-1);
  attributes.minreq = static_cast<uint32_t>(-1);
  attributes.fragsize = kBlock * sizeof(int16_t);
  int error = 0;
  stream_ =
      pa_simple_new(nullptr, "speech-e2e", PA_STREAM_RECORD, "nul.monitor",
                    "sink recorder", &spec, nullptr, &attributes, &error);
  if (!stream_) {
    std::fprintf(stderr, "cannot record nul.monitor: %s\n", pa_strerror(error));
    return;
  }
  thread_ = std::thread([this] { Record(); });
}

SinkRecorder::~SinkRecorder() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  if (stream_) pa_simple_free(stream_);
}

size_t SinkRecorder::position() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return loud_.size();
}

size_t SinkRecorder::LoudSamplesSince(size_t from) const {
  std::lock_guard<std::mutex> lock(mutex_);
  from = std::min(from, loud_.size());
  return static_cast<size_t>(
      std::count(loud_.begin() + from, loud_.end(), true));
}

size_t SinkRecorder::LongestQuietSince(size_t from, size_t to) const {
  std::lock_guard<std::mutex> lock(mutex_);
  to = std::min(to, loud_.size());
  size_t longest = 0;
  size_t run = 0;
  for (size_t i = from; i < to; ++i) {
    run = loud_[i] ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  return longest;
}

bool SinkRecorder::WaitForSoundAfter(size_t from,
                                     std::chrono::seconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return recorded_.wait_for(lock, timeout, [&] { return loud_end_ > from; });
}

void SinkRecorder::Record() {
  int16_t block[kBlock];
  while (!stopping_) {
    int error = 0;
    if (pa_simple_read(stream_, block, sizeof(block), &error) < 0) {
      std::fprintf(stderr, "recording failed: %s\n", pa_strerror(error));
      return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    for (int16_t sample : block) {
      loud_.push_back(std::abs(sample) > kLoudLevel);
      if (loud_.back()) loud_end_ = loud_.size();
    }
    recorded_.notify_all();
  }
}

}  // namespace speech_e2e
