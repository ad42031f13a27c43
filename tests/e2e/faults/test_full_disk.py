"""A full disk: the kiosk's data home is a small tmpfs, mounted for it alone
in a private mount namespace. A value that does not fit fails with 1201 and
leaves the old one; nothing reports success; a value that fits afterwards
is kept."""

import json
import os
import subprocess
import unittest

from lumora_e2e import Bundle, Kiosk, KioskTestCase

MIB = 1024 * 1024
FILESYSTEM_MIB = 8
# 5 MiB fits alone but not beside the 5 MiB already there (the new value is
# written in full before it replaces the old one); 12 MiB never fits.
STEPS = [
    ("set", "A", 5 * MIB),
    ("set", "B", 5 * MIB),
    ("get", "A", 5 * MIB),
    ("set", "C", 12 * MIB),
    ("get", "A", 5 * MIB),
    ("set", "D", 1 * MIB),
    ("get", "D", 1 * MIB),
]

# Runs STEPS on the key "k" and puts the answers in its title:
# ["ok"] for a set, ["ok", LETTER, LENGTH] for a get (the letter the whole
# value is made of, or "mixed"), ["fail", CODE] for a failure.
PAGE = """<!doctype html>
<html><head><title>running</title></head><body><script>
var steps = %s;
var answers = [];
function letterOf(text) {
  return text.length && text === text[0].repeat(text.length) ? text[0] : "mixed";
}
function next() {
  if (steps.length === 0) {
    document.title = "done " + JSON.stringify(answers);
    return;
  }
  var step = steps.shift();
  var request = step[0] === "set"
      ? "storage.setItem:" + JSON.stringify({key: "k",
                                             value: step[1].repeat(step[2])})
      : 'storage.getItem:"k"';
  cefQuery({request: request,
            onSuccess: function (answer) {
              if (step[0] === "set") {
                answers.push(["ok"]);
              } else {
                var text = JSON.parse(answer);
                answers.push(["ok", letterOf(text), text.length]);
              }
              next();
            },
            onFailure: function (code) { answers.push(["fail", code]); next(); }});
}
next();
</script></body></html>""" % json.dumps(STEPS)

# Mounts the tmpfs over the data home, then becomes the kiosk.
MOUNT_AND_RUN = ('mount -t tmpfs -o size={size}m lumora-full-disk '
                 '"$XDG_DATA_HOME" && exec "$0"')


class FullDiskTest(KioskTestCase):

    def setUp(self):
        super().setUp()
        probe_dir = self.make_home()
        probe = subprocess.run(
            ["unshare", "-m", "--propagation", "private", "mount", "-t",
             "tmpfs", "-o", "size=1m", "probe", probe_dir],
            capture_output=True)
        if probe.returncode != 0:
            self.skipTest("cannot mount a tmpfs in a private mount "
                          "namespace here (needs root or user namespaces): " +
                          probe.stderr.decode(errors="replace").strip())

    def test_a_value_that_does_not_fit_fails_and_the_old_one_stays(self):
        bundle = Bundle(self.root, pages={"bootstrap.html": PAGE})
        command = ["unshare", "-m", "--propagation", "private", "sh", "-c",
                   MOUNT_AND_RUN.format(size=FILESYSTEM_MIB),
                   bundle.executable]
        kiosk = Kiosk(self.root, bundle, command=command)
        self.kiosks.append(kiosk)

        answers = json.loads(kiosk.wait_for_title_prefix("done ")[5:])
        self.assertEqual(
            [["ok"],
             ["fail", 1201],
             ["ok", "A", 5 * MIB],
             ["fail", 1201],
             ["ok", "A", 5 * MIB],
             ["ok"],
             ["ok", "D", 1 * MIB]], answers)
        self.assertEqual(2, kiosk.count_log(
            r"local storage: a value could not be written completely$"))
        # Seen inside the kiosk's namespace: the tmpfs, and on it only the
        # item, with no temporary file left behind.
        storage = os.path.join(f"/proc/{kiosk.process.pid}/root",
                               kiosk.app_dir.lstrip("/"), "storage")
        self.assertEqual(["k"], os.listdir(storage))
        statvfs = os.statvfs(storage)
        self.assertEqual(FILESYSTEM_MIB * MIB,
                         statvfs.f_blocks * statvfs.f_frsize)
        self.assertEqual(0, kiosk.terminate())


if __name__ == "__main__":
    unittest.main()
