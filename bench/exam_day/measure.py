"""A two-hour exam in a few minutes. A loopback test site of ITEMS item
pages, each with text and IMAGES images, moves from item to item by itself,
first in the kiosk, then in a bare WebKitGTK window. In the kiosk each item
reads back the answers the item before stored, stores its own, asks a few
other queries and relays one event to a loopback monitoring endpoint. The
bare window composites in software, as the kiosk does by default: with GL
(Mesa's software renderer under Xvfb) its web process's memory swings by
tens of MB from one reading to the next. The bare window runs the same
script with a stand-in for the bridge, and stays on each item as long as
the kiosk did: a load that follows a pause of a few ms measures some 2-3 ms
slower on this machine, in either browser, than one that follows the
previous load at once.

Goals: the kiosk's memory (PSS of all its processes; USS and private dirty
memory are shown beside it) grows from item 20 to the last by at most the
bare window's growth + 5 MB; the median load time of the last 20 items is at
most 1.05 times that of items 11-30, and the kiosk's at most 1.05 times the
bare window's on the same items; every answer is stored and read back, every
event relayed and received, every query answered, each exactly once. The
medians of 20 items move by 10-15 % from one run to the next here; the
ratio over all items from 11 on moves less and is shown too.
BENCH_ITEMS sets another number of items (at least 40), for a quicker
look."""

import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

from lumora_e2e import (Bundle, Kiosk, end_processes_of, pids_of,
                        stop_process)
from process_memory import role, settled_reading
from loopback_server import ANY_ORIGIN, LoopbackHandler, serve
from tiny_png import png_pixel

ITEMS = int(os.environ.get("BENCH_ITEMS", "300"))
IMAGES = 20
ANSWERS = 3
EARLY = (11, 30)  # items whose load times are compared with the last 20
MEMORY_AT = 20  # the item after which memory is first read
GROWTH_ALLOWANCE_MB = 5
LOAD_RATIO = 1.05
TIMEOUT = 600
# Both browsers stay this long on the first item, so that the kiosk's own
# start-up work is over before the items whose times count.
SETTLE_MS = 3000
# Queries besides the answers and the relayed event.
OTHER_QUERIES = ("kiosk.version", "kiosk.isKioskEnabled", "zoom.zoomLevel",
                 "storage.length")

PIXEL = png_pixel()
TEXT = ("<p>Read the passage and choose the answer that fits best. " * 12 +
        "</p>") * 4

# The load event reports the page clock's time with a synchronous request.
# The item then reads back the previous item's answers, stores its own, asks
# the other queries and relays one event, each in turn, and in the kiosk
# reports what came back. The bare window has no bridge: a stand-in answers
# each query as the kiosk would, so that both run the same script, and the
# item stays on until it has been shown as long as in the kiosk. At MEMORY_AT
# and the last item it waits for the benchmark to have read the memory.
PAGE = """<!doctype html><html><head><title>item %(item)d</title></head>
<body><h1>Item %(item)d</h1>%(text)s%(images)s
<script>
var item = %(item)d, last = %(last)d, browser = %(browser)s;
var pause = %(pause)f, settle = %(settle)d;
var monitor = %(monitor)s, others = %(others)s, answers = %(answers)d;
var tally = {stored: 0, readBack: 0, relayed: 0, answered: 0, failures: []};
function get(path) {
  var request = new XMLHttpRequest();
  request.open("GET", path, false);
  request.send();
  return request.responseText;
}
function standIn(query) {
  var at = query.request.indexOf(":");
  var name = at < 0 ? query.request : query.request.slice(0, at);
  var reply = "";
  if (name === "storage.getItem") {
    var parts = JSON.parse(query.request.slice(at + 1)).split("-");
    reply = JSON.stringify(value(+parts[1], +parts[2]));
  } else if (name === "storage.setItem" ||
             name === "kiosk.logTestMonitorEvent") {
    reply = "true";
  }
  // A promise, not a timer: nested timers wait at least 4 ms each.
  Promise.resolve().then(function () { query.onSuccess(reply); });
}
var bridge = typeof cefQuery === "function" ? cefQuery : standIn;
var loadedAt = 0;
function ask(request, expected, counter, then) {
  bridge({request: request,
            onSuccess: function (reply) {
              tally.answered++;
              if (expected === null || reply === expected) {
                if (counter) tally[counter]++;
              } else {
                tally.failures.push(request + " -> " + reply);
              }
              then();
            },
            onFailure: function (code, message) {
              tally.answered++;
              tally.failures.push(request + " -> " + code + " " + message);
              then();
            }});
}
function key(of, k) { return "item-" + of + "-" + k; }
function value(of, k) { return "answer " + k + " of item " + of; }
function steps() {
  var list = [];
  for (var k = 0; item > 1 && k < answers; k++) {
    list.push(["storage.getItem:" + JSON.stringify(key(item - 1, k)),
               JSON.stringify(value(item - 1, k)), "readBack"]);
  }
  for (var k = 0; k < answers; k++) {
    list.push(["storage.setItem:" + JSON.stringify(
                   {key: key(item, k), value: value(item, k)}),
               "true", "stored"]);
  }
  others.forEach(function (name) { list.push([name, null, null]); });
  list.push(["kiosk.logTestMonitorEvent:" + JSON.stringify(
                 {testMonitorUrl: monitor, event: JSON.stringify({item: item})}),
             "true", "relayed"]);
  return list;
}
function moveOn() {
  if (get("/go?browser=" + browser + "&item=" + item) !== "go") {
    setTimeout(moveOn, 100);
    return;
  }
  if (item === last) return;
  var next = function () {
    location.href = "/item/" + (item + 1) + "?browser=" + browser;
  };
  if (item === 1) setTimeout(next, settle); else next();
}
function run(list) {
  if (!list.length) {
    if (bridge === standIn) {
      setTimeout(moveOn, Math.max(0, pause - (performance.now() - loadedAt)));
      return;
    }
    get("/tally?item=" + item + "&tally=" +
        encodeURIComponent(JSON.stringify(tally)));
    moveOn();
    return;
  }
  var step = list.shift();
  ask(step[0], step[1], step[2], function () { run(list); });
}
addEventListener("load", function () {
  loadedAt = performance.now();
  get("/loaded?browser=" + browser + "&item=" + item + "&ms=" + loadedAt +
      "&viewport=" + innerWidth + "x" + innerHeight);
  setTimeout(function () { run(steps()); }, 0);
});
</script></body></html>"""


