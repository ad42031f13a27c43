"""lumora --check under GNOME Shell on Wayland: the shortcut lock's state
read from GNOME's permission store, and the command it gives an
administrator grants the lock so that the kiosk starts without asking."""

import os
import subprocess
import unittest

from gnome_shell import PermissionStore, shell_state
from lumora_e2e import APPLICATION_ID, DEFAULT_TIMEOUT, Bundle, KioskTestCase

GRANT_PREFIX = "an administrator can grant it ahead with "


class GnomeCheckTest(KioskTestCase):

    def shortcut_lock(self):
        """The check's (verdict, detail) for the shortcut lock."""
        home = self.make_home()
        env = dict(os.environ, HOME=home,
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                   XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"))
        result = subprocess.run([Bundle(self.root).executable, "--check"],
                                env=env, capture_output=True, text=True,
                                timeout=DEFAULT_TIMEOUT)
        lines = result.stdout.splitlines()
        self.assertIn("ok       session: wayland, compositor GNOME Shell",
                      lines)
        [line] = [l for l in lines if " shortcut lock: " in l]
        verdict, detail = line.split(" shortcut lock: ")
        return verdict.strip(), detail

    def test_the_given_command_grants_the_lock_and_a_refusal_is_refused(self):
        store = PermissionStore()
        desktop_id = APPLICATION_ID + ".desktop"
        store.forget(desktop_id)
        verdict, detail = self.shortcut_lock()
        self.assertEqual("warning", verdict, detail)
        self.assertIn(GRANT_PREFIX, detail)

        subprocess.run(detail.split(GRANT_PREFIX, 1)[1], shell=True,
                       check=True, capture_output=True, timeout=DEFAULT_TIMEOUT)
        self.assertEqual("GRANTED", store.answer(desktop_id))
        self.assertEqual(("ok", f"granted to {desktop_id} in GNOME's "
                          "permission store"), self.shortcut_lock())
        # GNOME reads the same entry: the kiosk holds the lock unasked.
        kiosk = self.start()
        kiosk.wait_for_log(r"Keyboard lock held$")
        self.assertFalse(shell_state()["dialogs"])
        self.assertEqual(0, kiosk.terminate())

        store.set_answer(desktop_id, "DENIED")
        verdict, detail = self.shortcut_lock()
        self.assertEqual("refused", verdict, detail)
        self.assertIn("shortcuts-inhibitor " + desktop_id, detail)


if __name__ == "__main__":
    unittest.main()
