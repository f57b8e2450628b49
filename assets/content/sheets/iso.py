"""A small isometric drawing kit for the building sheets.

A frame is 256 x 512. The ground diamond fills the bottom 128 rows, with its
centre at (128, 448). A point of the tile is given as (u, v, h): u runs
towards the lower right corner, v towards the lower left, both from -0.5 to
0.5 across the tile, and h is the height in pixels above the ground.

Light comes from the upper left: tops are lightest, faces turned to the
lower left are mid, faces turned to the lower right are darkest. Every shape
has a 2 px outline in INK.
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                                "pictures"))
import face as game_face  # noqa: E402  (the game's face: its name and its widths)

INK = "#3b3049"
FONT = "'%s', 'M PLUS 1', sans-serif" % game_face.FAMILY
CX, CY = 128.0, 448.0


def P(u, v, h=0.0):
    return (CX + (u - v) * 128.0, CY + (u + v) * 64.0 - h)


def fmt(v):
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def pts(points):
    return " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points)


def shade(hex_colour, factor):
    """The colour made darker (factor < 1) or lighter (factor > 1)."""
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    if factor <= 1:
        r, g, b = (int(c * factor) for c in (r, g, b))
    else:
        t = factor - 1
        r, g, b = (int(c + (255 - c) * t) for c in (r, g, b))
    return "#%02x%02x%02x" % (r, g, b)


class Frame:
    """The SVG parts of one 256 x 512 frame, drawn in order (back to front)."""

    def __init__(self, ident):
        self.ident = ident
        self.parts = []
        self.defs = []
        self.count = 0
        self._ground = None

    def uid(self, kind):
        self.count += 1
        return "%s-%s%d" % (self.ident, kind, self.count)

    def gradient(self, stops, x1=0, y1=0, x2=1, y2=1):
        gid = self.uid("g")
        s = "".join('<stop offset="%s" stop-color="%s"/>' % (fmt(o), c) for o, c in stops)
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                         % (gid, fmt(x1), fmt(y1), fmt(x2), fmt(y2), s))
        return "url(#%s)" % gid

    def ground_clip(self):
        """A clip to the tile's own ground diamond: shadows fall on this
        tile's lawn and never over a neighbour."""
        if self._ground is None:
            self._ground = self.uid("ground")
            self.defs.append('<clipPath id="%s"><polygon points="%s"/></clipPath>'
                             % (self._ground, pts([P(-0.5, -0.5), P(0.5, -0.5), P(0.5, 0.5), P(-0.5, 0.5)])))
        return ' clip-path="url(#%s)"' % self._ground

    def poly(self, points, fill, stroke=INK, sw=2, extra=""):
        st = ' stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (stroke, sw) if stroke else ""
        self.parts.append('<polygon points="%s" fill="%s"%s%s/>' % (pts(points), fill, st, extra))

    def line(self, a, b, colour=INK, sw=2, extra=""):
        self.parts.append('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s" '
                          'stroke-linecap="round"%s/>' % (fmt(a[0]), fmt(a[1]), fmt(b[0]), fmt(b[1]),
                                                          colour, sw, extra))

    def circle(self, x, y, r, fill, stroke=INK, sw=2):
        st = ' stroke="%s" stroke-width="%s"' % (stroke, sw) if stroke else ""
        self.parts.append('<circle cx="%s" cy="%s" r="%s" fill="%s"%s/>' % (fmt(x), fmt(y), fmt(r), fill, st))

    def ellipse(self, x, y, rx, ry, fill, stroke=INK, sw=2, extra=""):
        st = ' stroke="%s" stroke-width="%s"' % (stroke, sw) if stroke else ""
        self.parts.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s%s/>'
                          % (fmt(x), fmt(y), fmt(rx), fmt(ry), fill, st, extra))

    def text(self, x, y, s, size, fill, stroke=None, sw=0, transform=None):
        st = ' stroke="%s" stroke-width="%s" paint-order="stroke"' % (stroke, sw) if stroke else ""
        tr = ' transform="%s"' % transform if transform else ""
        self.parts.append('<text x="%s" y="%s" font-family="%s" font-weight="800" font-size="%s" '
                          'text-anchor="middle" fill="%s"%s%s>%s</text>'
                          % (fmt(x), fmt(y), FONT, fmt(size), fill, st, tr, game_face.require(s)))

    def svg_group(self, col, row, cell_clip):
        """The frame placed in its cell of the sheet and clipped to it, so
        that nothing of it reaches a neighbouring frame."""
        return ('<g transform="translate(%d,%d)" data-cell="%d,%d"><g clip-path="url(#%s)">%s</g></g>'
                % (col * 256, row * 512, col, row, cell_clip, "".join(self.parts)))


# ---- ground -------------------------------------------------------------------

