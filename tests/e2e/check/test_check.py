"""lumora --check: one verdict per fact of the session, read without
starting the kiosk, showing a window or writing a file."""

import os
import shutil
import socket
import subprocess
import tempfile
import unittest

from lumora_e2e import (DEFAULT_TIMEOUT, Bundle, KioskTestCase,
                        RecordingServer, admin_settings_env, visible_windows)

VERDICTS = ("ok", "warning", "refused")


def tree(root):
    return sorted(os.path.relpath(os.path.join(folder, name), root)
                  for folder, folders, files in os.walk(root)
                  for name in folders + files)


def closed_port():
    """A loopback port that nothing listens on."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class CheckTest(KioskTestCase):

    def check(self, settings, display=True):
        """Runs `lumora --check` with a fresh HOME and `settings` as the
        administrator's file, watching the display's windows meanwhile.
        Returns the result, its lines by subject, and the file's path."""
        home = self.make_home()
        # A desktop session's own: without it the audio library keeps its
        # runtime link under HOME.
        runtime = tempfile.mkdtemp(prefix="runtime-", dir=self.root)
        settings_env, path = admin_settings_env(self.root, settings)
        env = dict(os.environ, HOME=home,
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                   XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"),
                   XDG_RUNTIME_DIR=runtime, **settings_env)
        env.pop("LUMORA_EXAM_SESSION", None)
        if not display:
            env.pop("DISPLAY", None)
            env.pop("WAYLAND_DISPLAY", None)
        # GDK's own leader window exists unmapped; none may be shown.
        windows_before = visible_windows(".")
        process = subprocess.Popen([Bundle(self.root).executable, "--check"],
                                   env=env, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True)
        windows = set()
        while process.poll() is None:
            windows.update(visible_windows("."))
        stdout, stderr = process.communicate(timeout=DEFAULT_TIMEOUT)
        self.assertEqual(set(), windows - set(windows_before), stderr)
        self.assertNotIn("kiosk Initialize", stderr)
        # Not even the data folders: HOME stays empty.
        self.assertEqual([], tree(home))

        lines = stdout.splitlines()
        facts = {}
        for line in lines[:-1]:
            verdict, rest = line.split(None, 1)
            self.assertIn(verdict, VERDICTS, line)
            self.assertEqual(line, verdict.ljust(9) + rest)
            subject, detail = rest.split(": ", 1)
            facts.setdefault(subject, []).append((verdict, detail))
        refused = sum(v == "refused" for fact in facts.values()
                      for v, _ in fact)
        self.assertRegex(lines[-1], rf"^\d+ ok, \d+ warnings?, {refused} "
                         "refused: the test ")
        self.assertEqual(1 if refused else 0, process.returncode, stdout)
        return facts, path

    def test_an_answering_start_page_a_running_program_and_a_bad_value(self):
        server = RecordingServer()
        self.addCleanup(server.close)
        program = os.path.join(self.root, "checkprobe")
        shutil.copy("/bin/sleep", program)
        running = subprocess.Popen([program, "600"])
        self.addCleanup(running.wait)
        self.addCleanup(running.kill)

        facts, path = self.check(
            f"[Kiosk]\nStartURL={server.url}exam?token=t\n"
            "[Lockdown]\nProhibitedPrograms=checkprobe;not-running-here\n"
            "RefuseRemoteSession=yes\n")

        self.assertEqual(
            [("ok", f"{server.url}exam answers 200 OK")], facts["start page"])
        self.assertEqual("/exam?token=t", server.wait_for_requests(
            1, method="GET")[0][0])
        self.assertEqual(
            [("warning", "checkprobe runs: the kiosk will hold the student "
              "until they are closed")],
            facts["programs that must be closed"])
        self.assertEqual(
            [("ok", "read from " + path),
             ("warning", path + ": [Lockdown] RefuseRemoteSession is not true "
              "or false; remote sessions are not refused")],
            facts["settings"])
        # Xvfb alone: no window manager.
        self.assertEqual([("warning", "x11 without a window manager: the kiosk "
                           "needs one to go full screen and to take the front "
                           "back from other windows")], facts["session"])
        self.assertEqual([("ok", "1, 1280x800 at 0,0")], facts["monitors"])
        self.assertEqual([("ok", "a keyboard grab sends the desktop's "
                           "shortcuts to the kiosk")], facts["shortcut lock"])
        for probe in ("camera", "microphone", "Desktop folder"):
            self.assertEqual([("ok", "granted")], facts[probe])
        self.assertEqual("warning", facts["exam session"][0][0])

    def test_a_start_page_that_does_not_answer_is_refused(self):
        url = f"http://127.0.0.1:{closed_port()}/"
        facts, _ = self.check(f"[Kiosk]\nStartURL={url}\n"
                              "[Lockdown]\nProhibitedPrograms=\n")
        [(verdict, detail)] = facts["start page"]
        self.assertEqual("refused", verdict)
        self.assertTrue(detail.startswith(url + " does not answer ("), detail)
        self.assertTrue(detail.endswith("): the test cannot load"), detail)
        self.assertEqual([("ok", "none are configured")],
                         facts["programs that must be closed"])

    def test_without_a_display_the_session_is_refused(self):
        server = RecordingServer()
        self.addCleanup(server.close)
        facts, _ = self.check(f"[Kiosk]\nStartURL={server.url}\n",
                              display=False)
        self.assertEqual("refused", facts["session"][0][0])
        self.assertNotIn("monitors", facts)
        self.assertEqual("ok", facts["start page"][0][0])


if __name__ == "__main__":
    unittest.main()
