#include "kiosk/lockdown/program_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kiosk/browsers/browser_registry.h"
#include "lockdown_fixture.h"
#include "support/log_capture.h"
#include "support/ui_loop.h"

namespace kiosk {
namespace {

using Names = std::vector<std::string>;

class ProgramCheckTest : public LockdownFixture, public testing::Test {
 protected:
  void Check(const Names& names = {"obs", "x11vnc"}) {
    ProgramCheck::BeforeLockdown(browser_, names, [this] { ++clears_; });
  }

  int clears_ = 0;
  test_support::LogCapture log_;
};

TEST_F(ProgramCheckTest, NoneRunningClearsAtOnceWithoutASheet) {
  platform_.running_programs = {"gedit"};
  Check();
  EXPECT_EQ(1, clears_);
  EXPECT_TRUE(platform_.sheets.empty());
}

TEST_F(ProgramCheckTest, TheSheetNamesThemAndGoesOnceTheyEnd) {
  platform_.running_programs = {"x11vnc", "obs"};
  Check();
  ASSERT_EQ(1u, platform_.sheets.size());
  const PermissionSheetContent& content = platform_.sheets[0].content;
  EXPECT_EQ("Close these programs to begin the test:", content.message_text);
  EXPECT_EQ("x11vnc\nobs", content.informative_text);
  ASSERT_EQ(2u, content.buttons.size());
  EXPECT_EQ("Check again", content.buttons[0].title);
  EXPECT_EQ("Exit Lumora", content.buttons[1].title);
  EXPECT_TRUE(
      log_.HasLineStartingWith("Programs that must be closed: x11vnc, obs"));

  // "Check again" while one still runs: a new sheet that names it.
  platform_.running_programs = {"obs"};
  platform_.Press(ProgramCheck::kCheckAgainCode);
  ASSERT_EQ(2u, platform_.sheets.size());
  EXPECT_EQ("obs", platform_.sheets[1].content.informative_text);
  EXPECT_EQ(0, clears_);

  // The kiosk looks again by itself and closes the sheet once none runs.
  platform_.running_programs = {};
  test_support::RunUntil([this] { return clears_ > 0; });
  EXPECT_EQ(1, clears_);
  EXPECT_EQ(2u, platform_.sheets.size());
  EXPECT_TRUE(browser_->host()->close_requests().empty());
}

TEST_F(ProgramCheckTest, ExitOrAnyOtherAnswerClosesTheBrowser) {
  for (int code : {ProgramCheck::kExitCode, -4}) {
    SCOPED_TRACE(code);
    platform_.sheets.clear();
    platform_.running_programs = {"obs"};
    auto browser =
        engine_.CreateBrowser(engine::WindowInfo(), nullptr, "https://k/");
    ProgramCheck::BeforeLockdown(browser, {"obs"}, [this] { ++clears_; });
    platform_.Press(code);
    EXPECT_EQ(std::vector<bool>{false}, browser->host()->close_requests());
    EXPECT_EQ(0, clears_);
  }
}

TEST_F(ProgramCheckTest, DuringTheLockdownThePageIsCoveredWhileOneRuns) {
  SetMainBrowser(browser_);
  const engine::WindowHandle window = browser_->GetHost()->GetWindowHandle();
  ProgramCheck::WatchDuringLockdown({"obs"});
  EXPECT_EQ(1, platform_.LayersOf(window));

  platform_.running_programs = {"obs"};
  test_support::RunUntil([&] { return platform_.LayersOf(window) == 2; });
  EXPECT_EQ(2, platform_.LayersOf(window));
  EXPECT_TRUE(log_.HasLineStartingWith("Programs that must be closed: obs"));

  platform_.running_programs = {};
  test_support::RunUntil([&] { return platform_.LayersOf(window) == 1; });
  EXPECT_EQ(1, platform_.LayersOf(window));
  SetMainBrowser(nullptr);
}

}  // namespace
}  // namespace kiosk
