"""A flood of 100,000 queries from one page, then a navigation: every query
is answered at most once and none after its page has gone (the others are
cancelled), and the browser process's memory returns to where it was."""

import json
import os
import string
import unittest

from lumora_e2e import KioskTestCase, settled_rss_kib

TOTAL = 100_000
WARMUP = 1_000
CHECKS = 1_000
MEMORY_SLACK_KIB = 5 * 1024
FLOOD_TIMEOUT = 600
GO_FILE = "go.txt"

# The first page counts, per query id, the answers to its flood and keeps
# the counts in local storage for the next page; an answer after the page
# was hidden is counted as late. Then it goes to the next page. Half of the
# queries are persistent: answered once, they stay open until the
# navigation cancels them.
PAGE = """<!doctype html>
<html><head><title>starting</title></head><body><script>
var TOTAL = $TOTAL, WARMUP = $WARMUP;
var counts = new Uint8Array(TOTAL);
var answered = 0, failed = 0, twice = 0, late = 0, gone = false;
$COMMON
function save() {
  localStorage.setItem("flood", JSON.stringify(
      {answered: answered, failed: failed, twice: twice, late: late}));
}
function settle(id, failure) {
  return function () {
    if (counts[id]++) twice++;
    if (failure) failed++; else answered++;
    if (gone) { late++; save(); }
  };
}
function flood() {
  for (var id = 0; id < TOTAL; id++) {
    cefQuery({request: "kiosk.version", persistent: id % 2 === 0,
              onSuccess: settle(id, false), onFailure: settle(id, true)});
  }
  location.href = "flood_next.html";
}
window.addEventListener("pagehide", function () { gone = true; save(); });
localStorage.removeItem("flood");
sequential(WARMUP, function () {
  document.title = "ready";
  poll("flood", flood);
});
</script></body></html>"""

# The next page asks queries of its own that all fail, each of which must
# be answered once with its own failure: an answer meant for the first page
# would show as a success. It reports both pages' counts in its title.
NEXT_PAGE = """<!doctype html>
<html><head><title>next</title></head><body><script>
var CHECKS = $CHECKS;
var got = new Uint8Array(CHECKS);
var done = 0, wrong = 0, twice = 0;
$COMMON
function report(prefix) {
  document.title = prefix + " " + JSON.stringify(
      {first: JSON.parse(localStorage.getItem("flood")),
       next: {done: done, wrong: wrong, twice: twice}});
}
function mark(id, right) {
  if (got[id]++) twice++;
  if (!right) wrong++;
  if (++done === CHECKS) {
    report("navigated");
    poll("report", function () { report("final"); });
  }
}
for (var id = 0; id < CHECKS; id++) {
  (function (id) {
    cefQuery({request: 'storage.getItem:"missing"',
              onSuccess: function () { mark(id, false); },
              onFailure: function (code) { mark(id, code === 1201); }});
  })(id);
}
</script></body></html>"""

# What both pages use: waiting for a word in GO_FILE, and round trips one
# after another.
COMMON = """function poll(word, then) {
  function again() { setTimeout(function () { poll(word, then); }, 100); }
  fetch("GO_FILE", {cache: "no-store"})
      .then(function (r) { return r.text(); })
      .then(function (text) { if (text.trim() === word) then(); else again(); },
            again);
}
function sequential(count, then) {
  if (count === 0) { then(); return; }
  cefQuery({request: "kiosk.version",
            onSuccess: function () { sequential(count - 1, then); }});
}"""


def page(template):
    return string.Template(template).substitute(
        TOTAL=TOTAL, WARMUP=WARMUP, CHECKS=CHECKS,
        COMMON=COMMON.replace("GO_FILE", GO_FILE))


class QueryFloodTest(KioskTestCase):

    def test_flood_then_navigation_answers_once_and_frees_memory(self):
        kiosk = self.start(pages={"bootstrap.html": page(PAGE),
                                  "flood_next.html": page(NEXT_PAGE),
                                  GO_FILE: "wait\n"})
        go_file = os.path.join(kiosk.bundle.share, GO_FILE)

        def say(word):
            with open(go_file + ".new", "w", encoding="ascii") as f:
                f.write(word + "\n")
            os.replace(go_file + ".new", go_file)

        kiosk.wait_for_title("ready")
        before, _ = settled_rss_kib(kiosk.process.pid)
        say("flood")
        navigated = kiosk.wait_for_title_prefix("navigated ",
                                                timeout=FLOOD_TIMEOUT)
        after, _ = settled_rss_kib(kiosk.process.pid)
        say("report")
        final = kiosk.wait_for_title_prefix("final ")

        counts = json.loads(final[len("final "):])
        first = counts["first"]
        print(f"{first['answered']} answered, {first['failed']} failed, "
              f"{TOTAL - first['answered'] - first['failed']} never "
              f"answered, {TOTAL // 2} persistent ones cancelled; "
              f"browser process {before} KiB before, {after} KiB after")
        self.assertEqual(
            ({"twice": 0, "late": 0},
             {"done": CHECKS, "wrong": 0, "twice": 0}),
            ({"twice": first["twice"], "late": first["late"]},
             counts["next"]), counts)
        # Nothing reached either page once the next one had its answers.
        self.assertEqual(json.loads(navigated[len("navigated "):]), counts)
        # AddressSanitizer's allocator holds freed memory in quarantine and
        # never hands it back, so the figure says nothing there.
        if "address" not in os.environ.get("LUMORA_SANITIZE", ""):
            self.assertLessEqual(after - before, MEMORY_SLACK_KIB)
        self.assertEqual(0, kiosk.terminate())


if __name__ == "__main__":
    unittest.main()
