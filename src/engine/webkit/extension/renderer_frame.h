#ifndef ENGINE_WEBKIT_EXTENSION_RENDERER_FRAME_H_
#define ENGINE_WEBKIT_EXTENSION_RENDERER_FRAME_H_

#include <webkit2/webkit-web-extension.h>

#include <string>

#include "engine/browser.h"
#include "engine/frame.h"

namespace engine {
namespace webkit {

class RendererBrowser;

// A frame as its web process sees it. Valid until WebKit destroys it.
class RendererFrame : public Frame {
 public:
  RendererFrame(RefPtr<RendererBrowser> browser, WebKitFrame* frame);

  bool IsValid() override { return frame_ != nullptr; }
  bool IsMain() override { return is_main_; }
  int64_t GetIdentifier() override { return id_; }
  std::string GetURL() override;
  void LoadURL(const std::string& url) override;
  RefPtr<Browser> GetBrowser() override;
  void SendProcessMessage(ProcessId target,
                          RefPtr<ProcessMessage> message) override;

  void Invalidate() { frame_ = nullptr; }

 private:
  RefPtr<RendererBrowser> browser_;
  WebKitFrame* frame_;  // owned by WebKit; cleared when it goes
  const int64_t id_;
  const bool is_main_;
};

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_EXTENSION_RENDERER_FRAME_H_
