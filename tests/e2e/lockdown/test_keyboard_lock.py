"""The keyboard lock and the focus on an X11 desktop: while another program
holds the keyboard the kiosk cannot grab it, so the page stays covered with
an explanation until the grab is released; when another window is
activated, the page is covered for the moment until the kiosk has the focus
again. Seen from outside: the kiosk's log and the screen's pixels."""

import os
import subprocess
import unittest

from desktop import Desktop, is_locked_down, run, screen_pixel, windows_of
from lumora_e2e import BUILD_DIR, DEFAULT_TIMEOUT, KioskTestCase, wait_until

HOLDER = os.path.join(BUILD_DIR, "tests", "e2e", "lockdown", "keyboard_holder")

PAGE = """<!doctype html>
<html style="background: #f00"><head><title>red page</title></head>
<body></body></html>"""

# A corner of the screen: the cover's explanation is centred, far from it.
CORNER = (20, 20)


def shows_red():
    red, green, blue = screen_pixel(*CORNER)
    return red > 200 and green < 60 and blue < 60


def shows_white():
    return all(channel > 240 for channel in screen_pixel(*CORNER))


class KeyboardLockTest(KioskTestCase):

    def setUp(self):
        super().setUp()
        self.desktop = Desktop(self.root)
        self.addCleanup(self.desktop.close)

    def _start_kiosk(self):
        kiosk = self.start(pages={"bootstrap.html": PAGE})
        kiosk.wait_for_log(r"enter AAC mode: \d+$")
        kiosk.wait_for_title("red page")
        windows = wait_until(lambda: windows_of(kiosk.process.pid))
        self.assertEqual(1, len(windows), windows)
        return kiosk, windows[0]

    def _hold_keyboard(self):
        holder = subprocess.Popen([HOLDER], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, text=True)
        def end():
            holder.stdin.close()
            holder.wait(DEFAULT_TIMEOUT)
        self.addCleanup(end)
        self.assertEqual("grabbed", holder.stdout.readline().strip())
        return holder

    def test_a_keyboard_held_elsewhere_keeps_the_page_covered_until_freed(self):
        holder = self._hold_keyboard()
        kiosk, window = self._start_kiosk()
        not_held = (r"Keyboard lock not held: another program holds the "
                    r"keyboard \(GDK_GRAB_ALREADY_GRABBED\)$")
        first = kiosk.wait_for_log(not_held)
        self.assertTrue(wait_until(lambda: is_locked_down(window)))
        self.assertTrue(wait_until(shows_white, interval=0.2),
                        screen_pixel(*CORNER))

        holder.stdin.write("release\n")
        holder.stdin.flush()
        self.assertEqual("released", holder.stdout.readline().strip())
        kiosk.wait_for_log(r"Keyboard lock held$", start=first)
        self.assertTrue(wait_until(shows_red, interval=0.2),
                        screen_pixel(*CORNER))
        # Tried again on a timer, logged once.
        self.assertEqual(1, kiosk.count_log(not_held))
        self.assertEqual(0, kiosk.terminate())

    def test_another_window_activated_covers_the_page_while_it_is_away(self):
        kiosk, window = self._start_kiosk()
        held = kiosk.wait_for_log(r"Keyboard lock held$")
        self.assertTrue(wait_until(lambda: is_locked_down(window)))
        self.assertTrue(wait_until(shows_red, interval=0.2))

        run(["xdotool", "windowactivate", str(self.desktop.other)])
        lost = kiosk.wait_for_log(
            r"The kiosk lost the focus to another window$", start=held)
        kiosk.wait_for_log(r"The kiosk has the focus again$", start=lost)
        self.assertTrue(wait_until(lambda: is_locked_down(window)))
        self.assertTrue(wait_until(shows_red, interval=0.2),
                        screen_pixel(*CORNER))
        self.assertEqual(0, kiosk.terminate())


if __name__ == "__main__":
    unittest.main()