class ExamSite:
    """The test site and the monitoring endpoint, on loopback. Records load
    times per browser, the kiosk's tallies and the events received, and
    holds an item at the pause points until `release`d."""

    def __init__(self):
        self.load_ms = {}  # browser -> {item: ms}
        self.viewports = {}  # browser -> {"WxH", ...}
        # The page clock counts whole milliseconds in WebKitGTK (Navigation
        # Timing entries too); the server's clock times each item from its
        # document's request to the load report, finer.
        self.requested = {}  # (browser, item) -> server time of the request
        self.loaded_at = {}  # (browser, item) -> server time of the report
        # How long each browser stayed on each item after its load; the bare
        # window stays as long as the kiosk did.
        self.stay_ms = {}  # browser -> {item: ms}
        self.tallies = {}  # item -> [tally, ...]
        self.events = {}  # item -> times received
        self.pauses = {(b, i) for b in ("kiosk", "bare")
                       for i in (MEMORY_AT, ITEMS)}
        self.arrived, self.released = set(), set()
        self._changed = threading.Condition()
        site = self

        class Handler(LoopbackHandler):
            def do_GET(self):
                arrived = time.perf_counter()
                url = urllib.parse.urlsplit(self.path)
                query = dict(urllib.parse.parse_qsl(url.query))
                parts = url.path.split("/")
                if parts[1] == "item":
                    site.requested[query["browser"], int(parts[2])] = arrived
                    self._answer("text/html", site.page(int(parts[2]),
                                                        query["browser"]))
                elif parts[1] == "img":
                    self._answer("image/png", PIXEL)
                else:
                    self._answer("text/plain",
                                 site.record(parts[1], query, arrived))

            def do_OPTIONS(self):
                self._answer("text/plain", b"")

            def do_POST(self):
                length = int(self.headers.get("Content-Length") or 0)
                event = json.loads(self.rfile.read(length))
                with site._changed:
                    site.events[event["item"]] = (
                        site.events.get(event["item"], 0) + 1)
                self._answer("text/plain", b"ok")

            def _answer(self, mime, body):
                # The monitoring endpoint is asked from the item's origin.
                self.send(mime, body, headers=ANY_ORIGIN)

        self._server, self.origin = serve(Handler)

    def page(self, item, browser):
        # New image URLs on every item and in every browser: nothing comes
        # from a cache.
        images = "\n".join(
            f'<img src="/img/{browser}/{item}/{i}.png" width="16" height="16">'
            for i in range(IMAGES))
        return (PAGE % {
            "item": item, "last": ITEMS, "browser": json.dumps(browser),
            "monitor": json.dumps(self.origin + "/event"),
            "others": json.dumps(OTHER_QUERIES), "answers": ANSWERS,
            "pause": self.stay_ms.get("kiosk", {}).get(item, 0),
            "settle": SETTLE_MS, "text": TEXT, "images": images}).encode()

    def record(self, what, query, arrived):
        with self._changed:
            if what == "loaded":
                browser, item = query["browser"], int(query["item"])
                self.load_ms.setdefault(browser, {})[item] = float(query["ms"])
                self.viewports.setdefault(browser, set()).add(
                    query["viewport"])
                self.loaded_at[browser, item] = arrived
            elif what == "tally":
                self.tallies.setdefault(int(query["item"]), []).append(
                    json.loads(query["tally"]))
            elif what == "go":
                at = (query["browser"], int(query["item"]))
                stays = self.stay_ms.setdefault(at[0], {})
                if at[1] not in stays:
                    stays[at[1]] = 1000 * (arrived - self.loaded_at[at])
                if at in self.pauses and at not in self.released:
                    self.arrived.add(at)
                    self._changed.notify_all()
                    return b"wait"
            self._changed.notify_all()
        return b"go"

    def served_ms(self):
        """browser -> {item: ms from its document's request to its load
        report}, on the server's clock."""
        served = {}
        for (browser, item), at in self.loaded_at.items():
            served.setdefault(browser, {})[item] = 1000 * (
                at - self.requested[browser, item])
        return served

    def wait_for(self, browser, item):
        with self._changed:
            if not self._changed.wait_for(
                    lambda: (browser, item) in self.arrived, TIMEOUT):
                raise SystemExit(f"{browser} never reached item {item}")

    def release(self, browser, item):
        with self._changed:
            self.released.add((browser, item))

    def url(self, item, browser):
        return f"{self.origin}/item/{item}?browser={browser}"

    def close(self):
        self._server.shutdown()
        self._server.server_close()


