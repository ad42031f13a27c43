#ifndef KIOSK_MESSAGE_HANDLERS_LOCAL_STORAGE_ITEM_IO_H_
#define KIOSK_MESSAGE_HANDLERS_LOCAL_STORAGE_ITEM_IO_H_

#include <functional>
#include <string>

#include "engine/ref_counted.h"
#include "engine/stream_writer.h"

namespace kiosk {

// Opens a file for writing; StreamWriter::CreateForFile unless a test
// injects a failing one.
using StreamWriterFactory =
    std::function<engine::RefPtr<engine::StreamWriter>(const std::string&)>;

// `directory` joined with `file_name` as one further path component.
std::string JoinLocalStoragePath(const std::string& directory,
                                 const std::string& file_name);

// True when the storage key `key` names one file directly inside the
// storage directory: no "/" or NUL, not "." or "..", not the name of a
// pending write (below). The empty key passes: it names the directory
// itself, which each request treats in its own way.
bool IsLocalStorageKey(const std::string& key);

// True for the names of the temporary files that writes go through
// (".lumora-pending-write." followed by the writing process's id). They are
// never keys: the listing skips them and the handler refuses them as keys,
// so a half-written value is never visible, not even when a crash leaves
// such a file behind.
bool IsLocalStoragePendingWrite(const std::string& file_name);

// Removes from `directory` the temporary files that writes left behind when
// their process died (a hard kill, a power loss). The file of another live
// process stays: a second kiosk on the same directory (a relaunch) may be
// writing it. This process's own file is always stale here, as long as the
// caller runs on the thread that writes, between writes. Returns how many
// were removed.
size_t RemoveDeadPendingWrites(const std::string& directory);

// Reads the whole file at `path`. False when it cannot be opened or a read
// fails before the end (a directory, an I/O error).
bool ReadLocalStorageItem(const std::string& path, std::string* value);

// Replaces the item `key` of `directory` with `value` as one step: the value
// goes to a temporary file in the same directory, is forced to the disk and
// then renamed over the item's file. True only when all of it succeeded;
// otherwise the temporary file is gone and the old value, if any, is intact.
bool WriteLocalStorageItem(const std::string& directory, const std::string& key,
                           const std::string& value,
                           const StreamWriterFactory& create_writer);

}  // namespace kiosk

#endif  // KIOSK_MESSAGE_HANDLERS_LOCAL_STORAGE_ITEM_IO_H_
