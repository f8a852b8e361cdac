"""The whole journey of a user, with the real programs under one virtual
display, one sound server and one fresh home folder: install from a copy of
the media, open the tutor from its desktop link, read phrases from both
topic rows, hear both recordings, open and close the help picture, close the
tutor, run the setup again over the complete install, and uninstall."""

import json
import os
import time
import unittest

from control_places import (CLOSE, ENGLISH_ROW, HELP, POLISH_ROW, RUN_QUICK_SETUP,
                            SAY_IT_IN_ENGLISH, SAY_IT_IN_ENGLISH_GROUND, SAY_IT_IN_POLISH,
                            SAY_IT_IN_POLISH_GROUND, TEXT1, TEXT2, UNDER_THE_HELP_PICTURE,
                            UNINSTALL_QUELVAR, topic)
from desktop_session import (ATSPI_PRELUDE, STAMP_SLACK, DesktopSession, audible_seconds,
                             colours_in, region, shots_dir, wait_until)
from installed_layout import (CONTROL_FILES, copy_media, desktop_shortcut, install_folder,
                              system_folder, tree)

RED, WHITE, BLUE = (255, 0, 0), (255, 255, 255), (0, 0, 255)

# Waits for the English line to differ from what it was, then reads both
# lines and the colour of every run of the Polish line.
READ_NEW_LINES = ATSPI_PRELUDE + r"""
app = application(int(sys.argv[1]))
previous = sys.argv[2]
text1 = poll(lambda: named(app, Atspi.Role.TEXT, "Text1"), "Text1")
text2 = poll(lambda: named(app, Atspi.Role.TEXT, "Text2"), "Text2")
english = poll(lambda: text_of(text1) != previous and text_of(text1), "a new English line")
polish = text_of(text2)
colours, offset = [], 0
while offset < len(polish):
    attributes, start, end = Atspi.Text.get_attribute_run(text2, offset, True)
    colours.append(attributes.get("fg-color"))
    offset = max(end, offset + 1)
print(json.dumps({"english": english, "polish": polish, "colours": colours}))
"""

# Waits until a button is shown ("1") or hidden ("0").
WAIT_FOR_BUTTON = ATSPI_PRELUDE + r"""
app = application(int(sys.argv[1]))
button = poll(lambda: named(app, Atspi.Role.PUSH_BUTTON, sys.argv[2]), sys.argv[2])
wanted = sys.argv[3] == "1"
poll(lambda: showing(button) == wanted, f"{sys.argv[2]} to be shown: {wanted}")
"""

# What the clicks show, in order: the rows share each topic's cursor.
CLICKS = [
    ("DIRECTIONS", topic(ENGLISH_ROW, 0),
     "Excuse me, sir. I am lost. Where is the Main Street?",
     "Przepraszam Pana bardzo. Ja jestem zgubiony. Gdzie jest ulica Główna?"),
    ("DYREKCJE", topic(POLISH_ROW, 0),
     "I will do my best. First, you had better turn around.",
     "Zrobię co w mojej mocy. Najpierw, ty się lepiej odwróć."),
    ("TELEFONOWANIE", topic(POLISH_ROW, 7),
     "May I speak to Mr Snow, please? May I ask who's calling? This is John speaking.",
     "Czy mogę rozmawiać z Panem Śniegiem? Czy mogę zapytać kto dzwoni? To jest John."),
    # Last, so that its short recordings are the ones said.
    ("EMOTIONS", topic(ENGLISH_ROW, 3),
     "You look concerned. What's on your mind?",
     "Wyglądasz zatroskany. Co cię gnębi?"),
]
SAID = ("WE9.wav", "WP9.wav")


