#include "kiosk/lifecycle/kiosk_lifecycle.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/fake/fake_engine.h"
#include "engine/thread.h"
#include "kiosk/browsers/browser_registry.h"
#include "kiosk/config/data_directories.h"
#include "kiosk/config/kiosk_config.h"
#include "support/fake_kiosk_platform.h"
#include "support/log_capture.h"
#include "support/temp_files.h"

namespace kiosk {
namespace {

namespace fs = std::filesystem;

struct ClearCacheCase {
  std::vector<std::string> arguments;
  bool expected;
};

class ShouldClearCacheTest : public testing::TestWithParam<ClearCacheCase> {};

TEST_P(ShouldClearCacheTest, MatchesTheWholeArgumentExactly) {
  std::vector<std::string> arguments = GetParam().arguments;
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  engine::MainArgs main_args(static_cast<int>(arguments.size()), argv.data());
  EXPECT_EQ(GetParam().expected, ShouldClearCache(main_args));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ShouldClearCacheTest,
    testing::Values(ClearCacheCase{{"lumora"}, false},
                    ClearCacheCase{{"lumora", "--clearcache"}, true},
                    ClearCacheCase{{"lumora", "--a", "--clearcache", "x"},
                                   true},
                    ClearCacheCase{{"--clearcache"}, true},  // program path
                    ClearCacheCase{{"lumora", "--clearcache=1"}, false},
                    ClearCacheCase{{"lumora", "--clearcachex"}, false},
                    ClearCacheCase{{"lumora", "--ClearCache"}, false},
                    ClearCacheCase{{"lumora", "-clearcache"}, false},
                    ClearCacheCase{{"lumora", " --clearcache"}, false},
                    ClearCacheCase{{}, false}));

TEST(ShouldClearCacheNoArgsTest, NoArgumentVector) {
  EXPECT_FALSE(ShouldClearCache(engine::MainArgs()));
}

// Shut-down undoes the lockdown while the main browser is still registered
// (the platform finds its window there), then empties the registry, then
// the clipboard.
TEST(UninitializeTest, PlatformFirstThenRegistryThenClipboard) {
  engine::StartThreads();  // shut-down runs on the UI thread
  test_support::FakeKioskPlatform platform;
  test_support::LogCapture log;
  engine::fake::FakeEngine engine;
  engine::WindowInfo windowless;
  windowless.SetAsWindowless(nullptr);
  auto monitor =
      engine.CreateBrowser(windowless, nullptr, "http://testmonitor/");
  auto main = engine.CreateBrowser(engine::WindowInfo(), nullptr, "https://k/");
  SetTestMonitorBrowser(monitor);
  SetMainBrowser(main);

  Uninitialize(main);

  EXPECT_EQ((std::vector<std::string>{"ExitFullScreen", "ClearClipboard"}),
            platform.calls);
  EXPECT_EQ(std::vector<std::string>{"quit AAC mode: 3"}, log.Lines());
  EXPECT_FALSE(GetMainBrowser());
  EXPECT_FALSE(GetTestMonitorBrowser());
  engine::StopThreads();
}

// Start-up against the temporary XDG data home of the test main.
class InitializeTest : public testing::Test {
 protected:
  void SetUp() override {
    data_home_ = getenv("XDG_DATA_HOME");
    fs::remove_all(data_home_ + "Varneth");
    app_data_ = GetAppDataDirectory();
  }
  void TearDown() override { fs::remove_all(data_home_ + "Varneth"); }

  void RunInitialize(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    Initialize(engine::MainArgs(static_cast<int>(argv.size()), argv.data()));
  }

  std::string data_home_;
  std::string app_data_;
  test_support::LogCapture log_;
};

TEST_F(InitializeTest, WithoutFlagCreatesFoldersAndKeepsCache) {
  fs::create_directories(app_data_ + "/cache");
  test_support::WriteFile(app_data_ + "/cache/old", "kept");

  RunInitialize({"lumora", "--other"});

  EXPECT_EQ((std::vector<std::string>{
                "LumoraInitialize() was called",
                "not detect the --clearcache",
                "create appdata folder: " + app_data_,
                "create storage folder: " + app_data_ + "/storage",
            }),
            log_.Lines());
  EXPECT_TRUE(fs::is_directory(app_data_ + "/storage"));
  EXPECT_TRUE(fs::exists(app_data_ + "/cache/old"));
  EXPECT_EQ(app_data_ + "/storage", GetLocalStorageDirectory());
}

TEST_F(InitializeTest, WithFlagPausesThenDeletesTheCache) {
  fs::create_directories(app_data_ + "/cache/Cache");
  test_support::WriteFile(app_data_ + "/cache/Cache/entry", "old");

  auto start = std::chrono::steady_clock::now();
  RunInitialize({"lumora", "--clearcache"});

  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ((std::vector<std::string>{
                "LumoraInitialize() was called",
                "Clear cache folder.",
                "create appdata folder: " + app_data_,
                "create storage folder: " + app_data_ + "/storage",
            }),
            log_.Lines());
  EXPECT_FALSE(fs::exists(app_data_ + "/cache"));
  EXPECT_TRUE(fs::is_directory(app_data_ + "/storage"));
}

TEST_F(InitializeTest, CacheDirMovesTheStorageFolder) {
  test_support::ScopedTempDir elsewhere;
  fs::create_directories(app_data_);
  test_support::WriteFile(app_data_ + "/config.ini",
                          "[ paths ]\ncachedir = " + elsewhere.path() + " \n");

  RunInitialize({"lumora"});

  EXPECT_TRUE(log_.HasLineStartingWith(
      "create storage folder: " + elsewhere.path() + "/storage"));
  EXPECT_TRUE(fs::is_directory(elsewhere.path() + "/storage"));
  EXPECT_FALSE(fs::exists(app_data_ + "/storage"));
}

// A regular file where a folder must go makes creating it fail.
TEST_F(InitializeTest, FolderFailuresAreLoggedAndStartUpGoesOn) {
  struct {
    const char* name;
    std::string blocked_path;  // becomes a regular file
    std::vector<std::string> expected_errors;
  } cases[] = {
      {"AppDataBlocked",
       data_home_ + "Varneth",
       {"create appdata folder error:", "create storage folder error:"}},
      {"StorageBlocked",
       app_data_ + "/storage",
       {"create storage folder error:"}},
  };
  for (const auto& failure : cases) {
    SCOPED_TRACE(failure.name);
    fs::remove_all(data_home_ + "Varneth");
    fs::create_directories(fs::path(failure.blocked_path).parent_path());
    test_support::WriteFile(failure.blocked_path, "");
    test_support::LogCapture log;

    RunInitialize({"lumora"});

    for (const std::string& error : failure.expected_errors) {
      bool found = false;
      for (const std::string& message : log.Lines()) {
        // The error text follows the prefix directly.
        found |= message.size() > error.size() &&
                 message.compare(0, error.size(), error) == 0;
      }
      EXPECT_TRUE(found) << error;
    }
  }
}

}  // namespace
}  // namespace kiosk
