"""The kiosk when one of WebKit's processes ends under it, as a hostile page
or a fault would end it: the main page's web process, the hidden
test-monitor page's, and the network process. The browser process must
live on, locked down, with nothing left waiting for ever."""

import http.server
import json
import os
import re
import signal
import threading
import unittest

from lumora_e2e import (BUNDLE_DIR, DEFAULT_TIMEOUT, KIOSK_ORIGIN,
                        KioskTestCase, descendants, log_time, page_of,
                        put_storage_item, wait_until, web_process_of)

MAIN_URL = KIOSK_ORIGIN + "bootstrap.html"
SHELL_URL = "http://testmonitor/"
UNREACHABLE = "fail 4002 No connection could be made to TestMonitor"


class HeldServer:
    """An HTTP server on loopback that answers CORS preflights at once and
    holds every other request until the test answers it."""

    def __init__(self):
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def _headers(self, status, length):
                self.send_response(status)
                self.send_header("Access-Control-Allow-Origin", "*")
                self.send_header("Access-Control-Allow-Headers", "Content-Type")
                self.send_header("Content-Length", str(length))
                self.end_headers()

            def do_OPTIONS(self):
                self._headers(200, 0)

            def _hold(self):
                length = int(self.headers.get("Content-Length") or 0)
                body = self.rfile.read(length).decode("utf-8", "replace")
                answer = {"event": threading.Event()}
                with server._lock:
                    server.held.append((self.command, self.path, body, answer))
                    server._lock.notify_all()
                if not answer["event"].wait(DEFAULT_TIMEOUT * 3):
                    return
                data = answer["body"].encode()
                try:
                    self._headers(answer["status"], len(data))
                    self.wfile.write(data)
                except OSError:
                    pass  # the asker has gone

            do_GET = do_POST = _hold

            def log_message(self, *args):
                pass

        self.held = []
        self._lock = threading.Condition()
        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                                       Handler)
        self._server.daemon_threads = True
        self.url = f"http://127.0.0.1:{self._server.server_address[1]}/"
        threading.Thread(target=self._server.serve_forever, daemon=True).start()

    def wait_for(self, method, path, body=None):
        """Waits until a `method` request for `path` (with `body`, when
        given) is held and returns its index."""
        def find():
            for index, (m, p, b, _) in enumerate(self.held):
                if m == method and p == path and body in (None, b):
                    return index
            return None
        with self._lock:
            if not self._lock.wait_for(lambda: find() is not None,
                                       DEFAULT_TIMEOUT):
                raise AssertionError(
                    f"no {method} {path} {body!r}; held: "
                    f"{[(m, p, b) for m, p, b, _ in self.held]}")
            return find()

    def answer(self, index, status=200, body=""):
        with self._lock:
            answer = self.held[index][3]
        answer.update(status=status, body=body)
        answer["event"].set()

    def close(self):
        with self._lock:
            for _, _, _, answer in self.held:
                answer.setdefault("status", 503)
                answer.setdefault("body", "")
                answer["event"].set()
        self._server.shutdown()
        self._server.server_close()


# The main page. In its first round it leaves a speech wait, a relayed
# event and an outbound request waiting on the held server; after a reload
# (second round) it asks the same kinds of queries again and shows every
# answer it got: each must come once, and be its own.
MAIN_PAGE = """<!doctype html>
<html><head><title>starting</title></head><body><script>
var HELD = %s;
var answers = {};
function ask(request, slot, then) {
  answers[slot] = [];
  cefQuery({request: request,
            onSuccess: function (r) { answers[slot].push("ok " + r);
                                      if (then) then(); },
            onFailure: function (c, m) {
              answers[slot].push("fail " + c + " " + m); if (then) then(); }});
}
function relay(url, event) {
  return "kiosk.logTestMonitorEvent:" +
      JSON.stringify({testMonitorUrl: url, event: event});
}
function report() {
  if (answers.relay.length && answers.request.length) {
    document.title = "round 2 " + JSON.stringify(answers);
  }
}
function firstRound() {
  ask('storage.setItem:{"key":"round","value":"2"}', "store", function () {
    ask("tts.startSpeaking:" + JSON.stringify(
        new Array(200).join("A long question that is read out. ")),
        "speech", function () {
      ask("tts.waitUntilDone", "wait");
      ask(relay(HELD + "relay", "old"), "relay");
      ask("kiosk.testMonitor:" + JSON.stringify(HELD + "old"), "request");
      document.title = "round 1 waiting";
    });
  });
}
function secondRound() {
  ask('storage.setItem:{"key":"round","value":"done"}', "store", function () {
    ask("tts.stop", "speech", function () {
      // Waits run one after the other: the old page's must not hold it.
      ask("tts.waitUntilDone", "wait");
      ask(relay(HELD + "relay", "new"), "relay", report);
      ask("kiosk.testMonitor:" + JSON.stringify(HELD + "new"), "request",
          report);
      document.title = "round 2 waiting";
    });
  });
}
cefQuery({request: 'storage.getItem:"round"',
          onSuccess: function () { secondRound(); },
          onFailure: function () { firstRound(); }});
</script></body></html>"""


