"""Proportional set size (PSS), and unique set size (USS) beside it, of
every process of a running kiosk on its start page, beside one bare
WebKitGTK window and Chromium's kiosk mode showing the same page, each
started by this benchmark in the same run.

Goal (PSS): the kiosk in all (both of its browsers) at most 0.55 times
Chromium's kiosk mode, and below the bare window."""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.realpath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e", "harness"))
import lumora_e2e  # noqa: E402  (finds processes by their program)
sys.path.insert(0, os.path.join(HERE, ".."))
from process_memory import (  # noqa: E402
    cmdline, process_tree, role, settled_reading)
from reference_browsers import (  # noqa: E402
    chromium_command, have_chromium, private_env)

ROUNDS = 3
GOAL_OF_CHROMIUM = 0.55
START_TIMEOUT = 120


def wait_for_lines(process, patterns):
    """Reads `process`'s stderr until each of `patterns` has been in a line."""
    pending = set(patterns)
    deadline = time.monotonic() + START_TIMEOUT
    for line in process.stderr:
        pending = {p for p in pending if p not in line}
        if not pending or time.monotonic() > deadline:
            break
    if pending:
        raise SystemExit(f"never saw {sorted(pending)}")


def measure_kiosk(bundle, home):
    lumora = os.path.join(bundle, "bin", "lumora")
    # The screenshot remover runs detached from the kiosk, yet is its own.
    sweeper = os.path.join(bundle, "libexec", "lumora", "snapsweep")
    process = subprocess.Popen([lumora], env=private_env(home), text=True,
                               errors="replace", stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
    try:
        # Both browsers: the hidden test-monitor page and the start page.
        wait_for_lines(process, [
            "Main frame load finished: http://testmonitor/",
            "Main frame load finished: https://kiosk.lumora.invalid/"
            "bootstrap.html"])
        # The log must keep flowing, or the kiosk blocks on a full pipe.
        threading.Thread(target=process.stderr.read, daemon=True).start()
        return settled_reading(
            lambda: [process.pid, *lumora_e2e.pids_of(sweeper)])
    finally:
        lumora_e2e.stop_process(process, 30)
        lumora_e2e.end_processes_of(sweeper)


def measure_bare(bare, page, home):
    process = subprocess.Popen([bare, "--stay", "file://" + page],
                               env=private_env(home), text=True,
                               stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    try:
        if process.stdout.readline().strip() != "loaded":
            raise SystemExit("the bare window never loaded its page")
        return settled_reading(lambda: [process.pid])
    finally:
        lumora_e2e.stop_process(process, 30)


def measure_chromium(page, home):
    process = subprocess.Popen(chromium_command(page, home),
                               env=private_env(home),
                               stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        # No load signal from outside: its renderer's appearance, then the
        # memory settling, stand for it.
        deadline = time.monotonic() + START_TIMEOUT
        while not any("--type=renderer" in cmdline(pid)
                      for pid in process_tree([process.pid])):
            if time.monotonic() > deadline or process.poll() is not None:
                raise SystemExit("Chromium never started a renderer")
            time.sleep(0.2)
        return settled_reading(lambda: [process.pid])
    finally:
        lumora_e2e.stop_process(process, 30)


def table_of(readings):
    """Median (PSS, USS) in MB and the process count per role (processes of
    one role summed per run)."""
    per_role = {}
    for processes in readings:
        sums = {}
        for process in processes:
            key = role(process.name, process.pid)
            pss, uss, count = sums.get(key, (0, 0, 0))
            sums[key] = (pss + process.pss, uss + process.uss, count + 1)
        for key, figures in sums.items():
            per_role.setdefault(key, []).append(figures)
    return {key: (statistics.median(pss for pss, _, _ in values) / 1024,
                  statistics.median(uss for _, uss, _ in values) / 1024,
                  values[-1][2])
            for key, values in per_role.items()}


def total_mb(readings, figure="pss"):
    return statistics.median(
        sum(getattr(p, figure) for p in r) / 1024 for r in readings)


def main():
    build_dir = sys.argv[1]
    os.environ["LUMORA_BUILD_DIR"] = build_dir
    bundle = os.path.join(build_dir, "bundle")
    page = os.path.join(bundle, "share", "lumora", "bootstrap.html")
    bare = os.path.join(build_dir, "bench", "startup", "bare_webkit_window")
    kiosk, plain, chromium = [], [], []
    for _ in range(ROUNDS):
        home = tempfile.mkdtemp(prefix="lumora-bench-")
        try:
            kiosk.append(measure_kiosk(bundle, home))
            plain.append(measure_bare(bare, page, home))
            if have_chromium():
                chromium.append(measure_chromium(page, home))
        finally:
            shutil.rmtree(home, ignore_errors=True)

    print(f"memory of all processes, trivial start page, median of {ROUNDS} "
          f"(MB; USS: the pages of the process alone):")
    print(f"  {'':28} {'PSS':>8} {'USS':>8}")
    for title, readings in (("lumora", kiosk), ("bare WebKitGTK window", plain),
                            ("Chromium --kiosk", chromium)):
        if not readings:
            print(f"  {title:24} not installed (apt-get install chromium)")
            continue
        print(f"  {title:28} {total_mb(readings):8.1f} "
              f"{total_mb(readings, 'uss'):8.1f}")
        for key, (pss, uss, count) in sorted(table_of(readings).items()):
            label = f"{key} x{count}" if count > 1 else key
            print(f"      {label:24} {pss:8.1f} {uss:8.1f}")
    mine = total_mb(kiosk)
    below_bare = mine < total_mb(plain)
    print(f"  below the bare window   {'yes' if below_bare else 'no'}")
    if chromium:
        ratio = mine / total_mb(chromium)
        print(f"  ratio to Chromium       {ratio:8.2f}   (goal <= "
              f"{GOAL_OF_CHROMIUM}) "
              f"{'ok' if ratio <= GOAL_OF_CHROMIUM and below_bare else 'MISSED'}")


if __name__ == "__main__":
    main()
