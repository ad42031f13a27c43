#ifndef ENGINE_MIME_TYPE_H_
#define ENGINE_MIME_TYPE_H_

#include <string>

namespace engine {

// The MIME type registered for a file extension (without the dot), or the
// empty text when none is known.
std::string GetMimeType(const std::string& extension);

}  // namespace engine

#endif  // ENGINE_MIME_TYPE_H_
