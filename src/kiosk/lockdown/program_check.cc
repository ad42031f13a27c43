#include "kiosk/lockdown/program_check.h"

#include <memory>
#include <utility>

#include "engine/browser_host.h"
#include "engine/logging.h"
#include "engine/thread.h"
#include "kiosk/browsers/browser_registry.h"
#include "kiosk/lockdown/kiosk_platform.h"
#include "kiosk/lockdown/kiosk_window_control.h"
#include "kiosk/lockdown/page_covers.h"

namespace kiosk {
namespace {

std::string Join(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

std::vector<std::string> Running(const ProgramCheck::Names& names) {
  return GetKioskPlatform().FindRunningPrograms(names);
}

void LogRunning(const std::vector<std::string>& running) {
  LOG(INFO) << "Programs that must be closed: " << Join(running);
}

// One check before the lockdown: what it shows and what it waits for.
struct PendingCheck {
  engine::RefPtr<engine::Browser> browser;
  ProgramCheck::Names names;
  std::function<void()> on_clear;
  // The programs the open sheet names; empty while no sheet is open.
  std::vector<std::string> shown;
};

void Check(std::shared_ptr<PendingCheck> check);

// Looks again every interval while the sheet is open, and answers it (so
// that Check runs) once what it should say has changed.
void ScheduleRecheck(std::weak_ptr<PendingCheck> weak) {
  engine::PostDelayedTask(
      engine::TID_UI,
      [weak] {
        std::shared_ptr<PendingCheck> check = weak.lock();
        if (!check || check->shown.empty()) return;
        if (Running(check->names) == check->shown) {
          ScheduleRecheck(weak);
          return;
        }
        GetKioskPlatform().GetPermissionSheet().Answer(
            ProgramCheck::kCheckAgainCode);
      },
      ProgramCheck::kCheckIntervalMs);
}

void Check(std::shared_ptr<PendingCheck> check) {
  ENGINE_REQUIRE_UI_THREAD();
  const std::vector<std::string> running = Running(check->names);
  if (running.empty()) {
    check->on_clear();
    return;
  }
  LogRunning(running);
  check->shown = running;
  GetKioskPlatform().GetPermissionSheet().Show(
      WindowOf(check->browser), ProgramCheck::BuildSheetContent(running),
      [check](int code) {
        check->shown.clear();
        if (code == ProgramCheck::kCheckAgainCode) {
          Check(check);
          return;
        }
        // Never locked down; closing the main browser ends the kiosk.
        if (check->browser) check->browser->GetHost()->TryCloseBrowser();
      });
  ScheduleRecheck(check);
}

// Counts the watches stopped, so that a check still scheduled when its
// watch stopped (the lockdown ended) does nothing, not even after the
// engine has shut down.
int g_watch_generation = 0;

void Watch(ProgramCheck::Names names, std::vector<std::string> last,
           int generation) {
  if (generation != g_watch_generation) return;
  ENGINE_REQUIRE_UI_THREAD();
  engine::WindowHandle window = WindowOf(GetMainBrowser());
  if (!window) return;
  std::vector<std::string> running = Running(names);
  if (running != last) {
    if (!running.empty()) {
      LogRunning(running);
    } else {
      LOG(INFO) << "No program that must be closed runs; the page shows again";
    }
    SetPageCovered(window, CoverReason::kProhibitedProgram, !running.empty());
  }
  engine::PostDelayedTask(
      engine::TID_UI,
      [names, running, generation] { Watch(names, running, generation); },
      ProgramCheck::kCheckIntervalMs);
}

}  // namespace

void ProgramCheck::BeforeLockdown(engine::RefPtr<engine::Browser> browser,
                                  Names names, std::function<void()> on_clear) {
  ENGINE_REQUIRE_UI_THREAD();
  Check(std::make_shared<PendingCheck>(PendingCheck{
      std::move(browser), std::move(names), std::move(on_clear), {}}));
}

void ProgramCheck::WatchDuringLockdown(Names names) {
  Watch(std::move(names), {}, g_watch_generation);
}

void ProgramCheck::StopWatching() {
  ENGINE_REQUIRE_UI_THREAD();
  ++g_watch_generation;
}

PermissionSheetContent ProgramCheck::BuildSheetContent(const Names& running) {
  PermissionSheetContent content;
  content.message_text = "Close these programs to begin the test:";
  for (const std::string& name : running) {
    if (!content.informative_text.empty()) content.informative_text += "\n";
    content.informative_text += name;
  }
  content.buttons = {{kCheckAgainCode, "Check again", true},
                     {kExitCode, "Exit Lumora", true}};
  return content;
}

}  // namespace kiosk
