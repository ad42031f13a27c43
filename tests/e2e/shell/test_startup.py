"""Start-up and shut-down of the kiosk as a whole."""

import os
import subprocess
import unittest

from lumora_e2e import KioskTestCase, Bundle, DEFAULT_TIMEOUT


class StartupTest(KioskTestCase):

    def test_shows_bootstrap_loads_shell_and_exits_cleanly_on_sigterm(self):
        kiosk = self.start(args=["--unknown-switch", "stray-argument"])
        kiosk.wait_for_page("bootstrap.html")
        kiosk.wait_for_log(r"Main frame load finished: http://testmonitor/$")
        kiosk.wait_for_title("Lumora")
        self.assertEqual(0, kiosk.terminate())
        self.assertEqual(0, kiosk.count_log("load failed"))

    def test_quit_shortcut_closes_the_kiosk(self):
        kiosk = self.start()
        kiosk.wait_for_page("bootstrap.html")
        kiosk.wait_for_title("Lumora")
        window = subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^Lumora$"],
            capture_output=True, text=True, check=True).stdout.split()[0]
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

    def test_second_instance_on_the_same_session_refuses_to_run(self):
        first = self.start()
        first.wait_for_page("bootstrap.html")
        second = self.start()
        self.assertEqual(1, second.wait())
        self.assertIn("already running", second.log_text())
        self.assertEqual(0, first.terminate())


if __name__ == "__main__":
    unittest.main()
