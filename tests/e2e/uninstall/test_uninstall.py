"""Installs with the real setup, then removes the install with the real
uninstaller under the same home folder, as a user would; and removes a
small install laid out by hand in the ways a user can get wrong."""

import os
import re
import unittest

from control_places import RUN_QUICK_SETUP, UNINSTALL_QUELVAR
from desktop_session import DesktopSession, media_dir
from installed_layout import desktop_shortcut, drive_c, install_folder, system_folder, tree


def caption_properties(desktop, window):
    """The values of the two properties a window manager takes the title bar's
    text from, as xprop prints them; None for one that is not set."""
    out = desktop.run(["xprop", "-id", window, "_NET_WM_NAME", "WM_NAME"]).stdout
    values = {}
    for line in out.splitlines():
        found = re.match(r"(\w+)(?:\([^)]*\) = (.*)|:\s+not found\.)$", line)
        if found:
            values[found.group(1)] = found.group(2)
    return values


def lay_out_an_install(home):
    """A few files in the install folder and the shortcut, as the setup leaves them."""
    folder = install_folder(home)
    os.makedirs(os.path.join(folder, "Sub"))
    for name in ("Quelvar.exe", "1.rtf", "WE1.wav", os.path.join("Sub", "WP1.wav")):
        with open(os.path.join(folder, name), "wb") as file:
            file.write(b"x")
    with open(desktop_shortcut(home), "wb") as file:
        file.write(b"link")


class UninstallAfterSetup(unittest.TestCase):
    def test_removes_the_install_folder_and_the_shortcut_and_leaves_the_controls(self):
        with DesktopSession() as desktop:
            install = install_folder(desktop.home)
            system = system_folder(desktop.home)
            shortcut = desktop_shortcut(desktop.home)

            setup = desktop.start([os.path.join(media_dir(), "setup")], cwd=desktop.home)
            desktop.click(desktop.window_of(setup), *RUN_QUICK_SETUP)
            # Its pauses alone take 20.1 seconds.
            self.assertEqual(desktop.wait_for_exit(setup, timeout=120), 0)
            self.assertEqual(len(os.listdir(install)), 145)
            self.assertTrue(os.path.isfile(shortcut))

            # A link inside the install folder must go without what it points at.
            os.symlink(system, os.path.join(install, "System link"))
            system_before = tree(system)
            self.assertIn("MCI32.OCX", system_before)

            uninstall = desktop.start([os.path.join(media_dir(), "uninstall")], cwd=desktop.home)
            window = desktop.window_of(uninstall)
            # No caption text: neither title property names the program.
            self.assertEqual(caption_properties(desktop, window), {"_NET_WM_NAME": "",
                                                                   "WM_NAME": ""})
            desktop.click(window, *UNINSTALL_QUELVAR)
            self.assertEqual(desktop.wait_for_exit(uninstall, timeout=30), 0)

            self.assertFalse(os.path.lexists(install))
            self.assertFalse(os.path.lexists(shortcut))
            self.assertTrue(os.path.isdir(os.path.join(drive_c(desktop.home), "Program Files")))
            self.assertEqual(tree(system), system_before)


class UninstallWhatTheUserCannotChange(unittest.TestCase):
    def test_keys_typed_into_its_window_change_what_it_removes_in_no_way(self):
        with DesktopSession() as desktop:
            lay_out_an_install(desktop.home)
            working = os.path.join(desktop.home, "Documents")
            os.makedirs(os.path.join(working, "Letters"))
            with open(os.path.join(working, "Letters", "keep.txt"), "w") as file:
                file.write("kept")
            before = tree(working)

            uninstall = desktop.start([os.path.join(media_dir(), "uninstall")], cwd=working)
            window = desktop.window_of(uninstall)
            # Were the hidden folder field in reach, Tab would select its text
            # and "." would name the working folder instead.
            desktop.run(["xdotool", "windowfocus", "--sync", window])
            desktop.run(["xdotool", "key", "Tab", "period", "Tab", "Tab", "period"])
            desktop.click(window, *UNINSTALL_QUELVAR)
            self.assertEqual(desktop.wait_for_exit(uninstall, timeout=30), 0)

            self.assertEqual(tree(working), before)
            self.assertFalse(os.path.lexists(install_folder(desktop.home)))
            self.assertFalse(os.path.lexists(desktop_shortcut(desktop.home)))

    def test_removes_the_install_after_its_working_folder_was_deleted(self):
        with DesktopSession() as desktop:
            lay_out_an_install(desktop.home)
            working = os.path.join(desktop.home, "Downloads")
            os.makedirs(working)

            uninstall = desktop.start([os.path.join(media_dir(), "uninstall")], cwd=working)
            window = desktop.window_of(uninstall)
            os.rmdir(working)
            desktop.click(window, *UNINSTALL_QUELVAR)
            self.assertEqual(desktop.wait_for_exit(uninstall, timeout=30), 0)

            self.assertFalse(os.path.lexists(install_folder(desktop.home)))
            self.assertFalse(os.path.lexists(desktop_shortcut(desktop.home)))


if __name__ == "__main__":
    unittest.main()
