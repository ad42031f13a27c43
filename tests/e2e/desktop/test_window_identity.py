"""The kiosk's window as the desktop sees it: the class that ties it to the
desktop file, and the icon."""

import os
import re
import subprocess
import unittest

from lumora_e2e import (KioskTestCase, APPLICATION_ID, desktop_entry,
                        visible_windows)


def window_property(window, name, max_bytes=4096):
    return subprocess.run(
        ["xprop", "-id", window, "-len", str(max_bytes), name],
        capture_output=True, text=True, check=True).stdout


class WindowIdentityTest(KioskTestCase):

    def test_window_class_matches_desktop_file_and_window_has_icon(self):
        kiosk = self.start()
        kiosk.wait_for_page("bootstrap.html")
        kiosk.wait_for_title("Lumora")
        window = visible_windows("^Lumora$")[0]
        entry = desktop_entry(os.path.join(
            kiosk.bundle.dir, "share", "applications",
            APPLICATION_ID + ".desktop"))

        # WM_CLASS(STRING) = "instance", "class"
        wm_class = re.findall(r'"([^"]*)"', window_property(window, "WM_CLASS"))
        self.assertEqual(2, len(wm_class))
        self.assertEqual(entry["StartupWMClass"], wm_class[1])

        # xprop reads the icon's size first: "Icon (W x H):".
        icon = window_property(window, "_NET_WM_ICON", max_bytes=8)
        size = re.search(r"Icon \((\d+) x (\d+)\)", icon)
        self.assertIsNotNone(size, icon)
        self.assertGreater(int(size.group(1)), 0)
        self.assertEqual(0, kiosk.terminate())
        self.assertEqual(0, kiosk.count_log("application icon"))


if __name__ == "__main__":
    unittest.main()