FIGURES = ("PSS", "USS", "dirty")


def memory_mb(roots_of):
    """{role: (PSS, USS, private dirty in MB, process count)}, and the sums
    of all under "all"."""
    by_role = {"all": (0.0, 0.0, 0.0, 0)}
    for process in settled_reading(roots_of):
        for key in (role(process.name, process.pid), "all"):
            pss, uss, dirty, count = by_role.get(key, (0.0, 0.0, 0.0, 0))
            by_role[key] = (pss + process.pss / 1024, uss + process.uss / 1024,
                            dirty + process.dirty / 1024, count + 1)
    return by_role


def walk(site, browser, roots_of):
    """Memory by role after MEMORY_AT and after the last item."""
    memory = []
    for item in (MEMORY_AT, ITEMS):
        site.wait_for(browser, item)
        memory.append(memory_mb(roots_of))
        site.release(browser, item)
    return memory


def run_kiosk(site, root):
    bundle = Bundle(root, {"bootstrap.html": (
        f'<!doctype html><script>location.replace('
        f'{json.dumps(site.url(1, "kiosk"))});</script>')})
    kiosk = Kiosk(root, bundle)
    try:
        # The screenshot remover runs detached from the kiosk, yet is its own.
        return walk(site, "kiosk", lambda: [
            kiosk.process.pid, *pids_of(bundle.screenshot_remover)])
    finally:
        kiosk.terminate()
        end_processes_of(bundle.screenshot_remover)


def run_bare(site, bare):
    process = subprocess.Popen([bare, "--stay", "--software-compositing",
                                site.url(1, "bare")],
                               stdout=subprocess.DEVNULL)
    try:
        return walk(site, "bare", lambda: [process.pid])
    finally:
        stop_process(process, TIMEOUT)


def median_load(times, browser, first, last):
    times = times.get(browser, {})
    return statistics.median(times[i] for i in range(first, last + 1))


def verdict(met):
    return "met" if met else "NOT MET"


def report_loads(site):
    late = (ITEMS - 19, ITEMS)
    print("median item load time, navigation start to load event (ms):")
    print(f"  {'':24} {'items %d-%d' % EARLY:>13} {'items %d-%d' % late:>13}"
          f"   later / earlier")
    medians = {}
    for browser in ("kiosk", "bare"):
        early = median_load(site.load_ms, browser, *EARLY)
        later = median_load(site.load_ms, browser, *late)
        medians[browser] = (early, later)
        title = "lumora" if browser == "kiosk" else "bare WebKitGTK window"
        print(f"  {title:24} {early:13.1f} {later:13.1f}   {later / early:.2f}")
    early, later = medians["kiosk"]
    print(f"  lumora later <= {LOAD_RATIO} x earlier: "
          f"{verdict(later <= LOAD_RATIO * early)}")
    for span, index in (("items %d-%d" % EARLY, 0), ("items %d-%d" % late, 1)):
        ratio = medians["kiosk"][index] / medians["bare"][index]
        print(f"  lumora / bare window, {span}: {ratio:.2f} (goal <= "
              f"{LOAD_RATIO}) {verdict(ratio <= LOAD_RATIO)}")
    print("  the same on the server's clock, document request to load "
          "report (ms):")
    served = site.served_ms()
    for browser in ("kiosk", "bare"):
        title = "lumora" if browser == "kiosk" else "bare WebKitGTK window"
        early = median_load(served, browser, *EARLY)
        later = median_load(served, browser, *late)
        print(f"  {title:24} {early:13.2f} {later:13.2f}   {later / early:.2f}")
    whole = (EARLY[0], ITEMS)
    ratio = (median_load(served, "kiosk", *whole) /
             median_load(served, "bare", *whole))
    print(f"  lumora / bare window on the server's clock, items "
          f"{whole[0]}-{whole[1]}: {ratio:.2f} (for comparison)")
    print("  time on each item after its load, median (ms): " + ", ".join(
        f"{'lumora' if b == 'kiosk' else 'bare window'} "
        f"{statistics.median(site.stay_ms[b].values()):.1f}"
        for b in ("kiosk", "bare")))
    shown = {b: sorted(v) for b, v in site.viewports.items()}
    if len({v for views in shown.values() for v in views}) > 1:
        print("  the windows differ, so the times do not compare: " +
              ", ".join(f"{b} {' '.join(v)}" for b, v in sorted(shown.items())))


