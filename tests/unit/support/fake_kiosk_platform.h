#ifndef TESTS_UNIT_SUPPORT_FAKE_KIOSK_PLATFORM_H_
#define TESTS_UNIT_SUPPORT_FAKE_KIOSK_PLATFORM_H_

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kiosk/lockdown/assessment_session.h"
#include "kiosk/lockdown/clipboard.h"
#include "kiosk/lockdown/display_monitors.h"
#include "kiosk/lockdown/kiosk_platform.h"
#include "kiosk/lockdown/kiosk_window_control.h"
#include "kiosk/lockdown/permission_probes.h"
#include "kiosk/lockdown/permission_repairs.h"
#include "kiosk/lockdown/permission_sheet.h"

namespace test_support {

// A scripted lockdown platform, installed while it lives. Every call lands
// in `calls`, in order (the sessions it creates add theirs: "begin", "end",
// "requestKeyboardLock"); the probes answer from the three flags; a shown
// sheet waits in `sheets` until the test presses a button. The display
// has the `monitors` the test sets; ChangeMonitors tells the watcher.
class FakeKioskPlatform : public kiosk::KioskPlatform,
                          kiosk::KioskWindowControl,
                          kiosk::DisplayMonitors,
                          kiosk::Clipboard,
                          kiosk::PermissionProbes,
                          kiosk::PermissionSheet,
                          kiosk::PermissionRepairs {
 public:
  struct ShownSheet {
    engine::WindowHandle window;
    kiosk::PermissionSheetContent content;
    std::function<void(int)> on_response;
  };

  FakeKioskPlatform();
  ~FakeKioskPlatform() override;

  // Answers the most recent sheet with `code`.
  void Press(int code);
  int LayersOf(engine::WindowHandle window) const;
  // What the newest cover over `window`'s page says; empty for none.
  std::string CoverTextOf(engine::WindowHandle window) const;
  // Replaces the monitors and runs the watcher, as a display does after
  // monitors were added, removed or changed.
  void ChangeMonitors(std::vector<kiosk::DisplayMonitor> now);
  bool watching() const { return static_cast<bool>(on_monitors_changed_); }

  std::vector<std::string> calls;
  std::vector<ShownSheet> sheets;
  bool camera_granted = true;
  bool microphone_granted = true;
  bool desktop_readable = true;
  bool session_available = true;
  std::vector<kiosk::DisplayMonitor> monitors = {{1, 0, 0, 1280, 800}};
  int preferred_monitor = 1;
  // The monitors with a cover, and the one the window was last put full
  // screen on.
  std::set<int> monitor_covers;
  // The window each cover hands the focus to.
  std::map<int, engine::WindowHandle> monitor_cover_owners;
  int full_screen_monitor = kiosk::kNoMonitor;
  // Whom the newest session reports to.
  kiosk::AssessmentSession::Observer* session_observer = nullptr;
  // What the kiosk asked to hear when an assistive technology starts.
  std::function<void()> assistive_technology_started;
  // The programs that run, as FindRunningPrograms sees them.
  std::vector<std::string> running_programs;

  // KioskPlatform
  kiosk::KioskWindowControl& GetWindowControl() override { return *this; }
  kiosk::DisplayMonitors& GetDisplayMonitors() override { return *this; }
  kiosk::Clipboard& GetClipboard() override { return *this; }
  kiosk::PermissionProbes& GetPermissionProbes() override { return *this; }
  kiosk::PermissionSheet& GetPermissionSheet() override { return *this; }
  kiosk::PermissionRepairs& GetPermissionRepairs() override { return *this; }
  void InstallScreenLockMonitor() override;
  void WatchAssistiveTechnology(std::function<void()> started) override {
    assistive_technology_started = std::move(started);
  }
  std::vector<std::string> FindRunningPrograms(
      const std::vector<std::string>& names) override;
  bool IsAssessmentSessionAvailable() override { return session_available; }
  std::unique_ptr<kiosk::AssessmentSession> CreateAssessmentSession(
      engine::WindowHandle window,
      const std::vector<std::string>& allowed_applications) override;

 private:
  // KioskWindowControl
  void EnterFullScreen(engine::WindowHandle window, int monitor) override;
  void ExitFullScreen(engine::WindowHandle window) override;
  int CountPageLayers(engine::WindowHandle window) override;
  void AddPageCover(engine::WindowHandle window,
                    const std::string& text) override;
  void KeepOnlyPage(engine::WindowHandle window) override;
  // DisplayMonitors
  std::vector<kiosk::DisplayMonitor> List() override { return monitors; }
  int PreferredMonitorFor(engine::WindowHandle window) override;
  void Watch(std::function<void()> on_change) override;
  void StopWatching() override;
  void Cover(int id, engine::WindowHandle owner) override;
  void Uncover(int id) override;
  // Clipboard
  void Clear() override;
  // PermissionProbes
  bool IsCameraGranted() override;
  bool IsMicrophoneGranted() override;
  bool IsDesktopFolderReadable() override;
  // PermissionSheet
  void Show(engine::WindowHandle window,
            const kiosk::PermissionSheetContent& content,
            std::function<void(int code)> on_response) override;
  void Answer(int code) override;
  // PermissionRepairs
  void OpenPrivacySettings() override;
  void OpenDesktopFolderParent() override;

  std::map<engine::WindowHandle, int> covers_;
  std::map<engine::WindowHandle, std::string> cover_texts_;
  std::function<void()> on_monitors_changed_;
};

}  // namespace test_support

#endif  // TESTS_UNIT_SUPPORT_FAKE_KIOSK_PLATFORM_H_
