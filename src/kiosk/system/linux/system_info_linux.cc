/*
 * Gathers the host name, interface addresses, kernel release and the user's applications, and
 * passes them to the shared functions that format and filter them.
 */
#include <ifaddrs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "kiosk/system/linux/running_applications_linux.h"
#include "kiosk/system/system_info.h"

namespace kiosk {

std::string GetNetworkInfo() {
  char host_name[80];
  if (gethostname(host_name, sizeof(host_name)) != 0) return "";
  // A name that fills the buffer may come without its terminating NUL.
  host_name[sizeof(host_name) - 1] = '\0';

  ifaddrs* list = nullptr;
  // The host name is still reported when the interfaces cannot be listed.
  if (getifaddrs(&list) != 0) return FormatNetworkInfo(host_name, {});
  std::vector<InterfaceAddress> addresses;
  for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    addresses.push_back({entry->ifa_name, entry->ifa_addr});
  }
  std::string text = FormatNetworkInfo(host_name, addresses);
  // `addresses` holds pointers into `list`, so the list is freed only after the text is built.
  freeifaddrs(list);
  return text;
}

nlohmann::json GetProcessInfo() {
  utsname system;
  // A failed uname gives an empty release, which becomes version "0.0.0".
  std::string release = uname(&system) == 0 ? system.release : "";
  return ListApplications(ReadRunningApplications("/proc", getuid()),
                          SystemVersionFromKernelRelease(release));
}

}  // namespace kiosk
