#ifndef KIOSK_LOCKDOWN_KIOSK_WINDOW_H_
#define KIOSK_LOCKDOWN_KIOSK_WINDOW_H_

#include <string>

#include "engine/browser.h"
#include "engine/main_args.h"
#include "engine/ref_counted.h"
#include "kiosk/lockdown/assessment_session.h"

namespace kiosk {

// The assessment session of the process: null until the kiosk set-up makes
// it; never released. UI thread.
extern AssessmentSession* session;

// Before the engine starts. Nothing needs preparing on this platform.
void InitializePlatform(const engine::MainArgs& main_args);

// The lockdown of the registered main browser's window: the permission
// check, and once it has passed, full screen, the screen-lock monitor, the
// assessment session and the screenshot remover; from the start, a new web
// process for the page once assistive technology starts. Returns at once;
// the check may hold the student at its sheet. UI thread.
void SetupWindowKioskMode(engine::RefPtr<engine::Browser> browser);

// Undoes the lockdown on the registered main browser's window; `browser` is
// not used. UI thread.
void UninitializePlatform(engine::RefPtr<engine::Browser> browser);

// The lockdown as the kiosk sees it now: whether the main window went full
// screen, and its keyboard lock ("held" or "not held"). UI thread.
struct LockdownState {
  bool full_screen = false;
  std::string keyboard;
};
LockdownState GetLockdownState();

// A test page's switch for the operating system's accessibility test mode;
// it has nothing to switch on this platform. UI thread.
void SetAccessibilityModeTesting(engine::RefPtr<engine::Browser> browser,
                                 bool on);

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_KIOSK_WINDOW_H_