# A test page that acts each time the test puts a new item "go" into local
# storage: "get PATH" sends an outbound request for PATH on the server,
# "reload" loads the page again, anything else is relayed as an event to
# the server. Each answer shows in the title as "ITEM: ok|fail ...".
ON_DEMAND_PAGE = """<!doctype html>
<html><head><title>ready</title></head><body><script>
var SERVER = %s;
var done = {};
function act(item) {
  if (item === "reload") {
    if (location.search !== "?reloaded") location.replace("?reloaded");
    return;
  }
  var request = item.indexOf("get ") === 0
      ? "kiosk.testMonitor:" + JSON.stringify(SERVER + item.slice(4))
      : "kiosk.logTestMonitorEvent:" +
            JSON.stringify({testMonitorUrl: SERVER, event: item});
  cefQuery({request: request,
            onSuccess: function (r) { document.title = item + ": ok " + r; },
            onFailure: function (c, m) {
              document.title = item + ": fail " + c + " " + m; }});
}
function poll() {
  cefQuery({request: 'storage.getItem:"go"', onSuccess: function (text) {
    var item = JSON.parse(text);  // the value comes as a JSON string
    if (!done[item]) {
      done[item] = true;
      act(item);
    }
    setTimeout(poll, 50);
  }, onFailure: function () { setTimeout(poll, 50); }});
}
poll();
</script></body></html>"""


