"""Median load time of a test item as real test sites make them: MathJax
(Debian's libjs-mathjax) typesetting FORMULAS formulas, and IMAGES images,
from a loopback site. Each round walks ITEMS items in the kiosk, then in a
bare WebKitGTK window, each started afresh; with no window manager both
windows keep the same default size. An item counts as loaded once its load
event has fired and MathJax has typeset it, as the page's own clock tells
it. The first WARM_UP items of a round, which fetch and compile MathJax,
are left out. MathJax is served with a cache lifetime, as sites serve
their static files; every item asks for new image URLs.

Goal: the kiosk's median at most 1.05 times the bare window's.
BENCH_ROUNDS and BENCH_ITEMS set other numbers of rounds and items."""

import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import urllib.parse

from lumora_e2e import Bundle, Kiosk, stop_process
from loopback_server import LoopbackHandler, serve
from reference_browsers import private_env
from tiny_png import png_picture

ROUNDS = int(os.environ.get("BENCH_ROUNDS", "3"))
ITEMS = int(os.environ.get("BENCH_ITEMS", "12"))
WARM_UP = 2
FORMULAS = 40
IMAGES = 200
IMAGE_SIZE = (96, 72)
LOAD_RATIO = 1.05
TIMEOUT = 300
MATHJAX_DIR = "/usr/share/javascript/mathjax"

PICTURE = png_picture(*IMAGE_SIZE)
# Inline and displayed formulas of the kinds a mathematics item holds.
FORMULA_SOURCES = (
    r"\(x = \frac{-b \pm \sqrt{b^2 - 4ac}}{2a}\)",
    r"\[\int_0^{%(n)d} x^2 \, dx = \frac{%(n)d^3}{3}\]",
    r"\(\sum_{k=1}^{%(n)d} k = \frac{%(n)d(%(n)d+1)}{2}\)",
    r"\[\begin{pmatrix} a & b \\ c & d \end{pmatrix}"
    r"\begin{pmatrix} %(n)d \\ y \end{pmatrix}\]",
    r"\(\lim_{h \to 0} \frac{f(x+h) - f(x)}{h}\)",
    r"\(\sin^2\theta + \cos^2\theta = 1\)",
    r"\[P(A \mid B) = \frac{P(B \mid A)\,P(A)}{P(B)}\]",
    r"\(\sqrt[3]{%(n)d} \approx %(n)d^{1/3}\)",
)

# The page reports, with a synchronous request, when its load event and
# MathJax's first typesetting have both happened, then moves on.
PAGE = """<!doctype html><html><head><title>item %(item)d</title>
<script type="text/x-mathjax-config">
MathJax.Hub.Config({messageStyle: "none"});
MathJax.Hub.Register.StartupHook("End", function () { done("typeset"); });
</script>
<script>
var item = %(item)d, last = %(last)d, browser = %(browser)s, at = {};
function done(what) {
  at[what] = performance.now();
  if (!("load" in at && "typeset" in at)) return;
  var report = new XMLHttpRequest();
  report.open("GET", "/loaded?browser=" + browser + "&item=" + item +
              "&load=" + at.load + "&typeset=" + at.typeset +
              "&viewport=" + innerWidth + "x" + innerHeight, false);
  report.send();
  if (item < last) location.href = "/item/" + (item + 1) + "?browser=" + browser;
}
addEventListener("load", function () { done("load"); });
</script>
<script src="/mathjax/MathJax.js?config=TeX-AMS_CHTML"></script>
</head><body><h1>Item %(item)d</h1>%(questions)s%(images)s</body></html>"""


class ItemSite:
    """The test site on loopback: the items, MathJax from its Debian folder
    and the images. Records each item's load time per browser."""

    def __init__(self):
        self.reports = {}  # browser -> {item: what the page reported}
        self._changed = threading.Condition()
        site = self

        class Handler(LoopbackHandler):
            def do_GET(self):
                url = urllib.parse.urlsplit(self.path)
                query = dict(urllib.parse.parse_qsl(url.query))
                parts = url.path.split("/")
                if parts[1] == "item":
                    self.send("text/html",
                              site.page(int(parts[2]), query["browser"]))
                elif parts[1] == "img":
                    self.send("image/png", PICTURE)
                elif parts[1] == "mathjax":
                    self.send_file(MATHJAX_DIR, "/".join(parts[2:]),
                                   "max-age=86400")
                elif parts[1] == "loaded":
                    site.record(query)
                    self.send("text/plain", b"ok")
                else:
                    self.send_error(404)

        self._server, self.origin = serve(Handler)

    def page(self, item, browser):
        questions = "\n".join(
            f"<p>Question {q + 1}: " +
            FORMULA_SOURCES[q % len(FORMULA_SOURCES)] % {"n": item + q} +
            "</p>" for q in range(FORMULAS))
        # New image URLs on every item and in every browser: nothing comes
        # from a cache.
        width, height = IMAGE_SIZE
        images = "\n".join(
            f'<img src="/img/{browser}/{item}/{i}.png" width="{width}" '
            f'height="{height}">' for i in range(IMAGES))
        return (PAGE % {"item": item, "last": ITEMS,
                        "browser": json.dumps(browser),
                        "questions": questions, "images": images}).encode()

    def record(self, query):
        with self._changed:
            self.reports.setdefault(query["browser"], {})[
                int(query["item"])] = query
            self._changed.notify_all()

    def wait_for_last(self, browser):
        with self._changed:
            if not self._changed.wait_for(
                    lambda: ITEMS in self.reports.get(browser, {}), TIMEOUT):
                raise SystemExit(f"{browser} never loaded item {ITEMS}")

    def url(self, item, browser):
        return f"{self.origin}/item/{item}?browser={browser}"

    def close(self):
        self._server.shutdown()
        self._server.server_close()


