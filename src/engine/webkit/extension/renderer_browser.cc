#include "engine/webkit/extension/renderer_browser.h"

#include "engine/webkit/extension/web_process.h"

namespace engine {
namespace webkit {

RefPtr<Frame> RendererBrowser::GetMainFrame() {
  if (!page_) return nullptr;
  return WebProcess::Get()->MainFrameOf(this);
}

}  // namespace webkit
}  // namespace engine
