#ifndef KIOSK_LOCKDOWN_LINUX_PERMISSION_SHEET_LINUX_H_
#define KIOSK_LOCKDOWN_LINUX_PERMISSION_SHEET_LINUX_H_

#include <gtk/gtk.h>

#include "kiosk/lockdown/permission_sheet.h"

namespace kiosk {

// A modal GtkMessageDialog, transient for the window. A button's code is
// its GTK response id; Escape and the window manager's close give
// GTK_RESPONSE_DELETE_EVENT. The dialog is destroyed with its window; then
// `on_response` never runs, since what it would act on is going away.
class LinuxPermissionSheet : public PermissionSheet {
 public:
  void Show(engine::WindowHandle window, const PermissionSheetContent& content,
            std::function<void(int code)> on_response) override;
  void Answer(int code) override;

 private:
  // The dialog Show opened last; cleared by GTK when it is destroyed.
  GtkWidget* shown_ = nullptr;
};

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_LINUX_PERMISSION_SHEET_LINUX_H_
