#ifndef TESTS_UNIT_LOCKDOWN_LOCKDOWN_FIXTURE_H_
#define TESTS_UNIT_LOCKDOWN_LOCKDOWN_FIXTURE_H_

#include "engine/fake/fake_engine.h"
#include "engine/thread.h"
#include "support/fake_kiosk_platform.h"

namespace kiosk {

// A windowed browser on the fake engine with the scripted lockdown
// platform installed, and the engine's threads running while it lives.
class LockdownFixture {
 protected:
  LockdownFixture() {
    engine::StartThreads();
    browser_ =
        engine_.CreateBrowser(engine::WindowInfo(), nullptr, "https://k/");
  }
  ~LockdownFixture() { engine::StopThreads(); }

  test_support::FakeKioskPlatform platform_;
  engine::fake::FakeEngine engine_;
  engine::RefPtr<engine::fake::FakeBrowser> browser_;
};

}  // namespace kiosk

#endif  // TESTS_UNIT_LOCKDOWN_LOCKDOWN_FIXTURE_H_
