"""The permission sheet before the lockdown, under a real window manager:
a Desktop folder that cannot be listed holds the kiosk at the sheet until
"Validate Permission" finds it readable; "Exit Lumora" and SIGTERM end the
program without locking down."""

import os
import re
import unittest

from desktop import (Desktop, active_window, is_locked_down, key, run,
                     window_name, windows_of, wm_state)
from lumora_e2e import KioskTestCase, wait_until

# Titled apart from the sheet, whose title is "Lumora".
PAGE = """<!doctype html>
<html><head><title>test page</title></head><body>test page</body></html>"""

TEXT = ('Following permission are not granted:\n Desktop Folder\n\n'
        ' Click "Validate Permission" button when permissions were granted.')
BUTTONS = ['"Validate Permission"', '"Open Files and Folders Dialog"',
           '"Exit Lumora"']

# The sheet's log line; its text spans several lines of the log.
SHOWN = re.compile(r'Permission sheet shown: "Lumora"; buttons: (.*); '
                   r'text: (.*?)(?=\n\[|\Z)', re.DOTALL)


class PermissionSheetTest(KioskTestCase):

    def setUp(self):
        super().setUp()
        self.desktop = Desktop(self.root)
        self.addCleanup(self.desktop.close)

    def _start_at_the_sheet(self):
        """A kiosk whose Desktop folder is a regular file (which even root
        cannot list), held at the sheet; returns it, the Desktop path and
        its main window and the sheet's."""
        home = self.make_home()
        desktop_folder = os.path.join(home, "Desktop")
        with open(desktop_folder, "w", encoding="utf-8") as f:
            f.write("not a folder")
        # The harness points XDG_CONFIG_HOME into the fresh HOME, so no
        # user-dirs.dirs moves the Desktop folder elsewhere.
        kiosk = self.start(pages={"bootstrap.html": PAGE}, home=home)
        sheet = self._focus_sheet(kiosk, 1)
        main = next(w for w in windows_of(kiosk.process.pid) if w != sheet)

        match = SHOWN.search(kiosk.log_text())
        self.assertIsNotNone(match, kiosk.log_text())
        self.assertEqual(", ".join(BUTTONS), match.group(1))
        self.assertEqual(TEXT, match.group(2).replace("\\n", "\n"))

        # Not locked down: no session, not full screen, and the desktop's
        # chords still reach the desktop.
        self.assertEqual(0, kiosk.count_log(r"enter AAC mode"))
        self.assertNotIn("FULLSCREEN", wm_state(main))
        recorder = self.desktop.recorder
        start = recorder.position()
        key("alt+Tab")
        self.assertTrue(recorder.wait_for_chord("alt+Tab", start))
        return kiosk, desktop_folder, main, sheet

    def _focus_sheet(self, kiosk, shown, earlier=None):
        """Waits for the `shown`-th sheet, which is not the window `earlier`,
        and gives it the keyboard."""
        start = 0
        for _ in range(shown):
            start = kiosk.wait_for_log(r"Permission sheet shown: ",
                                       start=start) + 1
        sheet = wait_until(lambda: next(
            (w for w in windows_of(kiosk.process.pid)
             if w != earlier and window_name(w) == "Lumora"), None))
        self.assertTrue(sheet, "no managed sheet window titled 'Lumora'")
        run(["xdotool", "windowactivate", str(sheet)])
        self.assertTrue(wait_until(lambda: active_window() == sheet),
                        f"active: {active_window()}, sheet: {sheet}")
        return sheet

    def test_validate_locks_down_once_the_folder_can_be_listed(self):
        kiosk, desktop_folder, main, sheet = self._start_at_the_sheet()

        # The first shown button has the focus and is the default.
        key("Return")
        kiosk.wait_for_log(r"Permission sheet answered: 1000$")
        self._focus_sheet(kiosk, 2, earlier=sheet)
        self.assertEqual(0, kiosk.count_log(r"enter AAC mode"))
        self.assertNotIn("FULLSCREEN", wm_state(main))

        os.remove(desktop_folder)
        os.mkdir(desktop_folder)
        key("Return")
        kiosk.wait_for_log(r"enter AAC mode: \d+$")
        self.assertTrue(wait_until(lambda: is_locked_down(main)),
                        f"state {wm_state(main)}, active {active_window()}")
        self.assertEqual(2, kiosk.count_log(r"Permission sheet answered: 1000$"))
        self.assertEqual(2, kiosk.count_log(r"Permission sheet shown: "))
        self.assertEqual(0, kiosk.terminate())

    def test_exit_lumora_ends_the_program_without_locking_down(self):
        kiosk = self._start_at_the_sheet()[0]
        # From the first button to the last of the three shown.
        key("Right", "Right", "Return")
        self.assertEqual(0, kiosk.wait())
        self.assertEqual(1, kiosk.count_log(r"Permission sheet answered: 1003$"))
        self.assertEqual(0, kiosk.count_log(r"enter AAC mode"))

    def test_sigterm_ends_the_program_while_the_sheet_is_shown(self):
        kiosk = self._start_at_the_sheet()[0]
        self.assertEqual(0, kiosk.terminate())
        self.assertEqual(0, kiosk.count_log(r"enter AAC mode"))


if __name__ == "__main__":
    unittest.main()