def grass(fr, paved=None):
    """The lawn diamond every building stands on (the grass tile's colours);
    `paved` puts a square of pavement of that colour in the middle."""
    body = [P(-0.5, -0.5), P(0.5, -0.5), P(0.5, 0.5), P(-0.5, 0.5)]
    body = [(x + dx, y + dy) for (x, y), (dx, dy) in zip(body, [(0, 1), (-1, 0), (0, -1), (1, 0)])]
    fill = fr.gradient([(0, "#b3e487"), (0.55, "#92d268"), (1, "#74b852")])
    fr.poly(body, fill, stroke=None)
    l, t, r, b = P(-0.5, 0.5), P(-0.5, -0.5), P(0.5, -0.5), P(0.5, 0.5)
    fr.parts.append('<polyline points="%s" fill="none" stroke="#d4f2ae" stroke-width="3" stroke-linejoin="round"/>'
                    % pts([(l[0] + 3, l[1]), (t[0], t[1] + 2.5), (r[0] - 3, r[1])]))
    fr.parts.append('<polyline points="%s" fill="none" stroke="#5f9e48" stroke-width="3" stroke-linejoin="round"/>'
                    % pts([(l[0] + 3, l[1]), (b[0], b[1] - 2.5), (r[0] - 3, r[1])]))
    # the grass tile's tufts and flowers, at the same places
    for dx, dy in [(-60, -6), (-22, -30), (20, 18), (54, -12), (-8, 34), (-84, 8), (84, 6), (30, -34)]:
        x, y = CX + dx, CY + dy
        fr.parts.append('<path d="M%s,%s l-4,-7 M%s,%s l0,-9 M%s,%s l4,-7" fill="none" stroke="#5f9e48" '
                        'stroke-width="2" stroke-linecap="round"/>' % (fmt(x - 2), fmt(y), fmt(x), fmt(y), fmt(x + 2), fmt(y)))
    for dx, dy, colour in [(-40, 14, "#ffffff"), (44, 24, "#ffe27a"), (8, -18, "#ffc1d6")]:
        x, y = CX + dx, CY + dy
        for k in range(5):
            ang = k * 2 * math.pi / 5
            fr.circle(x + 3 * math.cos(ang), y + 2 * math.sin(ang), 2.2, colour, stroke=None)
        fr.circle(x, y, 1.6, "#f5a142", stroke=None)
    if paved:
        flat(fr, -0.4, 0.4, -0.4, 0.4, paved)


def flat(fr, u0, u1, v0, v1, colour, stroke=None):
    fr.poly([P(u0, v0), P(u1, v0), P(u1, v1), P(u0, v1)], colour, stroke=stroke, sw=2 if stroke else 0)


def shadow(fr, u0, u1, v0, v1, h):
    """A soft shadow falling to the lower right of a block of height h."""
    k = min(h, 160) / 400.0
    fr.poly([P(u1, v0), P(u1 + k, v0 + k * 0.2), P(u1 + k, v1 + k), P(u0 + k * 0.2, v1 + k), P(u0, v1)],
            INK, stroke=None, extra=' opacity="0.18"' + fr.ground_clip())


# ---- blocks -------------------------------------------------------------------

MATERIALS = {
    # name: (wall colour, window colour)
    "wood": ("#c98f5a", "#8fd3f4"),
    "plaster": ("#fff6e0", "#8fd3f4"),
    "concrete": ("#c3cbd6", "#8fd3f4"),
    "grey": ("#9aa7b8", "#d8f1fb"),
    "brick": ("#d9826a", "#8fd3f4"),
    "cream": ("#f1e2bd", "#8fd3f4"),
    "white": ("#ffffff", "#8fd3f4"),
    "glass": ("#7fc3e8", "#d8f1fb"),
    "teal": ("#7cc9bd", "#d8f1fb"),
    "pink": ("#f7c7d6", "#8fd3f4"),
}


def windows_on_face(fr, base_a, base_b, h0, h1, rows, cols, colour, inset=0.18, tall=0.5):
    """Windows in a grid on the face between ground points base_a and base_b."""
    if rows <= 0 or cols <= 0:
        return
    (ua, va), (ub, vb) = base_a, base_b
    step_h = (h1 - h0) / rows
    for r in range(rows):
        hb = h0 + step_h * (r + 0.5 - tall / 2)
        ht = h0 + step_h * (r + 0.5 + tall / 2)
        for c in range(cols):
            t0 = (c + inset) / cols
            t1 = (c + 1 - inset) / cols
            a = (ua + (ub - ua) * t0, va + (vb - va) * t0)
            b = (ua + (ub - ua) * t1, va + (vb - va) * t1)
            quad = [P(a[0], a[1], hb), P(b[0], b[1], hb), P(b[0], b[1], ht), P(a[0], a[1], ht)]
            fr.poly(quad, colour, sw=1.5)
            g = P(a[0] + (b[0] - a[0]) * 0.2, a[1] + (b[1] - a[1]) * 0.2, ht - (ht - hb) * 0.25)
            fr.circle(g[0], g[1], 1.6, "#ffffff", stroke=None)


