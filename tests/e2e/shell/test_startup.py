"""Start-up and shut-down of the kiosk as a whole."""

import os
import subprocess
import unittest

from lumora_e2e import (KioskTestCase, Bundle, DEFAULT_TIMEOUT, visible_windows,
                        wait_until)


class StartupTest(KioskTestCase):

    def test_shows_bootstrap_loads_shell_and_exits_cleanly_on_sigterm(self):
        kiosk = self.start()
        kiosk.wait_for_page("bootstrap.html")
        kiosk.wait_for_log(r"Main frame load finished: http://testmonitor/$")
        kiosk.wait_for_title("Lumora")
        self.assertEqual(0, kiosk.terminate())
        self.assertEqual(0, kiosk.count_log("load failed"))

    def test_quit_shortcut_closes_the_kiosk(self):
        kiosk = self.start()
        kiosk.wait_for_page("bootstrap.html")
        kiosk.wait_for_title("Lumora")
        window = visible_windows("^Lumora$")[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        subprocess.run(["xdotool", "key", "ctrl+q"], check=True)
        self.assertEqual(0, kiosk.wait())

    def test_without_a_display_exits_with_a_message(self):
        bundle = Bundle(self.root)
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        env["HOME"] = self.root
        env["XDG_DATA_HOME"] = os.path.join(self.root, "data")
        result = subprocess.run([bundle.executable], env=env,
                                capture_output=True, text=True,
                                timeout=DEFAULT_TIMEOUT)
        self.assertEqual(1, result.returncode)
        self.assertIn("Cannot open a display", result.stderr)

    def test_second_launch_brings_the_running_kiosk_forward_and_exits(self):
        first = self.start()
        first.wait_for_page("bootstrap.html")
        first.wait_for_log(r"enter AAC mode: \d+$")
        first.wait_for_title("Lumora")
        window = visible_windows("^Lumora$")[0]
        # Another window takes the focus, as a program could give it.
        other = subprocess.Popen(["xlogo"])
        self.addCleanup(other.wait)
        self.addCleanup(other.kill)
        other_window = run_xdotool("search", "--sync", "--name", "^xlogo$")
        run_xdotool("windowfocus", "--sync", other_window)
        self.assertNotEqual(window, focused_window())

        second = self.start()
        self.assertEqual(0, second.wait())
        first.wait_for_log("Another launch of Lumora brings the kiosk window "
                           "forward$")
        wait_until(lambda: focused_window() == window)
        self.assertEqual(window, focused_window())
        self.assertEqual([window], visible_windows("^Lumora$"))
        self.assertIn("already running", second.log_text())
        # It handed over before the kiosk's start-up: nothing of its own.
        self.assertEqual(0, second.count_log("kiosk Initialize"))
        self.assertFalse(os.path.exists(second.app_dir))
        self.assertEqual(0, first.count_log("quit AAC mode"))

        self.assertEqual(0, first.terminate())
        for kiosk in (first, second):
            self.assertEqual(0, kiosk.count_log("did not unregister"))


def run_xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True,
                          check=True, timeout=DEFAULT_TIMEOUT).stdout.strip()


def focused_window():
    """The top-level window that has the keyboard focus, if any."""
    return subprocess.run(["xdotool", "getwindowfocus"], capture_output=True,
                          text=True, timeout=DEFAULT_TIMEOUT).stdout.strip()


if __name__ == "__main__":
    unittest.main()
