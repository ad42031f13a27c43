#ifndef ENGINE_WEBKIT_FRAME_SNAPSHOT_H_
#define ENGINE_WEBKIT_FRAME_SNAPSHOT_H_

#include <cstdint>
#include <string>

#include "engine/frame.h"

namespace engine {

class Browser;

namespace webkit {

// A browser's main frame as the IO thread sees it: its identifier and URL
// when the snapshot was taken on the UI thread, never changed afterwards.
// What needs the frame itself (loading, messages, its browser) belongs to
// the UI thread and is not part of a snapshot: asking for it fails a check.
class FrameSnapshot : public Frame {
 public:
  FrameSnapshot(int64_t id, std::string url) : id_(id), url_(std::move(url)) {}

  bool IsValid() override { return true; }
  bool IsMain() override { return true; }
  int64_t GetIdentifier() override { return id_; }
  std::string GetURL() override { return url_; }
  void LoadURL(const std::string& url) override;
  RefPtr<Browser> GetBrowser() override;
  void SendProcessMessage(ProcessId target,
                          RefPtr<ProcessMessage> message) override;

 private:
  const int64_t id_;
  const std::string url_;
};

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_FRAME_SNAPSHOT_H_
