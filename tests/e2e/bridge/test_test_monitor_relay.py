"""Test events relayed from the test page to the hidden test-monitor page,
and the hidden page's answer completing the test page's waiting query."""

import json
import os
import unittest

from lumora_e2e import KioskTestCase, RecordingServer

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


def put_storage_item(kiosk, key, value):
    """Stores `value` under `key` as the kiosk's local storage keeps it."""
    storage = os.path.join(kiosk.app_dir, "storage")
    os.makedirs(storage, exist_ok=True)
    staging = os.path.join(kiosk.app_dir, "staged-item")
    with open(staging, "w", encoding="utf-8") as f:
        f.write(value)
    os.replace(staging, os.path.join(storage, key))


class TestMonitorRelayTest(KioskTestCase):

    def setUp(self):
        super().setUp()
        self.monitor = RecordingServer()
        self.addCleanup(self.monitor.close)

    def start_relay(self, shell=None):
        pages = {"bootstrap.html": MAIN_PAGE % json.dumps(self.monitor.url)}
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


if __name__ == "__main__":
    unittest.main()
