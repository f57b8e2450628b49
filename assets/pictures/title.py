"""Title pictures: loading screen, black fade, background, the logo in parts,
the subtitle, the logo as shown with the menu and the three title buttons."""

from svgkit import *  # noqa: F401,F403
from widgets import *  # noqa: F401,F403

W, H = 1280, 720
# The logo is laid out on a full screen canvas: every logo picture is drawn
# centred on the screen centre, so equal canvases line up exactly.
LOGO_Y = 262           # centre line of the word
LOGO_SIZE = 176        # letter size of the word
LOGO_ADVANCE = 150     # distance between letter centres
EMBLEM = (640, 250, 168)
SUB_Y = 446            # centre line of the subtitle


def sky(d, w, h, top=SKY, bottom=SKY_LIGHT):
    d.add(rect(0, 0, w, h, 0, d.linear([(0, top), (1, bottom)])))


def hills_town(d, w, base, s=1.0):
    """Rolling hills with a little town along them, ground line around `base`."""
    d.add(path("M0,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s L%s,%s L0,%s Z"
               % (f(base - 40), f(w * 0.2), f(base - 140), f(w * 0.4), f(base - 20), f(w * 0.55), f(base - 60),
                  f(w * 0.72), f(base - 110), f(w * 0.86), f(base - 90), f(w), f(base - 50), f(w), f(base + 400),
                  f(base + 400)), "#a9dcc0"))
    # the near hill: only its ridge is outlined, so no line runs down the
    # picture's side edges where the hill is cut off
    ridge = ("M0,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s"
             % (f(base + 10), f(w * 0.15), f(base - 40), f(w * 0.35), f(base + 30), f(w * 0.5), f(base + 5),
                f(w * 0.68), f(base - 30), f(w * 0.85), f(base + 30), f(w), f(base - 5)))
    d.add(path("%s L%s,%s L0,%s Z" % (ridge, f(w), f(base + 400), f(base + 400)),
               d.linear([(0, "#9fd873"), (1, "#6fb450")])))
    d.add(path(ridge, "none", INK, 3))
    # houses and trees along the near hill
    items = [(60, "h", CREAM, ORANGE), (150, "t", True), (215, "h", "#ffe9c7", RED), (330, "t", False),
             (395, "h", CREAM, TEAL), (520, "t", True), (880, "t", True), (930, "h", "#ffe9c7", ORANGE),
             (1040, "t", False), (1090, "h", CREAM, SAKURA_DARK), (1200, "t", True)]
    for it in items:
        x = it[0]
        gy = base + 24 + 18 * math.sin(x / 130.0)
        if it[1] == "h":
            house(d, x, gy, 70 * s, 52 * s, it[2], it[3])
        else:
            tree(d, x, gy, 1.1 * s, it[2])


def emblem(d):
    """The round badge behind the word: sky, sun, hills, a tiny town."""
    cx, cy, r = EMBLEM
    d.add(circle(cx + 6, cy + 10, r, INK, extra='opacity="0.25" filter="%s"' % d.blur(6)))
    d.add(circle(cx, cy, r, ORANGE, INK, 5))
    d.add(circle(cx, cy, r - 14, CREAM, INK, 3))
    clip = d.clip(circle(cx, cy, r - 22, "#000"))
    g = ['<g clip-path="%s">' % clip]
    d.add("".join(g))
    d.add(rect(cx - r, cy - r, 2 * r, 2 * r, 0, d.linear([(0, "#6cc3ef"), (1, "#d9f2fb")])))
    d.add(circle(cx + 70, cy - 80, 34, GOLD, INK, 3))
    d.add(path("M%s,%s C%s,%s %s,%s %s,%s L%s,%s L%s,%s Z"
               % (f(cx - r), f(cy + 60), f(cx - 60), f(cy + 10), f(cx + 40), f(cy + 70), f(cx + r), f(cy + 30),
                  f(cx + r), f(cy + r), f(cx - r), f(cy + r)), LEAF, INK, 3))
    house(d, cx - 110, cy + 96, 54, 40, CREAM, RED)
    house(d, cx + 50, cy + 92, 60, 44, "#ffe9c7", ORANGE)
    tree(d, cx - 20, cy + 90, 0.8, True)
    d.add("</g>")
    d.add(circle(cx, cy, r - 22, "none", INK, 3))
    for k in range(12):
        a = k * math.pi / 6
        d.add(circle(cx + (r - 7) * math.cos(a), cy + (r - 7) * math.sin(a), 3.2, WHITE))


