#include "kiosk/navigation/navigation_policy.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/logging.h"
#include "engine/url.h"

namespace kiosk {
namespace {

std::string_view Trim(std::string_view text) {
  const size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  const size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

bool HasEntries(const URLPatternList& list) {
  for (const std::string& text : list.patterns) {
    if (!Trim(text).empty()) return true;
  }
  return false;
}

// The well-formed patterns of `list`; each malformed one is logged by its
// position, as the pattern itself may hold what the log must not.
std::vector<URLPattern> ParseList(const URLPatternList& list) {
  std::vector<URLPattern> patterns;
  for (size_t i = 0; i < list.patterns.size(); ++i) {
    const std::string_view text = Trim(list.patterns[i]);
    if (text.empty()) continue;
    std::string error;
    if (std::optional<URLPattern> pattern = URLPattern::Parse(text, &error)) {
      patterns.push_back(std::move(*pattern));
    } else {
      LOG(ERROR) << "Administrator settings " << list.file << ": ["
                 << list.group << "] " << list.key << " entry " << i + 1
                 << " is not a URL pattern: it " << error << "; it is ignored";
    }
  }
  return patterns;
}

}  // namespace

NavigationPolicy::NavigationPolicy(const URLPatternList& allowed,
                                   const URLPatternList& blocked) {
  const std::vector<URLPattern> allowed_patterns = ParseList(allowed);
  const std::vector<URLPattern> blocked_patterns = ParseList(blocked);
  allow_unmatched_ = !HasEntries(allowed);
  if (!allow_unmatched_ && allowed_patterns.empty()) {
    // Ignoring the list would allow every URL, the opposite of what the
    // administrator asked for.
    LOG(ERROR) << "Administrator settings " << allowed.file << ": ["
               << allowed.group << "] " << allowed.key
               << " has no well-formed pattern; no URL is allowed but the "
                  "kiosk's own pages";
    return;
  }
  for (const URLPattern& pattern : allowed_patterns) Add(pattern, true);
  for (const URLPattern& pattern : blocked_patterns) Add(pattern, false);

  // Within one host only the path sets precedence: longest first, allowed
  // before blocked on a tie, so the first match decides.
  auto precedes = [](const Rule& a, const Rule& b) {
    const URLPattern::Specificity a_specificity = a.pattern.specificity();
    const URLPattern::Specificity b_specificity = b.pattern.specificity();
    if (!(a_specificity == b_specificity)) return b_specificity < a_specificity;
    return a.allowed && !b.allowed;
  };
  for (auto* by_host : {&exact_hosts_, &subdomain_hosts_}) {
    for (auto& [host, rules] : *by_host) {
      std::sort(rules.begin(), rules.end(), precedes);
    }
  }
  std::sort(any_host_.begin(), any_host_.end(), precedes);
}

bool NavigationPolicy::IsAllowed(const std::string& url) const {
  // Without any pattern every URL is allowed, even one this parser cannot
  // read (view-source:, for one): the engine deals with those as before.
  if (allow_unmatched_ && exact_hosts_.empty() && subdomain_hosts_.empty() &&
      any_host_.empty()) {
    return true;
  }
  engine::URLParts parts;
  if (!engine::ParseURL(url, &parts)) return false;
  const std::string host = URLPattern::NormalizeHost(parts.host);

  // From the most specific host to the least: the exact host, then the
  // host and each parent domain, then every host.
  if (auto found = exact_hosts_.find(host); found != exact_hosts_.end()) {
    if (const Rule* rule = FirstMatch(found->second, parts)) {
      return rule->allowed;
    }
  }
  for (std::string_view domain = host; !domain.empty();) {
    auto found = subdomain_hosts_.find(std::string(domain));
    if (found != subdomain_hosts_.end()) {
      if (const Rule* rule = FirstMatch(found->second, parts)) {
        return rule->allowed;
      }
    }
    const size_t dot = domain.find('.');
    if (dot == std::string_view::npos) break;
    domain.remove_prefix(dot + 1);
  }
  if (const Rule* rule = FirstMatch(any_host_, parts)) return rule->allowed;
  return allow_unmatched_;
}

void NavigationPolicy::Add(const URLPattern& pattern, bool allowed) {
  Rules& rules = pattern.matches_any_host() ? any_host_
                 : pattern.matches_subdomains()
                     ? subdomain_hosts_[pattern.host()]
                     : exact_hosts_[pattern.host()];
  rules.push_back({pattern, allowed});
}

const NavigationPolicy::Rule* NavigationPolicy::FirstMatch(
    const Rules& rules, const engine::URLParts& url) {
  for (const Rule& rule : rules) {
    if (rule.pattern.MatchesOtherThanHost(url)) return &rule;
  }
  return nullptr;
}

NavigationPolicy NavigationPolicyFrom(const AdminSettings& settings) {
  URLPatternList allowed{settings.file_name, "Navigation", "AllowedURLs",
                         settings.allowed_urls};
  URLPatternList blocked{settings.file_name, "Navigation", "BlockedURLs",
                         settings.blocked_urls};
  return NavigationPolicy(allowed, blocked);
}

}  // namespace kiosk