def report_memory(kiosk, bare):
    print(f"memory of all processes after item {MEMORY_AT} and after item "
          f"{ITEMS} (MB; USS: the pages of the process alone; dirty: its "
          f"private dirty pages):")
    print((f"  {'':26}" + "".join(f" {f:>7} {f:>7} {'growth':>6}  "
                                   for f in FIGURES)).rstrip())
    for title, (early, late) in (("lumora", kiosk),
                                 ("bare WebKitGTK window", bare)):
        for key in sorted(set(early) | set(late), key=lambda k: k != "all"):
            before = early.get(key, (0.0, 0.0, 0.0, 0))
            after = late.get(key, (0.0, 0.0, 0.0, 0))
            count = max(before[3], after[3])
            label = (title if key == "all" else
                     f"    {key} x{count}" if count > 1 else "    " + key)
            print((f"  {label:26}" + "".join(
                f" {before[i]:7.1f} {after[i]:7.1f} "
                f"{after[i] - before[i]:+6.1f}  "
                for i in range(len(FIGURES)))).rstrip())
    for index, figure in enumerate(FIGURES):
        grown = kiosk[1]["all"][index] - kiosk[0]["all"][index]
        bare_grown = bare[1]["all"][index] - bare[0]["all"][index]
        met = verdict(grown <= bare_grown + GROWTH_ALLOWANCE_MB)
        # PSS is the goal's figure; the others are shown beside it.
        print(f"  lumora's {figure} growth <= bare window's + "
              f"{GROWTH_ALLOWANCE_MB} MB: "
              f"{met if index == 0 else met.lower() + ' (for comparison)'}")


def report_counts(site):
    reads = ANSWERS * (ITEMS - 1)
    stored = read = relayed = answered = 0
    failures = []
    twice = [item for item, tallies in site.tallies.items() if len(tallies) > 1]
    for item, tallies in site.tallies.items():
        for tally in tallies:
            stored += tally["stored"]
            read += tally["readBack"]
            relayed += tally["relayed"]
            answered += tally["answered"]
            failures += [f"item {item}: {f}" for f in tally["failures"]]
    queries = ITEMS * (ANSWERS + len(OTHER_QUERIES) + 1) + reads
    received = sum(1 for count in site.events.values() if count == 1)
    received_twice = sum(1 for count in site.events.values() if count > 1)
    print("kiosk queries, each expected exactly once:")
    rows = (("answers stored", stored, ANSWERS * ITEMS),
            ("answers read back", read, reads),
            ("events relayed", relayed, ITEMS),
            ("events received by the endpoint", received, ITEMS),
            ("queries answered", answered, queries))
    for title, count, expected in rows:
        print(f"  {title:34} {count:6} of {expected:6}")
    every = (all(count == expected for _, count, expected in rows) and
             not failures and not twice and not received_twice)
    if twice or received_twice:
        print(f"  items reporting twice: {len(twice)}, events received more "
              f"than once: {received_twice}")
    for failure in failures[:10]:
        print(f"  {failure}")
    print(f"  every one, exactly once: {verdict(every)}")


def main():
    build_dir = sys.argv[1]
    bare = os.path.join(build_dir, "bench", "startup", "bare_webkit_window")
    root = tempfile.mkdtemp(prefix="lumora-bench-")
    site = ExamSite()
    try:
        kiosk = run_kiosk(site, root)
        plain = run_bare(site, bare)
    finally:
        site.close()
        shutil.rmtree(root, ignore_errors=True)
    print(f"{ITEMS} item pages with {IMAGES} images each from a loopback "
          f"site, one run each:")
    report_memory(kiosk, plain)
    report_loads(site)
    report_counts(site)


if __name__ == "__main__":
    main()
