"""Median load time (navigation start to the load event, as the page's own
clock tells it) of a page with 200 small images from a local web server, in
the kiosk (once it has settled after its start) and in a bare WebKitGTK
window. Every run asks for new image URLs, so nothing comes from a cache.
Target: ratio at most 1.3."""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import urllib.parse

from lumora_e2e import Bundle, Kiosk, stop_process

sys.path.insert(0, os.path.join(os.path.dirname(os.path.realpath(__file__)),
                                ".."))
from loopback_server import LoopbackHandler, serve  # noqa: E402
from tiny_png import png_pixel  # noqa: E402

RUNS = 7
IMAGES = 200
TARGET_RATIO = 1.3
TIMEOUT = 120
SETTLE_MS = 2000


PIXEL = png_pixel()

# The load event reports the page clock's time with a synchronous request,
# so the report has arrived before the engine calls the load finished.
PAGE = """<!doctype html><title>images</title>
<script>
window.addEventListener("load", function () {
  var ms = performance.now();
  var report = new XMLHttpRequest();
  report.open("GET", "/report?run=%(run)s&ms=" + ms, false);
  report.send();
});
</script>
%(images)s"""


class ImageServer:
    """Serves /page?run=N with IMAGES images /img/N/I.png and records the
    time each run reports."""

    def __init__(self):
        self.reports = {}
        self._changed = threading.Condition()
        server = self

        class Handler(LoopbackHandler):
            def do_GET(self):
                url = urllib.parse.urlsplit(self.path)
                query = dict(urllib.parse.parse_qsl(url.query))
                if url.path == "/page":
                    images = "\n".join(
                        f'<img src="/img/{query["run"]}/{i}.png" width="8" '
                        f'height="8">' for i in range(IMAGES))
                    self.send("text/html", (PAGE % {
                        "run": query["run"], "images": images}).encode())
                elif url.path.startswith("/img/"):
                    self.send("image/png", PIXEL)
                elif url.path == "/report":
                    self.send("text/plain", b"ok")
                    with server._changed:
                        server.reports[query["run"]] = float(query["ms"])
                        server._changed.notify_all()
                else:
                    self.send_error(404)

        self._server, self.origin = serve(Handler)

    def page_url(self, run):
        return f"{self.origin}/page?run={run}"

    def wait_for_report(self, run):
        with self._changed:
            if not self._changed.wait_for(lambda: run in self.reports,
                                          TIMEOUT):
                raise SystemExit(f"run {run} never reported its load time")
            return self.reports[run]

    def close(self):
        self._server.shutdown()
        self._server.server_close()


def main():
    build_dir = sys.argv[1]
    bare = os.path.join(build_dir, "bench", "startup", "bare_webkit_window")
    root = tempfile.mkdtemp(prefix="lumora-bench-")
    server = ImageServer()
    kiosk_times, bare_times = [], []
    try:
        for i in range(RUNS):
            run = f"kiosk{i}"
            # The page loads once the kiosk has settled after its start.
            bundle = Bundle(root, {"bootstrap.html": (
                "<!doctype html><script>setTimeout(function () { "
                f'location.href = "{server.page_url(run)}"; }}, '
                f"{SETTLE_MS});</script>")})
            kiosk = Kiosk(root, bundle)
            try:
                kiosk_times.append(server.wait_for_report(run))
            finally:
                kiosk.terminate()
            shutil.rmtree(bundle.dir, ignore_errors=True)

            run = f"bare{i}"
            process = subprocess.Popen([bare, server.page_url(run)],
                                       stdout=subprocess.DEVNULL)
            try:
                bare_times.append(server.wait_for_report(run))
            finally:
                stop_process(process, TIMEOUT)
    finally:
        server.close()
        shutil.rmtree(root, ignore_errors=True)
    kiosk = statistics.median(kiosk_times)
    plain = statistics.median(bare_times)
    ratio = kiosk / plain
    print(f"page with {IMAGES} images from a local server, navigation start "
          f"to load event, median of {RUNS}:")
    print(f"  lumora            {kiosk:8.1f} ms")
    print(f"  bare WebKitGTK    {plain:8.1f} ms")
    print(f"  ratio             {ratio:8.2f}   (target <= {TARGET_RATIO}) "
          f"{'ok' if ratio <= TARGET_RATIO else 'MISSED'}")


if __name__ == "__main__":
    main()
