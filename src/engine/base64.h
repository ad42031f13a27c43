#ifndef ENGINE_BASE64_H_
#define ENGINE_BASE64_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string Base64Encode(const void* data, size_t size);
// The bytes of canonical standard Base64 (RFC 4648 alphabet with "+" and
// "/", "=" padding to a multiple of four characters, unused bits zero), or
// nothing for any other text: no white space, no missing padding, no
// URL-safe alphabet. The empty text decodes to no bytes.
std::optional<std::string> Base64DecodeStrict(std::string_view text);

}  // namespace engine

#endif  // ENGINE_BASE64_H_
