/*
 * Translates a GDK key event into the engine's KeyEvent. ToKeyEvent copies the type, modifiers and
 * raw codes, and gets the virtual key code from KeyboardCodeFromKeyval, which maps contiguous
 * ranges by offset and other keys one by one.
 */
#include "engine/webkit/webkit_key_event.h"

#include <gdk/gdkkeysyms.h>

namespace engine {
namespace webkit {
namespace {

int KeyboardCodeFromKeyval(guint keyval) {
  if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) {
    // The offset works because both sets of codes run in alphabetical order: GDK_KEY_c gives
    // VKEY_A + 2.
    return VKEY_A + static_cast<int>(keyval - GDK_KEY_a);
  }
  // Capitals give the same codes as small letters, as the code names a key and not a character.
  // Shift is reported in the modifiers.
  if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) {
    return VKEY_A + static_cast<int>(keyval - GDK_KEY_A);
  }
  if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) {
    return VKEY_0 + static_cast<int>(keyval - GDK_KEY_0);
  }
  // Keypad digits keep codes of their own, while keypad Enter below shares VKEY_RETURN.
  if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9) {
    return VKEY_NUMPAD0 + static_cast<int>(keyval - GDK_KEY_KP_0);
  }
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24) {
    return VKEY_F1 + static_cast<int>(keyval - GDK_KEY_F1);
  }
  switch (keyval) {
    case GDK_KEY_BackSpace:
      return VKEY_BACK;
    case GDK_KEY_Tab:
    // Shift+Tab usually arrives as this keyval, not as GDK_KEY_Tab.
    case GDK_KEY_ISO_Left_Tab:
      return VKEY_TAB;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
      return VKEY_RETURN;
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R:
      return VKEY_SHIFT;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R:
      return VKEY_CONTROL;
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R:
      return VKEY_MENU;
    case GDK_KEY_Pause:
      return VKEY_PAUSE;
    case GDK_KEY_Caps_Lock:
      return VKEY_CAPITAL;
    case GDK_KEY_Escape:
      return VKEY_ESCAPE;
    case GDK_KEY_space:
      return VKEY_SPACE;
    case GDK_KEY_Page_Up:
      return VKEY_PRIOR;
    case GDK_KEY_Page_Down:
      return VKEY_NEXT;
    case GDK_KEY_End:
      return VKEY_END;
    case GDK_KEY_Home:
      return VKEY_HOME;
    case GDK_KEY_Left:
      return VKEY_LEFT;
    case GDK_KEY_Up:
      return VKEY_UP;
    case GDK_KEY_Right:
      return VKEY_RIGHT;
    case GDK_KEY_Down:
      return VKEY_DOWN;
    // With Alt held, most layouts turn Print into Sys_Req.
    case GDK_KEY_Print:
    case GDK_KEY_Sys_Req:
      return VKEY_SNAPSHOT;
    case GDK_KEY_Insert:
      return VKEY_INSERT;
    case GDK_KEY_Delete:
      return VKEY_DELETE;
    case GDK_KEY_Super_L:
      return VKEY_LWIN;
    case GDK_KEY_Super_R:
      return VKEY_RWIN;
    case GDK_KEY_Menu:
      return VKEY_APPS;
    default:
      // Keyvals without a mapping, punctuation among them, end here; native_key_code still tells
      // them apart.
      return VKEY_UNKNOWN;
  }
}

}  // namespace

KeyEvent ToKeyEvent(const GdkEventKey* event) {
  KeyEvent key;
  // Any event that is not a release counts as a press.
  key.type =
      event->type == GDK_KEY_RELEASE ? KEYEVENT_KEYUP : KEYEVENT_RAWKEYDOWN;
  if (event->state & GDK_SHIFT_MASK) key.modifiers |= EVENTFLAG_SHIFT_DOWN;
  if (event->state & GDK_CONTROL_MASK) key.modifiers |= EVENTFLAG_CONTROL_DOWN;
  // Alt is normally bound to Mod1.
  if (event->state & GDK_MOD1_MASK) key.modifiers |= EVENTFLAG_ALT_DOWN;
  // Super is the Command key of other desktops.
  if (event->state & (GDK_SUPER_MASK | GDK_META_MASK)) {
    key.modifiers |= EVENTFLAG_COMMAND_DOWN;
  }
  key.windows_key_code = KeyboardCodeFromKeyval(event->keyval);
  // The keyval depends on layout and modifiers, whereas the hardware code names the physical key.
  key.native_key_code = event->keyval;
  key.hardware_key_code = event->hardware_keycode;
  return key;
}

}  // namespace webkit
}  // namespace engine
