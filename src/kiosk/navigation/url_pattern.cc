#include "kiosk/navigation/url_pattern.h"

#include <arpa/inet.h>

#include <cstdio>
#include <tuple>

namespace kiosk {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return !text.empty();
}

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool IsScheme(std::string_view text) {
  if (text.empty() || !IsAlpha(text.front())) return false;
  for (char c : text) {
    if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') {
      return false;
    }
  }
  return true;
}

// engine::ParseURL leaves out a scheme's default port, yet a pattern's port
// must still match it.
std::string EffectivePort(const engine::URLParts& url) {
  if (!url.port.empty()) return url.port;
  const int port = engine::DefaultPort(url.scheme);
  return port < 0 ? "" : std::to_string(port);
}

// The address as browsers print it (lower-case hexadecimal pieces without
// leading zeros, the longest run of two or more zero pieces as "::"), so a
// pattern matches however the administrator wrote the address.
std::optional<std::string> CanonicalIPv6(std::string_view text) {
  unsigned char bytes[16];
  if (inet_pton(AF_INET6, std::string(text).c_str(), bytes) != 1) {
    return std::nullopt;
  }
  unsigned pieces[8];
  for (int i = 0; i < 8; ++i) {
    pieces[i] = (bytes[2 * i] << 8) | bytes[2 * i + 1];
  }
  int run_start = -1;
  int run_length = 1;
  for (int i = 0; i < 8;) {
    int end = i;
    while (end < 8 && pieces[end] == 0) ++end;
    if (end - i > run_length) {
      run_start = i;
      run_length = end - i;
    }
    i = end == i ? i + 1 : end;
  }
  std::string canonical;
  for (int i = 0; i < 8; ++i) {
    if (i == run_start) {
      canonical += "::";
      i += run_length - 1;
      continue;
    }
    if (!canonical.empty() && canonical.back() != ':') canonical += ':';
    char piece[8];
    std::snprintf(piece, sizeof(piece), "%x", pieces[i]);
    canonical += piece;
  }
  return canonical;
}

// Four decimal numbers up to 255 without leading zeros: browsers read
// other forms ("10.1", "010.0.0.1", "0x0a.0.0.1") as other addresses.
bool IsDottedQuad(std::string_view host) {
  int parts = 0;
  while (true) {
    const size_t dot = host.find('.');
    const std::string_view part = host.substr(0, dot);
    if (!AllDigits(part) || part.size() > 3 ||
        (part.size() > 1 && part.front() == '0') ||
        std::stoi(std::string(part)) > 255) {
      return false;
    }
    ++parts;
    if (dot == std::string_view::npos) break;
    host.remove_prefix(dot + 1);
  }
  return parts == 4;
}

// Reads the host of a pattern (not "*") into `host`; why it is malformed,
// or null.
const char* ParseHost(std::string_view text, std::string* host,
                      bool* is_address) {
  *is_address = false;
  if (!text.empty() && text.front() == '[') {
    if (text.back() != ']') return "has a malformed IPv6 address";
    std::optional<std::string> address =
        CanonicalIPv6(text.substr(1, text.size() - 2));
    if (!address) return "has a malformed IPv6 address";
    *host = *address;
    *is_address = true;
    return nullptr;
  }
  if (!text.empty() && text.back() == '.') text.remove_suffix(1);
  if (text.empty()) return "has no host";
  if (text.find('*') != std::string_view::npos) {
    return "has a \"*\" within its host; only a whole host of \"*\" matches "
           "every host";
  }
  std::string_view last_label;
  for (std::string_view rest = text;;) {
    const size_t dot = rest.find('.');
    last_label = rest.substr(0, dot);
    if (last_label.empty()) return "has an empty label in its host";
    for (char c : last_label) {
      if (!IsAlpha(c) && !IsDigit(c) && c != '-' && c != '_') {
        return "has a character that no host name has";
      }
    }
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  // No top-level domain begins with a digit: browsers read such a host as
  // an IPv4 address.
  if (IsDigit(last_label.front())) {
    if (!IsDottedQuad(text)) {
      return "has a malformed IPv4 address (four decimal numbers up to 255 "
             "are expected)";
    }
    *is_address = true;
  }
  *host = LowerCase(text);
  return nullptr;
}

bool ParsePort(std::string_view text, std::string* port) {
  if (!AllDigits(text) || text.size() > 5) return false;
  const int value = std::stoi(std::string(text));
  if (value < 1 || value > 65535) return false;
  *port = std::to_string(value);
  return true;
}

}  // namespace

