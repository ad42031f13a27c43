"""Page-query round trip: the kiosk's query bridge beside the bare engine
round trip (web-process extension -> UI process -> reply), timed by the same
page in one run, and the kiosk's browser-process memory around a burst of
concurrent queries.

Targets: sequential median per query at most 1.1 times the bare one; every
concurrent query answered exactly once; browser-process resident memory
back within 5 MB of where it was before the burst."""

import json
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
import lumora_e2e  # noqa: E402  (the e2e harness: bundle copies, titles)

QUERIES = 10_000
# Answers per timed block; medians are over blocks. The page's clock ticks
# in whole milliseconds, so a block must take a hundred of them or more for
# the clock's step to stay below 1 % of it.
BLOCK = 500
BURST_BLOCK = 1_000
WARMUP = 1_000       # sequential queries before timing starts
STALL_MS = 30_000    # a burst with no answer for this long has lost some
TARGET_RATIO = 1.1
TARGET_MEMORY_MB = 5.0
TIMEOUT = 600        # seconds for one program's whole run
START_TIMEOUT = 120  # seconds until the kiosk's page has warmed up
# Runs of each program, alternating. One run's ratio moves by up to 0.4 on
# a two-core virtual machine; the median of 15 moves by a few hundredths.
ROUNDS = 15
GO_FILE = "qbench-go.txt"
RESULT_PREFIX = "qbench done "
READY_PREFIX = "qbench ready "
REQUEST_LOG_LINE = "UnhandledMessage: bench.ping"


def bench_page(config):
    with open(os.path.join(HERE, "bench_page.html"), encoding="utf-8") as f:
        return f.read().replace("/*CONFIG*/{}", json.dumps(config))


def page_config(via, go_file=None):
    return {"via": via, "queries": QUERIES, "block": BLOCK,
            "burstBlock": BURST_BLOCK, "warmup": WARMUP, "stallMs": STALL_MS,
            "goFile": go_file}


def cpu_ticks():
    """(idle, total) clock ticks of all processors since boot."""
    with open("/proc/stat", encoding="ascii") as f:
        fields = [int(value) for value in f.readline().split()[1:]]
    return fields[3] + fields[4], sum(fields)


def wait_for_quiet_machine(idle_fraction=0.8, windows=2, interval=0.5,
                           timeout=10):
    """Waits until the processors were mostly idle for `windows` intervals
    in a row, so that start-up work does not land in the timings. Returns
    whether they were."""
    quiet = 0
    deadline = time.monotonic() + timeout
    idle, total = cpu_ticks()
    while quiet < windows:
        if time.monotonic() >= deadline:
            return False
        time.sleep(interval)
        now_idle, now_total = cpu_ticks()
        busy = now_total == total or \
            (now_idle - idle) / (now_total - total) < idle_fraction
        quiet = 0 if busy else quiet + 1
        idle, total = now_idle, now_total
    return True


def settled_rss_kib(pid):
    return lumora_e2e.settled_rss_kib(pid, interval=0.1, tolerance_kib=64,
                                      timeout=20)


class PeakRss(threading.Thread):
    """Samples a process's resident memory until stopped; keeps the peak."""

    def __init__(self, pid, interval=0.05):
        super().__init__(daemon=True)
        self.pid, self.interval = pid, interval
        self.peak_kib = 0
        self._stop_event = threading.Event()

    def run(self):
        while not self._stop_event.is_set():
            try:
                self.peak_kib = max(self.peak_kib,
                                   lumora_e2e.vm_rss_kib(self.pid))
            except OSError:
                return  # the process ended; the harness reports that
            self._stop_event.wait(self.interval)

    def stop(self):
        self._stop_event.set()
        self.join()


