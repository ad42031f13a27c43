#include <gtest/gtest.h>
#include <stdlib.h>

#include "support/temp_files.h"

// GLib reads XDG_DATA_HOME once and keeps it, so it is set here, before any
// test runs. The trailing "/" and the space check how paths are joined.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  test_support::ScopedTempDir data_home;
  setenv("XDG_DATA_HOME", (data_home.path() + "/xdg data/").c_str(), 1);
  return RUN_ALL_TESTS();
}
