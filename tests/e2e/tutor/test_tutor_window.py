"""The real tutor under a virtual display: a click on DIRECTIONS as a user
and assistive technology see it."""

import json
import os
import unittest

from desktop_session import ATSPI_PRELUDE, DesktopSession, colours_in, media_dir, shots_dir

CAPTION = "QUELVAR                 ZAFRENKO"

# Presses a button by its caption and reads both phrase lines, with the
# colour of every run of the Polish line.
PRESS_AND_READ = ATSPI_PRELUDE + r"""
app = application(int(sys.argv[1]))
caption = sys.argv[2]
button = poll(lambda: named(app, Atspi.Role.PUSH_BUTTON, caption), caption)
text1 = find(app, lambda n: n.get_name() == "Text1")
text2 = find(app, lambda n: n.get_name() == "Text2")
button.do_action(0)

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


class DirectionsClick(unittest.TestCase):
    def test_directions_shows_both_lines_of_its_first_phrase(self):
        with DesktopSession(accessibility=True) as desktop:
            tutor = desktop.start_tutor(os.path.join(media_dir(), "Files"))
            window = desktop.window_of(tutor)
            self.assertEqual(desktop.window_name(window), CAPTION)
            self.assertEqual(desktop.geometry(window)[2:], (704, 436))

            seen = json.loads(desktop.accessible(PRESS_AND_READ, str(tutor.pid), "DIRECTIONS"))

            self.assertEqual(seen["english"],
                             "Excuse me, sir. I am lost. Where is the Main Street?")
            self.assertEqual(seen["polish"], "Przepraszam Pana bardzo. Ja jestem zgubiony. "
                                             "Gdzie jest ulica Główna?")
            self.assertEqual({colour for _, _, colour in seen["colours"]}, {"255,0,0"})
            self.assertEqual(seen["colours"][0][0], 0)
            self.assertEqual(seen["colours"][-1][1], len(seen["polish"]))

            shot = desktop.screenshot(os.path.join(shots_dir("tutor"), "directions.png"), window)
            # The Polish line is red on the screen too; the English line blue.
            self.assertIn((255, 0, 0), colours_in(shot, 18, 133, 300))
            self.assertIn((0, 0, 255), colours_in(shot, 18, 105, 300))


if __name__ == "__main__":
    unittest.main()
