"""A headless GNOME Shell as the end-to-end tests see it from outside: its
state read through the test probe extension, keys typed through mutter's
remote-desktop interface, the permission store read and written, and other
programs' windows. Used under `with-gnome-shell`."""

import json
import subprocess
import sys

from gi.repository import Gio, GLib

from lumora_e2e import DEFAULT_TIMEOUT, wait_until

# X keysyms of the keys the tests type.
KEYSYMS = {
    "Super": 0xffeb, "Alt": 0xffe9, "Ctrl": 0xffe3, "Shift": 0xffe1,
    "Tab": 0xff09, "Escape": 0xff1b, "Return": 0xff0d, "Print": 0xff61,
    "Page_Down": 0xff56, "Page_Up": 0xff55,
    "F1": 0xffbe, "F2": 0xffbf, "F4": 0xffc1, "F10": 0xffc7,
    **{chr(c): c for c in range(ord("a"), ord("z") + 1)},
}

OTHER_WINDOW_APP_ID = "com.varneth.LumoraTest.Other"
# Another program's window: a GTK application with a title of its own.
OTHER_WINDOW = """
import sys
import gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gio, Gtk
def activate(app):
    window = Gtk.ApplicationWindow(application=app, title=sys.argv[1])
    window.set_default_size(400, 300)
    window.show_all()
    print("shown", flush=True)
app = Gtk.Application(application_id=sys.argv[2],
                      flags=Gio.ApplicationFlags.NON_UNIQUE)
app.connect("activate", activate)
app.run([])
"""


_connection = None


def _bus():
    # Kept: mutter ends a remote-desktop session when its caller's
    # connection closes, which the last reference going would do.
    global _connection
    if _connection is None:
        _connection = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    return _connection


def _call(name, path, interface, method, args=None, reply=None):
    return _bus().call_sync(name, path, interface, method, args,
                            GLib.VariantType(reply) if reply else None,
                            Gio.DBusCallFlags.NONE, 30000, None)


def shell_state():
    """What the shell shows: overview, modal dialogs and their text, the
    window switcher, the active workspace and the windows bottom to top."""
    reply = _call("com.varneth.LumoraTest.ShellProbe",
                  "/com/varneth/LumoraTest/ShellProbe",
                  "com.varneth.LumoraTest.ShellProbe", "State", None, "(s)")
    return json.loads(reply.unpack()[0])


def window_of(pid, state=None):
    """The shell's description of process `pid`'s window, or None."""
    state = state or shell_state()
    return next((w for w in state["windows"] if w["pid"] == pid), None)


def focused_window(state=None):
    state = state or shell_state()
    return next((w for w in state["windows"] if w["focus"]), None)


def wait_for_state(predicate, timeout=DEFAULT_TIMEOUT):
    """The first settled shell state (no overview animation) for which
    `predicate` holds, or None."""
    found = []
    def check():
        state = shell_state()
        if not state["animating"] and predicate(state):
            found.append(state)
            return True
        return False
    wait_until(check, timeout, interval=0.1)
    return found[0] if found else None


class Keyboard:
    """The seat's keyboard, through one remote-desktop session kept for the
    whole test: ending it takes the keyboard focus from every window."""

    def __init__(self):
        path = _call("org.gnome.Mutter.RemoteDesktop",
                     "/org/gnome/Mutter/RemoteDesktop",
                     "org.gnome.Mutter.RemoteDesktop", "CreateSession",
                     None, "(o)").unpack()[0]
        self._path = path
        self._session("Start")
        # The virtual keyboard joins the seat at its first key; until then
        # the seat has none and no window gets the keyboard focus.
        self.chord("Shift")

    def _session(self, method, args=None):
        _call("org.gnome.Mutter.RemoteDesktop", self._path,
              "org.gnome.Mutter.RemoteDesktop.Session", method, args)

    def _key(self, name, pressed):
        self._session("NotifyKeyboardKeysym",
                      GLib.Variant("(ub)", (KEYSYMS[name], pressed)))

    def press(self, chord):
        """Presses the keys of "Alt+F2" in order."""
        for name in chord.split("+"):
            self._key(name, True)

    def release(self, chord):
        """Releases the keys of "Alt+F2" in the opposite order."""
        for name in reversed(chord.split("+")):
            self._key(name, False)

    def chord(self, chord):
        self.press(chord)
        self.release(chord)

    def close(self):
        self._session("Stop")


class PermissionStore:
    """GNOME's answers to "may this app inhibit the shortcuts", kept by the
    desktop's permission store for each app id."""
    TABLE, ID = "gnome", "shortcuts-inhibitor"

    def _store(self, method, args, reply=None):
        return _call("org.freedesktop.impl.portal.PermissionStore",
                     "/org/freedesktop/impl/portal/PermissionStore",
                     "org.freedesktop.impl.portal.PermissionStore", method,
                     args, reply)

    def answer(self, app_id):
        """"GRANTED", "DENIED" or None."""
        try:
            reply = self._store("Lookup", GLib.Variant("(ss)", (self.TABLE, self.ID)),
                                "(a{sas}v)")
        except GLib.Error as error:
            if "NotFound" in str(error):  # no such table or entry yet
                return None
            raise
        permissions = reply.unpack()[0]
        return (permissions.get(app_id) or [None])[0]

    def forget(self, app_id):
        try:
            self._store("DeletePermission", GLib.Variant(
                "(sss)", (self.TABLE, self.ID, app_id)))
        except GLib.Error as error:
            if "NotFound" not in str(error):
                raise

    def set_answer(self, app_id, answer):
        self._store("SetPermission", GLib.Variant(
            "(sbssas)", (self.TABLE, True, self.ID, app_id, [answer])))


class OtherWindow:
    """Another program's window, titled `title`."""

    def __init__(self, title, app_id=OTHER_WINDOW_APP_ID):
        self.title = title
        self.process = subprocess.Popen(
            [sys.executable, "-c", OTHER_WINDOW, title, app_id],
            stdout=subprocess.PIPE, text=True)
        if self.process.stdout.readline().strip() != "shown":
            raise AssertionError("the other window did not show")

    @property
    def pid(self):
        return self.process.pid

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
        self.process.wait(DEFAULT_TIMEOUT)
