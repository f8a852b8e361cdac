"""Delays of speech playback, measured at the sound server's side.

Starts a throw-away sound server with a null sink (as the end-to-end tests
do), plays recordings of the staged media through speech playback and the
platform's players (speech_bench_player), listens to the sink in 10 ms
fragments stamped with the monotonic clock, and prints, over all plays:

- from the say-it click to the first sound at the sink (target: 100 ms);
- from the end of the sound at the sink to the button turning white (300 ms).

Both include what the recordings hold: the Polish voice starts about 40 ms
into its files, and every file keeps 50 ms of quiet after its last sound.
The sink's stamps are good to about 10 ms either way.

One tab-separated row per figure: figure, value, unit, baseline, ratio.

    python3 bench/speech/speech_bench.py [BUILD_DIR]
"""

import os
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))

from desktop_session import STAMP_SLACK, DesktopSession  # noqa: E402

RECORDINGS = ["WE1.wav", "WP1.wav", "WE3_2.wav", "WP8_4.wav", "WE10.wav", "WP12_6.wav"]
PLAYS = 12
FIRST_SOUND_TARGET_MS = 100
END_TO_WHITE_TARGET_MS = 300


def parse_events(output):
    plays = []
    for line in output.splitlines():
        stamp, what, name = line.split()
        if what == "click":
            plays.append({"name": name, "click": float(stamp)})
        elif what == "white":
            plays[-1]["white"] = float(stamp)
    return plays


def measure(build):
    files = os.path.join(build, "media", "Files")
    player = os.path.join(build, "bench", "speech", "speech_bench_player")
    with DesktopSession(sound=True) as desktop:
        listener = desktop.listen_sink()
        result = subprocess.run([player, "--plays", str(PLAYS), "--gap-ms", "300", *RECORDINGS],
                                cwd=files, env=desktop.env, capture_output=True, text=True,
                                timeout=120)
        listener.stop()
    if result.returncode != 0:
        sys.exit(f"speech_bench_player failed: {result.stderr.strip()}")
    plays = parse_events(result.stdout)
    spans = listener.sound_spans()
    to_first_sound, end_to_white = [], []
    for i, play in enumerate(plays):
        # The stamps are good to about a fragment, so a sound may seem to
        # start a few ms before its click.
        since = play["click"] - STAMP_SLACK
        until = plays[i + 1]["click"] - STAMP_SLACK if i + 1 < len(plays) else float("inf")
        heard = [span for span in spans if since <= span[0] < until]
        if not heard:
            sys.exit(f"no sound reached the sink for {play['name']}")
        to_first_sound.append(1000 * (heard[0][0] - play["click"]))
        end_to_white.append(1000 * (play["white"] - heard[-1][1]))
    return to_first_sound, end_to_white


def report(figure, values, target):
    median = statistics.median(values)
    print(f"speech: {figure}, median of {len(values)}\t{median:.1f}\tms\t{target} (target)"
          f"\t{median / target:.3f}")
    print(f"speech: {figure}, worst\t{max(values):.1f}\tms\t{target} (target)"
          f"\t{max(values) / target:.3f}")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "build")
    to_first_sound, end_to_white = measure(os.path.abspath(build))
    report("click to first sound at the sink", to_first_sound, FIRST_SOUND_TARGET_MS)
    report("end of the sound to the button turning white", end_to_white, END_TO_WHITE_TARGET_MS)


if __name__ == "__main__":
    main()
