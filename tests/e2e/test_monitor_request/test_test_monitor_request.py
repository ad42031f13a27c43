""""kiosk.testMonitor" from page script: the request leaves the kiosk with
the cookies the pages hold for its URL (HttpOnly ones included) and the
page gets the body of a 200 answer, or failure 1300."""

import http.server
import json
import re
import threading
import unittest

from lumora_e2e import KioskTestCase, answers_of, runner

FAILED = ["fail", 1300, "Request failed"]
# One byte over the limit of a response body.
HUGE_BODY_BYTES = 64 * 1024 * 1024 + 1


class MonitorServer:
    """A loopback service: /start sets an HttpOnly cookie and a script's
    cookie, then moves on to /ask, the test's page; /echo answers with the Cookie header it got ("<none>"
    without one); /away redirects to the same service under another origin
    (localhost), /here within its own origin; /huge sends a body one byte
    over the kiosk's limit."""

    def __init__(self, page):
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def _send(self, status, body=b"", headers=()):
                self.send_response(status)
                for name, value in headers:
                    self.send_header(name, value)
                if status not in (204, 304):
                    self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def _send_unannounced(self, size):
                """A 200 body of `size` bytes without Content-Length: its
                end is the end of the connection."""
                self.send_response(200)
                self.send_header("Connection", "close")
                self.end_headers()
                piece = b"x" * (1024 * 1024)
                try:
                    while size > 0:
                        self.wfile.write(piece[:size])
                        size -= len(piece)
                except OSError:
                    pass  # the kiosk stopped reading

            def do_GET(self):
                with server._lock:
                    server.requests.append((self.path, self.headers.get_all("Cookie")))
                if self.path == "/start":
                    self._send(200, START_PAGE, [
                        ("Content-Type", "text/html; charset=utf-8"),
                        ("Set-Cookie", "session=s3cr3t; HttpOnly; Path=/")])
                elif self.path == "/ask":
                    self._send(200, server.page.encode(),
                               [("Content-Type", "text/html; charset=utf-8")])
                elif self.path == "/echo":
                    cookies = self.headers.get_all("Cookie")
                    text = " | ".join(cookies) if cookies else "<none>"
                    self._send(200, text.encode(),
                               [("Content-Type", "text/plain; charset=utf-8")])
                elif self.path == "/away":
                    self._send(302, headers=[("Location", server.localhost_url + "echo")])
                elif self.path == "/here":
                    self._send(302, headers=[("Location", "/echo")])
                elif self.path == "/text":
                    self._send(200, b'say "hi" {not json')
                elif self.path == "/empty":
                    self._send(200)
                elif self.path == "/nothing":
                    self._send(204)
                elif self.path == "/huge":
                    self._send_unannounced(HUGE_BODY_BYTES)
                else:
                    self._send(404, b"not here")

            def log_message(self, *args):
                pass

        self.requests = []
        self._lock = threading.Lock()
        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        port = self._server.server_address[1]
        self.url = f"http://127.0.0.1:{port}/"
        self.localhost_url = f"http://localhost:{port}/"
        self.page = page(self.url)
        threading.Thread(target=self._server.serve_forever, daemon=True).start()

    def close(self):
        self._server.shutdown()
        self._server.server_close()


# Sets a script-visible cookie, then loads the asking page: a script's cookie
# reaches the engine's cookie store without the page waiting for it, while
# the navigation carries it there first.
START_PAGE = (b'<script>document.cookie = "visible=v; path=/";'
              b'location.replace("/ask");</script>')


def monitor_page(url):
    """The page /ask serves: it asks."""
    steps = ["kiosk.testMonitor:" + '"%s"' % (url + path)
             for path in ("echo", "here", "away", "text", "empty", "nothing",
                          "missing", "huge")]
    steps += ['kiosk.testMonitor:"file:///etc/hostname"',
              'kiosk.testMonitor:{"url":"%secho"}' % url]
    return runner(steps)


