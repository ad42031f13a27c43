/* Another program's active keyboard grab, as a screen locker or a
 * remote-control tool holds one: grabs the keyboard on the root window and
 * prints "grabbed" (or "grab-failed N"), releases it on a line on standard
 * input and prints "released", and ends at the end of its input. A test
 * tool only. */
#include <X11/Xlib.h>
#include <stdio.h>

int main(void) {
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  int status = XGrabKeyboard(display, DefaultRootWindow(display), False,
                             GrabModeAsync, GrabModeAsync, CurrentTime);
  if (status != GrabSuccess) {
    printf("grab-failed %d\n", status);
    return 1;
  }
  printf("grabbed\n");
  fflush(stdout);
  char line[64];
  if (fgets(line, sizeof line, stdin)) {
    XUngrabKeyboard(display, CurrentTime);
    XSync(display, False);
    printf("released\n");
    fflush(stdout);
    while (fgets(line, sizeof line, stdin)) {
    }
  }
  XCloseDisplay(display);
  return 0;
}
