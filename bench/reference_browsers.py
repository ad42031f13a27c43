"""What the benchmarks start beside the kiosk: a private home for each
program, and Chromium's kiosk mode."""

import os

CHROMIUM = "/usr/bin/chromium"


def private_env(home):
    """The environment of a program whose data stays under `home`."""
    return dict(os.environ, HOME=home,
                XDG_DATA_HOME=os.path.join(home, "data"),
                XDG_CACHE_HOME=os.path.join(home, "cache"),
                XDG_CONFIG_HOME=os.path.join(home, "config"))


def have_chromium():
    return os.access(CHROMIUM, os.X_OK)


def chromium_command(page, home, *switches):
    """Chromium's kiosk mode on the file `page`, its profile under `home`."""
    command = [CHROMIUM, "--kiosk", "--no-first-run",
               "--no-default-browser-check", "--password-store=basic",
               f"--user-data-dir={os.path.join(home, 'chromium')}", *switches]
    if os.geteuid() == 0:
        command.append("--no-sandbox")  # Chromium refuses root otherwise
    return [*command, "file://" + page]
