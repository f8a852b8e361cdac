"""The real tutor started from a folder that lacks one glyph file: one error
box that names the file, the same text on standard error, exit code 1, and
no main window."""

import os
import shutil
import subprocess
import unittest

from desktop_session import DesktopSession, build_dir, media_dir


class MissingGlyphFile(unittest.TestCase):
    def test_start_up_stops_and_names_the_file(self):
        with DesktopSession() as desktop:
            files = os.path.join(desktop.root, "Files")
            shutil.copytree(os.path.join(media_dir(), "Files"), files)
            missing = os.path.join(files, "88.rtf")
            os.remove(missing)
            errors = os.path.join(desktop.root, "stderr.txt")
            with open(errors, "wb") as stderr:
                tutor = desktop.start([os.path.join(files, "Quelvar.exe")], cwd=files,
                                      name="tutor", stdout=subprocess.DEVNULL, stderr=stderr)

            box = desktop.window_of(tutor)
            visible = desktop.run(["xdotool", "search", "--onlyvisible", "--pid",
                                   str(tutor.pid)]).stdout.split()
            self.assertEqual(visible, [box], "the error box is the only window")
            self.assertEqual(desktop.run(["xdotool", "getwindowname", box]).stdout.strip(),
                             "Quelvar")
            shot = os.path.join(build_dir(), "tests", "e2e", "tutor", "missing_glyph.png")
            os.makedirs(os.path.dirname(shot), exist_ok=True)
            desktop.screenshot(shot, box)

            # The box waits for the user; the text is on standard error already.
            self.assertTrue(tutor.running())
            with open(errors, encoding="utf-8") as stderr:
                text = stderr.read()
            self.assertIn(f'"{missing}"', text)
            self.assertIn("No such file or directory", text)

            desktop.run(["xdotool", "windowfocus", "--sync", box])
            desktop.run(["xdotool", "key", "Return"])
            self.assertEqual(tutor.wait(timeout=10), 1)


if __name__ == "__main__":
    unittest.main()
