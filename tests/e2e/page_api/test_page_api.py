"""sdk/lumora.js as a test page uses it inside the kiosk."""

import json
import os
import unittest
from urllib.parse import quote

from lumora_e2e import BUILD_DIR, KioskTestCase

SOURCE_DIR = os.path.abspath(
    os.path.join(os.path.dirname(__file__), "..", "..", ".."))

# The kiosk with a handler in front of its own: "probe.watch" is a query it
# keeps and answers with "tick N" at every "probe.tick".
TICK_PROBE = os.path.join(BUILD_DIR, "tests", "e2e", "bridge",
                          "lumora_tick_probe")


def sdk_file(name):
    with open(os.path.join(SOURCE_DIR, "sdk", name), encoding="utf-8") as f:
        return f.read()


# Runs `body` (the statements of an async function) with lumora.js loaded
# and shows what it returns, as JSON, in the title; or what it threw.
PAGE = """<!doctype html>
<html><head><title>running</title><script src="lumora.js"></script></head>
<body><script>
function failure(promise) {
  return promise.then(
      function (value) { return ["resolved", value]; },
      function (e) {
        return [e instanceof lumora.QueryError, e.code, e.message];
      });
}
(async function () { %s })().then(
    function (result) { document.title = "result " + JSON.stringify(result); },
    function (e) { document.title = "threw " + e; });
</script></body></html>"""


def page(body):
    return PAGE % body


class PageApiTest(KioskTestCase):

    def start_with(self, body, program=None):
        return self.start(pages={"lumora.js": sdk_file("lumora.js"),
                                 "bootstrap.html": page(body)},
                          program=program)

    def result(self, kiosk):
        title = kiosk.wait_for_title_prefix("result ")
        return json.loads(title[len("result "):])

    def test_one_shot_queries_resolve_and_reject(self):
        # Parameters go as JSON: ":" and quotes in them are no separators.
        value = 'a:"b"\n\u00e9'
        kiosk = self.start_with("""
          return [
            lumora.available,
            await lumora.query("kiosk.version"),
            await lumora.query("storage.setItem", {key: "k", value: %s}),
            encodeURIComponent(await lumora.query("storage.getItem", "k")),
            await lumora.query("storage.length", undefined),
            await failure(lumora.query("kiosk.accessibilityMode", 1)),
            await failure(lumora.query("storage.getItem", "")),
            await failure(lumora.query("kiosk.noSuchRequest", {a: 1})),
          ];""" % json.dumps(value))
        self.assertEqual(
            [True,
             "v3.53.6.200186",
             True,
             quote(value, safe="-_.!~*'()"),
             1,
             [True, 1101, "Invalid parameter: 1"],
             [True, 1101, 'Invalid parameter: ""'],
             [True, -1, "The query has been canceled"]],
            self.result(kiosk))
        self.assertEqual(
            1, kiosk.count_log(r'UnhandledMessage: kiosk\.noSuchRequest:\{"a":1\}$'))
        self.assertEqual(0, kiosk.terminate())

    def test_persistent_query_is_iterated_then_cancelled(self):
        kiosk = self.start_with("""
          const watch = lumora.watch("probe.watch");
          for (let i = 0; i < 3; i++) await lumora.query("probe.tick");
          const seen = [];
          for await (const tick of watch) {
            seen.push(tick);
            if (seen.length === 2) break;
          }
          // Answers after the cancel reach nobody.
          await lumora.query("probe.tick");
          return [seen, await watch.next()];""", program=TICK_PROBE)
        self.assertEqual([["tick 1", "tick 2"], {"done": True}],
                         self.result(kiosk))
        # The break cancelled the query in the kiosk.
        kiosk.wait_for_log(r"probe query canceled$")
        self.assertEqual(0, kiosk.terminate())


if __name__ == "__main__":
    unittest.main()
