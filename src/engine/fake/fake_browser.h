#ifndef ENGINE_FAKE_FAKE_BROWSER_H_
#define ENGINE_FAKE_FAKE_BROWSER_H_

#include <string>
#include <vector>

#include "engine/browser.h"
#include "engine/browser_host.h"
#include "engine/client.h"
#include "engine/fake/fake_frame.h"
#include "engine/window_info.h"

namespace engine {
namespace fake {

class FakeEngine;
class FakeBrowserHost;

// A browser of the fake engine: one main frame, optional subframes, and a
// host that records closing and zoom. Closing runs through the fake engine's
// queue so that the order of events matches the real engine.
class FakeBrowser : public Browser {
 public:
  FakeBrowser(FakeEngine* engine, int id, RefPtr<Client> client,
              const WindowInfo& window_info, const std::string& url);
  ~FakeBrowser() override;

  RefPtr<BrowserHost> GetHost() override;
  RefPtr<Frame> GetMainFrame() override { return main_frame_; }
  int GetIdentifier() override { return id_; }
  bool IsSame(RefPtr<Browser> that) override {
    return that && that->GetIdentifier() == id_;
  }
  void Reload() override { ++reload_count_; }

  RefPtr<FakeBrowserHost> host() const { return host_; }
  RefPtr<FakeFrame> AddSubframe();
  // The browser closed: its documents are gone.
  void InvalidateFrames();
  // What the real engine reports when the page's document has loaded, and
  // when its web process ends (the subframes go with it).
  void FinishLoad();
  void TerminateRenderProcess(TerminationStatus status);
  RefPtr<Client> client() const { return client_; }
  const WindowInfo& window_info() const { return window_info_; }
  const std::string& start_url() const { return start_url_; }
  RefPtr<FakeFrame> main_frame() const { return main_frame_; }
  int reload_count() const { return reload_count_; }

 private:
  int id_;
  RefPtr<Client> client_;
  WindowInfo window_info_;
  std::string start_url_;
  RefPtr<FakeBrowserHost> host_;
  RefPtr<FakeFrame> main_frame_;
  std::vector<RefPtr<FakeFrame>> subframes_;
  int reload_count_ = 0;
};

class FakeBrowserHost : public BrowserHost {
 public:
  FakeBrowserHost(FakeEngine* engine, FakeBrowser* browser)
      : engine_(engine), browser_(browser) {}

  RefPtr<Browser> GetBrowser() override { return browser_; }
  void CloseBrowser(bool force_close) override;
  bool TryCloseBrowser() override;
  // A fake window handle for native windows: the browser itself.
  WindowHandle GetWindowHandle() override;
  bool IsWindowRenderingDisabled() override;
  double GetZoomLevel() override { return zoom_level_; }
  void SetZoomLevel(double level) override { zoom_level_ = level; }
  void RenewWebProcessAtNextNavigation() override { ++renewals_asked_; }

  const std::vector<bool>& close_requests() const { return close_requests_; }
  bool is_closed() const { return closed_; }
  int renewals_asked() const { return renewals_asked_; }
  void Detach() { browser_ = nullptr; }

 private:
  void RunDoClose();
  void RunOnBeforeClose();

  FakeEngine* engine_;
  FakeBrowser* browser_;  // owns this host
  std::vector<bool> close_requests_;
  double zoom_level_ = 0;
  int renewals_asked_ = 0;
  bool closing_ = false;
  bool closed_ = false;
};

}  // namespace fake
}  // namespace engine

#endif  // ENGINE_FAKE_FAKE_BROWSER_H_
