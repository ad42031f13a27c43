#ifndef KIOSK_LIFECYCLE_KIOSK_LIFECYCLE_H_
#define KIOSK_LIFECYCLE_KIOSK_LIFECYCLE_H_

#include "engine/browser.h"
#include "engine/main_args.h"
#include "engine/ref_counted.h"

namespace kiosk {

// The command-line argument that makes the next start clear the engine
// cache; matched as the whole argument, case-sensitively.
constexpr char kClearCacheFlag[] = "--clearcache";

// The kiosk's start-up, on the main thread before the engine starts: clears
// the engine cache when asked to (after a 2-second pause), creates the data
// folders, loads the configuration and the administrator's settings and
// initialises the platform. Failures are logged and start-up goes on.
void Initialize(const engine::MainArgs& main_args);

// True when any argument, the program path included, is kClearCacheFlag.
bool ShouldClearCache(const engine::MainArgs& main_args);

// The kiosk's shut-down, when the main browser `browser` starts closing (UI
// thread): undoes the platform lockdown, empties the test-monitor and then
// the main registry slot, and clears the clipboard.
void Uninitialize(engine::RefPtr<engine::Browser> browser);

}  // namespace kiosk

#endif  // KIOSK_LIFECYCLE_KIOSK_LIFECYCLE_H_
