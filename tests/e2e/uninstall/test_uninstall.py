"""Installs with the real setup, then removes the install with the real
uninstaller under the same home folder, as a user would."""

import os
import unittest

from desktop_session import DesktopSession, media_dir, wait_until


def pixels(twips):
    return (twips + 7) // 15


def centre_of(left, top, width, height):
    """The centre of a control placed in twips, in pixels of the client area."""
    return pixels(left + width // 2), pixels(top + height // 2)


def tree(folder):
    """Every entry below a folder, with each file's content; links unfollowed."""
    entries = {}
    for root, folders, files in os.walk(folder):
        for name in folders + files:
            path = os.path.join(root, name)
            if os.path.islink(path) or os.path.isdir(path):
                entries[os.path.relpath(path, folder)] = None
            else:
                with open(path, "rb") as content:
                    entries[os.path.relpath(path, folder)] = content.read()
    return entries


class UninstallAfterSetup(unittest.TestCase):
    def wait_for_the_end(self, desktop, process, timeout):
        """The exit code of a program that ends by itself; a second window
        (an error box) fails the test with what the program wrote."""
        def ended():
            if not process.running():
                return True
            windows = desktop.run(["xdotool", "search", "--onlyvisible", "--pid",
                                   str(process.pid)]).stdout.split()
            if len(windows) > 1:
                self.fail(f"{process.name} stopped with an error: " + desktop.log_of(process.name))
            return False
        wait_until(ended, timeout=timeout, interval=0.25, what=f"{process.name} to end by itself")
        return process.popen.returncode

    def test_removes_the_install_folder_and_the_shortcut_and_leaves_the_controls(self):
        with DesktopSession() as desktop:
            drive = os.path.join(desktop.home, ".local", "share", "quelvar", "drive_c")
            install = os.path.join(drive, "Program Files", "Quelvar")
            system = os.path.join(drive, "WINDOWS", "SYSTEM32")
            shortcut = os.path.join(desktop.home, "Desktop", "Quelvar.lnk")

            setup = desktop.start([os.path.join(media_dir(), "setup")], cwd=desktop.home)
            desktop.click(desktop.window_of(setup), *centre_of(720, 360, 5055, 615))
            # Its pauses alone take 20.1 seconds.
            self.assertEqual(self.wait_for_the_end(desktop, setup, timeout=120), 0)
            self.assertEqual(len(os.listdir(install)), 145)
            self.assertTrue(os.path.isfile(shortcut))

            # A link inside the install folder must go without what it points at.
            os.symlink(system, os.path.join(install, "System link"))
            system_before = tree(system)
            self.assertIn("MCI32.OCX", system_before)

            uninstall = desktop.start([os.path.join(media_dir(), "uninstall")], cwd=desktop.home)
            desktop.click(desktop.window_of(uninstall), *centre_of(480, 360, 4335, 495))
            self.assertEqual(self.wait_for_the_end(desktop, uninstall, timeout=30), 0)

            self.assertFalse(os.path.lexists(install))
            self.assertFalse(os.path.lexists(shortcut))
            self.assertTrue(os.path.isdir(os.path.join(drive, "Program Files")))
            self.assertEqual(tree(system), system_before)


if __name__ == "__main__":
    unittest.main()
