#ifndef KIOSK_BROWSERS_BROWSER_REGISTRY_H_
#define KIOSK_BROWSERS_BROWSER_REGISTRY_H_

#include "engine/browser.h"
#include "engine/ref_counted.h"

namespace kiosk {

// The process's two browsers, one slot each; UI thread only. Setting a slot
// releases the browser it held; the getters return an empty reference when
// their slot is empty.
void SetMainBrowser(engine::RefPtr<engine::Browser> browser);
engine::RefPtr<engine::Browser> GetMainBrowser();
void SetTestMonitorBrowser(engine::RefPtr<engine::Browser> browser);
engine::RefPtr<engine::Browser> GetTestMonitorBrowser();

// Whether the test-monitor browser's page can take relayed events: its
// document has loaded and neither a navigation nor the end of its web
// process has taken it away since. Setting the test-monitor slot clears it.
void SetTestMonitorPageReady(bool ready);
bool IsTestMonitorPageReady();

// Whether the test-monitor browser could not be created, so that no page
// will take relayed events. Setting the test-monitor slot clears it.
void SetTestMonitorBrowserFailed();
bool HasTestMonitorBrowserFailed();

}  // namespace kiosk

#endif  // KIOSK_BROWSERS_BROWSER_REGISTRY_H_
