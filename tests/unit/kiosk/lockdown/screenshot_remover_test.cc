#include "kiosk/lockdown/screenshot_remover.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "shared/app_constants.h"
#include "support/log_capture.h"
#include "support/temp_files.h"

namespace kiosk {
namespace {

// A bundle whose screenshot remover records its arguments, one per line in
// brackets after their count.
class ScreenshotRemoverTest : public testing::Test {
 protected:
  void SetUp() override {
    test_support::WriteFile(tool(),
                            "#!/bin/sh\n"
                            "{ echo \"$#\"; for a in \"$@\"; do echo "
                            "\"[$a]\"; done; } > \"$0.tmp\" && "
                            "mv \"$0.tmp\" \"$0.args\"\n");
    chmod(tool().c_str(), 0755);
  }

  std::string tool() const {
    return bundle_.path() + "/libexec/lumora/snapsweep";
  }

  test_support::ScopedTempDir bundle_;
};

TEST_F(ScreenshotRemoverTest, StartsTheToolWithTheApplicationIdAlone) {
  ASSERT_TRUE(StartScreenshotRemover(bundle_.path()));
  ASSERT_TRUE(test_support::WaitForFile(tool() + ".args"));
  EXPECT_EQ("1\n[" + std::string(shared::kApplicationId) + "]\n",
            test_support::ReadFile(tool() + ".args"));
}

TEST_F(ScreenshotRemoverTest, AMissingToolIsLogged) {
  std::remove(tool().c_str());
  test_support::LogCapture log;
  EXPECT_FALSE(StartScreenshotRemover(bundle_.path()));
  EXPECT_TRUE(log.HasLineStartingWith("cannot start the screenshot remover " +
                                      tool() + ": "));
}

}  // namespace
}  // namespace kiosk
