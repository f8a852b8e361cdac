"""The real tutor under a virtual display: a click on DIRECTIONS as a user
and assistive technology see it."""

import json
import os
import subprocess
import unittest

from desktop_session import IMAGEMAGICK_CONVERT, DesktopSession, build_dir, media_dir

CAPTION = "QUELVAR                 ZAFRENKO"

# Presses a button by its caption and reads both phrase lines, with the
# colour of every run of the Polish line.
PRESS_AND_READ = r"""
import json, sys, time
import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi

pid, caption = int(sys.argv[1]), sys.argv[2]

def application():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        child = desktop.get_child_at_index(i)
        if child is not None and child.get_process_id() == pid:
            return child

def find(node, wanted):
    stack = [node]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        if wanted(node):
            return node
        stack.extend(node.get_child_at_index(i) for i in range(node.get_child_count()))

def poll(get, what, timeout=20):
    deadline = time.monotonic() + timeout
    while True:
        value = get()
        if value:
            return value
        if time.monotonic() > deadline:
            sys.exit(f"timed out waiting for {what}")
        time.sleep(0.05)

app = poll(application, "the tutor on the accessibility bus")
button = poll(lambda: find(app, lambda n: n.get_role() == Atspi.Role.PUSH_BUTTON
                           and n.get_name() == caption), caption)
text1 = find(app, lambda n: n.get_name() == "Text1")
text2 = find(app, lambda n: n.get_name() == "Text2")
button.do_action(0)

def text_of(node):
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))

english = poll(lambda: text_of(text1), "the English line")
polish = poll(lambda: text_of(text2), "the Polish line")
colours, families, offset = [], set(), 0
while offset < len(polish):
    attributes, start, end = Atspi.Text.get_attribute_run(text2, offset, True)
    colours.append((start, end, attributes.get("fg-color")))
    families.add(attributes.get("family-name"))
    offset = max(end, offset + 1)
print(json.dumps({"english": english, "polish": polish, "colours": colours,
                  "families": sorted(f for f in families if f)}))
"""


def colours_of_row(png, x, y, width):
    """The set of (r, g, b) colours in one row of pixels of a PNG."""
    out = subprocess.run([IMAGEMAGICK_CONVERT, png, "-crop", f"{width}x1+{x}+{y}", "-depth", "8",
                          "txt:-"], capture_output=True, text=True, check=True).stdout
    colours = set()
    for line in out.splitlines()[1:]:
        hex_colour = line.split("#", 1)[1][:6]
        colours.add(tuple(int(hex_colour[i:i + 2], 16) for i in (0, 2, 4)))
    return colours


class DirectionsClick(unittest.TestCase):
    def test_directions_shows_both_lines_of_its_first_phrase(self):
        files = os.path.join(media_dir(), "Files")
        with DesktopSession(accessibility=True) as desktop:
            tutor = desktop.start([os.path.join(files, "Quelvar.exe")], cwd=files, name="tutor")
            window = desktop.window_of(tutor)
            self.assertEqual(desktop.run(["xdotool", "getwindowname", window]).stdout.strip(),
                             CAPTION)
            self.assertEqual(desktop.geometry(window)[2:], (704, 436))

            seen = json.loads(desktop.accessible(PRESS_AND_READ, str(tutor.pid), "DIRECTIONS"))

            self.assertEqual(seen["english"],
                             "Excuse me, sir. I am lost. Where is the Main Street?")
            self.assertEqual(seen["polish"], "Przepraszam Pana bardzo. Ja jestem zgubiony. "
                                             "Gdzie jest ulica Główna?")
            self.assertEqual({colour for _, _, colour in seen["colours"]}, {"255,0,0"})
            self.assertEqual(seen["colours"][0][0], 0)
            self.assertEqual(seen["colours"][-1][1], len(seen["polish"]))

            shot = os.path.join(build_dir(), "tests", "e2e", "tutor", "directions.png")
            os.makedirs(os.path.dirname(shot), exist_ok=True)
            desktop.screenshot(shot, window)
            # The Polish line is red on the screen too; the English line blue.
            self.assertIn((255, 0, 0), colours_of_row(shot, 18, 133, 300))
            self.assertIn((0, 0, 255), colours_of_row(shot, 18, 105, 300))


if __name__ == "__main__":
    unittest.main()
