#ifndef KIOSK_COMMON_KIOSK_PLATFORM_H_
#define KIOSK_COMMON_KIOSK_PLATFORM_H_

#include "engine/browser.h"
#include "engine/main_args.h"
#include "engine/ref_counted.h"

namespace kiosk {

// The platform's share of the kiosk's start-up and shut-down: lockdown and
// clipboard. UI thread (InitializePlatform: the main thread before the
// engine starts).
class KioskPlatform {
 public:
  virtual ~KioskPlatform() = default;

  virtual void InitializePlatform(const engine::MainArgs& main_args) = 0;
  // Undoes the lockdown; the main browser is still registered.
  virtual void UninitializePlatform(
      engine::RefPtr<engine::Browser> browser) = 0;
  // Empties the system clipboard.
  virtual void AppClearPasteboard(engine::RefPtr<engine::Browser> browser) = 0;
};

// The platform of this build, created on first use and never released.
KioskPlatform& GetNativeKioskPlatform();

// Makes the functions below use `platform` instead of the native one until
// called again with null. The caller keeps ownership.
void SetKioskPlatformForTesting(KioskPlatform* platform);

void InitializePlatform(const engine::MainArgs& main_args);
void UninitializePlatform(engine::RefPtr<engine::Browser> browser);
void AppClearPasteboard(engine::RefPtr<engine::Browser> browser);

}  // namespace kiosk

#endif  // KIOSK_COMMON_KIOSK_PLATFORM_H_
