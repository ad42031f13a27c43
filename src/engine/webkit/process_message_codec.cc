#include "engine/webkit/process_message_codec.h"

#include <cstring>
#include <string>

namespace engine {
namespace webkit {
namespace {

// Sane bounds for messages from a web process.
constexpr size_t kMaxArguments = 64;
constexpr size_t kMaxNameLength = 256;

enum Tag : uint8_t {
  kNull = 0,
  kBool = 1,
  kInt = 2,
  kDouble = 3,
  kString = 4,
};

template <typename T>
void Append(std::string* out, T value) {
  out->append(reinterpret_cast<const char*>(&value), sizeof(value));
}

// UTF-8 that may hold NUL characters, as page strings may.
bool IsUtf8(const char* text, size_t length) {
  const char* end = text + length;
  const char* invalid = nullptr;
  while (!g_utf8_validate_len(text, end - text, &invalid)) {
    if (*invalid != '\0') return false;
    text = invalid + 1;
  }
  return true;
}

void EncodeValue(const ListValue& list, size_t index, std::string* out) {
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
      std::string text = list.GetString(index);
      // The receiver refuses anything else, which would lose the message.
      if (!IsUtf8(text.data(), text.size())) {
        gchar* valid = g_utf8_make_valid(text.data(), text.size());
        text = valid;
        g_free(valid);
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

bool DecodeValue(Reader* reader, size_t index, ListValue* list) {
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
      list->SetString(index, value);
      return true;
    }
  }
  return false;
}

}  // namespace

GVariant* EncodeProcessMessageParameters(const FrameAddress& frame,
                                         const ProcessMessage& message) {
  std::string buffer;
  Append<int64_t>(&buffer, frame.frame_id);
  Append<uint8_t>(&buffer, frame.is_main ? 1 : 0);
  RefPtr<ListValue> list = message.GetArgumentList();
  for (size_t i = 0; i < list->GetSize(); ++i) {
    EncodeValue(*list, i, &buffer);
  }
  return g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, buffer.data(),
                                   buffer.size(), 1);
}

bool DecodeProcessMessage(const char* name, GVariant* parameters,
                          FrameAddress* frame,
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
    if (index == kMaxArguments || !DecodeValue(&reader, index, list.get())) {
      return false;
    }
  }
  *frame = address;
  *message = decoded;
  return true;
}

}  // namespace webkit
}  // namespace engine
