#include "kiosk/lockdown/permission_manager.h"

#include <utility>

#include "engine/browser_host.h"
#include "engine/thread.h"
#include "kiosk/lockdown/kiosk_platform.h"
#include "kiosk/lockdown/kiosk_window_control.h"
#include "kiosk/lockdown/permission_probes.h"
#include "kiosk/lockdown/permission_repairs.h"

namespace kiosk {

void PermissionManager::CheckPermissions(
    engine::RefPtr<engine::Browser> browser, CompletionHandler handler) {
  engine::WindowHandle window = WindowOf(browser);
  ShowPermissionCheckAlert(std::move(browser), window, std::move(handler));
}

void PermissionManager::ShowPermissionCheckAlert(
    engine::RefPtr<engine::Browser> browser, engine::WindowHandle window,
    CompletionHandler handler) {
  ENGINE_REQUIRE_UI_THREAD();
  PermissionProbes& probes = GetKioskPlatform().GetPermissionProbes();
  const bool camera = probes.IsCameraGranted();
  const bool microphone = probes.IsMicrophoneGranted();
  const bool desktop = probes.IsDesktopFolderReadable();
  if (camera && microphone && desktop) {
    handler();
    return;
  }
  GetKioskPlatform().GetPermissionSheet().Show(
      window, BuildSheetContent(camera, microphone, desktop),
      [browser, window, handler](int code) {
        OnSheetResponse(browser, window, handler, code);
      });
}

PermissionSheetContent PermissionManager::BuildSheetContent(
    bool camera_granted, bool microphone_granted, bool desktop_readable) {
  PermissionSheetContent content;
  content.message_text = "Lumora";
  content.buttons = {
      {kValidatePermissionCode, "Validate Permission", true},
      {kResetCameraMicrophoneCode, "Reset Camera/Microphone permissions",
       !camera_granted || !microphone_granted},
      {kOpenFilesAndFoldersCode, "Open Files and Folders Dialog",
       !desktop_readable},
      {kExitCode, "Exit Lumora", true},
  };
  std::string text = "Following permission are not granted:";
  if (!camera_granted) text += "\n Camera";
  if (!microphone_granted) text += "\n Audio";
  if (!desktop_readable) text += "\n Desktop Folder";
  text +=
      "\n\n Click \"Validate Permission\" button when permissions were "
      "granted.";
  content.informative_text = text;
  return content;
}

void PermissionManager::OnSheetResponse(engine::RefPtr<engine::Browser> browser,
                                        engine::WindowHandle window,
                                        CompletionHandler handler, int code) {
  ENGINE_REQUIRE_UI_THREAD();
  switch (code) {
    case kValidatePermissionCode:
      break;
    case kResetCameraMicrophoneCode:
      GetKioskPlatform().GetPermissionRepairs().OpenPrivacySettings();
      break;
    case kOpenFilesAndFoldersCode:
      GetKioskPlatform().GetPermissionRepairs().OpenDesktopFolderParent();
      break;
    default:
      // The kiosk is never locked down; closing the main browser ends it.
      if (browser) browser->GetHost()->TryCloseBrowser();
      return;
  }
  ShowPermissionCheckAlert(std::move(browser), window, std::move(handler));
}

}  // namespace kiosk
