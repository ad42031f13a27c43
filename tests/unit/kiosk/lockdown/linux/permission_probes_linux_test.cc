#include "kiosk/lockdown/linux/permission_probes_linux.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "lockdown_linux_test_environment.h"
#include "support/log_capture.h"

namespace kiosk {
namespace {

using lockdown_linux_test::GetTestTree;
using lockdown_linux_test::MakeScratchDirectory;
using lockdown_linux_test::WriteFile;

// Permission bits deny nothing to root, which the tests usually run as.
bool PermissionBitsDeny() { return geteuid() != 0; }

// What a case puts at the probed path, inside a scratch directory.
enum class Place {
  kNothing,
  kFolderWithFiles,
  kRegularFile,
  kUnderARegularFile,
  kUnreadableFolder,
};

struct DesktopCase {
  const char* name;
  Place place;
  bool readable;
};

void PrintTo(const DesktopCase& value, std::ostream* out) {
  *out << value.name;
}

class DesktopFolderProbeTest : public testing::TestWithParam<DesktopCase> {};

TEST_P(DesktopFolderProbeTest, ListsThePath) {
  const DesktopCase& desktop = GetParam();
  std::string scratch = MakeScratchDirectory();
  std::string path = scratch + "/Desktop";
  switch (desktop.place) {
    case Place::kNothing:
      break;
    case Place::kFolderWithFiles:
      std::filesystem::create_directory(path);
      WriteFile(path + "/notes.txt", "notes");
      break;
    case Place::kRegularFile:
      WriteFile(path, "not a folder");
      break;
    case Place::kUnderARegularFile:
      WriteFile(path, "not a folder");
      path += "/Desktop";
      break;
    case Place::kUnreadableFolder:
      if (!PermissionBitsDeny()) GTEST_SKIP() << "root lists any folder";
      std::filesystem::create_directory(path);
      chmod(path.c_str(), 0300);
      break;
  }
  test_support::LogCapture log;
  EXPECT_EQ(desktop.readable,
            LinuxPermissionProbes::IsDesktopFolderReadableAt(path));
  if (!desktop.readable) {
    EXPECT_TRUE(log.HasLineStartingWith("Desktop folder denied: " + path))
        << testing::PrintToString(log.Lines());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Places, DesktopFolderProbeTest,
    testing::Values(
        // A machine without a Desktop folder must not hold the student.
        DesktopCase{"Missing", Place::kNothing, true},
        DesktopCase{"Folder", Place::kFolderWithFiles, true},
        DesktopCase{"RegularFile", Place::kRegularFile, false},
        DesktopCase{"UnderARegularFile", Place::kUnderARegularFile, false},
        DesktopCase{"UnreadableFolder", Place::kUnreadableFolder, false}),
    [](const testing::TestParamInfo<DesktopCase>& info) {
      return std::string(info.param.name);
    });

// The probe looks where the user's XDG settings put the Desktop folder.
TEST(DesktopFolderProbe, ProbesTheConfiguredDesktopFolder) {
  const std::string& desktop = GetTestTree().desktop_folder;
  LinuxPermissionProbes probes;

  WriteFile(desktop, "not a folder");
  EXPECT_FALSE(probes.IsDesktopFolderReadable());
  std::filesystem::remove(desktop);

  std::filesystem::create_directory(desktop);
  EXPECT_TRUE(probes.IsDesktopFolderReadable());
  std::filesystem::remove(desktop);
}

// A device node in a scratch directory that stands for /dev: its name and
// permission bits.
struct Node {
  const char* name;
  mode_t mode;
};

struct CameraCase {
  const char* name;
  std::vector<Node> nodes;
  bool granted;
  // Which node the log names as denied, if any.
  const char* denied_node;
  bool needs_permission_bits;
};

void PrintTo(const CameraCase& value, std::ostream* out) { *out << value.name; }

class CameraProbeTest : public testing::TestWithParam<CameraCase> {};

TEST_P(CameraProbeTest, DeniesOnlyAVideoDeviceThatCannotBeOpened) {
  const CameraCase& camera = GetParam();
  if (camera.needs_permission_bits && !PermissionBitsDeny()) {
    GTEST_SKIP() << "root opens any device";
  }
  std::string devices = MakeScratchDirectory();
  for (const Node& node : camera.nodes) {
    std::string path = devices + "/" + node.name;
    WriteFile(path, "");
    chmod(path.c_str(), node.mode);
  }
  test_support::LogCapture log;
  EXPECT_EQ(camera.granted, LinuxPermissionProbes::IsCameraGrantedIn(devices));
  if (camera.denied_node) {
    EXPECT_TRUE(log.HasLineStartingWith("Camera denied: " + devices + "/" +
                                        camera.denied_node))
        << testing::PrintToString(log.Lines());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Devices, CameraProbeTest,
    testing::Values(
        CameraCase{"NoDevices", {}, true, nullptr, false},
        // Opens, but answers no video query: not a camera.
        CameraCase{
            "OpenableNonVideoNode", {{"video0", 0666}}, true, nullptr, false},
        CameraCase{"UnopenableVideoDevice",
                   {{"video0", 0666}, {"video1", 0}, {"video2", 0666}},
                   false,
                   "video1",
                   true},
        // Other nodes, and names that only look like video devices.
        CameraCase{"UnopenableOtherNodes",
                   {{"media0", 0}, {"video", 0}, {"videox", 0}, {"vbi0", 0}},
                   true,
                   nullptr,
                   true}),
    [](const testing::TestParamInfo<CameraCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace kiosk
