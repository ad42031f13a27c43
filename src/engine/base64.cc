#include "engine/base64.h"

#include <glib.h>

namespace engine {

std::string Base64Encode(const void* data, size_t size) {
  gchar* encoded = g_base64_encode(static_cast<const guchar*>(data), size);
  std::string result(encoded);
  g_free(encoded);
  return result;
}

std::string Base64Decode(const std::string& text) {
  gsize size = 0;
  guchar* decoded = g_base64_decode(text.c_str(), &size);
  std::string result(reinterpret_cast<const char*>(decoded), size);
  g_free(decoded);
  return result;
}

}  // namespace engine
