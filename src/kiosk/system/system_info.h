#ifndef KIOSK_SYSTEM_SYSTEM_INFO_H_
#define KIOSK_SYSTEM_SYSTEM_INFO_H_

#include <sys/socket.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace kiosk {

// What a test page may learn about the computer: its host name and
// addresses, and the applications that run beside the kiosk. The reading
// is the platform's (linux/system_info_linux.cc); the formatting and the
// filter are here, so that they do not depend on the machine. Nothing is
// kept between calls; any thread.

// The host name line, then one line per IPv4 address, then one line per
// IPv6 address followed by "%" and its interface's name; lines end in
// "\r\n". The empty text when the host name cannot be read; the host line
// alone when the interfaces cannot.
std::string GetNetworkInfo();

// The applications of the current user, as a JSON array of strings in
// process-id order, each name once, the kiosk itself included. See
// linux/running_applications_linux.h for what an application is here.
nlohmann::json GetProcessInfo();

// One entry of the system's interface list. `address` is not owned and may
// be null; entries of other families than IPv4 and IPv6 are skipped.
struct InterfaceAddress {
  std::string interface_name;
  const sockaddr* address = nullptr;
};

// The text of GetNetworkInfo for `host_name` and `addresses`, in the
// system's order within each family.
std::string FormatNetworkInfo(const std::string& host_name,
                              const std::vector<InterfaceAddress>& addresses);

// A running application: its identifier (empty when it has none) and its
// display name (empty when it has none).
struct RunningApplication {
  std::string id;
  std::string display_name;
};

// The JSON array of GetProcessInfo: the identifiers of `applications` in
// their order, each once, without those that have no identifier or that
// IsListedApplication refuses on `system_version`.
nlohmann::json ListApplications(
    const std::vector<RunningApplication>& applications,
    const std::string& system_version);

// Whether an application called `display_name` is listed on a system of
// `system_version` (major.minor.patch): from 10.14.4 on, the voice
// assistant's processes "Siri" and "SiriNCService" are left out (exact,
// case-sensitive names); before it, every application is listed.
bool IsListedApplication(const std::string& display_name,
                         const std::string& system_version);

// Orders two texts as version numbers: runs of digits by their value, every
// other byte by itself, and a text that ends first comes first. Returns a
// negative number, zero or a positive number as `a` is below, equal to or
// above `b` ("10.14.4" is above "10.9.12" and below "10.14.10").
int CompareNumerically(const std::string& a, const std::string& b);

}  // namespace kiosk

#endif  // KIOSK_SYSTEM_SYSTEM_INFO_H_
