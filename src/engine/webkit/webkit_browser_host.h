/*
 * Declares the host side of a browser, a thin object that passes calls on to it.
 */
#ifndef ENGINE_WEBKIT_WEBKIT_BROWSER_HOST_H_
#define ENGINE_WEBKIT_WEBKIT_BROWSER_HOST_H_

#include "engine/browser_host.h"

namespace engine {
namespace webkit {

class WebKitBrowser;

class WebKitBrowserHost : public BrowserHost {
 public:
  explicit WebKitBrowserHost(WebKitBrowser* browser) : browser_(browser) {}

  RefPtr<Browser> GetBrowser() override;
  void CloseBrowser(bool force_close) override;
  bool TryCloseBrowser() override;
  WindowHandle GetWindowHandle() override;
  bool IsWindowRenderingDisabled() override;
  double GetZoomLevel() override;
  void SetZoomLevel(double level) override;
  void RenewWebProcessAtNextNavigation() override;

  // Callers may hold the host longer than the browser lives; from here on they meet null, not a
  // dangling pointer.
  void Detach() { browser_ = nullptr; }

 private:
  // A counted reference here would form a cycle with the browser's own.
  WebKitBrowser* browser_;  // owns this host
};

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_WEBKIT_BROWSER_HOST_H_
