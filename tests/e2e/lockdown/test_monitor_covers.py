"""Several monitors, under Xorg's dummy driver with openbox: the kiosk goes
full screen on the primary monitor and puts a cover on every other one; a
click and wheel events on a covered monitor reach no other program and
leave the keyboard with the kiosk; a monitor switched on during the test
gets a cover, one switched off loses it; after the kiosk ends, no cover is
left. An allowed application's window shows over the covers and takes
clicks there, while other windows stay hidden. The permission sheet shows
on the primary monitor too."""

import os
import re
import subprocess
import unittest

from desktop import (AssistiveTool, Desktop, active_window, client_list,
                     geometry, key, run, screen_pixel, stacking_order,
                     window_name, windows_of, wm_state)
from lumora_e2e import DEFAULT_TIMEOUT, KioskTestCase, app_dir_of, wait_until

COVER_TITLE = "Lumora monitor cover"
MODE = "1280x800"
# Where the outputs lie once switched on, left to right.
LEFT = (0, 0, 1280, 800)  # DUMMY0
MIDDLE = (1280, 0, 1280, 800)  # DUMMY1, the primary one
RIGHT = (2560, 0, 1280, 800)  # DUMMY2

# The window manager focuses and raises a window clicked on, as a
# desktop's does; openbox binds no keys (the kiosk's grab is not tried here).
OPENBOX_CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard></keyboard>
  <mouse>
    <context name="Client">
      <mousebind button="Left" action="Press">
        <action name="Focus"/><action name="Raise"/>
      </mousebind>
    </context>
  </mouse>
