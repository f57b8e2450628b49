#!/usr/bin/python3
"""Cuts the game's face down to the characters the game can show, for the
browser (which fetches the face before the first frame):

    web/cut_face.py GAME_DIR OUT_DIR

GAME_DIR is a built game folder (its face in font/, its definition files in
data/ and en/data/). Writes OUT_DIR/polonga-face.ttf (the cut face, read by
the glyph and width checks of the unit tests) and OUT_DIR/polonga-face.woff2
(the same face as the page loads it), and OUT_DIR/characters.txt (what was
kept). The characters are taken from the content itself, so that a new text
can never lack its glyph:
  - every definition file of both editions (Shift-JIS, read as the game's own
    table reads it: that table is Python's CP932, see tools/gen_sjis_table.py);
  - every text of the code, both columns (tools/gen_texts.py);
  - the page's own texts (web/page_texts.js);
  - every printable ASCII character (the digits, signs and separators the
    code formats into its texts, and the Latin letters of the English edition).
Does nothing when the kept characters and the face are as last time.
Runs with Debian's python3 (python3-fonttools, python3-brotli)."""
import hashlib
import pathlib
import runpy
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parent.parent
FACE = "font/MPLUSRounded1c-Medium.ttf"


def definition_texts(game):
    for folder in (game / "data", game / "en" / "data"):
        if not folder.is_dir():
            continue
        for f in sorted(folder.rglob("*")):
            if f.is_file() and "savedata" not in f.parts:
                yield f.read_bytes().decode("cp932")


def code_texts():
    texts = runpy.run_path(str(ROOT / "tools" / "gen_texts.py"))["TEXTS"]
    for _, japanese, english in texts:
        yield japanese
        yield english


def characters(game):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for text in definition_texts(game):
        chars.update(text)
    for text in code_texts():
        chars.update(text)
    chars.update((ROOT / "web" / "page_texts.js").read_text(encoding="utf-8"))
    # Line ends and other controls are never drawn.
    return "".join(sorted(c for c in chars if ord(c) >= 0x20))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: web/cut_face.py GAME_DIR OUT_DIR")
    game, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    face = game / FACE
    kept = characters(game)
    stamp = hashlib.sha256(face.read_bytes() + kept.encode("utf-8")).hexdigest()
    out.mkdir(parents=True, exist_ok=True)
    record = out / "characters.txt"
    outputs = [out / "polonga-face.ttf", out / "polonga-face.woff2"]
    if record.exists() and all(o.exists() for o in outputs) and \
            record.read_text(encoding="utf-8").split("\n", 1)[0] == stamp:
        return
    font = TTFont(face, recalcTimestamp=False)  # the same bytes from the same content
    cmap = font.getBestCmap()
    absent = [c for c in kept if ord(c) not in cmap]
    options = subset.Options()
    options.layout_features = ["*"]  # every feature, as the whole face has them
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=[ord(c) for c in kept])
    cutter.subset(font)
    font.flavor = None
    font.save(outputs[0])
    font.flavor = "woff2"
    font.save(outputs[1])
    record.write_text(stamp + "\n" + kept + "\n", encoding="utf-8")
    print(f"cut_face: {len(kept)} characters ({len(absent)} not in the face: "
          f"{''.join(absent)!r}), {outputs[0].stat().st_size} bytes as TTF, "
          f"{outputs[1].stat().st_size} as WOFF2")


if __name__ == "__main__":
    main()
