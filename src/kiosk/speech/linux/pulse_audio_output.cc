#include "kiosk/speech/linux/pulse_audio_output.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kiosk {
namespace {

// The server's buffer for the stream: short, so that a stop or a pause is
// heard at once, long enough not to underrun on a busy machine.
constexpr pa_usec_t kTargetLatency = 100 * PA_USEC_PER_MSEC;

// Applies the volume; anything below zero is silence, anything above one is
// louder and saturates.
int16_t Scale(int16_t sample, float volume) {
  if (volume == 1.0f) return sample;
  if (!(volume > 0.0f)) return 0;
  float scaled = std::round(sample * volume);
  scaled = std::min<float>(scaled, std::numeric_limits<int16_t>::max());
  scaled = std::max<float>(scaled, std::numeric_limits<int16_t>::min());
  return static_cast<int16_t>(scaled);
}

// Runs `operation`'s request without waiting for its answer.
void Forget(pa_operation* operation) {
  if (operation) pa_operation_unref(operation);
}

// Holds the main loop's lock for a scope.
class MainLoopLock {
 public:
  explicit MainLoopLock(pa_threaded_mainloop* main_loop)
      : main_loop_(main_loop) {
    pa_threaded_mainloop_lock(main_loop_);
  }
  MainLoopLock(const MainLoopLock&) = delete;
  MainLoopLock& operator=(const MainLoopLock&) = delete;
  ~MainLoopLock() { pa_threaded_mainloop_unlock(main_loop_); }

 private:
  pa_threaded_mainloop* main_loop_;
};

}  // namespace

PulseAudioOutput::PulseAudioOutput() : main_loop_(pa_threaded_mainloop_new()) {
  pa_threaded_mainloop_start(main_loop_);
}

PulseAudioOutput::~PulseAudioOutput() {
  {
    MainLoopLock lock(main_loop_);
    CloseStreamLocked();
    if (context_) {
      pa_context_set_state_callback(context_, nullptr, nullptr);
      pa_context_disconnect(context_);
      pa_context_unref(context_);
      context_ = nullptr;
    }
  }
  pa_threaded_mainloop_stop(main_loop_);
  pa_threaded_mainloop_free(main_loop_);
}

AudioOutput::Result PulseAudioOutput::Begin(int sample_rate) {
  MainLoopLock lock(main_loop_);
  interrupted_ = false;
  CloseStreamLocked();
  if (!ConnectContextLocked()) {
    return interrupted_ ? Result::kInterrupted : Result::kFailed;
  }
  if (!OpenStreamLocked(sample_rate)) {
    return interrupted_ ? Result::kInterrupted : Result::kFailed;
  }
  return Result::kDone;
}

AudioOutput::Result PulseAudioOutput::Write(const int16_t* samples,
                                            size_t count) {
  MainLoopLock lock(main_loop_);
  while (count > 0) {
    Result status = StreamStatusLocked();
    if (status != Result::kDone) return status;
    size_t writable = pa_stream_writable_size(stream_);
    if (writable == static_cast<size_t>(-1)) return Result::kFailed;
    if (writable < sizeof(int16_t)) {
      pa_threaded_mainloop_wait(main_loop_);
      continue;
    }
    size_t bytes = std::min(writable, count * sizeof(int16_t));
    void* buffer = nullptr;
    if (pa_stream_begin_write(stream_, &buffer, &bytes) < 0) {
      return Result::kFailed;
    }
    size_t written = bytes / sizeof(int16_t);
    float volume = volume_.load();
    int16_t* out = static_cast<int16_t*>(buffer);
    for (size_t i = 0; i < written; ++i) out[i] = Scale(samples[i], volume);
    if (pa_stream_write(stream_, buffer, written * sizeof(int16_t), nullptr, 0,
                        PA_SEEK_RELATIVE) < 0) {
      return Result::kFailed;
    }
    samples += written;
    count -= written;
  }
  return Result::kDone;
}

AudioOutput::Result PulseAudioOutput::Finish() {
  MainLoopLock lock(main_loop_);
  Result status = StreamStatusLocked();
  if (status != Result::kDone) return status;
  // The drain is answered when the server has played the last sample; a
  // corked stream is not drained until it is uncorked.
  pa_operation* drain = pa_stream_drain(
      stream_,
      [](pa_stream*, int, void* main_loop) {
        SignalMainLoop(static_cast<pa_threaded_mainloop*>(main_loop));
      },
      main_loop_);
  if (!drain) return Result::kFailed;
  while (pa_operation_get_state(drain) == PA_OPERATION_RUNNING) {
    status = StreamStatusLocked();
    if (status != Result::kDone) {
      pa_operation_cancel(drain);
      break;
    }
    pa_threaded_mainloop_wait(main_loop_);
  }
  pa_operation_unref(drain);
  return status;
}

void PulseAudioOutput::End() {
  MainLoopLock lock(main_loop_);
  CloseStreamLocked();
}

