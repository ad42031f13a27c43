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

// Windows virtual-key codes, the platform-neutral key numbers of
// KeyEvent::windows_key_code. Keys without one report VKEY_UNKNOWN.
enum KeyboardCode {
  VKEY_UNKNOWN = 0,
  VKEY_BACK = 0x08,
  VKEY_TAB = 0x09,
  VKEY_RETURN = 0x0D,
  VKEY_SHIFT = 0x10,
  VKEY_CONTROL = 0x11,
  VKEY_MENU = 0x12,  // Alt
  VKEY_PAUSE = 0x13,
  VKEY_CAPITAL = 0x14,
  VKEY_ESCAPE = 0x1B,
  VKEY_SPACE = 0x20,
  VKEY_PRIOR = 0x21,
  VKEY_NEXT = 0x22,
  VKEY_END = 0x23,
  VKEY_HOME = 0x24,
  VKEY_LEFT = 0x25,
  VKEY_UP = 0x26,
  VKEY_RIGHT = 0x27,
  VKEY_DOWN = 0x28,
  VKEY_SNAPSHOT = 0x2C,  // Print Screen
  VKEY_INSERT = 0x2D,
  VKEY_DELETE = 0x2E,
  VKEY_0 = 0x30,  // to VKEY_0 + 9
  VKEY_A = 0x41,  // to VKEY_A + 25
  VKEY_LWIN = 0x5B,
  VKEY_RWIN = 0x5C,
  VKEY_APPS = 0x5D,
  VKEY_NUMPAD0 = 0x60,  // to VKEY_NUMPAD0 + 9
  VKEY_F1 = 0x70,       // to VKEY_F1 + 23
};

// A key event before the page sees it. `native_key_code` is the GDK key
// value; `os_event` in the handler is the GdkEvent*.
struct KeyEvent {
  KeyEventType type = KEYEVENT_RAWKEYDOWN;
  uint32_t modifiers = EVENTFLAG_NONE;
  int windows_key_code = VKEY_UNKNOWN;
  uint32_t native_key_code = 0;
  uint32_t hardware_key_code = 0;
};

using OsEvent = void*;

}  // namespace engine

#endif  // ENGINE_KEY_EVENT_H_
