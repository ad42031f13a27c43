#ifndef KIOSK_LOCKDOWN_LINUX_KIOSK_WINDOW_CONTROL_LINUX_H_
#define KIOSK_LOCKDOWN_LINUX_KIOSK_WINDOW_CONTROL_LINUX_H_

#include <string>

#include "kiosk/lockdown/kiosk_window_control.h"

namespace kiosk {

// Full screen and page cover on the engine's GtkWindow, whose child is a
// GtkOverlay holding the web view.
class LinuxKioskWindowControl : public KioskWindowControl {
 public:
  void EnterFullScreen(engine::WindowHandle window, int monitor) override;
  void ExitFullScreen(engine::WindowHandle window) override;
  int CountPageLayers(engine::WindowHandle window) override;
  void AddPageCover(engine::WindowHandle window,
                    const std::string& text) override;
  void KeepOnlyPage(engine::WindowHandle window) override;
};

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_LINUX_KIOSK_WINDOW_CONTROL_LINUX_H_