void PulseAudioOutput::SetPaused(bool paused) {
  MainLoopLock lock(main_loop_);
  paused_ = paused;
  ApplyPausedLocked();
}

void PulseAudioOutput::SetVolume(float volume) { volume_ = volume; }

void PulseAudioOutput::Interrupt() {
  MainLoopLock lock(main_loop_);
  interrupted_ = true;
  if (stream_ && pa_stream_get_state(stream_) == PA_STREAM_READY) {
    Forget(pa_stream_flush(stream_, nullptr, nullptr));
  }
  SignalMainLoop(main_loop_);
}

bool PulseAudioOutput::ConnectContextLocked() {
  if (context_) {
    pa_context_state_t state = pa_context_get_state(context_);
    if (PA_CONTEXT_IS_GOOD(state)) {
      if (state == PA_CONTEXT_READY) return true;
    } else {
      pa_context_set_state_callback(context_, nullptr, nullptr);
      pa_context_unref(context_);
      context_ = nullptr;
    }
  }
  if (!context_) {
    context_ =
        pa_context_new(pa_threaded_mainloop_get_api(main_loop_), "Lumora");
    if (!context_) return false;
    pa_context_set_state_callback(
        context_,
        [](pa_context*, void* main_loop) {
          SignalMainLoop(static_cast<pa_threaded_mainloop*>(main_loop));
        },
        main_loop_);
    // Never start a server of our own: without one, speech goes silent.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) <
        0) {
      return false;
    }
  }
  for (;;) {
    pa_context_state_t state = pa_context_get_state(context_);
    if (state == PA_CONTEXT_READY) return true;
    if (!PA_CONTEXT_IS_GOOD(state) || interrupted_) return false;
    pa_threaded_mainloop_wait(main_loop_);
  }
}

bool PulseAudioOutput::OpenStreamLocked(int sample_rate) {
  pa_sample_spec spec;
  spec.format = PA_SAMPLE_S16NE;
  spec.rate = static_cast<uint32_t>(sample_rate);
  spec.channels = 1;
  stream_ = pa_stream_new(context_, "Speech", &spec, nullptr);
  if (!stream_) return false;
  auto signal = [](pa_stream*, void* main_loop) {
    SignalMainLoop(static_cast<pa_threaded_mainloop*>(main_loop));
  };
  pa_stream_set_state_callback(stream_, signal, main_loop_);
  pa_stream_set_write_callback(
      stream_,
      [](pa_stream*, size_t, void* main_loop) {
        SignalMainLoop(static_cast<pa_threaded_mainloop*>(main_loop));
      },
      main_loop_);

  pa_buffer_attr attributes;
  attributes.maxlength = static_cast<uint32_t>(-1);
  attributes.tlength =
      static_cast<uint32_t>(pa_usec_to_bytes(kTargetLatency, &spec));
  attributes.prebuf = static_cast<uint32_t>(-1);
  attributes.minreq = static_cast<uint32_t>(-1);
  attributes.fragsize = static_cast<uint32_t>(-1);
  pa_stream_flags_t flags = PA_STREAM_ADJUST_LATENCY;
  if (paused_) {
    flags = static_cast<pa_stream_flags_t>(flags | PA_STREAM_START_CORKED);
  }
  if (pa_stream_connect_playback(stream_, nullptr, &attributes, flags, nullptr,
                                 nullptr) < 0) {
    CloseStreamLocked();
    return false;
  }
  for (;;) {
    pa_stream_state_t state = pa_stream_get_state(stream_);
    if (state == PA_STREAM_READY) break;
    if (!PA_STREAM_IS_GOOD(state) || interrupted_) {
      CloseStreamLocked();
      return false;
    }
    pa_threaded_mainloop_wait(main_loop_);
  }
  // A pause that came while the stream was being set up.
  ApplyPausedLocked();
  return true;
}

AudioOutput::Result PulseAudioOutput::StreamStatusLocked() const {
  if (interrupted_) return Result::kInterrupted;
  if (!stream_ || pa_stream_get_state(stream_) != PA_STREAM_READY) {
    return Result::kFailed;
  }
  return Result::kDone;
}

void PulseAudioOutput::CloseStreamLocked() {
  if (!stream_) return;
  pa_stream_set_state_callback(stream_, nullptr, nullptr);
  pa_stream_set_write_callback(stream_, nullptr, nullptr);
  if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream_))) {
    pa_stream_disconnect(stream_);
  }
  pa_stream_unref(stream_);
  stream_ = nullptr;
}

void PulseAudioOutput::ApplyPausedLocked() {
  if (stream_ && pa_stream_get_state(stream_) == PA_STREAM_READY) {
    Forget(pa_stream_cork(stream_, paused_ ? 1 : 0, nullptr, nullptr));
  }
}

void PulseAudioOutput::SignalMainLoop(pa_threaded_mainloop* main_loop) {
  pa_threaded_mainloop_signal(main_loop, 0);
}

}  // namespace kiosk
