"""The hidden test-monitor page rests once it has loaded: its one-pixel view
must not keep its web process and the browser process redrawing it."""

import os
import re
import time
import unittest

from lumora_e2e import KioskTestCase, page_of, web_process_of

SHELL_URL = "http://testmonitor/"
PAGE = "<!DOCTYPE html><title>Resting</title><p>Nothing moves here.</p>"

# How long the hidden page is watched after it loaded. Scroll bars that the
# engine shows on an overflowing page come and fade out within about five
# seconds of the load, redrawing the page at the display's rate meanwhile.
WATCH_SECONDS = 5
# Times the page's web process may wake up in that window: finishing the
# load wakes it about a dozen times; the scroll bars' redrawing wakes it
# several hundred times.
MOST_WAKEUPS = 60


def wakeups(pid):
    """The times all threads of `pid` have gone to sleep and woken since
    they started (voluntary context switches)."""
    total = 0
    for thread in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{thread}/status") as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches:"):
                        total += int(line.split()[1])
        except OSError:
            pass  # the thread ended
    return total


class HiddenPageIdleTest(KioskTestCase):

    def test_hidden_page_rests_once_loaded(self):
        kiosk = self.start(pages={"bootstrap.html": PAGE})
        kiosk.wait_for_title("Resting")
        page = page_of(kiosk, SHELL_URL)
        kiosk.wait_for_log(r"Main frame load finished: " + re.escape(SHELL_URL) +
                           "$")
        pid = web_process_of(kiosk, page)
        before = wakeups(pid)
        # Watching for a while is the point: an idle process shows nothing.
        time.sleep(WATCH_SECONDS)
        woken = wakeups(pid) - before
        self.assertLessEqual(
            woken, MOST_WAKEUPS,
            f"the hidden page's web process woke {woken} times in "
            f"{WATCH_SECONDS} s after its page loaded")


if __name__ == "__main__":
    unittest.main()
