"""Town screen and window pictures: status bar, year digits, the round
buttons, scroll and page arrows, name plate, talk window, question panels,
yes / no, the build list, the placement panel, the administration window,
the tile cursor and the evaluation pages.

Where the game draws texts or buttons over a picture, the fixed positions
are noted next to the drawing (screen pixels of the 1280 x 720 screen)."""

from svgkit import *  # noqa: F401,F403
from widgets import *  # noqa: F401,F403
import chars
import face

SW, SH = 1280, 720


# ---- buttons -----------------------------------------------------------------

def two_frame(name, fw, fh, draw):
    frames = []
    for lit in (False, True):
        d = Doc(fw, fh, "%s%d" % (name, lit))
        draw(d, lit)
        frames.append(d)
    return sheet(frames, fw, fh, 1, 2)


def icon_build(d, cx, cy, s, lit):
    """A hammer over a small house."""
    d.add(rect(cx - s * 0.55, cy - s * 0.05, s * 0.8, s * 0.6, 3, CREAM, INK, 2.5))
    d.add(poly([(cx - s * 0.7, cy), (cx - s * 0.15, cy - s * 0.5), (cx + s * 0.4, cy)], RED, INK, 2.5))
    d.add(rect(cx - s * 0.3, cy + s * 0.2, s * 0.22, s * 0.35, 2, "#9b6a43", INK, 2))
    d.add('<g transform="rotate(35 %s %s)">' % (f(cx + s * 0.45), f(cy - s * 0.1)))
    d.add(rect(cx + s * 0.38, cy - s * 0.35, s * 0.14, s * 0.85, 3, "#c98f5a", INK, 2.5))
    d.add(rect(cx + s * 0.2, cy - s * 0.5, s * 0.5, s * 0.22, 3, "#9aa7b8", INK, 2.5))
    d.add("</g>")


def icon_talk(d, cx, cy, s, lit):
    """Two speech bubbles."""
    d.add(path("M%s,%s h%s a%s,%s 0 0 1 %s,%s v%s a%s,%s 0 0 1 -%s,%s h-%s l-%s,%s l%s,-%s "
               "a%s,%s 0 0 1 -%s,-%s v-%s a%s,%s 0 0 1 %s,-%s z"
               % (f(cx - s * 0.55), f(cy - s * 0.55), f(s * 0.8), f(s * 0.15), f(s * 0.15), f(s * 0.15),
                  f(s * 0.15), f(s * 0.45), f(s * 0.15), f(s * 0.15), f(s * 0.15), f(s * 0.15), f(s * 0.5),
                  f(s * 0.2), f(s * 0.22), f(s * 0.02), f(s * 0.22), f(s * 0.15), f(s * 0.15), f(s * 0.12),
                  f(s * 0.15), f(s * 0.45), f(s * 0.15), f(s * 0.15), f(s * 0.15), f(s * 0.15)),
               WHITE, INK, 2.5))
    for k in range(3):
        d.add(circle(cx - s * 0.35 + k * s * 0.25, cy - s * 0.23, s * 0.07, INK))


def icon_town_hall(d, cx, cy, s, lit):
    """A town hall with a flag."""
    d.add(rect(cx - s * 0.6, cy - s * 0.15, s * 1.2, s * 0.7, 3, CREAM, INK, 2.5))
    d.add(poly([(cx - s * 0.72, cy - s * 0.15), (cx, cy - s * 0.55), (cx + s * 0.72, cy - s * 0.15)],
               TEAL, INK, 2.5))
    for k in range(3):
        d.add(rect(cx - s * 0.45 + k * s * 0.35, cy + s * 0.02, s * 0.18, s * 0.3, 2, SKY, INK, 1.8))
    d.add(path("M%s,%s v-%s" % (f(cx), f(cy - s * 0.55), f(s * 0.35)), "none", INK, 2.5))
    d.add(poly([(cx, cy - s * 0.9), (cx + s * 0.3, cy - s * 0.8), (cx, cy - s * 0.7)], RED, INK, 2))


