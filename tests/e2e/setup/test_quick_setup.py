"""The quick setup as a user meets it: the staged media copied to a folder of
its own, the real setup program started from there under a virtual display
with a fresh home folder, one click on its button."""

import filecmp
import os
import subprocess
import unittest

from control_places import RUN_QUICK_SETUP
from desktop_session import DesktopSession, wait_until
from installed_layout import (CONTROL_FILES, copy_media, desktop_shortcut, install_folder,
                              system_folder)


def windows_path(host_path):
    return "Z:" + host_path.replace("/", "\\")


def lnkinfo(path):
    """The fields that lnkinfo (liblnk-utils) reads from a link."""
    out = subprocess.run(["lnkinfo", path], capture_output=True, text=True, check=True).stdout
    fields = {}
    for line in out.splitlines():
        name, colon, value = line.partition(":")
        if colon:
            fields[name.strip()] = value.strip()
    return fields


class QuickSetupTest(unittest.TestCase):
    def start_and_click(self, desktop, media):
        setup = desktop.start([os.path.join(media, "setup")], cwd=desktop.home, name="setup")
        window = desktop.window_of(setup)
        self.assertEqual(desktop.geometry(window)[2:], (429, 91))
        desktop.click(window, *RUN_QUICK_SETUP)
        return setup

    def test_one_click_installs_everything_and_the_program_ends_by_itself(self):
        with DesktopSession() as desktop:
            media = copy_media(os.path.join(desktop.root, "Quelvar media"))
            setup = self.start_and_click(desktop, media)

            # Its pauses alone take 20.1 seconds.
            self.assertEqual(desktop.wait_for_exit(setup, timeout=120), 0)

            install = install_folder(desktop.home)
            installed = sorted(os.listdir(install))
            self.assertEqual(len(installed), 145)
            for name in installed:
                self.assertTrue(filecmp.cmp(os.path.join(install, name),
                                            os.path.join(media, "Files", name), shallow=False), name)
            system = system_folder(desktop.home)
            self.assertEqual(sorted(os.listdir(system)), CONTROL_FILES)
            for name in CONTROL_FILES:
                self.assertTrue(filecmp.cmp(os.path.join(system, name),
                                            os.path.join(media, "Support", name), shallow=False))

            link = desktop_shortcut(desktop.home)
            fields = lnkinfo(link)
            self.assertEqual(fields["Local path"], "C:\\Program Files\\Quelvar\\Quelvar.EXE")
            self.assertEqual(fields["Working directory"], "C:\\Program Files\\Quelvar")
            self.assertEqual(fields["Icon location"], "C:\\Program Files\\Quelvar\\Quelvar.EXE")
            self.assertEqual(fields["Icon index"], "0")

            # Opened as the desktop opens it, the link starts the tutor in the
            # install folder, where it finds its recordings.
            tutor = desktop.open_shortcut(link, cwd=desktop.home, name="tutor")
            desktop.window_of(tutor)
            self.assertEqual(os.readlink(f"/proc/{tutor.pid}/cwd"), install)

    def test_without_the_runtime_support_installer_it_stops_with_one_error_box(self):
        with DesktopSession() as desktop:
            media = copy_media(os.path.join(desktop.root, "Quelvar media"))
            os.remove(os.path.join(media, "Support", "QvRuntime.exe"))
            setup = self.start_and_click(desktop, media)

            def error_box():
                found = desktop.windows_of(setup)
                return found[-1] if len(found) > 1 else None
            box = wait_until(error_box, timeout=15, what="the error box")
            desktop.press_return(box)

            self.assertEqual(setup.wait(timeout=30), 1)
            installer = windows_path(os.path.join(media, "Support", "QvRuntime.exe"))
            self.assertIn(f"Could not start '{installer}': The system cannot find the file "
                          "specified.", desktop.log_of("setup"))
            self.assertFalse(os.path.exists(install_folder(desktop.home)))
            self.assertEqual(os.listdir(system_folder(desktop.home)), [])
            self.assertFalse(os.path.exists(desktop_shortcut(desktop.home)))


if __name__ == "__main__":
    unittest.main()
