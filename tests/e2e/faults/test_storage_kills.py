"""Hard kills during storage writes: a page overwrites one key without pause
with values of alternating sizes (up to 1 MB) while the kiosk is killed
with SIGKILL at varied moments. After every kill the value on disk, and the
one the next kiosk reads back, is one complete value: never torn or empty."""

import os
import random
import re
import time
import unittest

from lumora_e2e import KioskTestCase, wait_until, window_titles

KILLS = 12
KEY = "k"
# A value is "<generation>:" and a letter up to its size; the sizes cycle.
SIZES = (1024 * 1024, 37, 300 * 1000)
PENDING_WRITE = re.compile(r"^\.lumora-pending-write\.(\d+)$")

# Reads the key, says what it found in its title ("read valid G LENGTH",
# "read torn -1 LENGTH" or "read missing CODE"), then overwrites it with the
# following generations until it is killed, adding to the title the last
# generation whose write was answered with success ("; wrote G").
PAGE = """<!doctype html>
<html><head><title>running</title></head><body><script>
var SIZES = %s;
function valueOf(g) {
  var head = g + ":";
  return head + String.fromCharCode(97 + g %% 26).repeat(
      SIZES[g %% SIZES.length] - head.length);
}
var found = "";
function write(g) {
  cefQuery({request: "storage.setItem:" +
                     JSON.stringify({key: "%s", value: valueOf(g)}),
            onSuccess: function () {
              document.title = found + "; wrote " + g;
              write(g + 1);
            },
            onFailure: function (code, message) {
              document.title = "write failed " + code + " " + message;
            }});
}
cefQuery({request: 'storage.getItem:"%s"',
          onSuccess: function (answer) {
            var text = JSON.parse(answer);
            var g = parseInt(text, 10);
            var valid = g >= 1 && text === valueOf(g);
            found = (valid ? "read valid " + g : "read torn -1") + " " +
                    text.length;
            document.title = found;
            write(valid ? g + 1 : 1);
          },
          onFailure: function (code) {
            found = "read missing " + code;
            document.title = found;
            write(1);
          }});
</script></body></html>""" % (list(SIZES), KEY, KEY)


def file_size(path):
    try:
        return os.stat(path).st_size
    except FileNotFoundError:
        return 0


def value_of(generation):
    head = f"{generation}:"
    letter = chr(ord("a") + generation % 26)
    return head + letter * (SIZES[generation % len(SIZES)] - len(head))


def generation_of(text):
    """The generation of a complete value, or None for anything else."""
    head = text.split(":", 1)[0]
    if not head.isdigit() or int(head) < 1:
        return None
    generation = int(head)
    return generation if text == value_of(generation) else None


class StorageKillTest(KioskTestCase):

    def test_every_kill_leaves_the_old_or_the_new_value(self):
        home = self.make_home()
        storage = None
        on_disk = None  # the generation the last kill left, None: no file
        mid_write = 0
        seed = random.randrange(1 << 30)
        chance = random.Random(seed)
        for round_number in range(KILLS):
            kiosk = self.start(pages={"bootstrap.html": PAGE}, home=home)
            title = kiosk.wait_for_title_prefix("read ").split(";")[0]
            expected = ("read missing 1201" if on_disk is None else
                        f"read valid {on_disk} {len(value_of(on_disk))}")
            self.assertEqual(expected, title, f"round {round_number}")
            storage = os.path.join(kiosk.app_dir, "storage")
            # The temporary file of a write the previous kill ended is gone.
            self.assertEqual([], [name for name in os.listdir(storage)
                                  if PENDING_WRITE.match(name) and
                                  int(PENDING_WRITE.match(name).group(1)) !=
                                  kiosk.process.pid])

            # The page writes without pause. Every other kill lands as soon
            # as a write has begun filling its temporary file; the others
            # at a random moment.
            pending = os.path.join(storage,
                                   f".lumora-pending-write.{kiosk.process.pid}")
            acknowledged = 0  # what the page was told was written
            if round_number % 2 == 0:
                self.assertTrue(wait_until(lambda: file_size(pending) > 0,
                                           interval=0.001), kiosk.log_text())
            else:
                time.sleep(chance.uniform(0.0, 0.6))
                acknowledged = max([int(title.rsplit(" ", 1)[1])
                                    for title in window_titles()
                                    if "; wrote " in title] or [0])
            self.assertIsNone(kiosk.process.poll(), kiosk.log_text())
            kiosk.process.kill()
            kiosk.wait()
            if any(PENDING_WRITE.match(name) for name in os.listdir(storage)):
                mid_write += 1

            path = os.path.join(storage, KEY)
            if not os.path.exists(path):
                self.assertEqual((None, 0), (on_disk, acknowledged),
                                 "the value was lost")
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            generation = generation_of(text)
            self.assertIsNotNone(
                generation, f"round {round_number}: torn value of "
                f"{len(text)} characters starting {text[:20]!r}")
            self.assertGreaterEqual(generation, max(on_disk or 1,
                                                    acknowledged))
            on_disk = generation
        print(f"seed {seed}: {KILLS} kills, {mid_write} with a write under "
              f"way; last generation on disk {on_disk}")
        self.assertIsNotNone(on_disk, "no write ever completed")


if __name__ == "__main__":
    unittest.main()
