"""What the kiosk serves itself and what it sends to the network, for main
documents, subframe documents and sub-resources, and what load errors show."""

import http.server
import io
import socket
import struct
import threading
import unittest
import wave

from lumora_e2e import KIOSK_ORIGIN, KioskTestCase


def closed_port():
    """A local port that nothing listens on: connections are refused."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]

ROUTED_PAGES = {
    "bootstrap.html": """<!doctype html>
<html><head><title>start</title>
<link rel="stylesheet" href="style.css">
<script src="probe.js"></script></head>
<body>
<img src="missing.png" onerror="seen.imageFailed = true; check()">
<iframe src="frame.html"></iframe>
<script>
var seen = {script: window.probeLoaded === true};
window.addEventListener("message", function (e) { seen.frame = e.data; check(); });
function check() {
  seen.css = getComputedStyle(document.body).color === "rgb(1, 2, 3)";
  if (!seen.imageFailed || !seen.frame) return;
  if (seen.script && seen.css && seen.frame === "frame ok" &&
      location.origin === "https://kiosk.lumora.invalid" && isSecureContext) {
    document.title = "routed ok";
    location.href = "next.html?from=start";
  } else {
    document.title = "routed bad " + JSON.stringify(seen);
  }
}
</script></body></html>""",
    "probe.js": "window.probeLoaded = true;",
    "style.css": "body { color: rgb(1, 2, 3); }",
    "frame.html": "<script>parent.postMessage('frame ok', '*');</script>",
    "next.html": "<!doctype html><title>next page</title><p>next</p>",
}


class Redirector:
    """A loopback HTTP server that answers /away with a redirect to /again
    and that with a redirect to `target`: a chain of two server redirects."""

    def __init__(self, target):
        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                self.send_response(302)
                self.send_header("Location",
                                 "/again" if self.path == "/away" else target)
                self.send_header("Content-Length", "0")
                self.end_headers()

            def log_message(self, *args):
                pass

        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                                       Handler)
        self.url = f"http://127.0.0.1:{self._server.server_address[1]}/away"
        threading.Thread(target=self._server.serve_forever, daemon=True).start()

    def close(self):
        self._server.shutdown()
        self._server.server_close()


def tone_wav(seconds=0.5, rate=8000):
    """A short 16-bit mono WAV file of a square-ish tone."""
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", 8000 if i % 20 < 10 else -8000)
                               for i in range(int(seconds * rate))))
    return out.getvalue()


# Reports in its title whether its audio from the bundle can be played
# through, or the media error's code.
MEDIA_PAGE = """<!doctype html>
<html><head><title>running</title></head><body>
<audio id="sound" src="tone.wav" preload="auto"></audio>
<script>
var sound = document.getElementById("sound");
sound.addEventListener("canplaythrough", function () {
  document.title = "media ready " + sound.duration.toFixed(1);
});
sound.addEventListener("error", function () {
  document.title = "media error " + sound.error.code;
});
</script></body></html>"""


class RoutingTest(KioskTestCase):

    def test_bundle_serves_documents_frames_and_resources(self):
        kiosk = self.start(pages=ROUTED_PAGES)
        kiosk.wait_for_page("bootstrap.html")
        kiosk.wait_for_page("next.html?from=start")
        kiosk.wait_for_title("next page")
        self.assertEqual(0, kiosk.count_log("error.html"))
        self.assertEqual(0, kiosk.terminate())

    def test_unreachable_subframe_replaces_the_page_with_the_error_page(self):
        kiosk = self.start(pages={"bootstrap.html": f"""<!doctype html>
<title>with frame</title><iframe src="https://127.0.0.1:{closed_port()}/"></iframe>"""})
        kiosk.wait_for_page("error.html")
        kiosk.wait_for_title("Lumora – page not available")
        self.assertEqual(0, kiosk.terminate())

    def test_page_navigation_to_a_missing_bundle_page_shows_the_error_page(self):
        kiosk = self.start(pages={"bootstrap.html": """<!doctype html>
<title>go</title><script>location.href = "missing.html";</script>"""})
        kiosk.wait_for_page("error.html")
        self.assertEqual(0, kiosk.terminate())

    def test_server_redirect_into_the_kiosk_origin_lands_on_the_kiosk_page(self):
        redirector = Redirector(KIOSK_ORIGIN + "landing.html?back=1")
        self.addCleanup(redirector.close)
        kiosk = self.start(pages={
            "bootstrap.html": f"""<!doctype html>
<title>start</title><script>location.href = "{redirector.url}";</script>""",
            "landing.html": """<!doctype html><title>landing</title><script>
document.title = "landed " + location.href + " " + isSecureContext;
</script>"""})
        kiosk.wait_for_page("landing.html?back=1")
        kiosk.wait_for_title(f"landed {KIOSK_ORIGIN}landing.html?back=1 true")
        self.assertEqual(0, kiosk.count_log("Main frame load failed"))
        self.assertEqual(0, kiosk.terminate())

    def test_audio_from_the_bundle_can_play_through(self):
        kiosk = self.start(pages={"bootstrap.html": MEDIA_PAGE,
                                  "tone.wav": tone_wav()})
        kiosk.wait_for_title("media ready 0.5")
        self.assertEqual(0, kiosk.terminate())

    def test_missing_error_page_does_not_loop(self):
        kiosk = self.start(pages={"bootstrap.html": """<!doctype html>
<title>go</title><script>location.href = "missing.html";</script>"""},
                           remove=["error.html"])
        kiosk.wait_for_log("The error page itself cannot be loaded")
        self.assertEqual(0, kiosk.terminate())
        self.assertEqual(2, kiosk.count_log("Main frame load failed"))


if __name__ == "__main__":
    unittest.main()
