"""Local storage and zoom as page script uses them through the bridge."""

import json
import os
import unittest

from lumora_e2e import KioskTestCase, answers_of, app_dir_of, runner


class PageServicesTest(KioskTestCase):

    def run_page(self, steps, home=None):
        kiosk = self.start(pages={"bootstrap.html": runner(steps)}, home=home)
        title = kiosk.wait_for_title_prefix("done ")
        return kiosk, answers_of(title)

    def test_storage_round_trip_matches_the_files_and_survives_a_restart(self):
        value = 'quote " backslash \\\\ newline \\n é ü 漢字'
        steps = [
            "storage.clear",
            "storage.setItem:" + json.dumps({"key": "a", "value": value}),
            "storage.setItem:" + json.dumps({"key": "b", "value": ""}),
            "storage.getItem:" + json.dumps("a"),
            "storage.length",
            "storage.getItem:" + json.dumps("missing"),
            "storage.setItem:" + json.dumps({"key": "../x", "value": "v"}),
            "storage.getItem:{bad",
        ]
        kiosk, answers = self.run_page(steps)
        self.assertEqual(["ok", "true"], answers[0])
        self.assertEqual(["ok", "true"], answers[1])
        self.assertEqual(["ok", "true"], answers[2])
        self.assertEqual(["ok", json.dumps(value, ensure_ascii=False)],
                         answers[3])
        self.assertEqual(["ok", "2"], answers[4])
        self.assertEqual("fail", answers[5][0])
        self.assertEqual(1201, answers[5][1])
        self.assertEqual(["fail", 1101], answers[6][:2])
        self.assertEqual(["fail", 1101, "Unable to parse parameter: {bad"],
                         answers[7])
        self.assertEqual(0, kiosk.terminate())

        storage = os.path.join(app_dir_of(kiosk.home), "storage")
        with open(os.path.join(storage, "a"), "rb") as f:
            self.assertEqual(json.loads(json.dumps(value)).encode("utf-8"),
                             f.read())
        self.assertEqual(0, os.path.getsize(os.path.join(storage, "b")))
        self.assertFalse(os.path.exists(os.path.join(storage, "..", "x")))
        self.assertEqual(0, kiosk.count_log(r"Handled message: storage\.setItem:"))

        again, answers = self.run_page(
            ["storage.getItem:" + json.dumps("a"), "storage.key:0",
             "storage.key:1", "storage.key:2"], home=kiosk.home)
        self.assertEqual(["ok", json.dumps(value, ensure_ascii=False)],
                         answers[0])
        self.assertEqual({'"a"', '"b"'}, {answers[1][1], answers[2][1]})
        self.assertEqual(["fail", 1202, "Index out of bounds: 2"], answers[3])
        self.assertEqual(0, again.terminate())

    def test_large_values_travel_whole_both_ways(self):
        # Over a megabyte of UTF-8 each way: such strings cross between the
        # processes beside the message rather than inside it.
        page = """<script>
var value = ("\\u00e9\\u6f22 \\\\ \\\\" + "x".repeat(1000)).repeat(600);
function fail(code, message) { document.title = "failed " + code + " " + message; }
cefQuery({request: "storage.setItem:" + JSON.stringify({key: "big", value: value}),
          onFailure: fail, onSuccess: function () {
  cefQuery({request: 'storage.getItem:"big"', onFailure: fail,
            onSuccess: function (text) {
    document.title = "done " + (JSON.parse(text) === value) + " " + value.length;
  }});
}});
</script>"""
        kiosk = self.start(pages={"bootstrap.html": page})
        title = kiosk.wait_for_title_prefix("done ")
        self.assertEqual("done true 603600", title)
        self.assertEqual(0, kiosk.terminate())
        stored = os.path.join(app_dir_of(kiosk.home), "storage", "big")
        with open(stored, "rb") as f:
            self.assertEqual(("é漢 \\ \\" + "x" * 1000).encode() * 600,
                             f.read())

    def test_zoom_changes_the_layout_and_reads_back(self):
        steps = ["measure", "zoom.zoomLevel", "zoom.zoomIn:0.5", "measure",
                 "zoom.zoomLevel", "zoom.zoomOut:1.5", "zoom.zoomLevel",
                 "zoom.reset", "measure", 'zoom.zoomIn:"x"']
        kiosk, answers = self.run_page(steps)
        normal_width = answers[0][1]
        self.assertEqual(["ok", "0.0"], answers[1])
        self.assertEqual(["ok", "0.5"], answers[2])
        self.assertLess(answers[3][1], normal_width)  # fewer CSS pixels
        self.assertAlmostEqual(0.5, float(answers[4][1]))
        self.assertEqual(["fail", 1101], answers[5][:2])  # scale would be 0
        self.assertAlmostEqual(0.5, float(answers[6][1]))  # unchanged
        self.assertEqual(["ok", "0.0"], answers[7])
        self.assertEqual(normal_width, answers[8][1])
        self.assertEqual(["fail", 1101, 'Invalid parameter: "x"'], answers[9])
        self.assertEqual(1, kiosk.count_log(r"Handled message: zoom\.zoomIn:0\.5$"))
        self.assertEqual(0, kiosk.terminate())

if __name__ == "__main__":
    unittest.main()
