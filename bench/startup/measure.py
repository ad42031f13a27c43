"""Median cold-start time to the start page: lumora, a bare WebKitGTK window
loading the same file, and Chromium's kiosk mode loading it, in one run.
Goal: lumora at most 1.05 times the bare window."""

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
sys.path.insert(0, os.path.join(HERE, ".."))
from reference_browsers import (  # noqa: E402
    chromium_command, have_chromium, private_env)

RUNS = 7
GOAL_RATIO = 1.05
TIMEOUT = 120
# Chromium tells nothing of its loads from outside; with logging on it
# prints the page's console lines, so its copy of the page says when loaded.
CHROMIUM_READY = "lumora-bench: start page loaded"


def time_until(command, env, ready, stream):
    """Seconds from start until a line of `stream` matches `ready`."""
    start = time.monotonic()
    process = subprocess.Popen(
        command, env=env, text=True, errors="replace",
        stdout=subprocess.PIPE if stream == "stdout" else subprocess.DEVNULL,
        stderr=subprocess.PIPE if stream == "stderr" else subprocess.DEVNULL)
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


def chromium_page(page, folder):
    """A copy of `page` that logs to the console once loaded."""
    with open(page, encoding="utf-8") as f:
        text = f.read()
    script = ("<script>addEventListener('load', () => "
              f"console.log('{CHROMIUM_READY}'));</script>")
    copy = os.path.join(folder, "bootstrap.html")
    with open(copy, "w", encoding="utf-8") as f:
        f.write(text.replace("</head>", script + "</head>", 1))
    return copy


def print_row(title, seconds):
    print(f"  {title:18}{seconds * 1000:8.1f} ms")


def main():
    build_dir = sys.argv[1]
    bundle = os.path.join(build_dir, "bundle")
    page = os.path.join(bundle, "share", "lumora", "bootstrap.html")
    bare = os.path.join(build_dir, "bench", "startup", "bare_webkit_window")
    sweeper = os.path.join(bundle, "libexec", "lumora", "snapsweep")
    kiosk_times, bare_times, chromium_times = [], [], []
    for _ in range(RUNS):
        home = tempfile.mkdtemp(prefix="lumora-bench-")
        env = private_env(home)
        try:
            kiosk_times.append(time_until(
                [os.path.join(bundle, "bin", "lumora")], env,
                r"Main frame load finished: https://[^ ]*/bootstrap\.html$",
                "stderr"))
            # The kiosk's screenshot remover outlives it by design.
            lumora_e2e.end_processes_of(sweeper)
            bare_times.append(time_until([bare, "file://" + page], env,
                                         r"^loaded$", "stdout"))
            if have_chromium():
                chromium_times.append(time_until(
                    chromium_command(chromium_page(page, home), home,
                                     "--enable-logging=stderr",
                                     "--log-level=0"), env,
                    re.escape(CHROMIUM_READY), "stderr"))
        finally:
            shutil.rmtree(home, ignore_errors=True)
    kiosk = statistics.median(kiosk_times)
    plain = statistics.median(bare_times)
    ratio = kiosk / plain
    print(f"cold start to the start page, median of {RUNS}:")
    print_row("lumora", kiosk)
    print_row("bare WebKitGTK", plain)
    if chromium_times:
        print_row("Chromium --kiosk", statistics.median(chromium_times))
    else:
        print("  Chromium --kiosk  not installed (apt-get install chromium)")
    print(f"  ratio to bare     {ratio:8.2f}   (goal <= {GOAL_RATIO}) "
          f"{'ok' if ratio <= GOAL_RATIO else 'MISSED'}   runs: " +
          ", ".join(f"{k / b:.2f}" for k, b in zip(kiosk_times, bare_times)))
    if chromium_times:
        print(f"  ratio to Chromium {kiosk / statistics.median(chromium_times):8.2f}")


if __name__ == "__main__":
    main()
