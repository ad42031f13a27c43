#include "kiosk/kiosk_app_factory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "kiosk/config/startup_url.h"
#include "support/log_capture.h"
#include "support/temp_files.h"

namespace kiosk {
namespace {

// The administrator's settings are read before the display opens, and both
// the shell's part and the kiosk's hold for the run.
TEST(LoadKioskProgramSettingsTest, ReadsTheAdministratorsSettingsFile) {
  struct {
    const char* file_text;  // null: no file
    bool hardware_acceleration;
  } cases[] = {
      {nullptr, false},
      {"[Kiosk]\nStartURL=https://exam.example/\n", false},
      {"[Kiosk]\nStartURL=https://exam.example/\nHardwareAcceleration=true\n",
       true},
  };
  for (const auto& c : cases) {
    test_support::ScopedTempDir config;
    if (c.file_text) {
      test_support::WriteFile(config.path() + "/lumora/lumora.conf",
                              c.file_text);
    }
    setenv("XDG_CONFIG_DIRS", config.path().c_str(), 1);
    test_support::LogCapture log;

    shared::ProgramSettings settings = LoadKioskProgramSettings();

    EXPECT_EQ(c.hardware_acceleration, settings.hardware_acceleration);
    EXPECT_EQ(c.file_text != nullptr,
              log.HasLineStartingWith("Administrator settings read from"));
    if (c.file_text) {
      EXPECT_EQ("https://exam.example/", GetStartupURL());
    }
  }
  test_support::ScopedTempDir empty;
  setenv("XDG_CONFIG_DIRS", empty.path().c_str(), 1);
  LoadKioskProgramSettings();  // back to the build's settings
  unsetenv("XDG_CONFIG_DIRS");
}

}  // namespace
}  // namespace kiosk
