"""Test events relayed from the test page to the hidden test-monitor page,
and the hidden page's answer completing the test page's waiting query."""

import json
import socket
import unittest

from lumora_e2e import (KioskTestCase, RecordingServer, log_time,
                        put_storage_item, runner)

# The test page: waits for the test's go-ahead (an item the test puts into
# local storage once the hidden page is up), relays two events, then sends
# the answers the test hands it the same way, and shows the outcome of
# every query in its title.
MAIN_PAGE = """<!doctype html>
<html><head><title>running</title></head><body><script>
var MONITOR = %s;
var outcomes = {}, acks = [];
function fail(what) {
  return function (code, message) {
    document.title = "failed " + what + " " + code + " " + message;
  };
}
function ask(request, onSuccess, onFailure) {
  cefQuery({request: request, onSuccess: onSuccess,
            onFailure: onFailure || fail(request)});
}
function waitForItem(key, then) {
  ask("storage.getItem:" + JSON.stringify(key), then, function () {
    setTimeout(function () { waitForItem(key, then); }, 50);
  });
}
function report() {
  if (Object.keys(outcomes).length === 2 && acks.length === 2) {
    document.title = "relay " + JSON.stringify({outcomes: outcomes, acks: acks});
  }
}
function relay(event) {
  ask("kiosk.logTestMonitorEvent:" +
          JSON.stringify({testMonitorUrl: MONITOR, event: event}),
      function (response) { outcomes[event] = "success " + response; report(); },
      function (code, message) { outcomes[event] = code + " " + message; report(); });
}
waitForItem("go", function () {
  relay("first");
  relay("second");
  waitForItem("answers", function (item) {
    // The item comes as a JSON string holding the test's JSON.
    JSON.parse(JSON.parse(item)).forEach(function (answer) {
      ask("kiosk.loggedTestMonitorEvent:" +
              JSON.stringify({query_id: answer[0], success: answer[1]}),
          function (response) { acks.push(response); report(); });
    });
  });
});
</script></body></html>"""

# A monitor page that registers A, B (which throws) and A again, and posts
# every call it got once both events are in.
RECORDING_SHELL = """<!doctype html>
<html><head><title>monitor</title><link rel="icon" href="data:,"></head>
<body><script>
var calls = [];
function recorder(name, throws) {
  return function (url, event, queryId) {
    calls.push([name, url, event, queryId]);
    if (calls.length === 6) {
      fetch(url, {method: "POST", body: JSON.stringify(calls)});
    }
    if (throws) throw new Error("a failing monitor callback");
  };
}
var a = recorder("A", false);
registerTestMonitorEventHandler(a);
registerTestMonitorEventHandler(recorder("B", true));
registerTestMonitorEventHandler(a);
</script></body></html>"""


# A test page that relays one event through the kiosk's own shell page and
# shows the outcome of its query in its title.
ONE_EVENT_PAGE = """<!doctype html>
<html><head><title>running</title></head><body><script>
var MONITOR = %s;
function waitForItem(key, then) {
  cefQuery({request: "storage.getItem:" + JSON.stringify(key),
            onSuccess: then,
            onFailure: function () {
              setTimeout(function () { waitForItem(key, then); }, 50);
            }});
}
waitForItem("go", function () {
  cefQuery({request: "kiosk.logTestMonitorEvent:" + JSON.stringify(
                {testMonitorUrl: MONITOR, event: '{"kind":"answer","n":1}'}),
            onSuccess: function (r) { document.title = "relayed success " + r; },
            onFailure: function (c, m) {
              document.title = "relayed " + c + " " + m;
            }});
});
</script></body></html>"""

# A test page that relays one event as it loads, before the kiosk has
# created its hidden page, and shows the outcome in its title.
AT_LOAD_PAGE = """<!doctype html>
<html><head><title>running</title></head><body><script>
cefQuery({request: "kiosk.logTestMonitorEvent:" + JSON.stringify(
              {testMonitorUrl: %s, event: "at load"}),
          onSuccess: function (r) { document.title = "relayed success " + r; },
          onFailure: function (c, m) {
            document.title = "relayed " + c + " " + m;
          }});
</script></body></html>"""

