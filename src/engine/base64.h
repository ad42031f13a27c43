#ifndef ENGINE_BASE64_H_
#define ENGINE_BASE64_H_

#include <cstddef>
#include <string>

namespace engine {

std::string Base64Encode(const void* data, size_t size);
// Returns the decoded bytes; invalid characters are skipped, as GLib does.
std::string Base64Decode(const std::string& text);

}  // namespace engine

#endif  // ENGINE_BASE64_H_
