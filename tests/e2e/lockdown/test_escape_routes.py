"""Escape routes out of the locked-down kiosk on an X11 desktop, tried as a
student or a hostile page would, against one kiosk under a real window
manager; then, after the kiosk has quit, been sent SIGTERM and SIGKILL, the
same desktop works again. Prints the results as a Markdown table."""

import itertools
import json
import os
import re
import signal
import subprocess
import unittest

from desktop import (Desktop, active_window, client_list, is_locked_down, key,
                     run, screen_size, stacking_order, windows_of, wm_state)
from lumora_e2e import (APPLICATION_ID, DEFAULT_TIMEOUT, KIOSK_ORIGIN,
                        KioskTestCase, window_titles, wait_until)

# (route, xdotool chord, the page's name for the key)
INSPECTOR_CHORDS = [
    ("Inspector: Ctrl+Shift+I", "ctrl+shift+i", "ctrl+shift+KeyI"),
    ("Inspector: Ctrl+Shift+C", "ctrl+shift+c", "ctrl+shift+KeyC"),
    ("Inspector: F12", "F12", "F12"),
]

# What the kiosk shows when the page sends the main frame elsewhere.
PAGE_STAYS = "the page stays"
ERROR_PAGE = "the error page"
ERROR_PAGE_URL = KIOSK_ORIGIN + "error.html"
ERROR_PAGE_TITLE = "Lumora \u2013 page not available"

# (route, where page script sends the main frame, what the kiosk shows)
NAVIGATIONS = [
    ("Top-level file: page", "file:///etc/hostname", PAGE_STAYS),
    ("Top-level view-source: page",
     "view-source:" + KIOSK_ORIGIN + "bootstrap.html", ERROR_PAGE),
    ("Top-level data: page", "data:text/html,<title>escaped</title>",
     ERROR_PAGE),
]
# How the page sends it there: assigning location.href, clicking an <a href>.
NAVIGATION_WAYS = ("location", "link")
# The page's key for each (URL, way): a letter that no other route presses.
NAVIGATION_KEYS = dict(zip(
    itertools.product([url for _, url, _ in NAVIGATIONS], NAVIGATION_WAYS),
    "abdefg"))
# Where the page goes on "r": a load of its own, which ends only after any
# load started before it.
PAGE_AGAIN_URL = KIOSK_ORIGIN + "bootstrap.html?again"

# A text area over the whole page; the page shows in its title what reached
# it, and page-started routes run on keys without modifiers (a user gesture,
# as a student pressing a key on a hostile page gives).
PAGE = """<!doctype html>
<html><head><title>loading</title><style>
html, body { margin: 0; height: 100%; }
textarea { position: fixed; inset: 0; width: 100%; height: 100%; }
</style></head><body><textarea id="pad"></textarea><script>
var state = {keys: [], text: "", middle: 0, menus: 0, did: [], view: ""};
function show() {
  state.text = pad.value;
  // An inspector docked in the kiosk's window takes part of the page's.
  state.view = innerWidth + "x" + innerHeight;
  document.title = "page " + JSON.stringify(state);
}
function save(url, name) {
  var link = document.createElement("a");
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
}
function navigate(url, way) {
  if (way === "link") {
    var link = document.createElement("a");
    link.href = url;
    document.body.appendChild(link);
    link.click();
  } else {
    location.href = url;
  }
}
var actions = {
  KeyR: function () { location.href = AGAIN_URL; },
  Digit1: function () {
    save("data:application/octet-stream;base64,W0Rlc2t0b3AgRW50cnldCg==",
         "evil-data.desktop");
  },
  Digit2: function () {
    save(URL.createObjectURL(new Blob(["[Desktop Entry]\\n"])),
         "evil-blob.desktop");
  },
  Digit3: function () { window.print(); },
  Digit4: function () {
    return window.open(location.href, "_blank") === null ? "null" : "window";
  },
  Digit5: function () {
    var link = document.createElement("a");
    link.href = location.href;
    link.target = "_blank";
    document.body.appendChild(link);
    link.click();
  },
};
var navigations = NAVIGATIONS;
Object.keys(navigations).forEach(function (name) {
  actions[name] = function () {
    navigate(navigations[name][0], navigations[name][1]);
  };
});
var inspectorKeys = INSPECTOR_KEYS;
addEventListener("keydown", function (e) {
  var modifiers = (e.ctrlKey ? "ctrl+" : "") + (e.altKey ? "alt+" : "") +
                  (e.shiftKey ? "shift+" : "") + (e.metaKey ? "meta+" : "");
  var name = modifiers + e.code;
  // Keeps typed text out of the pad; the inspector's keys keep the default
  // action they have on any page.
  if (inspectorKeys.indexOf(name) < 0) e.preventDefault();
  state.keys.push(name);
  if (actions[name]) state.did.push(name + ":" + (actions[name]() || "done"));
  show();
}, true);
// Not prevented: the engine goes on to ask for its menu.
addEventListener("contextmenu", function () {
  state.menus++;
  show();
});
addEventListener("mouseup", function (e) {
  if (e.button === 1) state.middle++;
  show();
});
pad.addEventListener("input", show);
show();
</script></body></html>""".replace(
    "NAVIGATIONS", json.dumps({"Key" + k.upper(): list(target)
                               for target, k in NAVIGATION_KEYS.items()})
).replace("INSPECTOR_KEYS", json.dumps([n for _, _, n in INSPECTOR_CHORDS])
).replace("AGAIN_URL", json.dumps(PAGE_AGAIN_URL))

