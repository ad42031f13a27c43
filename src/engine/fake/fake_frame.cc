#include "engine/fake/fake_frame.h"

#include "engine/fake/fake_browser.h"
#include "engine/fake/fake_engine.h"

namespace engine {
namespace fake {

void FakeFrame::LoadURL(const std::string& url) {
  loaded_urls_.push_back(url);
  url_ = url;
  // Subframes only record: the real engine cannot load into them.
  if (is_main_ && browser_) FakeEngine::Get()->Navigate(browser_, url);
}

RefPtr<Browser> FakeFrame::GetBrowser() { return browser_; }

}  // namespace fake
}  // namespace engine
