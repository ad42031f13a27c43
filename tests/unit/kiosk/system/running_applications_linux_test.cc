/*
 * Checks how processes below a proc directory become a list of applications, and how two helpers
 * parse control group text and kernel releases. The fixture tests write a small process tree under
 * root_, read it for one user id and reduce the result to pairs of id and display name. One test
 * reads the real /proc instead and works out the expected pair from its own executable and control
 * group. The last two tests pass tables of strings to the parsing helpers and need no files.
 */
#include "kiosk/system/linux/running_applications_linux.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "proc_tree_fixture.h"

namespace kiosk {
namespace {

namespace fs = std::filesystem;

using Listed = std::vector<std::pair<std::string, std::string>>;

// (id, display name) of each application.
Listed Summary(const std::vector<RunningApplication>& applications) {
  // Keeps the order and any duplicates of the input, so comparing summaries also checks the
  // sorting and that no process is listed twice.
  Listed summary;
  for (const RunningApplication& application : applications) {
    summary.emplace_back(application.id, application.display_name);
  }
  return summary;
}

constexpr char kTerminalScope[] =
    "0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
    "app-gnome-org.gnome.Terminal-4242.scope\n";

TEST_F(ProcTreeTest, ApplicationsOfTheUserWithAnExecutableByProcessId) {
  // The ids are added out of order on purpose. 9 has to come before 10 and 4194304 last; sorted as
  // text, "10" would come first and "4194304" before "9".
  AddProcess("1", 0, 0, "/usr/lib/systemd/systemd", "systemd");
  // Belongs to user 1000 like the listed ones, so only the missing exe link keeps it out.
  AddProcess("2", 1000, 1000, "", "kthreadd");
  // The id comes from the control group and the display name from comm, which is why the two
  // differ for this process.
  AddProcess("10", 1000, 1000, "/usr/libexec/gnome-terminal-server",
             "gnome-terminal-", kTerminalScope);
  // The default group "0::/" names no application, so the id falls back to the file name of the
  // executable.
  AddProcess("9", 1000, 1000, "/opt/lumora/bin/lumora", "lumora");
  // A set-user-id program the user started is the user's.
  AddProcess("123", 1000, 0, "/usr/bin/passwd", "passwd");
  // The reverse is not.
  AddProcess("124", 0, 1000, "/usr/bin/weird", "weird");
  // Replaced on disk since it started.
  AddProcess("200", 1000, 1000, "/usr/bin/exam-helper (deleted)",
             "exam-helper");
  AddProcess("4194304", 1000, 1000, "/usr/bin/sleep", "sleep");
  // Not processes.
  fs::create_symlink("9", fs::path(root_) / "self");
  fs::create_directories(fs::path(root_) / "net");
  fs::create_directories(fs::path(root_) / "12a");
  // Ended while the list was read: its directory is left empty.
  fs::create_directories(fs::path(root_) / "300");

  // lumora appears once although self links to its directory, and the " (deleted)" suffix is gone
  // from exam-helper.
  EXPECT_EQ((Listed{{"lumora", "lumora"},
                    {"org.gnome.Terminal", "gnome-terminal-"},
                    {"passwd", "passwd"},
                    {"exam-helper", "exam-helper"},
                    {"sleep", "sleep"}}),
            Summary(ReadRunningApplications(root_, 1000)));
  // The same tree read for user 0 swaps the two mixed cases: weird is listed by its real id, and
  // passwd, with only an effective id of 0, is not.
  EXPECT_EQ((Listed{{"systemd", "systemd"}, {"weird", "weird"}}),
            Summary(ReadRunningApplications(root_, 0)));
}

TEST_F(ProcTreeTest, NoProcessFileSystem) {
  // A directory that does not exist gives an empty list, not an exception.
  EXPECT_TRUE(ReadRunningApplications(root_ + "/missing", 1000).empty());
}

TEST(RunningApplicationsTest, ThisMachineListsThisProgram) {
  char self[4096];
  // readlink writes no terminating NUL, so the string below is built from the returned length. A
  // failure returns -1 and stops the test at the assertion.
  ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
  ASSERT_GT(length, 0);
  std::string name = fs::path(std::string(self, length)).filename().string();
  // Run from a desktop's application, the tests belong to it.
  std::ifstream cgroup_file("/proc/self/cgroup");
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  std::string cgroup((std::istreambuf_iterator<char>(cgroup_file)),
                     std::istreambuf_iterator<char>());
  std::string id = ApplicationIdFromCgroup(cgroup);
  // Kernel process names keep 15 bytes.
  std::pair<std::string, std::string> expected(id.empty() ? name : id,
                                               name.substr(0, 15));
  // Other processes of this user may be running, so the test looks for its own pair and does not
  // compare the whole list.
  Listed listed = Summary(ReadRunningApplications("/proc", getuid()));
  EXPECT_NE(listed.end(), std::find(listed.begin(), listed.end(), expected));
}

TEST(ApplicationIdFromCgroupTest, NamesTheApplicationUnit) {
  struct Case {
    std::string cgroup;
    std::string id;
  };
  const std::string app_slice =
      "0::/user.slice/user-1000.slice/user@1000.service/app.slice/";
  // The id is the unit name without app-, without a launcher such as gnome or flatpak, and without
  // the trailing number or @ instance: app-flatpak-org.mozilla.firefox-98765.scope gives
  // org.mozilla.firefox. A dash inside the id is written \x2d, so firefox\x2desr becomes
  // firefox-esr.
  const Case cases[] = {
      {kTerminalScope, "org.gnome.Terminal"},
      {app_slice + "app-org.kde.konsole-1234.scope\n", "org.kde.konsole"},
      {app_slice + "app-flatpak-org.mozilla.firefox-98765.scope\n",
       "org.mozilla.firefox"},
      {app_slice + "app-gnome-firefox\\x2desr-5678.scope\n", "firefox-esr"},
      {app_slice +
           "app-gnome-org.gnome.Evolution\\x2dalarm\\x2dnotify@autostart."
           "service\n",
       "org.gnome.Evolution-alarm-notify"},
      {app_slice + "app-org.gnome.Nautilus.service\n", "org.gnome.Nautilus"},
      // A process in a group of its own inside the application's scope.
      {app_slice + "app-org.example.Editor-1.scope/worker\n",
       "org.example.Editor"},
      // A hybrid system: systemd's own hierarchy.
      {"12:pids:/user.slice\n"
       "1:name=systemd:/user.slice/user-1000.slice/user@1000.service/"
       "app.slice/app-gnome-org.gnome.Maps-77.scope\n"
       "0::/\n",
       "org.gnome.Maps"},
      // Not applications.
      {"4:memory:/app-gnome-org.gnome.Maps-77.scope\n0::/\n", ""},
      {"0::/user.slice/user-1000.slice/session-2.scope\n", ""},
      {"0::/system.slice/cron.service\n", ""},
      {app_slice + "app-gnome\\x2dsession\\x2dmanager.slice/"
                   "gnome-session-manager@gnome.service\n",
       ""},
      {app_slice + "app-gnome-org.gnome.Maps.slice\n", ""},
      {app_slice + "app-nodash.scope\n", ""},
      {app_slice + "app-gnome--77.scope\n", ""},
      {"0::/\n", ""},
      {"garbage", ""},
      {"", ""},
  };
  // The rows with an empty id fix what does not count: a unit on the memory hierarchy's line, a
  // unit without the app- prefix, a slice, a scope without a number part, and a scope whose id
  // part is empty.
  for (const Case& c : cases) {
    EXPECT_EQ(c.id, ApplicationIdFromCgroup(c.cgroup)) << c.cgroup;
  }
}

TEST(SystemVersionFromKernelReleaseTest, FirstThreeNumbers) {
  struct Case {
    const char* release;
    const char* version;
  };
  // Missing numbers become 0 and a fourth is dropped. Reading stops at the first suffix, so the 3
  // of "6.1-rc3" does not become the third number.
  const Case cases[] = {
      {"6.1.0-18-amd64", "6.1.0"}, {"6.18.44-fc-v1607", "6.18.44"},
      {"5.10", "5.10.0"},          {"6.1-rc3", "6.1.0"},
      {"10.14.4.2", "10.14.4"},    {"", "0.0.0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.version, SystemVersionFromKernelRelease(c.release))
        << c.release;
  }
}

}  // namespace
}  // namespace kiosk
