"""The page-query bridge as page script sees it."""

import json
import os
import unittest

from lumora_e2e import BUILD_DIR, KioskTestCase

# The kiosk with a probe handler: "probe.watch" is a query it keeps and
# answers at every "probe.tick".
TICK_PROBE = os.path.join(BUILD_DIR, "tests", "e2e", "bridge",
                          "lumora_tick_probe")

# A page that runs its checks and reports the outcome in its title, which
# the window title mirrors.
BRIDGE_PAGE = """<!doctype html>
<html><head><title>running</title></head><body><script>
var results = [];
function report() {
  document.title = "bridge " + JSON.stringify(results);
}
function throws(f) {
  try { f(); return "no"; } catch (e) { return "threw"; }
}

// Script functions exist and check their arguments.
results.push(typeof window.cefQuery, typeof window.cefQueryCancel,
             typeof window.registerTestMonitorEventHandler);
results.push(throws(function () { cefQuery(); }),
             throws(function () { cefQuery("text"); }),
             throws(function () { cefQuery({}); }),
             throws(function () { cefQuery({request: 1}); }),
             throws(function () { cefQuery({request: "a", onSuccess: 1}); }));
results.push(cefQueryCancel(123456) === false);

// registerTestMonitorEventHandler: one function or nothing; never throws.
var r = registerTestMonitorEventHandler;
results.push([r(), r(1), r(function () {}, function () {}),
              r(function () {})].every(function (v) { return v === undefined; }));

// An unknown request fails with -1 and the router's message.
var id = cefQuery({
  request: "abc:1",
  onSuccess: function () { results.push("unexpected success"); report(); },
  onFailure: function (code, message) {
    results.push(code, message);
    report();
  }
});
results.push(typeof id === "number" && id > 0);
</script></body></html>"""


# Leaves a query pending (a wait for the end of speech), reloads, and after
# the reload checks that the kiosk still answers: the old query was
# cancelled with its page and its late answer dropped without harm.
RELOAD_PAGE = """<!doctype html>
<html><head><title>running</title></head><body><script>
function ask(request, done) {
  cefQuery({request: request, onSuccess: done,
            onFailure: function (c, m) { document.title = "failed " + m; }});
}
if (!sessionStorage.getItem("reloaded")) {
  sessionStorage.setItem("reloaded", "1");
  ask('tts.startSpeaking:"' + "A long sentence to keep the speech going. ".repeat(20) + '"',
      function () {
        ask("tts.waitUntilDone:0",
            function () { sessionStorage.setItem("old wait", "answered"); });
        location.reload();
      });
} else {
  ask("tts.stop", function () {
    ask("tts.waitUntilDone:0", function (done) {
      document.title = "after reload " + done + " " +
          (sessionStorage.getItem("old wait") || "cancelled");
    });
  });
}
</script></body></html>"""


# A persistent query gets every answer until the page cancels it; a
# non-persistent one only the first. Ticks are answered after the watchers,
# on the same channel, so each tick's answer comes after theirs.
PERSISTENT_PAGE = """<!doctype html>
<html><head><title>running</title></head><body><script>
var persistent = [], single = [];
function tick(then) {
  cefQuery({request: "probe.tick", onSuccess: then});
}
var watch = cefQuery({request: "probe.watch", persistent: true,
                      onSuccess: function (r) { persistent.push(r); },
                      onFailure: function (c, m) { persistent.push(c + " " + m); }});
cefQuery({request: "probe.watch",
          onSuccess: function (r) { single.push(r); },
          onFailure: function (c, m) { single.push(c + " " + m); }});
tick(function () { tick(function () { tick(function () {
  var cancelled = cefQueryCancel(watch);
  tick(function () {
    document.title = "persistent " + JSON.stringify(
        {persistent: persistent, single: single, cancelled: cancelled});
  });
}); }); });
</script></body></html>"""


