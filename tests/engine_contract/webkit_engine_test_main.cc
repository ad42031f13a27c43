// The WebKit engine runs once for the whole program, as in the kiosk.
#include <gtest/gtest.h>

#include <cstdio>

#include "webkit_engine_harness.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!engine_contract::StartWebKitEngine(argc, argv)) {
    std::fprintf(stderr,
                 "The WebKit engine cannot start: it needs a display "
                 "(run under tests/e2e/harness/with-xvfb)\n");
    return 1;
  }
  const int result = RUN_ALL_TESTS();
  engine_contract::StopWebKitEngine();
  return result;
}
