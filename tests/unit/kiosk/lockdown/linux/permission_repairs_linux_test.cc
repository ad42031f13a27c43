#include "kiosk/lockdown/linux/permission_repairs_linux.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "lockdown_linux_test_environment.h"
#include "support/log_capture.h"

namespace kiosk {
namespace {

using lockdown_linux_test::GetTestTree;
using lockdown_linux_test::MakeScratchDirectory;
using lockdown_linux_test::ReadFile;
using lockdown_linux_test::WaitForFile;
using lockdown_linux_test::WriteExecutable;

// PATH is read afresh at every search for the settings program.
class PrivacySettingsTest : public testing::Test {
 protected:
  PrivacySettingsTest() : saved_path_(g_getenv("PATH")) {}
  ~PrivacySettingsTest() override { setenv("PATH", saved_path_.c_str(), 1); }

  void SetProgramDirectory(const std::string& directory) {
    setenv("PATH", directory.c_str(), 1);
  }

 private:
  std::string saved_path_;
};

TEST_F(PrivacySettingsTest, StartsTheSettingsProgramOnItsPrivacyPanel) {
  std::string bin = MakeScratchDirectory();
  std::string record = bin + "/arguments";
  // Writes its arguments, one a line, and then makes them appear at once.
  WriteExecutable(bin + "/gnome-control-center",
                  "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record +
                      ".part' && /bin/mv '" + record + ".part' '" + record +
                      "'\n");
  SetProgramDirectory(bin);

  LinuxPermissionRepairs().OpenPrivacySettings();
  ASSERT_TRUE(WaitForFile(record));
  EXPECT_EQ("privacy\n", ReadFile(record));
}

TEST_F(PrivacySettingsTest, WithoutASettingsProgramSaysSo) {
  SetProgramDirectory(MakeScratchDirectory());
  test_support::LogCapture log;
  LinuxPermissionRepairs().OpenPrivacySettings();
  EXPECT_TRUE(log.HasLineStartingWith("No desktop settings program"))
      << testing::PrintToString(log.Lines());
}

// GIO hands a handler of local folders a path or a file: address.
std::string AsPath(const std::string& folder) {
  gchar* path = g_filename_from_uri(folder.c_str(), nullptr, nullptr);
  if (!path) return folder;
  std::string result = path;
  g_free(path);
  return result;
}

TEST(DesktopFolderParent, OpensTheFolderHoldingTheDesktopInTheFileManager) {
  const std::string& record = GetTestTree().folder_handler_record;
  LinuxPermissionRepairs().OpenDesktopFolderParent();
  ASSERT_TRUE(WaitForFile(record));
  EXPECT_EQ(GetTestTree().root + "/home dir", AsPath(ReadFile(record)));
}

}  // namespace
}  // namespace kiosk
