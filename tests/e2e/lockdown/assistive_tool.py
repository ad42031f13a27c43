"""A stand-in for an assistive tool such as an on-screen keyboard: a small
GTK window of the class given on the command line, at X, 40, whose button
types the letters given through XTEST, as such keyboards type. It prints
its window id once it is shown.
   assistive_tool.py CLASS X LETTERS"""

import subprocess
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("GdkX11", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, GdkX11, GLib, Gtk  # noqa: E402,F401

tool_class, x, letters = sys.argv[1], int(sys.argv[2]), sys.argv[3]
GLib.set_prgname(tool_class)
window = Gtk.Window(title="assistive tool")
window.set_default_size(200, 100)
window.move(x, 40)
button = Gtk.Button(label="type")
window.add(button)


def type_letters(_button):
    subprocess.run(["xdotool", "type", "--delay", "50", letters], check=True)


def shown(_window, _event):
    print(hex(window.get_window().get_xid()), flush=True)
    return False


button.connect("clicked", type_letters)
window.connect("map-event", shown)
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
