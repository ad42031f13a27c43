"""Two monitors under GNOME Shell on Wayland: the kiosk full screen on one
with the keyboard focus and its shortcut lock, a cover full screen on the
other, which the compositor gives the focus when it maps and which hands it
back; nothing of them left once the kiosk has gone."""

import json
import unittest

from gnome_shell import (Keyboard, PermissionStore, shell_state,
                         wait_for_state)
from lumora_e2e import APPLICATION_ID, KioskTestCase

COVER_TITLE = "Lumora monitor cover"

PAGE = """<!doctype html>
<html><head><title>page 0</title></head><body><script>
var released = 0;
addEventListener("keyup", function (e) {
  e.preventDefault();
  document.title = "page " + (++released);
}, true);
</script></body></html>"""


def windows_of(pid, state):
    return [w for w in state["windows"] if w["pid"] == pid]


def page_of(pid, state):
    return next((w for w in windows_of(pid, state)
                 if w["title"].startswith("page ")), None)


def keys_released(pid, state):
    return int(page_of(pid, state)["title"].split()[1])


class GnomeMonitorCoversTest(KioskTestCase):

    def test_kiosk_keeps_the_focus_and_a_cover_hides_the_other_monitor(self):
        keyboard = Keyboard()
        self.addCleanup(keyboard.close)
        # Granted ahead, as an administrator does for an exam account.
        PermissionStore().set_answer(APPLICATION_ID + ".desktop", "GRANTED")
        kiosk = self.start(pages={"bootstrap.html": PAGE})
        kiosk.wait_for_log(r"Monitor covers: 1$")
        kiosk.wait_for_log(r"Keyboard lock held$")
        pid = kiosk.process.pid

        def laid_out(state):
            page = page_of(pid, state)
            cover = next((w for w in windows_of(pid, state)
                          if w["title"] == COVER_TITLE), None)
            return (page and cover and page["fullscreen"] and
                    cover["fullscreen"] and page["focus"] and
                    page["monitor"] != cover["monitor"])
        state = wait_for_state(laid_out)
        self.assertIsNotNone(state, json.dumps(shell_state()))

        # The lock is the kiosk window's: Super goes to the page.
        before = keys_released(pid, state)
        keyboard.chord("Super")
        state = wait_for_state(
            lambda s: keys_released(pid, s) == before + 1)
        self.assertIsNotNone(state, json.dumps(shell_state()))
        self.assertFalse(state["overview"])

        self.assertEqual(0, kiosk.terminate())
        self.assertIsNotNone(wait_for_state(lambda s: not windows_of(pid, s)))


if __name__ == "__main__":
    unittest.main()
