#!/usr/bin/env python3
"""Writes the SVG sources of the game's pictures.

Every picture (and every frame sheet) is written as one SVG file into svg/
beside this script, and manifest.tsv lists, per SVG, the picture file it
becomes in the game folder, its pixel size, its graphic ID, its frames and
their size, the path the game names it by, and whether the game loads it at
start or with its picture table (tools/gen_graphic_table.py makes the game's
table from it). build.sh rasterises the SVGs;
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

from svgkit import *  # noqa: F401,F403
import svgkit

# ---- the pictures -------------------------------------------------------------

PICTURES = []  # (svg name, target path, width, height, first ID, frames, frame w, frame h, Doc)

# The game names each picture file by a Windows-style path; these few it spells
# in capitals (the files are found whatever the case). Every other game path is
# the target path with backslashes.
GAME_SPELLING = {
    "qatu/UI/button/button1-start.data": "QATU\\UI\\button\\button1-start.data",
    "qatu/UI/button/button1-continue.data": "QATU\\UI\\button\\button1-continue.data",
    "qatu/UI/button/button1-exit.data": "QATU\\UI\\button\\button1-exit.data",
    "qatu/UI/button/talk-window.data": "QATU\\UI\\button\\talk-window.data",
    "qatu/UI/button/question-dialog.data": "QATU\\UI\\button\\question-dialog.data",
    "qatu/UI/button/button2-yes.data": "QATU\\UI\\button\\button2-yes.data",
    "qatu/UI/button/button2-no.data": "QATU\\UI\\button\\button2-no.data",
}

# Pictures the game loads itself at start, before its picture table (the
# loading picture); every other picture is loaded by the table. A picture under
# en/ is the English edition's version of the one at the same path without en/,
# loaded in its place (manifest column "english").
AT_START = {"qatu/graphic/etc/loading.data"}


def loaded_by(target):
    if target.startswith("en/"):
        return "english"
    return "start" if target in AT_START else "table"


def game_path(target):
    return GAME_SPELLING.get(target, target.replace("/", "\\"))


def picture(name, target, doc, first_id, frames=1, fw=None, fh=None):
    """Registers one picture file: its SVG name, its path in the game folder,
    its graphic ID (the first of its frames) and its frame size."""
    PICTURES.append((name, target, doc.w, doc.h, first_id, frames, fw or doc.w, fh or doc.h, doc))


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
    picture("grass", "qatu/graphic/build/grass.data", d, 8800)


# @@MAKERS@@


def write_all():
    os.makedirs(SVG_DIR, exist_ok=True)
    names = set()
    lines = []
    changed = 0
    for name, target, w, h, first_id, frames, fw, fh, doc in PICTURES:
        assert name not in names, name
        names.add(name)
        data = doc.svg()
        p = os.path.join(SVG_DIR, name + ".svg")
        old = None
        if os.path.exists(p):
            with open(p, encoding="utf-8") as fp:
                old = fp.read()
        if old != data:
            with open(p, "w", encoding="utf-8") as fp:
                fp.write(data)
            changed += 1
        lines.append("%s.svg\t%s\t%d\t%d\t%d\t%d\t%d\t%d\t%s\t%s\n"
                     % (name, target, w, h, first_id, frames, fw, fh, game_path(target),
                        loaded_by(target)))
    # drop SVGs of pictures that are no longer made
    for fn in sorted(os.listdir(SVG_DIR)):
        if fn.endswith(".svg") and fn[:-4] not in names:
            os.remove(os.path.join(SVG_DIR, fn))
    manifest = "".join(lines)
    mp = os.path.join(HERE, "manifest.tsv")
    old = open(mp, encoding="utf-8").read() if os.path.exists(mp) else None
    if old != manifest:
        with open(mp, "w", encoding="utf-8") as fp:
            fp.write(manifest)
    print("%d pictures, %d SVGs rewritten" % (len(PICTURES), changed))


def english_versions(modules):
    """Draws every picture again in English and registers, under en/, each
    one whose drawing differs from the Japanese (the pictures with words)."""
    japanese = {p[0]: p[8].svg() for p in PICTURES}
    english = []
    svgkit.LANGUAGE = "en"
    try:
        for module in modules:
            module.make(lambda name, target, doc, *rest: english.append((name, target, doc, rest)))
    finally:
        svgkit.LANGUAGE = "ja"
    for name, target, doc, rest in english:
        if doc.svg() != japanese[name]:
            picture(name + "-en", "en/" + target, doc, *rest)


def main():
    make_grass()
    import title
    import ui
    import chars
    import history
    modules = (title, ui, chars, history)
    for module in modules:
        module.make(picture)
    english_versions(modules)
    write_all()


if __name__ == "__main__":
    sys.exit(main())
