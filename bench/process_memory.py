"""Memory of running programs as /proc tells it: the proportional set size
(PSS) of a program and all its descendants, read once it has settled."""

import os
import re
import time

# Memory is read once it has stopped moving: the spread of the last few
# readings, one a second, within this share of the total.
SETTLE_SHARE = 0.02
SETTLE_READINGS = 4
SETTLE_TIMEOUT = 40


def pss_kb(pid):
    try:
        with open(f"/proc/{pid}/smaps_rollup", encoding="ascii") as f:
            for line in f:
                if line.startswith("Pss:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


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
    """[(name, pid, PSS in kB)] of the process trees under `roots`."""
    return [(process_name(pid), pid, pss_kb(pid)) for pid in process_tree(roots)]


def settled_reading(roots_of):
    """A reading taken once the total has stopped moving, or the last one
    when it never does within the bound."""
    totals, last = [], []
    deadline = time.monotonic() + SETTLE_TIMEOUT
    while time.monotonic() < deadline:
        last = reading(roots_of())
        totals.append(sum(kb for _, _, kb in last))
        recent = totals[-SETTLE_READINGS:]
        if (len(recent) == SETTLE_READINGS and
                max(recent) - min(recent) <= SETTLE_SHARE * max(recent)):
            break
        time.sleep(1)
    return last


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
