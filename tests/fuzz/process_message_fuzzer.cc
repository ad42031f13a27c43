// Messages from web processes: a name, parameters of any type and at times
// a memory file beside them. The input is laid out as
//   uint8 form, uint8 name length, the name, uint16 file length, the file,
//   the parameter bytes
// where the form picks parameters of the expected "ay" type with or without
// the file, or the bytes read as another type. What decodes encodes again
// to parameters that decode the same, byte for byte where no file took
// part.
#include <gio/gunixfdlist.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/webkit/process_message_codec.h"

namespace {

using engine::RefPtr;
using engine::webkit::DecodeProcessMessage;
using engine::webkit::EncodeProcessMessageParameters;
using engine::webkit::FrameAddress;

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), left_(size) {}

  size_t Byte() {
    if (left_ == 0) return 0;
    --left_;
    return *data_++;
  }
  std::string Take(size_t count) {
    count = std::min(count, left_);
    std::string taken(reinterpret_cast<const char*>(data_), count);
    data_ += count;
    left_ -= count;
    return taken;
  }

 private:
  const uint8_t* data_;
  size_t left_;
};

// A list holding one memory file with `contents`; null when none can be
// made.
GUnixFDList* MemoryFileList(const std::string& contents) {
  const int fd = memfd_create("fuzz", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  GUnixFDList* list = nullptr;
  if (write(fd, contents.data(), contents.size()) ==
      static_cast<ssize_t>(contents.size())) {
    list = g_unix_fd_list_new();
    g_unix_fd_list_append(list, fd, nullptr);
  }
  close(fd);
  return list;
}

GVariant* Parameters(size_t form, const std::string& bytes) {
  static const char* const kOtherTypes[] = {"s", "(ay)", "aay", "v"};
  if (form < 2) {
    return g_variant_ref_sink(g_variant_new_fixed_array(
        G_VARIANT_TYPE_BYTE, bytes.data(), bytes.size(), 1));
  }
  GBytes* data = g_bytes_new(bytes.data(), bytes.size());
  GVariant* parameters = g_variant_ref_sink(g_variant_new_from_bytes(
      G_VARIANT_TYPE(kOtherTypes[(form - 2) % 4]), data, FALSE));
  g_bytes_unref(data);
  return parameters;
}

struct Decoded {
  FrameAddress frame;
  RefPtr<engine::ProcessMessage> message;
};

std::optional<Decoded> Decode(const std::string& name, GVariant* parameters,
                              GUnixFDList* fds) {
  Decoded decoded;
  if (!DecodeProcessMessage(name.c_str(), parameters, fds, &decoded.frame,
                            &decoded.message)) {
    return std::nullopt;
  }
  return decoded;
}

// The parameter bytes; every string of a fuzz input is short enough to go
// inline.
std::string Encode(const Decoded& decoded) {
  GUnixFDList* fds = nullptr;
  GVariant* encoded = g_variant_ref_sink(
      EncodeProcessMessageParameters(decoded.frame, *decoded.message, &fds));
  if (fds) std::abort();
  gsize size = 0;
  const void* bytes = g_variant_get_fixed_array(encoded, &size, 1);
  std::string result(static_cast<const char*>(bytes), size);
  g_variant_unref(encoded);
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input input(data, size);
  const size_t form = input.Byte() % 6;
  const std::string name = input.Take(input.Byte());
  const size_t low = input.Byte();
  const std::string file = input.Take(low | input.Byte() << 8);
  const std::string bytes = input.Take(size);

  GUnixFDList* fds = form == 0 ? MemoryFileList(file) : nullptr;
  GVariant* parameters = Parameters(form, bytes);
  const std::optional<Decoded> decoded = Decode(name, parameters, fds);
  g_variant_unref(parameters);
  if (fds) g_object_unref(fds);
  if (!decoded) return 0;
  // Nothing but the expected type decodes.
  if (form >= 2) std::abort();

  const std::string encoded = Encode(*decoded);
  if (form == 1 && encoded != bytes) std::abort();
  parameters = Parameters(1, encoded);
  const std::optional<Decoded> again = Decode(name, parameters, nullptr);
  g_variant_unref(parameters);
  if (!again || again->frame.frame_id != decoded->frame.frame_id ||
      again->frame.is_main != decoded->frame.is_main ||
      again->message->GetName() != decoded->message->GetName() ||
      Encode(*again) != encoded) {
    std::abort();
  }
  return 0;
}
