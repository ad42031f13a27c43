#include "kiosk/message_handlers/local_storage_message_handler.h"

#include <unistd.h>

#include <cstring>
#include <utility>
#include <vector>

#include "engine/logging.h"
#include "engine/thread.h"
#include "kiosk/config/kiosk_config.h"

namespace kiosk {
namespace {

using nlohmann::json;

constexpr char kGetItem[] = "storage.getItem";
constexpr char kSetItem[] = "storage.setItem";
constexpr char kRemoveItem[] = "storage.removeItem";
constexpr char kKey[] = "storage.key";
constexpr char kLength[] = "storage.length";
constexpr char kClear[] = "storage.clear";

constexpr int32_t kPathNotAvailableCode = 1200;
constexpr int32_t kErrorOpeningFileCode = 1201;
constexpr int32_t kIndexOutOfBoundsCode = 1202;
// The error number that every "Path not available" message names, whatever
// went wrong; pages may compare the text.
constexpr int kPathErrorNumber = 234;

// The parameters as a usable key, or null.
const std::string* KeyParameter(const json& params) {
  if (!params.is_string()) return nullptr;
  const std::string& key = params.get_ref<const std::string&>();
  return IsLocalStorageKey(key) ? &key : nullptr;
}

}  // namespace

LocalStorageMessageHandler::LocalStorageMessageHandler()
    : LocalStorageMessageHandler(GetLocalStorageDirectory()) {}

LocalStorageMessageHandler::LocalStorageMessageHandler(
    std::string storage_directory, StreamWriterFactory create_writer)
    : JsonMessageHandler(
          {kGetItem, kSetItem, kRemoveItem, kKey, kLength, kClear}),
      storage_directory_(std::move(storage_directory)),
      create_writer_(std::move(create_writer)),
      key_list_(storage_directory_) {
  // Writes that died with their process (a hard kill mid-write) left their
  // temporary files; nothing else would ever remove them.
  if (const size_t removed = RemoveDeadPendingWrites(storage_directory_)) {
    LOG(INFO) << "local storage: removed " << removed
              << " temporary files of interrupted writes";
  }
}

bool LocalStorageMessageHandler::OnQuery(
    engine::RefPtr<engine::Browser> browser,
    engine::RefPtr<engine::Frame> frame, int64_t query_id,
    const std::string& request, const std::string& name, const json& params,
    bool persistent, engine::RefPtr<Callback> callback) {
  ENGINE_REQUIRE_UI_THREAD();
  VLOG(0) << "ensure storage folder exists.";
  if (std::error_code error = key_list_.Prepare()) {
    return OnDirectoryUnusable(name, error, callback);
  }
  if (name == kGetItem) return GetItem(name, params, callback);
  if (name == kSetItem) return SetItem(name, params, callback);
  if (name == kRemoveItem) return RemoveItem(name, params, callback);
  if (name == kKey) return Key(name, params, callback);
  if (name == kLength) return Length(name, callback);
  if (name == kClear) return Clear(name, callback);
  return false;
}

bool LocalStorageMessageHandler::DoLogParameters(const std::string& name) {
  // Asked only for the handler's own requests.
  return false;
}

bool LocalStorageMessageHandler::GetItem(const std::string& name,
                                         const json& params,
                                         engine::RefPtr<Callback> callback) {
  const std::string* key = KeyParameter(params);
  if (!key || key->empty()) {
    return OnInvalidParameter(name, params, callback, kInvalidParameterCode);
  }
  const std::string path = GetCacheFilePath(*key);
  std::string value;
  if (!ReadLocalStorageItem(path, &value)) {
    return OnErrorOpeningFile(name, path, callback);
  }
  callback->Success(ToJsonText(value));
  return true;
}

bool LocalStorageMessageHandler::SetItem(const std::string& name,
                                         const json& params,
                                         engine::RefPtr<Callback> callback) {
  const std::string* key = KeyParameter(MemberOrNull(params, "key"));
  const json& value = MemberOrNull(params, "value");
  if (!key || !value.is_string()) {
    return OnInvalidParameter(name, params, callback, kInvalidParameterCode);
  }
  // An empty key names the directory itself, which is no item file.
  if (key->empty() ||
      !WriteLocalStorageItem(storage_directory_, *key,
                             value.get_ref<const std::string&>(),
                             create_writer_)) {
    return OnErrorOpeningFile(name, GetCacheFilePath(*key), callback);
  }
  callback->Success("true");
  return true;
}

bool LocalStorageMessageHandler::RemoveItem(const std::string& name,
                                            const json& params,
                                            engine::RefPtr<Callback> callback) {
  const std::string* key = KeyParameter(params);
  if (!key) {
    return OnInvalidParameter(name, params, callback, kInvalidParameterCode);
  }
  callback->Success(RemoveKey(*key) ? "true" : "false");
  return true;
}

bool LocalStorageMessageHandler::Key(const std::string& name,
                                     const json& params,
                                     engine::RefPtr<Callback> callback) {
  if (!IsInteger(params)) {
    return OnInvalidParameter(name, params, callback, kInvalidParameterCode);
  }
  if (std::error_code error = key_list_.Update()) {
    return OnDirectoryUnusable(name, error, callback);
  }
  // A negative position wraps around and so is always out of range.
  const uint64_t position = IntegerBits(params);
  const std::vector<std::string>& keys = key_list_.keys();
  if (position >= keys.size()) {
    return OnIndexOutOfBounds(name, position, callback);
  }
  callback->Success(ToJsonText(keys[position]));
  return true;
}

bool LocalStorageMessageHandler::Length(const std::string& name,
                                        engine::RefPtr<Callback> callback) {
  if (std::error_code error = key_list_.Update()) {
    return OnDirectoryUnusable(name, error, callback);
  }
  callback->Success(ToJsonText(key_list_.keys().size()));
  return true;
}

bool LocalStorageMessageHandler::Clear(const std::string& name,
                                       engine::RefPtr<Callback> callback) {
  if (std::error_code error = key_list_.Update()) {
    return OnDirectoryUnusable(name, error, callback);
  }
  bool removed_all = true;
  for (const std::string& key : key_list_.keys()) {
    removed_all = RemoveKey(key) && removed_all;
  }
  callback->Success(removed_all ? "true" : "false");
  return true;
}

std::string LocalStorageMessageHandler::GetCacheFilePath(
    const std::string& key) const {
  return JoinLocalStoragePath(storage_directory_, key);
}

bool LocalStorageMessageHandler::RemoveKey(const std::string& key) {
  return unlink(GetCacheFilePath(key).c_str()) == 0;
}

bool LocalStorageMessageHandler::OnDirectoryUnusable(
    const std::string& name, std::error_code error,
    engine::RefPtr<Callback> callback) {
  VLOG(0) << "local storage path not accessible:";
  VLOG(0) << error.message();
  return OnPathNotPrepared(name, kPathErrorNumber, callback);
}

bool LocalStorageMessageHandler::OnPathNotPrepared(
    const std::string& name, int error_number,
    engine::RefPtr<Callback> callback) {
  return OnFailure(
      name, std::string("Path not available: ") + std::strerror(error_number),
      callback, kPathNotAvailableCode);
}

bool LocalStorageMessageHandler::OnErrorOpeningFile(
    const std::string& name, const std::string& path,
    engine::RefPtr<Callback> callback) {
  return OnFailure(name, "Error opening file: " + path, callback,
                   kErrorOpeningFileCode);
}

bool LocalStorageMessageHandler::OnIndexOutOfBounds(
    const std::string& name, uint64_t position,
    engine::RefPtr<Callback> callback) {
  return OnFailure(name, "Index out of bounds: " + std::to_string(position),
                   callback, kIndexOutOfBoundsCode);
}

}  // namespace kiosk
