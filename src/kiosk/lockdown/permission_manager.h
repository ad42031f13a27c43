#ifndef KIOSK_LOCKDOWN_PERMISSION_MANAGER_H_
#define KIOSK_LOCKDOWN_PERMISSION_MANAGER_H_

#include <functional>

#include "engine/browser.h"
#include "engine/ref_counted.h"
#include "engine/window_info.h"
#include "kiosk/lockdown/permission_sheet.h"

namespace kiosk {

// Holds the student at a sheet over the main window until the camera, the
// microphone and the Desktop folder are granted, then calls the completion
// handler, at most once. The sheet's "Exit Lumora" closes the browser
// instead. UI thread.
class PermissionManager {
 public:
  using CompletionHandler = std::function<void()>;

  static constexpr int kValidatePermissionCode = 1000;
  static constexpr int kResetCameraMicrophoneCode = 1001;
  static constexpr int kOpenFilesAndFoldersCode = 1002;
  static constexpr int kExitCode = 1003;

  // Starts the first pass over `browser`'s window.
  static void CheckPermissions(engine::RefPtr<engine::Browser> browser,
                               CompletionHandler handler);
  // One pass: calls `handler` at once when everything is granted, otherwise
  // shows the sheet and acts on its answer.
  static void ShowPermissionCheckAlert(engine::RefPtr<engine::Browser> browser,
                                       engine::WindowHandle window,
                                       CompletionHandler handler);
  // What the sheet shows for the three results of a pass.
  static PermissionSheetContent BuildSheetContent(bool camera_granted,
                                                  bool microphone_granted,
                                                  bool desktop_readable);

 private:
  static void OnSheetResponse(engine::RefPtr<engine::Browser> browser,
                              engine::WindowHandle window,
                              CompletionHandler handler, int code);
};

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_PERMISSION_MANAGER_H_
