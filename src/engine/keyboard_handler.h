#ifndef ENGINE_KEYBOARD_HANDLER_H_
#define ENGINE_KEYBOARD_HANDLER_H_

#include "engine/browser.h"
#include "engine/key_event.h"

namespace engine {

// Keys before the page sees them. UI thread.
class KeyboardHandler {
 public:
  // Return true to consume the key.
  virtual bool OnPreKeyEvent(RefPtr<Browser> browser, const KeyEvent& event,
                             OsEvent os_event, bool* is_keyboard_shortcut) {
    return false;
  }

 protected:
  virtual ~KeyboardHandler() = default;
};

}  // namespace engine

#endif  // ENGINE_KEYBOARD_HANDLER_H_