def run_kiosk(site, root, browser):
    bundle = Bundle(root, {"bootstrap.html": (
        f'<!doctype html><script>location.replace('
        f'{json.dumps(site.url(1, browser))});</script>')})
    kiosk = Kiosk(root, bundle)
    try:
        site.wait_for_last(browser)
    finally:
        kiosk.terminate()
        shutil.rmtree(bundle.dir, ignore_errors=True)


def run_bare(site, root, bare, browser):
    home = tempfile.mkdtemp(prefix="home-", dir=root)
    process = subprocess.Popen(
        [bare, "--stay", site.url(1, browser)],
        env=private_env(home), stdout=subprocess.DEVNULL)
    try:
        site.wait_for_last(browser)
    finally:
        stop_process(process, TIMEOUT)


def measured(site, browser):
    """The medians of the round's measured items: (load event, loaded),
    and the viewports they had."""
    reports = [site.reports[browser][i] for i in range(WARM_UP + 1, ITEMS + 1)]
    load = [float(r["load"]) for r in reports]
    loaded = [max(float(r["load"]), float(r["typeset"])) for r in reports]
    return ((statistics.median(load), statistics.median(loaded)),
            {r["viewport"] for r in reports})


def main():
    if not os.path.isfile(os.path.join(MATHJAX_DIR, "MathJax.js")):
        raise SystemExit("MathJax is missing: scripts/install-deps --bench "
                         "installs libjs-mathjax")
    build_dir = sys.argv[1]
    bare = os.path.join(build_dir, "bench", "startup", "bare_webkit_window")
    root = tempfile.mkdtemp(prefix="lumora-bench-")
    site = ItemSite()
    rounds, viewports = [], set()
    try:
        for r in range(ROUNDS):
            run_kiosk(site, root, f"kiosk{r}")
            run_bare(site, root, bare, f"bare{r}")
            kiosk, kiosk_viewports = measured(site, f"kiosk{r}")
            plain, bare_viewports = measured(site, f"bare{r}")
            rounds.append((kiosk, plain))
            viewports |= {("lumora", v) for v in kiosk_viewports}
            viewports |= {("bare", v) for v in bare_viewports}
    finally:
        site.close()
        shutil.rmtree(root, ignore_errors=True)
    print(f"test item with MathJax ({FORMULAS} formulas) and {IMAGES} images "
          f"of {IMAGE_SIZE[0]}x{IMAGE_SIZE[1]} from a loopback site, median "
          f"of items {WARM_UP + 1}-{ITEMS} in each round (ms from navigation "
          f"start):")
    print(f"  {'':7} {'load event':>21} {'loaded and typeset':>27}")
    print(f"  {'round':7} {'lumora':>9} {'bare':>9} {'lumora':>9} {'bare':>9}"
          f" {'ratio':>7}")
    ratios = []
    for r, ((kiosk_load, kiosk), (plain_load, plain)) in enumerate(rounds, 1):
        ratios.append(kiosk / plain)
        print(f"  {r:<7} {kiosk_load:9.1f} {plain_load:9.1f} {kiosk:9.1f} "
              f"{plain:9.1f} {kiosk / plain:7.2f}")
    if len({v for _, v in viewports}) > 1:
        print("  the windows differ, so the times do not compare: " +
              ", ".join(f"{b} {v}" for b, v in sorted(viewports)))
    ratio = statistics.median(ratios)
    print(f"  lumora / bare window, loaded and typeset: median {ratio:.2f}, "
          f"range {min(ratios):.2f}-{max(ratios):.2f} (goal <= {LOAD_RATIO}) "
          f"{'met' if ratio <= LOAD_RATIO else 'NOT MET'}")


if __name__ == "__main__":
    main()
