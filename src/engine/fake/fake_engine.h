#ifndef ENGINE_FAKE_FAKE_ENGINE_H_
#define ENGINE_FAKE_FAKE_ENGINE_H_

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/fake/fake_browser.h"

namespace engine {
namespace fake {

// The in-process engine of unit tests. Browser creation and closing are
// queued and happen when the test runs the queue, so a test scripts the
// order of engine events. One instance at a time; it is what
// BrowserHost::CreateBrowser and the engine start-up talk to.
class FakeEngine {
 public:
  FakeEngine();
  ~FakeEngine();
  FakeEngine(const FakeEngine&) = delete;
  FakeEngine& operator=(const FakeEngine&) = delete;

  static FakeEngine* Get();

  // Runs queued engine events (creations, close steps) until none is left.
  void RunPending();

  // Every browser ever requested, in request order.
  const std::vector<RefPtr<FakeBrowser>>& browsers() const {
    return browsers_;
  }
  RefPtr<FakeBrowser> FindByStartURL(const std::string& url) const;

  bool quit_requested() const { return quit_requested_; }
  bool initialized() const { return initialized_; }
  const Settings& settings() const { return settings_; }
  RefPtr<App> app() const { return app_; }
  // Makes the next Initialize fail, as a real engine without a display does.
  void set_fail_initialize(bool fail) { fail_initialize_ = fail; }

  // Used by the fake's own classes and the engine entry points.
  void Enqueue(std::function<void()> step);
  RefPtr<FakeBrowser> CreateBrowser(const WindowInfo& window_info,
                                    RefPtr<Client> client,
                                    const std::string& url);
  bool Initialize(const MainArgs& args, const Settings& settings,
                  RefPtr<App> app);
  void QuitMessageLoop() { quit_requested_ = true; }
  void Shutdown() { initialized_ = false; }

 private:
  std::deque<std::function<void()>> pending_;
  std::vector<RefPtr<FakeBrowser>> browsers_;
  RefPtr<App> app_;
  Settings settings_;
  bool initialized_ = false;
  bool fail_initialize_ = false;
  bool quit_requested_ = false;
};

}  // namespace fake
}  // namespace engine

#endif  // ENGINE_FAKE_FAKE_ENGINE_H_
