#include "kiosk/lifecycle/relaunch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/log_capture.h"
#include "support/temp_files.h"

namespace kiosk {
namespace {

namespace fs = std::filesystem;

TEST(RelaunchCommandTest, ToolThenExactlyThreeArguments) {
  EXPECT_EQ((std::vector<std::string>{"/opt/b/libexec/lumora/relaunch",
                                      "/opt/b", "4242", "--clearcache"}),
            GetRelaunchCommand("/opt/b", 4242, true));
  EXPECT_EQ((std::vector<std::string>{"/opt/b/libexec/lumora/relaunch",
                                      "/opt/b", "4242", ""}),
            GetRelaunchCommand("/opt/b", 4242, false));
}

// A bundle whose relaunch tool records its arguments, one per line in
// brackets after their count.
class StartRelaunchToolTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    fs::create_directories(tool_dir());
    test_support::WriteFile(
        tool_dir() + "/relaunch",
        "#!/bin/sh\n"
        "{ echo \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done; }"
        " > \"$0.tmp\" && mv \"$0.tmp\" \"$0.args\"\n");
    chmod((tool_dir() + "/relaunch").c_str(), 0755);
  }

  std::string tool_dir() const { return bundle_.path() + "/libexec/lumora"; }

  test_support::ScopedTempDir bundle_;
};

TEST_P(StartRelaunchToolTest, StartsTheToolWithBundlePidAndFlag) {
  bool clear_cache = GetParam();
  ASSERT_TRUE(StartRelaunchTool(bundle_.path(), clear_cache));
  ASSERT_TRUE(test_support::WaitForFile(tool_dir() + "/relaunch.args"));
  EXPECT_EQ("3\n[" + bundle_.path() + "]\n[" + std::to_string(getpid()) +
                "]\n[" + (clear_cache ? "--clearcache" : "") + "]\n",
            test_support::ReadFile(tool_dir() + "/relaunch.args"));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutFlag, StartRelaunchToolTest,
                         testing::Bool());

TEST(RelaunchMissingToolTest, LogsAndReturns) {
  test_support::ScopedTempDir empty_bundle;
  test_support::LogCapture log;
  EXPECT_FALSE(StartRelaunchTool(empty_bundle.path(), true));
  EXPECT_TRUE(log.HasLineStartingWith("cannot start the relaunch tool " +
                                      empty_bundle.path() +
                                      "/libexec/lumora/relaunch: "));
}

// The test program's bundle has no relaunch tool: Restart logs and reports
// it.
TEST(RestartTest, LogsTheFlagAndFailsWithoutTheTool) {
  for (bool clear_cache : {false, true}) {
    test_support::LogCapture log;
    EXPECT_FALSE(Restart(clear_cache));
    std::vector<std::string> messages = log.Lines();
    ASSERT_EQ(2u, messages.size());
    EXPECT_EQ(
        clear_cache ? "clearcache flag: --clearcache" : "clearcache flag: ",
        messages[0]);
    EXPECT_EQ(0u, messages[1].find("cannot start the relaunch tool "));
  }
}

}  // namespace
}  // namespace kiosk
