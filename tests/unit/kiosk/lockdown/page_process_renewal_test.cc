#include "kiosk/lockdown/page_process_renewal.h"

#include <gtest/gtest.h>

#include "kiosk/browsers/browser_registry.h"
#include "lockdown_fixture.h"
#include "support/log_capture.h"

namespace kiosk {
namespace {

class PageProcessRenewalTest : public LockdownFixture, public testing::Test {
 protected:
  void TearDown() override { SetMainBrowser(nullptr); }

  test_support::LogCapture log_;
};

TEST_F(PageProcessRenewalTest, EachStartAsksTheMainPageForANewProcess) {
  SetMainBrowser(browser_);
  RenewPageProcessWhenAssistiveTechnologyStarts(platform_);
  ASSERT_TRUE(platform_.assistive_technology_started);
  EXPECT_EQ(0, browser_->host()->renewals_asked());

  platform_.assistive_technology_started();
  platform_.assistive_technology_started();  // restarted during the test
  EXPECT_EQ(2, browser_->host()->renewals_asked());
  EXPECT_TRUE(log_.HasLineStartingWith(
      "Assistive technology started; the page gets a new web process at its "
      "next navigation"));
}

TEST_F(PageProcessRenewalTest, WithoutAMainBrowserNothingIsAsked) {
  RenewPageProcessWhenAssistiveTechnologyStarts(platform_);
  platform_.assistive_technology_started();
  EXPECT_EQ(0, browser_->host()->renewals_asked());
  EXPECT_TRUE(log_.Lines().empty());
}

}  // namespace
}  // namespace kiosk
