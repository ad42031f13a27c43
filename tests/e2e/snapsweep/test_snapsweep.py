"""End-to-end tests of snapsweep on a private session bus.

Usage: test_snapsweep.py SNAPSWEEP NAME_OWNER [unittest arguments]
Run under dbus-run-session. The scenarios that wait for the 12-second second
pass run side by side, so the file takes about one such cycle.
"""

import concurrent.futures
import contextlib
import os
import pathlib
import subprocess
import sys
import tempfile
import time
import unittest

import harness

SNAPSWEEP = NAME_OWNER = None
APP_ID = "com.varneth.SnapsweepTest"
CHECK = unittest.TestCase()  # assertions usable on the scenario threads

START_LINE = "Started monitoring app: {}"
NOT_STARTED = "exit due to the target app not started."
FIRST_PASS = ("Delete screenshot immediately and schedule a deletion after 12 "
              "seconds.")
TERMINATED = "App with bundle ID {} has terminated!"


def setUpModule():
    probe = pathlib.Path(tempfile.mkdtemp())
    try:
        born = subprocess.run(["stat", "-c", "%W", str(probe)], check=True,
                              capture_output=True, text=True).stdout.strip()
    finally:
        probe.rmdir()
    if born in ("0", "-"):
        raise RuntimeError(f"{probe.parent} keeps no birth times, which "
                           "snapsweep needs: point TMPDIR elsewhere")


def start_watch(stack, home, app_id):
    """snapsweep watching app_id; returns once files made now count as new."""
    sweeper = stack.enter_context(
        harness.Sweeper(SNAPSWEEP, [app_id], home.env))
    sweeper.wait_for(START_LINE.format(app_id))
    harness.wait_for_file_clock(home.path, time.time_ns())
    return sweeper


def make_png(path):
    path.write_bytes(b"\x89PNG\r\n\x1a\n")


def target_ends_normally():
    """The kiosk quits: screenshots since the start go, nothing else does."""
    with contextlib.ExitStack() as stack:
        home = stack.enter_context(harness.Home())
        desktop = home.desktop
        make_png(desktop / "before.png")
        outside = home.path / "outside.png"
        make_png(outside)
        target = stack.enter_context(
            harness.Target(NAME_OWNER, APP_ID + ".Normal", home.env))
        other = stack.enter_context(
            harness.Target(NAME_OWNER, APP_ID + ".Other", home.env))
        sweeper = start_watch(stack, home, target.name)

        make_png(desktop / "shot.png")
        make_png(desktop / "X.PNG")
        make_png(desktop / "x.jpg")
        (desktop / "d.png").mkdir()
        make_png(desktop / "d.png" / "inner.png")
        # Only the link is new: whatever it points to must not decide.
        (desktop / "link.png").symlink_to(outside)
        os.mkfifo(desktop / "pipe.png")
        kept = ["before.png", "X.PNG", "x.jpg", "d.png", "d.png/inner.png",
                "pipe.png"]

        other.exit()
        target.exit()
        first_done = sweeper.wait_for(TERMINATED.format(target.name))
        CHECK.assertFalse((desktop / "shot.png").exists())
        CHECK.assertFalse(os.path.lexists(desktop / "link.png"))
        make_png(desktop / "late.png")

        CHECK.assertEqual(sweeper.wait_exit(), 0)
        CHECK.assertFalse((desktop / "late.png").exists())
        for name in kept:
            CHECK.assertTrue((desktop / name).exists(), name)
        CHECK.assertTrue(outside.exists())

        messages = sweeper.messages()
        # Had the other application's end counted, there would be two passes.
        CHECK.assertEqual(messages.count(FIRST_PASS), 1)
        CHECK.assertLess(messages.index(FIRST_PASS),
                         messages.index("check file: shot.png"))
        CHECK.assertLess(messages.index("check file: shot.png"),
                         messages.index(TERMINATED.format(target.name)))
        CHECK.assertIn("check file: d.png", messages)
        CHECK.assertNotIn("check file: X.PNG", messages)
        CHECK.assertNotIn("check file: inner.png", messages)
        second_pass = next(when for when, text in sweeper.entries()
                           if text == "check file: late.png")
        CHECK.assertGreaterEqual((second_pass - first_done).total_seconds(),
                                 11.99)


def target_crashes():
    """A crashed kiosk loses its name too."""
    with contextlib.ExitStack() as stack:
        home = stack.enter_context(harness.Home())
        target = stack.enter_context(
            harness.Target(NAME_OWNER, APP_ID + ".Crash", home.env))
        sweeper = start_watch(stack, home, target.name)
        make_png(home.desktop / "shot.png")
        target.crash()
        sweeper.wait_for(TERMINATED.format(target.name))
        CHECK.assertFalse((home.desktop / "shot.png").exists())
        CHECK.assertEqual(sweeper.wait_exit(), 0)