def wait_for_window_title(process, prefix, interval, timeout=TIMEOUT):
    """The first top-level window title that starts with `prefix`, looked
    for every `interval` seconds: each look costs the X server and the
    machine a little, which must stay out of the timings."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for title in lumora_e2e.window_titles():
            if title.startswith(prefix):
                return title
        if process.poll() is not None:
            raise SystemExit(f"lumora ended with {process.returncode} before "
                             f"its page showed {prefix!r}")
        time.sleep(interval)
    raise SystemExit(f"no window title {prefix!r} within {timeout} s")


def write_atomically(path, text):
    with open(path + ".new", "w", encoding="ascii") as f:
        f.write(text)
    os.replace(path + ".new", path)


def run_kiosk(root):
    """The kiosk's figures: page results, memory and its log's count of
    queries that reached the handler chain."""
    bundle = lumora_e2e.Bundle(root, pages={
        "bootstrap.html": bench_page(page_config("kiosk", GO_FILE)),
        GO_FILE: "wait\n",
    })
    home = tempfile.mkdtemp(prefix="home-", dir=root)
    data_home = lumora_e2e.data_home_of(home)
    os.makedirs(data_home)
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=data_home,
               XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"))
    # A file, not a pipe: a slow reader must not hold up the kiosk's writes.
    log_path = os.path.join(bundle.dir, "lumora.log")
    with open(log_path, "w", encoding="utf-8") as log:
        process = subprocess.Popen([bundle.executable], env=env, cwd=root,
                                   stdout=subprocess.DEVNULL, stderr=log)
    go_file = os.path.join(bundle.share, GO_FILE)
    try:
        wait_for_window_title(process, READY_PREFIX + "sequential", 0.1,
                              START_TIMEOUT)
        quiet = wait_for_quiet_machine()
        write_atomically(go_file, "sequential\n")
        wait_for_window_title(process, READY_PREFIX + "concurrent", 1.0)
        before_kib, before_settled = settled_rss_kib(process.pid)
        peak = PeakRss(process.pid)
        peak.start()
        write_atomically(go_file, "concurrent\n")
        title = wait_for_window_title(process, RESULT_PREFIX, 1.0)
        peak.stop()
        after_kib, after_settled = settled_rss_kib(process.pid)
    except SystemExit:
        with open(log_path, encoding="utf-8", errors="replace") as f:
            print("lumora's log ends:\n" + "".join(f.readlines()[-40:]),
                  file=sys.stderr)
        raise
    finally:
        lumora_e2e.stop_process(process)
    with open(log_path, encoding="utf-8", errors="replace") as f:
        reached_chain = sum(1 for line in f
                            if line.rstrip("\n").endswith(REQUEST_LOG_LINE))
    return {
        "page": json.loads(title[len(RESULT_PREFIX):]),
        "rss_before_kib": before_kib, "rss_after_kib": after_kib,
        "rss_peak_kib": peak.peak_kib,
        "rss_settled": before_settled and after_settled, "quiet": quiet,
        "reached_chain": reached_chain,
    }


def run_raw(root, build_dir):
    """The bare engine's page results."""
    program_dir = os.path.join(build_dir, "bench", "query_bridge")
    page_path = os.path.join(root, "raw_page.html")
    with open(page_path, "w", encoding="utf-8") as f:
        f.write(bench_page(page_config("raw")))
    quiet = wait_for_quiet_machine()
    try:
        output = subprocess.run(
            [os.path.join(program_dir, "raw_echo_window"),
             os.path.join(program_dir, "extension"), page_path],
            capture_output=True, text=True, timeout=TIMEOUT, check=True,
            cwd=root).stdout
    except subprocess.CalledProcessError as error:
        raise SystemExit(f"raw_echo_window failed:\n{error.stderr}")
    except subprocess.TimeoutExpired:
        raise SystemExit(f"raw_echo_window did not finish in {TIMEOUT} s")
    for line in output.splitlines():
        if line.startswith(RESULT_PREFIX):
            return dict(json.loads(line[len(RESULT_PREFIX):]), quiet=quiet)
    raise SystemExit(f"raw_echo_window printed no results:\n{output}")


def per_query_ms(phase):
    """Median block time over the block size; None without a whole block."""
    blocks = phase["blocks"]
    if blocks["median"] is None:
        return None
    return blocks["median"] / blocks["block"]


def per_second(phase):
    return phase["answered"] / (phase["total"] / 1000)


def median_or_none(values):
    values = [value for value in values if value is not None]
    return statistics.median(values) if values else None


def verdict(ok):
    return "ok" if ok else "MISSED"


