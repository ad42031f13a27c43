#include "kiosk/web_process_recovery.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/thread.h"

namespace kiosk {
namespace {

using std::chrono::seconds;
using std::chrono::steady_clock;

TEST(WebProcessRecoveryTest, ReloadsUnlessThePreviousEndWasRecent) {
  struct Case {
    const char* what;
    std::vector<int> ends;  // seconds after the start
    std::vector<bool> reloads;
  };
  const Case cases[] = {
      {"a first end", {100}, {true}},
      {"a second end soon after", {100, 110}, {true, false}},
      {"a second end at the window's edge", {100, 130}, {true, true}},
      {"a second end just inside the window", {100, 129}, {true, false}},
      {"ends that keep coming",
       {100, 110, 120, 130},
       {true, false, false, false}},
      {"a quiet spell after the error page",
       {100, 110, 141},
       {true, false, true}},
  };
  engine::StartThreads();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    steady_clock::time_point now;
    WebProcessRecovery recovery([&now] { return now; });
    std::vector<bool> reloads;
    for (int end : c.ends) {
      now = steady_clock::time_point(seconds(end));
      reloads.push_back(recovery.ShouldReload());
    }
    EXPECT_EQ(c.reloads, reloads);
  }
  engine::StopThreads();
}

}  // namespace
}  // namespace kiosk
