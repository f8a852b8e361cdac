"""Where a user finds the controls of the three windows: points to click and
rectangles to look at, in pixels of the window's client area, from the
controls' places in twips."""

from desktop_session import centre_of, pixels

# The quick setup.
RUN_QUICK_SETUP = centre_of(720, 360, 5055, 615)

# The uninstaller.
UNINSTALL_QUELVAR = centre_of(480, 360, 4335, 495)

# The tutor: the action buttons in Frame4 (left 120).
SAY_IT_IN_ENGLISH = centre_of(120 + 120, 240, 3735, 735)
SAY_IT_IN_POLISH = centre_of(120 + 3960, 240, 3735, 735)
HELP = centre_of(120 + 7800, 240, 2415, 735)
# A say-it button's background, clear of its flag and its caption.
SAY_IT_IN_ENGLISH_GROUND = (pixels(120 + 120) + 36, 30)
SAY_IT_IN_POLISH_GROUND = (pixels(120 + 3960) + 36, 30)
# "Close" (Command6) in the help picture, inside the picture's two-pixel border.
CLOSE = tuple(c + 2 for c in centre_of(2640 + 4440, 240, 1455, 255))
# The two phrase lines in Frame1 (top 1200): x, y, width, height.
TEXT1 = (pixels(240), pixels(1200 + 240), pixels(10095), pixels(285))
TEXT2 = (pixels(240), pixels(1200 + 690), pixels(10095), pixels(285))
# Where the help picture lies over the topic rows, away from the lines.
UNDER_THE_HELP_PICTURE = (pixels(2640), pixels(2400), pixels(5985), pixels(240 + 5400 - 2400))

# The tops of the frames of the English and the Polish topic row.
ENGLISH_ROW, POLISH_ROW = 2400, 4440


def topic(row, index):
    """The centre of topic button index of a row: column index div 3, row index mod 3."""
    return centre_of(120 + (240, 2760, 5280, 7800)[index // 3],
                     row + (240, 840, 1440)[index % 3], 2295, 375)