# Sets a new value of one of seven script cookies and at once asks for
# /echo, ROUNDS times; every third round also starts an image load, which
# keeps the engine's network process busy. The title tells how many
# requests lacked the new value, and the first few of them.
FRESH_COOKIE_ROUNDS = 500
FRESH_COOKIE_PAGE = """<!doctype html><title>running</title><script>
var rounds = %d, url = %s, round = 0, stale = [];
function next() {
  if (round === rounds) {
    document.title = "done " + JSON.stringify([stale.length, stale.slice(0, 3)]);
    return;
  }
  var cookie = "fresh" + (round %% 7) + "=" + round;
  document.cookie = cookie + "; path=/";
  if (round %% 3 === 0) new Image().src = "/missing?" + round;
  cefQuery({request: "kiosk.testMonitor:" + JSON.stringify(url),
            onSuccess: function (r) {
              if (r.split("; ").indexOf(cookie) < 0) stale.push([round, r]);
              round++;
              next();
            },
            onFailure: function (c, m) { document.title = "failed " + c; }});
}
next();
</script>"""


def fresh_cookie_page(url):
    return FRESH_COOKIE_PAGE % (FRESH_COOKIE_ROUNDS, json.dumps(url + "echo"))


class TestMonitorRequestTest(KioskTestCase):

    def setUp(self):
        super().setUp()
        self.server = MonitorServer(monitor_page)
        self.addCleanup(self.server.close)

    def test_requests_carry_the_pages_cookies(self):
        kiosk = self.start(pages={"bootstrap.html":
            '<script>location.replace("%sstart");</script>' % self.server.url})
        answers = answers_of(kiosk.wait_for_title_prefix("done "))

        def cookie_set(answer):
            self.assertEqual("ok", answer[0], answer)
            return set(answer[1].split("; "))

        both = {"session=s3cr3t", "visible=v"}
        self.assertEqual(both, cookie_set(answers[0]))  # /echo
        self.assertEqual(both, cookie_set(answers[1]))  # /here -> /echo
        # Another origin gets no Cookie header at all.
        self.assertEqual(["ok", "<none>"], answers[2])
        # As received, not made JSON.
        self.assertEqual(["ok", 'say "hi" {not json'], answers[3])
        self.assertEqual(["ok", ""], answers[4])
        self.assertEqual(FAILED, answers[5])  # 204
        self.assertEqual(FAILED, answers[6])  # 404
        self.assertEqual(FAILED, answers[7])  # over the size limit
        self.assertEqual(FAILED, answers[8])  # not http
        self.assertEqual(
            ["fail", 1101, 'Invalid parameter: {"url":"%secho"}' % self.server.url],
            answers[9])

        # One "Cookie" header per request, as the service saw them.
        with self.server._lock:
            requests = list(self.server.requests)
        echo_headers = [cookies for path, cookies in requests if path == "/echo"]
        self.assertEqual(3, len(echo_headers), requests)
        self.assertEqual(2, sum(1 for h in echo_headers if h and len(h) == 1))


class FreshCookieTest(KioskTestCase):
    """A cookie that page script sets just before it asks is sent: the
    page's write reaches the engine's cookie store on a way of its own,
    which lost it in about 1 to 4 of 100 rounds here before the kiosk waited
    for the store to hold what the page saw."""

    def test_a_cookie_set_just_before_the_request_is_sent(self):
        server = MonitorServer(fresh_cookie_page)
        self.addCleanup(server.close)
        kiosk = self.start(pages={"bootstrap.html":
            '<script>location.replace("%sask");</script>' % server.url})
        title = kiosk.wait_for_title_prefix(("done ", "failed "), timeout=300)
        self.assertTrue(title.startswith("done "), title)
        self.assertEqual([0, []], answers_of(title))
        self.assertEqual(0, kiosk.count_log(
            re.escape("The cookie store lacks a cookie the page saw")))


if __name__ == "__main__":
    unittest.main()