def print_timings(kiosk_pages, raw_pages):
    print(f"page-query round trip, {QUERIES} trivial queries per mode, after "
          f"{WARMUP} warm-up queries; median of {ROUNDS} alternating runs of "
          f"each program.")
    print(f"  per query: median time per block of {BLOCK} answers "
          f"(burst: {BURST_BLOCK}) over the block; queries/s: whole mode")
    print(f"  {'':28}{'per query':>12}{'queries/s':>12}")
    for mode in ("sequential", "concurrent"):
        for name, pages in (("lumora", kiosk_pages),
                            ("bare engine", raw_pages)):
            per_query = median_or_none(per_query_ms(page[mode])
                                       for page in pages)
            shown = ("n/a" if per_query is None
                     else f"{per_query * 1000:.1f} us")
            rate = statistics.median(per_second(page[mode]) for page in pages)
            print(f"  {name + ' ' + mode:28}{shown:>12}{rate:12.0f}")
    # Each run's ratio against the bare run beside it, which met the same
    # state of the machine.
    ratios = [per_query_ms(kiosk["sequential"]) /
              per_query_ms(raw["sequential"])
              for kiosk, raw in zip(kiosk_pages, raw_pages)]
    ratio = statistics.median(ratios)
    print(f"  sequential ratio            {ratio:9.2f}      "
          f"(target <= {TARGET_RATIO}) {verdict(ratio <= TARGET_RATIO)}"
          f"   runs: " + ", ".join(f"{value:.2f}" for value in ratios))


def print_answers(kiosk_runs, raw_pages):
    kiosk_pages = [run["page"] for run in kiosk_runs]
    bursts = [page["concurrent"] for page in kiosk_pages]
    issued = sum(burst["issued"] for burst in bursts)
    answered = sum(burst["answered"] for burst in bursts)
    twice = sum(burst["duplicates"] for burst in bursts)
    wrong = sum(page[mode]["wrong"] for page in kiosk_pages + raw_pages
                for mode in ("sequential", "concurrent"))
    all_once = answered == issued and twice == 0 and wrong == 0
    print(f"  concurrent answered         {answered:9d} of {issued}, lost "
          f"{issued - answered}, twice {twice}  (target: all, once) "
          f"{verdict(all_once)}")
    if wrong:
        print(f"  {wrong} answers had another failure code than -1")
    reached = sum(run["reached_chain"] for run in kiosk_runs)
    expected = ROUNDS * (WARMUP + 2 * QUERIES)
    print(f"  reached the handler chain   {reached:9d} of {expected} "
          f"(log lines \"{REQUEST_LOG_LINE}\")")


def print_memory(kiosk_runs):
    mb = 1024.0
    growths = [(run["rss_after_kib"] - run["rss_before_kib"]) / mb
               for run in kiosk_runs]
    worst = max(range(len(growths)), key=lambda i: growths[i])
    run = kiosk_runs[worst]
    print("browser-process resident memory (VmRSS of lumora) around the "
          "concurrent burst, worst run:")
    print(f"  before {run['rss_before_kib'] / mb:8.1f} MB   "
          f"peak {run['rss_peak_kib'] / mb:8.1f} MB   "
          f"after {run['rss_after_kib'] / mb:8.1f} MB")
    print(f"  growth {growths[worst]:8.2f} MB   (target <= "
          f"{TARGET_MEMORY_MB:.0f} MB) "
          f"{verdict(growths[worst] <= TARGET_MEMORY_MB)}   runs: " +
          ", ".join(f"{growth:.2f}" for growth in growths))
    unsettled = sum(not run["rss_settled"] for run in kiosk_runs)
    if unsettled:
        print(f"  memory was still moving when read in {unsettled} runs")


def print_report(kiosk_runs, raw_runs):
    print_timings([run["page"] for run in kiosk_runs], raw_runs)
    print_answers(kiosk_runs, raw_runs)
    print_memory(kiosk_runs)
    busy = sum(not run["quiet"] for run in kiosk_runs + raw_runs)
    if busy:
        print(f"note: the machine was busy before {busy} of {2 * ROUNDS} "
              f"timed runs; the timings are noisy")


def main():
    build_dir = os.path.realpath(sys.argv[1])
    lumora_e2e.BUNDLE_DIR = os.path.join(build_dir, "bundle")
    root = tempfile.mkdtemp(prefix="lumora-qbench-")
    try:
        kiosk_runs, raw_runs = [], []
        # Alternating, so that a slow spell of the machine hits both.
        for _ in range(ROUNDS):
            raw_runs.append(run_raw(root, build_dir))
            kiosk_runs.append(run_kiosk(root))
        print_report(kiosk_runs, raw_runs)
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