</openbox_config>
"""

# The keys the page receives, in its title.
PAGE = """<!doctype html>
<html><head><title>keys:</title></head><body><script>
addEventListener("keydown", function (e) {
  e.preventDefault();
  document.title += e.key;
});
</script></body></html>"""


def xrandr(*args):
    run(["xrandr", *args])


def switch_on(output, right_of, *more):
    # The server looks at its outputs again on a query; GDK counts the new
    # monitor only then.
    xrandr("--output", output, "--mode", MODE, "--right-of", right_of, *more)
    xrandr("-q")


def monitors():
    """The areas of the monitors that RandR lists."""
    text = subprocess.run(["xrandr", "--listmonitors"], capture_output=True,
                          text=True, timeout=30).stdout
    return sorted((int(x), int(y), int(w), int(h)) for w, h, x, y in
                  re.findall(r" (\d+)/\d+x(\d+)/\d+\+(\d+)\+(\d+) ", text))


def fills(window, area):
    """`window` is full screen on the monitor at `area`."""
    shape = geometry(window)
    return (shape is not None and shape[4] == "IsViewable" and
            tuple(shape[:4]) == area and "FULLSCREEN" in wm_state(window))


class EventRecorder:
    """An xev window at 100,100 on the left monitor, which writes every
    button event it receives (wheel steps are buttons 4 and 5)."""

    def __init__(self, folder):
        self.path = os.path.join(folder, "xev.log")
        self._output = open(self.path, "w", encoding="utf-8")
        self._process = subprocess.Popen(
            ["xev", "-geometry", "400x300+100+100", "-name", "event-recorder",
             "-event", "button", "-event", "property"],
            stdout=self._output, stderr=subprocess.STDOUT)
        self.window = wait_until(lambda: next(
            (w for w in client_list() if window_name(w) == "event-recorder"),
            None))
        if not self.window:
            raise AssertionError("no xev window")
        self._marks = 0

    def buttons(self):
        """The buttons of the presses received so far."""
        with open(self.path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        return [int(b) for b in re.findall(
            r"^ButtonPress event.*\n.*\n.*button (\d+)", text, re.MULTILINE)]

    def settle(self):
        """Returns once xev has written every event the X server sent it
        before this call: a property change on its window comes after
        them."""
        self._marks += 1
        run(["xprop", "-id", str(self.window), "-f", "_LUMORA_TEST_MARK",
             "32c", "-set", "_LUMORA_TEST_MARK", str(self._marks)])
        def marked():
            with open(self.path, encoding="utf-8", errors="replace") as f:
                return f.read().count("(_LUMORA_TEST_MARK)") >= self._marks
        if not wait_until(marked):
            raise AssertionError("xev never saw the mark")

    def close(self):
        self._process.terminate()
        self._process.wait(DEFAULT_TIMEOUT)
        self._output.close()


def click_and_scroll(x, y):
    run(["xdotool", "mousemove", str(x), str(y), "click", "1", "click", "4",
         "click", "5"])


class MonitorCoversTest(KioskTestCase):

    @classmethod
    def setUpClass(cls):
        for output in ("DUMMY1", "DUMMY2"):
            xrandr("--addmode", output, MODE)

    def setUp(self):
        super().setUp()
        # Two monitors, the second one primary, before anything is placed.
        xrandr("--output", "DUMMY2", "--off")
        switch_on("DUMMY1", "DUMMY0", "--primary")
        self.assertTrue(wait_until(lambda: monitors() == [LEFT, MIDDLE]),
                        monitors())
        self.desktop = Desktop(self.root, OPENBOX_CONFIG)
        self.addCleanup(self.desktop.close)

    def _kiosk_windows(self, kiosk):
        """The kiosk's main window (None before it shows) and its covers."""
        windows = windows_of(kiosk.process.pid)
        covers = [w for w in windows if window_name(w) == COVER_TITLE]
        main = next((w for w in windows if w not in covers), None)
        return main, covers

    def _wait_for_layout(self, kiosk, covered, kiosk_active=True):
        """Waits until the kiosk is full screen on the middle monitor (and
        the active window, unless not `kiosk_active`), with one cover full
        screen on each area of `covered`; returns the main window and the
        covers by area."""
        def laid_out():
            main, covers = self._kiosk_windows(kiosk)
            by_area = {tuple(geometry(c)[:4]): c for c in covers
                       if geometry(c) is not None}
            return (main is not None and
                    (active_window() == main or not kiosk_active) and
                    fills(main, MIDDLE) and len(covers) == len(covered) and
                    set(by_area) == set(covered) and
                    all(fills(c, a) and "ABOVE" in wm_state(c)
                        for a, c in by_area.items()))
        if not wait_until(laid_out):
            main, covers = self._kiosk_windows(kiosk)
            self.fail(f"not laid out with covers on {covered}: main {main} "
                      f"at {main and geometry(main)} "
                      f"{main and sorted(wm_state(main))}, active "
                      f"{active_window()}, covers "
                      f"{[(c, geometry(c), sorted(wm_state(c))) for c in covers]}"
                      f"; log:\n{kiosk.log_text()}")
        main, covers = self._kiosk_windows(kiosk)
        return main, {tuple(geometry(c)[:4]): c for c in covers}

    def test_covers_follow_the_monitors_and_go_with_the_kiosk(self):
        recorder = EventRecorder(self.root)
        self.addCleanup(recorder.close)
        x, y, width, height, _ = geometry(recorder.window)
        self.assertLessEqual(x + width, LEFT[2])
        self.assertTrue(x < 300 < x + width and y < 300 < y + height)

        kiosk = self.start(pages={"bootstrap.html": PAGE})
        kiosk.wait_for_log(r"enter AAC mode: \d+$")
        kiosk.wait_for_title("keys:")  # the page listens
        main, covers = self._wait_for_layout(kiosk, [LEFT])
        left_cover = covers[LEFT]
        # Above the other program's window on that monitor.
        stack = stacking_order()
        self.assertGreater(stack.index(left_cover),
                           stack.index(recorder.window))
        self.assertEqual(1, kiosk.count_log(r"\] Monitor covers: 1$"))

        # A click and the wheel over the other program's window.
        click_and_scroll(300, 300)
        recorder.settle()
        self.assertEqual([], recorder.buttons())
        # The keyboard is still the kiosk's.
        key("a")
        kiosk.wait_for_title("keys:a")
        self._wait_for_layout(kiosk, [LEFT])

        switch_on("DUMMY2", "DUMMY1")
        _, covers = self._wait_for_layout(kiosk, [LEFT, RIGHT])
        self.assertEqual(left_cover, covers[LEFT])
        right_cover = covers[RIGHT]
        kiosk.wait_for_log(r"\] Monitor covers: 2$")

        xrandr("--output", "DUMMY2", "--off")
        self._wait_for_layout(kiosk, [LEFT])
        self.assertIsNone(geometry(right_cover))
        kiosk.wait_for_log(r"\] Monitor covers: 1$",
                           start=kiosk.wait_for_log(r"Monitor covers: 2$"))
        key("b")
        kiosk.wait_for_title("keys:ab")

        key("ctrl+q")
        self.assertEqual(0, kiosk.wait())
        self.assertEqual(1, kiosk.count_log(r"\] Monitor covers: 0$"))
        self.assertIsNone(geometry(left_cover))
        self.assertEqual([], [w for w in client_list()
                              if window_name(w) == COVER_TITLE])
        # The same click reaches the other program now.
        click_and_scroll(300, 300)
        recorder.settle()
        self.assertEqual([1, 4, 5], recorder.buttons())

    def _wait_until_shown_over(self, window, cover, area):
        """Waits until `window` lies on the monitor at `area`, above its
        `cover` in the window manager's stacking order, and the screen
        shows it rather than the black cover."""
        def shown():
            shape = geometry(window)
            stack = stacking_order()
            if not (shape and area[0] <= shape[0] < area[0] + area[2] and
                    window in stack and cover in stack and
                    stack.index(window) > stack.index(cover)):
                return False
            return max(screen_pixel(shape[0] + shape[2] // 2,
                                    shape[1] + shape[3] // 2)) > 100
        if not wait_until(shown):
            self.fail(f"{window} at {geometry(window)} is not shown over the "
                      f"cover {cover}: stacking {stacking_order()}")

    def test_allowed_tools_show_over_the_covers_and_take_clicks(self):
        # Not on the list: stays under the cover of the left monitor.
        recorder = EventRecorder(self.root)
        self.addCleanup(recorder.close)
        # On the list: started before the kiosk on the monitor it covers.
        magnifier = AssistiveTool("lumora-test-magnifier", 700)
        self.addCleanup(magnifier.close)
        home = self.make_home()
        os.makedirs(app_dir_of(home))
        with open(os.path.join(app_dir_of(home), "config.ini"), "w",
                  encoding="utf-8") as f:
            f.write("[AACWhitelist]\n"
                    "ApplicationIds=lumora-test-keyboard,lumora-test-magnifier\n")
        kiosk = self.start(pages={"bootstrap.html": PAGE}, home=home)
        kiosk.wait_for_log(r"enter AAC mode: \d+$")
        kiosk.wait_for_title("keys:")
        kiosk.wait_for_log(r"Allowed application window: lumora-test-magnifier$")
        covered = [LEFT]
        main, covers = self._wait_for_layout(kiosk, covered)
        self._wait_until_shown_over(magnifier.window, covers[LEFT], LEFT)
        # Opened on the kiosk's monitor, then moved to covered ones.
        keyboard = AssistiveTool("lumora-test-keyboard", MIDDLE[0] + 100, "abc")
        self.addCleanup(keyboard.close)
        kiosk.wait_for_log(r"Allowed application window: lumora-test-keyboard$")
        self.assertTrue(wait_until(
            lambda: stacking_order().index(keyboard.window) >
            stacking_order().index(main)), stacking_order())

        def type_on(area, typed):
            """Moves the keyboard onto the monitor at `area`, which has a
            cover, and clicks its button, which types into the page."""
            run(["xdotool", "windowmove", str(keyboard.window),
                 str(area[0] + 700), "300"])
            _, covers = self._wait_for_layout(kiosk, covered,
                                              kiosk_active=False)
            self._wait_until_shown_over(keyboard.window, covers[area], area)
            run(["xdotool", "mousemove", "--window", str(keyboard.window),
                 "100", "50", "click", "1"])
            kiosk.wait_for_title(typed)

        type_on(LEFT, "keys:abc")
        # While the keyboard has the focus on the covered monitor, a window
        # not on the list that asks to be kept above stays under the cover
        # and gets no click; the click on the cover leaves the allowed
        # windows over it.
        self.assertTrue(wait_until(lambda: active_window() == keyboard.window))
        run(["wmctrl", "-i", "-r", hex(recorder.window), "-b", "add,above"])
        self.desktop.sync_window_manager()
        _, covers = self._wait_for_layout(kiosk, covered, kiosk_active=False)
        stack = stacking_order()
        self.assertLess(stack.index(recorder.window), stack.index(covers[LEFT]))
        click_and_scroll(300, 300)
        recorder.settle()
        self.assertEqual([], recorder.buttons())
        self.assertEqual((0, 0, 0), screen_pixel(300, 300))
        for tool in (magnifier, keyboard):
            self._wait_until_shown_over(tool.window, covers[LEFT], LEFT)

        # Back to the page; a monitor switched on then gets a new cover,
        # which the keyboard is shown over too.
        run(["xdotool", "mousemove", str(MIDDLE[0] + 640), "400", "click", "1"])
        self.assertTrue(wait_until(lambda: active_window() == main))
        switch_on("DUMMY2", "DUMMY1")
        covered = [LEFT, RIGHT]
        _, covers = self._wait_for_layout(kiosk, covered)
        self._wait_until_shown_over(magnifier.window, covers[LEFT], LEFT)
        type_on(RIGHT, "keys:abcabc")
        type_on(LEFT, "keys:abcabcabc")
        click_and_scroll(300, 300)
        recorder.settle()
        self.assertEqual([], recorder.buttons())
        self.assertEqual(0, kiosk.terminate())

    def test_permission_sheet_shows_on_the_primary_monitor(self):
        # The pointer and the active window on the other monitor, where a
        # window manager may place new windows.
        recorder = EventRecorder(self.root)
        self.addCleanup(recorder.close)
        run(["xdotool", "mousemove", "300", "300"])
        run(["xdotool", "windowactivate", str(recorder.window)])
        self.assertTrue(wait_until(lambda: active_window() == recorder.window))
        home = self.make_home()
        # A Desktop folder that even root cannot list holds the kiosk at the
        # sheet.
        with open(os.path.join(home, "Desktop"), "w", encoding="utf-8") as f:
            f.write("not a folder")
        kiosk = self.start(pages={"bootstrap.html": PAGE}, home=home)
        kiosk.wait_for_log(r"Permission sheet shown: ")

        def sheet_on_the_primary_monitor():
            sheet = next((w for w in windows_of(kiosk.process.pid)
                          if window_name(w) == "Lumora"), None)
            shape = sheet and geometry(sheet)
            return (shape is not None and shape[4] == "IsViewable" and
                    MIDDLE[0] <= shape[0] and
                    shape[0] + shape[2] <= MIDDLE[0] + MIDDLE[2])
        if not wait_until(sheet_on_the_primary_monitor):
            self.fail(f"the sheet is not on the primary monitor: "
                      f"{[(w, window_name(w), geometry(w)) for w in windows_of(kiosk.process.pid)]}")
        self.assertEqual(0, kiosk.terminate())


if __name__ == "__main__":
    unittest.main()
