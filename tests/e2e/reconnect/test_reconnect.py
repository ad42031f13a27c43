"""The site goes away under the kiosk and comes back: the kiosk returns to
the page that failed on its own, but never sends a form again by itself."""

import http.server
import re
import subprocess
import threading
import time
import unittest

from lumora_e2e import KioskTestCase

# How long the site stays away in the first test, from the failed load on.
OUTAGE_SECONDS = 10

# The test pages poll the server and, once it no longer answers, go on as a
# student would: to the next item, or by sending their form.
POLL_THEN = """<script>
function poll() {
  fetch("/alive").then(function () { setTimeout(poll, 200); },
                       function () { %s });
}
poll();
</script>"""

PAGES = {
    "/item1": "<!doctype html><title>item 1</title><p>Item 1</p>" +
              POLL_THEN % 'location.href = "/item2?token=s3cret";',
    "/item2": "<!doctype html><title>item 2</title><p>Item 2</p>",
    "/form": """<!doctype html><title>form</title>
<form id="answers" method="post" action="/submit">
<input name="answer" value="B"></form>""" +
             POLL_THEN % 'document.getElementById("answers").submit();',
    "/submit": "<!doctype html><title>submit page</title><p>Send again</p>",
}


class ItemServer:
    """Serves PAGES on a loopback port that it keeps when stopped and
    started again; records (method, path) of every request since its last
    start. HEAD is answered for any path."""

    def __init__(self):
        self.requests = []
        self.port = 0
        self._lock = threading.Lock()
        self._server = None
        self.start()

    @property
    def url(self):
        return f"http://127.0.0.1:{self.port}/"

    def start(self):
        recorder = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def _answer(self, body=b""):
                with recorder._lock:
                    recorder.requests.append((self.command, self.path))
                path = self.path.split("?")[0]
                page = PAGES.get(path)
                self.send_response(204 if path == "/alive" else
                                   200 if page else 404)
                self.send_header("Content-Type", "text/html; charset=utf-8")
                payload = (page or "").encode()
                self.send_header("Content-Length", str(len(payload)))
                self.end_headers()
                if self.command != "HEAD":
                    self.wfile.write(payload)

            def do_POST(self):
                length = int(self.headers.get("Content-Length") or 0)
                self.rfile.read(length)
                self._answer()

            do_GET = do_HEAD = _answer

            def log_message(self, *args):
                pass

        with self._lock:
            self.requests = []
        # Binds with SO_REUSEADDR (the server class's default), so the port
        # is free again at once after a stop.
        self._server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", self.port), Handler)
        self.port = self._server.server_address[1]
        threading.Thread(target=self._server.serve_forever, daemon=True).start()

    def stop(self):
        if self._server:
            self._server.shutdown()
            self._server.server_close()
            self._server = None

    def seen(self):
        with self._lock:
            return list(self.requests)


def going_to(url):
    return f'<!doctype html><title>start</title><script>location.href = "{url}";</script>'


# The kiosk's own lines about the outage.
RECONNECT_LINE = re.compile(r"\] (Site |Retrying |Try again|Reconnect ended)")


class ReconnectTest(KioskTestCase):

    def setUp(self):
        super().setUp()
        self.server = ItemServer()
        self.addCleanup(self.server.stop)

    def reconnect_lines(self, kiosk):
        return [line for line in kiosk.log_text().splitlines()
                if RECONNECT_LINE.search(line)]

    def test_back_on_the_next_item_after_the_site_returns(self):
        item2 = self.server.url + "item2"
        kiosk = self.start(pages={"bootstrap.html":
                                  going_to(self.server.url + "item1")})
        kiosk.wait_for_title("item 1")

        self.server.stop()
        failed = kiosk.wait_for_log(
            re.escape(f"Site unreachable: {item2} (") +
            r".*\); checking again in 1 s$")
        away_since = time.monotonic()
        kiosk.wait_for_title("Lumora – reconnecting")
        kiosk.wait_for_log(re.escape(f"Site still unreachable: {item2}; "
                                     "checking again in 8 s"), start=failed)
        # The outage lasts its time whatever the kiosk does meanwhile.
        time.sleep(max(0, away_since + OUTAGE_SECONDS - time.monotonic()))
        self.server.start()

        kiosk.wait_for_log(re.escape(f"Site reachable again; loading {item2}"),
                           start=failed)
        kiosk.wait_for_title("item 2")
        kiosk.wait_for_log(re.escape(f"Reconnect ended: back on {item2}"),
                           start=failed)
        seen = self.server.seen()
        self.assertIn(("GET", "/item2?token=s3cret"), seen)
        # The checks asked the host only, never the page.
        self.assertEqual({"HEAD /"}, {f"{m} {p}" for m, p in seen
                                      if m == "HEAD"})
        self.assertEqual(1, kiosk.count_log("Site reachable again"))
        lines = self.reconnect_lines(kiosk)
        self.assertGreaterEqual(
            sum("] Retrying " + item2 in line for line in lines), 4)
        self.assertEqual([], [line for line in lines if "s3cret" in line])
        self.assertEqual(0, kiosk.terminate())

    def test_a_form_is_not_sent_again_on_its_own(self):
        submit = self.server.url + "submit"
        kiosk = self.start(pages={"bootstrap.html":
                                  going_to(self.server.url + "form")})
        kiosk.wait_for_title("form")

        self.server.stop()
        failed = kiosk.wait_for_log(
            re.escape(f"Site unreachable: {submit} (") +
            r".*\); a form was sent, it is not sent again on its own; "
            r"checking again in 1 s$")
        kiosk.wait_for_log(re.escape(f"Site still unreachable: {submit}; "
                                     "checking again in 4 s"), start=failed)
        self.server.start()

        kiosk.wait_for_log(re.escape(f"Site reachable again: {submit} was a "
                                     "form submission"), start=failed)
        kiosk.wait_for_title("Lumora – connection back")
        self.assertEqual(0, kiosk.count_log("Site reachable again;"))

        # The student decides: "Try again", the error page's only link, as a
        # student reaches it by keyboard.
        subprocess.run(["xdotool", "key", "Tab", "Return"], check=True,
                       timeout=10)
        kiosk.wait_for_title("submit page")
        kiosk.wait_for_log(re.escape(f"Try again: loading {submit}"),
                           start=failed)
        # Since the site came back: the host's checks, then the page asked
        # for by the student's retry; the form itself never again.
        asked = [(m, p) for m, p in self.server.seen() if m != "HEAD"]
        self.assertEqual([("GET", "/submit")], asked)
        self.assertEqual(0, kiosk.terminate())


if __name__ == "__main__":
    unittest.main()
