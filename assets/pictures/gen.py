#!/usr/bin/env python3
"""Writes the SVG sources of the game's pictures.

Every picture (and every frame sheet) is written as one SVG file into svg/
beside this script, and manifest.tsv lists, per SVG, the picture file it
becomes in the game folder and its pixel size. build.sh rasterises the SVGs;
it does not run this script. After changing a drawing here, run

    python3 assets/pictures/gen.py

and commit the changed SVGs with it. The output is deterministic: the same
script writes the same bytes, and files whose content did not change are not
touched (their times stay, so the build skips them).

The look is described in STYLE.md.
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SVG_DIR = os.path.join(HERE, "svg")

# ---- palette (see STYLE.md) ---------------------------------------------------
INK = "#3b3049"          # outlines and dark text
INK_SOFT = "#5b4f6b"
CREAM = "#fff6e0"
CREAM_DARK = "#f1e2bd"
PAPER = "#fffdf6"
ORANGE = "#f5a142"
ORANGE_DARK = "#d9792a"
GOLD = "#ffd45a"
GOLD_LIGHT = "#fff2a8"
SAKURA = "#f7a8c4"
SAKURA_DARK = "#e07aa0"
LEAF = "#7cc95a"
LEAF_DARK = "#4f9a3c"
SKY = "#8fd3f4"
SKY_LIGHT = "#d8f1fb"
NAVY = "#2e4f74"
NAVY_DARK = "#213a57"
NAVY_LIGHT = "#41688f"
TEAL = "#2f9c8c"
TEAL_DARK = "#1f7467"
RED = "#e8605a"
RED_DARK = "#b9413f"
WHITE = "#ffffff"

FONT = "'M PLUS Rounded 1c', 'M PLUS 1', sans-serif"
OUTLINE_UI = 3
OUTLINE_TILE = 2


class Doc:
    """One SVG document: its size, its <defs> and its drawing."""

    def __init__(self, w, h, prefix="p"):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.prefix = prefix
        self.count = 0

    def uid(self, kind):
        self.count += 1
        return "%s-%s%d" % (self.prefix, kind, self.count)

    def add(self, *parts):
        self.body.extend(parts)

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        """A linear gradient over the bounding box; stops: [(offset, colour[, opacity])]."""
        gid = self.uid("lg")
        s = "".join(_stop(st) for st in stops)
        self.defs.append('<linearGradient id="%s" x1="%g" y1="%g" x2="%g" y2="%g">%s</linearGradient>'
                         % (gid, x1, y1, x2, y2, s))
        return "url(#%s)" % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        gid = self.uid("rg")
        s = "".join(_stop(st) for st in stops)
        f = ""
        if fx is not None:
            f = ' fx="%g" fy="%g"' % (fx, fy)
        self.defs.append('<radialGradient id="%s" cx="%g" cy="%g" r="%g"%s>%s</radialGradient>'
                         % (gid, cx, cy, r, f, s))
        return "url(#%s)" % gid

    def blur(self, sd):
        fid = self.uid("bl")
        self.defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                         '<feGaussianBlur stdDeviation="%g"/></filter>' % (fid, sd))
        return "url(#%s)" % fid

    def clip(self, shape):
        cid = self.uid("cp")
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, shape))
        return "url(#%s)" % cid

    def inner(self):
        d = "<defs>%s</defs>" % "".join(self.defs) if self.defs else ""
        return d + "\n".join(self.body)

    def svg(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s\n</svg>\n'
                % (self.w, self.h, self.w, self.h, self.inner()))


def _stop(st):
    if len(st) == 2:
        return '<stop offset="%g" stop-color="%s"/>' % st
    return '<stop offset="%g" stop-color="%s" stop-opacity="%g"/>' % st


def sheet(frames, fw, fh, across, down):
    """Lays frame documents into one sheet, left to right then top to bottom.
    Each frame is clipped to its own cell."""
    out = Doc(fw * across, fh * down)
    for i, f in enumerate(frames):
        x, y = (i % across) * fw, (i // across) * fh
        out.add('<svg x="%d" y="%d" width="%d" height="%d" viewBox="0 0 %d %d" overflow="hidden">%s</svg>'
                % (x, y, fw, fh, fw, fh, f.inner()))
    return out


# ---- small drawing helpers ----------------------------------------------------

def f(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def pts(points):
    return " ".join("%s,%s" % (f(x), f(y)) for x, y in points)


def poly(points, fill, stroke=None, sw=0, extra=""):
    s = ' stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (stroke, f(sw)) if stroke else ""
    return '<polygon points="%s" fill="%s"%s %s/>' % (pts(points), fill, s, extra)


def path(d, fill, stroke=None, sw=0, extra=""):
    s = (' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"'
         % (stroke, f(sw))) if stroke else ""
    return '<path d="%s" fill="%s"%s %s/>' % (d, fill, s, extra)


def rect(x, y, w, h, rx, fill, stroke=None, sw=0, extra=""):
    s = ' stroke="%s" stroke-width="%s"' % (stroke, f(sw)) if stroke else ""
    return ('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"%s %s/>'
            % (f(x), f(y), f(w), f(h), f(rx), fill, s, extra))


def circle(cx, cy, r, fill, stroke=None, sw=0, extra=""):
    s = ' stroke="%s" stroke-width="%s"' % (stroke, f(sw)) if stroke else ""
    return '<circle cx="%s" cy="%s" r="%s" fill="%s"%s %s/>' % (f(cx), f(cy), f(r), fill, s, extra)


def ellipse(cx, cy, rx, ry, fill, stroke=None, sw=0, extra=""):
    s = ' stroke="%s" stroke-width="%s"' % (stroke, f(sw)) if stroke else ""
    return ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s %s/>'
            % (f(cx), f(cy), f(rx), f(ry), fill, s, extra))


def text(x, y, s, size, fill, weight=800, anchor="middle", stroke=None, sw=0, extra=""):
    """Text with its baseline at y. A stroke is painted under the fill."""
    st = ""
    if stroke:
        st = (' stroke="%s" stroke-width="%s" stroke-linejoin="round" paint-order="stroke"'
              % (stroke, f(sw)))
    return ('<text x="%s" y="%s" font-family="%s" font-weight="%d" font-size="%s" fill="%s" '
            'text-anchor="%s"%s %s>%s</text>' % (f(x), f(y), FONT, weight, f(size), fill, anchor, st, extra, s))


def label(cx, cy, s, size, fill, weight=800, stroke=None, sw=0, extra=""):
    """Text centred on (cx, cy): the baseline sits 0.36 em below the centre."""
    return text(cx, cy + size * 0.36, s, size, fill, weight, "middle", stroke, sw, extra)


# ---- the pictures -------------------------------------------------------------

PICTURES = []  # (svg name, target path in the game folder, width, height, Doc)


def picture(name, target, doc):
    PICTURES.append((name, target, doc.w, doc.h, doc))


def grass_diamond(d, cx=128, top=384, w=256, h=128):
    """The ground diamond of a tile: light from the upper left, a soft bevel on
    the lower edges so that the tile grid reads, a few tufts."""
    hw, hh = w / 2, h / 2
    cy = top + hh
    body = [(cx, top + 1), (cx + hw - 1, cy), (cx, top + h - 1), (cx - hw + 1, cy)]
    fill = d.linear([(0, "#b3e487"), (0.55, "#92d268"), (1, "#74b852")], 0, 0, 1, 1)
    d.add(poly(body, fill))
    # lit upper edges, shaded lower edges
    d.add(path("M%s,%s L%s,%s L%s,%s" % (f(cx - hw + 3), f(cy), f(cx), f(top + 2.5), f(cx + hw - 3), f(cy)),
               "none", "#d4f2ae", 3))
    d.add(path("M%s,%s L%s,%s L%s,%s" % (f(cx - hw + 3), f(cy), f(cx), f(top + h - 2.5), f(cx + hw - 3), f(cy)),
               "none", "#5f9e48", 3))
    # tufts and a few flowers, at fixed places
    tufts = [(-60, -6), (-22, -30), (20, 18), (54, -12), (-8, 34), (-84, 8), (84, 6), (30, -34)]
    for dx, dy in tufts:
        x, y = cx + dx, cy + dy
        d.add(path("M%s,%s l-4,-7 M%s,%s l0,-9 M%s,%s l4,-7"
                   % (f(x - 2), f(y), f(x), f(y), f(x + 2), f(y)), "none", "#5f9e48", 2))
    for dx, dy, col in [(-40, 14, "#ffffff"), (44, 24, "#ffe27a"), (8, -18, "#ffc1d6")]:
        x, y = cx + dx, cy + dy
        for a in range(5):
            ang = a * 2 * math.pi / 5
            d.add(circle(x + 3 * math.cos(ang), y + 2 * math.sin(ang), 2.2, col))
        d.add(circle(x, y, 1.6, "#f5a142"))


def make_grass():
    d = Doc(256, 512, "grass")
    grass_diamond(d)
    picture("grass", "qatu/graphic/build/grass.data", d)


def write_all():
    os.makedirs(SVG_DIR, exist_ok=True)
    names = set()
    lines = []
    changed = 0
    for name, target, w, h, doc in PICTURES:
        assert name not in names, name
        names.add(name)
        data = doc.svg()
        p = os.path.join(SVG_DIR, name + ".svg")
        old = None
        if os.path.exists(p):
            with open(p, encoding="utf-8") as fh:
                old = fh.read()
        if old != data:
            with open(p, "w", encoding="utf-8") as fh:
                fh.write(data)
            changed += 1
        lines.append("%s.svg\t%s\t%d\t%d\n" % (name, target, w, h))
    # drop SVGs of pictures that are no longer made
    for fn in sorted(os.listdir(SVG_DIR)):
        if fn.endswith(".svg") and fn[:-4] not in names:
            os.remove(os.path.join(SVG_DIR, fn))
    manifest = "".join(lines)
    mp = os.path.join(HERE, "manifest.tsv")
    old = open(mp, encoding="utf-8").read() if os.path.exists(mp) else None
    if old != manifest:
        with open(mp, "w", encoding="utf-8") as fh:
            fh.write(manifest)
    print("%d pictures, %d SVGs rewritten" % (len(PICTURES), changed))


def main():
    make_grass()
    write_all()


if __name__ == "__main__":
    sys.exit(main())
