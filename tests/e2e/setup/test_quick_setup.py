"""The quick setup as a user meets it: the staged media copied to a folder of
its own, the real setup program started from there under a virtual display
with a fresh home folder, one click on its button."""

import filecmp
import os
import shutil
import subprocess
import unittest

from desktop_session import DesktopSession, build_dir, media_dir, wait_until

# The middle of "Run Quick Setup" (720, 360; 5055 x 615 twips), in pixels.
BUTTON = (216, 44)
SUPPORT_FILES = ["MCI32.DEP", "MCI32.OCX", "MCI32.oca", "RICHTX32.DEP", "RICHTX32.OCX"]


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
    def copy_media(self, desktop):
        """The media as DESIGN stages it, copied where nothing of the build is."""
        media = os.path.join(desktop.root, "Quelvar media")
        os.makedirs(media)
        shutil.copy2(os.path.join(media_dir(), "setup"), media)
        for folder in ("Files", "Support"):
            shutil.copytree(os.path.join(media_dir(), folder), os.path.join(media, folder))
        return media

    def drive_c(self, desktop):
        return os.path.join(desktop.home, ".local", "share", "quelvar", "drive_c")

    def windows_of(self, desktop, process):
        return desktop.run(["xdotool", "search", "--onlyvisible", "--pid",
                            str(process.pid)]).stdout.split()

    def wait_for_the_end(self, desktop, setup, timeout):
        """The exit code of a run that ends by itself; a run that shows the
        error box instead fails the test with what the box says."""
        def ended():
            if not setup.running():
                return True
            if len(self.windows_of(desktop, setup)) > 1:
                self.fail("the setup stopped with an error: " + desktop.log_of("setup"))
            return False
        wait_until(ended, timeout=timeout, interval=0.25, what="the setup to end by itself")
        return setup.popen.returncode

    def start_and_click(self, desktop, media):
        setup = desktop.start([os.path.join(media, "setup")], cwd=desktop.home, name="setup")
        window = desktop.window_of(setup)
        self.assertEqual(desktop.geometry(window)[2:], (429, 91))
        desktop.click(window, *BUTTON)
        return setup

    def test_one_click_installs_everything_and_the_program_ends_by_itself(self):
        with DesktopSession() as desktop:
            media = self.copy_media(desktop)
            setup = self.start_and_click(desktop, media)

            # Its pauses alone take 20.1 seconds.
            self.assertEqual(self.wait_for_the_end(desktop, setup, timeout=120), 0)

            install = os.path.join(self.drive_c(desktop), "Program Files", "Quelvar")
            installed = sorted(os.listdir(install))
            self.assertEqual(len(installed), 145)
            for name in installed:
                self.assertTrue(filecmp.cmp(os.path.join(install, name),
                                            os.path.join(media, "Files", name), shallow=False), name)
            system = os.path.join(self.drive_c(desktop), "WINDOWS", "SYSTEM32")
            self.assertEqual(sorted(os.listdir(system)), SUPPORT_FILES)
            for name in SUPPORT_FILES:
                self.assertTrue(filecmp.cmp(os.path.join(system, name),
                                            os.path.join(media, "Support", name), shallow=False))

            link = os.path.join(desktop.home, "Desktop", "Quelvar.lnk")
            fields = lnkinfo(link)
            self.assertEqual(fields["Local path"], "C:\\Program Files\\Quelvar\\Quelvar.EXE")
            self.assertEqual(fields["Working directory"], "C:\\Program Files\\Quelvar")
            self.assertEqual(fields["Icon location"], "C:\\Program Files\\Quelvar\\Quelvar.EXE")
            self.assertEqual(fields["Icon index"], "0")

            # Opened as the desktop opens it, the link starts the tutor in the
            # install folder, where it finds its recordings.
            start = os.path.join(build_dir(), "platform", "shell", "start")
            tutor = desktop.start([start, link], cwd=desktop.home, name="tutor")
            desktop.window_of(tutor)
            self.assertEqual(os.readlink(f"/proc/{tutor.pid}/cwd"), install)

    def test_without_the_runtime_support_installer_it_stops_with_one_error_box(self):
        with DesktopSession() as desktop:
            media = self.copy_media(desktop)
            os.remove(os.path.join(media, "Support", "QvRuntime.exe"))
            setup = self.start_and_click(desktop, media)

            def error_box():
                found = self.windows_of(desktop, setup)
                return found[-1] if len(found) > 1 else None
            box = wait_until(error_box, timeout=15, what="the error box")
            desktop.run(["xdotool", "windowfocus", "--sync", box])
            desktop.run(["xdotool", "key", "Return"])

            self.assertEqual(setup.wait(timeout=30), 1)
            installer = windows_path(os.path.join(media, "Support", "QvRuntime.exe"))
            self.assertIn(f"Could not start '{installer}': The system cannot find the file "
                          "specified.", desktop.log_of("setup"))
            drive = self.drive_c(desktop)
            self.assertFalse(os.path.exists(os.path.join(drive, "Program Files", "Quelvar")))
            self.assertEqual(os.listdir(os.path.join(drive, "WINDOWS", "SYSTEM32")), [])
            self.assertFalse(os.path.exists(os.path.join(desktop.home, "Desktop", "Quelvar.lnk")))


if __name__ == "__main__":
    unittest.main()
