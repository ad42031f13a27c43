#include "kiosk/lockdown/kiosk_monitors.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kiosk/lockdown/kiosk_window_control.h"
#include "lockdown_fixture.h"
#include "support/log_capture.h"

namespace kiosk {
namespace {

// Side by side, 1280x800 each, the way a desktop lays them out.
DisplayMonitor At(int id, int column) {
  return {id, 1280 * column, 0, 1280, 800};
}

class KioskMonitorsTest : public LockdownFixture, public testing::Test {
 protected:
  void Start() {
    monitors_ = std::make_unique<KioskMonitors>(platform_.GetDisplayMonitors(),
                                                platform_.GetWindowControl(),
                                                WindowOf(browser_));
  }

  test_support::LogCapture log_;
  std::unique_ptr<KioskMonitors> monitors_;
};

struct Layout {
  const char* name;
  std::vector<DisplayMonitor> monitors;
  int preferred;
  int kiosk;
  std::set<int> covers;
};

TEST_F(KioskMonitorsTest, StartsOnThePreferredMonitorAndCoversTheOthers) {
  const Layout layouts[] = {
      {"one monitor", {At(1, 0)}, 1, 1, {}},
      {"the second one preferred", {At(1, 0), At(2, 1)}, 2, 2, {1}},
      {"three monitors", {At(1, 0), At(2, 1), At(3, 2)}, 1, 1, {2, 3}},
      // The platform prefers none: the first listed.
      {"no preferred monitor", {At(4, 0), At(5, 1)}, kNoMonitor, 4, {5}},
      {"a preferred monitor not listed", {At(1, 0), At(2, 1)}, 9, 1, {2}},
      // A cover there would hide the kiosk.
      {"a mirror of the kiosk's monitor", {At(1, 0), At(2, 0)}, 1, 1, {}},
      {"a monitor overlapping the kiosk's",
       {At(1, 0), {2, 640, 400, 1280, 800}, At(3, 2)},
       1,
       1,
       {3}},
      {"monitors that touch only at an edge",
       {At(1, 0), {2, 0, 800, 1280, 800}},
       1,
       1,
       {2}},
      {"no monitor at all", {}, 1, kNoMonitor, {}},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    platform_.monitors = layout.monitors;
    platform_.preferred_monitor = layout.preferred;
    platform_.full_screen_monitor = kNoMonitor;
    Start();
    EXPECT_EQ(layout.kiosk, monitors_->kiosk_monitor());
    EXPECT_EQ(layout.kiosk, platform_.full_screen_monitor);
    EXPECT_EQ(layout.covers, platform_.monitor_covers);
    // A cover given the focus hands it to the kiosk's window.
    for (int id : layout.covers) {
      EXPECT_EQ(WindowOf(browser_), platform_.monitor_cover_owners[id]);
    }
    EXPECT_TRUE(platform_.watching());
    monitors_.reset();
    EXPECT_TRUE(platform_.monitor_covers.empty());
    EXPECT_FALSE(platform_.watching());
  }
}

// One run of changes, each step on the display as the previous step left
// it: what the platform was asked to do, and what is covered afterwards.
struct Step {
  const char* name;
  std::vector<DisplayMonitor> monitors;
  int preferred;
  std::vector<std::string> calls;
  int kiosk;
  std::set<int> covers;
};

TEST_F(KioskMonitorsTest, FollowsMonitorsAddedRemovedAndChanged) {
  platform_.monitors = {At(1, 0), At(2, 1)};
  Start();
  ASSERT_EQ(std::set<int>{2}, platform_.monitor_covers);

  const Step steps[] = {
      {"a monitor added",
       {At(1, 0), At(2, 1), At(3, 2)},
       1,
       {"Cover 3"},
       1,
       {2, 3}},
      {"nothing changed", {At(1, 0), At(2, 1), At(3, 2)}, 1, {}, 1, {2, 3}},
      // Its cover went with it.
      {"a covered monitor removed",
       {At(1, 0), At(3, 2)},
       1,
       {"Uncover 2"},
       1,
       {3}},
      {"a covered monitor with a new mode",
       {At(1, 0), {3, 2560, 0, 1024, 768}},
       1,
       {"Cover 3"},
       1,
       {3}},
      {"a covered monitor moved",
       {At(1, 0), {3, 1280, 0, 1024, 768}},
       1,
       {"Cover 3"},
       1,
       {3}},
      // The kiosk stays where it is: moving it would show the test on
      // another screen in the middle of it.
      {"another primary monitor",
       {At(1, 0), {3, 1280, 0, 1024, 768}},
       3,
       {},
       1,
       {3}},
      {"the kiosk's monitor with a new mode",
       {{1, 0, 0, 1024, 768}, {3, 1280, 0, 1024, 768}},
       3,
       {"EnterFullScreen"},
       1,
       {3}},
      {"a covered monitor turned into a mirror of the kiosk's",
       {{1, 0, 0, 1024, 768}, {3, 0, 0, 1024, 768}},
       3,
       {"Uncover 3"},
       1,
       {}},
      {"the mirror back beside it",
       {{1, 0, 0, 1024, 768}, At(3, 1)},
       3,
       {"Cover 3"},
       1,
       {3}},
      // The preferred one now; it is never covered.
      {"the kiosk's monitor removed",
       {At(3, 1), At(4, 2)},
       3,
       {"EnterFullScreen", "Uncover 3", "Cover 4"},
       3,
       {4}},
      {"every monitor removed", {}, 3, {"Uncover 4"}, kNoMonitor, {}},
      {"a monitor back", {At(5, 0)}, 5, {"EnterFullScreen"}, 5, {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    platform_.calls.clear();
    platform_.preferred_monitor = step.preferred;
    platform_.ChangeMonitors(step.monitors);
    EXPECT_EQ(step.calls, platform_.calls);
    EXPECT_EQ(step.kiosk, monitors_->kiosk_monitor());
    EXPECT_EQ(step.covers, platform_.monitor_covers);
  }
  EXPECT_EQ(5, platform_.full_screen_monitor);
}

TEST_F(KioskMonitorsTest, LogsTheKiosksMonitorAndEachNewCount) {
  platform_.monitors = {At(1, 0), At(2, 1)};
  platform_.preferred_monitor = 2;
  Start();
  platform_.ChangeMonitors({At(1, 0), At(2, 1), At(3, 2)});
  platform_.ChangeMonitors({At(1, 0), At(2, 1), {3, 2560, 0, 1024, 768}});
  monitors_.reset();

  EXPECT_EQ((std::vector<std::string>{
                "The kiosk goes full screen on the monitor at 1280,0 "
                "(1280x800)",
                "Monitor covers: 1",
                "Monitor covers: 2",
                "Monitor covers: 0",
            }),
            log_.Lines());
}

// The window stays full screen; taking it out is the tear-down's part.
TEST_F(KioskMonitorsTest, EndingTakesEveryCoverAwayAndStopsFollowing) {
  platform_.monitors = {At(1, 0), At(2, 1), At(3, 2)};
  Start();
  platform_.calls.clear();

  monitors_.reset();
  EXPECT_EQ((std::vector<std::string>{"Uncover 2", "Uncover 3"}),
            platform_.calls);
  EXPECT_TRUE(platform_.monitor_covers.empty());

  platform_.calls.clear();
  platform_.ChangeMonitors({At(1, 0), At(2, 1), At(3, 2), At(4, 3)});
  EXPECT_TRUE(platform_.calls.empty());
}

}  // namespace
}  // namespace kiosk
