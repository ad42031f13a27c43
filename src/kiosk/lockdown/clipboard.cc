#include "kiosk/lockdown/clipboard.h"

#include "kiosk/lockdown/kiosk_platform.h"

namespace kiosk {

void AppClearPasteboard(engine::RefPtr<engine::Browser> browser) {
  GetKioskPlatform().GetClipboard().Clear();
}

}  // namespace kiosk
