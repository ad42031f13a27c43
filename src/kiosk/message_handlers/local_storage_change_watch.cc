#include "kiosk/message_handlers/local_storage_change_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/logging.h"
#include "kiosk/message_handlers/local_storage_item_io.h"

namespace kiosk {
namespace {

// Entries appearing, disappearing or renamed, and the directory itself
// going away. Writes into existing files change no listing.
constexpr uint32_t kWatchedEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                    IN_MOVED_TO | IN_DELETE_SELF |
                                    IN_MOVE_SELF | IN_ONLYDIR;
constexpr uint32_t kWatchEnded =
    IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;

}  // namespace

LocalStorageChangeWatch::LocalStorageChangeWatch()
    : inotify_fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (inotify_fd_ < 0) {
    LOG(WARNING) << "local storage: no change notification, listing the "
                    "directory on every request: "
                 << std::strerror(errno);
  }
}

LocalStorageChangeWatch::~LocalStorageChangeWatch() {
  if (inotify_fd_ >= 0) close(inotify_fd_);
}

void LocalStorageChangeWatch::Watch(const std::string& path) {
  StopWatching();
  if (inotify_fd_ < 0) return;
  watch_ = inotify_add_watch(inotify_fd_, path.c_str(), kWatchedEvents);
  if (watch_ < 0 && !reported_watch_failure_) {
    reported_watch_failure_ = true;
    LOG(WARNING) << "local storage: cannot watch the directory: "
                 << std::strerror(errno);
  }
}

bool LocalStorageChangeWatch::TakeChanges() {
  if (inotify_fd_ < 0) return true;
  bool changed = !watching();
  alignas(inotify_event) char buffer[16 * 1024];
  for (;;) {
    const ssize_t length = read(inotify_fd_, buffer, sizeof(buffer));
    if (length <= 0) {
      if (length < 0 && errno == EINTR) continue;
      break;  // EAGAIN: nothing more queued
    }
    for (ssize_t offset = 0; offset < length;) {
      const auto* event =
          reinterpret_cast<const inotify_event*>(buffer + offset);
      offset += sizeof(inotify_event) + event->len;
      if (event->mask & IN_Q_OVERFLOW) {
        changed = true;
      } else if (event->wd != watch_) {
        // Left over from a directory watched before.
      } else if (event->mask & kWatchEnded) {
        StopWatching();
        changed = true;
      } else if (event->len == 0 || !IsLocalStoragePendingWrite(event->name)) {
        changed = true;
      }
    }
  }
  return changed;
}

void LocalStorageChangeWatch::StopWatching() {
  if (watch_ < 0) return;
  // Fails harmlessly when the kernel has ended the watch already.
  inotify_rm_watch(inotify_fd_, watch_);
  watch_ = -1;
}

}  // namespace kiosk
