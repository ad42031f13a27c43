#include <gtest/gtest.h>

#include "engine/thread.h"
#include "lockdown_linux_test_environment.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  lockdown_linux_test::MakeTestTree();
  engine::StartThreads();
  int result = RUN_ALL_TESTS();
  engine::StopThreads();
  lockdown_linux_test::RemoveTestTree();
  return result;
}
