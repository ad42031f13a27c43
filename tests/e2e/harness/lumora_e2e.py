"""Runs the staged kiosk from outside and watches it: its log, its windows,
its files and its exit code. Every wait is for an event, with a bound."""

import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from datetime import datetime

BUILD_DIR = os.environ.get("LUMORA_BUILD_DIR", "build")
BUNDLE_DIR = os.path.join(BUILD_DIR, "bundle")
KIOSK_ORIGIN = "https://kiosk.lumora.invalid/"
APPLICATION_ID = os.environ.get("LUMORA_APPLICATION_ID", "com.varneth.Lumora")

# Generous: a loaded two-core machine starts web processes slowly.
DEFAULT_TIMEOUT = 60


# What the sanitizer runtimes of a sanitizer build print when they find
# something: ASan and LSan ("==PID==ERROR: ..."), UBSan, TSan.
_SANITIZER_REPORT = re.compile(
    r"^==\d+==ERROR: |: runtime error: |^WARNING: ThreadSanitizer: ")


def sanitizer_reports(lines):
    """The lines of `lines` that open a sanitizer's report."""
    return [line for line in lines if _SANITIZER_REPORT.search(line)]


def wait_until(predicate, timeout=DEFAULT_TIMEOUT, interval=0.05):
    """Polls `predicate` until it returns a true value or `timeout` passes."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            return value
        time.sleep(interval)


def data_home_of(home):
    """The XDG data home that a kiosk started with `home` uses."""
    return os.path.join(home, ".local", "share")


def app_dir_of(home):
    """The kiosk's application data folder under `home`."""
    return os.path.join(data_home_of(home), "Varneth", "Tamsel")


# "[pid:tid:MMDD/HHMMSS.micro:LEVEL:file(line)] text"
_LOG_TIME = re.compile(r"^\[\d+:\d+:(\d{4}/\d{6}\.\d{6}):")


def log_time(line):
    """The local time stamped on a log line. The log has no year; a leap
    year is assumed so that 29 February parses."""
    match = _LOG_TIME.match(line)
    if not match:
        raise AssertionError(f"log line without a time stamp: {line!r}")
    return datetime.strptime("2000" + match.group(1), "%Y%m%d/%H%M%S.%f")


def window_titles():
    """Titles of all top-level windows of the X display."""
    try:
        tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True,
                              text=True, timeout=10).stdout
    except subprocess.TimeoutExpired:
        return []
    return re.findall(r'^\s+0x[0-9a-f]+ "(.*)": \(', tree, re.MULTILINE)


def visible_windows(name):
    """Ids of the visible windows whose title matches the pattern `name`."""
    return subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", name],
        capture_output=True, text=True, timeout=DEFAULT_TIMEOUT).stdout.split()


# Runs a list of requests in order and puts every answer into the title:
# [["ok", text] | ["fail", code, message], ...].
RUNNER = """<!doctype html>
<html><head><title>running</title></head><body><script>
var steps = %s;
var answers = [];
function next() {
  if (steps.length === 0) {
    document.title = "done " + JSON.stringify(answers);
    return;
  }
  var step = steps.shift();
  if (step === "measure") {
    answers.push(["width", window.innerWidth]);
    setTimeout(next, 0);
    return;
  }
  cefQuery({request: step,
            onSuccess: function (r) { answers.push(["ok", r]); next(); },
            onFailure: function (c, m) { answers.push(["fail", c, m]); next(); }});
}
next();
</script></body></html>"""


def runner(steps):
    """A page that runs `steps` and shows their answers in its title."""
    return RUNNER % json.dumps(steps)


def answers_of(title):
    """The answers a runner page shows in `title`."""
    return json.loads(title[len("done "):])


def admin_settings_env(root, text):
    """The environment of a kiosk whose administrator's settings file holds
    `text`: its folder comes second in XDG_CONFIG_DIRS, after one without
    the file. Also returns the file's path."""
    empty = tempfile.mkdtemp(prefix="xdg-empty-", dir=root)
    config = tempfile.mkdtemp(prefix="xdg-config-", dir=root)
    os.makedirs(os.path.join(config, "lumora"))
    path = os.path.join(config, "lumora", "lumora.conf")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return {"XDG_CONFIG_DIRS": empty + ":" + config}, path


