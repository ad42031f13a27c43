#include "engine/webkit/route_protocol.h"

#include <cstdlib>

namespace engine {
namespace webkit {

std::string EncodeRouteQuery(const RouteQuery& query) {
  return std::to_string(query.page_id) + " " +
         static_cast<char>(query.kind) + " " + query.url + "\n";
}

std::optional<RouteQuery> DecodeRouteQuery(const std::string& line) {
  size_t first = line.find(' ');
  if (first == std::string::npos || first == 0 || first + 3 > line.size() ||
      line[first + 2] != ' ') {
    return std::nullopt;
  }
  std::string id_text = line.substr(0, first);
  if (id_text.find_first_not_of("0123456789") != std::string::npos ||
      id_text.size() > 19) {
    return std::nullopt;
  }
  RouteQuery query;
  query.page_id = std::strtoull(id_text.c_str(), nullptr, 10);
  char kind = line[first + 1];
  if (kind != 'M' && kind != 'F' && kind != 'R') return std::nullopt;
  query.kind = static_cast<RouteKind>(kind);
  query.url = line.substr(first + 3);
  if (query.url.empty() || query.url.size() > kMaxRouteUrlLength ||
      query.url.find_first_of("\n\r ") != std::string::npos) {
    return std::nullopt;
  }
  return query;
}

std::optional<RouteDecision> DecodeRouteDecision(const std::string& line) {
  if (line.size() != 1) return std::nullopt;
  switch (line[0]) {
    case 'N':
    case 'S':
    case 'C':
    case 'P':
      return static_cast<RouteDecision>(line[0]);
  }
  return std::nullopt;
}

std::string ToInternalUrl(const std::string& url) {
  return kInternalSchemePrefix + url;
}

std::optional<std::string> FromInternalUrl(const std::string& url) {
  std::string prefix(kInternalSchemePrefix);
  if (url.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  std::string original = url.substr(prefix.size());
  if (original.compare(0, 7, "http://") != 0 &&
      original.compare(0, 8, "https://") != 0) {
    return std::nullopt;
  }
  return original;
}

}  // namespace webkit
}  // namespace engine