def circle_button(caption, colour, icon):
    # circle of radius 77 around the frame centre (hit test of the idle view)
    return two_frame("cb", 256, 256, lambda d, lit: round_button(d, 128, 128, 80, caption, colour, lit, 36, icon))


def yes_no_button(caption, colour):
    # circle of radius 79 around the frame centre (hit test of the question)
    return two_frame("yn", 256, 256, lambda d, lit: round_button(d, 128, 128, 82, caption, colour, lit,
                                                                 44 if len(caption) < 3 else 38))


def wide_button(caption, colour, size=40):
    return two_frame("wb", 256, 128, lambda d, lit: pill_button(d, 128, 64, 236, 100, caption, colour, lit, size))


def page_arrows():
    """Frame 0: next page (pointing right); frame 1: previous page."""
    frames = []
    for direction, caption in (("right", tr("次へ", "Next")), ("left", tr("前へ", "Back"))):
        d = Doc(128, 64, "pg" + direction)
        pill_button(d, 64, 32, 120, 58, "", ORANGE, False, 26)
        tx = 50 if direction == "right" else 78
        ax = 100 if direction == "right" else 28
        d.add(label(tx, 28, caption, 26, WHITE, 800, INK, 6))
        d.add(poly(triangle(ax, 28, 22, direction), WHITE, INK, 3))
        frames.append(d)
    return sheet(frames, 128, 64, 1, 2)


def scroll_arrow(direction):
    """64 x 64; the arrow fills the 48 x 48 hit box in the middle."""
    d = Doc(64, 64, "ar" + direction)
    sh = arrow_shape(34, 36, 46, direction)
    d.add(poly(sh, INK, extra='opacity="0.3"'))
    fill = d.linear([(0, GOLD_LIGHT), (0.5, GOLD), (1, ORANGE)], 0, 0, 1, 1)
    d.add(poly(arrow_shape(32, 32, 46, direction), fill, INK, OUTLINE_UI))
    d.add(poly(arrow_shape(30, 30, 22, direction), WHITE, extra='opacity="0.45"'))
    return d


def back_to_title():
    """128 x 64, drawn centred on (1152, 64); lit by the game's 1.03 zoom."""
    d = Doc(128, 64, "gb")
    pill_button(d, 64, 32, 120, 56, "", NAVY_LIGHT, False, 24)
    d.add(label(74, 27, tr("タイトル", "Title"), 24, WHITE, 800, INK, 5))
    d.add(poly(triangle(16, 27, 14, "left"), WHITE, INK, 2.5))
    return d


# ---- status bar and year ------------------------------------------------------

