#!/usr/bin/env python3
"""Builds one PNG of every character of the built game as the talk window
dresses them: body, hair and (with --outfit) an accessory layered in the
game's order, the rows that show on screen, and the character's name.

    tools/contact_sheet/faces.py GAME_DIR OUT.png [--outfit -1|0|1|2] [--scale S]

Reads the characters (name, hair, body) from GAME_DIR's char data and the
pictures from GAME_DIR; needs only python3 and rsvg-convert.
"""

import argparse
import base64
import os
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FW, FH, SHOWN = 400, 600, 520  # frame size; rows 0..520 show in the talk window
LAYERS = {"body": ("qatu/graphic/chara/body.data", 4, 7),
          "hair": ("qatu/graphic/chara/Hair.data", 6, 21),
          "accessory": ("qatu/graphic/chara/Accessories.data", 3, 3)}


def characters(game_dir):
    """(name, hair, body) of every character, in file order."""
    with open(os.path.join(game_dir, "data", "char data", "char.data"), "rb") as fp:
        lines = fp.read().decode("cp932").splitlines()
    out = []
    for k, line in enumerate(lines):
        if line.strip() == "Character" and k + 2 < len(lines):
            name, hair, body = lines[k + 2].split(",")[:3]
            out.append((name, int(hair), int(body)))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game_dir")
    ap.add_argument("out")
    ap.add_argument("--outfit", type=int, default=-1, choices=(-1, 0, 1, 2))
    ap.add_argument("--scale", type=float, default=0.75)
    a = ap.parse_args()
    people = characters(a.game_dir)
    if not people:
        print("no characters in %s" % a.game_dir, file=sys.stderr)
        return 1
    defs = []
    for layer, (rel, _across, _total) in LAYERS.items():
        with open(os.path.join(a.game_dir, rel), "rb") as fp:
            data = fp.read()
        w, h = int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")
        defs.append('<image id="%s" width="%d" height="%d" xlink:href="data:image/png;base64,%s"/>'
                    % (layer, w, h, base64.b64encode(data).decode("ascii")))

    def frame(layer, n, x, y):
        across = LAYERS[layer][1]
        sx, sy = (n % across) * FW, (n // across) * FH
        return ('<svg x="%g" y="%g" width="%g" height="%g" viewBox="%d %d %d %d"><use xlink:href="#%s"/></svg>'
                % (x, y, FW * a.scale, SHOWN * a.scale, sx, sy, FW, SHOWN, layer))

    cw, ch, label = FW * a.scale, SHOWN * a.scale, 40
    across = min(4, len(people))
    rows = (len(people) + across - 1) // across
    W, H = across * cw, rows * (ch + label)
    body = ['<rect width="%g" height="%g" fill="#2e4f74"/>' % (W, H)]
    for k, (name, hair, bod) in enumerate(people):
        x, y = (k % across) * cw, (k // across) * (ch + label)
        body.append('<rect x="%g" y="%g" width="%g" height="%g" rx="12" fill="#d8f1fb"/>'
                    % (x + 4, y + 4, cw - 8, ch - 8))
        order = [("body", bod), ("hair", hair)]
        if a.outfit == 0:
            order.insert(1, ("accessory", 0))
        elif a.outfit in (1, 2):
            order.insert(0, ("accessory", a.outfit))
        body.extend(frame(layer, n, x, y) for layer, n in order)
        body.append('<text x="%g" y="%g" font-family="\'Rounded Mplus 1c\', sans-serif" font-size="%g" '
                    'fill="#ffffff" text-anchor="middle">%s <tspan font-size="%g">body %d, hair %d</tspan></text>'
                    % (x + cw / 2, y + ch + 28, 22 * a.scale / 0.75, escape(name), 14 * a.scale / 0.75, bod, hair))
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           'width="%d" height="%d"><defs>%s</defs>%s</svg>' % (W, H, "".join(defs), "".join(body)))
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as tmp:
        tmp.write(svg)
        tmp_name = tmp.name
    env = dict(os.environ, FONTCONFIG_FILE=os.path.join(ROOT, "assets", "fontconfig", "fonts.conf"))
    try:
        subprocess.run(["rsvg-convert", "--format=png", "--output=" + a.out, tmp_name], check=True, env=env)
    finally:
        os.unlink(tmp_name)
    print("%s: %d characters" % (a.out, len(people)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
