#include "kiosk/lockdown/allowed_applications.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/thread.h"
#include "support/log_capture.h"

namespace kiosk {
namespace {

// An on-screen keyboard as the desktop names it.
WindowIdentity Onboard() {
  WindowIdentity window;
  window.application_id = "org.onboard.Onboard";
  window.instance_name = "onboard";
  window.class_name = "Onboard";
  window.executable = "python3.11";
  return window;
}

TEST(AllowedApplicationsTest, AnEntryMatchesAnyPartOfTheIdentityIgnoringCase) {
  struct Case {
    std::vector<std::string> ids;
    std::string matched;
  };
  const Case cases[] = {
      {{"ORG.ONBOARD.onboard"}, "ORG.ONBOARD.onboard"},  // application id
      {{"xzoom", "ONBOARD"}, "ONBOARD"},                 // instance name
      {{"onboard"}, "onboard"},        // instance and class name
      {{"Python3.11"}, "Python3.11"},  // executable
      {{"xzoom"}, ""},
      {{"onboar", "org.onboard"}, ""},  // no prefixes
      {{}, ""},
      {{""}, ""},  // an empty item of the list
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.matched, AllowedApplications(c.ids).Match(Onboard()))
        << testing::PrintToString(c.ids);
  }
}

TEST(AllowedApplicationsTest, EmptyEntriesNeverMatchEmptyParts) {
  AllowedApplications allowed({"", "xzoom"});
  EXPECT_EQ("", allowed.Match(WindowIdentity()));
  EXPECT_TRUE(AllowedApplications({"", ""}).IsEmpty());
  EXPECT_FALSE(allowed.IsEmpty());
}

class AdmitsTest : public testing::Test {
 protected:
  AdmitsTest() { engine::StartThreads(); }
  ~AdmitsTest() override { engine::StopThreads(); }

  std::vector<std::string> Logged() const {
    std::vector<std::string> lines;
    for (const std::string& line : log_.Lines()) {
      if (line.rfind("Allowed application window: ", 0) == 0) {
        lines.push_back(line);
      }
    }
    return lines;
  }

  test_support::LogCapture log_;
};

TEST_F(AdmitsTest, EachAdmittedWindowIsLoggedOnceUntilItGoes) {
  AllowedApplications allowed({"onboard"});
  WindowIdentity other;
  other.class_name = "XTerm";

  EXPECT_TRUE(allowed.Admits(0x400001, Onboard()));
  EXPECT_TRUE(allowed.Admits(0x400001, Onboard()));
  EXPECT_TRUE(allowed.Admits(0x400002, Onboard()));
  EXPECT_FALSE(allowed.Admits(0x500001, other));
  EXPECT_EQ((std::vector<std::string>{"Allowed application window: onboard",
                                      "Allowed application window: onboard"}),
            Logged());

  // The id of a window that went may come back with another window.
  allowed.Forget(0x400001);
  EXPECT_TRUE(allowed.Admits(0x400001, Onboard()));
  EXPECT_EQ(3u, Logged().size());
}

}  // namespace
}  // namespace kiosk