def is_running(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def end_process(pid, sig):
    """Ends `pid` with `sig`. JavaScriptCore handles SIGSEGV itself, for
    faults of its own, and lets the next one through, as a real fault that
    happens again does; so a signal that the process lives through is sent
    again."""
    for _ in range(5):
        try:
            os.kill(pid, sig)
        except ProcessLookupError:
            return
        if wait_until(lambda: not is_running(pid), timeout=5):
            return
    raise AssertionError(f"process {pid} lives through {sig.name}")


def network_process_of(kiosk):
    pids = [pid for pid, name in descendants(kiosk.process.pid)
            if name.startswith("WebKitNetworkPr")]
    if len(pids) != 1:
        raise AssertionError(f"network processes: {pids}")
    return pids[0]


class ProcessRecoveryTest(KioskTestCase):

    def assert_still_locked_down(self, kiosk):
        self.assertIsNone(kiosk.process.poll())
        self.assertEqual(1, kiosk.count_log(r"enter AAC mode: \d+$"))
        self.assertEqual(0, kiosk.count_log(r"quit AAC mode"))

    def test_main_page_is_shown_again_without_the_old_pages_answers(self):
        for sig in (signal.SIGKILL, signal.SIGSEGV):
            with self.subTest(signal=sig.name):
                held = HeldServer()
                kiosk = self.start(pages={"bootstrap.html": MAIN_PAGE %
                                          json.dumps(held.url)})
                try:
                    self.check_main_page_recovery(kiosk, held, sig)
                finally:
                    held.close()
                    kiosk.terminate()

    def check_main_page_recovery(self, kiosk, held, sig):
        page = page_of(kiosk, MAIN_URL)
        kiosk.wait_for_title("round 1 waiting")
        old_relay = held.wait_for("POST", "/relay", "old")
        old_request = held.wait_for("GET", "/old")
        kiosk.wait_for_log(r"Main frame load finished: " + re.escape(SHELL_URL))

        start = len(kiosk.lines)
        end_process(web_process_of(kiosk, page), sig)
        ended = kiosk.wait_for_log(
            r"Web process of the main page ended \(crashed\); loading " +
            re.escape(MAIN_URL) + " again$", start=start)
        kiosk.wait_for_title("round 2 waiting")
        new_relay = held.wait_for("POST", "/relay", "new")
        new_request = held.wait_for("GET", "/new")

        # The old page's queries end now; their answers must go nowhere.
        held.answer(old_relay, 200)
        held.answer(old_request, 200, "for the old page")
        held.answer(new_relay, 500)
        held.answer(new_request, 200, "for the new page")
        title = kiosk.wait_for_title_prefix("round 2 {")
        self.assertEqual({"store": ["ok true"], "speech": ["ok true"],
                          "wait": ["ok true"], "relay": [UNREACHABLE],
                          "request": ["ok for the new page"]},
                         json.loads(title[len("round 2 "):]))
        self.assert_still_locked_down(kiosk)

        # Ending again soon after shows the error page, not a loop.
        start = len(kiosk.lines)
        end_process(web_process_of(kiosk, page, start=ended), sig)
        again = kiosk.wait_for_log(
            r"Web process of the main page ended \(crashed\) again within "
            r"30 s; showing the error page$", start=start)
        self.assertLess(
            (log_time(kiosk.line(again)) - log_time(kiosk.line(ended)))
            .total_seconds(), 30)
        kiosk.wait_for_page("error.html", start=again)
        self.assert_still_locked_down(kiosk)

    def test_relayed_events_wait_while_the_hidden_page_is_loaded_again(self):
        with open(os.path.join(BUNDLE_DIR, "share", "lumora",
                               "testmonitor_shell.html"),
                  encoding="utf-8") as f:
            shell = f.read()
        # The kiosk's own shell page, which takes 3 seconds to load: a gap
        # that a relayed event can fall into for sure, well within the 10
        # seconds it may wait.
        slow_shell = shell.replace(
            "<body>", "<body><script>var until = Date.now() + 3000;"
            "while (Date.now() < until) {}</script>", 1)
        held = HeldServer()
        self.addCleanup(held.close)
        kiosk = self.start(pages={
            "bootstrap.html": ON_DEMAND_PAGE % json.dumps(held.url),
            "testmonitor_shell.html": slow_shell})
        page = page_of(kiosk, SHELL_URL)
        kiosk.wait_for_log(r"Main frame load finished: " + re.escape(SHELL_URL))
        kiosk.wait_for_title("ready")

        put_storage_item(kiosk, "go", "before")
        held.wait_for("POST", "/", "before")
        start = len(kiosk.lines)
        end_process(web_process_of(kiosk, page), signal.SIGKILL)
        kiosk.wait_for_log(r"Web process of the test-monitor page ended "
                           r"\(crashed\); loading it again$", start=start)
        kiosk.wait_for_title("before: " + UNREACHABLE)

        # Asked in the gap, it waits for the shell page and then reaches it.
        put_storage_item(kiosk, "go", "during")
        kiosk.wait_for_log(r"Event \d+ waits for the test-monitor page$",
                           start=start)
        held.answer(held.wait_for("POST", "/", "during"), 200)
        kiosk.wait_for_title("during: ok true")

        put_storage_item(kiosk, "go", "after")
        held.answer(held.wait_for("POST", "/", "after"), 200)
        kiosk.wait_for_title("after: ok true")
        self.assert_still_locked_down(kiosk)

    def test_kiosk_stays_usable_when_the_network_process_ends(self):
        held = HeldServer()
        self.addCleanup(held.close)
        kiosk = self.start(
            pages={"bootstrap.html": ON_DEMAND_PAGE % json.dumps(held.url)})
        kiosk.wait_for_log(r"Main frame load finished: " + re.escape(SHELL_URL))
        kiosk.wait_for_title("ready")
        put_storage_item(kiosk, "go", "relayed")
        relayed = held.wait_for("POST", "/", "relayed")
        put_storage_item(kiosk, "go", "get slow")
        slow = held.wait_for("GET", "/slow")

        network = network_process_of(kiosk)
        start = len(kiosk.lines)
        end_process(network, signal.SIGKILL)
        # The delivery it was making fails at once; the kiosk's own request
        # does not go through it and is answered when the server answers.
        kiosk.wait_for_title("relayed: " + UNREACHABLE)
        held.answer(relayed, 200)
        held.answer(slow, 200, "late but whole")
        kiosk.wait_for_title("get slow: ok late but whole")

        # A new network process takes the next delivery and page load.
        put_storage_item(kiosk, "go", "later")
        held.answer(held.wait_for("POST", "/", "later"), 200)
        kiosk.wait_for_title("later: ok true")
        put_storage_item(kiosk, "go", "reload")
        kiosk.wait_for_page("bootstrap.html?reloaded", start=start)
        self.assertNotEqual(network, network_process_of(kiosk))
        self.assert_still_locked_down(kiosk)


if __name__ == "__main__":
    unittest.main()
