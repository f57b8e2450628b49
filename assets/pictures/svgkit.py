"""Drawing kit of the picture sources: palette, SVG documents, frame sheets
and small shape helpers. Used by gen.py and its picture modules."""

import math

import face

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

# The game's own face (see face.py); M PLUS 1 only shows where a character
# is missing from it, which the build reports.
FONT = "'%s', 'M PLUS 1', sans-serif" % face.FAMILY
OUTLINE_UI = 3
OUTLINE_TILE = 2


# The game treats the exact colour (255, 255, 254) as transparent. Every
# picture's blue channel goes through this table, which maps the blue value
# 254 to 253 and keeps every other value: an imperceptible change that makes
# the key colour impossible in opaque pixels (gradients from white to cream
# and anti-aliased edges would otherwise produce it). The table is read in 256
# equal bins, so the value v/255 falls into bin v.
KEY_GUARD_TABLE = " ".join("%.6f" % ((253 if v == 254 else v) / 255.0) for v in range(256))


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
        """The whole document. Its drawing passes through KEY_GUARD, so that
        no opaque pixel comes out in the game's transparent colour key."""
        guard = ('<defs><filter id="key-guard" filterUnits="userSpaceOnUse" x="0" y="0" width="%d" height="%d" '
                 'color-interpolation-filters="sRGB"><feComponentTransfer><feFuncB type="discrete" '
                 'tableValues="%s"/></feComponentTransfer></filter></defs>' % (self.w, self.h, KEY_GUARD_TABLE))
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s\n'
                '<g filter="url(#key-guard)">\n%s\n</g>\n</svg>\n'
                % (self.w, self.h, self.w, self.h, guard, self.inner()))


def _stop(st):
    if len(st) == 2:
        return '<stop offset="%g" stop-color="%s"/>' % st
    return '<stop offset="%g" stop-color="%s" stop-opacity="%g"/>' % st


def sheet(frames, fw, fh, across, down):
    """Lays frame documents into one sheet, left to right then top to bottom.
    Each frame is clipped to its own cell, which it names in data-cell (for
    check_cells.py)."""
    out = Doc(fw * across, fh * down)
    for i, f in enumerate(frames):
        x, y = (i % across) * fw, (i // across) * fh
        out.add('<svg x="%d" y="%d" width="%d" height="%d" viewBox="0 0 %d %d" overflow="hidden" '
                'data-cell="%d,%d">%s</svg>' % (x, y, fw, fh, fw, fh, i % across, i // across, f.inner()))
    return out


# ---- editions -------------------------------------------------------------------

# The edition the pictures are being drawn for: gen.py draws every picture
# for "ja", then again for "en", and keeps an English version of each picture
# whose drawing differs (the pictures with words).
LANGUAGE = "ja"


def tr(japanese, english):
    """The words of a picture in the edition being drawn."""
    return english if LANGUAGE == "en" else japanese


def english():
    """True while the English edition's pictures are drawn."""
    return LANGUAGE == "en"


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
            'text-anchor="%s"%s %s>%s</text>' % (f(x), f(y), FONT, weight, f(size), fill, anchor, st, extra,
                                                 face.require(s)))


def label(cx, cy, s, size, fill, weight=800, stroke=None, sw=0, extra=""):
    """Text centred on (cx, cy): the baseline sits 0.36 em below the centre."""
    return text(cx, cy + size * 0.36, s, size, fill, weight, "middle", stroke, sw, extra)


