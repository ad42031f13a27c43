"""A page relays EVENTS test events back to back ("kiosk.logTestMonitorEvent",
each waiting for the one before) to a loopback monitoring endpoint. The
hidden test-monitor page delivers each one. Its web process's memory is read
after WARM_UP events and after the last.

Goal: that process's USS grows by at most GROWTH_GOAL_MB from the first
reading to the last, so that a long exam's events do not add up. Its PSS is
shown beside it; it moves with whatever else maps the same libraries."""

import json
import os
import shutil
import tempfile
import threading
import urllib.parse

from lumora_e2e import (Bundle, Kiosk, end_processes_of, page_of,
                        web_process_of)
from loopback_server import ANY_ORIGIN, LoopbackHandler, serve
from process_memory import settled_reading

EVENTS = int(os.environ.get("BENCH_EVENTS", "3000"))
WARM_UP = 500  # the first deliveries warm the engine's caches up
GROWTH_GOAL_MB = 2
TIMEOUT = 600

# After WARM_UP events and after the last the page asks /mark synchronously,
# which answers once the memory has been read.
PAGE = """<!doctype html><title>relaying</title><script>
var sent = 0, events = %(events)d, marks = %(marks)s, monitor = %(monitor)s;
var failures = 0;
function mark() {
  var request = new XMLHttpRequest();
  request.open("GET", "/mark?sent=" + sent + "&failures=" + failures, false);
  request.send();
}
function next() {
  if (marks.indexOf(sent) >= 0) mark();
  if (sent === events) return;
  sent++;
  cefQuery({request: "kiosk.logTestMonitorEvent:" + JSON.stringify(
                {testMonitorUrl: monitor, event: JSON.stringify({n: sent})}),
            onSuccess: function () { setTimeout(next, 0); },
            onFailure: function () { failures++; setTimeout(next, 0); }});
}
addEventListener("load", function () { setTimeout(next, 0); });
</script>"""


class RelaySite:
    """The page, the monitoring endpoint, and the pause at each mark."""

    def __init__(self):
        self.received = 0
        self.arrived = {}  # events sent -> failures reported then
        self.released = set()
        self._changed = threading.Condition()
        site = self

        class Handler(LoopbackHandler):
            def do_GET(self):
                url = urllib.parse.urlsplit(self.path)
                if url.path == "/page":
                    self._send("text/html", site.page().encode())
                    return
                query = dict(urllib.parse.parse_qsl(url.query))
                site.wait_at(int(query["sent"]), int(query["failures"]))
                self._send("text/plain", b"go")

            def do_OPTIONS(self):
                self._send("text/plain", b"")

            def do_POST(self):
                self.rfile.read(int(self.headers.get("Content-Length") or 0))
                with site._changed:
                    site.received += 1
                self._send("text/plain", b"ok")

            def _send(self, mime, body):
                # The monitoring endpoint is asked from the page's origin.
                self.send(mime, body, headers=ANY_ORIGIN)

        self._server, self.origin = serve(Handler)

    def page(self):
        return PAGE % {"events": EVENTS, "marks": json.dumps([WARM_UP, EVENTS]),
                       "monitor": json.dumps(self.origin + "/event")}

    def wait_at(self, sent, failures):
        with self._changed:
            self.arrived[sent] = failures
            self._changed.notify_all()
            self._changed.wait_for(lambda: sent in self.released, TIMEOUT)

    def reached(self, sent):
        """The failures reported when the page had sent `sent` events."""
        with self._changed:
            if not self._changed.wait_for(lambda: sent in self.arrived,
                                          TIMEOUT):
                raise SystemExit(f"the page never sent {sent} events")
            return self.arrived[sent]

    def release(self, sent):
        with self._changed:
            self.released.add(sent)
            self._changed.notify_all()

    def close(self):
        self._server.shutdown()
        self._server.server_close()


def main():
    if EVENTS <= WARM_UP:
        raise SystemExit(f"BENCH_EVENTS must be above {WARM_UP}")
    root = tempfile.mkdtemp(prefix="lumora-bench-")
    site = RelaySite()
    readings, failures = [], 0
    try:
        bundle = Bundle(root, {"bootstrap.html": (
            f'<!doctype html><script>location.replace('
            f'{json.dumps(site.origin + "/page")});</script>')})
        kiosk = Kiosk(root, bundle)
        try:
            monitor = web_process_of(kiosk,
                                     page_of(kiosk, "http://testmonitor/"))
            for sent in (WARM_UP, EVENTS):
                failures = site.reached(sent)
                [process] = settled_reading(lambda: [monitor])
                readings.append((process.pss / 1024, process.uss / 1024,
                                 process.dirty / 1024))
                site.release(sent)
        finally:
            kiosk.terminate()
            end_processes_of(bundle.screenshot_remover)
    finally:
        site.close()
        shutil.rmtree(root, ignore_errors=True)

    (pss_before, uss_before, dirty_before), (pss_after, uss_after,
                                             dirty_after) = readings
    print(f"{EVENTS} relayed events, the hidden test-monitor page's web "
          f"process (MB):")
    print(f"  {'':24} {'after %d' % WARM_UP:>10} {'after %d' % EVENTS:>11}"
          f"   growth")
    print(f"  {'USS':24} {uss_before:10.1f} {uss_after:11.1f}   "
          f"{uss_after - uss_before:+.1f}")
    print(f"  {'private dirty':24} {dirty_before:10.1f} {dirty_after:11.1f}"
          f"   {dirty_after - dirty_before:+.1f}")
    print(f"  {'PSS':24} {pss_before:10.1f} {pss_after:11.1f}   "
          f"{pss_after - pss_before:+.1f}")
    grown = uss_after - uss_before
    print(f"  USS growth <= {GROWTH_GOAL_MB} MB: "
          f"{'met' if grown <= GROWTH_GOAL_MB else 'NOT MET'}")
    print(f"  events failed: {failures}, received by the endpoint: "
          f"{site.received} of {EVENTS}")


if __name__ == "__main__":
    main()