def status_bar():
    """1280 x 128 centred on (640, 656): screen rows 592..719. The game draws
    the figures right-aligned ending at x 280, 820 and 1200, top at y 656
    (local 64), 45 px, white with a black edge; each sits in a dark well."""
    d = Doc(1280, 128, "st")
    d.add(rect(0, 22, 1280, 106, 0, d.linear([(0, NAVY_LIGHT), (0.3, NAVY), (1, NAVY_DARK)]), extra='opacity="0.93"'))
    d.add(rect(0, 22, 1280, 5, 0, CREAM))
    d.add(rect(0, 27, 1280, 3, 0, INK, extra='opacity="0.6"'))
    sections = [(tr("資金", "Money"), "coin", 14, 300, 88, 292), (tr("人口", "People"), "people", 470, 840, 556, 832),
                (tr("景気", "Economy"), "chart", 900, 1222, 986, 1212)]
    for caption, icon, x0, x1, w0, w1 in sections:
        d.add(rect(x0, 40, x1 - x0, 80, 40, NAVY_DARK, CREAM, 3))
        d.add(rect(w0, 50, w1 - w0, 62, 14, "#172a40", INK, 2))
        d.add(rect(w0 + 4, 53, w1 - w0 - 8, 4, 2, WHITE, extra='opacity="0.12"'))
        lx = (x0 + w0) / 2
        if icon == "coin":
            d.add(circle(lx, 60, 13, GOLD, INK, 2.5))
            d.add(label(lx, 60, "¥", 16, ORANGE_DARK, 900))
        elif icon == "people":
            for dx, col in ((-9, SAKURA), (9, SKY)):
                d.add(circle(lx + dx, 54, 6, col, INK, 2))
                d.add(path("M%s,%s a9,8 0 0 1 18,0 z" % (f(lx + dx - 9), f(72)), col, INK, 2))
        else:
            for k, hgt in enumerate((8, 14, 20)):
                d.add(rect(lx - 13 + k * 9, 72 - hgt, 7, hgt, 1, LEAF, INK, 1.5))
            d.add(path("M%s,56 l8,-6 l7,3 l9,-7" % f(lx - 14), "none", RED, 2.5))
        d.add(label(lx, 94, caption, face.fit_size(caption, 26, w0 - x0 - 4), CREAM, 800, INK, 5))
    return d


def year_digits():
    frames = []
    for n in range(10):
        d = Doc(100, 128, "yd%d" % n)
        fill = d.linear([(0, WHITE), (0.55, GOLD_LIGHT), (1, GOLD)])
        d.add(label(53, 70, str(n), 120, INK, 900, INK, 16, 'opacity="0.35"'))
        d.add(label(50, 64, str(n), 120, INK, 900, INK, 14))
        d.add(label(50, 64, str(n), 120, fill, 900))
        frames.append(d)
    return sheet(frames, 100, 128, 10, 1)


def name_plate():
    """400 x 160 centred on (x+256, y+64) of the hovered tile; the name is
    drawn from local (24, 48), 30 px white. The tail points at the tile."""
    d = Doc(400, 160, "fk")
    body = (12, 22, 380, 78)
    x, y, w, h = body
    d.add(rect(x + 5, y + 8, w, h, 30, INK, extra='opacity="0.25"'))
    d.add(poly([(44, 92), (6, 148), (86, 96)], INK, extra='opacity="0.25"'))
    d.add(poly([(40, 86), (4, 144), (84, 90)], NAVY, INK, OUTLINE_UI))
    d.add(rect(x, y, w, h, 30, d.linear([(0, NAVY_LIGHT), (1, NAVY_DARK)]), INK, OUTLINE_UI))
    d.add(poly([(42, 84), (10, 136), (82, 88)], NAVY_DARK))
    d.add(rect(x + 6, y + 6, w - 12, h - 12, 24, "none", CREAM, 3))
    d.add(circle(372, 42, 5, GOLD))
    return d


# ---- windows ------------------------------------------------------------------

def talk_window():
    """Full screen. Name at (100, 400) 30 px; the line from (50, 500), four
    45 px lines up to x 1180; the character stands at (1000, 500)."""
    d = Doc(SW, SH, "tw")
    d.add(rect(0, 440, SW, 280, 0, d.linear([(0, INK, 0), (1, INK, 0.35)])))
    panel(d, 24, 468, 1232, 240, 30, opacity=0.96)
    # name tag
    d.add(rect(78, 392, 6, 6, 0, "none"))
    d.add(rect(76, 386, 330, 58, 18, INK, extra='opacity="0.3" transform="translate(4 6)"'))
    d.add(rect(76, 386, 330, 58, 18, d.linear([(0, NAVY_LIGHT), (1, NAVY_DARK)]), INK, OUTLINE_UI))
    d.add(rect(81, 391, 320, 48, 14, "none", ORANGE, 3))
    sakura(d, 78, 392, 16)
    # a small "go on" mark in the bottom right corner
    d.add(poly([(1216, 680), (1236, 680), (1226, 694)], GOLD, INK, 2.5))
    return d


