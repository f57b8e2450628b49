"""Interface pieces shared by the pictures: buttons, panels, ribbons, arrows.

Every button comes in two looks: normal and lit (the hovered frame). The lit
look keeps the shape and the label as they are, turns the face to a bright
gold and adds a soft glow, so that the change reads at a glance.
"""

import face
from face import fit_size
from svgkit import *  # noqa: F401,F403


def mix(c1, c2, t):
    """Colour between c1 (t = 0) and c2 (t = 1)."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02x%02x%02x" % tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    return mix(c, "#000000", t)


def pill_button(d, cx, cy, w, h, caption, colour, lit, size=40, icon=None):
    """A raised, rounded button centred on (cx, cy), w x h including its rim."""
    x, y = cx - w / 2, cy - h / 2
    r = h / 2 - 4
    face_h = h - 8
    if lit:
        d.add(rect(x - 2, y - 2, w + 4, h + 4, r + 2, GOLD, extra='opacity="0.85" filter="%s"' % d.blur(5)))
    # shadow and rim
    d.add(rect(x + 2, y + 8, w - 4, face_h, r, INK, extra='opacity="0.25"'))
    rim = darken(colour, 0.25)
    d.add(rect(x, y + 6, w, face_h, r, rim, INK, OUTLINE_UI))
    if lit:
        face = d.linear([(0, lighten(GOLD_LIGHT, 0.4)), (0.55, GOLD_LIGHT), (1, GOLD)])
    else:
        face = d.linear([(0, lighten(colour, 0.45)), (0.55, colour), (1, darken(colour, 0.08))])
    d.add(rect(x, y, w, face_h, r, face, INK, OUTLINE_UI))
    # gloss on the upper half
    d.add(rect(x + r * 0.6, y + 5, w - r * 1.2, face_h * 0.36, face_h * 0.18, WHITE, extra='opacity="0.45"'))
    if lit:
        d.add(rect(x + 5, y + 5, w - 10, face_h - 10, r - 5, "none", WHITE, 3, 'opacity="0.9"'))
    tx = cx
    if icon:
        tx = cx + size * 0.45
        icon(d, cx - caption_width(caption, size) / 2 - size * 0.1, y + face_h / 2, size, lit)
    if not icon:  # longer words (English) shrink to keep clear of the rim
        size = fit_size(caption, size, w - 28)
    d.add(label(tx, y + face_h / 2, caption, size, WHITE, 800, INK, 7))


def caption_width(caption, size):
    """Width of a caption set in the game's face."""
    return face.face().width(caption, size)


def round_button(d, cx, cy, r, caption, colour, lit, size=36, icon=None, caption_dy=None):
    """A raised circular button of radius r (its rim included)."""
    if lit:
        d.add(circle(cx, cy, r + 6, GOLD, extra='opacity="0.9" filter="%s"' % d.blur(7)))
    d.add(circle(cx + 3, cy + 7, r - 2, INK, extra='opacity="0.25"'))
    d.add(circle(cx, cy + 4, r - 2, darken(colour, 0.28), INK, OUTLINE_UI))
    if lit:
        face = d.radial([(0, WHITE), (0.5, GOLD_LIGHT), (0.9, GOLD), (1, mix(GOLD, colour, 0.25))],
                        0.42, 0.38, 0.7)
    else:
        face = d.radial([(0, lighten(colour, 0.55)), (0.6, colour), (1, darken(colour, 0.1))],
                        0.4, 0.35, 0.7)
    d.add(circle(cx, cy - 2, r - 4, face, INK, OUTLINE_UI))
    d.add(ellipse(cx - r * 0.18, cy - r * 0.5, r * 0.5, r * 0.22, WHITE, extra='opacity="0.45"'))
    if lit:
        d.add(circle(cx, cy - 2, r - 11, "none", WHITE, 3, 'opacity="0.9"'))
    if caption_dy is None:
        caption_dy = r * 0.42 if icon else 0
    if icon:
        icon(d, cx, cy - r * 0.22, r * 0.5, lit)
    size = fit_size(caption, size, r * 1.6)
    d.add(label(cx, cy - 2 + caption_dy, caption, size, WHITE, 800, INK, 7))


def panel(d, x, y, w, h, r=28, fill=None, border=CREAM, shadow=True, opacity=1.0):
    """A dark window panel with a cream border (white text reads on it)."""
    if shadow:
        d.add(rect(x + 6, y + 10, w, h, r, INK, extra='opacity="0.3" filter="%s"' % d.blur(6)))
    fill = fill or d.linear([(0, NAVY_LIGHT), (0.25, NAVY), (1, NAVY_DARK)])
    d.add(rect(x, y, w, h, r, fill, INK, OUTLINE_UI, 'fill-opacity="%g"' % opacity))
    d.add(rect(x + 6, y + 6, w - 12, h - 12, r - 6, "none", border, 4))
    d.add(rect(x + 11, y + 11, w - 22, h - 22, r - 10, "none", WHITE, 1.2, 'opacity="0.35"'))


def paper(d, x, y, w, h, r=24, fill=PAPER, border=ORANGE, shadow=True):
    """A light card (grey and red text read on it)."""
    if shadow:
        d.add(rect(x + 5, y + 8, w, h, r, INK, extra='opacity="0.22" filter="%s"' % d.blur(6)))
    d.add(rect(x, y, w, h, r, fill, INK, OUTLINE_UI))
    d.add(rect(x + 7, y + 7, w - 14, h - 14, r - 6, "none", border, 3, 'stroke-dasharray="2 9" stroke-linecap="round"'))


