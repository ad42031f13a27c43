#ifndef ENGINE_KEY_EVENT_H_
#define ENGINE_KEY_EVENT_H_

#include <cstdint>

namespace engine {

enum KeyEventType {
  KEYEVENT_RAWKEYDOWN,
  KEYEVENT_KEYUP,
};

enum EventFlags {
  EVENTFLAG_NONE = 0,
  EVENTFLAG_SHIFT_DOWN = 1 << 1,
  EVENTFLAG_CONTROL_DOWN = 1 << 2,
  EVENTFLAG_ALT_DOWN = 1 << 3,
  EVENTFLAG_COMMAND_DOWN = 1 << 7,
};

// A key event before the page sees it. `native_key_code` is the GDK key
// value; `os_event` in the handler is the GdkEvent*.
struct KeyEvent {
  KeyEventType type = KEYEVENT_RAWKEYDOWN;
  uint32_t modifiers = EVENTFLAG_NONE;
  uint32_t native_key_code = 0;
  uint32_t hardware_key_code = 0;
};

using OsEvent = void*;

}  // namespace engine

#endif  // ENGINE_KEY_EVENT_H_
