#include "kiosk/message_handlers/local_storage_item_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/logging.h"
#include "engine/stream_reader.h"

namespace kiosk {
namespace {

constexpr char kPendingWritePrefix[] = ".lumora-pending-write.";
constexpr size_t kReadBufferBytes = 1024;

// Makes a rename inside `directory` survive a power loss.
bool SyncDirectory(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0;
  close(fd);
  return synced;
}

}  // namespace

std::string JoinLocalStoragePath(const std::string& directory,
                                 const std::string& file_name) {
  if (!directory.empty() && directory.back() == '/') {
    return directory + file_name;
  }
  return directory + "/" + file_name;
}

bool IsLocalStorageKey(const std::string& key) {
  return key != "." && key != ".." &&
         key.find_first_of(std::string("/\0", 2)) == std::string::npos &&
         !IsLocalStoragePendingWrite(key);
}

bool IsLocalStoragePendingWrite(const std::string& file_name) {
  return file_name.compare(0, sizeof(kPendingWritePrefix) - 1,
                           kPendingWritePrefix) == 0;
}

size_t RemoveDeadPendingWrites(const std::string& directory) {
  DIR* listing = opendir(directory.c_str());
  if (!listing) return 0;  // nothing written yet
  size_t removed = 0;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (!IsLocalStoragePendingWrite(name)) continue;
    // Only names this program makes: the prefix and a process id.
    const std::string digits = name.substr(sizeof(kPendingWritePrefix) - 1);
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    const bool dead =
        pid == getpid() || (pid > 0 && kill(pid, 0) != 0 && errno == ESRCH);
    if (dead && unlink(JoinLocalStoragePath(directory, name).c_str()) == 0) {
      ++removed;
    }
  }
  closedir(listing);
  return removed;
}

bool ReadLocalStorageItem(const std::string& path, std::string* value) {
  engine::RefPtr<engine::StreamReader> reader =
      engine::StreamReader::CreateForFile(path);
  if (!reader) return false;
  char buffer[kReadBufferBytes];
  value->clear();
  for (;;) {
    const size_t read = reader->Read(buffer, 1, sizeof(buffer));
    value->append(buffer, read);
    if (reader->Eof()) return true;
    // Nothing read and not at the end: the read failed, and would again.
    if (read == 0) return false;
  }
}

bool WriteLocalStorageItem(const std::string& directory, const std::string& key,
                           const std::string& value,
                           const StreamWriterFactory& create_writer) {
  // One name per process: two kiosks sharing the directory never write into
  // each other's temporary file, and a crash leaves at most one behind.
  const std::string pending_path = JoinLocalStoragePath(
      directory, kPendingWritePrefix + std::to_string(getpid()));
  engine::RefPtr<engine::StreamWriter> writer = create_writer(pending_path);
  if (!writer) {
    LOG(WARNING) << "local storage: cannot create a temporary file: "
                 << std::strerror(errno);
    return false;
  }
  bool complete = writer->Write(value.data(), 1, value.size()) == value.size();
  complete = writer->Flush() == 0 && complete;
  complete = writer->Close() && complete;
  if (!complete) {
    LOG(WARNING) << "local storage: a value could not be written completely";
    unlink(pending_path.c_str());
    return false;
  }
  const std::string path = JoinLocalStoragePath(directory, key);
  if (std::rename(pending_path.c_str(), path.c_str()) != 0) {
    LOG(WARNING) << "local storage: cannot replace an item: "
                 << std::strerror(errno);
    unlink(pending_path.c_str());
    return false;
  }
  if (!SyncDirectory(directory)) {
    LOG(WARNING) << "local storage: cannot sync the directory: "
                 << std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace kiosk
