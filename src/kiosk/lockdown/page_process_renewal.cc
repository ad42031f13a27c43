/*
 * Hands the platform a callback that asks the main browser's host for a new web process at the
 * next navigation.
 */
#include "kiosk/lockdown/page_process_renewal.h"

#include "engine/browser_host.h"
#include "engine/logging.h"
#include "engine/thread.h"
#include "kiosk/browsers/browser_registry.h"

namespace kiosk {

void RenewPageProcessWhenAssistiveTechnologyStarts(KioskPlatform& platform) {
  ENGINE_REQUIRE_UI_THREAD();
  platform.WatchAssistiveTechnology([] {
    // Looked up at each call rather than captured, so it is the main browser of that moment;
    // without one nothing is renewed.
    engine::RefPtr<engine::Browser> browser = GetMainBrowser();
    if (!browser) return;
    LOG(INFO) << "Assistive technology started; the page gets a new web "
                 "process at its next navigation";
    browser->GetHost()->RenewWebProcessAtNextNavigation();
  });
}

}  // namespace kiosk
