#ifndef ENGINE_WEBKIT_WEBKIT_FRAME_H_
#define ENGINE_WEBKIT_WEBKIT_FRAME_H_

#include <cstdint>
#include <string>

#include "engine/frame.h"

namespace engine {
namespace webkit {

class WebKitBrowser;

// A frame as the browser process knows it: the main frame, or a subframe
// that a web process has spoken for. UI thread.
class WebKitFrame : public Frame {
 public:
  WebKitFrame(WebKitBrowser* browser, int64_t id, bool is_main)
      : browser_(browser), id_(id), is_main_(is_main) {}

  bool IsValid() override { return browser_ != nullptr; }
  bool IsMain() override { return is_main_; }
  int64_t GetIdentifier() override { return id_; }
  std::string GetURL() override;
  void LoadURL(const std::string& url) override;
  RefPtr<Browser> GetBrowser() override;
  void SendProcessMessage(ProcessId target,
                          RefPtr<ProcessMessage> message) override;

  void set_identifier(int64_t id) { id_ = id; }
  // The frame's document is gone (navigation, crash, close).
  void Invalidate() { browser_ = nullptr; }

 private:
  WebKitBrowser* browser_;  // owns this frame while valid
  int64_t id_;
  bool is_main_;
};

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_WEBKIT_FRAME_H_
