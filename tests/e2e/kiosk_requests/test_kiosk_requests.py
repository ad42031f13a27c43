"""The "kiosk." requests as a test page uses them."""

import os
import re
import signal
import subprocess
import unittest

from lumora_e2e import (KioskTestCase, answers_of, runner, wait_until,
                        window_titles)

# Asks for a restart with a cleared cache on its first run only (local
# storage survives the cache), and says so in its title on the next.
CLEARCACHE_ONCE_PAGE = """<!doctype html>
<html><head><title>running</title></head><body><script>
cefQuery({
  request: 'storage.getItem:"restarted"',
  onSuccess: function () { document.title = "restarted"; },
  onFailure: function () {
    cefQuery({
      request: 'storage.setItem:{"key":"restarted","value":"yes"}',
      onSuccess: function () { cefQuery({request: "kiosk.clearcache"}); }
    });
  }
});
</script></body></html>"""

# Asks to clear the clipboard at the first key, and says so in its title.
CLEAR_CLIPBOARD_ON_KEY_PAGE = """<!doctype html>
<html><head><title>waiting</title></head><body><script>
document.addEventListener("keydown", function () {
  cefQuery({request: "kiosk.clearClipboard",
            onSuccess: function () { document.title = "answered"; },
            onFailure: function () { document.title = "answered"; }});
  document.title = "asked";
}, {once: true});
</script></body></html>"""

SELECTIONS = ("clipboard", "primary")

# "[pid:tid:..." at the start of every log line.
_LOG_PID = re.compile(r"^\[(\d+):")


def selection_text(selection):
    return subprocess.run(["xclip", "-o", "-selection", selection],
                          capture_output=True, text=True, timeout=10).stdout


def own_selection(selection, text):
    """Makes xclip own `selection` with `text`; it serves it until another
    client takes the selection."""
    subprocess.run(["xclip", "-i", "-selection", selection],
                   input=text, text=True, check=True, timeout=10)


def process_gone(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] in "ZX"
    except OSError:
        return True


class KioskRequestsTest(KioskTestCase):

    def test_facts_and_refusals(self):
        kiosk = self.start(pages={"bootstrap.html": runner([
            "kiosk.version",
            "kiosk.platformVersion",
            'kiosk.isKioskEnabled:{"any":1}',
            "kiosk.accessibilityMode:1",
            'kiosk.logTestMonitorEvent:{"event":"e"}',
            'kiosk.loggedTestMonitorEvent:{"query_id":7,"success":true}',
        ])})
        self.assertEqual(
            [["ok", '"v3.53.6.200186"'],
             ["ok", '"v3.53.6 #2e0252c #186"'],
             ["ok", "true"],
             ["fail", 1101, "Invalid parameter: 1"],
             ["fail", 1101, 'Invalid parameter: {"event":"e"}'],
             ["fail", 4003, "Callback could not be found"]],
            answers_of(kiosk.wait_for_title_prefix("done ")))
        self.assertEqual(0, kiosk.terminate())

    def test_exit_closes_the_kiosk(self):
        kiosk = self.start(pages={"bootstrap.html": runner(["kiosk.exit"])})
        self.assertEqual(0, kiosk.wait())
        self.assertEqual(1, kiosk.count_log(r"kisok custom message exiting\.\.\.$"))

    def test_clear_clipboard_empties_both_selections_and_never_answers(self):
        kiosk = self.start(
            pages={"bootstrap.html": CLEAR_CLIPBOARD_ON_KEY_PAGE})
        kiosk.wait_for_log(r"enter AAC mode: \d+$")
        kiosk.wait_for_title("waiting")
        # Copied during the test, after the lockdown emptied the clipboard.
        for selection in SELECTIONS:
            own_selection(selection, "copied " + selection)
            self.assertEqual("copied " + selection, selection_text(selection))

        subprocess.run(["xdotool", "key", "x"], check=True, timeout=10)

        kiosk.wait_for_title("asked")
        for selection in SELECTIONS:
            self.assertTrue(
                wait_until(lambda: selection_text(selection) == ""),
                selection_text(selection))
        kiosk.wait_for_log(r"Handled message: kiosk\.clearClipboard$")
        self.assertIn("asked", window_titles())  # the query is still open
        self.assertEqual(0, kiosk.terminate())

    def test_home_loads_the_start_page(self):
        kiosk = self.start(pages={"bootstrap.html": runner(["kiosk.home"])})
        # The test-delivery site is not reachable here: the error page shows.
        kiosk.wait_for_log(r"Main frame load failed: "
                           r"https://delivery\.lumora\.invalid/student: ")
        kiosk.wait_for_page("error.html")
        self.assertEqual(0, kiosk.terminate())

    def test_clearcache_closes_and_starts_the_kiosk_again_clearing_its_cache(self):
        kiosk = self.start(pages={"bootstrap.html": CLEARCACHE_ONCE_PAGE})
        kiosk.wait_for_log(r"Handled message: kiosk\.clearcache$")
        self.assertEqual(0, kiosk.process.wait(60))

        # The new kiosk writes to the same log stream as the old one.
        first_pid = kiosk.process.pid
        start = kiosk.wait_for_log(r"LumoraInitialize\(\) was called$")
        index = kiosk.wait_for_log(r"LumoraInitialize\(\) was called$",
                                   start=start + 1)
        second_pid = int(_LOG_PID.match(kiosk.line(index)).group(1))
        self.addCleanup(self._end_process, second_pid)
        self.assertNotEqual(first_pid, second_pid)
        kiosk.wait_for_log(r"Clear cache folder\.$", start=index)
        kiosk.wait_for_title("restarted")
        # Ended here, not at clean-up, so that the shared log stream ends.
        self._end_process(second_pid)

    def _end_process(self, pid):
        if not process_gone(pid):
            os.kill(pid, signal.SIGTERM)
            if not wait_until(lambda: process_gone(pid)):
                os.kill(pid, signal.SIGKILL)


if __name__ == "__main__":
    unittest.main()
