"""Logging to the system journal: a kiosk whose standard error is the
journal's stream logs structured entries there. A real systemd-journald runs
for the test in a private mount namespace, so the machine's own journal (if
any) is neither used nor changed."""

import json
import os
import shutil
import subprocess
import textwrap
import unittest

from lumora_e2e import DEFAULT_TIMEOUT, KIOSK_ORIGIN, Bundle, KioskTestCase

JOURNALD = "/lib/systemd/systemd-journald"

# Runs the kiosk with its standard output and error on the journal's stream
# (as a systemd unit does) until the start page has loaded, then ends it and
# prints the journal as JSON.
SCRIPT = textwrap.dedent("""\
    set -eu
    for dir in /run/systemd /run/log /var/log/journal; do
      mount -t tmpfs none "$dir"
    done
    mkdir -p /run/systemd/journal
    {journald} &
    journald=$!
    for _ in $(seq 600); do
      [ -S /run/systemd/journal/stdout ] && break
      sleep 0.1
    done
    systemd-cat -t kiosk-stream "$@" &
    kiosk=$!
    until journalctl -q -t lumora --grep "{page}" >/dev/null 2>&1; do
      kill -0 $kiosk
      sleep 0.2
    done
    kill -TERM $kiosk
    wait $kiosk || echo "kiosk exit $?" >&2
    journalctl -q --sync 2>/dev/null || true
    journalctl -q -o json
    kill $journald
    """)


class JournalTest(KioskTestCase):

    def setUp(self):
        super().setUp()
        if not os.path.exists(JOURNALD) or not shutil.which("systemd-cat"):
            self.skipTest("systemd-journald is not installed")
        probe = subprocess.run(["unshare", "-m", "true"], capture_output=True)
        if probe.returncode != 0:
            self.skipTest("no private mount namespace here: " +
                          probe.stderr.decode(errors="replace").strip())

    def journal_of_a_run(self, env=None):
        bundle = Bundle(self.root)
        home = self.make_home()
        run_env = dict(os.environ, HOME=home,
                       XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                       XDG_CONFIG_HOME=os.path.join(home, ".config"),
                       XDG_CACHE_HOME=os.path.join(home, ".cache"),
                       **(env or {}))
        script = SCRIPT.format(journald=JOURNALD,
                               page="load finished: " + KIOSK_ORIGIN)
        result = subprocess.run(
            ["unshare", "-m", "--propagation", "private", "sh", "-c", script,
             "sh", bundle.executable], env=run_env, capture_output=True,
            text=True, timeout=DEFAULT_TIMEOUT * 3)
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertNotIn("kiosk exit", result.stderr)
        return [json.loads(line) for line in result.stdout.splitlines()]

    def test_entries_carry_priority_source_and_identifier(self):
        entries = self.journal_of_a_run()
        kiosk = [e for e in entries if e.get("SYSLOG_IDENTIFIER") == "lumora"]
        by_message = {e["MESSAGE"]: e for e in kiosk}
        loaded = by_message["Main frame load finished: " + KIOSK_ORIGIN +
                            "bootstrap.html"]
        self.assertEqual(
            ("5", "webkit_browser.cc", "lumora"),
            (loaded["PRIORITY"], loaded["CODE_FILE"], loaded["GLIB_DOMAIN"]))
        self.assertTrue(loaded["CODE_LINE"].isdigit())
        self.assertTrue(loaded["CODE_FUNC"])
        self.assertIn("kiosk Initialize", by_message)
        # Nothing of the kiosk's own went through the stream as plain text.
        streamed = [e["MESSAGE"] for e in entries
                    if e.get("SYSLOG_IDENTIFIER") == "kiosk-stream"]
        self.assertEqual([], [m for m in streamed if "kiosk Initialize" in m])
        self.assertEqual([], [e for e in kiosk if e["PRIORITY"] == "7"])

    def test_detail_is_logged_on_request_as_debug(self):
        entries = self.journal_of_a_run({"LUMORA_DEBUG": "1"})
        detail = [e for e in entries if e.get("SYSLOG_IDENTIFIER") == "lumora"
                  and e["PRIORITY"] == "7"]
        self.assertTrue(detail)


if __name__ == "__main__":
    unittest.main()
