#ifndef KIOSK_MESSAGE_HANDLERS_LOCAL_STORAGE_CHANGE_WATCH_H_
#define KIOSK_MESSAGE_HANDLERS_LOCAL_STORAGE_CHANGE_WATCH_H_

#include <string>

namespace kiosk {

// Tells whether entries of one directory were added, removed or renamed,
// by this process or any other. Uses inotify, read without blocking when
// asked: the kernel queues an event before the change's system call
// returns, so a change made before a call to TakeChanges is always seen by
// it. The temporary files of pending writes are not reported.
class LocalStorageChangeWatch {
 public:
  LocalStorageChangeWatch();
  ~LocalStorageChangeWatch();
  LocalStorageChangeWatch(const LocalStorageChangeWatch&) = delete;
  LocalStorageChangeWatch& operator=(const LocalStorageChangeWatch&) = delete;

  // Watches the directory that `path` names now, instead of any earlier one.
  void Watch(const std::string& path);
  // False after the watched directory was deleted, moved or unmounted, or
  // when no watch could be set up.
  bool watching() const { return watch_ >= 0; }
  // True when entries may have changed since the previous call or Watch;
  // always true while not watching.
  bool TakeChanges();

 private:
  void StopWatching();

  int inotify_fd_;
  int watch_ = -1;
  // Without a watch every request lists the directory; said once.
  bool reported_watch_failure_ = false;
};

}  // namespace kiosk

#endif  // KIOSK_MESSAGE_HANDLERS_LOCAL_STORAGE_CHANGE_WATCH_H_
