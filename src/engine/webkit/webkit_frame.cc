/*
 * Passes frame calls on to the owning browser, and ignores them once Invalidate has cleared the
 * pointer.
 */
#include "engine/webkit/webkit_frame.h"

#include "engine/logging.h"
#include "engine/webkit/webkit_browser.h"

namespace engine {
namespace webkit {

std::string WebKitFrame::GetURL() {
  // Only the main frame's address is tracked; a subframe gives an empty string.
  if (!browser_ || !is_main_) return std::string();
  return browser_->CurrentURL();
}

void WebKitFrame::LoadURL(const std::string& url) {
  if (!browser_) return;
  if (!is_main_) {
    LOG(WARNING) << "Loading into a subframe is not supported: " << url;
    return;
  }
  browser_->LoadURL(url);
}

RefPtr<Browser> WebKitFrame::GetBrowser() { return browser_; }

void WebKitFrame::SendProcessMessage(ProcessId target,
                                     RefPtr<ProcessMessage> message) {
  // Messages for any target but the renderer are dropped without a log entry.
  if (!browser_ || target != PID_RENDERER) return;
  browser_->SendToPage(FrameAddress{id_, is_main_}, std::move(message));
}

}  // namespace webkit
}  // namespace engine
