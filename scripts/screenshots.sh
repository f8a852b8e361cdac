#!/usr/bin/env bash
# Makes the README's pictures of the three windows from the real programs of
# the staged media, each under a virtual display with a throw-away home folder
# and cropped to its window:
#   docs/tutor.png      the tutor after a click on DIRECTIONS
#   docs/setup.png      the quick setup during its run, at step 54
#   docs/uninstall.png  the uninstaller
# Installs what is missing and builds first, as run.sh does. Everything it
# starts is stopped and its temporary folders are removed, also on failure.
source "$(dirname "${BASH_SOURCE[0]}")/prepare.sh"
install_missing "${packages[@]}" xvfb xdotool imagemagick \
    dbus at-spi2-core python3-gi gir1.2-atspi-2.0
configure_and_build "$build"
mkdir -p "$top/docs"

QUELVAR_BUILD_DIR="$build" PYTHONPATH="$top/tests/e2e" /usr/bin/python3 - "$top/docs" <<'EOF'
import os
import subprocess
import sys

from control_places import ENGLISH_ROW, RUN_QUICK_SETUP, TEXT2, topic
from desktop_session import (ATSPI_PRELUDE, IMAGEMAGICK_CONVERT, DesktopSession, SessionError,
                             colours_in, media_dir, wait_until)

docs = sys.argv[1]

# Waits until the setup's step line shows a step, for up to a number of seconds.
WAIT_FOR_STEP = ATSPI_PRELUDE + r"""
app = application(int(sys.argv[1]))
poll(lambda: named(app, Atspi.Role.LABEL, sys.argv[2]), f"step {sys.argv[2]}",
     timeout=float(sys.argv[3]))
"""


def settled_shot(desktop, window, path):
    """A screenshot of the window once two in a row are alike, so that no
    paint is under way."""
    last = [None]

    def alike():
        desktop.screenshot(path, window)
        now = subprocess.run([IMAGEMAGICK_CONVERT, path, "rgb:-"], capture_output=True,
                             check=True).stdout
        same, last[0] = now == last[0], now
        return same
    wait_until(alike, timeout=10, what=f"the window to settle for {path}")
    return path


def save(desktop, window, name):
    shot = settled_shot(desktop, window, os.path.join(desktop.root, name))
    # Without the creation times, the same window makes the same file.
    subprocess.run([IMAGEMAGICK_CONVERT, shot, "-strip", os.path.join(docs, name)], check=True)
    print(f"{os.path.join(docs, name)}")


with DesktopSession() as desktop:
    files = os.path.join(media_dir(), "Files")
    tutor = desktop.start([os.path.join(files, "Quelvar.exe")], cwd=files, name="tutor")
    window = desktop.window_of(tutor)
    desktop.click(window, *topic(ENGLISH_ROW, 0))  # DIRECTIONS
    scratch = os.path.join(desktop.root, "scratch.png")
    wait_until(lambda: (255, 0, 0) in colours_in(desktop.screenshot(scratch, window), *TEXT2),
               what="the Polish line of DIRECTIONS")
    save(desktop, window, "tutor.png")

with DesktopSession(accessibility=True) as desktop:
    setup = desktop.start([os.path.join(media_dir(), "setup")], cwd=desktop.home, name="setup")
    window = desktop.window_of(setup)
    desktop.click(window, *RUN_QUICK_SETUP)
    # Step 54 pauses for a second; the run is stopped with the session.
    desktop.accessible(WAIT_FOR_STEP, str(setup.pid), "54", "60", timeout=90)
    save(desktop, window, "setup.png")
    try:
        desktop.accessible(WAIT_FOR_STEP, str(setup.pid), "54", "0")
    except SessionError:
        sys.exit("The setup passed step 54 while its picture was taken; run this again.")

with DesktopSession() as desktop:
    uninstall = desktop.start([os.path.join(media_dir(), "uninstall")], cwd=desktop.home,
                              name="uninstall")
    save(desktop, desktop.window_of(uninstall), "uninstall.png")
EOF
