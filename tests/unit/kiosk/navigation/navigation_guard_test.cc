/*
 * Checks whether the kiosk may navigate to a URL under administrator settings read from a real
 * file, and what is logged on a refusal. The settings are loaded once for the suite, before the
 * first question to the guard, and each test captures its own log.
 */
#include "kiosk/navigation/navigation_guard.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "engine/thread.h"
#include "kiosk/config/kiosk_config.h"
#include "support/log_capture.h"
#include "support/temp_files.h"

namespace kiosk {
namespace {

// The guard builds its policy once, from the settings loaded before its
// first use: every case here runs under the one file written below.
class NavigationGuardTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::StartThreads();
    // Static, so that the directory outlives this function.
    static test_support::ScopedTempDir dir;
    test_support::WriteFile(dir.path() + "/lumora/lumora.conf",
                            "[Kiosk]\n"
                            "StartURL=https://elsewhere.example/start?t=1\n"
                            "[Navigation]\n"
                            "AllowedURLs=https://tests.example/items\n"
                            "BlockedURLs=tests.example/items/secret\n");
    // The variable must name the directory before the settings are loaded, and it is removed right
    // after so that later code does not see it.
    setenv("XDG_CONFIG_DIRS", dir.path().c_str(), 1);
    LoadAdminSettings();
    unsetenv("XDG_CONFIG_DIRS");
  }
  static void TearDownTestSuite() { engine::StopThreads(); }

  test_support::LogCapture log_;
};

// The longer blocked path wins over the allowed one for /items/secret/1. The last three URLs match
// no allowed pattern and pass all the same.
TEST_F(NavigationGuardTest, AppliesThePolicyAndAlwaysAllowsTheKiosksOwnPages) {
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"https://tests.example/items/1", true},
      {"https://tests.example/items/secret/1", false},
      {"https://tests.example/other", false},
      {"https://other.example/", false},
      {"https://kiosk.lumora.invalid/error.html", true},
      {"http://testmonitor/", true},
      {"about:blank", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.allowed, MayNavigateTo(c.url)) << c.url;
  }
}

TEST_F(NavigationGuardTest, ARefusalIsLoggedWithoutQueryOrFragment) {
  // The user name and password are left out of the entry as well; port and path stay.
  EXPECT_FALSE(
      MayNavigateTo("https://user:pw@other.example:8443/a/b?token=s#f"));
  EXPECT_TRUE(log_.HasLineStartingWith(
      "Navigation refused by policy: https://other.example:8443/a/b"));
  for (const std::string& line : log_.Lines()) {
    EXPECT_EQ(std::string::npos, line.find("token")) << line;
    EXPECT_EQ(std::string::npos, line.find("pw")) << line;
  }
}

TEST_F(NavigationGuardTest, ARefusedStartPageIsAnErrorAtStart) {
  // The configured start page is not on the allowlist. The text goes on directly after /start, so
  // its query is not logged either.
  CheckStartURLAgainstPolicy();
  EXPECT_TRUE(log_.HasLineStartingWith(
      "The start page https://elsewhere.example/start is refused by the "
      "navigation policy"));
}

}  // namespace
}  // namespace kiosk
