#!/usr/bin/env python3
"""Writes the game's icon, icon.svg beside this script: the round badge of the
title logo (sky, sun, hills and a tiny town) on a square canvas.

The build rasterises it into the hicolor sizes; the SVG itself is installed
as the scalable icon. After changing the badge in ../pictures/title.py, run

    python3 assets/icon/gen.py

and commit the changed icon.svg with it. The output is deterministic.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "pictures"))

import title  # noqa: E402
from svgkit import Doc  # noqa: E402

SIZE = 512
# The badge with its soft shadow, with a little air around it.
HALF = 196


def icon():
    d = Doc(SIZE, SIZE, "icon")
    title.emblem(d)
    cx, cy, _r = title.EMBLEM
    scale = SIZE / (2.0 * HALF)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '<g transform="scale(%g) translate(%d %d)">\n%s\n</g>\n</svg>\n'
            % (SIZE, SIZE, SIZE, SIZE, scale, HALF - cx, HALF - cy, d.inner()))


def main():
    out = os.path.join(HERE, "icon.svg")
    text = icon()
    old = open(out).read() if os.path.exists(out) else None
    if text != old:
        with open(out, "w") as fh:
            fh.write(text)


if __name__ == "__main__":
    main()
