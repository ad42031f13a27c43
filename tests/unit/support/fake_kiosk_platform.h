#ifndef TESTS_UNIT_SUPPORT_FAKE_KIOSK_PLATFORM_H_
#define TESTS_UNIT_SUPPORT_FAKE_KIOSK_PLATFORM_H_

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kiosk/lockdown/assessment_session.h"
#include "kiosk/lockdown/clipboard.h"
#include "kiosk/lockdown/kiosk_platform.h"
#include "kiosk/lockdown/kiosk_window_control.h"
#include "kiosk/lockdown/permission_probes.h"
#include "kiosk/lockdown/permission_repairs.h"
#include "kiosk/lockdown/permission_sheet.h"

namespace test_support {

// A scripted lockdown platform, installed while it lives. Every call lands
// in `calls`, in order; the probes answer from the three flags; a shown
// sheet waits in `sheets` until the test presses a button.
class FakeKioskPlatform : public kiosk::KioskPlatform,
                          kiosk::KioskWindowControl,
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

  std::vector<std::string> calls;
  std::vector<ShownSheet> sheets;
  bool camera_granted = true;
  bool microphone_granted = true;
  bool desktop_readable = true;
  bool session_available = true;
  int monitors = 1;
  // The programs that run, as FindRunningPrograms sees them.
  std::vector<std::string> running_programs;

  // KioskPlatform
  kiosk::KioskWindowControl& GetWindowControl() override { return *this; }
  kiosk::Clipboard& GetClipboard() override { return *this; }
  kiosk::PermissionProbes& GetPermissionProbes() override { return *this; }
  kiosk::PermissionSheet& GetPermissionSheet() override { return *this; }
  kiosk::PermissionRepairs& GetPermissionRepairs() override { return *this; }
  void InstallScreenLockMonitor() override;
  int CountMonitors() override { return monitors; }
  std::vector<std::string> FindRunningPrograms(
      const std::vector<std::string>& names) override;
  bool IsAssessmentSessionAvailable() override { return session_available; }
  std::unique_ptr<kiosk::AssessmentSession> CreateAssessmentSession(
      engine::WindowHandle window,
      const std::vector<std::string>& allowed_applications) override;

 private:
  // KioskWindowControl
  void EnterFullScreen(engine::WindowHandle window) override;
  void ExitFullScreen(engine::WindowHandle window) override;
  int CountPageLayers(engine::WindowHandle window) override;
  void AddPageCover(engine::WindowHandle window) override;
  void KeepOnlyPage(engine::WindowHandle window) override;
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
};

}  // namespace test_support

#endif  // TESTS_UNIT_SUPPORT_FAKE_KIOSK_PLATFORM_H_
