"""The administrator's lockdown policy: programs that must be closed hold
the lockdown back and cover the page while they run, a refused machine
never loads the test, and "kiosk.environment" reports this machine."""

import json
import os
import shutil
import subprocess
import unittest

from lumora_e2e import (KioskTestCase, RecordingServer, admin_settings_env,
                        answers_of, runner)

# Asks "kiosk.environment" until the kiosk is full screen with its keyboard
# lock, then shows the answer in its title.
ENVIRONMENT_PAGE = """<!doctype html>
<html><head><title>waiting</title></head><body><script>
function ask() {
  cefQuery({request: "kiosk.environment",
            onSuccess: function (reply) {
              var answer = JSON.parse(reply);
              if (answer.lockdown.fullScreen &&
                  answer.lockdown.keyboard === "held") {
                document.title = "environment " + reply;
              } else {
                setTimeout(ask, 100);
              }
            },
            onFailure: function (code, message) {
              document.title = "failed " + code + " " + message;
            }});
}
ask();
</script></body></html>"""

RECORDER = "lumora-test-recorder"


class LockdownPolicyTest(KioskTestCase):

    def start_program(self, name):
        """A program of the test's own named `name` (a copy of sleep)."""
        path = os.path.join(self.root, name)
        if not os.path.exists(path):
            shutil.copy2(shutil.which("sleep"), path)
        process = subprocess.Popen([path, "600"])
        self.addCleanup(process.wait)
        self.addCleanup(process.kill)
        return process

    def test_environment_reports_this_machine(self):
        env, _ = admin_settings_env(
            self.root, "[Lockdown]\nProhibitedPrograms=\n")
        env["SSH_CONNECTION"] = ""
        kiosk = self.start(pages={"bootstrap.html": ENVIRONMENT_PAGE},
                           env=env)
        title = kiosk.wait_for_title_prefix("environment ")
        answer = json.loads(title[len("environment "):])

        self.assertEqual({"sessionType", "monitors", "virtualMachine",
                          "remoteSession", "screenSharing", "lockdown"},
                         set(answer))
        self.assertEqual("x11", answer["sessionType"])
        self.assertEqual(1, answer["monitors"])
        self.assertFalse(answer["remoteSession"])
        self.assertEqual([], answer["screenSharing"])
        self.assertEqual({"fullScreen": True, "keyboard": "held"},
                         answer["lockdown"])
        # The same answer as systemd's own tool, without running it.
        detected = subprocess.run(["systemd-detect-virt", "--vm"],
                                  capture_output=True, text=True).stdout
        self.assertEqual("" if detected.strip() == "none" else detected.strip(),
                         answer["virtualMachine"])
        self.assertEqual(0, kiosk.terminate())

    def test_a_prohibited_program_holds_the_lockdown_until_it_ends(self):
        recorder = self.start_program(RECORDER)
        env, _ = admin_settings_env(
            self.root, f"[Lockdown]\nProhibitedPrograms=obs;{RECORDER}\n")
        kiosk = self.start(pages={"bootstrap.html": runner(
            ["kiosk.environment"])}, env=env)
        kiosk.wait_for_log(f"Programs that must be closed: {RECORDER}$")
        kiosk.wait_for_log('Permission sheet shown: "Close these programs to '
                           'begin the test:"; buttons: "Check again", '
                           '"Exit Lumora"; text: ' + RECORDER)
        answers = answers_of(kiosk.wait_for_title_prefix("done "))
        answer = json.loads(answers[0][1])
        self.assertEqual([RECORDER], answer["screenSharing"])
        self.assertFalse(answer["lockdown"]["fullScreen"])
        self.assertEqual(0, kiosk.count_log("enter AAC mode"))

        # Checked again by itself: the lockdown begins once it has ended.
        recorder.kill()
        recorder.wait()
        locked = kiosk.wait_for_log(r"enter AAC mode: \d+$")

        # Started during the test: the page is covered until it ends.
        again = self.start_program(RECORDER)
        first = kiosk.wait_for_log(f"Programs that must be closed: {RECORDER}$",
                                   start=locked)
        again.kill()
        again.wait()
        kiosk.wait_for_log("No program that must be closed runs; the page "
                           "shows again$", start=first + 1)
        self.assertEqual(0, kiosk.terminate())

    def test_a_refused_remote_session_never_loads_the_test(self):
        site = RecordingServer()
        self.addCleanup(site.close)
        env, _ = admin_settings_env(
            self.root, "[Kiosk]\nStartURL=" + site.url + "start\n"
            "[Lockdown]\nRefuseRemoteSession=true\n")
        env["SSH_CONNECTION"] = "192.0.2.1 50000 192.0.2.2 22"
        kiosk = self.start(pages={"bootstrap.html": runner(["kiosk.home"])},
                           env=env)
        kiosk.wait_for_log("Machine refused: This test cannot be taken over a "
                           "remote session.$")
        kiosk.wait_for_log('Permission sheet shown: "Lumora"; buttons: '
                           '"Exit Lumora"; text: This test cannot be taken '
                           'over a remote session.')
        kiosk.wait_for_log(r"Handled message: kiosk\.home$")
        self.assertEqual(0, kiosk.count_log("enter AAC mode"))
        self.assertEqual(0, kiosk.count_log("Permission sheet shown: \"Close"))
        self.assertEqual([], site.requests)
        self.assertEqual(0, kiosk.terminate())


if __name__ == "__main__":
    unittest.main()