# Query ids that are no integer are refused; a cancel takes once; answers
# call the page's functions as plain calls, and one that throws leaves the
# others running.
CALLBACKS_PAGE = """<!doctype html>
<html><head><title>running</title></head><body><script>
var out = [];
function threw(f) {
  try { f(); return "no"; } catch (e) { return e instanceof Error && e.message; }
}
out.push(threw(function () { cefQueryCancel(1.5); }),
         threw(function () { cefQueryCancel("1"); }),
         threw(function () { cefQueryCancel(2147483648); }));
var id = cefQuery({request: "x.z"});
out.push(cefQueryCancel(id), cefQueryCancel(id));
cefQuery({request: "thrower", onFailure: function () { throw new Error("boom"); }});
cefQuery({request: "after", onFailure: function (code) {
  out.push(this === window, code);
  document.title = "callbacks " + JSON.stringify(out);
}});
</script></body></html>"""


# Request texts the bridge must carry whole or refuse: a NUL or a lone
# surrogate must not end the text early (either once cut the request down
# to "kiosk.version", which was answered), and a request over the 64 MiB
# limit is failed instead of left unanswered, before the storage handler
# sees it.
LIMITS_PAGE = """<!doctype html>
<html><head><title>running</title></head><body><script>
var requests = [
  "kiosk.version\\u0000:1",
  "kiosk.version\\ud800:1",
  'storage.setItem:{"key":"big","value":"' + "x".repeat(64 * 1024 * 1024) + '"}',
  'storage.getItem:"big"',
];
var answers = [];
function next() {
  if (requests.length === 0) {
    document.title = "limits " + JSON.stringify(answers);
    return;
  }
  cefQuery({request: requests.shift(),
            onSuccess: function (r) { answers.push(["ok", r]); next(); },
            onFailure: function (c, m) { answers.push(["fail", c, m]); next(); }});
}
next();
</script></body></html>"""


class QueryBridgeTest(KioskTestCase):

    def test_page_script_reaches_the_router(self):
        kiosk = self.start(pages={"bootstrap.html": BRIDGE_PAGE})
        expected = ('bridge ["function","function","function",'
                    '"threw","threw","threw","threw","threw",true,true,'
                    'true,-1,"The query has been canceled"]')
        kiosk.wait_for_title(expected)
        self.assertEqual(1, kiosk.count_log(r"UnhandledMessage: abc:1$"))
        self.assertEqual(0, kiosk.terminate())

    def test_request_texts_arrive_whole_or_are_refused(self):
        kiosk = self.start(pages={"bootstrap.html": LIMITS_PAGE})
        title = kiosk.wait_for_title_prefix("limits ")
        answers = json.loads(title[len("limits "):])
        self.assertEqual(
            [["fail", 1101, "Unable to parse parameter: kiosk.version\u0000:1"],
             ["fail", -1, "The query has been canceled"],
             ["fail", 1102, "Request too large"]], answers[:3])
        self.assertEqual(["fail", 1201], answers[3][:2])  # nothing was stored
        # The lone surrogate arrived as U+FFFD, not cut off.
        self.assertEqual(
            1, kiosk.count_log("UnhandledMessage: kiosk.version\ufffd:1$"))
        self.assertEqual(0, kiosk.terminate())

    def test_reload_cancels_a_pending_query(self):
        kiosk = self.start(pages={"bootstrap.html": RELOAD_PAGE})
        kiosk.wait_for_title("after reload true cancelled")
        self.assertEqual(0, kiosk.terminate())

    def test_callbacks_are_plain_page_calls(self):
        kiosk = self.start(pages={"bootstrap.html": CALLBACKS_PAGE})
        refused = "Invalid arguments; expecting a single integer"
        kiosk.wait_for_title(
            "callbacks " + json.dumps([refused] * 3 + [True, False, True, -1],
                                      separators=(",", ":")))
        self.assertEqual(1, kiosk.count_log(r"A page callback threw: .*boom"))
        self.assertEqual(0, kiosk.terminate())

    def test_persistent_query_gets_every_answer_until_cancelled(self):
        kiosk = self.start(pages={"bootstrap.html": PERSISTENT_PAGE},
                           program=TICK_PROBE)
        kiosk.wait_for_title(
            'persistent {"persistent":["tick 1","tick 2","tick 3"],'
            '"single":["tick 1"],"cancelled":true}')
        # The handler heard of the cancel; the fourth tick's answer into the
        # cancelled query was dropped.
        self.assertEqual(1, kiosk.count_log(r"probe query canceled$"))
        self.assertEqual(0, kiosk.terminate())


if __name__ == "__main__":
    unittest.main()
