#include "engine/utf8.h"

#include <glib.h>

#include <cstdint>
#include <cstring>

namespace engine {
namespace {

constexpr uint64_t kHighBits = 0x8080808080808080ull;

// Length of the leading ASCII run, whole words at a time.
size_t AsciiPrefix(const char* text, size_t length) {
  size_t offset = 0;
  for (; offset + sizeof(uint64_t) <= length; offset += sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, text + offset, sizeof(word));
    if (word & kHighBits) break;
  }
  return offset;
}

}  // namespace

bool IsUtf8(const char* text, size_t length) {
  auto is_ascii = [text](size_t at) {
    return static_cast<unsigned char>(text[at]) < 0x80;
  };
  size_t offset = 0;
  while (offset < length) {
    offset += AsciiPrefix(text + offset, length - offset);
    if (offset == length) break;
    if (is_ascii(offset)) {
      ++offset;
      continue;
    }
    // A multi-byte run ends at the next ASCII byte, which never sits inside
    // a sequence.
    size_t end = offset + 1;
    while (end < length && !is_ascii(end)) ++end;
    if (!g_utf8_validate_len(text + offset, end - offset, nullptr)) {
      return false;
    }
    offset = end;
  }
  return true;
}

std::string MakeUtf8(std::string text) {
  if (IsUtf8(text.data(), text.size())) return text;
  gchar* valid =
      g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string result(valid);
  g_free(valid);
  return result;
}

}  // namespace engine
