"""The command line: answers and refusals come before the kiosk starts, so
they need no display and leave the user's folders as they were."""

import os
import re
import subprocess
import unittest

from lumora_e2e import (BUILD_DIR, DEFAULT_TIMEOUT, Bundle, KioskTestCase,
                        app_dir_of)


def project_version():
    """The version the build was configured with."""
    with open(os.path.join(BUILD_DIR, "CMakeCache.txt"), encoding="utf-8") as f:
        return re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.*)$", f.read(),
                         re.MULTILINE).group(1)


def tree(root):
    return sorted(os.path.relpath(os.path.join(folder, name), root)
                  for folder, folders, files in os.walk(root)
                  for name in folders + files)


class CommandLineTest(KioskTestCase):

    def run_without_display(self, args):
        """Runs the program with a HOME that holds an old cache entry;
        returns the result and whether the HOME is unchanged."""
        home = self.make_home()
        marker = os.path.join(app_dir_of(home), "cache", "old", "f")
        os.makedirs(os.path.dirname(marker))
        with open(marker, "w", encoding="utf-8") as f:
            f.write("old cache entry")
        before = tree(home)
        env = dict(os.environ, HOME=home,
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                   XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"))
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        result = subprocess.run([Bundle(self.root).executable, *args], env=env,
                                capture_output=True, text=True,
                                timeout=DEFAULT_TIMEOUT)
        return result, tree(home) == before

    def test_version_and_help_answer_on_standard_output(self):
        version, untouched = self.run_without_display(["--version"])
        self.assertEqual((0, f"lumora {project_version()}\n", ""),
                         (version.returncode, version.stdout, version.stderr))
        self.assertTrue(untouched)

        help, untouched = self.run_without_display(["--help"])
        self.assertEqual((0, ""), (help.returncode, help.stderr))
        for option in ("--help", "--version", "--clearcache", "LUMORA_DEBUG"):
            self.assertIn(option, help.stdout)
        self.assertTrue(untouched)

    def test_refused_command_lines_exit_2_and_change_nothing(self):
        cases = [
            (["--bogus"], "Unknown option --bogus"),
            (["--ClearCache"], "Unknown option --ClearCache"),
            (["-clearcache"], "Unknown option -clearcache"),
            (["--version=x"], "Option --version does not take a value"),
            (["--clearcache=yes"], "Option --clearcache does not take a value"),
            (["stray-argument"], 'Unexpected argument "stray-argument"'),
            (["--clearcache", "--", "x"], 'Unexpected argument "x"'),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                result, untouched = self.run_without_display(args)
                self.assertEqual(2, result.returncode)
                self.assertEqual("", result.stdout)
                first, hint = result.stderr.splitlines()
                self.assertTrue(first.startswith("lumora: " + message), first)
                self.assertEqual('Try "lumora --help" for the options.', hint)
                self.assertTrue(untouched)


if __name__ == "__main__":
    unittest.main()
