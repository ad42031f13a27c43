#ifndef ENGINE_WEBKIT_EXTENSION_RENDERER_BROWSER_H_
#define ENGINE_WEBKIT_EXTENSION_RENDERER_BROWSER_H_

#include <webkit2/webkit-web-extension.h>

#include "engine/browser.h"
#include "engine/browser_host.h"

namespace engine {
namespace webkit {

// A browser as its web process sees it: one WebKitWebPage. It has no host
// here; the window belongs to the browser process.
class RendererBrowser : public Browser {
 public:
  explicit RendererBrowser(WebKitWebPage* page)
      : page_(page), id_(static_cast<int>(webkit_web_page_get_id(page))) {}

  RefPtr<BrowserHost> GetHost() override { return nullptr; }
  RefPtr<Frame> GetMainFrame() override;
  int GetIdentifier() override { return id_; }
  bool IsSame(RefPtr<Browser> that) override {
    return that && that->GetIdentifier() == id_;
  }
  void Reload() override {}

  WebKitWebPage* page() const { return page_; }
  void Invalidate() { page_ = nullptr; }

 private:
  WebKitWebPage* page_;  // owned by WebKit; cleared when it goes
  const int id_;
};

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_EXTENSION_RENDERER_BROWSER_H_
