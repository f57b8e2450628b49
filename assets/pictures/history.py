"""The chart window of the town's history and the pens the game draws the
chart with.

The window (full screen, drawn centred on (640, 360)) has four dark wells
that share one time axis: population, money and economy points, and the
tax rate below them. The game draws the grid, the era bands, the lines and
every number over it; the fixed places are noted here in screen pixels and
must match the chart's code:
  wells x 196..1204 (plot x 200..1200), y 104..236, 248..380, 392..524 and
  540..616; the axis numbers end at x 188; the years sit below the last
  well from y 622; the caption of each well sits left of it (x 32..104); the top right
  (x 880..1236, y 24..88) is left free for the final score.
"""

from svgkit import *  # noqa: F401,F403
from widgets import *  # noqa: F401,F403

SW, SH = 1280, 720

WELLS = [  # (top, bottom, (Japanese caption, English caption), colour)
    (104, 236, ("人口", "People"), SAKURA),
    (248, 380, ("資金", "Money"), GOLD),
    (392, 524, ("景気", "Economy"), LEAF),
    (540, 616, ("税率", "Tax"), SKY),
]

# Pens: 16 x 16 frames, 12 across, 2 down (graphic IDs 5801 ..).
# Row 0, solid (or translucent) squares the game stretches into lines, bars
# and bands; row 1, round markers of the four series.
PENS = [
    (SAKURA, 1.0),      # 0 population line
    (GOLD, 1.0),        # 1 money line
    (LEAF, 1.0),        # 2 economy line
    (SKY, 1.0),         # 3 tax line
    (WHITE, 0.14),      # 4 grid
    (GOLD, 0.30),       # 5 boom band
    (SKY, 0.28),        # 6 slump band
    (CREAM, 0.55),      # 7 zero line, year ticks
    (TEAL, 0.95),       # 8 ordinance bar
    (INK, 1.0),         # 9 line shadow
    (TEAL, 0.28),       # 10 ordinance period
    (RED, 1.0),         # 11 accent
]
MARKERS = [SAKURA, GOLD, LEAF, SKY]


def history_window():
    d = Doc(SW, SH, "hw")
    panel(d, 20, 14, 1240, 692, 32)
    ribbon(d, 640, 56, 320, 58, tr("町のあゆみ", "Our Town's Story"), ORANGE, 36)
    for top, bottom, caption, colour in WELLS:
        d.add(rect(196, top, 1008, bottom - top, 10, "#172a40", INK, 2))
        d.add(rect(198, top + 2, 1004, 3, 2, WHITE, extra='opacity="0.08"'))
        cy = (top + bottom) / 2
        d.add(rect(32, cy - 22, 72, 44, 14, NAVY_DARK, CREAM, 3))
        d.add(circle(45, cy, 6, colour, INK, 2))
        words = tr(*caption)
        d.add(label(76, cy, words, fit_size(words, 20, 56), CREAM, 800, INK, 5))
    d.add(text(1236, 690, tr("クリックかEscで閉じる", "Click or press Esc to close"), 20, CREAM, 700, "end", INK, 4, 'opacity="0.9"'))
    for x, y, r in ((80, 56, 20), (396, 40, 12)):
        sakura(d, x, y, r)
    return d


def history_pens():
    frames = []
    for i, (colour, opacity) in enumerate(PENS):
        f_ = Doc(16, 16, "pen%d" % i)
        f_.add(rect(0, 0, 16, 16, 0, colour, extra='opacity="%g"' % opacity))
        frames.append(f_)
    for i, colour in enumerate(MARKERS):
        f_ = Doc(16, 16, "mk%d" % i)
        f_.add(circle(8, 8, 5.5, colour, INK, 2))
        f_.add(circle(6.5, 6.5, 1.6, WHITE, extra='opacity="0.7"'))
        frames.append(f_)
    return sheet(frames, 16, 16, 12, 2)


def make(picture):
    picture("history-window", "qatu/UI/button/history-window.data", history_window(), 5800)
    picture("history-pens", "qatu/UI/button/history-pens.data", history_pens(), 5801, 16, 16, 16)
