#include "engine/webkit/extension/renderer_frame.h"

#include "engine/logging.h"
#include "engine/webkit/extension/renderer_browser.h"
#include "engine/webkit/extension/web_process.h"
#include "engine/webkit/process_message_codec.h"

namespace engine {
namespace webkit {

RendererFrame::RendererFrame(RefPtr<RendererBrowser> browser,
                             WebKitFrame* frame)
    : browser_(std::move(browser)),
      frame_(frame),
      id_(static_cast<int64_t>(webkit_frame_get_id(frame))),
      is_main_(webkit_frame_is_main_frame(frame)) {}

std::string RendererFrame::GetURL() {
  const gchar* uri = frame_ ? webkit_frame_get_uri(frame_) : nullptr;
  return uri ? uri : "";
}

void RendererFrame::LoadURL(const std::string& url) {
  LOG(WARNING) << "A web process cannot load into its frames: " << url;
}

RefPtr<Browser> RendererFrame::GetBrowser() { return browser_; }

void RendererFrame::SendProcessMessage(ProcessId target,
                                       RefPtr<ProcessMessage> message) {
  if (!frame_ || !message || target != PID_BROWSER || !browser_->page()) {
    return;
  }
  GUnixFDList* fds = nullptr;
  GVariant* parameters = EncodeProcessMessageParameters(
      FrameAddress{id_, is_main_}, *message, &fds);
  WebKitUserMessage* user_message = webkit_user_message_new_with_fd_list(
      message->GetName().c_str(), parameters, fds);
  g_clear_object(&fds);
  webkit_web_page_send_message_to_view(browser_->page(), user_message, nullptr,
                                       nullptr, nullptr);
}

}  // namespace webkit
}  // namespace engine
