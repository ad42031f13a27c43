"""Assistive technology under the lockdown on an X11 desktop with the
accessibility bus running as a desktop starts it: the page's tree through
AT-SPI without the hidden test-monitor page, and the windows of allowed
applications left usable beside the kiosk while others are still taken
back from. Seen from outside: AT-SPI, X properties and the kiosk's log."""

import os
import re
import subprocess
import unittest

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

from desktop import (AssistiveTool, Desktop, active_window, run,  # noqa: E402
                     stacking_order, windows_of)
from lumora_e2e import (APPLICATION_ID, DEFAULT_TIMEOUT, KioskTestCase,  # noqa: E402
                        app_dir_of, wait_until, window_titles)

PAGE = """<!doctype html>
<html><head><title>Question 1</title></head><body>
<h1>Question 1</h1>
<p>Pick the colour of the sky.</p>
<fieldset><legend>Colour</legend>
<label><input type="radio" name="c" value="blue">Blue</label>
<label><input type="radio" name="c" value="green">Green</label>
</fieldset>
<label for="answer">Answer</label>
<input id="answer" autofocus
       oninput="document.title = 'typed ' + this.value">
<img alt="A clear sky" width="20" height="20"
     src="data:image/gif;base64,R0lGODlhAQABAAAAACw=">
</body></html>"""

# Two items of a test: the first one's form leads to the second.
ITEM_1 = """<!doctype html>
<html><head><title>Item 1</title></head><body>
<form action="item2.html"><label for="one">Answer 1</label>
<input id="one" name="one" autofocus
       oninput="document.title = 'typed ' + this.value"></form>
</body></html>"""
ITEM_2 = """<!doctype html>
<html><head><title>Item 2</title></head><body>
<label for="two">Answer 2</label><input id="two" autofocus>
<label for="three">Answer 3</label><input id="three">
<script>
cefQuery({request: "kiosk.version",
          onSuccess: function () { document.title = "Item 2 bridged"; },
          onFailure: function () { document.title = "Item 2 not bridged"; }});
</script>
</body></html>"""

# Shows the keys it receives in its title.
KEYS_PAGE = """<!doctype html>
<html><head><title>keys</title></head><body><script>
document.addEventListener("keydown", function (event) {
  document.title += " " + event.key;
});
</script></body></html>"""

HIDDEN_PAGE_LOADED = r"Main frame load finished: http://testmonitor/$"

# Full stacks in an AddressSanitizer build: GLib has no frame pointers, so
# a leak of what it allocated for the accessibility bridge would otherwise
# show no caller, neither the bridge's nor the kiosk's.
KIOSK_ENV = {"ASAN_OPTIONS": ":".join(filter(None, [
    os.environ.get("ASAN_OPTIONS"), "fast_unwind_on_malloc=0"]))}


def message(text):
    return r"\] " + re.escape(text) + "$"


def has_owner(name):
    result = subprocess.run(
        ["gdbus", "call", "--session", "-d", "org.freedesktop.DBus", "-o",
         "/org/freedesktop/DBus", "-m", "org.freedesktop.DBus.NameHasOwner",
         name], capture_output=True, text=True, timeout=30)
    return "true" in result.stdout


def application(name):
    """The accessible application named `name` on the desktop, or None."""
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        child = desktop.get_child_at_index(index)
        if child is not None and child.get_name() == name:
            return child
    return None


def descendants(accessible, depth=0):
    """(role name, name) of every accessible below `accessible`."""
    found = []
    if depth > 40:
        return found
    for index in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(index)
        if child is None:
            continue
        found.append((child.get_role_name(), child.get_name()))
        found.extend(descendants(child, depth + 1))
    return found


class FocusListener:
    """An assistive technology's focus listener, registered in this
    process: (role, name) of each accessible that gained the focus."""

    def __init__(self):
        self.focused = []
        self._listener = Atspi.EventListener.new(self._on_event)
        self._listener.register("object:state-changed:focused")

    def _on_event(self, event):
        if event.detail1:
            self.focused.append((event.source.get_role_name(),
                                 event.source.get_name()))

    def wait_for(self, node, timeout=DEFAULT_TIMEOUT):
        """Dispatches AT-SPI's events until `node` gained the focus."""
        context = GLib.MainContext.default()
        def seen():
            while context.iteration(False):
                pass
            return node in self.focused
        return wait_until(seen, timeout)

    def close(self):
        self._listener.deregister("object:state-changed:focused")


