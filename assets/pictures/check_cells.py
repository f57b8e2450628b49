#!/usr/bin/env python3
"""Checks that every frame of a picture sheet keeps to its own cell: the game
cuts sheets into frames, and art of one frame that reaches into the next
shows as stray fragments wherever that frame is drawn.

    check_cells.py SHEET.svg FRAME_W FRAME_H [SHEET.svg FRAME_W FRAME_H ...]

Each frame of a sheet source is an element with a data-cell="COLUMN,ROW"
attribute. The sheet is rasterised four times, each time with only the
frames whose column and row have one parity pair (even/odd); every cell of
another parity, which then holds no frame of its own, must come out fully
transparent. Any neighbour of a cell, diagonal ones included, has another
parity, so a frame whose art leaves its cell is caught. Exits 1 and names
the cell and the first pixel when one is not clean."""

import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from concurrent.futures import ThreadPoolExecutor

SVG_NS = "http://www.w3.org/2000/svg"
ZOOM = 0.5
ET.register_namespace("", SVG_NS)
ET.register_namespace("xlink", "http://www.w3.org/1999/xlink")


def framed(root):
    """(parent, element, column, row) of every frame of the sheet."""
    out = []
    for parent in root.iter():
        for child in list(parent):
            cell = child.get("data-cell")
            if cell is not None:
                c, r = (int(v) for v in cell.split(","))
                out.append((parent, child, c, r))
    return out


def rgba(png):
    w = int.from_bytes(open(png, "rb").read(24)[16:20], "big")
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", png, "-f", "rawvideo", "-pix_fmt", "rgba", "-"],
                         check=True, stdout=subprocess.PIPE).stdout
    return w, raw


def stray_pixels(svg_path, fw, fh, parity, work):
    """Cells (column, row, first x, first y) that show art although only the
    frames of `parity` were drawn."""
    tree = ET.parse(svg_path)
    root = tree.getroot()
    frames = framed(root)
    cells = {(c, r) for _p, _e, c, r in frames}
    for parent, elem, c, r in frames:
        if (c % 2, r % 2) != parity:
            parent.remove(elem)
    # colour filters over the whole sheet (the key guard) leave coverage as
    # it is and only cost time here
    for elem in root.iter():
        if elem.get("filter", "").startswith("url(#key-guard"):
            del elem.attrib["filter"]
    tmp_svg = os.path.join(work, "%s-%d%d.svg" % (os.path.basename(svg_path), *parity))
    tmp_png = tmp_svg[:-4] + ".png"
    tree.write(tmp_svg, encoding="utf-8", xml_declaration=False)
    # at half size: cells stay pixel-aligned (frame sizes are even), and a
    # stray pixel still leaves a quarter of its coverage
    subprocess.run(["rsvg-convert", "--format=png", "--zoom=%g" % ZOOM, "--output=" + tmp_png, tmp_svg],
                   check=True)
    w, raw = rgba(tmp_png)
    h = len(raw) // (4 * w)
    zw, zh = int(fw * ZOOM), int(fh * ZOOM)
    bad = []
    for c in range(w // zw):
        for r in range(h // zh):
            if (c % 2, r % 2) == parity:
                continue
            hit = first_opaque(raw, w, c * zw, r * zh, zw, zh)
            if hit is not None:
                bad.append((c, r, int(hit[0] / ZOOM), int(hit[1] / ZOOM), (c, r) in cells))
    return bad


def first_opaque(raw, w, x0, y0, fw, fh):
    for y in range(y0, y0 + fh):
        row = raw[4 * (y * w + x0):4 * (y * w + x0 + fw)]
        alpha = row[3::4]
        if alpha.count(0) != fw:
            x = next(i for i, a in enumerate(alpha) if a)
            return x0 + x, y
    return None


def main(args):
    if len(args) % 3 != 0 or not args:
        print(__doc__, file=sys.stderr)
        return 2
    jobs = []
    for k in range(0, len(args), 3):
        if int(args[k + 1]) % 2 or int(args[k + 2]) % 2:
            print("%s: frame sizes must be even" % args[k], file=sys.stderr)
            return 2
        for parity in ((0, 0), (1, 0), (0, 1), (1, 1)):
            jobs.append((args[k], int(args[k + 1]), int(args[k + 2]), parity))
    failed = False
    with tempfile.TemporaryDirectory() as work, ThreadPoolExecutor(max_workers=2) as pool:
        results = list(pool.map(lambda j: stray_pixels(j[0], j[1], j[2], j[3], work), jobs))
    for (svg, fw, fh, _parity), bad in zip(jobs, results):
        for c, r, x, y, own in bad:
            failed = True
            what = "frame at column %d, row %d" % (c, r) if own else "empty cell at column %d, row %d" % (c, r)
            print("%s: the %s shows art of a neighbouring frame, first at (%d, %d)"
                  % (os.path.basename(svg), what, x, y), file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
