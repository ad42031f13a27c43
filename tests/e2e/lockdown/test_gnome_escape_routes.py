"""Escape routes out of the locked-down kiosk on GNOME Shell on Wayland, the
desktop schools install: each shortcut is first shown to act on the desktop
with no kiosk, then typed at the locked-down kiosk, whose page must get it
instead while the shell shows nothing; then the lock's answer kept by GNOME,
Super+Escape, a window opened beside the kiosk, a refused lock, and the
desktop whole again after the kiosk has gone. Keys are typed through
mutter's remote-desktop interface, the shell is read through the test probe
extension. Prints the results as a Markdown table."""

import json
import unittest

from gnome_shell import (Keyboard, OtherWindow, PermissionStore, focused_window,
                         shell_state, wait_for_state, window_of)
from lumora_e2e import APPLICATION_ID, KioskTestCase, wait_until

DESKTOP_ID = APPLICATION_ID + ".desktop"

# The page shows in its title how many keys were released in it and which
# was the last, so a test knows a chord has gone through, to the page or not.
PAGE = """<!doctype html>
<html><head><title>page 0 -</title></head><body><script>
var released = 0;
addEventListener("keydown", function (e) { e.preventDefault(); }, true);
addEventListener("keyup", function (e) {
  e.preventDefault();
  document.title = "page " + (++released) + " " + e.key;
}, true);
</script></body></html>"""
# The page's name for the first key of a chord, released last.
PAGE_KEYS = {"Super": "Super", "Alt": "Alt", "Print": "PrintScreen", "a": "a"}

LOCK_HELD = r"Keyboard lock held$"
LOCK_NOT_HELD = r"Keyboard lock not held: "
LOCK_REFUSED = (r"Keyboard lock not held: the desktop refused it and keeps "
                r"that answer for Lumora$")
SHEET_TITLE = "Allow Lumora to lock the keyboard for the test"
FOCUS_LOST = r"The kiosk lost the focus to another window$"
FOCUS_BACK = r"The kiosk has the focus again$"


def has_focus(pid):
    return lambda state: (focused_window(state) or {}).get("pid") == pid


def sheet_shown(state):
    return any(w["title"] == SHEET_TITLE for w in state["windows"])


def sheet_has_focus(state):
    return (focused_window(state) or {}).get("title") == SHEET_TITLE


def overview(state):
    return state["overview"]


def run_dialog(state):
    return bool(state["dialogs"])


def screenshot_ui(state):
    return state["screenshotUi"]


def other_workspace(state):
    return state["workspace"] != 0


def switcher(state):
    return state["switcher"]


# (route, chord, what the shell shows when the chord acts, chord that ends
# it). Alt+Tab, Super+H and Alt+F4 act on windows and are tried apart.
SHELL_ROUTES = [
    ("Activities overview: Super", "Super", overview, "Escape"),
    ("Run a command: Alt+F2", "Alt+F2", run_dialog, "Escape"),
    ("Screenshot: Print", "Print", screenshot_ui, "Escape"),
    ("Next workspace: Super+Page Down", "Super+Page_Down", other_workspace,
     "Super+Page_Up"),
    ("Window switcher: Super+Tab held", "Super+Tab", switcher, None),
]


