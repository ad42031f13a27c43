"""The relaunch tool waits for a process to end, then starts the kiosk."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

TOOL = os.environ["LUMORA_RELAUNCH_TOOL"]
TIMEOUT = 30

# Stands in for bin/lumora: records its arguments, its session, the
# environment marker and whether the watched process was still running.
RECORDER = """#!{python}
import json, os, sys
watched = os.environ.get("WATCHED_PID", "")
alive = False
if watched:
    try:
        with open("/proc/%s/stat" % watched) as stat:
            alive = stat.read().rsplit(")", 1)[1].split()[0] not in "ZX"
    except OSError:
        pass
record = {{
    "argv": sys.argv[1:],
    "session_leader": os.getsid(0) == os.getpid(),
    "marker": os.environ.get("RELAUNCH_MARKER"),
    "watched_alive": alive,
}}
out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "started.json")
with open(out + ".tmp", "w") as f:
    json.dump(record, f)
os.replace(out + ".tmp", out)
"""


def wait_for_file(path):
    deadline = time.monotonic() + TIMEOUT
    while not os.path.exists(path):
        if time.monotonic() > deadline:
            raise AssertionError("never appeared: " + path)
        time.sleep(0.02)


class RelaunchTest(unittest.TestCase):
    def setUp(self):
        self.bundle = tempfile.mkdtemp(prefix="lumora-relaunch-")
        self.addCleanup(shutil.rmtree, self.bundle, True)
        os.makedirs(os.path.join(self.bundle, "bin"))
        self.kiosk = os.path.join(self.bundle, "bin", "lumora")
        with open(self.kiosk, "w") as f:
            f.write(RECORDER.format(python=sys.executable))
        os.chmod(self.kiosk, 0o755)
        self.record = os.path.join(self.bundle, "bin", "started.json")

    def run_tool(self, *args, env=None):
        return subprocess.run(
            [TOOL, *args], env=env, capture_output=True, text=True,
            timeout=TIMEOUT)

    def test_starts_the_kiosk_after_the_process_ends(self):
        for flag, expected_argv in (("", []), ("--clearcache", ["--clearcache"])):
            with self.subTest(flag=flag):
                if os.path.exists(self.record):
                    os.remove(self.record)
                # Lives long enough for a tool that does not wait to be seen.
                watched = subprocess.Popen(
                    [sys.executable, "-c", "import time; time.sleep(1)"])
                env = dict(os.environ, RELAUNCH_MARKER="kept",
                           WATCHED_PID=str(watched.pid))
                tool = subprocess.Popen(
                    [TOOL, self.bundle, str(watched.pid), flag], env=env,
                    stderr=subprocess.PIPE, text=True)
                watched.wait(timeout=TIMEOUT)
                _, stderr = tool.communicate(timeout=TIMEOUT)
                self.assertEqual(0, tool.returncode, stderr)
                wait_for_file(self.record)
                with open(self.record) as f:
                    record = json.load(f)
                self.assertEqual(expected_argv, record["argv"])
                self.assertFalse(record["watched_alive"])
                self.assertTrue(record["session_leader"])
                self.assertEqual("kept", record["marker"])

    def test_process_already_gone_starts_at_once(self):
        gone = subprocess.Popen([sys.executable, "-c", "pass"])
        gone.wait(timeout=TIMEOUT)
        result = self.run_tool(self.bundle, str(gone.pid), "--clearcache")
        self.assertEqual(0, result.returncode, result.stderr)
        wait_for_file(self.record)
        with open(self.record) as f:
            self.assertEqual(["--clearcache"], json.load(f)["argv"])

    def test_wrong_arguments_print_usage_and_exit_2(self):
        pid = str(os.getpid())
        cases = {
            "no arguments": [],
            "two arguments": [self.bundle, pid],
            "four arguments": [self.bundle, pid, "", "extra"],
            "empty bundle": ["", pid, ""],
            "empty pid": [self.bundle, "", ""],
            "zero pid": [self.bundle, "0", ""],
            "negative pid": [self.bundle, "-5", ""],
            "signed pid": [self.bundle, "+5", ""],
            "pid with text": [self.bundle, "12x", ""],
            "pid with space": [self.bundle, " 12", ""],
            "pid too large": [self.bundle, "4294967297", ""],
        }
        for name, args in cases.items():
            with self.subTest(name):
                result = self.run_tool(*args)
                self.assertEqual(2, result.returncode)
                self.assertTrue(result.stderr.startswith("usage: relaunch "),
                                result.stderr)
                self.assertFalse(os.path.exists(self.record))

    def test_missing_kiosk_is_reported(self):
        os.remove(self.kiosk)
        result = self.run_tool(self.bundle, "1" + "0" * 9, "")
        self.assertEqual(1, result.returncode)
        self.assertIn(self.kiosk, result.stderr)


if __name__ == "__main__":
    unittest.main()