def question_panel():
    """560 x 300 centred on (640, 260); yes / no circles at local (160, 140)
    and (360, 140)."""
    d = Doc(560, 300, "qd")
    paper(d, 8, 8, 540, 280, 32, CREAM, ORANGE)
    d.add(label(280, 36, tr("えらんでね", "Your choice?"), 24, ORANGE_DARK, 800))
    d.add(circle(180, 140, 88, CREAM_DARK, extra='opacity="0.7"'))
    d.add(circle(380, 140, 88, CREAM_DARK, extra='opacity="0.7"'))
    return d


def placement_panel():
    """600 x 440 centred on (640, 260): screen x 340..940, y 40..480. The
    build / choose-again circles sit at screen (540, 250) / (740, 250), the
    back-to-list button at (640, 392)."""
    d = Doc(600, 440, "q2")
    panel(d, 10, 10, 576, 416, 34)
    d.add(label(298, 70, tr("ここに建てますか?", "Build here?"), 38, WHITE, 800, INK, 7))
    d.add(rect(120, 104, 360, 4, 2, CREAM, extra='opacity="0.6"'))
    d.add(circle(200, 210, 90, NAVY_DARK, extra='opacity="0.8"'))
    d.add(circle(400, 210, 90, NAVY_DARK, extra='opacity="0.8"'))
    return d


def build_window():
    """Full screen. Rows 600 px wide centred on x 640 at y 200 + 64 r
    (r = 0..4); names from x 330 (45 px white), prices end at x 950 (30 px);
    page arrows at (220, 360) / (1060, 360); buttons at (384, 616) / (896, 616)."""
    d = Doc(SW, SH, "bw")
    panel(d, 110, 36, 1060, 668, 36)
    # the list well
    d.add(rect(296, 160, 688, 336, 18, "#172a40", INK, 2))
    for r in range(5):
        y = 200 + 64 * r
        col = NAVY if r % 2 == 0 else NAVY_LIGHT
        d.add(rect(306, y - 30, 668, 60, 12, col, extra='opacity="0.75"'))
        d.add(circle(318, y, 5, CREAM, extra='opacity="0.5"'))
    d.add(text(334, 150, tr("建物", "Building"), 22, CREAM, 800, "start"))
    d.add(text(950, 150, tr("価格", "Price"), 22, CREAM, 800, "end"))
    # the money hint under the list
    d.add(text(640, 530, tr("選んで「決定」を押してね", "Pick one and press OK"), 24, CREAM, 700, "middle", extra='opacity="0.85"'))
    return d


def build_overlay():
    """Drawn over the rows: the list's frame, a title ribbon and blossoms."""
    d = Doc(SW, SH, "bo")
    d.add(rect(296, 160, 688, 336, 18, "none", CREAM, 4))
    d.add(rect(291, 155, 698, 346, 22, "none", INK, 2.5))
    ribbon(d, 640, 86, 360, 64, tr("建設リスト", "Build List"), ORANGE, 38)
    for x, y, r in ((300, 164, 22), (980, 164, 18), (300, 492, 16), (980, 492, 22)):
        sakura(d, x, y, r)
    return d


def build_highlight():
    """680 x 64, drawn centred on (640, 200 + 64 r)."""
    d = Doc(680, 64, "bs")
    d.add(rect(8, 4, 664, 56, 14, d.linear([(0, GOLD), (1, ORANGE)]), extra='opacity="0.6"'))
    d.add(rect(8, 4, 664, 56, 14, "none", GOLD, 4))
    d.add(rect(12, 8, 656, 48, 11, "none", WHITE, 2, 'opacity="0.8"'))
    d.add(star(16, 32, 9, GOLD_LIGHT, INK, 2))
    return d