def put_storage_item(kiosk, key, value):
    """Stores `value` under `key` as the kiosk's local storage keeps it,
    for a page to read with "storage.getItem"."""
    storage = os.path.join(kiosk.app_dir, "storage")
    os.makedirs(storage, exist_ok=True)
    staging = os.path.join(kiosk.app_dir, "staged-item")
    with open(staging, "w", encoding="utf-8") as f:
        f.write(value)
    os.replace(staging, os.path.join(storage, key))


def desktop_entry(path):
    """The keys of a desktop file that has one group."""
    keys = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if "=" in line and not line.startswith("#"):
                key, value = line.rstrip("\n").split("=", 1)
                keys[key] = value
    return keys


def pids_of(executable):
    """The processes running `executable`."""
    pids = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                if os.readlink(f"/proc/{entry}/exe") == executable:
                    pids.append(int(entry))
            except OSError:
                pass
    return pids


def name_and_parent(pid):
    """(command name, parent pid) of `pid`; raises OSError once it is gone."""
    with open(f"/proc/{pid}/stat") as f:
        stat = f.read()
    name = stat[stat.index("(") + 1:stat.rindex(")")]
    return name, int(stat[stat.rindex(")") + 2:].split()[1])


def started_processes_of(executable):
    """The processes running `executable` that none of them started: a
    child that one forks runs the same executable until it executes its
    own program."""
    pids = pids_of(executable)
    started = []
    for pid in pids:
        try:
            if name_and_parent(pid)[1] not in pids:
                started.append(pid)
        except OSError:
            pass
    return started


