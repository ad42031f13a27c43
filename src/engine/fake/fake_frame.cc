#include "engine/fake/fake_frame.h"

#include "engine/fake/fake_browser.h"

namespace engine {
namespace fake {

void FakeFrame::LoadURL(const std::string& url) {
  loaded_urls_.push_back(url);
  url_ = url;
}

RefPtr<Browser> FakeFrame::GetBrowser() { return browser_; }

}  // namespace fake
}  // namespace engine
