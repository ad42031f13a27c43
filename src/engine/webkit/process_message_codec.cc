#include "engine/webkit/process_message_codec.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/logging.h"
#include "engine/utf8.h"

namespace engine {
namespace webkit {
namespace {

// Sane bounds for messages from a web process.
constexpr size_t kMaxArguments = 64;
constexpr size_t kMaxNameLength = 256;
constexpr size_t kMaxSharedStringBytes = 512 * 1024 * 1024;

// Strings from this size on travel in a memory file beside the message:
// WebKit would copy them twice more on each side.
constexpr size_t kSharedStringBytes = 256 * 1024;

enum Tag : uint8_t {
  kNull = 0,
  kBool = 1,
  kInt = 2,
  kDouble = 3,
  kString = 4,
  kSharedString = 5,
};

template <typename T>
void Append(std::string* out, T value) {
  out->append(reinterpret_cast<const char*>(&value), sizeof(value));
}

// The index of a memory file holding `text` in `fds`; -1 when it cannot be
// made, and the string goes inline.
int ShareString(const std::string& text, GUnixFDList** fds) {
  const int fd = memfd_create("lumora-message", MFD_CLOEXEC);
  if (fd < 0) return -1;
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t count =
        write(fd, text.data() + written, text.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    written += static_cast<size_t>(count);
  }
  int index = -1;
  if (written == text.size()) {
    if (!*fds) *fds = g_unix_fd_list_new();
    index = g_unix_fd_list_append(*fds, fd, nullptr);
  } else {
    LOG(WARNING) << "Cannot share a string of " << text.size() << " bytes";
  }
  close(fd);
  return index;
}

// Exactly `length` bytes of the memory file, read rather than mapped: a
// sender that truncates it afterwards cannot fault this process.
bool ReadSharedString(int fd, size_t length, std::string* value) {
  struct stat status;
  if (fstat(fd, &status) != 0 ||
      static_cast<size_t>(status.st_size) != length) {
    return false;
  }
  value->resize(length);
  size_t done = 0;
  while (done < length) {
    const ssize_t count = pread(fd, value->data() + done, length - done,
                                static_cast<off_t>(done));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<size_t>(count);
  }
  return true;
}

void EncodeValue(const ListValue& list, size_t index, GUnixFDList** fds,
                 std::string* out) {
  switch (list.GetType(index)) {
    case VTYPE_BOOL:
      Append<uint8_t>(out, kBool);
      Append<uint8_t>(out, list.GetBool(index) ? 1 : 0);
      return;
    case VTYPE_INT:
      Append<uint8_t>(out, kInt);
      Append<int32_t>(out, list.GetInt(index));
      return;
    case VTYPE_DOUBLE:
      Append<uint8_t>(out, kDouble);
      Append<double>(out, list.GetDouble(index));
      return;
    case VTYPE_STRING: {
      const std::string& given = list.GetString(index);
      // The receiver refuses anything else, which would lose the message.
      std::string replaced;
      const bool valid = IsUtf8(given.data(), given.size());
      if (!valid) replaced = MakeUtf8(given);
      const std::string& text = valid ? given : replaced;
      if (text.size() >= kSharedStringBytes) {
        const int fd_index = ShareString(text, fds);
        if (fd_index >= 0) {
          Append<uint8_t>(out, kSharedString);
          Append<uint32_t>(out, static_cast<uint32_t>(fd_index));
          Append<uint64_t>(out, text.size());
          return;
        }
      }
      Append<uint8_t>(out, kString);
      Append<uint32_t>(out, static_cast<uint32_t>(text.size()));
      out->append(text);
      return;
    }
    case VTYPE_NULL:
      break;
  }
  Append<uint8_t>(out, kNull);
}

// Reads the buffer front to back; every read checks the bytes left.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : next_(data), left_(size) {}

  bool AtEnd() const { return left_ == 0; }

  template <typename T>
  bool Read(T* value) {
    if (left_ < sizeof(T)) return false;
    std::memcpy(value, next_, sizeof(T));
    Skip(sizeof(T));
    return true;
  }

