"""Runs snapsweep and a stand-in application from outside the process.

Shared by the end-to-end tests and the benchmark. Every wait is bounded.
"""

import contextlib
import os
import pathlib
import re
import shutil
import subprocess
import tempfile
import threading
import time
from datetime import datetime

# Bound for any awaited event, generous for a loaded machine.
BOUND = 60.0

_LOG_LINE = re.compile(
    r"^(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}) snapsweep\[\d+\]: (.*)$")


class LineReader:
    """Collects the lines of a text pipe on a thread so they can be awaited."""

    def __init__(self, stream):
        self._lines = []
        self._closed = False
        self._changed = threading.Condition()
        threading.Thread(target=self._read, args=(stream,),
                         daemon=True).start()

    def _read(self, stream):
        for line in stream:
            with self._changed:
                self._lines.append(line.rstrip("\n"))
                self._changed.notify_all()
        with self._changed:
            self._closed = True
            self._changed.notify_all()

    def lines(self):
        with self._changed:
            return list(self._lines)

    def wait_closed(self, timeout=BOUND):
        with self._changed:
            if not self._changed.wait_for(lambda: self._closed, timeout):
                raise AssertionError("the pipe stayed open")

    def wait_for(self, wanted, timeout=BOUND):
        """Returns the index of the first line for which wanted(line) holds."""
        deadline = time.monotonic() + timeout
        checked = 0
        with self._changed:
            while True:
                for index in range(checked, len(self._lines)):
                    if wanted(self._lines[index]):
                        return index
                checked = len(self._lines)
                remaining = deadline - time.monotonic()
                if self._closed or remaining <= 0:
                    raise AssertionError(
                        "awaited line never came; got:\n" +
                        "\n".join(self._lines))
                self._changed.wait(remaining)


class Home(contextlib.AbstractContextManager):
    """A temporary home folder whose Desktop GLib finds through user-dirs.dirs.

    desktop_dir is the value of XDG_DESKTOP_DIR; make_desktop creates it.
    """

    def __init__(self, desktop_dir='"$HOME/Desktop"', make_desktop=True):
        self.path = pathlib.Path(tempfile.mkdtemp(prefix="snapsweep-home-"))
        self.desktop = self.path / "Desktop"
        config = self.path / ".config"
        config.mkdir()
        (config / "user-dirs.dirs").write_text(
            f"XDG_DESKTOP_DIR={desktop_dir}\n")
        if make_desktop:
            self.desktop.mkdir()
        self.env = dict(os.environ, HOME=str(self.path),
                        XDG_CONFIG_HOME=str(config))

    def __exit__(self, *exc):
        shutil.rmtree(self.path, ignore_errors=True)


class Target(contextlib.AbstractContextManager):
    """The stand-in application: owns `name` on the session bus until ended."""

    def __init__(self, name_owner, name, env):
        self.name = name
        self._process = subprocess.Popen(
            [name_owner, name], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            env=env, text=True)
        self._output = LineReader(self._process.stdout)
        try:
            self._output.wait_for(lambda line: line == "owned")
        except BaseException:
            self.__exit__()
            raise

    def exit(self):
        """Ends normally and waits until it has gone."""
        self._process.stdin.close()
        code = self._process.wait(BOUND)
        if code != 0:
            raise AssertionError(f"{self.name}'s owner exited with {code}")

    def crash(self):
        self._process.kill()
        self._process.wait(BOUND)

    def __exit__(self, *exc):
        if self._process.poll() is None:
            self.crash()
        self._process.stdin.close()
        self._output.wait_closed()
        self._process.stdout.close()


class Sweeper(contextlib.AbstractContextManager):
    """A running snapsweep whose standard error is read as log entries."""

    def __init__(self, snapsweep, args, env):
        self._process = subprocess.Popen(
            [snapsweep, *args], stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env,
            text=True, errors="replace")
        self._log = LineReader(self._process.stderr)

    @property
    def pid(self):
        return self._process.pid

    def entries(self):
        """(time, message) for each log line."""
        result = []
        for line in self._log.lines():
            match = _LOG_LINE.match(line)
            if not match:
                raise AssertionError(f"not a log line: {line!r}")
            when = datetime.strptime(match[1], "%Y-%m-%d %H:%M:%S.%f")
            result.append((when, match[2]))
        return result

    def messages(self):
        return [message for _, message in self.entries()]

    def wait_for(self, message, timeout=BOUND):
        """Waits for a log line with exactly this message; returns its time."""
        self._log.wait_for(lambda line: line.endswith("]: " + message),
                           timeout)
        return next(when for when, text in self.entries() if text == message)

    def wait_exit(self, timeout=BOUND):
        """Waits for the exit and the last log line; returns the exit code."""
        code = self._process.wait(timeout)
        self._log.wait_closed(timeout)
        return code

    def __exit__(self, *exc):
        if self._process.poll() is None:
            self._process.kill()
            self._process.wait(BOUND)
        self._log.wait_closed()
        self._process.stderr.close()


def wait_for_file_clock(folder, since_ns):
    """Waits until files made in `folder` are born at or after `since_ns`.

    File times come from the kernel's coarse clock, which lags the real time
    by up to a tick; snapsweep takes its start time from the real time.
    """
    probe = pathlib.Path(folder) / ".clock-probe"
    deadline = time.monotonic() + BOUND
    while True:
        probe.write_bytes(b"")
        born_ns = probe.stat().st_mtime_ns
        probe.unlink()
        if born_ns >= since_ns:
            return
        if time.monotonic() > deadline:
            raise AssertionError("the file clock does not advance")
        time.sleep(0.001)