class Journey(unittest.TestCase):
    def setUp(self):
        self.shots = shots_dir("journey")

    def shot(self, desktop, window, name):
        return desktop.screenshot(os.path.join(self.shots, name), window)

    def run_setup(self, desktop, media):
        """Starts the media's setup, clicks its button and waits for it to end
        by itself; its pauses alone take 20.1 seconds."""
        setup = desktop.start([os.path.join(media, "setup")], cwd=desktop.home, name="setup")
        desktop.click(desktop.window_of(setup), *RUN_QUICK_SETUP)
        self.assertEqual(desktop.wait_for_exit(setup, timeout=120), 0)

    def test_install_learn_listen_and_uninstall(self):
        with DesktopSession(sound=True, accessibility=True) as desktop:
            media = copy_media(os.path.join(desktop.root, "Quelvar media"))
            home = desktop.home
            install, shortcut = install_folder(home), desktop_shortcut(home)

            self.run_setup(desktop, media)
            self.assertEqual(tree(install), tree(os.path.join(media, "Files")))
            self.assertEqual(sorted(os.listdir(system_folder(home))), CONTROL_FILES)
            self.assertTrue(os.path.isfile(shortcut))

            tutor = desktop.open_shortcut(shortcut, cwd=home, name="tutor")
            window = desktop.window_of(tutor)
            self.assertEqual(os.readlink(f"/proc/{tutor.pid}/cwd"), install)

            self.read_phrases(desktop, tutor, window)
            self.hear_both_recordings(desktop, window, install)
            self.open_and_close_the_help(desktop, tutor, window)

            desktop.close_window(window)
            self.assertEqual(tutor.wait(timeout=10), 0)

            # Over a complete install every copy is skipped.
            installed, controls = tree(install, stamps=True), tree(system_folder(home), True)
            self.run_setup(desktop, media)
            self.assertEqual(tree(install, stamps=True), installed)
            self.assertEqual(tree(system_folder(home), True), controls)
            self.assertTrue(os.path.isfile(shortcut))

            uninstall = desktop.start([os.path.join(media, "uninstall")], cwd=home,
                                      name="uninstall")
            desktop.click(desktop.window_of(uninstall), *UNINSTALL_QUELVAR)
            self.assertEqual(desktop.wait_for_exit(uninstall, timeout=30), 0)
            self.assertFalse(os.path.lexists(install))
            self.assertFalse(os.path.lexists(shortcut))
            self.assertTrue(os.path.isdir(os.path.dirname(install)))
            self.assertEqual(tree(system_folder(home), True), controls)

    def read_phrases(self, desktop, tutor, window):
        english = ""
        for caption, point, expected_english, expected_polish in CLICKS:
            with self.subTest(click=caption):
                desktop.click(window, *point)
                seen = json.loads(desktop.accessible(READ_NEW_LINES, str(tutor.pid), english))
                english = seen["english"]
                self.assertEqual(english, expected_english)
                self.assertEqual(seen["polish"], expected_polish)
                self.assertEqual(set(seen["colours"]), {"255,0,0"})

                shot = self.shot(desktop, window, f"{caption.lower()}.png")
                english_colours, polish_colours = colours_in(shot, *TEXT1), colours_in(shot, *TEXT2)
                self.assertIn(BLUE, english_colours)
                self.assertNotIn(RED, english_colours)
                self.assertIn(RED, polish_colours)
                self.assertNotIn(BLUE, polish_colours)

    def say(self, desktop, window, button, ground, language):
        """Clicks a say-it button and waits for it to turn red, then white."""
        def colour():
            return desktop.pixel(self.shot(desktop, window, f"saying_{language}.png"), *ground)
        desktop.click(window, *button)
        wait_until(lambda: colour() == RED, timeout=5, interval=0.1,
                   what=f"the {language} say-it button to turn red")
        wait_until(lambda: colour() == WHITE, timeout=20, interval=0.1,
                   what=f"the {language} say-it button to turn white again")

    def hear_both_recordings(self, desktop, window, install):
        listener = desktop.listen_sink()
        english_clicked = time.monotonic()
        self.say(desktop, window, SAY_IT_IN_ENGLISH, SAY_IT_IN_ENGLISH_GROUND, "English")
        polish_clicked = time.monotonic()
        self.say(desktop, window, SAY_IT_IN_POLISH, SAY_IT_IN_POLISH_GROUND, "Polish")
        listener.stop()

        spans = listener.sound_spans()
        english = [s for s in spans if english_clicked - STAMP_SLACK <= s[0] < polish_clicked]
        polish = [s for s in spans if s[0] >= polish_clicked - STAMP_SLACK]
        for recording, heard in zip(SAID, (english, polish)):
            with self.subTest(recording=recording):
                self.assertTrue(heard, "the sink heard nothing")
                self.assertAlmostEqual(heard[-1][1] - heard[0][0],
                                       audible_seconds(os.path.join(install, recording)),
                                       delta=0.15)

    def open_and_close_the_help(self, desktop, tutor, window):
        def under_the_picture(name):
            return region(self.shot(desktop, window, name), *UNDER_THE_HELP_PICTURE)
        before = under_the_picture("before_help.png")

        desktop.click(window, *HELP)
        desktop.accessible(WAIT_FOR_BUTTON, str(tutor.pid), "Close", "1")
        self.assertNotEqual(under_the_picture("help.png"), before)

        desktop.click(window, *CLOSE)
        desktop.accessible(WAIT_FOR_BUTTON, str(tutor.pid), "Close", "0")
        self.assertEqual(under_the_picture("after_help.png"), before)


if __name__ == "__main__":
    unittest.main()
