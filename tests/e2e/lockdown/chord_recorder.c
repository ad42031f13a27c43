/* Stands in for a desktop's shortcut daemon: holds passive grabs on the root
 * window for the chords a desktop binds and writes one line per chord it
 * receives. It also writes every change of the root's _NET_ACTIVE_WINDOW, so
 * that a test sees a window being activated even when the kiosk takes the
 * focus back at once, and every window mapped on the root, so that it sees a
 * menu or a window that shows only for a moment.
 *
 * Usage: chord_recorder OUTPUT_FILE
 * Lines: "grab-failed NAME" for a chord another client holds, then "ready";
 * then "chord NAME" (NAME as xdotool writes the chord), "active 0xWINDOW",
 * "map 0xWINDOW" (with " override-redirect" for a menu or a tooltip, which no
 * window manager frames) and "mark N" (the test's value of the root property
 * _LUMORA_TEST_MARK) as they come. Ends on SIGTERM or when the X server goes
 * away. */

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <stdio.h>

struct chord {
  const char* name;
  KeySym keysym;
  unsigned int modifiers;
  KeyCode keycode;
};

/* Alt+Print arrives as the Print key's keycode with Mod1 (its keysym is then
 * often Sys_Req), so every chord is grabbed by keycode. */
static struct chord chords[] = {
    {"alt+Tab", XK_Tab, Mod1Mask, 0},
    {"super", XK_Super_L, 0, 0},
    {"Print", XK_Print, 0, 0},
    {"shift+Print", XK_Print, ShiftMask, 0},
    {"alt+Print", XK_Print, Mod1Mask, 0},
    {"ctrl+Print", XK_Print, ControlMask, 0},
    {"ctrl+alt+t", XK_t, ControlMask | Mod1Mask, 0},
    {"alt+F4", XK_F4, Mod1Mask, 0},
};
enum { kChordCount = sizeof(chords) / sizeof(chords[0]) };

static int grab_failed;

static int on_error(Display* display, XErrorEvent* error) {
  if (error->error_code == BadAccess) {
    grab_failed = 1;
    return 0;
  }
  char text[256];
  XGetErrorText(display, error->error_code, text, sizeof text);
  fprintf(stderr, "chord_recorder: X error: %s\n", text);
  return 0;
}

static unsigned int num_lock_mask(Display* display) {
  KeyCode num_lock = XKeysymToKeycode(display, XK_Num_Lock);
  XModifierKeymap* map = XGetModifierMapping(display);
  unsigned int mask = 0;
  for (int modifier = 0; modifier < 8 && num_lock; ++modifier) {
    for (int i = 0; i < map->max_keypermod; ++i) {
      if (map->modifiermap[modifier * map->max_keypermod + i] == num_lock) {
        mask = 1u << modifier;
      }
    }
  }
  XFreeModifiermap(map);
  return mask;
}

/* One 32-bit value of a root property; 0 when it is absent. */
static unsigned long root_value(Display* display, Window root, Atom property,
                                Atom type) {
  Atom actual;
  int format;
  unsigned long count, after;
  unsigned char* data = NULL;
  unsigned long value = 0;
  if (XGetWindowProperty(display, root, property, 0, 1, False, type, &actual,
                         &format, &count, &after, &data) == Success &&
      data && count == 1 && format == 32) {
    value = *(unsigned long*)data;
  }
  if (data) XFree(data);
  return value;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: chord_recorder OUTPUT_FILE\n");
    return 2;
  }
  FILE* out = fopen(argv[1], "a");
  if (!out) {
    perror(argv[1]);
    return 1;
  }
  /* The test reads the file while this runs: every line as soon as it is
   * written. */
  setvbuf(out, NULL, _IOLBF, 0);
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "chord_recorder: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(on_error);
  Window root = DefaultRootWindow(display);
  unsigned int num_lock = num_lock_mask(display);
  unsigned int locks[] = {0, LockMask, num_lock, LockMask | num_lock};
  unsigned int ignored = LockMask | num_lock;

  for (int c = 0; c < kChordCount; ++c) {
    chords[c].keycode = XKeysymToKeycode(display, chords[c].keysym);
    grab_failed = !chords[c].keycode;
    for (int l = 0; l < 4 && chords[c].keycode; ++l) {
      XGrabKey(display, chords[c].keycode, chords[c].modifiers | locks[l], root,
               False, GrabModeAsync, GrabModeAsync);
    }
    XSync(display, False);
    if (grab_failed) fprintf(out, "grab-failed %s\n", chords[c].name);
  }

  Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  Atom mark = XInternAtom(display, "_LUMORA_TEST_MARK", False);
  /* Selecting substructure notification (not redirection) leaves the
   * window manager its own. */
  XSelectInput(display, root, PropertyChangeMask | SubstructureNotifyMask);
  XSync(display, False);
  fprintf(out, "ready\n");

  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == KeyPress) {
      unsigned int state = event.xkey.state & ~ignored;
      const char* name = NULL;
      for (int c = 0; c < kChordCount && !name; ++c) {
        if (chords[c].keycode == event.xkey.keycode &&
            chords[c].modifiers == state) {
          name = chords[c].name;
        }
      }
      if (name) {
        fprintf(out, "chord %s\n", name);
      } else {
        fprintf(out, "chord other keycode=%u state=0x%x\n", event.xkey.keycode,
                event.xkey.state);
      }
    } else if (event.type == PropertyNotify && event.xproperty.atom == active) {
      fprintf(out, "active 0x%lx\n",
              root_value(display, root, active, XA_WINDOW));
    } else if (event.type == MapNotify && event.xmap.event == root) {
      fprintf(out, "map 0x%lx%s\n", event.xmap.window,
              event.xmap.override_redirect ? " override-redirect" : "");
    } else if (event.type == PropertyNotify && event.xproperty.atom == mark) {
      /* Everything the server sent before the mark has been written. */
      fprintf(out, "mark %lu\n", root_value(display, root, mark, XA_CARDINAL));
    }
  }
}