LETTERS = [("ポ", -7, -5), ("ロ", 5, 4), ("ン", -4, -3), ("ガ", 6, 5)]  # (char, dy, rotate)


def logo_letters(d, which):
    """Draws the chosen letters of the word, each at its fixed place."""
    fill = d.linear([(0, GOLD_LIGHT), (0.45, GOLD), (1, ORANGE)])
    chosen = [(i, LETTERS[i]) for i in which]
    layers = [(INK, 30, 1.0), (WHITE, 16, 1.0)]
    for colour, sw, op in layers:
        for i, (ch, dy, rot) in chosen:
            x = 640 + (i - 1.5) * LOGO_ADVANCE
            y = LOGO_Y + dy
            d.add(label(x, y + 8, ch, LOGO_SIZE, INK, 900, INK, sw + 4,
                        'opacity="0.3" transform="rotate(%d %s %s)"' % (rot, f(x), f(y))) if colour == INK else "")
            d.add(label(x, y, ch, LOGO_SIZE, colour, 900, colour, sw,
                        'transform="rotate(%d %s %s)"' % (rot, f(x), f(y))))
    for i, (ch, dy, rot) in chosen:
        x = 640 + (i - 1.5) * LOGO_ADVANCE
        y = LOGO_Y + dy
        d.add(label(x, y, ch, LOGO_SIZE, fill, 900, None, 0, 'transform="rotate(%d %s %s)"' % (rot, f(x), f(y))))
        d.add(label(x, y, ch, LOGO_SIZE, "none", 900, ORANGE_DARK, 2.5,
                    'transform="rotate(%d %s %s)"' % (rot, f(x), f(y))))
        # a small sparkle on each letter's upper left
        d.add(star(x - 46, y - 58, 11, WHITE, None, 0, 4, 0.35))


def subtitle(d):
    cx, cy = 640, SUB_Y
    w, h = 400, 78
    d.add(rect(cx - w / 2 + 5, cy - h / 2 + 8, w, h, h / 2, INK, extra='opacity="0.25"'))
    d.add(rect(cx - w / 2, cy - h / 2, w, h, h / 2, d.linear([(0, lighten(SAKURA, 0.3)), (1, SAKURA_DARK)]),
               INK, 4))
    d.add(rect(cx - w / 2 + 7, cy - h / 2 + 7, w - 14, h - 14, h / 2 - 7, "none", WHITE, 2.5,
               'stroke-dasharray="7 6"'))
    d.add(label(cx, cy - 2, "-ミルメル-", 56, WHITE, 900, INK, 9))
    if english():  # the lettering stays; its reading goes under it
        d.add(label(cx, cy + h / 2 + 26, "POLONGA  - Mirumeru -", 30, WHITE, 900, INK, 7))
    sakura(d, cx - w / 2 + 4, cy - h / 2 + 6, 20)
    sakura(d, cx + w / 2 - 4, cy + h / 2 - 8, 16)


def logo_doc(name, emblem_on=False, letters=(), sub=False):
    d = Doc(W, H, name)
    if emblem_on:
        emblem(d)
    if letters:
        logo_letters(d, letters)
    if sub:
        subtitle(d)
    return d


def background():
    """1280 x 960: sky, clouds and the town on its hills. At its final place
    the picture's rows 120..840 are on screen; while it slides, rows 238..958."""
    d = Doc(1280, 960, "bak")
    sky(d, 1280, 960, "#7cc8ef", "#e6f7fc")
    d.add(circle(1080, 190, 70, GOLD, extra='opacity="0.35" filter="%s"' % d.blur(18)))
    d.add(circle(1080, 190, 52, GOLD, INK, 3))
    for cx, cy, s, o in [(170, 190, 1.2, 0.95), (420, 120, 0.8, 0.8), (900, 300, 1.0, 0.9), (1180, 420, 0.7, 0.8),
                         (90, 470, 0.8, 0.85), (640, 560, 0.6, 0.7), (300, 330, 0.6, 0.7)]:
        cloud(d, cx, cy, s, o)
    # far mountains
    d.add(path("M0,700 L180,600 L300,660 L470,560 L640,650 L800,580 L960,660 L1120,590 L1280,650 L1280,960 L0,960 Z",
               "#b9d9ea"))
    d.add(path("M470,560 L440,578 L452,583 L462,576 L472,587 L484,578 L500,580 Z", WHITE, extra='opacity="0.85"'))
    hills_town(d, 1280, 760)
    # petals drifting
    for k in range(18):
        x = (k * 173) % 1280 + 20
        y = 140 + (k * 97) % 600
        d.add(ellipse(x, y, 6, 4, SAKURA, extra='opacity="0.8" transform="rotate(%d %d %d)"' % (k * 40, x, y)))
    return d


