#ifndef KIOSK_NAVIGATION_NAVIGATION_GUARD_H_
#define KIOSK_NAVIGATION_NAVIGATION_GUARD_H_

#include <string>

namespace kiosk {

// The administrator's navigation policy as the main browser applies it:
// built once from the administrator's settings on first use, with the
// kiosk's own pages always allowed. UI thread.

// Whether a frame of the main browser may navigate to `url`. A refusal is
// logged with the URL's scheme, host and path, never its query.
bool MayNavigateTo(const std::string& url);

// Logs an error when the policy refuses the configured start page. At
// start, once the settings are read.
void CheckStartURLAgainstPolicy();

}  // namespace kiosk

#endif  // KIOSK_NAVIGATION_NAVIGATION_GUARD_H_
