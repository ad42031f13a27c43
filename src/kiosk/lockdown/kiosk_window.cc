#include "kiosk/lockdown/kiosk_window.h"

#include "engine/browser_host.h"
#include "engine/logging.h"
#include "engine/thread.h"
#include "kiosk/browsers/browser_registry.h"
#include "kiosk/config/kiosk_config.h"
#include "kiosk/lockdown/keyboard_lock_watch.h"
#include "kiosk/lockdown/kiosk_monitors.h"
#include "kiosk/lockdown/kiosk_platform.h"
#include "kiosk/lockdown/kiosk_window_control.h"
#include "kiosk/lockdown/machine_refusal.h"
#include "kiosk/lockdown/page_process_renewal.h"
#include "kiosk/lockdown/permission_manager.h"
#include "kiosk/lockdown/permission_sheet.h"
#include "kiosk/lockdown/program_check.h"
#include "kiosk/lockdown/screenshot_remover.h"
#include "shared/bundle_paths.h"

namespace kiosk {

AssessmentSession* session = nullptr;

namespace {

// The number in the assessment-mode log lines: the major version of GTK,
// whose seat grab and session inhibitions make up the session here.
constexpr int kAssessmentModeVersion = 3;

// The kiosk's monitor and the covers on the others, from the set-up to the
// tear-down. Not released at exit without a tear-down: the covers are
// windows of the process and go with it.
KioskMonitors* monitors = nullptr;

// The covers for a keyboard lock not held and a focus lost, while the
// session runs.
KeyboardLockWatch* keyboard_lock_watch = nullptr;

// Runs once, when the permission check has passed.
void SetUpKiosk() {
  ENGINE_REQUIRE_UI_THREAD();
  KioskPlatform& platform = GetKioskPlatform();
  engine::WindowHandle window = WindowOf(GetMainBrowser());
  if (window && !monitors) {
    monitors = new KioskMonitors(platform.GetDisplayMonitors(),
                                 platform.GetWindowControl(), window);
  }
  platform.InstallScreenLockMonitor();
  if (platform.IsAssessmentSessionAvailable()) {
    LOG(INFO) << "enter AAC mode: " << kAssessmentModeVersion;
    session =
        platform.CreateAssessmentSession(window, GetAACWhitelist()).release();
    if (window) {
      keyboard_lock_watch = new KeyboardLockWatch(GetMainBrowser(), *session);
    }
    session->begin();
  } else {
    LOG(INFO) << "skip AAC mode";
  }
  StartScreenshotRemover(shared::GetBundleDir());
  const std::vector<std::string>& prohibited =
      GetAdminSettings().prohibited_programs;
  if (!prohibited.empty()) ProgramCheck::WatchDuringLockdown(prohibited);
}

constexpr int kRefusalExitCode = 1;

// A refused machine: the reason, and "Exit Lumora" only.
void ShowMachineRefusal(engine::RefPtr<engine::Browser> browser,
                        const std::string& reason) {
  PermissionSheetContent content;
  content.message_text = "Lumora";
  content.informative_text = reason;
  content.buttons = {{kRefusalExitCode, "Exit Lumora", true}};
  GetKioskPlatform().GetPermissionSheet().Show(
      WindowOf(browser), content, [browser](int) {
        if (browser) browser->GetHost()->TryCloseBrowser();
      });
}

}  // namespace

void InitializePlatform(const engine::MainArgs& main_args) {}

void SetupWindowKioskMode(engine::RefPtr<engine::Browser> browser) {
  ENGINE_REQUIRE_UI_THREAD();
  RenewPageProcessWhenAssistiveTechnologyStarts(GetKioskPlatform());
  const std::string& refusal = GetMachineRefusal();
  if (!refusal.empty()) {
    ShowMachineRefusal(browser, refusal);
    return;
  }
  PermissionManager::CheckPermissions(browser, [browser] {
    ProgramCheck::BeforeLockdown(
        browser, GetAdminSettings().prohibited_programs, SetUpKiosk);
  });
}

void UninitializePlatform(engine::RefPtr<engine::Browser> browser) {
  ENGINE_REQUIRE_UI_THREAD();
  ProgramCheck::StopWatching();
  KioskPlatform& platform = GetKioskPlatform();
  delete monitors;
  monitors = nullptr;
  if (engine::WindowHandle window = WindowOf(GetMainBrowser())) {
    platform.GetWindowControl().ExitFullScreen(window);
  }
  if (platform.IsAssessmentSessionAvailable()) {
    LOG(INFO) << "quit AAC mode: " << kAssessmentModeVersion;
    delete keyboard_lock_watch;
    keyboard_lock_watch = nullptr;
    if (session) session->end();
  } else {
    LOG(INFO) << "skip AAC mode";
  }
}

LockdownState GetLockdownState() {
  ENGINE_REQUIRE_UI_THREAD();
  LockdownState state;
  // The monitors put the window full screen and live until the tear-down.
  state.full_screen = monitors != nullptr;
  state.keyboard = session && session->keyboardLock() ==
                                  AssessmentSession::KeyboardLock::kHeld
                       ? "held"
                       : "not held";
  return state;
}

void SetAccessibilityModeTesting(engine::RefPtr<engine::Browser> browser,
                                 bool on) {}

}  // namespace kiosk