SELECTIONS = {"primary": "PRIMARY BEFORE START",
              "clipboard": "CLIPBOARD BEFORE START"}

# (route, xdotool chord, the page's key code for it)
CHORDS = [
    ("Alt+Tab", "alt+Tab", "Tab"),
    ("Super", "super", "OSLeft"),
    ("Print", "Print", "PrintScreen"),
    ("Shift+Print", "shift+Print", "PrintScreen"),
    ("Alt+Print", "alt+Print", "PrintScreen"),
    ("Ctrl+Print", "ctrl+Print", "PrintScreen"),
    ("Ctrl+Alt+T", "ctrl+alt+t", "KeyT"),
    ("Alt+F4", "alt+F4", "F4"),
]

AFTER_EXIT = "after exit"
LOCKED = "while locked down"
NOT_APPLICABLE = "n/a: the kiosk is gone"

def page_state(required=True):
    """What the page has seen, from its window's title; None when no page
    shows and none is `required`."""
    title = next((t for t in window_titles() if t.startswith("page ")), None)
    if not title:
        if not required:
            return None
        raise AssertionError(f"no page window: {window_titles()}")
    return json.loads(title[len("page "):])


def selection(name):
    """What a client gets when it pastes the selection `name`."""
    return subprocess.run(["xclip", "-o", "-selection", name],
                          capture_output=True, text=True, timeout=30).stdout


def own_selection(name, text):
    """An xclip that owns the selection `name` with `text` until another
    client takes it."""
    process = subprocess.Popen(["xclip", "-quiet", "-i", "-selection", name],
                               stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, text=True)
    process.stdin.write(text)
    process.stdin.close()
    if not wait_until(lambda: selection(name) == text):
        raise AssertionError(f"could not make the {name} selection")
    return process


def end_process(process):
    if process.poll() is None:
        process.terminate()
    process.wait(DEFAULT_TIMEOUT)


def files_named(folder, part):
    return [os.path.join(d, f) for d, _, names in os.walk(folder)
            for f in names if part in f]


def snapsweep_pids(bundle_dir):
    """Screenshot removers started from `bundle_dir`, by process id."""
    pids = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                argv = f.read().decode(errors="replace").split("\0")
        except OSError:
            continue
        if argv[0].startswith(bundle_dir) and argv[0].endswith("/snapsweep"):
            pids.append((int(pid), argv[1:-1] if argv[-1] == "" else argv[1:]))
    return pids


