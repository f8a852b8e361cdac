"""The real tutor started from a folder that lacks one glyph file: one error
box that names the file, the same text on standard error, exit code 1, and
no main window."""

import os
import shutil
import subprocess
import unittest

from desktop_session import DesktopSession, media_dir, shots_dir


class MissingGlyphFile(unittest.TestCase):
    def test_start_up_stops_and_names_the_file(self):
        with DesktopSession() as desktop:
            files = os.path.join(desktop.root, "Files")
            shutil.copytree(os.path.join(media_dir(), "Files"), files)
            missing = os.path.join(files, "88.rtf")
            os.remove(missing)
            errors = os.path.join(desktop.root, "stderr.txt")
            with open(errors, "wb") as stderr:
                tutor = desktop.start_tutor(files, stdout=subprocess.DEVNULL, stderr=stderr)

            box = desktop.window_of(tutor)
            self.assertEqual(desktop.windows_of(tutor), [box], "the error box is the only window")
            self.assertEqual(desktop.window_name(box), "Quelvar")
            desktop.screenshot(os.path.join(shots_dir("tutor"), "missing_glyph.png"), box)

            # The box waits for the user; the text is on standard error already.
            self.assertTrue(tutor.running())
            with open(errors, encoding="utf-8") as stderr:
                text = stderr.read()
            self.assertIn(f'"{missing}"', text)
            self.assertIn("No such file or directory", text)

            desktop.press_return(box)
            self.assertEqual(tutor.wait(timeout=10), 1)


if __name__ == "__main__":
    unittest.main()
