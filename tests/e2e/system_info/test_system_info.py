"""What a test page learns about the computer ("kiosk.networkInfo",
"kiosk.ps"), compared with the test's own view of it; and a restart that
cannot happen."""

import json
import os
import shutil
import socket
import subprocess
import unittest

from lumora_e2e import Bundle, Kiosk, KioskTestCase, answers_of, runner

ADDRESS_PREFIX = "IP Address: "


def own_ipv6_lines():
    """The IPv6 lines the kiosk should show, from the kernel's list."""
    lines = []
    try:
        with open("/proc/net/if_inet6") as table:
            rows = table.read().splitlines()
    except FileNotFoundError:  # IPv6 disabled
        return lines
    for row in rows:
        fields = row.split()
        address = socket.inet_ntop(socket.AF_INET6, bytes.fromhex(fields[0]))
        lines.append(f"{ADDRESS_PREFIX}{address}%{fields[5]}")
    return lines


class SystemInfoTest(KioskTestCase):

    def test_network_info_and_process_list_are_the_machines(self):
        # A process of the test's own, with a name nothing else has.
        probe = os.path.join(self.root, "sysinfo-probe")
        shutil.copy2(shutil.which("sleep"), probe)
        sleeper = subprocess.Popen([probe, "600"])
        self.addCleanup(sleeper.wait)
        self.addCleanup(sleeper.kill)

        kiosk = self.start(pages={"bootstrap.html": runner(
            ["kiosk.networkInfo", "kiosk.ps"])})
        answers = answers_of(kiosk.wait_for_title_prefix("done "))
        self.assertEqual(["ok", "ok"], [answer[0] for answer in answers],
                         answers)

        text = json.loads(answers[0][1])
        self.assertTrue(text.endswith("\r\n"), repr(text))
        lines = text[:-2].split("\r\n")
        self.assertEqual("Hostname: " + socket.gethostname(), lines[0])
        addresses = lines[1:]
        ipv4 = [line for line in addresses
                if ":" not in line[len(ADDRESS_PREFIX):]]
        ipv6 = addresses[len(ipv4):]
        self.assertEqual(ipv4, addresses[:len(ipv4)], "IPv4 lines come first")
        for line in ipv4:
            socket.inet_pton(socket.AF_INET, line[len(ADDRESS_PREFIX):])
        self.assertIn("IP Address: 127.0.0.1", ipv4)
        self.assertEqual(sorted(own_ipv6_lines()), sorted(ipv6))

        names = json.loads(answers[1][1])
        self.assertTrue(all(isinstance(name, str) for name in names), names)
        self.assertEqual(len(set(names)), len(names), names)
        self.assertIn("sysinfo-probe", names)
        self.assertIn("lumora", names)
        self.assertEqual(1, kiosk.count_log(r"\+ Request kiosk\.ps$"))
        self.assertEqual(0, kiosk.terminate())

    def test_restart_without_the_relaunch_tool_fails_and_the_kiosk_stays(self):
        bundle = Bundle(self.root, pages={"bootstrap.html": runner(
            ["kiosk.restart", "kiosk.clearcache", "kiosk.version"])})
        # A hard link of the staged tool: the staged bundle keeps its own.
        os.remove(os.path.join(bundle.dir, "libexec", "lumora", "relaunch"))
        kiosk = Kiosk(self.root, bundle)
        self.kiosks.append(kiosk)

        failure = ["fail", 4100, "The kiosk could not be restarted"]
        self.assertEqual(
            [failure, failure, ["ok", '"v3.53.6.200186"']],
            answers_of(kiosk.wait_for_title_prefix("done ")))
        self.assertEqual(
            2, kiosk.count_log(r"cannot start the relaunch tool .*/libexec/"
                               r"lumora/relaunch: "))
        self.assertIsNone(kiosk.process.poll())
        self.assertEqual(0, kiosk.terminate())
        # No second kiosk was started.
        self.assertEqual(1, kiosk.count_log(r"LumoraInitialize\(\) was called$"))


if __name__ == "__main__":
    unittest.main()
