/*
 * Formats the network report and filters the application list, without asking the system for
 * anything itself. The list depends on a version check, which in turn rests on CompareNumerically,
 * a comparison that treats runs of digits as numbers and other characters as bytes.
 */
#include "kiosk/system/system_info.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <set>

namespace kiosk {
namespace {

constexpr char kLineEnd[] = "\r\n";
// The first system version whose voice-assistant processes are left out.
constexpr char kAssistantFilterVersion[] = "10.14.4";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The run of digits of `text` that starts at `*pos`, without its leading
// zeros; `*pos` moves past the run.
std::string TakeDigits(const std::string& text, size_t* pos) {
  // The caller makes sure that a digit stands at `*pos`. The last digit is kept even when it is
  // zero: "007" gives "7" and "000" gives "0".
  size_t end = *pos;
  while (end < text.size() && IsDigit(text[end])) ++end;
  size_t first = *pos;
  while (first + 1 < end && text[first] == '0') ++first;
  *pos = end;
  return text.substr(first, end - first);
}

}  // namespace

std::string FormatNetworkInfo(const std::string& host_name,
                              const std::vector<InterfaceAddress>& addresses) {
  // Two texts, so that IPv4 lines come before IPv6 lines whatever the order of the interfaces.
  std::string ipv4;
  std::string ipv6;
  for (const InterfaceAddress& entry : addresses) {
    // getifaddrs gives a null address for an interface that has none.
    if (!entry.address) continue;
    // Long enough for either family, as the IPv6 form is the longer one.
    char text[INET6_ADDRSTRLEN];
    if (entry.address->sa_family == AF_INET) {
      const auto* ip = reinterpret_cast<const sockaddr_in*>(entry.address);
      if (inet_ntop(AF_INET, &ip->sin_addr, text, sizeof(text))) {
        ipv4 += std::string("IP Address: ") + text + kLineEnd;
      }
    } else if (entry.address->sa_family == AF_INET6) {
      const auto* ip = reinterpret_cast<const sockaddr_in6*>(entry.address);
      if (inet_ntop(AF_INET6, &ip->sin6_addr, text, sizeof(text))) {
        // The interface follows every address, global ones included.
        ipv6 += std::string("IP Address: ") + text + "%" +
                entry.interface_name + kLineEnd;
      }
    }
  }
  return "Hostname: " + host_name + kLineEnd + ipv4 + ipv6;
}

nlohmann::json ListApplications(
    const std::vector<RunningApplication>& applications,
    const std::string& system_version) {
  nlohmann::json list = nlohmann::json::array();
  std::set<std::string> listed;
  for (const RunningApplication& application : applications) {
    // The insert must come last because it marks the id as listed. Done earlier, a process left
    // out by its display name would also hide a later one with the same id and another name.
    if (application.id.empty() ||
        !IsListedApplication(application.display_name, system_version) ||
        !listed.insert(application.id).second) {
      continue;
    }
    list.push_back(application.id);
  }
  return list;
}

bool IsListedApplication(const std::string& display_name,
                         const std::string& system_version) {
  // For "6.1.0" the comparison finds 10 greater than 6, so nothing is filtered. As plain text "10"
  // would sort before "6".
  if (CompareNumerically(kAssistantFilterVersion, system_version) > 0) {
    return true;
  }
  return display_name != "Siri" && display_name != "SiriNCService";
}

// Negative, zero or positive, as `a` is less than, equal to or greater than `b`. Leading zeros do
// not count, so "1.02" equals "1.2".
int CompareNumerically(const std::string& a, const std::string& b) {
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      // Compared as numbers of any length: fewer digits is smaller.
      std::string x = TakeDigits(a, &i);
      std::string y = TakeDigits(b, &j);
      // Without leading zeros the longer number is the larger, and at equal length text order is
      // number order. No conversion takes place, so nothing can overflow.
      if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
      int order = x.compare(y);
      if (order != 0) return order < 0 ? -1 : 1;
      continue;
    }
    // Unsigned, so that bytes above 127 sort after ASCII even where char is signed.
    unsigned char x = a[i++];
    unsigned char y = b[j++];
    if (x != y) return x < y ? -1 : 1;
  }
  // One text has ended: the one with characters left is greater, so "10.14.4" is above "10.14"; if
  // both ended, they are equal.
  return (i < a.size() ? 1 : 0) - (j < b.size() ? 1 : 0);
}

}  // namespace kiosk