def block(fr, u0, u1, v0, v1, h, material="plaster", roof="flat", rows=0, cols=(0, 0),
          roof_colour="#f5a142", roof_h=None, h0=0.0, band=None, door=False, glass_grid=False):
    """A box on the ground (or standing on h0) with windows and a roof.
    cols gives the window columns on the left face (along u) and the right
    face (along v)."""
    wall, win = MATERIALS[material]
    top = h0 + h
    if h0 == 0:
        shadow(fr, u0, u1, v0, v1, h)
    left = [P(u0, v1, h0), P(u1, v1, h0), P(u1, v1, top), P(u0, v1, top)]
    right = [P(u1, v1, h0), P(u1, v0, h0), P(u1, v0, top), P(u1, v1, top)]
    fr.poly(left, fr.gradient([(0, shade(wall, 0.97)), (1, shade(wall, 0.85))], 0, 0, 1, 0))
    fr.poly(right, fr.gradient([(0, shade(wall, 0.78)), (1, shade(wall, 0.68))], 0, 0, 1, 0))
    if glass_grid:
        for t in range(1, 6):
            a = u0 + (u1 - u0) * t / 6
            fr.line(P(a, v1, h0), P(a, v1, top), "#ffffff", 1.5, ' opacity="0.8"')
            b = v1 + (v0 - v1) * t / 6
            fr.line(P(u1, b, h0), P(u1, b, top), "#d8f1fb", 1.5, ' opacity="0.7"')
        n = max(2, int(h // 18))
        for k in range(1, n):
            hh = h0 + h * k / n
            fr.line(P(u0, v1, hh), P(u1, v1, hh), "#ffffff", 1.2, ' opacity="0.7"')
            fr.line(P(u1, v1, hh), P(u1, v0, hh), "#d8f1fb", 1.2, ' opacity="0.6"')
        fr.line(P(u0 + 0.02, v1, top - 6), P(u0 + (u1 - u0) * 0.35, v1, h0 + 8), "#ffffff", 3, ' opacity="0.5"')
    else:
        windows_on_face(fr, (u0, v1), (u1, v1), h0, top, rows, cols[0], win)
        windows_on_face(fr, (u1, v1), (u1, v0), h0, top, rows, cols[1], shade(win, 0.85))
    if band:
        colour, hb, ht = band
        fr.poly([P(u0, v1, h0 + hb), P(u1, v1, h0 + hb), P(u1, v1, h0 + ht), P(u0, v1, h0 + ht)], colour)
        fr.poly([P(u1, v1, h0 + hb), P(u1, v0, h0 + hb), P(u1, v0, h0 + ht), P(u1, v1, h0 + ht)],
                shade(colour, 0.75))
    if door:
        m = (u0 + u1) / 2
        w = min(0.06, (u1 - u0) / 6)
        fr.poly([P(m - w, v1, h0), P(m + w, v1, h0), P(m + w, v1, h0 + 20), P(m - w, v1, h0 + 20)], "#8a5a3c", sw=1.5)
    roof_on(fr, u0, u1, v0, v1, top, roof, roof_colour, roof_h, wall)


def roof_on(fr, u0, u1, v0, v1, top, roof, colour, roof_h, wall):
    if roof == "flat":
        fr.poly([P(u0, v0, top), P(u1, v0, top), P(u1, v1, top), P(u0, v1, top)],
                fr.gradient([(0, shade(wall, 1.15)), (1, shade(wall, 0.95))]))
        e = 0.025
        fr.poly([P(u0 + e, v0 + e, top), P(u1 - e, v0 + e, top), P(u1 - e, v1 - e, top), P(u0 + e, v1 - e, top)],
                shade(wall, 0.9), sw=1)
        return
    rh = roof_h if roof_h is not None else 30
    o = 0.03  # eaves
    if roof == "gable_u":  # ridge along u
        mv = (v0 + v1) / 2
        fr.poly([P(u0 - o, v0 - o, top), P(u0 - o, mv, top + rh), P(u1 + o, mv, top + rh), P(u1 + o, v0 - o, top)],
                shade(colour, 0.9))
        fr.poly([P(u1, v0, top), P(u1, v1, top), P(u1, mv, top + rh)],
                fr.gradient([(0, shade(wall, 0.8)), (1, shade(wall, 0.7))]))
        fr.poly([P(u0 - o, v1 + o, top), P(u1 + o, v1 + o, top), P(u1 + o, mv, top + rh), P(u0 - o, mv, top + rh)],
                fr.gradient([(0, shade(colour, 1.1)), (1, shade(colour, 0.9))]))
        for k in range(1, 4):
            t = k / 4
            a = P(u0 - o, v1 + o + (mv - v1 - o) * t, top + rh * t)
            b = P(u1 + o, v1 + o + (mv - v1 - o) * t, top + rh * t)
            fr.line(a, b, shade(colour, 0.75), 1.2)
    elif roof == "gable_v":  # ridge along v
        mu = (u0 + u1) / 2
        fr.poly([P(u0 - o, v0 - o, top), P(mu, v0 - o, top + rh), P(mu, v1 + o, top + rh), P(u0 - o, v1 + o, top)],
                fr.gradient([(0, shade(colour, 1.1)), (1, shade(colour, 0.95))]))
        fr.poly([P(u0, v1, top), P(u1, v1, top), P(mu, v1, top + rh)],
                fr.gradient([(0, shade(wall, 0.95)), (1, shade(wall, 0.85))]))
        fr.poly([P(u1 + o, v0 - o, top), P(mu, v0 - o, top + rh), P(mu, v1 + o, top + rh), P(u1 + o, v1 + o, top)],
                fr.gradient([(0, shade(colour, 0.8)), (1, shade(colour, 0.68))]))
        for k in range(1, 4):
            t = k / 4
            a = P(u1 + o + (mu - u1 - o) * t, v0 - o, top + rh * t)
            b = P(u1 + o + (mu - u1 - o) * t, v1 + o, top + rh * t)
            fr.line(a, b, shade(colour, 0.6), 1.2)
    elif roof == "hip":
        mu, mv = (u0 + u1) / 2, (v0 + v1) / 2
        apex = P(mu, mv, top + rh)
        fr.poly([P(u0 - o, v1 + o, top), P(u1 + o, v1 + o, top), apex],
                fr.gradient([(0, shade(colour, 1.05)), (1, shade(colour, 0.92))]))
        fr.poly([P(u1 + o, v1 + o, top), P(u1 + o, v0 - o, top), apex], shade(colour, 0.75))


def tree(fr, u, v, size=1.0, colour="#7cc95a", blossom=False):
    x, y = P(u, v)
    s = size
    fr.ellipse(x + 8 * s, y + 2, 16 * s, 6 * s, INK, stroke=None, extra=' opacity="0.18"' + fr.ground_clip())
    fr.poly([(x - 3 * s, y), (x + 3 * s, y), (x + 2 * s, y - 22 * s), (x - 2 * s, y - 22 * s)], "#8a5a3c", sw=1.5)
    leaf = "#f7a8c4" if blossom else colour
    fr.circle(x, y - 34 * s, 17 * s, fr.gradient([(0, shade(leaf, 1.2)), (1, shade(leaf, 0.8))]))
    fr.circle(x - 9 * s, y - 26 * s, 10 * s, shade(leaf, 1.05))
    fr.circle(x + 9 * s, y - 27 * s, 10 * s, shade(leaf, 0.88))


def sign(fr, u, v, h, label, colour="#e8605a", face="u", size=18, width=0.2):
    """A signboard on the left face (face 'u') or the right face, its text
    painted along the face in the game's face. The plate spans u (or v)
    +- width; its text must fit it with a margin at the size asked for,
    or the drawing stops with the sign's name."""
    if face == "u":
        a, b = P(u - width, v, h), P(u + width, v, h)
        c, d = P(u + width, v, h + size + 8), P(u - width, v, h + size + 8)
    else:
        a, b = P(u, v + width, h), P(u, v - width, h)
        c, d = P(u, v - width, h + size + 8), P(u, v + width, h + size + 8)
    fr.poly([a, b, c, d], colour)
    room = abs(b[0] - a[0]) - 2 * SIGN_MARGIN
    if label in SIGN_WORDS:  # the English edition's word, as large as its plate allows
        label = SIGN_WORDS[label]
        size = game_face.fit_size(label, size, room - 0.5)
    need = face_width(label, size)
    if need > room:
        raise ValueError("sign %r: %.1f px of text on a plate with room for %.1f px" % (label, need, room))
    mx = (a[0] + c[0]) / 2
    my = (a[1] + c[1]) / 2
    slope = 26.565 if face == "u" else -26.565
    # skewed, not rotated: the letters stand upright on the wall like paint
    fr.text(0, size * 0.36, label, size, "#ffffff",
            transform="translate(%s %s) skewY(%s)" % (fmt(mx), fmt(my), fmt(slope)))


SIGN_MARGIN = 4  # px of plate left free at each end of a sign's text
# The words painted instead of the Japanese ones (the English edition's
# sheets; empty for the Japanese).
SIGN_WORDS = {}


def face_width(text, size):
    return game_face.face().width(text, size)
