#ifndef KIOSK_MESSAGE_HANDLERS_LOCAL_STORAGE_KEY_LIST_H_
#define KIOSK_MESSAGE_HANDLERS_LOCAL_STORAGE_KEY_LIST_H_

#include <sys/types.h>

#include <string>
#include <system_error>
#include <vector>

#include "kiosk/message_handlers/local_storage_change_watch.h"

namespace kiosk {

// The storage directory and the keys in it: the names of its entries that
// are not directories (symbolic links count by their target), in the order
// the directory listing yields them, without the temporary files of
// pending writes.
//
// Listing 10,000 entries costs far more than a request, so the list is
// built only when a request needs it and kept until the change watch
// reports an entry added, removed or renamed, by this process or another,
// or the path comes to name another directory. Every request still checks
// the directory itself (it exists or is created, and it can be opened), so
// a directory that stops being usable fails the next request.
class LocalStorageKeyList {
 public:
  explicit LocalStorageKeyList(std::string directory);

  // Creates the directory (one level) when it does not exist and checks
  // that it can be opened. Cheap; run before every request.
  std::error_code Prepare();
  // Brings the keys up to date with the directory, listing it only when it
  // may have changed since it was last listed. Run after Prepare.
  std::error_code Update();
  const std::vector<std::string>& keys() const { return keys_; }

 private:
  std::error_code Repopulate();

  const std::string directory_;
  LocalStorageChangeWatch watch_;
  // The directory that `watch_` watches.
  dev_t watched_device_ = 0;
  ino_t watched_inode_ = 0;
  std::vector<std::string> keys_;
  bool keys_current_ = false;
};

}  // namespace kiosk

#endif  // KIOSK_MESSAGE_HANDLERS_LOCAL_STORAGE_KEY_LIST_H_
