#!/usr/bin/env python3
"""Builds a contact sheet PNG of the built pictures, one cell per frame with
its graphic ID, file name and size, on a checkerboard that shows transparency.

    tools/contact_sheet/contact_sheet.py GAME_DIR OUT.png [FIRST_ID LAST_ID] [--cell W H] [--across N]

Reads assets/pictures/manifest.tsv for the list of pictures and their frames;
needs only python3 and rsvg-convert.
"""

import argparse
import base64
import os
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MANIFEST = os.path.join(ROOT, "assets", "pictures", "manifest.tsv")


def frames_of(game_dir, first, last):
    with open(MANIFEST, encoding="utf-8") as fp:
        for line in fp:
            parts = line.rstrip("\n").split("\t")
            if len(parts) < 8:
                continue
            _svg, target, w, h, first_id, total, fw, fh = parts[:8]
            w, h, first_id, total, fw, fh = map(int, (w, h, first_id, total, fw, fh))
            across = w // fw
            for k in range(total):
                gid = first_id + k
                if first <= gid <= last:
                    yield gid, os.path.join(game_dir, target), (k % across) * fw, (k // across) * fh, fw, fh, w, h


def picture_ref(path, defs, ids):
    """The id of the picture's one inlined copy in <defs> (rsvg-convert reads
    linked files only from below the SVG's own folder). Every frame of the
    picture refers to that copy: a sheet inlined once per frame makes the
    document too large for rsvg-convert to read."""
    if path not in ids:
        ids[path] = "pic%d" % len(ids)
        with open(path, "rb") as fp:
            data = base64.b64encode(fp.read()).decode("ascii")
        w, h = png_size(path)
        defs.append('<image id="%s" x="0" y="0" width="%d" height="%d" xlink:href="data:image/png;base64,%s"/>'
                    % (ids[path], w, h, data))
    return ids[path]


def png_size(path):
    with open(path, "rb") as fp:
        head = fp.read(24)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game_dir")
    ap.add_argument("out")
    ap.add_argument("range", nargs="*", type=int)
    ap.add_argument("--cell", nargs=2, type=int, default=(240, 180))
    ap.add_argument("--across", type=int, default=6)
    a = ap.parse_args()
    first, last = (a.range + [0, 9999])[:2] if a.range else (0, 9999)
    cw, ch = a.cell
    items = sorted(frames_of(os.path.abspath(a.game_dir), first, last))
    if not items:
        print("no pictures in that range", file=sys.stderr)
        return 1
    label_h = 30
    rows = (len(items) + a.across - 1) // a.across
    W, H = a.across * cw, rows * (ch + label_h)
    defs = ['<pattern id="chk" width="16" height="16" patternUnits="userSpaceOnUse">'
            '<rect width="16" height="16" fill="#d0d0d0"/><rect width="8" height="8" fill="#f4f4f4"/>'
            '<rect x="8" y="8" width="8" height="8" fill="#f4f4f4"/></pattern>']
    ids = {}
    out = ['<rect width="%d" height="%d" fill="#333"/>' % (W, H)]
    for n, (gid, path, sx, sy, fw, fh, w, h) in enumerate(items):
        x = (n % a.across) * cw
        y = (n // a.across) * (ch + label_h)
        out.append('<rect x="%d" y="%d" width="%d" height="%d" fill="url(#chk)"/>' % (x + 2, y + 2, cw - 4, ch - 4))
        if os.path.exists(path):
            # scale the frame into the cell; the viewport keeps the frame's own
            # proportions, so nothing of the neighbouring frames shows
            k = min((cw - 4) / fw, (ch - 4) / fh)
            vw, vh = fw * k, fh * k
            out.append('<svg x="%.2f" y="%.2f" width="%.2f" height="%.2f" viewBox="%d %d %d %d">'
                       '<use xlink:href="#%s"/></svg>'
                       % (x + (cw - vw) / 2, y + (ch - vh) / 2, vw, vh, sx, sy, fw, fh, picture_ref(path, defs, ids)))
        else:
            out.append('<text x="%d" y="%d" fill="red" font-size="20">MISSING</text>' % (x + 10, y + 40))
        name = os.path.basename(path)
        out.append('<text x="%d" y="%d" fill="#fff" font-family="DejaVu Sans" font-size="13">%d %s %dx%d</text>'
                   % (x + 4, y + ch + 18, gid, escape(name), fw, fh))
    out = (['<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="%d" height="%d">' % (W, H), "<defs>%s</defs>" % "".join(defs)] + out + ["</svg>"])
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as tmp:
        tmp.write("\n".join(out))
        tmp_name = tmp.name
    try:
        subprocess.run(["rsvg-convert", "--format=png", "--output=" + a.out, tmp_name], check=True)
    finally:
        os.unlink(tmp_name)
    print("%s: %d frames" % (a.out, len(items)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
