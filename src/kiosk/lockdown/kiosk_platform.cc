/*
 * Keeps the process's one platform in a plain pointer, so whoever installs it must keep it alive
 * until it is replaced or uninstalled.
 */
#include "kiosk/lockdown/kiosk_platform.h"

#include <cstdlib>

#include "engine/logging.h"

namespace kiosk {
namespace {

KioskPlatform* g_platform = nullptr;

}  // namespace

KioskPlatform& GetKioskPlatform() {
  if (!g_platform) {
    LOG(ERROR) << "No lockdown platform is installed";
    std::abort();
  }
  return *g_platform;
}

void SetKioskPlatform(KioskPlatform* platform) { g_platform = platform; }

}  // namespace kiosk
