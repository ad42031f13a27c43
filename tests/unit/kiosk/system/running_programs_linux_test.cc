#include "kiosk/system/linux/running_programs_linux.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "kiosk/system/running_programs.h"
#include "proc_tree_fixture.h"

namespace kiosk {
namespace {

using Names = std::vector<std::string>;

TEST_F(ProcTreeTest, RunningProgramsAreFoundByExecutableArgumentOrComm) {
  // By executable, in process-id order (not the list's).
  AddProcess("30", 1000, 1000, "/usr/bin/x11vnc", "x11vnc");
  AddProcess("20", 1000, 1000, "/usr/bin/obs", "obs");
  // Another user's process: only its first argument and comm are readable.
  AddProcess("40", 0, 0, "", "Xvnc", "0::/\n", std::string("Xvnc\0:1\0", 8));
  // A script: the interpreter is the executable, the kernel names it after
  // the script.
  AddProcess("50", 1000, 1000, "/usr/bin/python3.11", "kazam", "0::/\n",
             std::string("/usr/bin/python3\0/usr/bin/kazam\0", 32));
  // The kernel keeps 15 characters of a name.
  AddProcess("60", 1000, 1000, "", "simplescreenrec");
  // Names that only resemble a listed one.
  AddProcess("70", 1000, 1000, "/usr/bin/obsidian", "obsidian");
  AddProcess("80", 1000, 1000, "/usr/bin/kazam-helper", "kazam-helper");
  // A second process of a program already found.
  AddProcess("90", 1000, 1000, "/usr/bin/obs", "obs");
  // A kernel thread.
  AddProcess("2", 0, 0, "", "kthreadd");

  EXPECT_EQ((Names{"obs", "x11vnc", "Xvnc", "kazam", "simplescreenrecorder"}),
            FindRunningProgramsIn(root_, {"simplescreenrecorder", "kazam",
                                          "Xvnc", "x11vnc", "obs", "peek"}));
  // Compared exactly: no case folding, no prefixes.
  EXPECT_EQ(Names{}, FindRunningProgramsIn(root_, {"OBS", "obsid", "kaz"}));
  // Nothing to look for, or nothing to look in.
  EXPECT_EQ(Names{}, FindRunningProgramsIn(root_, {}));
  EXPECT_EQ(Names{}, FindRunningProgramsIn(root_ + "/missing", {"obs"}));
}

TEST(RunningProgramsTest, ThisMachineFindsThisProgram) {
  char self[4096];
  ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
  ASSERT_GT(length, 0);
  const std::string path(self, static_cast<size_t>(length));
  const std::string name = path.substr(path.rfind('/') + 1);
  EXPECT_EQ(Names{name}, FindRunningPrograms({"no-such-program", name}));
}

}  // namespace
}  // namespace kiosk
