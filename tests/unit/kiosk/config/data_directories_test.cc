#include "kiosk/config/data_directories.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

namespace kiosk {
namespace {

// The test main sets XDG_DATA_HOME to "<temp>/xdg data/".
TEST(DataDirectoriesTest, JoinsUnderTheXdgDataHome) {
  const std::string data_home = getenv("XDG_DATA_HOME");
  ASSERT_EQ('/', data_home.back());
  const std::string app_data = data_home + "Varneth/Tamsel";
  std::filesystem::remove_all(data_home + "Varneth");

  EXPECT_EQ(data_home, GetAppDataBase());
  EXPECT_EQ(app_data, GetAppDataDirectory());
  EXPECT_EQ(app_data, GetConfigFileDirectory());
  EXPECT_EQ(app_data + "/config.ini", GetConfigFilePath());
  EXPECT_EQ(app_data + "/cache", GetChromeCacheDirectory());
  EXPECT_FALSE(std::filesystem::exists(data_home + "Varneth"))
      << "the directory functions create nothing";
}

}  // namespace
}  // namespace kiosk
