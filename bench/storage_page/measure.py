"""Median round trip of storage requests sent by page script, with 100 and
with 10,000 items of 100 bytes stored. Target: at 10,000 items each request
costs at most 1.5 times what it costs at 100."""

import json
import os
import shutil
import tempfile

from lumora_e2e import Bundle, Kiosk, app_dir_of, wait_until, window_titles

SIZES = tuple(int(s) for s in os.environ.get("BENCH_SIZES", "100 10000").split())
ROUNDS = 400
BLOCK = 20
TARGET_RATIO = 1.5
REQUESTS = ("storage.setItem", "storage.getItem", "storage.key",
            "storage.length")

# Times ROUNDS sequential round trips of each request in blocks of BLOCK
# (page timers are coarse) and puts the median block time per request, in
# milliseconds, into the title.
PAGE = """<!doctype html><title>running</title><script>
var rounds = %d, block = %d, value = "v".repeat(100), medians = {};
var plans = [
  ["storage.setItem", function (i) {
    return "storage.setItem:" + JSON.stringify({key: "bench-" + (i %% 10), value: value});
  }],
  ["storage.getItem", function (i) { return 'storage.getItem:"item-' + (i %% 100) + '"'; }],
  ["storage.key", function (i) { return "storage.key:" + (i %% 100); }],
  ["storage.length", function () { return "storage.length"; }],
];
function run(p) {
  if (p === plans.length) {
    document.title = "done " + JSON.stringify(medians);
    return;
  }
  var times = [], i = 0, start = performance.now();
  (function one() {
    if (i > 0 && i %% block === 0) {
      var now = performance.now();
      times.push((now - start) / block);
      start = now;
    }
    if (i === rounds) {
      times.sort(function (a, b) { return a - b; });
      medians[plans[p][0]] = times[Math.floor(times.length / 2)];
      run(p + 1);
      return;
    }
    var done = function () { i++; one(); };
    cefQuery({request: plans[p][1](i), onSuccess: done,
              onFailure: function (c, m) { document.title = "failed " + c + " " + m; }});
  })();
}
run(0);
</script>"""


def measure(size, root):
    home = tempfile.mkdtemp(prefix="home-", dir=root)
    storage = os.path.join(app_dir_of(home), "storage")
    os.makedirs(storage)
    for i in range(size):
        with open(os.path.join(storage, f"item-{i}"), "w") as f:
            f.write("x" * 100)
    bundle = Bundle(root, {"bootstrap.html": PAGE % (ROUNDS, BLOCK)})
    kiosk = Kiosk(root, bundle, home=home)
    def finished():
        return next((t for t in window_titles()
                     if t.startswith(("done ", "failed "))), None)
    try:
        title = wait_until(finished, timeout=600)
    finally:
        kiosk.terminate()
    if not title or not title.startswith("done "):
        raise SystemExit(f"the bench page did not finish: {title}")
    return json.loads(title[len("done "):])


def main():
    root = tempfile.mkdtemp(prefix="lumora-bench-")
    try:
        results = {size: measure(size, root) for size in SIZES}
    finally:
        shutil.rmtree(root, ignore_errors=True)
    small, large = SIZES
    print(f"storage round trips from page script, {ROUNDS} each, median per "
          f"request over blocks of {BLOCK} (ms):")
    print(f"  {'request':18} {small:>10} {large:>10}   ratio (target <= "
          f"{TARGET_RATIO})")
    for request in REQUESTS:
        a, b = results[small][request], results[large][request]
        ratio = b / a if a else float("inf")
        verdict = "ok" if ratio <= TARGET_RATIO else "MISSED"
        print(f"  {request:18} {a:10.3f} {b:10.3f}   {ratio:5.2f} {verdict}")


if __name__ == "__main__":
    main()
