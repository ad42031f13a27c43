"""A body of 64 MiB (the largest the kiosk takes) fetched through
"kiosk.testMonitor" from a loopback server, ROUNDS times, against `curl` on
the same URL in the same run. Targets: the median time at most 1.5 times
curl's; the browser process's peak resident size grows by at most 1.3
times the body."""

import http.server
import json
import os
import shutil
import statistics
import subprocess
import tempfile
import threading
import time

from lumora_e2e import Bundle, Kiosk, wait_until, window_titles

BODY_BYTES = 64 * 1024 * 1024
ROUNDS = int(os.environ.get("BENCH_ROUNDS", "3"))
TIME_TARGET = 1.5
MEMORY_TARGET = 1.3

# Warms up with a small request, says "ready", waits until the service says
# "go", then times ROUNDS large requests and shows times and lengths.
PAGE = """<!doctype html><title>running</title><script>
var base = %s, rounds = %d, times = [], lengths = [];
function ask(path, then) {
  cefQuery({request: "kiosk.testMonitor:" + JSON.stringify(base + path),
            onSuccess: then,
            onFailure: function (c, m) { document.title = "failed " + c + " " + m; }});
}
function big() {
  if (times.length === rounds) {
    document.title = "done " + JSON.stringify({times: times, lengths: lengths});
    return;
  }
  var start = performance.now();
  ask("body", function (r) {
    times.push((performance.now() - start) / 1000);
    lengths.push(r.length);
    big();
  });
}
function waitForGo() {
  ask("go", function (r) { r === "go" ? big() : setTimeout(waitForGo, 50); });
}
ask("small", function () { document.title = "ready"; waitForGo(); });
</script>"""


class BodyServer:
    def __init__(self):
        body = b"x" * BODY_BYTES
        self.go = threading.Event()
        bench = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def do_GET(self):
                if self.path == "/body":
                    data = body
                elif self.path == "/go":
                    data = b"go" if bench.go.is_set() else b"wait"
                else:
                    data = b"small"
                self.send_response(200)
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data)

            def log_message(self, *args):
                pass

        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self._server.server_address[1]}/"
        threading.Thread(target=self._server.serve_forever, daemon=True).start()

    def close(self):
        self._server.shutdown()
        self._server.server_close()


def kib(pid, field):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise SystemExit(f"no {field} for process {pid}")


def curl_seconds(url):
    times = []
    for _ in range(ROUNDS):
        out = subprocess.run(["curl", "-sS", "-o", "/dev/null", "-w",
                              "%{time_total}", url],
                             capture_output=True, text=True, check=True,
                             timeout=300).stdout
        times.append(float(out))
    return statistics.median(times)


def main():
    root = tempfile.mkdtemp(prefix="lumora-bench-")
    server = BodyServer()
    try:
        curl = curl_seconds(server.url + "body")
        bundle = Bundle(root, {"bootstrap.html":
                               PAGE % (json.dumps(server.url), ROUNDS)})
        kiosk = Kiosk(root, bundle)
        try:
            if not wait_until(lambda: "ready" in window_titles(), timeout=120):
                raise SystemExit("the bench page did not get ready")
            pid = kiosk.process.pid
            # Resets the peak resident size to the current one.
            with open(f"/proc/{pid}/clear_refs", "w") as clear:
                clear.write("5")
            baseline = kib(pid, "VmRSS")
            server.go.set()
            title = wait_until(lambda: next(
                (t for t in window_titles() if t.startswith(("done ", "failed "))),
                None), timeout=600)
            peak = kib(pid, "VmHWM")
        finally:
            kiosk.terminate()
        if not title or not title.startswith("done "):
            raise SystemExit(f"the bench page did not finish: {title}")
        result = json.loads(title[len("done "):])
    finally:
        server.close()
        shutil.rmtree(root, ignore_errors=True)

    if any(length != BODY_BYTES for length in result["lengths"]):
        raise SystemExit(f"wrong body lengths: {result['lengths']}")
    kiosk_time = statistics.median(result["times"])
    growth = (peak - baseline) * 1024 / BODY_BYTES
    time_ratio = kiosk_time / curl
    print(f"64 MiB through kiosk.testMonitor, median of {ROUNDS}:")
    print(f"  kiosk {kiosk_time:.3f} s, curl {curl:.3f} s: ratio "
          f"{time_ratio:.2f} (target <= {TIME_TARGET}) "
          f"{'ok' if time_ratio <= TIME_TARGET else 'MISSED'}")
    print(f"  browser process peak resident growth {growth:.2f} x the body "
          f"(target <= {MEMORY_TARGET}) "
          f"{'ok' if growth <= MEMORY_TARGET else 'MISSED'}")


if __name__ == "__main__":
    main()