# A hidden page whose load never ends: its image comes from a server that
# never answers.
NEVER_LOADED_SHELL = """<!doctype html>
<html><head><title>monitor</title><link rel="icon" href="data:,"></head>
<body><img src="%s"></body></html>"""

# A monitor page that asks for native services and posts every answer.
ASKING_SHELL = """<!doctype html>
<html><head><title>monitor</title><link rel="icon" href="data:,"></head>
<body><script>
var steps = %s, answers = [];
function next() {
  if (steps.length === 0) {
    fetch(%s, {method: "POST", body: JSON.stringify(answers)});
    return;
  }
  cefQuery({request: steps.shift(),
            onSuccess: function (r) { answers.push(["ok", r]); next(); },
            onFailure: function (c, m) { answers.push([c, m]); next(); }});
}
next();
</script></body></html>"""


# The kiosk's line for an event that waits for the hidden page.
WAITS = r"Event \d+ waits for the test-monitor page$"


class SilentServer:
    """A loopback port whose connections are taken by the kernel and never
    answered."""

    def __init__(self):
        self._socket = socket.socket()
        self._socket.bind(("127.0.0.1", 0))
        self._socket.listen(8)
        self.url = f"http://127.0.0.1:{self._socket.getsockname()[1]}/"

    def close(self):
        self._socket.close()


