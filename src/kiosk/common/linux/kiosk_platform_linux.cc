#include "kiosk/common/kiosk_platform.h"

namespace kiosk {
namespace {

// The lockdown and the clipboard are not built yet: every call does nothing.
class LinuxKioskPlatform : public KioskPlatform {
 public:
  void InitializePlatform(const engine::MainArgs& main_args) override {}
  void UninitializePlatform(engine::RefPtr<engine::Browser> browser) override {}
  void AppClearPasteboard(engine::RefPtr<engine::Browser> browser) override {}
};

}  // namespace

KioskPlatform& GetNativeKioskPlatform() {
  static KioskPlatform* platform = new LinuxKioskPlatform();
  return *platform;
}

}  // namespace kiosk
