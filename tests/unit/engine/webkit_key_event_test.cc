#include "engine/webkit/webkit_key_event.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

namespace engine {
namespace webkit {
namespace {

GdkEventKey GdkKey(GdkEventType type, guint keyval, guint state) {
  GdkEventKey event = {};
  event.type = type;
  event.keyval = keyval;
  event.state = state;
  event.hardware_keycode = 107;
  return event;
}

struct KeyCase {
  guint keyval;
  guint state;
  int windows_key_code;
  uint32_t modifiers;
};

class ToKeyEventTest : public testing::TestWithParam<KeyCase> {};

TEST_P(ToKeyEventTest, MapsKeyAndModifiers) {
  GdkEventKey press =
      GdkKey(GDK_KEY_PRESS, GetParam().keyval, GetParam().state);
  KeyEvent key = ToKeyEvent(&press);
  EXPECT_EQ(KEYEVENT_RAWKEYDOWN, key.type);
  EXPECT_EQ(GetParam().windows_key_code, key.windows_key_code);
  EXPECT_EQ(GetParam().modifiers, key.modifiers);
  EXPECT_EQ(GetParam().keyval, key.native_key_code);
  EXPECT_EQ(107u, key.hardware_key_code);

  GdkEventKey release =
      GdkKey(GDK_KEY_RELEASE, GetParam().keyval, GetParam().state);
  EXPECT_EQ(KEYEVENT_KEYUP, ToKeyEvent(&release).type);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ToKeyEventTest,
    testing::Values(
        // Shift+Super+3 is the screenshot chord: Super is Command.
        KeyCase{GDK_KEY_numbersign, GDK_SHIFT_MASK | GDK_SUPER_MASK,
                VKEY_UNKNOWN, EVENTFLAG_SHIFT_DOWN | EVENTFLAG_COMMAND_DOWN},
        KeyCase{GDK_KEY_3, GDK_META_MASK, VKEY_0 + 3, EVENTFLAG_COMMAND_DOWN},
        KeyCase{GDK_KEY_Print, 0, VKEY_SNAPSHOT, EVENTFLAG_NONE},
        // Alt+Print arrives as Sys_Req on most layouts.
        KeyCase{GDK_KEY_Sys_Req, GDK_MOD1_MASK, VKEY_SNAPSHOT,
                EVENTFLAG_ALT_DOWN},
        KeyCase{GDK_KEY_Print, GDK_CONTROL_MASK, VKEY_SNAPSHOT,
                EVENTFLAG_CONTROL_DOWN},
        KeyCase{GDK_KEY_q, GDK_CONTROL_MASK, VKEY_A + 16,
                EVENTFLAG_CONTROL_DOWN},
        KeyCase{GDK_KEY_Q, GDK_SHIFT_MASK, VKEY_A + 16, EVENTFLAG_SHIFT_DOWN},
        KeyCase{GDK_KEY_F12, 0, VKEY_F1 + 11, EVENTFLAG_NONE},
        KeyCase{GDK_KEY_KP_7, 0, VKEY_NUMPAD0 + 7, EVENTFLAG_NONE},
        KeyCase{GDK_KEY_Super_L, 0, VKEY_LWIN, EVENTFLAG_NONE},
        KeyCase{GDK_KEY_ISO_Left_Tab, GDK_SHIFT_MASK, VKEY_TAB,
                EVENTFLAG_SHIFT_DOWN},
        KeyCase{GDK_KEY_eacute, 0, VKEY_UNKNOWN, EVENTFLAG_NONE}));

}  // namespace
}  // namespace webkit
}  // namespace engine