def admin_window():
    """Full screen. Tax value at (184, 298), 80 px, between the arrows at
    (240, 200) and (240, 460); ordinance rows centred on x 736 at y
    200 + 64 r (box 586..886), names from x 582; page arrows at (480, 360)
    and (1060, 360); buttons at (384, 616) / (896, 616). The list's frame
    sits midway between the arrows (x 566..974); the strip right of the rows
    holds the page dots drawn by the game at x 940."""
    d = Doc(SW, SH, "aw")
    panel(d, 96, 36, 1088, 668, 36)
    ribbon(d, 640, 86, 300, 64, tr("市政", "Town Policy"), TEAL, 38)
    # tax column, wide enough that the value's box keeps clear of its rim
    d.add(rect(136, 128, 228, 384, 22, NAVY_DARK, CREAM, 3))
    d.add(label(250, 152, tr("税率", "Tax"), 28, CREAM, 800, INK, 5))
    d.add(rect(166, 288, 180, 102, 16, "#172a40", INK, 2))
    # the unit keeps clear of the box's rim: its right end, edge included,
    # stays 6 px inside (the two digits end near x 292)
    d.add(text(166 + 180 - 6 - 2.5, 374, "%", 36, CREAM, 800, "end", INK, 5))
    # ordinance list
    d.add(rect(566, 160, 408, 336, 18, "#172a40", INK, 2))
    for r in range(5):
        y = 200 + 64 * r
        col = NAVY if r % 2 == 0 else NAVY_LIGHT
        d.add(rect(574, y - 30, 332, 60, 12, col, extra='opacity="0.75"'))
    d.add(rect(566, 160, 408, 336, 18, "none", CREAM, 3))
    d.add(label(770, 140, tr("条例", "Ordinances"), tr(28, 22), CREAM, 800, INK, 5))
    return d


def admin_highlight():
    """520 x 64, drawn centred on (640, 200 + 64 r): the bar covers screen
    x 574..898 (local 194..518), the rest is transparent."""
    d = Doc(520, 64, "as")
    d.add(rect(196, 4, 320, 56, 14, d.linear([(0, GOLD), (1, ORANGE)]), extra='opacity="0.6"'))
    d.add(rect(196, 4, 320, 56, 14, "none", GOLD, 4))
    d.add(rect(200, 8, 312, 48, 11, "none", WHITE, 2, 'opacity="0.8"'))
    return d


# ---- tile cursor ----------------------------------------------------------------

def tile_cursor():
    """26 frames of 256 x 256, drawn at (x, y + 128) of a tile: the lower half
    covers the ground diamond (corners (128,128) (256,192) (128,256) (0,192)).
    A pulsing gold outline, light rising from the diamond, a bobbing marker;
    frame 25 leads smoothly back to frame 0."""
    frames = []
    n = 26
    for i in range(n):
        t = i / n
        s = 0.5 + 0.5 * math.cos(2 * math.pi * t)  # 1 at frame 0, 0 halfway
        d = Doc(256, 256, "cu%d" % i)
        cx, cy = 128, 192

        def dia(k):
            return [(cx, cy - 64 * k), (cx + 128 * k, cy), (cx, cy + 64 * k), (cx - 128 * k, cy)]

        d.add(poly(dia(0.98), GOLD_LIGHT, extra='opacity="%.3f"' % (0.3 + 0.25 * s)))
        d.add(poly(dia(0.96), "none", INK, 10, 'opacity="0.45"'))
        d.add(poly(dia(0.96), "none", ORANGE, 7))
        d.add(poly(dia(0.96), "none", GOLD, 4))
        d.add(poly(dia(0.96), "none", WHITE, 1.6, 'opacity="0.9"'))
        k = 0.55 + 0.3 * (1 - s)
        d.add(poly(dia(k), "none", WHITE, 4, 'opacity="%.3f"' % (0.35 + 0.6 * s)))
        # light motes rising from the diamond, looping
        for m in range(6):
            ph = (t + m / 6.0) % 1.0
            mx = cx + 90 * math.sin(m * 2.1)
            my = cy + 20 * math.cos(m * 1.7) - 110 * ph
            op = math.sin(math.pi * ph)
            d.add(circle(mx, my, 5, WHITE, GOLD, 2, 'opacity="%.3f"' % (0.95 * op)))
        # bobbing marker above the tile
        by = 36 + 10 * math.sin(2 * math.pi * t)
        d.add(poly([(cx - 24, by - 20), (cx + 24, by - 20), (cx, by + 14)], GOLD, INK, 3.5))
        d.add(poly([(cx - 12, by - 14), (cx + 4, by - 14), (cx - 4, by - 2)], WHITE, extra='opacity="0.7"'))
        frames.append(d)
    return sheet(frames, 256, 256, 26, 1)


