#include "kiosk/lockdown/linux/permission_probes_linux.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <glib.h>
#include <linux/videodev2.h>
#include <pulse/pulseaudio.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "engine/logging.h"
#include "engine/thread.h"

namespace kiosk {
namespace {

// How long the microphone probe waits for the audio server in all. The probe
// runs on the UI thread, so a server that hangs must not freeze the kiosk.
constexpr int kAudioServerTimeoutSeconds = 5;

// The node names the kernel gives V4L2 video devices: "video" and a number.
bool IsVideoDeviceName(const char* name) {
  constexpr char kPrefix[] = "video";
  constexpr size_t kPrefixLength = sizeof(kPrefix) - 1;
  if (std::strncmp(name, kPrefix, kPrefixLength) != 0) return false;
  const char* number = name + kPrefixLength;
  if (*number == '\0') return false;
  return std::all_of(number, number + std::strlen(number),
                     [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool CanCapture(const v4l2_capability& capability) {
  // Drivers that set V4L2_CAP_DEVICE_CAPS describe the opened node there;
  // `capabilities` then covers every node of the physical device.
  uint32_t caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS)
                      ? capability.device_caps
                      : capability.capabilities;
  return caps & (V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_VIDEO_CAPTURE_MPLANE);
}

// One attempt to record from the server's default source, on a private main
// loop that is turned here and nowhere else. Frees everything it made.
class CaptureAttempt {
 public:
  CaptureAttempt() : main_loop_(pa_mainloop_new()) {}
  CaptureAttempt(const CaptureAttempt&) = delete;
  CaptureAttempt& operator=(const CaptureAttempt&) = delete;
  ~CaptureAttempt() {
    if (stream_) {
      if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream_))) {
        pa_stream_disconnect(stream_);
      }
      pa_stream_unref(stream_);
    }
    if (deadline_) pa_mainloop_get_api(main_loop_)->time_free(deadline_);
    if (context_) {
      pa_context_disconnect(context_);
      pa_context_unref(context_);
    }
    pa_mainloop_free(main_loop_);
  }

  bool IsGranted() {
    context_ = pa_context_new(pa_mainloop_get_api(main_loop_), "Lumora");
    if (!context_) {
      LOG(INFO) << "Microphone denied: no audio-server client could be made";
      return false;
    }
    deadline_ = pa_context_rttime_new(
        context_,
        pa_rtclock_now() + kAudioServerTimeoutSeconds * PA_USEC_PER_SEC,
        &CaptureAttempt::OnDeadline, this);
    // A probe must never start a server of its own.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) <
        0) {
      return JudgeConnectionFailure(pa_context_errno(context_));
    }
    if (!RunUntilSettled([this] {
          pa_context_state_t state = pa_context_get_state(context_);
          return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        })) {
      return TimedOut();
    }
    if (pa_context_get_state(context_) != PA_CONTEXT_READY) {
      return JudgeConnectionFailure(pa_context_errno(context_));
    }

    pa_sample_spec spec;
    spec.format = PA_SAMPLE_S16LE;
    spec.rate = 16000;
    spec.channels = 1;
    // A small fragment: the stream is closed before it delivers anything.
    pa_buffer_attr attributes;
    attributes.maxlength = static_cast<uint32_t>(-1);
    attributes.tlength = static_cast<uint32_t>(-1);
    attributes.prebuf = static_cast<uint32_t>(-1);
    attributes.minreq = static_cast<uint32_t>(-1);
    attributes.fragsize =
        static_cast<uint32_t>(pa_usec_to_bytes(10 * PA_USEC_PER_MSEC, &spec));
    stream_ = pa_stream_new(context_, "Permission check", &spec, nullptr);
    if (!stream_ || pa_stream_connect_record(stream_, nullptr, &attributes,
                                             PA_STREAM_ADJUST_LATENCY) < 0) {
      return JudgeRecordFailure(pa_context_errno(context_));
    }
    if (!RunUntilSettled([this] {
          pa_stream_state_t state = pa_stream_get_state(stream_);
          return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
        })) {
      return TimedOut();
    }
    if (pa_stream_get_state(stream_) != PA_STREAM_READY) {
      return JudgeRecordFailure(pa_context_errno(context_));
    }
    return true;
  }

 private:
  static void OnDeadline(pa_mainloop_api*, pa_time_event*, const timeval*,
                         void* attempt) {
    static_cast<CaptureAttempt*>(attempt)->timed_out_ = true;
  }

  // Turns the loop until `settled` holds; false when the deadline came
  // first or the loop failed.
  template <typename Predicate>
  bool RunUntilSettled(Predicate settled) {
    while (!settled()) {
      if (timed_out_ || pa_mainloop_iterate(main_loop_, 1, nullptr) < 0) {
        return false;
      }
    }
    return true;
  }

