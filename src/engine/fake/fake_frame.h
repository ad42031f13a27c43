#ifndef ENGINE_FAKE_FAKE_FRAME_H_
#define ENGINE_FAKE_FAKE_FRAME_H_

#include <string>
#include <utility>
#include <vector>

#include "engine/browser.h"
#include "engine/frame.h"

namespace engine {
namespace fake {

class FakeBrowser;

// A frame that records what the program asks of it.
class FakeFrame : public Frame {
 public:
  FakeFrame(FakeBrowser* browser, int64_t id, bool is_main)
      : browser_(browser), id_(id), is_main_(is_main) {}

  bool IsValid() override { return valid_; }
  bool IsMain() override { return is_main_; }
  int64_t GetIdentifier() override { return id_; }
  std::string GetURL() override { return url_; }
  void LoadURL(const std::string& url) override;
  RefPtr<Browser> GetBrowser() override;
  void SendProcessMessage(ProcessId target,
                          RefPtr<ProcessMessage> message) override {
    sent_messages_.push_back(std::move(message));
  }

  void set_url(const std::string& url) { url_ = url; }
  void Invalidate() {
    valid_ = false;
    browser_ = nullptr;
  }
  const std::vector<std::string>& loaded_urls() const { return loaded_urls_; }
  const std::vector<RefPtr<ProcessMessage>>& sent_messages() const {
    return sent_messages_;
  }

 private:
  FakeBrowser* browser_;
  int64_t id_;
  bool is_main_;
  bool valid_ = true;
  std::string url_;
  std::vector<std::string> loaded_urls_;
  std::vector<RefPtr<ProcessMessage>> sent_messages_;
};

}  // namespace fake
}  // namespace engine

#endif  // ENGINE_FAKE_FAKE_FRAME_H_
