"""The Debian package as a school gets it: built once from the build tree,
extracted with dpkg-deb into a temporary root and checked there."""

import glob
import os
import shutil
import subprocess
import tempfile
import unittest

from lumora_e2e import desktop_entry

BUILD_DIR = os.environ["LUMORA_BUILD_DIR"]
CPACK = os.environ.get("LUMORA_CPACK", "cpack")
VERSION = os.environ["LUMORA_VERSION"]
APPLICATION_ID = os.environ["LUMORA_APPLICATION_ID"]
BUNDLE_DIR = os.path.join(BUILD_DIR, "bundle")

work = None
package = None
root = None


def setUpModule():
    global work, package, root
    work = tempfile.mkdtemp(prefix="lumora-package-")
    out = os.path.join(work, "out")
    subprocess.run([CPACK, "--config",
                    os.path.join(BUILD_DIR, "CPackConfig.cmake"), "-B", out],
                   check=True, capture_output=True, text=True)
    debs = glob.glob(os.path.join(out, "*.deb"))
    if len(debs) != 1:
        raise AssertionError(f"cpack made {debs}")
    package = debs[0]
    root = os.path.join(work, "root")
    subprocess.run(["dpkg-deb", "-x", package, root], check=True)


def tearDownModule():
    shutil.rmtree(work, ignore_errors=True)


def field(name):
    return subprocess.run(["dpkg-deb", "-f", package, name], check=True,
                          capture_output=True, text=True).stdout.strip()


def files_below(top):
    """Relative paths of the files below `top`."""
    return {os.path.relpath(os.path.join(folder, name), top)
            for folder, _, names in os.walk(top) for name in names}


def usr(*parts):
    return os.path.join(root, "usr", *parts)


class PackageTest(unittest.TestCase):

    def test_installed_tree_has_the_bundles_shape(self):
        # The program finds its helper, tools and pages relative to itself,
        # as it does in the bundle.
        self.assertEqual(files_below(BUNDLE_DIR), files_below(usr()))
        self.assertEqual(["usr"], os.listdir(root))

    def test_program_from_the_package_answers_its_version(self):
        home = os.path.join(work, "home")
        os.makedirs(home, exist_ok=True)
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update({"HOME": home,
                    "XDG_DATA_HOME": os.path.join(home, "data"),
                    "XDG_CONFIG_HOME": os.path.join(home, "config"),
                    "XDG_CACHE_HOME": os.path.join(home, "cache")})
        result = subprocess.run([usr("bin", "lumora"), "--version"], env=env,
                                capture_output=True, text=True, timeout=60)
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertTrue(
            any(VERSION in line for line in result.stdout.splitlines()),
            result.stdout)

    def test_one_version_in_package_and_metainfo(self):
        self.assertEqual(VERSION, field("Version"))
        with open(usr("share", "metainfo", APPLICATION_ID + ".metainfo.xml"),
                  encoding="utf-8") as f:
            self.assertIn(f'<release version="{VERSION}"', f.read())

    def test_depends_on_linked_libraries_and_started_programs(self):
        depends = [d.strip().split()[0] for d in field("Depends").split(",")]
        # libwebkit2gtk comes only from dpkg-shlibdeps reading the binaries.
        for name in ("libwebkit2gtk-4.1-0", "libc6", "cage", "xwayland"):
            self.assertIn(name, depends)

    def test_desktop_files_validate(self):
        checks = [
            ["desktop-file-validate",
             usr("share", "applications", APPLICATION_ID + ".desktop")],
            ["desktop-file-validate",
             usr("share", "wayland-sessions", "lumora-exam.desktop")],
            ["appstreamcli", "validate", "--no-net",
             usr("share", "metainfo", APPLICATION_ID + ".metainfo.xml")],
        ]
        for command in checks:
            with self.subTest(os.path.basename(command[-1])):
                result = subprocess.run(command, capture_output=True,
                                        text=True)
                self.assertEqual(0, result.returncode,
                                 result.stdout + result.stderr)
                # Both tools pass files with warnings.
                self.assertNotRegex(result.stdout + result.stderr,
                                    r"(?m)^(W: |.*: warning: )")

    def test_desktop_entry_names_the_packaged_icon(self):
        entry = desktop_entry(usr("share", "applications",
                                  APPLICATION_ID + ".desktop"))
        self.assertEqual(APPLICATION_ID, entry["Icon"])
        for size, extension in (("scalable", ".svg"), ("256x256", ".png")):
            self.assertTrue(os.path.isfile(usr(
                "share", "icons", "hicolor", size, "apps",
                APPLICATION_ID + extension)), size)

    def test_exam_session_runs_the_packaged_launcher(self):
        entry = desktop_entry(usr("share", "wayland-sessions",
                                  "lumora-exam.desktop"))
        self.assertEqual("/usr/libexec/lumora/lumora-exam-session",
                         entry["Exec"])
        self.assertTrue(os.access(root + entry["Exec"], os.X_OK))

    def test_man_page_formats_without_warnings(self):
        page = usr("share", "man", "man1", "lumora.1.gz")
        result = subprocess.run(["man", "--warnings", "-l", page],
                                capture_output=True, text=True,
                                env={**os.environ, "MANWIDTH": "80"})
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual("", result.stderr)
        self.assertIn("--clearcache", result.stdout.replace("\u2010", "-"))


if __name__ == "__main__":
    unittest.main()
