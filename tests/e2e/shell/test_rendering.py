"""Pages paint with and without GPU compositing, and the browser process
loads a GL driver only when pages may use the GPU."""

import re
import struct
import subprocess
import unittest

from lumora_e2e import (KioskTestCase, admin_settings_env, descendants,
                        wait_until)

# A colour no part of the desktop or of the kiosk's own pages has.
PAGE_COLOUR = (0x3A, 0x7B, 0xD5)
PAGE = """<!DOCTYPE html><html><head><title>Painted</title></head>
<body style="margin:0;background:#3a7bd5"></body></html>"""

# Mesa's GL and EGL front ends and its drivers (which bring LLVM).
GL_DRIVER = re.compile(r"/(lib(EGL|GLX)_mesa\.so|[^/\s]*_dri\.so)")


def screen_share_of(colour):
    """The share of the X screen's pixels that have `colour`, from an xwd
    dump of the root window (ZPixmap, 24 or 32 bits per pixel)."""
    dump = subprocess.run(["xwd", "-root", "-silent"], check=True,
                          capture_output=True).stdout
    fields = struct.unpack(">25I", dump[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = (fields[7], fields[11],
                                                  fields[12])
    colour_count = fields[19]
    pixels = dump[header_size + 12 * colour_count:]
    step = bits_per_pixel // 8
    wanted = bytes(reversed(colour)) if byte_order == 0 else bytes(colour)
    if byte_order != 0 and step == 4:
        wanted = b"\x00" + wanted
    matching = total = 0
    for y in range(0, height, 8):
        row = pixels[y * bytes_per_line:(y + 1) * bytes_per_line]
        for x in range(0, width, 8):
            total += 1
            if row[x * step:x * step + len(wanted)] == wanted:
                matching += 1
    return matching / total


def web_process_environments(kiosk):
    environments = []
    for pid, name in descendants(kiosk.process.pid):
        if name.startswith("WebKitWebProces"):
            with open("/proc/%d/environ" % pid, "rb") as f:
                environments.append(f.read().split(b"\0"))
    return environments


def maps_gl_driver(pid):
    with open("/proc/%d/maps" % pid, encoding="utf-8") as f:
        return bool(GL_DRIVER.search(f.read()))


class RenderingTest(KioskTestCase):

    def test_pages_paint_and_only_gpu_compositing_loads_a_gl_driver(self):
        cases = [("default", "", False),
                 ("hardware acceleration",
                  "[Kiosk]\nHardwareAcceleration=true\n", True)]
        for name, settings, loads_driver in cases:
            with self.subTest(name):
                env, _ = admin_settings_env(self.root, settings)
                kiosk = self.start(pages={"bootstrap.html": PAGE}, env=env)
                kiosk.wait_for_title("Painted")
                self.assertTrue(wait_until(
                    lambda: screen_share_of(PAGE_COLOUR) > 0.5,
                    interval=0.2))
                self.assertEqual(loads_driver,
                                 maps_gl_driver(kiosk.process.pid))
                # Web processes draw through EGL in either mode; they get
                # the environment the kiosk was given.
                environments = web_process_environments(kiosk)
                self.assertTrue(environments)
                for environment in environments:
                    self.assertEqual(
                        [], [v for v in environment if v.startswith(
                            (b"GDK_GL=", b"__EGL_VENDOR_LIBRARY_FILENAMES="))])
                self.assertEqual(0, kiosk.terminate())


if __name__ == "__main__":
    unittest.main()
