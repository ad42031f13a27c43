/*
 * Tests the functions that turn facts about the system into text, JSON or a yes or no answer, with
 * their inputs passed in as arguments. For the network text, table rows go through InterfaceList,
 * which converts written addresses into the socket address pointers that FormatNetworkInfo takes.
 * The application tests build on each other: whether a name is listed depends on the system
 * version, versions are ordered by numeric comparison, and the final list applies that filter.
 */
#include "kiosk/system/system_info.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <string>
#include <vector>

namespace kiosk {
namespace {

// An interface entry as the system lists it: an IPv4 or IPv6 address in
// text, "link" for a link-level address, or "" for none.
struct Entry {
  std::string interface_name;
  std::string address;
};

// Holds the socket addresses of `entries` for FormatNetworkInfo.
class InterfaceList {
 public:
  // The storage gets its full size before the loop because list_ keeps pointers into it; growing
  // it later could move the addresses and leave those pointers dangling.
  explicit InterfaceList(const std::vector<Entry>& entries)
      : storage_(entries.size()) {
    for (size_t i = 0; i < entries.size(); ++i) {
      sockaddr_storage& address = storage_[i];
      const std::string& text = entries[i].address;
      auto* ipv4 = reinterpret_cast<sockaddr_in*>(&address);
      auto* ipv6 = reinterpret_cast<sockaddr_in6*>(&address);
      if (inet_pton(AF_INET, text.c_str(), &ipv4->sin_addr) == 1) {
        address.ss_family = AF_INET;
      } else if (inet_pton(AF_INET6, text.c_str(), &ipv6->sin6_addr) == 1) {
        address.ss_family = AF_INET6;
      } else if (text == "link") {
        address.ss_family = AF_PACKET;
      } else {
        // Text that is none of the known forms is a mistake in a table row and fails the test.
        EXPECT_EQ("", text);
      }
      // An entry without an address gets a null pointer, as getifaddrs reports such interfaces.
      list_.push_back(
          {entries[i].interface_name,
           text.empty() ? nullptr : reinterpret_cast<sockaddr*>(&address)});
    }
  }

  // The pointers in the list lead into this object, so use them only while it lives.
  const std::vector<InterfaceAddress>& list() const { return list_; }

