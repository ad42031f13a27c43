#ifndef KIOSK_NAVIGATION_URL_PATTERN_H_
#define KIOSK_NAVIGATION_URL_PATTERN_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/url.h"

namespace kiosk {

// One entry of an administrator's URL list, in the URL-filter format
// administrators know from managed Chromium:
//
//   [scheme://][.]host[:port][/path]   or   *
//
// - No scheme matches every scheme; a scheme is compared without case.
// - A host matches itself and all its subdomains: "example.com" matches
//   "a.example.com". A leading "." matches that host only. A host of "*"
//   matches every host, also none (about:blank, data:), so "*" alone matches
//   every URL and "https://*" every https URL. No other "*" is allowed.
//   Hosts are compared without case and without a trailing ".". An IP
//   address ("192.0.2.1", "[2001:db8::1]") matches only itself; an IPv4
//   address is four decimal numbers, as browsers print it.
// - No port matches every port; a port is compared with the URL's effective
//   port, so "example.com:443" matches "https://example.com/".
// - A path matches every URL path it is a prefix of: "example.com/a"
//   matches "/a", "/a/b" and "/abc". Paths are compared with case.
// - A query or fragment ("?", "#") makes the pattern malformed: the kiosk
//   matches no query parameters, and ignoring them would widen the entry.
//   So do user names ("@"), white space, and characters outside ASCII
//   (an international domain is written in its "xn--" form, a path with
//   percent-escapes, as the browser has them).
class URLPattern {
 public:
  // Precedence among patterns that match the same URL: a longer host wins,
  // then a longer path. An exact host counts one more than its length (as
  // if written with its "."), so it outranks a subdomain pattern of the
  // same host; "*" counts nothing. Scheme and port do not count.
  struct Specificity {
    size_t host = 0;
    size_t path = 0;

    bool operator<(const Specificity& other) const;
    bool operator==(const Specificity& other) const;
  };

  // The pattern written as `text`, or none when it is malformed; then
  // `error` (if given) tells why, without quoting the text.
  static std::optional<URLPattern> Parse(std::string_view text,
                                         std::string* error);

  // A URL's host as patterns compare it: `url_host` as engine::ParseURL
  // gives it (lower-cased; an IPv6 address without brackets), without a
  // trailing "." and with an IPv6 address in its canonical form.
  static std::string NormalizeHost(std::string_view url_host);

  // Whether the pattern matches `url`, as engine::ParseURL splits it.
  bool Matches(const engine::URLParts& url) const;

  // Whether the scheme, port and path match `url`; for callers that
  // matched the host already, such as an index by host().
  bool MatchesOtherThanHost(const engine::URLParts& url) const;

  // The host to match, normalised; empty when it is "*".
  const std::string& host() const { return host_; }
  bool matches_any_host() const { return host_.empty(); }
  // Whether the host's subdomains match too: never for "*" or an address.
  bool matches_subdomains() const { return match_subdomains_; }

  Specificity specificity() const;

 private:
  URLPattern() = default;

  bool MatchesHost(const std::string& normalized_host) const;

  std::string scheme_;  // empty for any
  std::string host_;
  bool match_subdomains_ = false;
  std::string port_;  // decimal without leading zeros; empty for any
  std::string path_;
};

}  // namespace kiosk

#endif  // KIOSK_NAVIGATION_URL_PATTERN_H_
