#include "engine/webkit/browser_snapshot.h"

#include "engine/browser_host.h"
#include "engine/check.h"
#include "engine/thread.h"
#include "engine/webkit/frame_snapshot.h"
#include "engine/webkit/webkit_browser.h"

namespace engine {
namespace webkit {

RefPtr<BrowserSnapshot> BrowserSnapshot::Take(WebKitBrowser* browser) {
  ENGINE_REQUIRE_UI_THREAD();
  RefPtr<Frame> main_frame = browser->GetMainFrame();
  return RefPtr<BrowserSnapshot>(
      new BrowserSnapshot(browser->GetIdentifier(), browser->client(),
                          MakeRef<FrameSnapshot>(main_frame->GetIdentifier(),
                                                 main_frame->GetURL())));
}

RefPtr<BrowserHost> BrowserSnapshot::GetHost() {
  ENGINE_CHECK(!"a browser snapshot has no host");
  return nullptr;
}

void BrowserSnapshot::Reload() {
  ENGINE_CHECK(!"a browser snapshot cannot reload");
}

}  // namespace webkit
}  // namespace engine
