#ifndef KIOSK_MESSAGE_HANDLERS_LOCAL_STORAGE_MESSAGE_HANDLER_H_
#define KIOSK_MESSAGE_HANDLERS_LOCAL_STORAGE_MESSAGE_HANDLER_H_

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "kiosk/message_handlers/json_message_handler.h"
#include "kiosk/message_handlers/local_storage_item_io.h"
#include "kiosk/message_handlers/local_storage_key_list.h"

namespace kiosk {

// The page's key/value store, "storage." requests: one file per key in the
// local storage directory, the file name being the key and the content the
// value's UTF-8 bytes.
//
// - Writes never leave a half-written value: the value goes to a temporary
//   file that is renamed over the key's file (see local_storage_item_io.h);
//   the reply is true only once the whole value is on the disk. The
//   temporary files of writes whose process died are removed when the
//   handler is created.
// - Keys are single file names: "/", NUL, ".", ".." and the names of the
//   temporary files are refused as invalid parameters.
// - The key list is listed lazily and kept while an inotify watch reports
//   no change (see local_storage_key_list.h), so requests cost the same at
//   10,000 keys as at 100, while changes by other programs still show at
//   the next request. Only key, length and clear need the list; the first
//   of them after a change lists the directory again.
// - An item that opens but cannot be read to its end (a directory, an I/O
//   error) fails with 1201 like one that cannot be opened.
// - Keys and values never reach the log.
// - Replies that carry file content or file names pass through ToJsonText:
//   bytes that are not UTF-8 (files of other programs) come back as U+FFFD.
// Runs on the UI thread only.
class LocalStorageMessageHandler : public JsonMessageHandler {
 public:
  // Stores in GetLocalStorageDirectory(), which must be settled by now.
  LocalStorageMessageHandler();
  // Stores in `storage_directory`; `create_writer` opens the temporary file
  // of each write.
  explicit LocalStorageMessageHandler(
      std::string storage_directory,
      StreamWriterFactory create_writer = engine::StreamWriter::CreateForFile);

  bool OnQuery(engine::RefPtr<engine::Browser> browser,
               engine::RefPtr<engine::Frame> frame, int64_t query_id,
               const std::string& request, const std::string& name,
               const nlohmann::json& params, bool persistent,
               engine::RefPtr<Callback> callback) override;
  // Keys and values never reach the log.
  bool DoLogParameters(const std::string& name) override;

 private:
  bool GetItem(const std::string& name, const nlohmann::json& params,
               engine::RefPtr<Callback> callback);
  bool SetItem(const std::string& name, const nlohmann::json& params,
               engine::RefPtr<Callback> callback);
  bool RemoveItem(const std::string& name, const nlohmann::json& params,
                  engine::RefPtr<Callback> callback);
  bool Key(const std::string& name, const nlohmann::json& params,
           engine::RefPtr<Callback> callback);
  bool Length(const std::string& name, engine::RefPtr<Callback> callback);
  bool Clear(const std::string& name, engine::RefPtr<Callback> callback);

  std::string GetCacheFilePath(const std::string& key) const;
  bool RemoveKey(const std::string& key);

  // Logs `error` and fails with 1200.
  bool OnDirectoryUnusable(const std::string& name, std::error_code error,
                           engine::RefPtr<Callback> callback);
  bool OnPathNotPrepared(const std::string& name, int error_number,
                         engine::RefPtr<Callback> callback);
  bool OnErrorOpeningFile(const std::string& name, const std::string& path,
                          engine::RefPtr<Callback> callback);
  bool OnIndexOutOfBounds(const std::string& name, uint64_t position,
                          engine::RefPtr<Callback> callback);

  const std::string storage_directory_;
  const StreamWriterFactory create_writer_;
  LocalStorageKeyList key_list_;
};

}  // namespace kiosk

#endif  // KIOSK_MESSAGE_HANDLERS_LOCAL_STORAGE_MESSAGE_HANDLER_H_
