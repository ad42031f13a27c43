// Storage keys from pages: an accepted key becomes exactly one file name
// directly inside the storage directory, never a pending write's, whether
// the directory is written with a trailing "/" or not.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "kiosk/message_handlers/local_storage_item_io.h"

namespace {

void CheckJoined(const std::string& directory, const std::string& key) {
  const std::filesystem::path path =
      std::filesystem::path(kiosk::JoinLocalStoragePath(directory, key))
          .lexically_normal();
  if (path.filename() != key || path.parent_path() != "/srv/storage" ||
      kiosk::IsLocalStoragePendingWrite(path.filename())) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string key(reinterpret_cast<const char*>(data), size);
  if (key.empty() || !kiosk::IsLocalStorageKey(key)) return 0;
  CheckJoined("/srv/storage", key);
  CheckJoined("/srv/storage/", key);
  return 0;
}
