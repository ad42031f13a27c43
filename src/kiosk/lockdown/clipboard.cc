#include "kiosk/common/clipboard.h"

#include "kiosk/common/kiosk_platform.h"

namespace kiosk {

void AppClearPasteboard(engine::RefPtr<engine::Browser> browser) {
  GetKioskPlatform().GetClipboard().Clear();
}

}  // namespace kiosk
