"""The kiosk's start-up environment seen from outside: cache clearing, the
data folders and the configuration file, through its log and its files."""

import os
import random
import re
import shutil
import unittest

from lumora_e2e import KioskTestCase, app_dir_of, log_time

# A configuration file far larger than any real one.
HUGE_CONFIG_BYTES = 30 * 1024 * 1024


def message(text):
    """Matches a log line whose text is exactly `text`."""
    return r"\] " + re.escape(text) + "$"


def write_file(path, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    mode = "wb" if isinstance(content, bytes) else "w"
    with open(path, mode) as f:
        f.write(content)


def config_path(home):
    return os.path.join(app_dir_of(home), "config.ini")


def write_huge_config(path):
    lines = ["[filler]\n"]
    size = len(lines[0])
    while size < HUGE_CONFIG_BYTES:
        line = f"key{len(lines)} = {'v' * 48}\n"
        lines.append(line)
        size += len(line)
    write_file(path, "".join(lines))


# Each leaves something in place of config.ini that holds no usable setting.
BAD_CONFIGS = (
    ("a directory", os.makedirs),
    ("random bytes",
     lambda path: write_file(path, random.Random(3).randbytes(256 * 1024))),
    ("tens of MB of lines", write_huge_config),
)


class EnvironmentTest(KioskTestCase):

    def wait_in_order(self, kiosk, texts):
        """Waits for a log line with each text, each after the one before;
        returns the lines."""
        lines, start = [], 0
        for text in texts:
            index = kiosk.wait_for_log(message(text), start=start)
            lines.append(kiosk.line(index))
            start = index + 1
        return lines

    def seconds_between(self, first_line, second_line):
        return (log_time(second_line) - log_time(first_line)).total_seconds()

    def home_with_cache_marker(self):
        home = self.make_home()
        marker = os.path.join(app_dir_of(home), "cache", "old", "f")
        write_file(marker, "old cache entry")
        return home, marker

    def test_clearcache_pauses_then_wipes_the_old_cache(self):
        home, marker = self.home_with_cache_marker()
        app_dir = app_dir_of(home)
        kiosk = self.start(args=["--clearcache"], home=home)
        _, called, cleared, _, _ = self.wait_in_order(kiosk, [
            "kiosk Initialize",
            "LumoraInitialize() was called",
            "Clear cache folder.",
            "create appdata folder: " + app_dir,
            "create storage folder: " + os.path.join(app_dir, "storage"),
        ])
        self.assertGreaterEqual(self.seconds_between(called, cleared), 2.0)
        kiosk.wait_for_page("bootstrap.html")
        self.assertFalse(os.path.exists(marker))
        self.assertEqual(0, kiosk.count_log("not detect the --clearcache"))
        self.assertEqual(0, kiosk.terminate())

    def test_without_the_flag_keeps_cache_and_recreates_folders(self):
        home, marker = self.home_with_cache_marker()
        app_dir = app_dir_of(home)
        created = ["create appdata folder: " + app_dir,
                   "create storage folder: " + os.path.join(app_dir, "storage")]
        # Misspelt flags never get this far: the command line is refused.
        kiosk = self.start(home=home)
        called, _, _, storage = self.wait_in_order(
            kiosk, ["LumoraInitialize() was called",
                    "not detect the --clearcache"] + created)
        self.assertLess(self.seconds_between(called, storage), 1.5)
        kiosk.wait_for_page("bootstrap.html")
        self.assertEqual(0, kiosk.count_log("Clear cache folder."))
        self.assertTrue(os.path.isfile(marker))
        self.assertEqual(0, kiosk.terminate())

        shutil.rmtree(os.path.join(kiosk.data_home, "Varneth"))
        again = self.start(home=home)
        self.wait_in_order(again, created)
        again.wait_for_page("bootstrap.html")
        self.assertTrue(os.path.isdir(os.path.join(app_dir, "storage")))
        self.assertEqual(0, again.terminate())

    def test_cache_dir_in_config_moves_the_storage_folder(self):
        home = self.make_home()
        store = os.path.join(self.root, "my store")
        write_file(config_path(home), f"[ paths ]\ncachedir = {store} \n")
        kiosk = self.start(home=home)
        kiosk.wait_for_log(message(
            "create storage folder: " + os.path.join(store, "storage")))
        kiosk.wait_for_page("bootstrap.html")
        self.assertTrue(os.path.isdir(os.path.join(store, "storage")))
        self.assertFalse(os.path.exists(os.path.join(kiosk.app_dir, "storage")))
        self.assertEqual(0, kiosk.terminate())

    def test_unusable_config_starts_with_default_storage(self):
        for name, make_config in BAD_CONFIGS:
            with self.subTest(config=name):
                home = self.make_home()
                make_config(config_path(home))
                storage = os.path.join(app_dir_of(home), "storage")
                kiosk = self.start(home=home)
                try:
                    kiosk.wait_for_log(
                        message("create storage folder: " + storage))
                    kiosk.wait_for_page("bootstrap.html")
                    self.assertTrue(os.path.isdir(storage))
                finally:
                    # The next case's kiosk would find this one still running.
                    code = kiosk.terminate()
                self.assertEqual(0, code)

    def test_storage_folder_that_cannot_be_created_is_logged_and_start_goes_on(
            self):
        home = self.make_home()
        plain_file = os.path.join(self.root, "plain-file")
        write_file(plain_file, "not a folder")
        write_file(config_path(home),
                   f"[Paths]\nCacheDir = {plain_file}/below\n")
        kiosk = self.start(home=home)
        logged = kiosk.wait_for_log(message(
            "create storage folder: " + os.path.join(plain_file, "below",
                                                     "storage")))
        kiosk.wait_for_log(r"\] create storage folder error:\S",
                           start=logged + 1)
        kiosk.wait_for_page("bootstrap.html")
        self.assertEqual(0, kiosk.terminate())


if __name__ == "__main__":
    unittest.main()
