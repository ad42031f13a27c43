"""The "Lumora exam" login session: its launcher runs the kiosk inside cage,
here on cage's headless backend, and the session ends with the kiosk."""

import os
import pwd
import signal
import subprocess
import unittest

from lumora_e2e import (KioskTestCase, Bundle, Kiosk, end_processes_of,
                        started_processes_of)

# cage refuses to run as root; as root the test runs the session as this
# user, created on first use.
SESSION_USER = "lumora-e2e-exam"


def session_user():
    """The user to run the session as, or None for the current one."""
    if os.geteuid() != 0:
        return None
    try:
        return pwd.getpwnam(SESSION_USER)
    except KeyError:
        subprocess.run(["useradd", "--system", "--user-group",
                        "--no-create-home", "--shell", "/usr/sbin/nologin",
                        SESSION_USER], check=True)
        return pwd.getpwnam(SESSION_USER)


def environment_of(pid):
    with open(f"/proc/{pid}/environ", "rb") as f:
        entries = f.read().decode("utf-8", "replace").split("\0")
    return dict(e.split("=", 1) for e in entries if "=" in e)


class ExamSessionTest(KioskTestCase):

    def tearDown(self):
        # Ending the kiosk ends the session's other processes, which the
        # harness does not know.
        end_processes_of(self.bundle.executable)
        super().tearDown()

    def test_kiosk_reaches_its_start_page_inside_cage_and_ends_the_session(self):
        bundle = self.bundle = Bundle(self.root)
        user = session_user()
        home = self.make_home()
        runtime = os.path.join(home, ".runtime")
        os.makedirs(os.path.join(home, ".local", "share"))
        os.makedirs(runtime, mode=0o700)
        # As a display manager starts it: a session bus of its own, and only
        # cage's displays, none of the test's X server.
        command = ["dbus-run-session", "--",
                   os.path.join(bundle.dir, "libexec", "lumora",
                                "lumora-exam-session")]
        if user:
            for folder in (self.root, bundle.dir):
                os.chmod(folder, 0o755)
            for folder, _, _ in os.walk(home):
                os.chown(folder, user.pw_uid, user.pw_gid)
            command = ["runuser", "-m", "-u", SESSION_USER, "--", *command]
        command = ["env", "-u", "DISPLAY", "-u", "XAUTHORITY", *command]
        env = {"WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1",
               "WLR_RENDERER": "pixman", "XDG_RUNTIME_DIR": runtime}
        kiosk = Kiosk(self.root, bundle, env=env, home=home, command=command)
        self.kiosks.append(kiosk)

        kiosk.wait_for_page("bootstrap.html")
        pids = started_processes_of(bundle.executable)
        self.assertEqual(1, len(pids))
        self.assertIn("WAYLAND_DISPLAY", environment_of(pids[0]))
        # cage offers no inhibition of shortcuts, and has none of its own
        # to inhibit: inside the exam session the test is not covered.
        kiosk.wait_for_log("The exam session has no desktop shortcuts to "
                           "lock$")
        kiosk.wait_for_log("Keyboard lock held$")
        self.assertEqual(0, kiosk.count_log("Keyboard lock not held: the "
                                            "desktop offers no keyboard lock"))

        # cage, and with it the session, ends with the kiosk.
        os.kill(pids[0], signal.SIGTERM)
        self.assertEqual(0, kiosk.wait())


if __name__ == "__main__":
    unittest.main()
