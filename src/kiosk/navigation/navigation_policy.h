#ifndef KIOSK_NAVIGATION_NAVIGATION_POLICY_H_
#define KIOSK_NAVIGATION_NAVIGATION_POLICY_H_

#include <string>
#include <unordered_map>
#include <vector>

#include "kiosk/config/admin_settings.h"
#include "kiosk/navigation/url_pattern.h"

namespace kiosk {

// The entries of one key-file list of URL patterns (see url_pattern.h) and
// where they were read, for log lines.
struct URLPatternList {
  std::string file;
  std::string group;
  std::string key;
  // As the key file's string list has them: white space around an entry
  // is ignored, and so are blank entries.
  std::vector<std::string> patterns;
};

// Which URLs the administrator lets pages navigate to: the allowed and the
// blocked patterns, parsed once. The pattern of the greatest
// URLPattern::Specificity among those that match a URL decides; on a tie,
// an allowed pattern wins. A URL that no pattern matches is allowed when
// no allowed pattern was given, and refused otherwise. The kiosk's own
// pages are the caller's to allow.
//
// A malformed pattern is logged as an error naming the file, group, key
// and the entry's position (counted from 1, blank entries included), but
// neither the pattern nor the rest of the list, and is ignored. When
// allowed patterns were given and every one is malformed, every URL is
// refused, and the log says so.
//
// Patterns are indexed by host, so deciding costs a few hash look-ups (the
// URL's host and each of its parent domains), a scan of the patterns whose
// host is "*", and a scan of the patterns of the hosts found; it does not
// grow with the number of patterns of other hosts.
class NavigationPolicy {
 public:
  NavigationPolicy(const URLPatternList& allowed,
                   const URLPatternList& blocked);

  // Whether a page may navigate to `url`. With patterns, a text that is
  // not an absolute URL is refused; without any, every URL is allowed.
  bool IsAllowed(const std::string& url) const;

 private:
  struct Rule {
    URLPattern pattern;
    bool allowed;
  };
  // Rules of one host, or of every host, in the order they take precedence.
  using Rules = std::vector<Rule>;

  void Add(const URLPattern& pattern, bool allowed);
  // The first rule of `rules` that matches `url` in all but its host.
  static const Rule* FirstMatch(const Rules& rules,
                                const engine::URLParts& url);

  // By host: the patterns with a leading "." or an address, and the
  // others, which match subdomains as well.
  std::unordered_map<std::string, Rules> exact_hosts_;
  std::unordered_map<std::string, Rules> subdomain_hosts_;
  Rules any_host_;
  bool allow_unmatched_ = true;
};

// The policy of the lists in the administrator's `settings`.
NavigationPolicy NavigationPolicyFrom(const AdminSettings& settings);

}  // namespace kiosk

#endif  // KIOSK_NAVIGATION_NAVIGATION_POLICY_H_
