#include "engine/webkit/webkit_key_event.h"

namespace engine {
namespace webkit {

KeyEvent ToKeyEvent(const GdkEventKey* event) {
  KeyEvent key;
  key.type = event->type == GDK_KEY_RELEASE ? KEYEVENT_KEYUP
                                            : KEYEVENT_RAWKEYDOWN;
  if (event->state & GDK_SHIFT_MASK) key.modifiers |= EVENTFLAG_SHIFT_DOWN;
  if (event->state & GDK_CONTROL_MASK) key.modifiers |= EVENTFLAG_CONTROL_DOWN;
  if (event->state & GDK_MOD1_MASK) key.modifiers |= EVENTFLAG_ALT_DOWN;
  if (event->state & (GDK_SUPER_MASK | GDK_META_MASK)) {
    key.modifiers |= EVENTFLAG_COMMAND_DOWN;
  }
  key.native_key_code = event->keyval;
  key.hardware_key_code = event->hardware_keycode;
  return key;
}

}  // namespace webkit
}  // namespace engine
