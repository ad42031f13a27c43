#include "kiosk/common/kiosk_platform.h"

#include <utility>

namespace kiosk {
namespace {

KioskPlatform* g_platform_for_testing = nullptr;

KioskPlatform& Platform() {
  return g_platform_for_testing ? *g_platform_for_testing
                                : GetNativeKioskPlatform();
}

}  // namespace

void SetKioskPlatformForTesting(KioskPlatform* platform) {
  g_platform_for_testing = platform;
}

void InitializePlatform(const engine::MainArgs& main_args) {
  Platform().InitializePlatform(main_args);
}

void UninitializePlatform(engine::RefPtr<engine::Browser> browser) {
  Platform().UninitializePlatform(std::move(browser));
}

void AppClearPasteboard(engine::RefPtr<engine::Browser> browser) {
  Platform().AppClearPasteboard(std::move(browser));
}

}  // namespace kiosk
