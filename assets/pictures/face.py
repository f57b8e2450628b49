"""The game's face, as the picture sources need it: its family name for SVG
text, where the font file lies, which characters it has and how wide a text
set in it is. Reads the TrueType tables itself (cmap, hmtx), so that it
needs nothing beyond python3.

    python3 face.py TEXT [SIZE]     prints the text's width in pixels
"""

import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# Left in build/fonts by scripts/fetch_font.sh; assets/fontconfig/fonts.conf
# shows the same folder to rsvg-convert.
FACE_FILE = os.path.join(ROOT, "build", "fonts", "MPLUSRounded1c-Medium.ttf")
FAMILY = "Rounded Mplus 1c"

# Synthetic emboldening (fontconfig's answer to a bold request on a Medium
# face) widens each glyph a little; measured widths include this allowance.
BOLD_EXTRA_EM = 0.04


class Face:
    def __init__(self, path=FACE_FILE):
        with open(path, "rb") as fp:
            self.data = fp.read()
        self.tables = self._tables()
        self.units = struct.unpack(">H", self._table("head")[18:20])[0]
        n_long = struct.unpack(">H", self._table("hhea")[34:36])[0]
        hmtx = self._table("hmtx")
        self.advances = [struct.unpack(">H", hmtx[4 * k:4 * k + 2])[0] for k in range(n_long)]
        self.cmap = self._cmap()

    def _tables(self):
        count = struct.unpack(">H", self.data[4:6])[0]
        out = {}
        for k in range(count):
            tag, _sum, off, length = struct.unpack(">4sIII", self.data[12 + 16 * k:28 + 16 * k])
            out[tag.decode("latin-1")] = (off, length)
        return out

    def _table(self, tag):
        off, length = self.tables[tag]
        return self.data[off:off + length]

    def _cmap(self):
        cmap = self._table("cmap")
        count = struct.unpack(">H", cmap[2:4])[0]
        best = None
        for k in range(count):
            pid, eid, off = struct.unpack(">HHI", cmap[4 + 8 * k:12 + 8 * k])
            fmt = struct.unpack(">H", cmap[off:off + 2])[0]
            if (pid, eid, fmt) in ((3, 10, 12), (0, 4, 12)):
                best = (fmt, off)
            elif best is None and (pid, eid, fmt) in ((3, 1, 4), (0, 3, 4)):
                best = (fmt, off)
        if best is None:
            raise ValueError("the face has no Unicode character map")
        fmt, off = best
        out = {}
        if fmt == 12:
            groups = struct.unpack(">I", cmap[off + 12:off + 16])[0]
            for g in range(groups):
                start, end, glyph = struct.unpack(">III", cmap[off + 16 + 12 * g:off + 28 + 12 * g])
                for c in range(start, end + 1):
                    out[c] = glyph + c - start
            return out
        segs = struct.unpack(">H", cmap[off + 6:off + 8])[0] // 2
        ends = struct.unpack(">%dH" % segs, cmap[off + 14:off + 14 + 2 * segs])
        p = off + 16 + 2 * segs
        starts = struct.unpack(">%dH" % segs, cmap[p:p + 2 * segs])
        deltas = struct.unpack(">%dh" % segs, cmap[p + 2 * segs:p + 4 * segs])
        range_at = p + 6 * segs
        ranges = struct.unpack(">%dH" % segs, cmap[p + 6 * segs:p + 8 * segs])
        for s in range(segs):
            for c in range(starts[s], ends[s] + 1):
                if c == 0xFFFF:
                    continue
                if ranges[s] == 0:
                    glyph = (c + deltas[s]) & 0xFFFF
                else:
                    q = range_at + 2 * s + ranges[s] + 2 * (c - starts[s])
                    glyph = struct.unpack(">H", cmap[q:q + 2])[0]
                    if glyph:
                        glyph = (glyph + deltas[s]) & 0xFFFF
                if glyph:
                    out[c] = glyph
        return out

    def has(self, ch):
        return ord(ch) in self.cmap

    def missing(self, text):
        """The characters of text that the face cannot draw."""
        return sorted({ch for ch in text if not ch.isspace() and not self.has(ch)})

    def width(self, text, size, bold=True):
        """Advance width of text in pixels at font size `size`."""
        total = 0.0
        for ch in text:
            glyph = self.cmap.get(ord(ch), 0)
            adv = self.advances[min(glyph, len(self.advances) - 1)]
            total += adv / self.units + (BOLD_EXTRA_EM if bold else 0.0)
        return total * size


_face = None


def face():
    """The game's face, read once. Fails with a clear message when the face
    has not been fetched."""
    global _face
    if _face is None:
        if not os.path.exists(FACE_FILE):
            raise SystemExit("pictures: %s is missing (scripts/setup.sh fetches it)" % FACE_FILE)
        _face = Face()
    return _face


def require(text):
    """text, after making sure the game's face can draw every character of
    it (a missing one would come out in another face, or as a box)."""
    gone = face().missing(text)
    if gone:
        raise ValueError("the game's face has no %s (in %r)" % (", ".join("U+%04X" % ord(c) for c in gone), text))
    return text


def fit_size(text, size, room, bold=True):
    """The largest font size up to `size` at which text is at most `room`
    pixels wide."""
    w = face().width(text, size, bold)
    return size if w <= room else size * room / w


if __name__ == "__main__":
    size = float(sys.argv[2]) if len(sys.argv) > 2 else 1.0
    print("%.2f" % face().width(sys.argv[1], size))
