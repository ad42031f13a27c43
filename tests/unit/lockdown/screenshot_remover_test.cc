#include "kiosk/common/screenshot_remover.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "shared/app_constants.h"
#include "support/log_capture.h"

namespace kiosk {
namespace {

namespace fs = std::filesystem;

// A bundle whose screenshot remover records its arguments, one per line in
// brackets after their count.
class ScreenshotRemoverTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/bundle-XXXXXX";
    bundle_ = mkdtemp(pattern);
    fs::create_directories(bundle_ + "/libexec/lumora");
    std::ofstream(tool()) << "#!/bin/sh\n"
                             "{ echo \"$#\"; for a in \"$@\"; do echo "
                             "\"[$a]\"; done; } > \"$0.tmp\" && "
                             "mv \"$0.tmp\" \"$0.args\"\n";
    chmod(tool().c_str(), 0755);
  }
  void TearDown() override { fs::remove_all(bundle_); }

  std::string tool() const { return bundle_ + "/libexec/lumora/snapsweep"; }

  bool WaitForArgs() const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(tool() + ".args")) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  std::string bundle_;
};

TEST_F(ScreenshotRemoverTest, StartsTheToolWithTheApplicationIdAlone) {
  ASSERT_TRUE(StartScreenshotRemover(bundle_));
  ASSERT_TRUE(WaitForArgs());
  std::stringstream args;
  args << std::ifstream(tool() + ".args").rdbuf();
  EXPECT_EQ("1\n[" + std::string(shared::kApplicationId) + "]\n", args.str());
}

TEST_F(ScreenshotRemoverTest, AMissingToolIsLogged) {
  fs::remove(tool());
  test_support::LogCapture log;
  EXPECT_FALSE(StartScreenshotRemover(bundle_));
  EXPECT_TRUE(log.HasLineStartingWith("cannot start the screenshot remover " +
                                      tool() + ": "));
}

}  // namespace
}  // namespace kiosk