def call_every_application():
    """Asks every application on the accessibility bus for its name and
    waits for the answers. The registry announces a new listener to the
    applications before it answers the registration, and messages reach
    an application in order: one that has answered a later call has taken
    the announcement in."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION)
    address = session.call_sync(
        "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
        GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, -1).unpack()[0]
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
        Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
    try:
        (children,) = bus.call_sync(
            "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
            "org.a11y.atspi.Accessible", "GetChildren", None,
            GLib.VariantType("(a(so))"), Gio.DBusCallFlags.NONE,
            DEFAULT_TIMEOUT * 1000).unpack()
        for name, path in children:
            try:
                bus.call_sync(name, path, "org.freedesktop.DBus.Properties",
                              "Get", GLib.Variant("(ss)", (
                                  "org.a11y.atspi.Accessible", "Name")),
                              None, Gio.DBusCallFlags.NO_AUTO_START,
                              DEFAULT_TIMEOUT * 1000)
            except GLib.Error as error:
                # The registry may still list an application that has just
                # ended, such as the previous test's kiosk.
                if not error.matches(Gio.DBusError.quark(),
                                     Gio.DBusError.NAME_HAS_NO_OWNER):
                    raise
    finally:
        bus.close_sync()


class KeystrokeListener:
    """A screen reader's command keys through AT-SPI's legacy keystroke
    listener, as Orca 43 binds them: synchronous, consuming `command`
    (a keysym) and letting every other key through."""

    def __init__(self, command):
        self.seen = []
        self._command = command
        self._listener = Atspi.DeviceListener.new(self._on_key)
        Atspi.register_keystroke_listener(
            self._listener, None, 0,
            1 << Atspi.EventType.KEY_PRESSED_EVENT,
            Atspi.KeyListenerSyncType.SYNCHRONOUS |
            Atspi.KeyListenerSyncType.CANCONSUME)
        # An application's accessibility bridge starts watching keys only
        # when the registry's announcement of a first listener reaches it:
        # a key typed before goes straight to the page, as for a student
        # who types before the screen reader has started.
        call_every_application()

    def _on_key(self, event):
        self.seen.append(event.id)
        return event.id == self._command

    def pump_until(self, predicate, timeout=DEFAULT_TIMEOUT):
        """Answers the kiosk's synchronous key notifications until
        `predicate` holds."""
        context = GLib.MainContext.default()
        def done():
            while context.iteration(False):
                pass
            return predicate()
        return wait_until(done, timeout)

    def close(self):
        Atspi.deregister_keystroke_listener(
            self._listener, None, 0, 1 << Atspi.EventType.KEY_PRESSED_EVENT)


class AssistiveTechnologyTest(KioskTestCase):

    @classmethod
    def setUpClass(cls):
        # As a desktop session starts it; GTK programs then export their
        # accessible trees, unless told not to. One for all tests, as for a
        # session: AT-SPI keeps its connection to the bus for the process.
        os.environ.pop("NO_AT_BRIDGE", None)
        cls.bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher",
                                    "--launch-immediately"],
                                   stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        if not wait_until(lambda: has_owner("org.a11y.Bus")):
            cls.tearDownClass()
            raise AssertionError("the accessibility bus did not start")

    @classmethod
    def tearDownClass(cls):
        cls.bus.terminate()
        cls.bus.wait(DEFAULT_TIMEOUT)

    def setUp(self):
        super().setUp()
        self.desktop = Desktop(self.root)
        self.addCleanup(self.desktop.close)

    def _start_kiosk(self, allowed="", pages=None):
        home = self.make_home()
        os.makedirs(app_dir_of(home))
        with open(os.path.join(app_dir_of(home), "config.ini"), "w",
                  encoding="utf-8") as f:
            f.write(f"[AACWhitelist]\nApplicationIds={allowed}\n")
        pages = pages or {"bootstrap.html": PAGE}
        kiosk = self.start(pages=pages, home=home, env=KIOSK_ENV)
        kiosk.wait_for_log(r"enter AAC mode: \d+$")
        kiosk.wait_for_title(re.search(r"<title>(.*)</title>",
                                       pages["bootstrap.html"]).group(1))
        kiosk.wait_for_log(r"Keyboard lock held$")
        windows = wait_until(lambda: windows_of(kiosk.process.pid))
        self.assertEqual(1, len(windows), windows)
        return kiosk, windows[0]

    def _start_tool(self, tool_class, x, letters):
        tool = AssistiveTool(tool_class, x, letters)
        self.addCleanup(tool.close)
        return tool.window

    def test_the_page_tree_is_exposed_and_the_hidden_page_is_not(self):
        kiosk, _ = self._start_kiosk()
        kiosk.wait_for_log(HIDDEN_PAGE_LOADED)
        app = wait_until(lambda: application(APPLICATION_ID))
        self.assertIsNotNone(app, "the kiosk is not on the accessibility bus")

        def page_tree():
            tree = descendants(app)
            return tree if ("heading", "Question 1") in tree else None
        tree = wait_until(page_tree)
        self.assertIsNotNone(tree, descendants(app))
        for node in [("radio button", "Blue"), ("radio button", "Green"),
                     ("entry", "Answer"), ("image", "A clear sky")]:
            self.assertIn(node, tree)
        self.assertTrue(any(role == "paragraph" for role, _ in tree), tree)
        self.assertTrue(any(role in ("grouping", "panel") and name == "Colour"
                            for role, name in tree), tree)
        # One frame, the kiosk's own window: the hidden page has none.
        frames = [app.get_child_at_index(i).get_role_name()
                  for i in range(app.get_child_count())]
        self.assertEqual(["frame"], frames)
        self.assertEqual(0, kiosk.terminate())

    def test_a_screen_reader_started_later_hears_the_next_item(self):
        kiosk, _ = self._start_kiosk(
            pages={"bootstrap.html": ITEM_1, "item2.html": ITEM_2})
        kiosk.wait_for_log(HIDDEN_PAGE_LOADED)
        listener = FocusListener()
        self.addCleanup(listener.close)
        started = kiosk.wait_for_log(message(
            "Assistive technology started; the page gets a new web process "
            "at its next navigation"))

        # The page the student is on keeps what is typed into it.
        run(["xdotool", "type", "abc"])
        kiosk.wait_for_title("typed abc")
        # The next item comes in a new web process, which tells the
        # listener where the focus goes.
        run(["xdotool", "key", "Return"])
        renewed = kiosk.wait_for_log(message(
            "Loading https://kiosk.lumora.invalid/item2.html again in a new "
            "web process"), start=started)
        kiosk.wait_for_log(re.escape("Main frame load finished: "
                                     "https://kiosk.lumora.invalid/item2.html"
                                     "?one=abc") + "$", start=renewed)
        # The page's bridge to the kiosk works in the new process too.
        kiosk.wait_for_title("Item 2 bridged")
        run(["xdotool", "key", "Tab"])
        self.assertTrue(listener.wait_for(("entry", "Answer 3")),
                        listener.focused)
        self.assertEqual(0, kiosk.count_log(r"Web process of the main page"))
        self.assertEqual(0, kiosk.terminate())

    def test_a_screen_readers_legacy_command_key_is_kept_from_the_page(self):
        kiosk, _ = self._start_kiosk(pages={"bootstrap.html": KEYS_PAGE})
        kp_add = 0xffab
        listener = KeystrokeListener(kp_add)
        self.addCleanup(listener.close)
        # The kiosk's keyboard grab lets the key listener see every key
        # through the kiosk's own accessibility bridge.
        run(["xdotool", "key", "KP_Add", "x"])
        def typed():
            return next((t for t in window_titles()
                         if t.startswith("keys") and t.endswith("x")), None)
        self.assertTrue(listener.pump_until(typed), window_titles())
        self.assertIn(kp_add, listener.seen)
        self.assertEqual("keys x", typed())
        self.assertEqual(0, kiosk.terminate())

    def test_allowed_tools_are_kept_above_and_type_into_the_page(self):
        # A magnifier started before the kiosk, a keyboard after it.
        magnifier = self._start_tool("lumora-test-magnifier", 40, "")
        kiosk, window = self._start_kiosk(
            allowed="xzoom, LUMORA-TEST-KEYBOARD,Lumora-test-magnifier")
        tool_window = self._start_tool("lumora-test-keyboard", 400, "abc")
        for entry in ("Lumora-test-magnifier", "LUMORA-TEST-KEYBOARD"):
            kiosk.wait_for_log(message("Allowed application window: " + entry))
        for admitted in (magnifier, tool_window):
            self.assertTrue(wait_until(
                lambda: stacking_order().index(admitted) >
                stacking_order().index(window)), stacking_order())
            self.assertIn("_NET_WM_STATE_ABOVE",
                          run(["xprop", "-id", str(admitted), "_NET_WM_STATE"]))

        # A click on the tool's button may give it the focus: the kiosk
        # leaves it there, and the keys it types reach the page's field.
        run(["xdotool", "mousemove", "--window", str(tool_window), "100", "50",
             "click", "1"])
        kiosk.wait_for_title("typed abc")
        self.assertEqual(0, kiosk.count_log(
            message("Another window became active; the kiosk takes the focus "
                    "back")))
        self.assertEqual(0, kiosk.count_log(
            message("The kiosk lost the focus to another window")))

        # Any other window is still taken back from.
        run(["xdotool", "windowactivate", str(self.desktop.other)])
        kiosk.wait_for_log(message(
            "Another window became active; the kiosk takes the focus back"))
        self.assertTrue(wait_until(lambda: active_window() == window))
        self.assertEqual(1, kiosk.count_log(
            message("Allowed application window: LUMORA-TEST-KEYBOARD")))

        self.assertEqual(0, kiosk.terminate())
        # What the session changed on the tool's window goes with it.
        self.assertIn("not found", run(["xprop", "-id", str(tool_window),
                                        "WM_TRANSIENT_FOR"]))


if __name__ == "__main__":
    unittest.main()