def descendants(root):
    """The processes below `root`, with their command names."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            name, parent = name_and_parent(entry)
        except OSError:
            continue
        children.setdefault(parent, []).append((int(entry), name))
    found, todo = [], [root]
    while todo:
        for pid, name in children.get(todo.pop(), []):
            found.append((pid, name))
            todo.append(pid)
    return found


def page_of(kiosk, url):
    """The WebKit page id of the browser that opened `url`."""
    index = kiosk.wait_for_log(r"Browser \d+ is page (\d+), opening " +
                               re.escape(url) + "$")
    return re.search(r"is page (\d+),", kiosk.line(index)).group(1)


def web_process_of(kiosk, page, start=0):
    """The process that renders `page` now: the last web process that
    logged taking it, from log line `start` on, found by its pid namespace
    (sandboxed, it knows only its own process ids)."""
    pattern = r"\] Web process in (\S+) renders page " + page + "$"
    kiosk.wait_for_log(pattern, start=start)
    lines = kiosk.log_text().splitlines()[start:]
    namespace = [re.search(pattern, line).group(1)
                 for line in lines if re.search(pattern, line)][-1]
    for pid, name in descendants(kiosk.process.pid):
        try:
            if (name.startswith("WebKitWebProces") and
                    os.readlink(f"/proc/{pid}/ns/pid") == namespace):
                return pid
        except OSError:
            pass
    raise AssertionError(f"no web process in {namespace}")


def vm_rss_kib(pid):
    """Resident memory of process `pid`."""
    with open(f"/proc/{pid}/status", encoding="ascii") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise AssertionError(f"no VmRSS for process {pid}")


def settled_rss_kib(pid, samples=10, interval=0.2, tolerance_kib=128,
                    timeout=60):
    """Resident memory once it has stopped moving: `samples` readings in a
    row within `tolerance_kib`. Returns (KiB, settled); the last reading
    when it has not settled in time."""
    recent = []
    deadline = time.monotonic() + timeout
    while True:
        recent = (recent + [vm_rss_kib(pid)])[-samples:]
        if len(recent) == samples and max(recent) - min(recent) <= \
                tolerance_kib:
            return recent[-1], True
        if time.monotonic() >= deadline:
            return recent[-1], False
        time.sleep(interval)


def stop_process(process, timeout=60):
    """Ends `process` with SIGTERM, or SIGKILL when that takes too long."""
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def end_processes_of(executable):
    """Ends every process running `executable` and waits until they have."""
    for pid in pids_of(executable):
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    wait_until(lambda: not pids_of(executable))


class Bundle:
    """A private copy of the staged bundle whose pages a test may replace,
    and whose program a test may replace by a variant (`program`: a path)."""

    def __init__(self, root, pages=None, remove=(), program=None):
        self.dir = tempfile.mkdtemp(prefix="bundle-", dir=root)
        for part in ("bin", "lib", "libexec"):
            source = os.path.join(BUNDLE_DIR, part)
            if os.path.isdir(source):
                shutil.copytree(source, os.path.join(self.dir, part),
                                copy_function=os.link)
        if program:
            os.remove(self.executable)
            shutil.copy2(program, self.executable)
        shutil.copytree(os.path.join(BUNDLE_DIR, "share"),
                        os.path.join(self.dir, "share"))
        self.share = os.path.join(self.dir, "share", "lumora")
        for name, content in (pages or {}).items():
            path = os.path.join(self.share, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            if isinstance(content, bytes):  # a binary file: media, images
                with open(path, "wb") as f:
                    f.write(content)
                continue
            with open(path, "w", encoding="utf-8") as f:
                f.write(content)
        for name in remove:
            os.remove(os.path.join(self.share, name))

    @property
    def executable(self):
        return os.path.join(self.dir, "bin", "lumora")

    @property
    def screenshot_remover(self):
        return os.path.join(self.dir, "libexec", "lumora", "snapsweep")


class Kiosk:
    """One run of `lumora` with its own HOME and XDG folders; `home` reuses
    a HOME that the test prepared or that an earlier run left. `command`
    runs instead of the bundle's program, for a launcher that starts it."""

    def __init__(self, root, bundle, args=(), env=None, home=None,
                 command=None):
        self.root = root
        self.home = home or tempfile.mkdtemp(prefix="home-", dir=root)
        self.data_home = data_home_of(self.home)
        os.makedirs(self.data_home, exist_ok=True)
        self.env = dict(os.environ)
        self.env.update({
            "HOME": self.home,
            "XDG_DATA_HOME": self.data_home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
        })
        if "XDG_RUNTIME_DIR" not in self.env:
            # As a desktop session has: audio clients keep their files there.
            runtime = os.path.join(self.home, ".runtime")
            os.makedirs(runtime, mode=0o700, exist_ok=True)
            self.env["XDG_RUNTIME_DIR"] = runtime
        self.env.update(env or {})
        self.lines = []
        self._lock = threading.Condition()
        self.bundle = bundle
        self.process = subprocess.Popen(
            command or [bundle.executable, *args], env=self.env, cwd=root,
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
            errors="replace")
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    @property
    def app_dir(self):
        return app_dir_of(self.home)

    def _read(self):
        for line in self.process.stderr:
            with self._lock:
                self.lines.append(line.rstrip("\n"))
                self._lock.notify_all()
        with self._lock:
            self._lock.notify_all()

    def log_text(self):
        with self._lock:
            return "\n".join(self.lines)

    def wait_for_log(self, pattern, timeout=DEFAULT_TIMEOUT, start=0):
        """Returns the index of the first line from `start` on that matches
        `pattern`; raises when none comes in time."""
        regex = re.compile(pattern)
        deadline = time.monotonic() + timeout
        with self._lock:
            index = start
            while True:
                while index < len(self.lines):
                    if regex.search(self.lines[index]):
                        return index
                    index += 1
                remaining = deadline - time.monotonic()
                if remaining <= 0 or (self.process.poll() is not None and
                                      not self._reader.is_alive()):
                    raise AssertionError(
                        f"no log line matching {pattern!r}; log:\n" +
                        "\n".join(self.lines[-60:]))
                self._lock.wait(min(remaining, 0.5))

    def line(self, index):
        with self._lock:
            return self.lines[index]

    def count_log(self, pattern):
        regex = re.compile(pattern)
        with self._lock:
            return sum(1 for line in self.lines if regex.search(line))

    def wait_for_page(self, name, timeout=DEFAULT_TIMEOUT, start=0):
        return self.wait_for_log(
            re.escape("Main frame load finished: " + KIOSK_ORIGIN + name) + "$",
            timeout, start)

    def wait_for_title_prefix(self, prefix, timeout=DEFAULT_TIMEOUT):
        """The first window title that starts with `prefix`."""
        def matching():
            return next((t for t in window_titles() if t.startswith(prefix)),
                        None)
        title = wait_until(matching, timeout)
        if not title:
            self._fail_on_titles(f"no window title starting {prefix!r}")
        return title

    def wait_for_title(self, title, timeout=DEFAULT_TIMEOUT):
        if not wait_until(lambda: title in window_titles(), timeout):
            self._fail_on_titles(f"no window titled {title!r}")

    def _fail_on_titles(self, what):
        state = ("running" if self.process.poll() is None
                 else f"ended with {self.process.returncode}")
        with self._lock:
            tail = "\n".join(self.lines[-60:])
        raise AssertionError(f"{what}: {window_titles()}; lumora {state}; "
                             f"log:\n{tail}")

    def terminate(self, timeout=DEFAULT_TIMEOUT):
        """Sends SIGTERM and returns the exit code."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        return self.wait(timeout)

    def wait(self, timeout=DEFAULT_TIMEOUT):
        try:
            code = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise AssertionError("lumora did not exit; log:\n" + self.log_text())
        # The screenshot remover outlives the kiosk by design and holds its
        # log stream open until it has swept twice, 12 seconds apart.
        end_processes_of(self.bundle.screenshot_remover)
        self._reader.join(timeout)
        # A kiosk it started (a restart) may still write to the stream.
        if not self._reader.is_alive():
            self.process.stderr.close()
        if code < 0:
            # Killed by a signal it did not handle: a crash or a failed check.
            with self._lock:
                tail = "\n".join(self.lines[-30:])
            print(f"lumora ended by signal {-code}; log:\n{tail}",
                  file=sys.stderr)
        return code


class KioskTestCase(unittest.TestCase):
    """Gives each test a temporary folder and ends any kiosk it left."""

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="lumora-e2e-")
        self.kiosks = []

    def tearDown(self):
        for kiosk in self.kiosks:
            if kiosk.process.poll() is None:
                kiosk.process.kill()
            kiosk.wait()
        shutil.rmtree(self.root, ignore_errors=True)
        # A finding fails the test even where the test ended the kiosk itself.
        for kiosk in self.kiosks:
            with kiosk._lock:
                reports = sanitizer_reports(kiosk.lines)
                text = "\n".join(kiosk.lines)
            if reports:
                self.fail("sanitizer report in the log:\n" + text)

    def make_home(self):
        """A fresh HOME to prepare before handing it to `start`."""
        return tempfile.mkdtemp(prefix="home-", dir=self.root)

    def start(self, pages=None, remove=(), args=(), env=None, home=None,
              program=None):
        bundle = Bundle(self.root, pages, remove, program)
        kiosk = Kiosk(self.root, bundle, args, env, home)
        self.kiosks.append(kiosk)
        return kiosk


class RecordingServer:
    """An HTTP server on loopback that records every request and answers
    each with `status` (preflights with 200), allowing any origin."""

    def __init__(self, status=200):
        import http.server

        recorder = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def _answer(self, status=200):
                self.send_response(status)
                self.send_header("Access-Control-Allow-Origin", "*")
                self.send_header("Access-Control-Allow-Methods", "GET, POST")
                self.send_header("Access-Control-Allow-Headers", "Content-Type")
                self.send_header("Content-Length", "0")
                self.end_headers()

            def _record(self):
                length = int(self.headers.get("Content-Length") or 0)
                body = self.rfile.read(length).decode("utf-8", "replace")
                with recorder._lock:
                    recorder.requests.append(
                        (self.command, self.path, dict(self.headers), body))
                    recorder._lock.notify_all()
                self._answer(status)

            do_GET = do_POST = _record
            do_OPTIONS = _answer

            def log_message(self, *args):
                pass

        self.requests = []
        self._lock = threading.Condition()
        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                                       Handler)
        self.url = f"http://127.0.0.1:{self._server.server_address[1]}/"
        threading.Thread(target=self._server.serve_forever, daemon=True).start()

    def wait_for_requests(self, count, method="POST", timeout=DEFAULT_TIMEOUT):
        """The first `count` requests of `method`: (path, headers, body)."""
        def matching():
            return [(path, headers, body)
                    for (m, path, headers, body) in self.requests if m == method]
        deadline = time.monotonic() + timeout
        with self._lock:
            while len(matching()) < count:
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    raise AssertionError(
                        f"{len(matching())} of {count} {method} requests came")
                self._lock.wait(remaining)
            return matching()[:count]

    def close(self):
        self._server.shutdown()
        self._server.server_close()