class TestMonitorRelayTest(KioskTestCase):

    def setUp(self):
        super().setUp()
        self.monitor = RecordingServer()
        self.addCleanup(self.monitor.close)

    def start_relay(self, shell=None, page=MAIN_PAGE, monitor_url=None):
        url = monitor_url or self.monitor.url
        pages = {"bootstrap.html": page % json.dumps(url)}
        if shell:
            pages["testmonitor_shell.html"] = shell
        kiosk = self.start(pages=pages)
        # Events sent before the hidden page registered would reach nobody.
        kiosk.wait_for_log(r"Main frame load finished: http://testmonitor/$")
        kiosk.wait_for_page("bootstrap.html")
        put_storage_item(kiosk, "go", "")
        return kiosk

    def test_events_reach_every_callback_in_order_and_answers_complete_them(self):
        kiosk = self.start_relay(RECORDING_SHELL)
        [(_, _, body)] = self.monitor.wait_for_requests(1)
        calls = json.loads(body)

        self.assertEqual([["A", "first"], ["B", "first"], ["A", "first"],
                          ["A", "second"], ["B", "second"], ["A", "second"]],
                         [[name, event] for name, _, event, _ in calls])
        self.assertEqual({self.monitor.url}, {url for _, url, _, _ in calls})
        first_id, second_id = calls[0][3], calls[3][3]
        self.assertEqual([first_id] * 3 + [second_id] * 3,
                         [query_id for _, _, _, query_id in calls])
        self.assertIsInstance(first_id, int)
        self.assertNotEqual(first_id, second_id)
        self.assertEqual(2, kiosk.count_log(r"g_testmonitor_client exists$"))

        # Answered in the other order; the second answer is a failure.
        put_storage_item(kiosk, "answers",
                         json.dumps([[second_id, True], [first_id, False]]))
        title = kiosk.wait_for_title_prefix("relay ")
        self.assertEqual(
            {"outcomes": {
                "first": "4002 No connection could be made to TestMonitor",
                "second": "success true"},
             "acks": ["true", "true"]},
            json.loads(title[len("relay "):]))

    def test_the_shell_page_posts_events_to_the_monitoring_service(self):
        self.start_relay()
        requests = self.monitor.wait_for_requests(2)
        self.assertEqual(["first", "second"],
                         sorted(body for _, _, body in requests))
        for path, headers, _ in requests:
            self.assertEqual("/", path)
            self.assertEqual("application/json", headers.get("Content-Type"))

    def test_the_shell_page_reports_the_delivery_to_the_waiting_query(self):
        failing = RecordingServer(status=500)
        self.addCleanup(failing.close)
        refused = RecordingServer()
        refused.close()
        silent = SilentServer()
        self.addCleanup(silent.close)
        failed = "relayed 4002 No connection could be made to TestMonitor"
        # (what the service does, its URL, the server that must have got the
        # event or None, the test page's outcome)
        cases = [
            ("answers 200", self.monitor.url, self.monitor,
             "relayed success true"),
            ("answers 500", failing.url, failing, failed),
            ("refuses connections", refused.url, None, failed),
            ("never answers", silent.url, None, failed),
        ]
        for what, url, server, outcome in cases:
            with self.subTest(what):
                kiosk = self.start_relay(page=ONE_EVENT_PAGE, monitor_url=url)
                # One kiosk at a time: the next case starts its own.
                try:
                    self.assertEqual(outcome,
                                     kiosk.wait_for_title_prefix("relayed "))
                    if server:
                        [(_, headers, body)] = server.wait_for_requests(1)
                        self.assertEqual('{"kind":"answer","n":1}', body)
                        self.assertEqual("http://testmonitor",
                                         headers.get("Origin"))
                finally:
                    kiosk.terminate()

    def test_an_event_relayed_as_the_start_page_loads_is_delivered(self):
        page = AT_LOAD_PAGE % json.dumps(self.monitor.url)
        kiosk = self.start(pages={"bootstrap.html": page})
        self.assertEqual("relayed success true",
                         kiosk.wait_for_title_prefix("relayed "))
        [(_, _, body)] = self.monitor.wait_for_requests(1)
        self.assertEqual("at load", body)
        # It waited: the hidden page is still made only once the start page
        # has loaded.
        waited = kiosk.wait_for_log(WAITS)
        loaded = kiosk.wait_for_page("bootstrap.html")
        created = kiosk.wait_for_log(r"Browser \d+ is page \d+, opening "
                                     r"http://testmonitor/$")
        self.assertLess(waited, loaded)
        self.assertLess(loaded, created)

    def test_an_event_fails_when_the_hidden_page_is_not_ready_in_10_s(self):
        silent = SilentServer()
        self.addCleanup(silent.close)
        kiosk = self.start(pages={
            "bootstrap.html": AT_LOAD_PAGE % json.dumps(self.monitor.url),
            "testmonitor_shell.html": NEVER_LOADED_SHELL % silent.url})
        waited = kiosk.wait_for_log(WAITS)
        self.assertEqual(
            "relayed 4002 No connection could be made to TestMonitor",
            kiosk.wait_for_title_prefix("relayed "))
        failed = kiosk.wait_for_log(
            r"Event \d+ not relayed: the test-monitor page was not ready "
            r"within 10 s$")
        # The line that says it waits comes just after its time-out is set.
        self.assertGreaterEqual(
            (log_time(kiosk.line(failed)) - log_time(kiosk.line(waited)))
            .total_seconds(), 9.9)
        self.assertEqual(0, kiosk.count_log(
            r"Main frame load finished: http://testmonitor/$"))
        self.assertEqual([], self.monitor.requests)

    def test_the_hidden_page_reaches_no_other_native_service(self):
        steps = ["kiosk.version", "kiosk.isKioskEnabled",
                 'storage.getItem:"go"', "kiosk.logTestMonitorEvent:" +
                 json.dumps({"testMonitorUrl": self.monitor.url,
                             "event": "from the hidden page"}),
                 "kiosk.loggedTestMonitorEvent:" +
                 json.dumps({"query_id": 2147480000, "success": True})]
        shell = ASKING_SHELL % (json.dumps(steps), json.dumps(self.monitor.url))
        self.start(pages={"bootstrap.html": runner([]),
                          "testmonitor_shell.html": shell})
        [(_, _, body)] = self.monitor.wait_for_requests(1)
        canceled = [-1, "The query has been canceled"]
        self.assertEqual([canceled] * 4 + [[4003, "Callback could not be found"]],
                         json.loads(body))


if __name__ == "__main__":
    unittest.main()
