#include "engine/webkit/route_protocol.h"

#include <algorithm>
#include <cstdlib>

namespace engine {
namespace webkit {
namespace {
constexpr char kSchemeCharacters[] = "abcdefghijklmnopqrstuvwxyz0123456789+-.";
constexpr char kHostCharacters[] = "abcdefghijklmnopqrstuvwxyz0123456789-._";
}  // namespace

std::string EncodeRouteQuery(const RouteQuery& query) {
  return std::to_string(query.page_id) + " " + static_cast<char>(query.kind) +
         " " + query.url + "\n";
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
  if (std::string("MFRmf").find(kind) == std::string::npos) {
    return std::nullopt;
  }
  query.kind = static_cast<RouteKind>(kind);
  query.url = line.substr(first + 3);
  // WebKit sends URLs serialised: never a space or a control character
  // (NUL included), which could cut or split the URL further on.
  auto is_url_byte = [](unsigned char c) { return c > ' ' && c != 0x7f; };
  if (query.url.empty() || query.url.size() > kMaxRouteUrlLength ||
      !std::all_of(query.url.begin(), query.url.end(), is_url_byte)) {
    return std::nullopt;
  }
  return query;
}

bool IsQuestion(RouteKind kind) {
  return kind == RouteKind::kMainDocument ||
         kind == RouteKind::kSubframeDocument ||
         kind == RouteKind::kSubresource;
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

std::string EncodeServedOrigins(const std::vector<std::string>& origins) {
  std::string line = "O";
  for (const std::string& origin : origins) line += " " + origin;
  return line + "\n";
}

std::optional<std::vector<std::string>> DecodeServedOrigins(
    const std::string& line) {
  if (line.size() > kMaxGreetingLength || line.empty() || line[0] != 'O') {
    return std::nullopt;
  }
  std::vector<std::string> origins;
  for (size_t start = 1; start < line.size();) {
    if (line[start] != ' ') return std::nullopt;
    size_t end = line.find(' ', start + 1);
    if (end == std::string::npos) end = line.size();
    std::string origin = line.substr(start + 1, end - start - 1);
    // "scheme://host" as the program declares them: lower case, no port.
    size_t separator = origin.find("://");
    if (separator == std::string::npos || separator == 0 ||
        separator + 3 == origin.size() ||
        origin.find_first_not_of(kSchemeCharacters) != separator ||
        origin.find_first_not_of(kHostCharacters, separator + 3) !=
            std::string::npos) {
      return std::nullopt;
    }
    origins.push_back(std::move(origin));
    start = end;
  }
  return origins;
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
