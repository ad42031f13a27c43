#include "engine/webkit/frame_snapshot.h"

#include "engine/browser.h"
#include "engine/check.h"

namespace engine {
namespace webkit {

void FrameSnapshot::LoadURL(const std::string&) {
  ENGINE_CHECK(!"a frame snapshot cannot load");
}

RefPtr<Browser> FrameSnapshot::GetBrowser() {
  ENGINE_CHECK(!"a frame snapshot has no browser");
  return nullptr;
}

void FrameSnapshot::SendProcessMessage(ProcessId, RefPtr<ProcessMessage>) {
  ENGINE_CHECK(!"a frame snapshot cannot send messages");
}

}  // namespace webkit
}  // namespace engine
