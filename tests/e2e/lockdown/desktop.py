"""The desktop around a kiosk under test, run by the test on its own X
display: a real window manager (openbox), an ordinary second window (xlogo)
and a recorder that holds the chords a desktop binds. Everything is seen
from outside: X properties, the recorder's file, the process list."""

import os
import re
import struct
import subprocess
import sys

from lumora_e2e import BUILD_DIR, DEFAULT_TIMEOUT, wait_until

RECORDER = os.path.join(BUILD_DIR, "tests", "e2e", "lockdown", "chord_recorder")
TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                    "assistive_tool.py")

# Openbox binds no keys here. The recorder holds the chords instead, with
# passive grabs on the root window, as a window manager's own bindings and a
# shortcut daemon's are both held; only one client can hold each chord.
OPENBOX_CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard></keyboard>
</openbox_config>
"""


def run(args):
    """Runs an X client to its end and returns its standard output."""
    result = subprocess.run(args, capture_output=True, text=True, timeout=30)
    if result.returncode != 0:
        raise AssertionError(f"{args} failed ({result.returncode}): "
                             f"{result.stderr.strip()}")
    return result.stdout


def _property(target, name):
    args = ["xprop", "-root"] if target is None else ["xprop", "-id", str(target)]
    result = subprocess.run([*args, name], capture_output=True, text=True,
                            timeout=30)
    return result.stdout if result.returncode == 0 else ""


def _window_ids(text):
    return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", text)]


def active_window():
    ids = _window_ids(_property(None, "_NET_ACTIVE_WINDOW"))
    return ids[0] if ids else None


def client_list():
    """The windows the window manager manages, oldest first."""
    return _window_ids(_property(None, "_NET_CLIENT_LIST"))


def stacking_order():
    """The managed windows from bottom to top."""
    return _window_ids(_property(None, "_NET_CLIENT_LIST_STACKING"))


def wm_state(window):
    """The _NET_WM_STATE atoms of `window`, without their prefix."""
    text = _property(window, "_NET_WM_STATE")
    return set(re.findall(r"_NET_WM_STATE_(\w+)", text))


def window_pid(window):
    match = re.search(r"= (\d+)", _property(window, "_NET_WM_PID"))
    return int(match.group(1)) if match else None


def window_name(window):
    match = re.search(r'= "(.*)"$', _property(window, "_NET_WM_NAME"),
                      re.MULTILINE)
    if not match:
        match = re.search(r'= "(.*)"$', _property(window, "WM_NAME"),
                          re.MULTILINE)
    return match.group(1) if match else None


def windows_of(pid):
    """The managed windows that `pid` owns."""
    return [w for w in client_list() if window_pid(w) == pid]


def geometry(window):
    """(x, y, width, height, map state) of `window`, or None when it is
    gone."""
    result = subprocess.run(["xwininfo", "-id", str(window)],
                            capture_output=True, text=True, timeout=30)
    if result.returncode != 0:
        return None
    def field(name):
        return re.search(name + r":\s+(\S+)", result.stdout).group(1)
    return (int(field("Absolute upper-left X")),
            int(field("Absolute upper-left Y")), int(field("Width")),
            int(field("Height")), field("Map State"))


def screen_size():
    text = run(["xwininfo", "-root"])
    return (int(re.search(r"Width: (\d+)", text).group(1)),
            int(re.search(r"Height: (\d+)", text).group(1)))


def covers_screen(window):
    shape = geometry(window)
    return (shape is not None and shape[4] == "IsViewable" and
            shape[:4] == (0, 0, *screen_size()))


def is_locked_down(window):
    """`window` is the active window, full screen and covering the screen,
    and above every other managed window."""
    stack = stacking_order()
    return (active_window() == window and "FULLSCREEN" in wm_state(window)
            and "HIDDEN" not in wm_state(window) and covers_screen(window)
            and bool(stack) and stack[-1] == window)


def screen_pixel(x, y):
    """(red, green, blue) of the screen at x, y, from an XWD dump."""
    data = subprocess.run(["xwd", "-root", "-silent"], capture_output=True,
                          check=True, timeout=30).stdout
    fields = struct.unpack(">25I", data[:100])
    header_size, byte_order, bits_per_pixel, bytes_per_line = (
        fields[0], fields[7], fields[11], fields[12])
    masks, colours = fields[14:17], fields[19]
    # Xvfb dumps 32 bits a pixel, Xorg's dummy driver 24.
    if bits_per_pixel not in (24, 32):
        raise AssertionError(f"{bits_per_pixel} bits per pixel")
    size = bits_per_pixel // 8
    offset = header_size + colours * 12 + y * bytes_per_line + x * size
    value = int.from_bytes(data[offset:offset + size],
                           "little" if byte_order == 0 else "big")
    return tuple((value & mask) >> ((mask & -mask).bit_length() - 1)
                 for mask in masks)


def key(*chords):
    """Presses `chords` through XTEST, as a keyboard would."""
    run(["xdotool", "key", *chords])


class Recorder:
    """The chord recorder. Its file has "chord NAME" for every chord it
    received, "active 0xID" for every change of the active window, "map 0xID"
    for every window mapped on the root and "mark N" for every mark the test
    set on the root window."""

    def __init__(self, folder):
        self.path = os.path.join(folder, "recorder.log")
        self.process = subprocess.Popen([RECORDER, self.path])
        self._marks = 0
        ready = wait_until(lambda: "ready" in self.lines())
        failed = [l for l in self.lines() if l.startswith("grab-failed")]
        if not ready or failed:
            self.stop()
            raise AssertionError(f"the recorder is not ready: {self.lines()}")

    def lines(self):
        try:
            with open(self.path, encoding="utf-8") as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def position(self):
        return len(self.lines())

    def chords(self, start=0):
        return [l[len("chord "):] for l in self.lines()[start:]
                if l.startswith("chord ")]

    def activations(self, start=0):
        return [int(l.split()[1], 16) for l in self.lines()[start:]
                if l.startswith("active ")]

    def maps(self, start=0):
        """Windows mapped on the root, as "0xID" with " override-redirect"
        for those that no window manager frames (menus, tooltips)."""
        return [l[len("map "):] for l in self.lines()[start:]
                if l.startswith("map ")]

    def wait_for_chord(self, name, start, timeout=DEFAULT_TIMEOUT):
        return wait_until(lambda: name in self.chords(start), timeout)

    def settle(self):
        """Returns once the recorder has written every event that the X
        server sent it before this call: the server sends events to a client
        in order, and the mark comes last."""
        self._marks += 1
        run(["xprop", "-root", "-f", "_LUMORA_TEST_MARK", "32c", "-set",
             "_LUMORA_TEST_MARK", str(self._marks)])
        line = f"mark {self._marks}"
        if not wait_until(lambda: line in self.lines()):
            raise AssertionError(f"the recorder never wrote {line!r}")

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
        self.process.wait(DEFAULT_TIMEOUT)


class AssistiveTool:
    """The stand-in for an assistive tool (assistive_tool.py): a small
    window of class `tool_class` at `x`, 40 whose button types `letters`,
    started and managed by the window manager once made."""

    def __init__(self, tool_class, x, letters=""):
        self.process = subprocess.Popen(
            [sys.executable, TOOL, tool_class, str(x), letters],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, text=True)
        try:
            self.window = int(self.process.stdout.readline().strip(), 16)
            if not wait_until(lambda: self.window in stacking_order()):
                raise AssertionError(f"{tool_class} is not managed")
        except BaseException:
            self.close()
            raise

    def close(self):
        self.process.terminate()
        self.process.wait(DEFAULT_TIMEOUT)
        self.process.stdout.close()


class Desktop:
    """Openbox, the recorder and an ordinary window on the test's display;
    openbox reads `openbox_config`."""

    def __init__(self, folder, openbox_config=OPENBOX_CONFIG):
        self.folder = folder
        self._openbox_config = openbox_config
        self._processes = []
        self.recorder = None
        try:
            self._start_openbox()
            self.recorder = Recorder(folder)
            self.other = self.open_window("other-window")
        except BaseException:
            self.close()
            raise

    def _start_openbox(self, attempts=3):
        config = os.path.join(self.folder, "openbox-rc.xml")
        with open(config, "w", encoding="utf-8") as f:
            f.write(self._openbox_config)
        log = os.path.join(self.folder, "openbox.log")
        # A window manager that manages names a window of its own on the
        # root window; the name stays after it ends, the window does not.
        def managing():
            check = _window_ids(_property(None, "_NET_SUPPORTING_WM_CHECK"))
            return check and window_name(check[0]) == "Openbox"
        # On a loaded machine openbox now and then fails to open a display
        # that has just started, and exits at once; it is started again.
        for _ in range(attempts):
            with open(log, "w", encoding="utf-8") as output:
                self.openbox = subprocess.Popen(
                    ["openbox", "--config-file", config],
                    stdout=output, stderr=subprocess.STDOUT)
            self._processes.append(self.openbox)
            wait_until(lambda: managing() or self.openbox.poll() is not None)
            if managing():
                return
        with open(log, encoding="utf-8", errors="replace") as output:
            said = output.read()
        raise AssertionError(
            f"openbox does not manage the display {os.environ.get('DISPLAY')}"
            f" (exit status {self.openbox.poll()}): {said!r}")

    def open_window(self, title):
        """Opens an xlogo titled `title`; returns its managed window."""
        process = subprocess.Popen(["xlogo", "-title", title],
                                   stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        self._processes.append(process)
        window = wait_until(lambda: next(
            (w for w in client_list() if window_name(w) == title), None))
        if not window:
            raise AssertionError(f"no managed window titled {title!r}")
        return window

    def sync_window_manager(self):
        """Returns once openbox has handled every request sent to it before
        this call: it handles them in order, and this one changes a state
        of the other window that nobody else touches."""
        before = "SKIP_PAGER" in wm_state(self.other)
        run(["wmctrl", "-i", "-r", hex(self.other), "-b", "toggle,skip_pager"])
        if not wait_until(lambda: ("SKIP_PAGER" in wm_state(self.other)) != before):
            raise AssertionError("openbox did not answer a state request")

    def close(self):
        if self.recorder:
            self.recorder.stop()
        for process in reversed(self._processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(DEFAULT_TIMEOUT)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
