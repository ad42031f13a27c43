#ifndef ENGINE_BROWSER_HOST_H_
#define ENGINE_BROWSER_HOST_H_

#include <string>

#include "engine/browser.h"
#include "engine/client.h"
#include "engine/ref_counted.h"
#include "engine/window_info.h"

namespace engine {

// The browser's side facing the program: window, closing and zoom. Used on
// the UI thread.
class BrowserHost : public RefCounted {
 public:
  // Creates a browser asynchronously; the client's OnAfterCreated reports
  // it. Returns false when the request could not even be made.
  static bool CreateBrowser(const WindowInfo& window_info,
                            RefPtr<Client> client, const std::string& url,
                            const BrowserSettings& settings);

  virtual RefPtr<Browser> GetBrowser() = 0;
  // Asks the browser to close: the page's unload handlers run unless
  // `force_close`, then the client's DoClose and OnBeforeClose follow.
  virtual void CloseBrowser(bool force_close) = 0;
  // Returns true when the browser is closed or closing already.
  virtual bool TryCloseBrowser() = 0;
  // The native top-level window, or null for a windowless browser.
  virtual WindowHandle GetWindowHandle() = 0;
  virtual bool IsWindowRenderingDisabled() = 0;
  // Zoom level on a logarithmic scale: 0 is normal size and each step of 1
  // scales by 1.2.
  virtual double GetZoomLevel() = 0;
  virtual void SetZoomLevel(double level) = 0;
  // The next main-frame document asked for with GET is loaded once more,
  // in a new web process, as soon as it has replaced the page; until then
  // the page and its process stay as they are.
  virtual void RenewWebProcessAtNextNavigation() = 0;

 protected:
  BrowserHost() : RefCounted(DeleteOn::kUIThread) {}
};

}  // namespace engine

#endif  // ENGINE_BROWSER_HOST_H_
