"""A page that moves from document to document (a test going from item to
item), itself or in a frame of its own, has what its earlier documents held
collected once its web process is idle, without waiting for the script
engine's own timing."""

import http.server
import json
import re
import threading
import unittest

from lumora_e2e import (DEFAULT_TIMEOUT, KIOSK_ORIGIN, KioskTestCase, page_of,
                        wait_until)

ITEMS = 4

# Each item asks its own site whether to go on and waits for the answer,
# which the test gives; until then the page's process has nothing to do.
ITEM = """<!doctype html><title>item %(item)d</title><p>Question %(item)d</p>
<script>
fetch("/go?item=%(item)d").then(function () {
  location.href = "/item/%(next)d";
});
</script>"""


# A test player that shows its items in a frame.
PLAYER = """<!doctype html><title>player</title>
<iframe src="/item/1" width="400" height="300"></iframe>"""


class ItemSite:
    """Items on loopback; holds each item's /go request until `release`."""

    def __init__(self):
        site = self
        self.waiting = set()
        self.released = set()
        self._changed = threading.Condition()

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                if self.path == "/player":
                    body = PLAYER.encode()
                elif self.path.startswith("/item/"):
                    item = int(self.path.split("/")[2])
                    body = (ITEM % {"item": item, "next": item + 1}).encode()
                else:
                    item = int(self.path.split("=")[1])
                    with site._changed:
                        site.waiting.add(item)
                        site._changed.notify_all()
                        site._changed.wait_for(
                            lambda: item in site.released, DEFAULT_TIMEOUT)
                    body = b"go"
                self.send_response(200)
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                                       Handler)
        self._server.daemon_threads = True
        self.url = f"http://127.0.0.1:{self._server.server_address[1]}"
        threading.Thread(target=self._server.serve_forever,
                         daemon=True).start()

    def wait_for_item(self, item):
        """Until `item` has loaded and asks whether to go on."""
        with self._changed:
            if not self._changed.wait_for(lambda: item in self.waiting,
                                          DEFAULT_TIMEOUT):
                raise AssertionError(f"item {item} never asked to go on")

    def release(self, item):
        with self._changed:
            self.released.add(item)
            self._changed.notify_all()

    def close(self):
        self.release_all()
        self._server.shutdown()
        self._server.server_close()

    def release_all(self):
        with self._changed:
            self.released.update(range(ITEMS + 2))
            self._changed.notify_all()


class LeftDocumentsTest(KioskTestCase):

    def test_each_change_of_document_is_followed_by_a_full_collection(self):
        for where, start in (("page", "/item/1"), ("frame", "/player")):
            with self.subTest(where=where):
                self.walk_items(start)

    def walk_items(self, start):
        site = ItemSite()
        self.addCleanup(site.close)
        kiosk = self.start(pages={"bootstrap.html": (
            "<!doctype html><script>location.replace(" +
            json.dumps(site.url + start) + ");</script>")},
            env={"LUMORA_DEBUG": "1"})
        # Ended even when a case fails, so that the next one can start.
        try:
            page = page_of(kiosk, KIOSK_ORIGIN + "bootstrap.html")
            collected = (r"Full script collection after a change of "
                         r"document in page " + page + r": [0-9.]+ ms$")
            site.wait_for_item(1)
            for item in range(2, ITEMS + 1):
                before = kiosk.count_log(collected)
                site.release(item - 1)
                site.wait_for_item(item)
                self.assertTrue(
                    wait_until(lambda: kiosk.count_log(collected) > before),
                    f"no collection after item {item} replaced item "
                    f"{item - 1}; log:\n{kiosk.log_text()}")
            # One at most for each change of document, the start page's
            # included.
            self.assertLessEqual(kiosk.count_log(collected), ITEMS)
            self.assertEqual(kiosk.count_log(re.escape(
                "The script engine offers no full collection")), 0)
        finally:
            kiosk.terminate()


if __name__ == "__main__":
    unittest.main()