# ---- evaluation ------------------------------------------------------------------

def result_first():
    """The first evaluation page. Grey and red 45 px texts: title (450, 50);
    left column heads (140, 150) / (200, 220), rows at (70, y) and (470, y)
    for y 290..570; right column (840, 150) / (870, 220), rows at (670, y)
    with their points ending at x 1224, for y 290..640."""
    d = Doc(SW, SH, "rb")
    d.add(rect(0, 0, SW, SH, 0, d.linear([(0, "#fff4df"), (1, "#ffe7c2")])))
    for k in range(16):  # soft polka dots
        for j in range(9):
            if (k + j) % 2 == 0:
                d.add(circle(40 + k * 80, 40 + j * 80, 6, WHITE, extra='opacity="0.7"'))
    d.add(rect(420, 38, 460, 72, 36, WHITE, ORANGE, 4))
    sakura(d, 420, 44, 20)
    sakura(d, 878, 104, 16)
    paper(d, 30, 128, 596, 572, 26, PAPER, ORANGE)
    paper(d, 646, 128, 604, 572, 26, PAPER, TEAL)  # as far from the right edge as the left one
    for x0, x1, ys in ((50, 606, range(290, 571, 70)), (666, 1230, range(290, 641, 70))):
        for y in ys:
            d.add(rect(x0 + 6, y + 52, x1 - x0 - 12, 2, 1, CREAM_DARK))
    d.add(rect(56, 272, 550, 3, 1, ORANGE, extra='opacity="0.6"'))
    d.add(rect(666, 272, 564, 3, 1, TEAL, extra='opacity="0.6"'))
    return d


def result_score():
    """The score page: "..." at (250, 150); the score, 150 px red, and
    "です!" under it, both centred on the circle's x 872 (y 410 and 565)."""
    d = Doc(SW, SH, "rs")
    d.add(rect(0, 0, SW, SH, 0, d.linear([(0, "#fff4df"), (1, "#ffe2b8")])))
    # rays behind the score
    for k in range(24):
        a0 = k * 2 * math.pi / 24
        a1 = a0 + math.pi / 24
        cx, cy = 860, 500
        d.add(poly([(cx, cy), (cx + 900 * math.cos(a0), cy + 900 * math.sin(a0)),
                    (cx + 900 * math.cos(a1), cy + 900 * math.sin(a1))], WHITE, extra='opacity="0.45"'))
    # confetti
    cols = [SAKURA, SKY, GOLD, LEAF, ORANGE]
    for k in range(40):
        x = (k * 131) % 1240 + 20
        y = (k * 71) % 700 + 10
        d.add(rect(x, y, 12, 6, 2, cols[k % 5], extra='transform="rotate(%d %d %d)"' % (k * 37, x, y)))
    paper(d, 180, 120, 920, 100, 50, WHITE, GOLD)
    cx, cy = 872, 500
    d.add(circle(cx, cy, 236, WHITE, GOLD, 6, 'opacity="0.95"'))
    d.add(circle(cx, cy, 220, "none", GOLD_LIGHT, 10))
    for k in range(10):
        a = k * 2 * math.pi / 10
        d.add(star(cx + 258 * math.cos(a), cy + 258 * math.sin(a), 14, GOLD, INK, 2))
    # the secretary, proud of the town
    d.add('<g transform="translate(96 246) scale(0.8)">')
    chars.draw_character(d, 0, 0)
    d.add("</g>")
    sakura(d, 180, 126, 26)
    sakura(d, 1096, 214, 22)
    return d