def loading():
    d = Doc(W, H, "load")
    sky(d, W, H, "#7cc8ef", "#e6f7fc")
    cloud(d, 250, 160, 1.1, 0.9)
    cloud(d, 1000, 120, 0.9, 0.85)
    hills_town(d, W, 600)
    cx, cy = 640, 330
    d.add(rect(cx - 260, cy - 70, 520, 140, 70, INK, extra='opacity="0.25"'))
    d.add(rect(cx - 266, cy - 78, 532, 140, 70, CREAM, INK, 4))
    d.add(label(cx, cy - 22, tr("よみこみ中", "Loading"), 64, ORANGE, 900, INK, 9))
    for k in range(3):
        d.add(circle(cx + 190 + k * 26, cy - 12, 8, ORANGE, INK, 2.5))
    sakura(d, cx - 230, cy - 60, 22)
    return d


def black():
    d = Doc(W, H, "kuro")
    d.add(rect(0, 0, W, H, 0, "#000000"))
    return d


def title_button(caption, colour, icon=None):
    frames = []
    for lit in (False, True):
        d = Doc(256, 128, "tb%d" % lit)
        pill_button(d, 128, 64, 236, 100, caption, colour, lit, 40)
        frames.append(d)
    return sheet(frames, 256, 128, 1, 2)


def language_switch():
    """Two frames of 224 x 48: "日本語 | English" with Japanese lit (frame 0)
    or English lit (frame 1). The same picture in both editions: each word
    is written in its own language. Drawn centred on (1150, 44)."""
    frames = []
    for lit in (0, 1):
        d = Doc(224, 48, "ls%d" % lit)
        d.add(rect(4, 6, 216, 38, 19, INK, extra='opacity="0.25"'))
        d.add(rect(2, 2, 216, 38, 19, NAVY, CREAM, 2.5))
        half = 2 + 108 * lit
        d.add(rect(half + 3, 5, 102, 32, 16, d.linear([(0, GOLD_LIGHT), (1, GOLD)]), INK, 1.5))
        for k, word in enumerate(("日本語", "English")):
            colour = INK if k == lit else CREAM
            d.add(label(56 + 108 * k, 21, word, 20, colour, 800))
        frames.append(d)
    return sheet(frames, 224, 48, 1, 2)


def make(picture):
    picture("loading", "qatu/graphic/etc/loading.data", loading(), 5580)
    picture("kuro", "qatu/graphic/etc/kuro.data", black(), 9900)
    picture("bak", "qatu/graphic/etc/bak.data", background(), 5000)
    picture("title-logo-polo1", "qatu/graphic/etc/title-logo-polo1.data", logo_doc("l1", emblem_on=True), 5101)
    picture("title-logo-polo2", "qatu/graphic/etc/title-logo-polo2.data", logo_doc("l2", letters=(0, 1)), 5102)
    picture("title-logo-polo3", "qatu/graphic/etc/title-logo-polo3.data", logo_doc("l3", letters=(2, 3)), 5103)
    picture("title-logo-polopolopolo", "qatu/graphic/etc/title-logo-polopolopolo.data",
            logo_doc("l4", emblem_on=True, letters=(0, 1, 2, 3)), 5104)
    picture("title-logo-mirumeru", "qatu/graphic/etc/title-logo-mirumeru.data", logo_doc("l5", sub=True), 5105)
    picture("title-logo-all", "qatu/graphic/etc/title-logo-all.data",
            logo_doc("l0", emblem_on=True, letters=(0, 1, 2, 3), sub=True), 5100)
    picture("button1-start", "qatu/UI/button/button1-start.data", title_button(tr("はじめから", "New Town"), ORANGE), 5200, 2, 256, 128)
    picture("button1-continue", "qatu/UI/button/button1-continue.data", title_button(tr("つづきから", "Continue"), TEAL),
            5300, 2, 256, 128)
    picture("language-switch", "qatu/UI/button/language-switch.data", language_switch(), 5900, 2, 224, 48)
    picture("button1-exit", "qatu/UI/button/button1-exit.data", title_button(tr("おわる", "Quit"), SAKURA_DARK), 5400, 2, 256, 128)
