#include "kiosk/lockdown/permission_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lockdown_fixture.h"

namespace kiosk {
namespace {

constexpr char kClosing[] =
    "\n\n Click \"Validate Permission\" button when permissions were granted.";

struct PassCase {
  bool camera;
  bool microphone;
  bool desktop;
  std::string missing;  // the lines between the heading and the closing
  std::vector<int> shown_codes;
};

class PermissionSheetContentTest : public testing::TestWithParam<PassCase> {};

TEST_P(PermissionSheetContentTest, NamesWhatIsMissingAndShowsItsRepair) {
  const PassCase& pass = GetParam();
  PermissionSheetContent content = PermissionManager::BuildSheetContent(
      pass.camera, pass.microphone, pass.desktop);
  EXPECT_EQ("Lumora", content.message_text);
  EXPECT_EQ("Following permission are not granted:" + pass.missing + kClosing,
            content.informative_text);
  // All four buttons, in order with their codes; only some shown.
  ASSERT_EQ(4u, content.buttons.size());
  const char* titles[] = {"Validate Permission",
                          "Reset Camera/Microphone permissions",
                          "Open Files and Folders Dialog", "Exit Lumora"};
  std::vector<int> shown;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(1000 + i, content.buttons[i].code);
    EXPECT_EQ(titles[i], content.buttons[i].title);
    if (content.buttons[i].shown) shown.push_back(content.buttons[i].code);
  }
  EXPECT_EQ(pass.shown_codes, shown);
}

// Every combination with something missing.
INSTANTIATE_TEST_SUITE_P(
    Probes, PermissionSheetContentTest,
    testing::Values(
        PassCase{false, true, true, "\n Camera", {1000, 1001, 1003}},
        PassCase{true, false, true, "\n Audio", {1000, 1001, 1003}},
        PassCase{true, true, false, "\n Desktop Folder", {1000, 1002, 1003}},
        PassCase{false, false, true, "\n Camera\n Audio", {1000, 1001, 1003}},
        PassCase{false,
                 true,
                 false,
                 "\n Camera\n Desktop Folder",
                 {1000, 1001, 1002, 1003}},
        PassCase{true,
                 false,
                 false,
                 "\n Audio\n Desktop Folder",
                 {1000, 1001, 1002, 1003}},
        PassCase{false,
                 false,
                 false,
                 "\n Camera\n Audio\n Desktop Folder",
                 {1000, 1001, 1002, 1003}}));

// The passes over the main browser, with the probes scripted.
class PermissionManagerTest : public LockdownFixture, public testing::Test {
 protected:
  void Check() {
    PermissionManager::CheckPermissions(browser_, [this] { ++completions_; });
  }

  int completions_ = 0;
};

TEST_F(PermissionManagerTest, AllGrantedCompletesAtOnceWithoutASheet) {
  Check();
  EXPECT_EQ(1, completions_);
  EXPECT_TRUE(platform_.sheets.empty());
}

TEST_F(PermissionManagerTest, TheSheetHoldsUntilEverythingIsGranted) {
  platform_.camera_granted = false;
  platform_.desktop_readable = false;
  Check();
  ASSERT_EQ(1u, platform_.sheets.size());
  EXPECT_EQ(browser_->GetHost()->GetWindowHandle(), platform_.sheets[0].window);
  EXPECT_EQ(0, completions_);

  // Nothing changed: the same sheet again.
  platform_.Press(PermissionManager::kValidatePermissionCode);
  ASSERT_EQ(2u, platform_.sheets.size());
  EXPECT_EQ(platform_.sheets[0].content.informative_text,
            platform_.sheets[1].content.informative_text);

  // Each repair runs and is followed by a new pass.
  platform_.Press(PermissionManager::kResetCameraMicrophoneCode);
  platform_.Press(PermissionManager::kOpenFilesAndFoldersCode);
  EXPECT_EQ((std::vector<std::string>{"ShowSheet", "ShowSheet",
                                      "OpenPrivacySettings", "ShowSheet",
                                      "OpenDesktopFolderParent", "ShowSheet"}),
            platform_.calls);

  platform_.camera_granted = true;
  platform_.desktop_readable = true;
  platform_.Press(PermissionManager::kValidatePermissionCode);
  EXPECT_EQ(1, completions_);
  EXPECT_EQ(4u, platform_.sheets.size());
  EXPECT_TRUE(browser_->host()->close_requests().empty());
}

// "Exit Lumora", and any other answer such as a sheet dismissed by the
// window manager, closes the browser and never locks down.
TEST_F(PermissionManagerTest, ExitOrAnyOtherAnswerClosesTheBrowser) {
  for (int code : {PermissionManager::kExitCode, -4, 0, 1004}) {
    SCOPED_TRACE(code);
    platform_.sheets.clear();
    platform_.microphone_granted = false;
    auto browser =
        engine_.CreateBrowser(engine::WindowInfo(), nullptr, "https://k/");
    PermissionManager::CheckPermissions(browser, [this] { ++completions_; });
    platform_.microphone_granted = true;

    platform_.Press(code);

    EXPECT_EQ(1u, platform_.sheets.size());
    EXPECT_EQ(std::vector<bool>{false}, browser->host()->close_requests());
    EXPECT_EQ(0, completions_);
  }
}

}  // namespace
}  // namespace kiosk