def desktop_unusable(app_id, desktop_dir, reason):
    """No Desktop apart from the home folder: nothing at all is deleted."""
    with contextlib.ExitStack() as stack:
        home = stack.enter_context(harness.Home(desktop_dir, False))
        target = stack.enter_context(
            harness.Target(NAME_OWNER, app_id, home.env))
        sweeper = start_watch(stack, home, target.name)
        make_png(home.path / "shot.png")
        target.exit()
        CHECK.assertEqual(sweeper.wait_exit(), 0)
        CHECK.assertTrue((home.path / "shot.png").exists())
        messages = sweeper.messages()
        CHECK.assertEqual(sum(reason in text for text in messages), 2,
                          messages)
        CHECK.assertFalse(any(text.startswith("check file:")
                              for text in messages))


def bus_closes():
    """The session ends: its bus and every name on it go."""
    with contextlib.ExitStack() as stack:
        home = stack.enter_context(harness.Home())
        daemon = stack.enter_context(subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True))
        stack.callback(daemon.kill)
        home.env["DBUS_SESSION_BUS_ADDRESS"] = daemon.stdout.readline().strip()
        target = stack.enter_context(
            harness.Target(NAME_OWNER, APP_ID + ".BusCloses", home.env))
        sweeper = start_watch(stack, home, target.name)
        make_png(home.desktop / "shot.png")
        daemon.terminate()
        sweeper.wait_for(TERMINATED.format(target.name))
        CHECK.assertFalse((home.desktop / "shot.png").exists())
        CHECK.assertEqual(sweeper.wait_exit(), 0)


class AfterTheTargetEnds(unittest.TestCase):
    """Each scenario sweeps twice, 12 seconds apart; they run side by side."""

    SCENARIOS = {
        "normal": (target_ends_normally,),
        "crash": (target_crashes,),
        "desktop_is_home": (desktop_unusable, APP_ID + ".DesktopIsHome",
                            '"$HOME/"',
                            "is the home folder; nothing is deleted."),
        "desktop_missing": (desktop_unusable, APP_ID + ".DesktopMissing",
                            '"$HOME/Desktop"',
                            "is not usable (No such file or directory); "
                            "nothing is deleted."),
        "bus_closes": (bus_closes,),
    }

    @classmethod
    def setUpClass(cls):
        cls.pool = concurrent.futures.ThreadPoolExecutor(len(cls.SCENARIOS))
        cls.outcomes = {name: cls.pool.submit(*scenario)
                        for name, scenario in cls.SCENARIOS.items()}

    @classmethod
    def tearDownClass(cls):
        cls.pool.shutdown()

    def outcome(self, name):
        self.outcomes[name].result(timeout=3 * harness.BOUND)

    def test_screenshots_since_start_go_and_nothing_else(self):
        self.outcome("normal")

    def test_crash_counts_as_the_end(self):
        self.outcome("crash")

    def test_desktop_that_is_the_home_folder_is_left_alone(self):
        self.outcome("desktop_is_home")

    def test_missing_desktop_is_left_alone(self):
        self.outcome("desktop_missing")

    def test_closed_bus_counts_as_the_end(self):
        self.outcome("bus_closes")


class WithoutAWatch(unittest.TestCase):
    """Cases that end at once, without waiting for anything."""

    def run_once(self, args, env):
        with harness.Sweeper(SNAPSWEEP, args, env) as sweeper:
            return sweeper.wait_exit(), sweeper.messages()

    def test_no_argument_prints_usage(self):
        code, messages = self.run_once([], dict(os.environ))
        self.assertEqual(code, 1)
        self.assertEqual(messages, [
            f"Usage: {SNAPSWEEP} <bundle-identifier>",
            f"Example: {SNAPSWEEP} com.apple.Safari",
        ])

    def test_target_not_watchable_exits_at_once(self):
        no_bus = {"DBUS_SESSION_BUS_ADDRESS": "unix:path=/nonexistent/bus"}
        bad_id = "com.example.x',arg1='y"
        # (label, arguments, environment changes, leading warning)
        cases = [
            ("not running", [APP_ID + ".NotRunning", "ignored"], {}, []),
            ("not a bus name", [bad_id], {},
             ["Not a valid application id: " + bad_id]),
            ("no session bus", [APP_ID], no_bus,
             ["No session bus, so no application can be running: "]),
        ]
        for label, args, env_changes, warning in cases:
            with self.subTest(label):
                code, messages = self.run_once(
                    args, dict(os.environ, **env_changes))
                self.assertEqual(code, 0)
                self.assertEqual(len(messages), len(warning) + 2, messages)
                for line, start in zip(messages, warning):
                    self.assertTrue(line.startswith(start), line)
                self.assertEqual(messages[-2:],
                                 [START_LINE.format(args[0]), NOT_STARTED])


if __name__ == "__main__":
    SNAPSWEEP, NAME_OWNER = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:])