def make(picture):
    picture("button2-build", "qatu/UI/button/button2-build.data",
            circle_button(tr("建設", "Build"), ORANGE, icon_build), 7000, 2, 256, 256)
    picture("button2-talk", "qatu/UI/button/button2-talk.data",
            circle_button(tr("話す", "Talk"), SAKURA_DARK, icon_talk), 7100, 2, 256, 256)
    picture("button2-shisei", "qatu/UI/button/button2-shisei.data",
            circle_button(tr("市政", "Policy"), TEAL, icon_town_hall), 7200, 2, 256, 256)
    picture("button2-yes", "qatu/UI/button/button2-yes.data", yes_no_button(tr("はい", "Yes"), TEAL), 6200, 2, 256, 256)
    picture("button2-no", "qatu/UI/button/button2-no.data", yes_no_button(tr("いいえ", "No"), RED), 6300, 2, 256, 256)
    picture("button1-returnToBuildingList", "qatu/UI/button/button1-returnToBuildingList.data",
            wide_button(tr("一覧に戻る", "Back to List"), NAVY_LIGHT, 36), 6500, 2, 256, 128)
    picture("button1-resume", "qatu/UI/button/button1-resume.data", wide_button(tr("決定", "OK"), ORANGE, 44), 8500, 2, 256, 128)
    picture("button1-canselandreturn", "qatu/UI/button/button1-canselandreturn.data",
            wide_button(tr("キャンセル", "Cancel"), NAVY_LIGHT, 36), 8600, 2, 256, 128)
    picture("nextpage-beforepage", "qatu/UI/button/nextpage-beforepage.data", page_arrows(), 8100, 2, 128, 64)
    for gid, direction in ((8400, "up"), (8401, "down"), (8402, "left"), (8403, "right")):
        picture("yajirushi-" + direction, "qatu/UI/button/yajirushi-%s.data" % direction,
                scroll_arrow(direction), gid)
    picture("gobackTitle", "qatu/UI/button/gobackTitle.data", back_to_title(), 5573)
    picture("status", "qatu/UI/button/status.data", status_bar(), 5500)
    picture("fukidashi", "qatu/UI/button/fukidashi.data", name_plate(), 5501)
    picture("font-year", "qatu/UI/button/font-year.data", year_digits(), 5600, 10, 100, 128)
    picture("talk-window", "qatu/UI/button/talk-window.data", talk_window(), 6000)
    picture("question-dialog", "qatu/UI/button/question-dialog.data", question_panel(), 6100)
    picture("question-dialog2", "qatu/UI/button/question-dialog2.data", placement_panel(), 8110)
    picture("build-window-base", "qatu/UI/button/build-window-base.data", build_window(), 8102)
    picture("build-window-selected", "qatu/UI/button/build-window-selected.data", build_highlight(), 8103)
    picture("build-window-overlay", "qatu/UI/button/build-window-overlay.data", build_overlay(), 8104)
    picture("shisei-window-base", "qatu/UI/button/shisei-window-base.data", admin_window(), 3100)
    picture("shisei-window-selected", "qatu/UI/button/shisei-window-selected.data", admin_highlight(), 3101)
    picture("selected-area1", "qatu/UI/button/selected-area1.data", tile_cursor(), 8300, 26, 256, 256)
    picture("resultBak", "qatu/graphic/etc/resultBak.data", result_first(), 5700)
    picture("reslt", "qatu/graphic/etc/reslt.data", result_score(), 5701)
