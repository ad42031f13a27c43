"""Memory of running programs as /proc tells it, for a program and all its
descendants, read once it has settled: the proportional set size (PSS), and
beside it the unique set size (USS), the pages no other process maps. PSS
also carries a share of the libraries' pages, which moves with whatever
else runs on the machine; USS does not, so it is the steadier figure for a
program's own growth. Yet USS counts a library's pages that only this
process has mapped at the moment (Private_Clean), which come and go with
other programs too; the private dirty pages (heap, stacks, caches written
to) alone move only with what the program itself does."""

import collections
import os
import re
import statistics
import time

# Memory is read once it has stopped moving: the spread of the last few
# readings, one a second, within this share of the total. Each process's
# figures are then the median of those readings, so that one reading caught
# in a passing allocation does not stand for them.
SETTLE_SHARE = 0.02
SETTLE_READINGS = 5
SETTLE_TIMEOUT = 40

# One process's memory in kB.
Process = collections.namedtuple("Process", "name pid pss uss dirty")


def memory_kb(pid):
    """(PSS, USS, private dirty) in kB; zeros for a process that has gone."""
    fields = {}
    try:
        with open(f"/proc/{pid}/smaps_rollup", encoding="ascii") as f:
            for line in f:
                name, _, rest = line.partition(":")
                if name in ("Pss", "Private_Clean", "Private_Dirty"):
                    fields[name] = int(rest.split()[0])
    except (OSError, ValueError, IndexError):
        return 0, 0, 0
    return (fields.get("Pss", 0),
            fields.get("Private_Clean", 0) + fields.get("Private_Dirty", 0),
            fields.get("Private_Dirty", 0))


def process_name(pid):
    try:
        with open(f"/proc/{pid}/comm", encoding="utf-8") as f:
            return f.read().strip()
    except OSError:
        return "?"


def children_by_parent():
    table = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", encoding="utf-8") as f:
                # The name may hold spaces and parentheses; the parent id is
                # the second field after its closing parenthesis.
                parent = int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        table.setdefault(parent, []).append(int(entry))
    return table


def process_tree(roots):
    """The given processes and all their descendants."""
    table = children_by_parent()
    found, pending = [], list(roots)
    while pending:
        pid = pending.pop()
        found.append(pid)
        pending.extend(table.get(pid, []))
    return sorted(found)


def reading(roots):
    """[Process] of the process trees under `roots`."""
    return [Process(process_name(pid), pid, *memory_kb(pid))
            for pid in process_tree(roots)]


def median_of(readings):
    """Per process of the last reading, the median of its figures in all of
    `readings` that have it."""
    result = []
    for process in readings[-1]:
        seen = [p for r in readings for p in r if p.pid == process.pid]
        result.append(process._replace(
            pss=statistics.median(p.pss for p in seen),
            uss=statistics.median(p.uss for p in seen),
            dirty=statistics.median(p.dirty for p in seen)))
    return result


def settled_reading(roots_of):
    """[Process] once the total PSS has stopped moving (each figure the
    median of the last readings), or from the last readings when it never
    does within the bound."""
    readings = []
    deadline = time.monotonic() + SETTLE_TIMEOUT
    while time.monotonic() < deadline:
        readings.append(reading(roots_of()))
        recent = [sum(p.pss for p in r) for r in readings[-SETTLE_READINGS:]]
        if (len(recent) == SETTLE_READINGS and
                max(recent) - min(recent) <= SETTLE_SHARE * max(recent)):
            break
        time.sleep(1)
    return median_of(readings[-SETTLE_READINGS:])


def cmdline(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return f.read().replace(b"\0", b" ").decode(errors="replace")
    except OSError:
        return ""


def role(name, pid):
    # /proc truncates names to 15 characters.
    if name.startswith("WebKitWebProc"):
        return "web process"
    if name.startswith("WebKitNetwork"):
        return "network process"
    kind = re.search(r"--type=([\w-]+)", cmdline(pid))
    if kind:  # Chromium's helper processes
        return kind.group(1)
    if name in ("lumora", "bare_webkit_win", "chromium"):
        return "browser process"
    return name
