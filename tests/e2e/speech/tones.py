"""Recordings made for a test: a plain tone with no quiet at either end."""

import array
import math
import wave


def write_tone(path, seconds, rate=22050):
    """A 440 Hz tone that sounds to the file's very last sample."""
    frames = int(rate * seconds)
    samples = array.array("h", (int(8000 * math.sin(2 * math.pi * 440 * i / rate))
                                for i in range(frames)))
    samples[-1] = 8000
    with wave.open(path, "wb") as tone:
        tone.setnchannels(1)
        tone.setsampwidth(2)
        tone.setframerate(rate)
        tone.writeframes(samples.tobytes())
