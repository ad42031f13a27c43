"""What the kiosk serves itself and what it sends to the network, for main
documents, subframe documents and sub-resources, and what load errors show."""

import socket
import unittest

from lumora_e2e import KioskTestCase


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

    def test_missing_error_page_does_not_loop(self):
        kiosk = self.start(pages={"bootstrap.html": """<!doctype html>
<title>go</title><script>location.href = "missing.html";</script>"""},
                           remove=["error.html"])
        kiosk.wait_for_log("The error page itself cannot be loaded")
        self.assertEqual(0, kiosk.terminate())
        self.assertEqual(2, kiosk.count_log("Main frame load failed"))


if __name__ == "__main__":
    unittest.main()
