// Measures what one navigation decision costs with short and with long
// pattern lists: the median of many decisions over a mix of URLs that are
// allowed, blocked and unmatched, timed in batches. Log output is dropped.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/logging.h"
#include "kiosk/navigation/navigation_policy.h"

namespace {

using Clock = std::chrono::steady_clock;
using Microseconds = std::chrono::duration<double, std::micro>;

constexpr int kShortList = 10;
constexpr int kLongList = 10000;
constexpr double kTargetRatio = 1.5;
constexpr int kBatches = 200;
constexpr int kBatchSize = 100;

// `count` patterns of the kinds administrators write: whole sites, single
// hosts, paths and ports.
std::vector<std::string> Patterns(const char* prefix, int count) {
  std::vector<std::string> patterns;
  for (int i = 0; i < count; ++i) {
    const std::string host = std::string(prefix) + std::to_string(i) + ".org";
    switch (i % 4) {
      case 0:
        patterns.push_back(host);
        break;
      case 1:
        patterns.push_back("." + host);
        break;
      case 2:
        patterns.push_back("https://" + host + "/tests/");
        break;
      default:
        patterns.push_back(host + ":8443/items");
        break;
    }
  }
  return patterns;
}

const std::vector<std::string> kURLs = {
    "https://site3.org/tests/item?id=7",        // allowed by a path
    "https://a.b.site0.org/",                   // allowed by a parent domain
    "https://blocked5.org/",                    // blocked
    "https://nowhere.example/page",             // no pattern: refused
    "http://site9999.org:8443/items/12",        // allowed by a port and path
    "https://deep.sub.domain.of.nothing.net/",  // walks every parent domain
};

double MedianDecisionMicroseconds(const kiosk::NavigationPolicy& policy) {
  std::vector<double> batches;
  int allowed = 0;
  for (int batch = 0; batch < kBatches; ++batch) {
    const auto start = Clock::now();
    for (int i = 0; i < kBatchSize; ++i) {
      allowed += policy.IsAllowed(kURLs[i % kURLs.size()]);
    }
    batches.push_back(Microseconds(Clock::now() - start).count() / kBatchSize);
  }
  if (allowed == 0) std::fprintf(stderr, "no URL was allowed\n");
  std::nth_element(batches.begin(), batches.begin() + batches.size() / 2,
                   batches.end());
  return batches[batches.size() / 2];
}

kiosk::NavigationPolicy PolicyOf(int count) {
  return kiosk::NavigationPolicy(
      {"bench", "Navigation", "AllowedURLs", Patterns("site", count)},
      {"bench", "Navigation", "BlockedURLs", Patterns("blocked", count)});
}

}  // namespace

int main() {
  engine::SetLogHandlerForTesting(
      [](engine::LogSeverity, const std::string&, int, const std::string&) {});
  const kiosk::NavigationPolicy short_lists = PolicyOf(kShortList);
  const auto parse_start = Clock::now();
  const kiosk::NavigationPolicy long_lists = PolicyOf(kLongList);
  const double parse_ms =
      std::chrono::duration<double, std::milli>(Clock::now() - parse_start)
          .count();

  const double short_us = MedianDecisionMicroseconds(short_lists);
  const double long_us = MedianDecisionMicroseconds(long_lists);
  const double ratio = long_us / short_us;
  std::printf("navigation decision, 2 x %d patterns:    %.2f us\n", kShortList,
              short_us);
  std::printf("navigation decision, 2 x %d patterns: %.2f us\n", kLongList,
              long_us);
  std::printf("parsing 2 x %d patterns once at start: %.1f ms\n", kLongList,
              parse_ms);
  std::printf("ratio long/short: %.2f (goal <= %.1f): %s\n", ratio,
              kTargetRatio, ratio <= kTargetRatio ? "met" : "NOT MET");
  return 0;
}
