#include "engine/mime_type.h"

#include <gio/gio.h>

namespace engine {

std::string GetMimeType(const std::string& extension) {
  // An "extension" that holds a path separator is no extension at all.
  if (extension.empty() || extension.find('/') != std::string::npos ||
      extension.find('\0') != std::string::npos) {
    return std::string();
  }
  std::string name = "file." + extension;
  // Guessing from a name alone is always "uncertain"; an unknown name gives
  // the generic unknown type.
  gchar* type = g_content_type_guess(name.c_str(), nullptr, 0, nullptr);
  std::string result;
  if (type && !g_content_type_is_unknown(type)) {
    gchar* mime = g_content_type_get_mime_type(type);
    if (mime) result = mime;
    g_free(mime);
  }
  g_free(type);
  return result;
}

}  // namespace engine
