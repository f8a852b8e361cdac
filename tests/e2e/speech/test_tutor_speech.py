"""The real tutor says a phrase: under a virtual display with a null sink,
a click on DIRECTIONS and on "Powiedz po Polsku/Say it in Polish" plays the
phrase's Polish recording at the sink, with the button red while it plays
and white after; with no sound server at all the click still ends idle."""

import os
import time
import unittest

from control_places import ENGLISH_ROW, SAY_IT_IN_POLISH, SAY_IT_IN_POLISH_GROUND, TEXT2, topic
from desktop_session import (STAMP_SLACK, DesktopSession, audible_seconds, media_dir, region,
                             shots_dir, wait_until)

DIRECTIONS = topic(ENGLISH_ROW, 0)  # Command4(0)
MEMORY = topic(ENGLISH_ROW, 4)  # Command4(4)

RED = (255, 0, 0)
WHITE = (255, 255, 255)


class TutorSession:
    def __init__(self, desktop, env=None):
        self.desktop = desktop
        self.tutor = desktop.start_tutor(os.path.join(media_dir(), "Files"), env=env)
        self.window = desktop.window_of(self.tutor)
        self.scratch = os.path.join(desktop.root, "scratch.png")

    def click(self, point):
        self.desktop.click(self.window, *point)

    def shot(self, path=None):
        return self.desktop.screenshot(path or self.scratch, self.window)

    def say_it_colour(self, path=None):
        return self.desktop.pixel(self.shot(path), *SAY_IT_IN_POLISH_GROUND)

    def polish_line(self):
        return region(self.shot(), *TEXT2)

    def wait_for_new_line(self, previous):
        """The Polish line, once it is no longer previous."""
        def changed():
            line = self.polish_line()
            return line if line != previous else None
        return wait_until(changed, timeout=5, what="a new phrase")

    def wait_for_colour(self, colour, timeout):
        wait_until(lambda: self.say_it_colour() == colour, timeout=timeout, interval=0.1,
                   what=f"the say-it button to turn {colour}")


class SayItInPolish(unittest.TestCase):
    def test_the_recording_plays_with_the_button_red_then_white(self):
        shots = shots_dir("speech")
        with DesktopSession(sound=True) as desktop:
            tutor = TutorSession(desktop)
            tutor.click(DIRECTIONS)
            listener = desktop.listen_sink()
            clicked = time.monotonic()
            tutor.click(SAY_IT_IN_POLISH)
            tutor.wait_for_colour(RED, timeout=5)
            self.assertEqual(tutor.say_it_colour(os.path.join(shots, "playing.png")), RED)
            tutor.wait_for_colour(WHITE, timeout=15)
            tutor.shot(os.path.join(shots, "played.png"))
            listener.stop()

        heard = [span for span in listener.sound_spans() if span[0] >= clicked - STAMP_SLACK]
        self.assertTrue(heard, "the sink heard nothing")
        expected = audible_seconds(os.path.join(media_dir(), "Files", "WP1.wav"))
        self.assertAlmostEqual(heard[-1][1] - heard[0][0], expected, delta=0.15)

    def test_with_no_sound_server_the_click_still_ends_idle(self):
        with DesktopSession() as desktop:
            no_server = {"PULSE_SERVER": f"unix:{desktop.root}/no-sound-server"}
            tutor = TutorSession(desktop, env=no_server)
            empty = tutor.polish_line()
            tutor.click(DIRECTIONS)
            directions = tutor.wait_for_new_line(empty)
            tutor.click(SAY_IT_IN_POLISH)
            tutor.wait_for_colour(WHITE, timeout=5)

            # Topic clicks are accepted again: MEMORY shows its phrase.
            tutor.click(MEMORY)
            tutor.wait_for_new_line(directions)
            self.assertTrue(tutor.tutor.running())


if __name__ == "__main__":
    unittest.main()
