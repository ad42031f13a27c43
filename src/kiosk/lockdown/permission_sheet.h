#ifndef KIOSK_LOCKDOWN_PERMISSION_SHEET_H_
#define KIOSK_LOCKDOWN_PERMISSION_SHEET_H_

#include <functional>
#include <string>
#include <vector>

#include "engine/window_info.h"

namespace kiosk {

struct PermissionSheetButton {
  int code;
  std::string title;
  bool shown;
};

struct PermissionSheetContent {
  std::string message_text;
  std::string informative_text;
  // In the order they are laid out; a button not shown keeps its code.
  std::vector<PermissionSheetButton> buttons;
};

// A modal sheet over a window. UI thread.
class PermissionSheet {
 public:
  virtual ~PermissionSheet() = default;

  // Shows `content` modally over `window` (null: over no window) and
  // returns at once. `on_response` runs once, after the sheet has closed,
  // with the pressed button's code, or another code when the sheet was
  // dismissed some other way; never when the sheet goes with its window.
  virtual void Show(engine::WindowHandle window,
                    const PermissionSheetContent& content,
                    std::function<void(int code)> on_response) = 0;
  // Closes the sheet that Show opened last, if it is still open, as if its
  // button `code` were pressed: its `on_response` runs with `code`.
  virtual void Answer(int code) = 0;
};

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_PERMISSION_SHEET_H_
