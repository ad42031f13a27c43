"""Median cold-start time of lumora to its start page, and of a bare
WebKitGTK window loading the same file. Target: ratio at most 1.3."""

import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.realpath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e", "harness"))
import lumora_e2e  # noqa: E402  (ends processes)

RUNS = 7
TARGET_RATIO = 1.3
TIMEOUT = 120


def time_until(command, env, ready, stream):
    """Seconds from start until a line of `stream` matches `ready`."""
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, text=True, errors="replace",
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    source = process.stdout if stream == "stdout" else process.stderr
    elapsed = None
    for line in source:
        if re.search(ready, line):
            elapsed = time.monotonic() - start
            break
        if time.monotonic() - start > TIMEOUT:
            break
    lumora_e2e.stop_process(process, TIMEOUT)
    if elapsed is None:
        raise SystemExit(f"{command[0]} never became ready")
    return elapsed


def main():
    build_dir = sys.argv[1]
    bundle = os.path.join(build_dir, "bundle")
    page = os.path.join(bundle, "share", "lumora", "bootstrap.html")
    bare = os.path.join(build_dir, "bench", "startup", "bare_webkit_window")
    kiosk_times, bare_times = [], []
    for _ in range(RUNS):
        home = tempfile.mkdtemp(prefix="lumora-bench-")
        env = dict(os.environ, HOME=home,
                   XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_CACHE_HOME=os.path.join(home, "cache"))
        kiosk_times.append(time_until(
            [os.path.join(bundle, "bin", "lumora")], env,
            r"Main frame load finished: https://[^ ]*/bootstrap\.html$",
            "stderr"))
        bare_times.append(time_until([bare, "file://" + page], env,
                                     r"^loaded$", "stdout"))
        shutil.rmtree(home, ignore_errors=True)
    kiosk = statistics.median(kiosk_times)
    plain = statistics.median(bare_times)
    ratio = kiosk / plain
    print(f"cold start to start page, median of {RUNS}:")
    print(f"  lumora            {kiosk * 1000:8.1f} ms")
    print(f"  bare WebKitGTK    {plain * 1000:8.1f} ms")
    print(f"  ratio             {ratio:8.2f}   (target <= {TARGET_RATIO}) "
          f"{'ok' if ratio <= TARGET_RATIO else 'MISSED'}")


if __name__ == "__main__":
    main()