  bool ReadBool(bool* value) {
    uint8_t byte = 0;
    if (!Read(&byte) || byte > 1) return false;
    *value = byte == 1;
    return true;
  }

  bool ReadString(std::string* value) {
    uint32_t length = 0;
    if (!Read(&length) || left_ < length) return false;
    const char* text = reinterpret_cast<const char*>(next_);
    if (!IsUtf8(text, length)) return false;
    value->assign(text, length);
    Skip(length);
    return true;
  }

 private:
  void Skip(size_t count) {
    next_ += count;
    left_ -= count;
  }

  const uint8_t* next_;
  size_t left_;
};

bool DecodeSharedString(Reader* reader, GUnixFDList* fds, std::string* value) {
  uint32_t fd_index = 0;
  uint64_t length = 0;
  if (!reader->Read(&fd_index) || !reader->Read(&length) || !fds ||
      length > kMaxSharedStringBytes ||
      fd_index >= static_cast<uint32_t>(g_unix_fd_list_get_length(fds))) {
    return false;
  }
  const int fd = g_unix_fd_list_get(fds, static_cast<int>(fd_index), nullptr);
  if (fd < 0) return false;
  const bool read = ReadSharedString(fd, length, value);
  close(fd);
  return read && IsUtf8(value->data(), value->size());
}

bool DecodeValue(Reader* reader, GUnixFDList* fds, size_t index,
                 ListValue* list) {
  uint8_t tag = 0;
  if (!reader->Read(&tag)) return false;
  switch (tag) {
    case kNull:
      list->SetNull(index);
      return true;
    case kBool: {
      bool value = false;
      if (!reader->ReadBool(&value)) return false;
      list->SetBool(index, value);
      return true;
    }
    case kInt: {
      int32_t value = 0;
      if (!reader->Read(&value)) return false;
      list->SetInt(index, value);
      return true;
    }
    case kDouble: {
      double value = 0;
      if (!reader->Read(&value)) return false;
      list->SetDouble(index, value);
      return true;
    }
    case kString: {
      std::string value;
      if (!reader->ReadString(&value)) return false;
      list->SetString(index, std::move(value));
      return true;
    }
    case kSharedString: {
      std::string value;
      if (!DecodeSharedString(reader, fds, &value)) return false;
      list->SetString(index, std::move(value));
      return true;
    }
  }
  return false;
}

}  // namespace

GVariant* EncodeProcessMessageParameters(const FrameAddress& frame,
                                         const ProcessMessage& message,
                                         GUnixFDList** fds) {
  *fds = nullptr;
  std::string buffer;
  Append<int64_t>(&buffer, frame.frame_id);
  Append<uint8_t>(&buffer, frame.is_main ? 1 : 0);
  RefPtr<ListValue> list = message.GetArgumentList();
  for (size_t i = 0; i < list->GetSize(); ++i) {
    EncodeValue(*list, i, fds, &buffer);
  }
  return g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, buffer.data(),
                                   buffer.size(), 1);
}

bool DecodeProcessMessage(const char* name, GVariant* parameters,
                          GUnixFDList* fds, FrameAddress* frame,
                          RefPtr<ProcessMessage>* message) {
  if (!name || !*name || std::strlen(name) > kMaxNameLength || !parameters ||
      !g_variant_is_of_type(parameters, G_VARIANT_TYPE_BYTESTRING)) {
    return false;
  }
  gsize size = 0;
  const auto* data = static_cast<const uint8_t*>(
      g_variant_get_fixed_array(parameters, &size, 1));
  Reader reader(data, size);
  FrameAddress address;
  if (!reader.Read(&address.frame_id) || !reader.ReadBool(&address.is_main)) {
    return false;
  }
  auto decoded = ProcessMessage::Create(name);
  RefPtr<ListValue> list = decoded->GetArgumentList();
  for (size_t index = 0; !reader.AtEnd(); ++index) {
    if (index == kMaxArguments ||
        !DecodeValue(&reader, fds, index, list.get())) {
      return false;
    }
  }
  *frame = address;
  *message = decoded;
  return true;
}

}  // namespace webkit
}  // namespace engine