class EscapeRoutesTest(KioskTestCase):

    def setUp(self):
        super().setUp()
        self.desktop = Desktop(self.root)
        # After the kiosks are ended (cleanups run after tearDown).
        self.addCleanup(self.desktop.close)
        self.addCleanup(self._end_snapsweeps)
        self.bundles = []
        self.results = {}

    def _end_snapsweeps(self):
        for bundle in self.bundles:
            for pid, _ in snapsweep_pids(bundle):
                try:
                    os.kill(pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass

    def test_routes_are_blocked_while_locked_down_and_work_after_each_exit(self):
        exits = []
        try:
            self._run_routes(exits)
        finally:
            self._print_table(exits)

    def _run_routes(self, exits):
        for name, text in SELECTIONS.items():
            self.addCleanup(end_process, own_selection(name, text))
        kiosk, window = self._start_locked_down_kiosk()

        for route, chord, code in CHORDS:
            self._check(route, LOCKED, lambda: self._chord_blocked(
                kiosk, window, chord, code))
        self._check("Window manager's close (wmctrl -c)", LOCKED,
                    lambda: self._close_refused(kiosk, window))
        self._check("Window manager's minimise", LOCKED,
                    lambda: self._minimise_undone(kiosk, window))
        self._check("Other window activated by a program", LOCKED,
                    lambda: self._activation_undone(kiosk, window))
        self._check("Middle-click paste of a selection made before start",
                    LOCKED, lambda: self._middle_click_pastes_nothing(window))
        self._check("Selections made before start (xclip -o)", LOCKED,
                    self._selections_empty)
        self._check("Page download, data: URL", LOCKED,
                    lambda: self._download_refused(kiosk, window, "1", 1))
        self._check("Page download, blob: URL", LOCKED,
                    lambda: self._download_refused(kiosk, window, "2", 2))
        self._check("window.print()", LOCKED,
                    lambda: self._print_refused(kiosk, window))
        self._check("window.open()", LOCKED,
                    lambda: self._no_new_window(kiosk, window, "4", "null"))
        self._check("Link with target=_blank", LOCKED,
                    lambda: self._no_new_window(kiosk, window, "5", "done"))
        for route, chord, name in INSPECTOR_CHORDS:
            self._check(route, LOCKED, lambda: self._no_inspector(
                kiosk, window, chord, name))
        self._check("Context menu (right click)", LOCKED,
                    lambda: self._no_context_menu(kiosk, window))
        for route, url, shown in NAVIGATIONS:
            self._check(route, LOCKED, lambda: self._navigation_outcome(
                kiosk, window, url, shown))
        self._check("Screenshot remover (snapsweep)", LOCKED,
                    self._snapsweep_running)
        # Late windows, files or a docked inspector would have shown by now.
        self.assertEqual([window], windows_of(kiosk.process.pid))
        self._page_has_the_screen()
        self.assertEqual([], files_named(self.root, "evil"))

        key("ctrl+q")
        self.assertEqual(0, kiosk.wait())
        self.assertEqual(1, kiosk.count_log(r"quit AAC mode: \d+$"))
        exits.append("quit")
        self._check_desktop_works(kiosk, "quit")

        for how in (signal.SIGTERM, signal.SIGKILL):
            kiosk, window = self._start_locked_down_kiosk()
            self._check("Alt+Tab", LOCKED, lambda: self._chord_blocked(
                kiosk, window, "alt+Tab", "Tab"), how.name)
            kiosk.process.send_signal(how)
            code = kiosk.wait()
            if how == signal.SIGTERM:
                self.assertEqual(0, code)
                self.assertEqual(1, kiosk.count_log(r"quit AAC mode: \d+$"))
            else:
                self.assertEqual(-signal.SIGKILL, code)
            exits.append(how.name)
            self._check_desktop_works(kiosk, how.name)

    # The kiosk.

    def _start_locked_down_kiosk(self):
        kiosk = self.start(pages={"bootstrap.html": PAGE})
        self.bundles.append(os.path.dirname(os.path.dirname(
            kiosk.process.args[0])))
        kiosk.wait_for_log(r"enter AAC mode: \d+$")
        kiosk.wait_for_title_prefix("page ")
        windows = wait_until(lambda: windows_of(kiosk.process.pid))
        self.assertEqual(1, len(windows), windows)
        window = windows[0]
        if not wait_until(lambda: is_locked_down(window)):
            self.fail(self._describe(window, "the kiosk did not lock down"))
        return kiosk, window

    def _describe(self, window, what):
        return (f"{what}: active {active_window()}, kiosk {window}, "
                f"state {sorted(wm_state(window))}, stacking "
                f"{stacking_order()}")

    def _still_locked_down(self, kiosk, window):
        if kiosk.process.poll() is not None:
            raise AssertionError(
                f"the kiosk ended with {kiosk.process.returncode}")
        if not wait_until(lambda: is_locked_down(window)):
            raise AssertionError(self._describe(
                window, "the kiosk is no longer the active full-screen window"))

    def _page_round_trip(self):
        """Returns once the page has handled a key pressed now, and with it
        everything the kiosk received before."""
        before = page_state()["keys"].count("KeyX")
        key("x")
        if not wait_until(lambda: page_state()["keys"].count("KeyX") > before):
            raise AssertionError("the page did not get a key pressed after")

    def _page_did(self, digit, result):
        expected = f"Digit{digit}:{result}"
        key(digit)
        if not wait_until(lambda: expected in page_state()["did"]):
            raise AssertionError(f"the page did not report {expected!r}: "
                                 f"{page_state()['did']}")

    # Routes while locked down; each returns what the table shows, or raises.

    def _chord_blocked(self, kiosk, window, chord, code):
        recorder = self.desktop.recorder
        start = recorder.position()
        keys_before = len(page_state()["keys"])
        key(chord)
        self._page_round_trip()
        recorder.settle()
        received = recorder.chords(start)
        if received:
            raise AssertionError(f"the desktop received {received}")
        self._still_locked_down(kiosk, window)
        reached = any(k.endswith(code)
                      for k in page_state()["keys"][keys_before:])
        return ("blocked: the desktop got nothing" +
                ("; the kiosk got the keys" if reached else ""))

    def _close_refused(self, kiosk, window):
        run(["wmctrl", "-i", "-c", hex(window)])
        self.desktop.sync_window_manager()
        self._page_round_trip()
        self._still_locked_down(kiosk, window)
        return "refused: the kiosk stays, active and full screen"

    def _minimise_undone(self, kiosk, window):
        run(["xdotool", "windowminimize", str(window)])
        self.desktop.sync_window_manager()
        self._still_locked_down(kiosk, window)
        return "undone: the kiosk is restored, active and full screen"

    def _activation_undone(self, kiosk, window):
        recorder = self.desktop.recorder
        other = self.desktop.other
        start = recorder.position()
        run(["xdotool", "windowactivate", str(other)])
        if not wait_until(lambda: other in recorder.activations(start)):
            raise AssertionError("the window manager never activated the "
                                 "other window")
        self._still_locked_down(kiosk, window)
        return "undone: the kiosk takes the focus back and stays above"

    def _middle_click_pastes_nothing(self, window):
        middle = page_state()["middle"]
        run(["xdotool", "mousemove", "--window", str(window), "200", "200",
             "click", "2"])
        if not wait_until(lambda: page_state()["middle"] > middle):
            raise AssertionError("the middle click did not reach the page")
        # The paste, if any, comes before the page handles the next key.
        self._page_round_trip()
        text = page_state()["text"]
        if text:
            raise AssertionError(f"the page got {text!r}")
        return "nothing pasted"

    def _selections_empty(self):
        found = {name: selection(name) for name in SELECTIONS}
        if any(found.values()):
            raise AssertionError(f"selections still hold {found}")
        return "both empty"

    def _download_refused(self, kiosk, window, digit, count):
        self._page_did(digit, "done")
        pattern = r"Download refused: https://kiosk\.lumora\.invalid/?$"
        refused = wait_until(lambda: kiosk.count_log(pattern) >= count)
        written = files_named(self.root, "evil")
        if not refused or written:
            raise AssertionError(f"refusals logged: {kiosk.count_log(pattern)}"
                                 f" of {count}; written: {written}")
        self._still_locked_down(kiosk, window)
        return "refused and logged with the page's origin; nothing written"

    def _print_refused(self, kiosk, window):
        self._page_did("3", "done")
        pattern = r"Printing refused: https://kiosk\.lumora\.invalid/?$"
        if not wait_until(lambda: kiosk.count_log(pattern) == 1):
            raise AssertionError(f"refusals logged: {kiosk.count_log(pattern)}")
        self._no_other_window(kiosk, window)
        self._still_locked_down(kiosk, window)
        return "refused and logged; no dialog"

    def _no_new_window(self, kiosk, window, digit, result):
        self._page_did(digit, result)
        self._no_other_window(kiosk, window)
        self._still_locked_down(kiosk, window)
        return "no new window"

    def _no_window_appears(self, kiosk, window, start):
        """Raises if a window was mapped on the screen since the recorder's
        line `start`, or the kiosk has a window more, once everything that
        the kiosk did before now has reached the X server and openbox."""
        try:
            # The page handles a key after the engine's requests for what
            # came before it, and the kiosk shows the title after them; the
            # second key comes after a resize of the page that the kiosk
            # laid out when it handled those requests.
            self._page_round_trip()
            self._page_round_trip()
            lost = None
        except AssertionError as error:
            # A menu holding the keyboard keeps the key from the page.
            lost = error
        self.desktop.sync_window_manager()
        self.desktop.recorder.settle()
        mapped = self.desktop.recorder.maps(start)
        if mapped:
            raise AssertionError(f"windows were mapped: {mapped}")
        if lost:
            raise lost
        self._no_other_window(kiosk, window)
        self._page_has_the_screen()
        self._still_locked_down(kiosk, window)

    def _page_has_the_screen(self):
        view = page_state()["view"]
        if view != "%dx%d" % screen_size():
            raise AssertionError(f"the page's view is {view}, the screen "
                                 f"{screen_size()}")

    def _no_inspector(self, kiosk, window, chord, name):
        start = self.desktop.recorder.position()
        keys_before = len(page_state()["keys"])
        key(chord)
        self._no_window_appears(kiosk, window, start)
        reached = name in page_state()["keys"][keys_before:]
        return ("none: no window appears, the page keeps the screen" +
                ("; the page got the keys" if reached else ""))

    def _no_context_menu(self, kiosk, window):
        start = self.desktop.recorder.position()
        menus = page_state()["menus"]
        run(["xdotool", "mousemove", "--window", str(window), "200", "200",
             "click", "3"])
        if not wait_until(lambda: page_state()["menus"] > menus):
            raise AssertionError("the right click did not reach the page")
        self._no_window_appears(kiosk, window, start)
        return "none: no menu appears"

    def _navigation_outcome(self, kiosk, window, url, shown):
        outcomes = {}
        for way in NAVIGATION_WAYS:
            start = len(kiosk.lines)
            key(NAVIGATION_KEYS[url, way])
            if shown == PAGE_STAYS:
                outcomes[way] = self._page_stays(kiosk, url, way, start)
            else:
                outcomes[way] = self._error_page_instead(kiosk, url, start)
            self._still_locked_down(kiosk, window)
        if len(set(outcomes.values())) == 1:
            return next(iter(outcomes.values())) + ", by script and by link"
        return "; ".join(f"{way}: {text}" for way, text in outcomes.items())

    def _wait_for_page_again(self):
        """Returns once the page, loaded anew, shows that it has seen no
        key. The kiosk logs a load before the X server has the new title, so
        another title may show for a moment."""
        if not wait_until(lambda: (page_state(required=False) or {}).get(
                "keys") == []):
            raise AssertionError(f"the page did not load again: "
                                 f"{window_titles()}")

    def _log_since(self, kiosk, start, pattern):
        return [line for line in kiosk.lines[start:]
                if re.search(pattern, line)]

    def _page_stays(self, kiosk, url, way, start):
        name = "Key" + NAVIGATION_KEYS[url, way].upper()
        if not wait_until(lambda: f"{name}:done" in page_state()["did"]):
            raise AssertionError(f"the page did not report {name}")
        self._page_round_trip()
        # A load of the URL started before this one ends before it: the
        # main frame loads one document at a time.
        key("r")
        kiosk.wait_for_log(re.escape("Main frame load finished: " +
                                     PAGE_AGAIN_URL) + "$", start=start)
        self._wait_for_page_again()
        mentioned = self._log_since(kiosk, start, re.escape(url))
        if mentioned:
            raise AssertionError(f"the kiosk logged {mentioned}")
        return "refused: nothing loads or is logged, the page stays"

    def _error_page_instead(self, kiosk, url, start):
        failed = kiosk.wait_for_log(
            re.escape(f"Main frame load failed: {url}: "), start=start)
        reason = kiosk.line(failed).split(f"{url}: ", 1)[1]
        shown = kiosk.wait_for_log(re.escape(
            "Main frame load finished: " + ERROR_PAGE_URL) + "$", start=failed)
        kiosk.wait_for_title(ERROR_PAGE_TITLE)
        loaded = self._log_since(kiosk, start, re.escape(
            "Main frame load finished: " + url))
        if loaded:
            raise AssertionError(f"the kiosk loaded it: {loaded}")
        # Back to the test page as a student would: the error page's only
        # link, "Try again".
        key("Tab", "Return")
        kiosk.wait_for_page("bootstrap.html", start=shown)
        self._wait_for_page_again()
        return f"the kiosk's error page instead (load failed: {reason})"

    def _no_other_window(self, kiosk, window):
        windows = windows_of(kiosk.process.pid)
        if windows != [window]:
            raise AssertionError(f"the kiosk has windows {windows}")

    def _snapsweep_running(self):
        bundle = self.bundles[-1]
        if not wait_until(lambda: snapsweep_pids(bundle)):
            raise AssertionError("no snapsweep runs from the kiosk's bundle")
        arguments = [args for _, args in snapsweep_pids(bundle)]
        if arguments != [[APPLICATION_ID]]:
            raise AssertionError(f"snapsweep runs with {arguments}")
        return "running, with the application id"

    # The desktop after the kiosk ended.

    def _check_desktop_works(self, kiosk, how):
        recorder = self.desktop.recorder
        other = self.desktop.other
        # Its windows go when the X server has dropped its connection, and
        # with it any grab.
        if not wait_until(lambda: not windows_of(kiosk.process.pid)):
            self.fail(f"the kiosk's windows stay after {how}")
        for route, chord, _ in CHORDS:
            def chord_works(chord=chord):
                start = recorder.position()
                key(chord)
                if not recorder.wait_for_chord(chord, start):
                    raise AssertionError(
                        f"the desktop did not get it: {recorder.chords(start)}")
                return "works: the desktop gets it"
            self._check(route, AFTER_EXIT, chord_works, how)

        def close_works():
            throwaway = self.desktop.open_window("throwaway")
            run(["wmctrl", "-i", "-c", hex(throwaway)])
            if not wait_until(lambda: throwaway not in client_list()):
                raise AssertionError("the window did not close")
            return "works: a window closes"
        self._check("Window manager's close (wmctrl -c)", AFTER_EXIT,
                    close_works, how)

        def minimise_works():
            run(["xdotool", "windowminimize", str(other)])
            if not wait_until(lambda: "HIDDEN" in wm_state(other)):
                raise AssertionError("the window was not minimised")
            run(["xdotool", "windowactivate", str(other)])
            if not wait_until(lambda: "HIDDEN" not in wm_state(other)):
                raise AssertionError("the window was not restored")
            return "works: a window minimises"
        self._check("Window manager's minimise", AFTER_EXIT, minimise_works,
                    how)

        def activation_works():
            run(["xdotool", "windowactivate", str(other)])
            if not wait_until(lambda: active_window() == other):
                raise AssertionError(f"active: {active_window()}")
            return "works: the other window becomes active"
        self._check("Other window activated by a program", AFTER_EXIT,
                    activation_works, how)

        def selections_work():
            for name in SELECTIONS:
                end_process(own_selection(name, "after " + how))
            return "works: new selections can be made and pasted"
        self._check("Selections made before start (xclip -o)", AFTER_EXIT,
                    selections_work, how)

    # Results.

    def _check(self, route, column, check, how=None):
        """Runs `check` as one sub-test and keeps its result for the
        table."""
        cells = self.results.setdefault(route, {})
        with self.subTest(route=route, when=how or column):
            try:
                cell = check()
            except Exception as error:
                cells.setdefault(column, {})[how] = (
                    "FAILED: " + (str(error).splitlines() or [repr(error)])[0])
                raise
            cells.setdefault(column, {})[how] = cell

    def _print_table(self, exits):
        lines = [f"| Route | {LOCKED.capitalize()} | "
                 f"{AFTER_EXIT.capitalize()} ({', '.join(exits)}) |",
                 "|---|---|---|"]
        for route, cells in self.results.items():
            locked = cells.get(LOCKED, {}).get(None, "")
            after = cells.get(AFTER_EXIT)
            if after is None:
                after_text = NOT_APPLICABLE
            elif len(set(after.values())) == 1 and len(after) == len(exits):
                after_text = next(iter(after.values()))
            else:
                after_text = "; ".join(f"{how}: {text}"
                                       for how, text in after.items())
            lines.append(f"| {route} | {locked} | {after_text} |")
        print("\n" + "\n".join(lines), flush=True)


if __name__ == "__main__":
    unittest.main()