bool URLPattern::Specificity::operator<(const Specificity& other) const {
  return std::tie(host, path) < std::tie(other.host, other.path);
}

bool URLPattern::Specificity::operator==(const Specificity& other) const {
  return host == other.host && path == other.path;
}

std::optional<URLPattern> URLPattern::Parse(std::string_view text,
                                            std::string* error) {
  auto malformed = [error](const char* why) -> std::optional<URLPattern> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (text.empty()) return malformed("is empty");
  for (unsigned char c : text) {
    if (c <= ' ' || c >= 0x7f) {
      return malformed(
          "has white space, a control character or a character outside "
          "ASCII");
    }
  }
  if (text.find_first_of("?#") != std::string_view::npos) {
    return malformed("has a query or fragment, which patterns do not match");
  }

  URLPattern pattern;
  if (text == "*") return pattern;

  std::string_view rest = text;
  const size_t scheme_end = rest.find("://");
  if (scheme_end != std::string_view::npos && scheme_end < rest.find('/')) {
    if (!IsScheme(rest.substr(0, scheme_end))) {
      return malformed("has a malformed scheme");
    }
    pattern.scheme_ = LowerCase(rest.substr(0, scheme_end));
    rest.remove_prefix(scheme_end + 3);
  }

  const size_t path_start = rest.find('/');
  std::string_view authority = rest.substr(0, path_start);
  if (path_start != std::string_view::npos) {
    pattern.path_ = std::string(rest.substr(path_start));
  }
  if (pattern.path_.find('*') != std::string::npos) {
    return malformed(
        "has a \"*\" in its path; a path matches as a prefix, without "
        "wildcards");
  }
  if (authority.find('@') != std::string_view::npos) {
    return malformed("has a user name");
  }

  const bool exact = !authority.empty() && authority.front() == '.';
  if (exact) authority.remove_prefix(1);
  // A port follows the last ":" that is not inside an IPv6 address.
  const size_t port_colon = authority.rfind(':');
  const size_t bracket = authority.rfind(']');
  std::string_view host = authority;
  if (port_colon != std::string_view::npos &&
      (bracket == std::string_view::npos || port_colon > bracket)) {
    host = authority.substr(0, port_colon);
    if (!ParsePort(authority.substr(port_colon + 1), &pattern.port_)) {
      return malformed("has a port that is not a number from 1 to 65535");
    }
  }

  if (host == "*") {
    if (exact) return malformed("has \".*\" as its host");
    return pattern;
  }
  bool is_address = false;
  if (const char* why = ParseHost(host, &pattern.host_, &is_address)) {
    return malformed(why);
  }
  pattern.match_subdomains_ = !exact && !is_address;
  return pattern;
}

std::string URLPattern::NormalizeHost(std::string_view url_host) {
  if (!url_host.empty() && url_host.back() == '.') url_host.remove_suffix(1);
  if (url_host.find(':') != std::string_view::npos) {
    if (std::optional<std::string> address = CanonicalIPv6(url_host)) {
      return *address;
    }
  }
  return std::string(url_host);
}

bool URLPattern::Matches(const engine::URLParts& url) const {
  return MatchesHost(NormalizeHost(url.host)) && MatchesOtherThanHost(url);
}

bool URLPattern::MatchesOtherThanHost(const engine::URLParts& url) const {
  if (!scheme_.empty() && url.scheme != scheme_) return false;
  if (!port_.empty() && EffectivePort(url) != port_) return false;
  return url.path.compare(0, path_.size(), path_) == 0;
}

URLPattern::Specificity URLPattern::specificity() const {
  Specificity specificity;
  if (!host_.empty()) {
    specificity.host = host_.size() + (match_subdomains_ ? 0 : 1);
  }
  specificity.path = path_.size();
  return specificity;
}

bool URLPattern::MatchesHost(const std::string& normalized_host) const {
  if (host_.empty() || normalized_host == host_) return true;
  if (!match_subdomains_ || normalized_host.size() <= host_.size()) {
    return false;
  }
  const size_t dot = normalized_host.size() - host_.size() - 1;
  return normalized_host[dot] == '.' &&
         normalized_host.compare(dot + 1, host_.size(), host_) == 0;
}

}  // namespace kiosk
