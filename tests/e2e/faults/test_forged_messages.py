"""Forged and malformed messages from a web process: a test build of the web
extension sends them before the page's first script runs. Each is dropped
and logged; nothing else happens, and the page's own query is answered."""

import os
import shutil
import unittest

from lumora_e2e import Bundle, Kiosk, KioskTestCase, answers_of, runner

FORGED_HELPER = os.environ.get("LUMORA_FORGED_HELPER", "")
HELPER_NAME = os.path.join("lib", "lumora", "liblumora-helper.so")

MALFORMED = r"Dropped a malformed message from a web process$"
QUERY = "Dropped cefQueryMsg message from a web process: "
CANCEL = "Dropped cefQueryCancelMsg message from a web process: "
# Every log line the forged messages must cause, with how often.
EXPECTED_DROPS = [
    (MALFORMED, 14),
    (r"Unhandled message from a web process: lumoraForgedMsg$", 1),
    (QUERY + "wrong arguments$", 3),
    (QUERY + "id not positive$", 2),
    (CANCEL + "wrong arguments$", 1),
    (CANCEL + "id not positive$", 1),
    (QUERY + "duplicate of a pending query$", 1),
    (r"Refused a query of 67108865 bytes from a web process: the limit is "
     r"67108864$", 1),
]


class ForgedMessagesTest(KioskTestCase):

    def test_forged_messages_are_dropped_and_logged(self):
        if not os.path.isfile(FORGED_HELPER):
            self.fail("the forged helper is not built: LUMORA_FORGED_HELPER="
                      f"{FORGED_HELPER!r}")
        bundle = Bundle(self.root, pages={"bootstrap.html": runner([
            "kiosk.isKioskEnabled", 'storage.getItem:"missing"'])})
        # Only this copy of the bundle has it, in place of the real one.
        helper = os.path.join(bundle.dir, HELPER_NAME)
        os.remove(helper)
        shutil.copy2(FORGED_HELPER, helper)
        kiosk = Kiosk(self.root, bundle)
        self.kiosks.append(kiosk)

        answers = answers_of(kiosk.wait_for_title_prefix("done "))
        self.assertEqual([["ok", "true"], ["fail", 1201]],
                         [answers[0], answers[1][:2]])
        for pattern, count in EXPECTED_DROPS:
            kiosk.wait_for_log(pattern)
            self.assertEqual(count, kiosk.count_log(pattern), pattern)
        # Nothing else: the page loaded once, its web process lives, and the
        # forged "kiosk.exit" requests did not run.
        self.assertEqual(1, kiosk.count_log(
            r"Main frame load finished: .*/bootstrap\.html$"))
        self.assertEqual(0, kiosk.count_log(r"Web process of browser \d+ ended"))
        self.assertIsNone(kiosk.process.poll())
        self.assertEqual(0, kiosk.terminate())


if __name__ == "__main__":
    unittest.main()
