"""Measures snapsweep: memory and CPU while it watches, and one pass.

Usage: measure.py SNAPSWEEP NAME_OWNER (on a session bus of its own)
"""

import os
import pathlib
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] /
                       "tests" / "e2e" / "snapsweep"))
import harness  # noqa: E402

APP_ID = "com.varneth.SnapsweepBench"
IDLE_SECONDS = 5
FILES = 10_000
TARGET_RSS_MB = 8
TARGET_PASS_MS = 1000
HZ = os.sysconf("SC_CLK_TCK")


def resident_mb(pid):
    for line in pathlib.Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1]) / 1024
    raise RuntimeError("no VmRSS")


def cpu_ticks(pid):
    # utime and stime, fields 14 and 15; the name in brackets may hold spaces.
    fields = pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1]
    utime, stime = fields.split()[11:13]
    return int(utime) + int(stime)


def main(snapsweep, name_owner):
    with harness.Home() as home, \
            harness.Target(name_owner, APP_ID, home.env) as target, \
            harness.Sweeper(snapsweep, [APP_ID], home.env) as sweeper:
        sweeper.wait_for(f"Started monitoring app: {APP_ID}")
        harness.wait_for_file_clock(home.path, time.time_ns())

        ticks_before = cpu_ticks(sweeper.pid)
        time.sleep(IDLE_SECONDS)
        idle_ticks = cpu_ticks(sweeper.pid) - ticks_before
        rss = resident_mb(sweeper.pid)

        for index in range(FILES):
            (home.desktop / f"Screenshot {index:05}.png").write_bytes(b"")
        ticks_before = cpu_ticks(sweeper.pid)
        target.exit()
        start = sweeper.wait_for(
            "Delete screenshot immediately and schedule a deletion after 12 "
            "seconds.")
        end = sweeper.wait_for(f"App with bundle ID {APP_ID} has terminated!")
        pass_ms = (end - start).total_seconds() * 1000
        pass_cpu_ms = (cpu_ticks(sweeper.pid) - ticks_before) * 1000 / HZ
        left = len(os.listdir(home.desktop))

    print(f"idle resident memory: {rss:.1f} MB (target < {TARGET_RSS_MB} MB)")
    print(f"CPU while watching for {IDLE_SECONDS} s: {idle_ticks} ticks of "
          f"1/{HZ} s (target 0: no polling)")
    print(f"one pass over {FILES} new PNG files: {pass_ms:.0f} ms "
          f"(target < {TARGET_PASS_MS} ms; {pass_cpu_ms:.0f} ms of CPU), "
          f"{left} files left (expected 0)")


if __name__ == "__main__":
    main(*sys.argv[1:3])
