"""The kiosk challenge and the start page, as the administrator's settings
file in a temporary XDG_CONFIG_DIRS sets them."""

import base64
import json
import os
import re
import subprocess
import unittest

from lumora_e2e import (KioskTestCase, RecordingServer, admin_settings_env,
                        answers_of, runner)

KEY = "5ca1ab1e" * 8
VECTOR = "0f1e2d3c4b5a69788796a5b4c3d2e1f0"
# The build's own key (kChallengeKeyHex), which a configured key replaces.
BUILT_IN_KEY = "4c756d6f72612d6b696f736b2d6368616c6c656e67652d6b65792d3230323621"

# Runs `steps` as the runner does; at the first key afterwards asks to go to
# the start page.
RUN_THEN_HOME_ON_KEY = """<!doctype html>
<html><head><title>running</title></head><body><script>
var steps = %s;
var answers = [];
function next() {
  if (steps.length === 0) {
    document.addEventListener("keydown", function () {
      cefQuery({request: "kiosk.home"});
    }, {once: true});
    document.title = "done " + JSON.stringify(answers);
    return;
  }
  cefQuery({request: steps.shift(),
            onSuccess: function (r) { answers.push(["ok", r]); next(); },
            onFailure: function (c, m) { answers.push(["fail", c, m]); next(); }});
}
next();
</script></body></html>"""


def encrypt(key, plaintext):
    """AES-256-CBC with PKCS#7 padding of `plaintext` under VECTOR, by the
    openssl command line, in Base64."""
    return subprocess.run(
        ["openssl", "enc", "-e", "-aes-256-cbc", "-nosalt", "-K", key,
         "-iv", VECTOR, "-base64", "-A"],
        input=plaintext, capture_output=True, check=True,
        timeout=30).stdout.decode().strip()


def challenge_request(challenge):
    iv = base64.b64encode(bytes.fromhex(VECTOR)).decode()
    return "kiosk.challengeKiosk:" + json.dumps(
        {"challenge": challenge, "iv": iv})


class ChallengeTest(KioskTestCase):

    def assert_log_keeps_out(self, kiosk, *texts):
        log = kiosk.log_text()
        for text in texts:
            self.assertNotIn(text, log)

    def test_configured_key_answers_and_start_url_loads(self):
        server = RecordingServer()
        self.addCleanup(server.close)
        start_url = server.url + "start?from=settings"
        env, path = admin_settings_env(
            self.root,
            "[Kiosk]\nStartURL=%s\n[Challenge]\nKey=%s\n" % (start_url, KEY))
        # 200 + 30 + 255 * 3 = 995; 255 * 4 = 1020.
        with_configured_key = [encrypt(KEY, bytes([200, 30, 255, 255, 255])),
                               encrypt(KEY, bytes([255] * 4))]
        with_built_in_key = encrypt(BUILT_IN_KEY, b"\x01")
        steps = [challenge_request(c)
                 for c in with_configured_key + [with_built_in_key]]
        kiosk = self.start(pages={"bootstrap.html":
                                  RUN_THEN_HOME_ON_KEY % json.dumps(steps)},
                           env=env)

        self.assertEqual(
            [["ok", json.dumps(encrypt(KEY, b"995"))],
             ["ok", json.dumps(encrypt(KEY, b"20"))],
             # Under the configured key this one has no valid padding (as
             # "openssl enc -d" also finds).
             ["ok", '""']],
            answers_of(kiosk.wait_for_title_prefix("done ")))

        subprocess.run(["xdotool", "key", "x"], check=True, timeout=10)
        kiosk.wait_for_log(
            re.escape("Main frame load finished: " + start_url) + "$")
        (request_path, _, _), = server.wait_for_requests(1, method="GET")
        self.assertEqual("/start?from=settings", request_path)

        kiosk.wait_for_log(re.escape("Administrator settings read from " + path)
                           + "$")
        self.assertEqual(3, kiosk.count_log(
            r"\+ Request kiosk\.challengeKiosk$"))
        self.assertEqual(3, kiosk.count_log(
            r"Handled message: kiosk\.challengeKiosk$"))
        self.assert_log_keeps_out(kiosk, KEY, *with_configured_key,
                                  with_built_in_key)
        self.assertEqual(0, kiosk.terminate())

    def test_malformed_key_answers_every_challenge_with_the_empty_text(self):
        malformed = KEY[:-1]
        env, path = admin_settings_env(self.root,
                                       "[Challenge]\nKey=%s\n" % malformed)
        challenges = [encrypt(KEY, b"\x05"), encrypt(BUILT_IN_KEY, b"\x05")]
        kiosk = self.start(pages={"bootstrap.html": runner(
            [challenge_request(c) for c in challenges])}, env=env)

        self.assertEqual([["ok", '""'], ["ok", '""']],
                         answers_of(kiosk.wait_for_title_prefix("done ")))
        kiosk.wait_for_log(
            re.escape("Administrator settings " + path +
                      ": [Challenge] Key is not 64 hexadecimal digits"))
        self.assert_log_keeps_out(kiosk, malformed, *challenges)
        self.assertEqual(0, kiosk.terminate())


if __name__ == "__main__":
    unittest.main()
