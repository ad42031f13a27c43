/*
 * Finds a header by scanning in map order, because the map's own lookup would be case-sensitive.
 */
#include "engine/response.h"

#include <glib.h>

namespace engine {

std::string Response::GetHeaderByName(const std::string& name) const {
  for (const auto& header : headers_) {
    if (g_ascii_strcasecmp(header.first.c_str(), name.c_str()) == 0) {
      return header.second;
    }
  }
  return std::string();
}

}  // namespace engine