  static bool TimedOut() {
    LOG(INFO) << "Microphone denied: the audio server did not answer within "
              << kAudioServerTimeoutSeconds << " s";
    return false;
  }

  // libpulse reports "connection refused" both when there is no server
  // (no socket, no daemon listening) and when a socket exists that this
  // user may not connect to; the two cannot be told apart here. It is taken
  // as a desktop without an audio server, which has no microphone to deny.
  // Any other failure means a server answered and refused this client
  // (access, authentication, protocol).
  static bool JudgeConnectionFailure(int error) {
    if (error == PA_ERR_CONNECTIONREFUSED) {
      LOG(INFO) << "Microphone granted without a check: no audio server ("
                << pa_strerror(error) << ")";
      return true;
    }
    LOG(INFO) << "Microphone denied: the audio server refused the connection ("
              << pa_strerror(error) << ")";
    return false;
  }

  // No default source at all is a machine without a microphone, not a
  // refusal; a source that exists and cannot be recorded from is.
  static bool JudgeRecordFailure(int error) {
    if (error == PA_ERR_NOENTITY) {
      LOG(INFO) << "Microphone granted: the audio server has no capture "
                   "source";
      return true;
    }
    LOG(INFO) << "Microphone denied: the default capture source cannot be "
                 "opened ("
              << pa_strerror(error) << ")";
    return false;
  }

  pa_mainloop* main_loop_;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  pa_time_event* deadline_ = nullptr;
  bool timed_out_ = false;
};

}  // namespace

bool LinuxPermissionProbes::IsCameraGranted() {
  ENGINE_REQUIRE_UI_THREAD();
  return IsCameraGrantedIn("/dev");
}

bool LinuxPermissionProbes::IsMicrophoneGranted() {
  ENGINE_REQUIRE_UI_THREAD();
  return CaptureAttempt().IsGranted();
}

bool LinuxPermissionProbes::IsDesktopFolderReadable() {
  ENGINE_REQUIRE_UI_THREAD();
  // GLib reads the user's folder settings once per process.
  const char* desktop = g_get_user_special_dir(G_USER_DIRECTORY_DESKTOP);
  if (!desktop) {
    LOG(INFO) << "Desktop folder granted without a check: none is configured";
    return true;
  }
  return IsDesktopFolderReadableAt(desktop);
}

bool LinuxPermissionProbes::IsCameraGrantedIn(
    const std::string& device_directory) {
  std::vector<std::string> devices;
  if (DIR* directory = opendir(device_directory.c_str())) {
    while (const dirent* entry = readdir(directory)) {
      if (IsVideoDeviceName(entry->d_name)) devices.push_back(entry->d_name);
    }
    closedir(directory);
  }
  std::sort(devices.begin(), devices.end());

  bool granted = true;
  int cameras = 0;
  for (const std::string& name : devices) {
    std::string path = device_directory + "/" + name;
    int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      int error = errno;
      // Which kind of device it is cannot be asked without opening it.
      if (error == EACCES || error == EPERM) {
        LOG(INFO) << "Camera denied: " << path
                  << " cannot be opened: " << std::strerror(error);
        granted = false;
      } else {
        VLOG(1) << "Camera check skips " << path << ": "
                << std::strerror(error);
      }
      continue;
    }
    v4l2_capability capability = {};
    if (ioctl(fd, VIDIOC_QUERYCAP, &capability) == 0 &&
        CanCapture(capability)) {
      ++cameras;
    }
    close(fd);
  }
  if (granted && cameras == 0) {
    LOG(INFO) << "Camera granted without a check: no video-capture device in "
              << device_directory;
  }
  return granted;
}

bool LinuxPermissionProbes::IsDesktopFolderReadableAt(const std::string& path) {
  DIR* directory = opendir(path.c_str());
  if (!directory) {
    int error = errno;
    // A machine without a Desktop folder must not hold the student at the
    // permission sheet for ever.
    if (error == ENOENT) {
      LOG(INFO) << "Desktop folder granted without a check: " << path
                << " does not exist";
      return true;
    }
    LOG(INFO) << "Desktop folder denied: " << path
              << " cannot be listed: " << std::strerror(error);
    return false;
  }
  int error = 0;
  for (;;) {
    errno = 0;
    if (readdir(directory)) continue;
    error = errno;
    break;
  }
  closedir(directory);
  if (error != 0) {
    LOG(INFO) << "Desktop folder denied: " << path
              << " cannot be listed: " << std::strerror(error);
    return false;
  }
  return true;
}

}  // namespace kiosk