def ribbon(d, cx, cy, w, h, caption, colour=ORANGE, size=40):
    """A title ribbon with folded tails."""
    x, y = cx - w / 2, cy - h / 2
    tail = darken(colour, 0.25)
    for s in (-1, 1):
        ex = cx + s * (w / 2 + 36)
        ix = cx + s * (w / 2 - 10)
        d.add(poly([(ix, y + 12), (ex, y + 12), (ex - s * 18, y + 12 + h / 2), (ex, y + h + 12), (ix, y + h + 12)],
                   tail, INK, OUTLINE_UI))
    d.add(rect(x, y, w, h, 10, d.linear([(0, lighten(colour, 0.35)), (1, colour)]), INK, OUTLINE_UI))
    d.add(rect(x + 6, y + 5, w - 12, h - 10, 7, "none", WHITE, 2, 'opacity="0.6" stroke-dasharray="6 5"'))
    d.add(label(cx, cy, caption, fit_size(caption, size, w - 36), WHITE, 800, INK, 7))


def arrow_shape(cx, cy, size, direction):
    """Points of a chunky arrow of the given size pointing up/down/left/right."""
    s = size / 2
    base = [(0, -s), (s, -s * 0.05), (s * 0.42, -s * 0.05), (s * 0.42, s), (-s * 0.42, s), (-s * 0.42, -s * 0.05),
            (-s, -s * 0.05)]
    rot = {"up": (1, 0, 0, 1), "down": (1, 0, 0, -1), "left": (0, 1, -1, 0), "right": (0, -1, 1, 0)}[direction]
    a, b, c, e = rot
    return [(cx + a * px + b * py, cy + c * px + e * py) for px, py in base]


def triangle(cx, cy, size, direction):
    s = size / 2
    if direction == "right":
        return [(cx - s * 0.8, cy - s), (cx + s, cy), (cx - s * 0.8, cy + s)]
    return [(cx + s * 0.8, cy - s), (cx - s, cy), (cx + s * 0.8, cy + s)]


def sakura(d, cx, cy, r, colour=SAKURA, centre=GOLD):
    """A five-petal blossom."""
    for k in range(5):
        a = -math.pi / 2 + k * 2 * math.pi / 5
        px, py = cx + r * 0.55 * math.cos(a), cy + r * 0.55 * math.sin(a)
        d.add(ellipse(px, py, r * 0.42, r * 0.5, colour, INK, max(1.0, r * 0.08),
                      'transform="rotate(%s %s %s)"' % (f(math.degrees(a) + 90), f(px), f(py))))
    d.add(circle(cx, cy, r * 0.22, centre))


def star(cx, cy, r, fill, stroke=None, sw=0, points=5, inner=0.45, extra=""):
    p = []
    for k in range(points * 2):
        a = -math.pi / 2 + k * math.pi / points
        rr = r if k % 2 == 0 else r * inner
        p.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return poly(p, fill, stroke, sw, extra)


def cloud(d, cx, cy, s, opacity=1.0):
    g = '<g opacity="%g">' % opacity
    parts = [ellipse(cx, cy, 70 * s, 26 * s, WHITE),
             circle(cx - 30 * s, cy - 14 * s, 28 * s, WHITE),
             circle(cx + 10 * s, cy - 26 * s, 36 * s, WHITE),
             circle(cx + 44 * s, cy - 8 * s, 24 * s, WHITE)]
    d.add(g + "".join(parts) + "</g>")


def house(d, x, y, w, h, wall, roof, roof_h=None, door=True):
    """A little front-view house with its bottom-left at (x, y)."""
    roof_h = roof_h or h * 0.6
    d.add(rect(x, y - h, w, h, 3, wall, INK, 2.5))
    d.add(poly([(x - w * 0.12, y - h), (x + w / 2, y - h - roof_h), (x + w * 1.12, y - h)], roof, INK, 2.5))
    win = min(w, h) * 0.28
    d.add(rect(x + w * 0.18, y - h * 0.75, win, win, 2, SKY, INK, 2))
    if door:
        d.add(rect(x + w * 0.6, y - h * 0.55, w * 0.24, h * 0.55, 2, darken(wall, 0.35), INK, 2))
    else:
        d.add(rect(x + w * 0.58, y - h * 0.75, win, win, 2, SKY, INK, 2))


def tree(d, x, y, s, blossom=False):
    d.add(rect(x - 5 * s, y - 30 * s, 10 * s, 30 * s, 2, "#9b6a43", INK, 2))
    col = SAKURA if blossom else LEAF
    dark = SAKURA_DARK if blossom else LEAF_DARK
    d.add(circle(x, y - 50 * s, 28 * s, col, INK, 2.5))
    d.add(circle(x - 16 * s, y - 38 * s, 18 * s, col, INK, 2.5))
    d.add(circle(x + 17 * s, y - 40 * s, 18 * s, col, INK, 2.5))
    d.add(circle(x, y - 42 * s, 22 * s, col))
    d.add(circle(x - 8 * s, y - 60 * s, 9 * s, WHITE, extra='opacity="0.35"'))
    d.add(circle(x + 10 * s, y - 36 * s, 6 * s, dark, extra='opacity="0.6"'))
