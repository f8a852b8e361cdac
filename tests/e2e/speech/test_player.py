"""The platform's player and speech playback against a real sound server
with a null sink, before any window: what is played reaches the sink, and
the button turns white only once the sound has ended."""

import os
import subprocess
import tempfile
import unittest

from desktop_session import STAMP_SLACK, DesktopSession, audible_seconds, build_dir, media_dir
from tones import write_tone


class PlayerAtTheSinkTest(unittest.TestCase):
    def play(self, *names, folder=None):
        player = os.path.join(build_dir(), "bench", "speech", "speech_bench_player")
        files = folder or os.path.join(media_dir(), "Files")
        with DesktopSession(sound=True) as desktop:
            listener = desktop.listen_sink()
            result = subprocess.run([player, "--gap-ms", "200", *names], cwd=files,
                                    env=desktop.env, capture_output=True, text=True, timeout=60)
            listener.stop()
        self.assertEqual(result.returncode, 0, result.stderr)
        events = {}
        for line in result.stdout.splitlines():
            stamp, what, name = line.split()
            events[what] = float(stamp)
        self.assertEqual(set(events), {"click", "white"}, result.stdout)
        return events["click"], events["white"], listener.sound_spans()

    def test_a_recording_reaches_the_sink_whole(self):
        click, white, spans = self.play("WP1.wav")
        heard = [span for span in spans if span[0] >= click - STAMP_SLACK]
        self.assertTrue(heard, "nothing reached the sink")
        expected = audible_seconds(os.path.join(media_dir(), "Files", "WP1.wav"))
        self.assertAlmostEqual(heard[-1][1] - heard[0][0], expected, delta=0.1)

    def test_the_button_turns_white_only_once_the_sound_has_ended(self):
        # A tone that sounds to its last sample leaves no quiet to hide in;
        # its name is matched ignoring letter case.
        with tempfile.TemporaryDirectory() as folder:
            write_tone(os.path.join(folder, "Tone.wav"), 1.0)
            click, white, spans = self.play("TONE.WAV", folder=folder)
        heard = [span for span in spans if span[0] >= click - STAMP_SLACK]
        self.assertEqual(len(heard), 1, heard)
        self.assertAlmostEqual(heard[0][1] - heard[0][0], 1.0, delta=0.03)
        self.assertGreaterEqual(white, heard[0][1] - STAMP_SLACK,
                                "the button turned white while the sound still played")

    def test_a_recording_that_is_not_installed_ends_in_silence(self):
        click, white, spans = self.play("WE5_5.wav")
        self.assertGreater(white, click)
        self.assertEqual([span for span in spans if span[0] >= click - STAMP_SLACK], [])


if __name__ == "__main__":
    unittest.main()
