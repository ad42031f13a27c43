#include "kiosk/lockdown/kiosk_window.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "kiosk/browsers/browser_registry.h"
#include "kiosk/config/kiosk_config.h"
#include "lockdown_fixture.h"
#include "support/log_capture.h"

namespace kiosk {
namespace {

// The test program's bundle has no screenshot remover, so starting it logs
// this and the set-up goes on.
constexpr char kMissingRemover[] = "cannot start the screenshot remover ";
// The fake display's one monitor.
constexpr char kFullScreen[] =
    "The kiosk goes full screen on the monitor at 0,0 (1280x800)";

class KioskWindowTest : public LockdownFixture, public testing::Test {
 protected:
  void SetUp() override {
    configFile.aac_whitelist = {"org.example.Calculator", "org.example.Notes"};
  }
  void TearDown() override {
    SetMainBrowser(nullptr);
    UninitializePlatform(nullptr);  // what a test left locked down
    delete session;
    session = nullptr;
    configFile.aac_whitelist.clear();
  }

  // Log lines of the lockdown, without the remover's error tail.
  std::vector<std::string> LockdownLines() const {
    std::vector<std::string> lines;
    for (const std::string& line : log_.Lines()) {
      lines.push_back(line.rfind(kMissingRemover, 0) == 0 ? kMissingRemover
                                                          : line);
    }
    return lines;
  }

  test_support::LogCapture log_;
};

TEST_F(KioskWindowTest, SetUpRunsInOrderOnceThePermissionsPass) {
  SetMainBrowser(browser_);
  SetupWindowKioskMode(browser_);

  EXPECT_EQ((std::vector<std::string>{
                "EnterFullScreen",
                "InstallScreenLockMonitor",
                "CreateAssessmentSession org.example.Calculator,"
                "org.example.Notes",
                "begin",
            }),
            platform_.calls);
  EXPECT_EQ((std::vector<std::string>{kFullScreen, "enter AAC mode: 3",
                                      kMissingRemover}),
            LockdownLines());
  ASSERT_TRUE(session);
  EXPECT_TRUE(session->isActive());
}

TEST_F(KioskWindowTest, WithoutASessionTheRestStillLocksDown) {
  platform_.session_available = false;
  SetMainBrowser(browser_);
  SetupWindowKioskMode(browser_);

  EXPECT_EQ(
      (std::vector<std::string>{"EnterFullScreen", "InstallScreenLockMonitor"}),
      platform_.calls);
  EXPECT_EQ(
      (std::vector<std::string>{kFullScreen, "skip AAC mode", kMissingRemover}),
      LockdownLines());
  EXPECT_FALSE(session);

  platform_.calls.clear();
  log_.Clear();
  UninitializePlatform(browser_);
  EXPECT_EQ(std::vector<std::string>{"ExitFullScreen"}, platform_.calls);
  EXPECT_EQ(std::vector<std::string>{"skip AAC mode"}, log_.Lines());
}

TEST_F(KioskWindowTest, WithoutARegisteredMainBrowserFullScreenIsSkipped) {
  SetupWindowKioskMode(browser_);
  EXPECT_EQ((std::vector<std::string>{"InstallScreenLockMonitor",
                                      "CreateAssessmentSession "
                                      "org.example.Calculator,"
                                      "org.example.Notes",
                                      "begin"}),
            platform_.calls);

  platform_.calls.clear();
  UninitializePlatform(browser_);
  EXPECT_EQ(std::vector<std::string>{"end"}, platform_.calls);
}

TEST_F(KioskWindowTest, NothingLocksWhileThePermissionSheetShows) {
  platform_.desktop_readable = false;
  SetMainBrowser(browser_);
  SetupWindowKioskMode(browser_);
  EXPECT_EQ(std::vector<std::string>{"ShowSheet"}, platform_.calls);
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(KioskWindowTest, TearDownLeavesFullScreenAndEndsTheSession) {
  SetMainBrowser(browser_);
  SetupWindowKioskMode(browser_);
  platform_.calls.clear();
  log_.Clear();

  UninitializePlatform(nullptr);  // the registered browser counts

  EXPECT_EQ((std::vector<std::string>{"ExitFullScreen", "end"}),
            platform_.calls);
  EXPECT_EQ(std::vector<std::string>{"quit AAC mode: 3"}, log_.Lines());
  EXPECT_FALSE(session->isActive());
}

TEST_F(KioskWindowTest, TheOtherMonitorsAreCoveredUntilTheTearDown) {
  platform_.monitors = {{1, 0, 0, 1280, 800}, {2, 1280, 0, 1280, 800}};
  platform_.preferred_monitor = 2;
  SetMainBrowser(browser_);
  SetupWindowKioskMode(browser_);
  EXPECT_EQ(2, platform_.full_screen_monitor);
  EXPECT_EQ(std::set<int>{1}, platform_.monitor_covers);

  platform_.calls.clear();
  UninitializePlatform(browser_);
  EXPECT_EQ((std::vector<std::string>{"Uncover 1", "ExitFullScreen", "end"}),
            platform_.calls);
  EXPECT_TRUE(platform_.monitor_covers.empty());
  EXPECT_FALSE(platform_.watching());
}

TEST_F(KioskWindowTest, TheSessionCoversThePageThroughTheWatchUntilTearDown) {
  SetMainBrowser(browser_);
  SetupWindowKioskMode(browser_);
  const engine::WindowHandle window = browser_->GetHost()->GetWindowHandle();
  ASSERT_TRUE(platform_.session_observer);
  platform_.session_observer->OnKeyboardLockNotHeld("no keyboard lock");
  EXPECT_EQ(2, platform_.LayersOf(window));

  UninitializePlatform(browser_);
  EXPECT_EQ(1, platform_.LayersOf(window));
  EXPECT_EQ(nullptr, platform_.session_observer);
}

// Leaving from the permission sheet: the set-up never ran, so there is no
// session to end.
TEST_F(KioskWindowTest, TearDownWithoutSetUpEndsNoSession) {
  SetMainBrowser(browser_);
  UninitializePlatform(browser_);
  EXPECT_EQ(std::vector<std::string>{"ExitFullScreen"}, platform_.calls);
  EXPECT_EQ(std::vector<std::string>{"quit AAC mode: 3"}, log_.Lines());
}

}  // namespace
}  // namespace kiosk
