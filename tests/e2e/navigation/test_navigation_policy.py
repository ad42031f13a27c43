"""The administrator's navigation policy: the main browser's frames go only
where [Navigation] AllowedURLs lets them, and nothing outside is requested."""

import http.server
import re
import threading
import unittest

from lumora_e2e import KioskTestCase, admin_settings_env, runner

# The test's start page, on the allowed site, takes one step each time the
# test's server says so, so that every refusal is seen in the log before the
# next navigation could cancel it.
START_PAGE = """<!doctype html>
<html><head><title>start</title></head><body>
<a id="link" href="%(other_host)s/outside-link?token=secret">link</a>
<form id="form" action="%(site)s/outside-form" method="get">
<input name="answer" value="b"></form>
<script>
var done = 0;
var steps = [
  function () { frame("%(other_host)s/outside-iframe-host"); },
  function () { frame("%(site)s/outside-iframe-path"); },
  function () { document.getElementById("link").click(); },
  function () { document.getElementById("form").submit(); },
  function () { window.open("%(site)s/outside-popup"); },
  function () { location.href = "%(other_host)s/outside-script"; },
  function () { location.href = "%(site)s/allowed/redirect"; },
  function () { location.href = "%(site)s/allowed/item1"; },
];
function frame(url) {
  var f = document.createElement("iframe");
  f.src = url;
  document.body.appendChild(f);
}
function poll() {
  fetch("%(site)s/step").then(function (r) { return r.text(); })
      .then(function (text) {
        var wanted = parseInt(text, 10);
        while (done < wanted && done < steps.length) steps[done++]();
        document.title = "step " + done;
        setTimeout(poll, 50);
      }, function () { setTimeout(poll, 50); });
}
poll();
</script></body></html>"""

ITEM = b"<!doctype html><title>Item 1</title><p>Question 1</p>"


class Site:
    """The test site on loopback: /allowed/item1 is a page, /allowed/redirect
    redirects outside, /step tells the start page how far to go, and every
    request is recorded."""

    def __init__(self):
        site = self
        self.paths = []
        self.step = 0
        self.start_page = ""
        self._lock = threading.Lock()

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                with site._lock:
                    site.paths.append(self.path)
                if self.path == "/step":
                    body = str(site.step).encode()
                    self.send_response(200)
                    self.send_header("Access-Control-Allow-Origin", "*")
                elif self.path == "/allowed/start":
                    body = site.start_page.encode()
                    self.send_response(200)
                    self.send_header("Content-Type", "text/html")
                elif self.path == "/allowed/redirect":
                    self.send_response(302)
                    self.send_header(
                        "Location", site.url + "/outside-after-redirect")
                    body = b""
                else:
                    self.send_response(200)
                    body = ITEM
                    self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            do_POST = do_GET

            def log_message(self, *args):
                pass

        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                                       Handler)
        self.port = self._server.server_address[1]
        self.url = f"http://127.0.0.1:{self.port}"
        # The same server under another host name: another host to the
        # policy.
        self.other_host = f"http://localhost:{self.port}"
        threading.Thread(target=self._server.serve_forever,
                         daemon=True).start()

    def requested(self):
        with self._lock:
            return [p for p in self.paths if p != "/step"]

    def close(self):
        self._server.shutdown()
        self._server.server_close()


class NavigationPolicyTest(KioskTestCase):

    def test_only_allowed_navigations_are_requested(self):
        site = Site()
        self.addCleanup(site.close)
        site.start_page = START_PAGE % {"site": site.url,
                                        "other_host": site.other_host}
        env, _ = admin_settings_env(
            self.root,
            f"[Kiosk]\nStartURL={site.url}/allowed/start\n"
            f"[Navigation]\nAllowedURLs=127.0.0.1:{site.port}/allowed\n")
        kiosk = self.start(pages={"bootstrap.html": runner(["kiosk.home"])},
                           env=env)
        kiosk.wait_for_title("step 0")

        refused = "Navigation refused by policy: "
        for step, logged in [
                (1, f"{site.other_host}/outside-iframe-host"),
                (2, f"{site.url}/outside-iframe-path"),
                (3, f"{site.other_host}/outside-link"),
                (4, f"{site.url}/outside-form"),
                (5, None),  # no new window in any case
                (6, f"{site.other_host}/outside-script"),
                (7, f"{site.url}/outside-after-redirect")]:
            with self.subTest(step=step):
                site.step = step
                kiosk.wait_for_title(f"step {step}")
                if logged:
                    kiosk.wait_for_log(re.escape(refused + logged) + "$")

        # The page stayed as it was through every refusal.
        self.assertEqual(0, kiosk.count_log("Main frame load failed"))
        site.step = 8
        kiosk.wait_for_title("Item 1")

        self.assertEqual(
            ["/allowed/start", "/allowed/redirect", "/allowed/item1"],
            site.requested())
        self.assertEqual(0, kiosk.count_log("secret"))
        self.assertEqual(0, kiosk.terminate())


if __name__ == "__main__":
    unittest.main()