class GnomeEscapeRoutesTest(KioskTestCase):

    def setUp(self):
        super().setUp()
        self.keyboard = Keyboard()
        self.addCleanup(self.keyboard.close)
        self.store = PermissionStore()
        # The shell and its store outlive each test of this file.
        self.store.forget(DESKTOP_ID)
        self.results = []
        self.addCleanup(self._print_table)

    def _other_window(self, title):
        other = OtherWindow(title)
        self.addCleanup(other.close)
        self.assertIsNotNone(wait_for_state(has_focus(other.pid)),
                             shell_state())
        return other

    def _record(self, route, desktop, kiosk):
        self.results.append((route, desktop, kiosk))

    def _print_table(self):
        print("\n| route | no kiosk | kiosk locked down |\n|---|---|---|")
        for route, desktop, kiosk in self.results:
            print(f"| {route} | {desktop} | {kiosk} |")

    def _start_kiosk(self):
        kiosk = self.start(pages={"bootstrap.html": PAGE})
        kiosk.wait_for_log(r"enter AAC mode: \d+$")
        # Started: its hidden page, the last it loads, has loaded.
        kiosk.wait_for_log(r"Main frame load finished: http://testmonitor/$")
        self.assertIsNotNone(wait_for_state(
            lambda s: (window_of(kiosk.process.pid, s) or {}).get("fullscreen")),
            shell_state())
        return kiosk

    def _keys_released_in_page(self, kiosk, state=None):
        """(how many, the last) keys released in the page."""
        title = window_of(kiosk.process.pid, state or shell_state())["title"]
        _, count, last = title.split()
        return int(count), last

    def _type_at_page(self, kiosk, chord):
        """Types `chord` and waits until the page has every key of it back
        up; returns the shell's state then. A release the shell let through
        late (Super+Escape's) may add to the count."""
        before, _ = self._keys_released_in_page(kiosk)
        self.keyboard.chord(chord)
        keys = chord.split("+")
        expected = (before + len(keys), PAGE_KEYS[keys[0]])
        def typed(state):
            count, last = self._keys_released_in_page(kiosk, state)
            return count >= expected[0] and last == expected[1]
        state = wait_for_state(typed)
        self.assertIsNotNone(state, f"{chord} did not reach the page: "
                             f"{json.dumps(shell_state())}")
        return state

    def _assert_kiosk_in_front(self, kiosk, state):
        window = window_of(kiosk.process.pid, state)
        self.assertTrue(window["focus"] and window["fullscreen"] and
                        not window["minimized"], json.dumps(state))
        self.assertFalse(state["overview"] or state["dialogs"] or
                         state["switcher"] or state["screenshotUi"],
                         json.dumps(state))
        self.assertEqual(0, state["workspace"], json.dumps(state))

    def _assert_routes_act(self, column):
        """Each shell route acts on the desktop as it is now."""
        for route, chord, shows, undo in SHELL_ROUTES:
            if undo is None:  # held: shown while the modifier is down
                self.keyboard.press(chord)
                self.assertIsNotNone(wait_for_state(shows), route)
                self.keyboard.release(chord)
            else:
                self.keyboard.chord(chord)
                self.assertIsNotNone(wait_for_state(shows), route)
                self.keyboard.chord(undo)
                self.assertIsNotNone(wait_for_state(lambda s: not shows(s)),
                                     route)
            if column is not None:
                self._record(route, column, "not tried")

    def test_routes_act_without_the_kiosk_and_are_held_while_it_is_locked(self):
        first = self._other_window("first other window")
        self._assert_routes_act("acts")
        second = self._other_window("second other window")
        self.keyboard.chord("Alt+Tab")
        self.assertIsNotNone(wait_for_state(has_focus(first.pid)))
        self.keyboard.chord("Super+h")
        self.assertIsNotNone(wait_for_state(
            lambda s: window_of(first.pid, s)["minimized"]))
        self.assertIsNotNone(wait_for_state(has_focus(second.pid)))
        self.keyboard.chord("Alt+F4")
        self.assertIsNotNone(wait_for_state(
            lambda s: window_of(second.pid, s) is None))
        second.process.wait()
        window_routes = ["Switch windows: Alt+Tab", "Hide the window: Super+H",
                         "Close the window: Alt+F4"]
        for route in window_routes:
            self._record(route, "acts", "not tried")
        self.assertIsNone(self.store.answer(DESKTOP_ID))

        kiosk = self._start_kiosk()
        dialog = wait_for_state(lambda s: any(
            "wants to inhibit shortcuts" in d for d in s["dialogs"]))
        self.assertIsNotNone(dialog, shell_state())
        self.assertIn("Lumora", dialog["dialogs"][0])
        kiosk.wait_for_log(LOCK_NOT_HELD)
        self.keyboard.chord("Return")  # "Allow"
        held = kiosk.wait_for_log(LOCK_HELD)
        # The shell grants the inhibitor first and stores the answer after.
        self.assertTrue(wait_until(
            lambda: self.store.answer(DESKTOP_ID) == "GRANTED"),
            self.store.answer(DESKTOP_ID))
        # The answered dialog closes with an animation, after the grant.
        self.assertIsNotNone(wait_for_state(lambda s: not s["dialogs"]),
                             shell_state())

        self.results = [(route, desktop, "held") for route, desktop, _ in
                        self.results]
        for route, chord, _, _ in SHELL_ROUTES:
            self._assert_kiosk_in_front(kiosk, self._type_at_page(kiosk, chord))
        for chord in ("Alt+Tab", "Super+h", "Alt+F4"):
            self._assert_kiosk_in_front(kiosk, self._type_at_page(kiosk, chord))
        self.assertEqual(held, kiosk.wait_for_log(LOCK_HELD))

        # Super+Escape gives the shortcuts back to the shell; the kiosk asks
        # again at once and GNOME grants it without a dialog.
        self.keyboard.chord("Super+Escape")
        lost = kiosk.wait_for_log(LOCK_NOT_HELD, start=held + 1)
        again = kiosk.wait_for_log(LOCK_HELD, start=lost)
        self.assertFalse(shell_state()["dialogs"])
        self._assert_kiosk_in_front(kiosk, self._type_at_page(kiosk, "Super"))
        self._record("Take the shortcuts back: Super+Escape", "nothing to take",
                     "asked again at once, held")

        # A window opened beside the kiosk takes the focus (the kiosk cannot
        # take it back here), and the page is covered while it is away.
        beside = OtherWindow("window opened during the test")
        away = kiosk.wait_for_log(FOCUS_LOST, start=again)
        beside.close()
        kiosk.wait_for_log(FOCUS_BACK, start=away)
        self._assert_kiosk_in_front(kiosk, self._type_at_page(kiosk, "a"))
        self._record("Another program opens a window", "takes the focus",
                     "takes the focus; the page is covered until it goes")

        self.assertEqual(0, kiosk.terminate())
        self._assert_routes_act(None)
        self._record("The desktop after the kiosk has quit", "", "every route acts")

        # Remembered: the next start is granted with no dialog.
        kiosk = self._start_kiosk()
        kiosk.wait_for_log(LOCK_HELD)
        self.assertFalse(shell_state()["dialogs"])
        self._assert_kiosk_in_front(kiosk, self._type_at_page(kiosk, "Super"))
        self.assertEqual(0, kiosk.terminate())
        self._record("Allow, answered once", "", "kept by GNOME; no dialog at "
                     "the next start")

    def test_a_refusal_is_told_and_asked_again_only_on_try_again(self):
        kiosk = self._start_kiosk()
        self.assertIsNotNone(wait_for_state(lambda s: s["dialogs"]))
        self.keyboard.chord("Escape")  # "Deny"
        refused = kiosk.wait_for_log(LOCK_REFUSED)
        self.assertEqual("DENIED", self.store.answer(DESKTOP_ID))
        self.assertIsNotNone(wait_for_state(sheet_shown), shell_state())
        # Not held: the shortcuts reach the shell.
        self.keyboard.chord("Super")
        self.assertIsNotNone(wait_for_state(overview))
        self.keyboard.chord("Escape")
        self.assertIsNotNone(wait_for_state(lambda s: not overview(s)))

        # "Try again" asks once more; GNOME refuses again without a dialog.
        self.assertIsNotNone(wait_for_state(sheet_has_focus), shell_state())
        self.keyboard.chord("Return")
        again = kiosk.wait_for_log(LOCK_REFUSED, start=refused + 1)
        self.assertIsNotNone(wait_for_state(sheet_shown))
        self.assertFalse(shell_state()["dialogs"])
        self._record("\"Deny\" (GNOME keeps it)", "",
                     "not held: the page stays covered and the refusal "
                     "sheet shows; \"Try again\" asks once more")

        self.assertEqual(0, kiosk.count_log(LOCK_HELD))
        self.assertEqual(0, kiosk.terminate())

        # Mutter keeps a refusal for the window it refused; an
        # administrator's grant holds from the next start on.
        self.store.set_answer(DESKTOP_ID, "GRANTED")
        kiosk = self._start_kiosk()
        kiosk.wait_for_log(LOCK_HELD)
        self.assertFalse(sheet_shown(shell_state()))
        self.assertEqual(0, kiosk.terminate())


if __name__ == "__main__":
    unittest.main()
