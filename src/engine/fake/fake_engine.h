#ifndef ENGINE_FAKE_FAKE_ENGINE_H_
#define ENGINE_FAKE_FAKE_ENGINE_H_

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/engine.h"
#include "engine/fake/fake_browser.h"
#include "engine/fake/fake_cookie_manager.h"
#include "engine/fake/fake_network.h"

namespace engine {
namespace fake {

// The in-process engine of unit tests. Browser creation and closing are
// queued and happen when the test runs the queue, so a test scripts the
// order of engine events. One instance at a time; it installs itself as the
// engine while it lives.
class FakeEngine : public Backend {
 public:
  FakeEngine();
  ~FakeEngine() override;
  FakeEngine(const FakeEngine&) = delete;
  FakeEngine& operator=(const FakeEngine&) = delete;

  static FakeEngine* Get();

  // Runs queued engine events (creations, close steps) until none is left.
  void RunPending();

  // Every browser ever requested, in request order.
  const std::vector<RefPtr<FakeBrowser>>& browsers() const { return browsers_; }
  RefPtr<FakeBrowser> FindByStartURL(const std::string& url) const;

  bool quit_requested() const { return quit_requested_; }
  bool initialized() const { return initialized_; }
  const Settings& settings() const { return settings_; }
  RefPtr<App> app() const { return app_; }
  // Makes the next Initialize fail, as a real engine without a display does.
  void set_fail_initialize(bool fail) { fail_initialize_ = fail; }
  // Makes CreateBrowser refuse every request, as an engine that has shut
  // down does.
  void set_fail_create_browser(bool fail) { fail_create_browser_ = fail; }

  // The cookie store and the network of URLRequest.
  RefPtr<FakeCookieManager> cookie_manager() const { return cookie_manager_; }
  FakeNetwork& network() { return network_; }

  // What the engine does with a page's request for `url`: the handler of
  // the browser's client that answers it, or null for the network. As in
  // the real engine, the client is asked only about the origins declared
  // with RegisterServedOrigin; the declarations end with this engine.
  RefPtr<ResourceHandler> RouteRequest(RefPtr<FakeBrowser> browser,
                                       const std::string& url,
                                       ResourceType type);

  void Enqueue(std::function<void()> step);
  // Queues what the real engine does once a main-frame load starts: the
  // client is asked about the navigation to `url`.
  void Navigate(RefPtr<FakeBrowser> browser, const std::string& url);
  RefPtr<FakeBrowser> CreateBrowser(const WindowInfo& window_info,
                                    RefPtr<Client> client,
                                    const std::string& url);

  // Backend. The loop runs the queued events; a test drives what follows.
  bool Initialize(const MainArgs& args, const Settings& settings,
                  RefPtr<App> app) override;
  // The fake draws nothing.
  void DisableHardwareAcceleration() override {}
  void RunMessageLoop() override { RunPending(); }
  void QuitMessageLoop() override { quit_requested_ = true; }
  void Shutdown() override { initialized_ = false; }
  bool CreateBrowser(const WindowInfo& window_info, RefPtr<Client> client,
                     const std::string& url,
                     const BrowserSettings& settings) override {
    if (fail_create_browser_) return false;
    CreateBrowser(window_info, std::move(client), url);
    return true;
  }
  RefPtr<URLRequest> CreateURLRequest(
      RefPtr<Request> request, RefPtr<URLRequestClient> client) override {
    return network_.CreateURLRequest(std::move(request), std::move(client));
  }
  RefPtr<CookieManager> GetGlobalCookieManager() override {
    return cookie_manager_;
  }

 private:
  std::deque<std::function<void()>> pending_;
  std::vector<RefPtr<FakeBrowser>> browsers_;
  RefPtr<App> app_;
  Settings settings_;
  RefPtr<FakeCookieManager> cookie_manager_ = MakeRef<FakeCookieManager>();
  FakeNetwork network_;
  bool initialized_ = false;
  bool fail_initialize_ = false;
  bool fail_create_browser_ = false;
  bool quit_requested_ = false;
};

}  // namespace fake
}  // namespace engine

#endif  // ENGINE_FAKE_FAKE_ENGINE_H_
