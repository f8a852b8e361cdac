"""The real tutor says a phrase: under a virtual display with a null sink,
a click on DIRECTIONS and on "Powiedz po Polsku/Say it in Polish" plays the
phrase's Polish recording at the sink, with the button red while it plays
and white after; with no sound server at all, or a sink that stops taking
samples mid-play, the click still ends idle."""

import os
import tempfile
import time
import unittest

from control_places import ENGLISH_ROW, SAY_IT_IN_POLISH, SAY_IT_IN_POLISH_GROUND, TEXT2, topic
from desktop_session import (STAMP_SLACK, DesktopSession, audible_seconds, media_dir, region,
                             shots_dir, wait_until)
from tones import write_tone

DIRECTIONS = topic(ENGLISH_ROW, 0)  # Command4(0)
MEMORY = topic(ENGLISH_ROW, 4)  # Command4(4)

RED = (255, 0, 0)
WHITE = (255, 255, 255)


# The player gives a play whose sink stops taking samples this long past the
# recording's length before it ends it.
STALL_ALLOWANCE = 3.0


class TutorSession:
    def __init__(self, desktop, env=None, recordings=None):
        """The staged tutor; it finds its glyphs beside itself and its
        recordings in its working folder, recordings if given."""
        self.desktop = desktop
        files = os.path.join(media_dir(), "Files")
        self.tutor = desktop.start([os.path.join(files, "Quelvar.exe")], cwd=recordings or files,
                                   name="tutor", env=env)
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

    def test_a_sink_that_stops_taking_samples_cannot_hold_the_tutor(self):
        # A short tone in place of DIRECTIONS' first Polish recording keeps
        # the wait for the cut-off short.
        tone = 0.6
        with tempfile.TemporaryDirectory() as recordings, DesktopSession(sound=True) as desktop:
            write_tone(os.path.join(recordings, "WP1.wav"), tone)
            tutor = TutorSession(desktop, recordings=recordings)
            empty = tutor.polish_line()
            tutor.click(DIRECTIONS)
            directions = tutor.wait_for_new_line(empty)
            listener = desktop.listen_sink()
            clicked = time.monotonic()
            tutor.click(SAY_IT_IN_POLISH)
            wait_until(listener.sound_spans, timeout=5, interval=0.01, what="the tone at the sink")
            desktop.run(["pactl", "suspend-sink", "testsink", "1"], check=True)
            tutor.wait_for_colour(WHITE, timeout=tone + STALL_ALLOWANCE + 5)
            white = time.monotonic()
            listener.stop()

            # Topic clicks are accepted again: MEMORY shows its phrase.
            tutor.click(MEMORY)
            tutor.wait_for_new_line(directions)

        heard = [span for span in listener.sound_spans() if span[0] >= clicked - STAMP_SLACK]
        self.assertLess(heard[-1][1] - heard[0][0], tone - 0.2,
                        "the sink was not suspended mid-play")
        self.assertGreater(white - clicked, tone + 1.0,
                           "the play ended as if the sink had taken it all")
        self.assertLess(white - clicked, tone + STALL_ALLOWANCE + 1.0)


if __name__ == "__main__":
    unittest.main()
