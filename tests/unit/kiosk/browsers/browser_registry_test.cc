#include "kiosk/browsers/browser_registry.h"

#include <gtest/gtest.h>

#include "engine/fake/fake_engine.h"

namespace kiosk {
namespace {

class BrowserRegistryTest : public testing::Test {
 protected:
  void TearDown() override {
    SetMainBrowser(nullptr);
    SetTestMonitorBrowser(nullptr);
  }

  engine::RefPtr<engine::fake::FakeBrowser> NewBrowser(const std::string& url) {
    return engine_.CreateBrowser(engine::WindowInfo(), nullptr, url);
  }

  engine::fake::FakeEngine engine_;
};

TEST_F(BrowserRegistryTest, SlotsStartEmptyAndHoldTheirOwnBrowser) {
  EXPECT_FALSE(GetMainBrowser());
  EXPECT_FALSE(GetTestMonitorBrowser());

  auto main = NewBrowser("https://main/");
  SetMainBrowser(main);
  EXPECT_EQ(main, GetMainBrowser());
  EXPECT_FALSE(GetTestMonitorBrowser());

  auto monitor = NewBrowser("http://testmonitor/");
  SetTestMonitorBrowser(monitor);
  EXPECT_EQ(main, GetMainBrowser());
  EXPECT_EQ(monitor, GetTestMonitorBrowser());
}

TEST_F(BrowserRegistryTest, ReplacingOrEmptyingReleasesTheOldBrowser) {
  // Made outside the engine's list so that only the test and the registry
  // hold them.
  auto first = engine::MakeRef<engine::fake::FakeBrowser>(
      &engine_, 1, nullptr, engine::WindowInfo(), "https://first/");
  auto second = engine::MakeRef<engine::fake::FakeBrowser>(
      &engine_, 2, nullptr, engine::WindowInfo(), "https://second/");

  SetMainBrowser(first);
  SetTestMonitorBrowser(first);
  EXPECT_FALSE(first->HasOneRef());

  SetMainBrowser(second);
  SetTestMonitorBrowser(second);
  EXPECT_TRUE(first->HasOneRef());
  EXPECT_EQ(second, GetMainBrowser());
  EXPECT_EQ(second, GetTestMonitorBrowser());

  SetMainBrowser(nullptr);
  SetTestMonitorBrowser(nullptr);
  EXPECT_TRUE(second->HasOneRef());
  EXPECT_FALSE(GetMainBrowser());
  EXPECT_FALSE(GetTestMonitorBrowser());
}

}  // namespace
}  // namespace kiosk
