#include "kiosk/message_handlers/local_storage_key_list.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "kiosk/message_handlers/local_storage_item_io.h"

namespace kiosk {
namespace {

std::error_code LastError() {
  return std::error_code(errno, std::generic_category());
}

int OpenDirectory(const std::string& path) {
  return open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

bool IsDirectoryEntry(DIR* directory, const dirent& entry) {
  if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) {
    return entry.d_type == DT_DIR;
  }
  // A link counts by its target; a dangling one is no directory.
  struct stat status;
  return fstatat(dirfd(directory), entry.d_name, &status, 0) == 0 &&
         S_ISDIR(status.st_mode);
}

}  // namespace

LocalStorageKeyList::LocalStorageKeyList(std::string directory)
    : directory_(std::move(directory)) {}

std::error_code LocalStorageKeyList::Prepare() {
  struct stat status;
  if (stat(directory_.c_str(), &status) != 0) {
    if (errno != ENOENT) return LastError();
    // One level only: a missing parent is an error.
    if (mkdir(directory_.c_str(), 0777) != 0 && errno != EEXIST) {
      return LastError();
    }
    if (stat(directory_.c_str(), &status) != 0) return LastError();
  }
  if (!S_ISDIR(status.st_mode)) {
    return std::make_error_code(std::errc::not_a_directory);
  }
  const int fd = OpenDirectory(directory_);
  if (fd < 0) return LastError();
  close(fd);

  if (!watch_.watching() || status.st_dev != watched_device_ ||
      status.st_ino != watched_inode_) {
    watch_.Watch(directory_);
    watched_device_ = status.st_dev;
    watched_inode_ = status.st_ino;
    keys_current_ = false;
  }
  if (watch_.TakeChanges()) keys_current_ = false;
  return {};
}

std::error_code LocalStorageKeyList::Update() {
  if (keys_current_) return {};
  return Repopulate();
}

std::error_code LocalStorageKeyList::Repopulate() {
  keys_.clear();
  const int fd = OpenDirectory(directory_);
  if (fd < 0) return LastError();
  DIR* directory = fdopendir(fd);
  if (!directory) {
    std::error_code error = LastError();
    close(fd);
    return error;
  }
  std::vector<std::string> keys;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(directory);
    if (!entry) break;
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || IsLocalStoragePendingWrite(name) ||
        IsDirectoryEntry(directory, *entry)) {
      continue;
    }
    keys.push_back(name);
  }
  const std::error_code error = errno ? LastError() : std::error_code();
  closedir(directory);
  if (error) return error;
  keys_ = std::move(keys);
  keys_current_ = true;
  return {};
}

}  // namespace kiosk