 private:
  std::vector<sockaddr_storage> storage_;
  std::vector<InterfaceAddress> list_;
};

TEST(FormatNetworkInfoTest, HostThenIpv4ThenIpv6) {
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    std::string text;
  };
  // Lines end in CRLF. IPv4 addresses come first and carry no suffix; IPv6 ones follow with % and
  // the interface name. An IPv4-mapped address counts as IPv6, so it stays in the second group.
  const Case cases[] = {
      {"no interfaces", {}, "Hostname: exam-7\r\n"},
      {"loopback only, IPv6 listed first, link level skipped",
       {{"lo", "link"}, {"lo", "::1"}, {"lo", "127.0.0.1"}},
       "Hostname: exam-7\r\n"
       "IP Address: 127.0.0.1\r\n"
       "IP Address: ::1%lo\r\n"},
      {"the system's order within each family; entries without an address "
       "skipped; the interface after global IPv6 addresses too",
       {{"eth0", "192.0.2.2"},
        {"eth0", "fe80::fc:ff:fe00:1"},
        {"tun0", ""},
        {"lo", "127.0.0.1"},
        {"wlan0", "2001:db8::17"},
        {"lo", "::1"},
        {"wlan0", "10.0.0.5"},
        {"eth0", "::ffff:192.0.2.9"}},
       "Hostname: exam-7\r\n"
       "IP Address: 192.0.2.2\r\n"
       "IP Address: 127.0.0.1\r\n"
       "IP Address: 10.0.0.5\r\n"
       "IP Address: fe80::fc:ff:fe00:1%eth0\r\n"
       "IP Address: 2001:db8::17%wlan0\r\n"
       "IP Address: ::1%lo\r\n"
       "IP Address: ::ffff:192.0.2.9%eth0\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A named variable, so that the addresses outlive the call that reads them.
    InterfaceList interfaces(c.entries);
    EXPECT_EQ(c.text, FormatNetworkInfo("exam-7", interfaces.list()));
  }
}

TEST(IsListedApplicationTest, AssistantLeftOutFrom10_14_4) {
  struct Case {
    const char* display_name;
    const char* system_version;
    bool listed;
  };
  // A name is left out only if it matches exactly and the version is at least 10.14.4. 10.14.10
  // qualifies because 10 is more than 4, while 10.9.0 does not because 9 is less than 14.
  const Case cases[] = {
      {"Siri", "10.14.4", false},
      {"SiriNCService", "10.14.4", false},
      {"Siri", "10.14.3", true},
      {"SiriNCService", "10.14.3", true},
      // Numbers compare as numbers, not as text.
      {"Siri", "10.14.10", false},
      {"Siri", "10.9.0", true},
      {"Siri", "11.0.0", false},
      {"Siri", "6.1.0", true},
      // Exact names only.
      {"siri", "12.0.0", true},
      {"SIRI", "12.0.0", true},
      {"Siri ", "12.0.0", true},
      {"SiriNC", "12.0.0", true},
      {"", "12.0.0", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.listed, IsListedApplication(c.display_name, c.system_version))
        << "\"" << c.display_name << "\" on " << c.system_version;
  }
}

TEST(CompareNumericallyTest, DigitRunsByValue) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  // Leading zeros do not count, so 010 equals 10. A text that is the beginning of the other sorts
  // first, as 10.14 before 10.14.0. The long run of nines does not fit a 64-bit integer and still
  // has to compare as larger.
  const Case cases[] = {
      {"10.14.4", "10.14.4", 0},
      {"10.14.4", "10.14.10", -1},
      {"10.9.12", "10.14.4", -1},
      {"2", "10", -1},
      {"10.14", "10.14.0", -1},
      {"010.14.4", "10.14.4", 0},
      {"99999999999999999999999.0.0", "10.14.4", 1},
      {"10.14.4", "10.14.4a", -1},
      {"a", "b", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    int order = CompareNumerically(c.a, c.b);
    // Only the sign of the result is fixed, so it is reduced to -1, 0 or 1 before comparing.
    EXPECT_EQ(c.order, (order > 0) - (order < 0));
    // Swapping the arguments has to flip the sign, which sorting relies on.
    int reverse = CompareNumerically(c.b, c.a);
    EXPECT_EQ(-c.order, (reverse > 0) - (reverse < 0));
  }
}

TEST(ListApplicationsTest, IdentifiersInOrderOnceFiltered) {
  // The empty id is dropped and a repeated id keeps its first place. The second org.gnome.Terminal
  // has another display name, so duplicates are judged by id alone.
  const std::vector<RunningApplication> applications = {
      {"", "kworker"},
      {"lumora", "lumora"},
      {"org.gnome.Terminal", "gnome-terminal-"},
      {"com.apple.Siri", "Siri"},
      {"bash", "bash"},
      {"org.gnome.Terminal", "bash"},
      {"com.apple.SiriNCService", "SiriNCService"},
      {"lumora", "lumora"},
  };
  EXPECT_EQ(nlohmann::json({"lumora", "org.gnome.Terminal", "com.apple.Siri",
                            "bash", "com.apple.SiriNCService"}),
            ListApplications(applications, "6.1.0"));
  // The filter looks at the display name, not the id: com.apple.Siri goes because it is shown as
  // "Siri".
  EXPECT_EQ(nlohmann::json({"lumora", "org.gnome.Terminal", "bash"}),
            ListApplications(applications, "10.14.4"));
  // No applications give an empty array, which in this JSON library differs from the null of a
  // default value.
  EXPECT_EQ(nlohmann::json::array(), ListApplications({}, "6.1.0"));
}

}  // namespace
}  // namespace kiosk
