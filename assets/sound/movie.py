#!/usr/bin/env python3
"""The ending movie: the town's fifty years in pictures.

Usage: movie.py GAME_DIR WORK_DIR MUSIC.wav OUT.webm

A title card, then the town from 1965 to 2015 in two pictures for every five
years, growing from one building near the centre to a full map (older houses
give way to newer buildings over the decades), each captioned with its year, a
closing card with the secretary that leads into the evaluation. Key images are
written as SVG and rasterised with rsvg-convert; ffmpeg cross-fades them and
encodes VP8 video with the Vorbis music in WebM, 1280 x 720.

The pictures come from the built game folder (grass, building sheets named by
the building definition files, title background, the secretary's body and
hair). Whatever is missing is drawn with plain shapes instead, so the movie
always builds. Deterministic: fixed seeds, single-threaded bit-exact encode.
"""

import os
import random
import re
import shutil
import struct
import subprocess
import sys

W, H = 1280, 720
FPS = 24
FADE = 0.8  # seconds of each cross-fade
# The years shown: 1965, then two pictures in every five years up to 2015.
YEARS = [1965] + [y for step in range(1970, 2016, 5) for y in (step - 3, step)]
# The game's own face (shown to rsvg-convert from build/fonts through
# assets/fontconfig/fonts.conf); the others stand in where it is missing.
FONT = "'Rounded Mplus 1c', 'M PLUS 1p', 'M PLUS 1', 'M PLUS 2', sans-serif"
FONTCONFIG = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "fontconfig", "fonts.conf")
INK = "#3b3049"


def find(game_dir, rel):
    """Resolves a game path case-insensitively inside game_dir; None if absent."""
    path = game_dir
    for part in rel.replace("\\", "/").split("/"):
        if not os.path.isdir(path):
            return None
        match = [n for n in sorted(os.listdir(path)) if n.lower() == part.lower()]
        if not match:
            return None
        path = os.path.join(path, match[0])
    return path if os.path.isfile(path) else None


def png_size(path):
    try:
        with open(path, "rb") as f:
            head = f.read(24)
        if head[:8] != b"\x89PNG\r\n\x1a\n":
            return None
        return struct.unpack(">II", head[16:24])
    except OSError:
        return None


def tokens(text):
    """Tokens of a definition file: words end at tab, line end, comma, semicolon
    or double quote; the text token of a record runs over line ends."""
    out = []
    i, n = 0, len(text)
    seps = "\t\r\n,;\""
    while i < n:
        while i < n and text[i] in seps:
            i += 1
        j = i
        while j < n and text[j] not in seps:
            j += 1
        if j > i:
            out.append(text[i:j])
        i = j
    return out


def read_definitions(game_dir, rel):
    """(picture path, frame w, h, across, total, [(name, year, frame)]) or None."""
    path = find(game_dir, rel)
    if not path:
        return None
    try:
        text = open(path, "rb").read().decode("cp932", errors="replace")
        # Descriptions are quoted and may span lines; drop them before tokenising.
        text = re.sub(r'"[^"]*"', ",", text)
        t = tokens(text)
        count, picture = int(t[0]), t[1]
        fw, fh, down, across, total = (int(x) for x in t[2:7])
        records = []
        k = 7
        for _ in range(count):
            name, year, frame = t[k], int(t[k + 3]), int(t[k + 7])
            records.append((name, year, frame))
            k += 8
        return picture, fw, fh, across, total, records
    except (ValueError, IndexError, OSError):
        return None


class Art:
    """The game's pictures available to the movie, copied next to the SVGs."""

    def __init__(self, game_dir, work):
        self.work = work
        self.files = {}
        self.sheets = []  # (file, fw, fh, across, [(name, year, frame)], group)
        for key, rel in (("grass", "qatu/graphic/build/grass.data"), ("bak", "qatu/graphic/etc/bak.data"),
                         ("logo", "qatu/graphic/etc/title-logo-all.data"),
                         ("result", "qatu/graphic/etc/resultBak.data"),
                         ("body", "qatu/graphic/chara/body.data"), ("hair", "qatu/graphic/chara/Hair.data")):
            self._take(game_dir, key, rel)
        for group, rel in (("mayor", "data/build data/build-mayor.data"),
                           ("auto", "data/build data/build-auto.data"),
                           ("event", "data/build data/build-event.data")):
            d = read_definitions(game_dir, rel)
            if not d:
                continue
            picture, fw, fh, across, total, records = d
            if fw != 256 or fh != 512 or across <= 0:
                continue
            if not self._take(game_dir, group, picture):
                continue
            size = self.files[group][1]
            usable = [(n, y, f) for n, y, f in records
                      if 0 <= f < total and (f % across + 1) * fw <= size[0] and (f // across + 1) * fh <= size[1]]
            if usable:
                self.sheets.append((group, across, usable))
        self.secretary = (0, 0)  # (hair, body) of character 0
        path = find(game_dir, "data/char data/char.data")
        if path:
            try:
                text = open(path, "rb").read().decode("cp932", errors="replace")
                t = tokens(re.sub(r'"[^"]*"', ",", text))
                i = t.index("Character") if "Character" in t else 1
                rec = [x for x in t[i + 1:i + 6] if x not in ("{", "}")]
                self.secretary = (int(rec[1]), int(rec[2]))
            except (ValueError, IndexError, OSError):
                pass

    def _take(self, game_dir, key, rel):
        path = find(game_dir, rel)
        size = png_size(path) if path else None
        if not size:
            return False
        name = key + ".png"
        shutil.copyfile(path, os.path.join(self.work, name))
        self.files[key] = (name, size)
        return True

    def has(self, key):
        return key in self.files

    def image(self, key, x, y, w=None, h=None, extra=""):
        name, (iw, ih) = self.files[key]
        return '<image href="%s" x="%g" y="%g" width="%g" height="%g" %s/>' % (
            name, x, y, w or iw, h or ih, extra)

    def frame(self, key, index, across, fw, fh, x, y, scale=1.0):
        """Frame `index` of a divided picture, its top-left at (x, y)."""
        name, (iw, ih) = self.files[key]
        fx, fy = (index % across) * fw, (index // across) * fh
        return ('<svg x="%g" y="%g" width="%g" height="%g" viewBox="%d %d %d %d">'
                '<image href="%s" width="%d" height="%d"/></svg>') % (
            x, y, fw * scale, fh * scale, fx, fy, fw, fh, name, iw, ih)


# ---- The town's growth ------------------------------------------------------------


def grow_town(art):
    """For each year of YEARS, the 10 x 10 map: None (grass) or a building
    (sheet, frame, year, name). Deterministic."""
    rng = random.Random(1965)
    pool = []
    first = None
    for group, across, records in art.sheets:
        for name, year, frame in records:
            if group != "event":
                pool.append((group, frame, year if year > 0 else 1965, name))
            elif year == 0 and first is None:
                first = (group, frame, 1965, name)  # what a new town starts with
    if not pool:  # no pictures: plain blocks, their era by index
        pool = [("block", k, 1965 + 5 * (k % 11), "") for k in range(33)]
    tiles = [[None] * 10 for _ in range(10)]
    tiles[4][5] = first or sorted(pool, key=lambda p: p[2])[0]
    maps = []
    for year in YEARS:
        available = [p for p in pool if p[2] <= year]
        recent = [p for p in available if p[2] > year - 15] or available
        # New buildings on grass next to the town: nine in every five years.
        count = 2 if year == 1965 else 4 if year % 5 else 5
        for _ in range(count):
            free = [(r, c) for r in range(10) for c in range(10) if tiles[r][c] is None]
            if not free:
                break
            def near(rc):
                r, c = rc
                return sum(1 for dr in (-1, 0, 1) for dc in (-1, 0, 1)
                           if 0 <= r + dr < 10 and 0 <= c + dc < 10 and tiles[r + dr][c + dc])
            best = max(near(rc) for rc in free)
            choices = [rc for rc in free if near(rc) >= max(1, best - 1)] or free
            r, c = rng.choice(choices)
            tiles[r][c] = rng.choice(recent)
        # Old buildings give way to new ones.
        if year >= 1980 and year % 5 == 0:
            old = [(r, c) for r in range(10) for c in range(10)
                   if tiles[r][c] and tiles[r][c][0] != "event" and tiles[r][c][2] < year - 20]
            rng.shuffle(old)
            for r, c in old[:4]:
                tiles[r][c] = rng.choice(recent)
        maps.append([row[:] for row in tiles])
    return maps


ERA_SKY = {  # top and bottom of the sky by era
    1965: ("#f3d9a4", "#fbeed2"), 1980: ("#bfe3f2", "#f4f0d8"), 2000: ("#8fd3f4", "#e4f6fc"),
}


def era_year(year):
    """The year in the Japanese era count (Showa to 1988, Heisei from 1989)."""
    if year <= 1988:
        return "昭和%d年" % (year - 1925)
    return "平成元年" if year == 1989 else "平成%d年" % (year - 1988)


def sky(year):
    era = 2000 if year >= 2000 else 1980 if year >= 1980 else 1965
    return ERA_SKY[era]


def block_building(x, y, year, seed):
    """A plain isometric building where no picture is available: its ground
    diamond centre at (x, y)."""
    rng = random.Random(seed)
    if year < 1980:
        height, wall, roof = rng.choice((40, 55)), "#c98f5a", "#f5a142"
    elif year < 2000:
        height, wall, roof = rng.choice((90, 130, 170)), "#9aa7b8", "#d9dee6"
    else:
        height, wall, roof = rng.choice((150, 220, 300)), "#8fd3f4", "#d8f1fb"
    hw, hh = 90, 45
    top = y - height
    left = "%g,%g %g,%g %g,%g %g,%g" % (x - hw, y, x, y + hh, x, top + hh, x - hw, top)
    right = "%g,%g %g,%g %g,%g %g,%g" % (x, y + hh, x + hw, y, x + hw, top, x, top + hh)
    cap = "%g,%g %g,%g %g,%g %g,%g" % (x - hw, top, x, top - hh, x + hw, top, x, top + hh)
    return ('<polygon points="%s" fill="%s" stroke="%s" stroke-width="2"/>'
            '<polygon points="%s" fill="%s" stroke="%s" stroke-width="2" fill-opacity="0.8"/>'
            '<polygon points="%s" fill="%s" stroke="%s" stroke-width="2"/>') % (
        left, wall, INK, right, wall, INK, cap, roof, INK)


def town_svg(art, tiles, year):
    top, bottom = sky(year)
    parts = ['<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
             '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>' % (top, bottom)]
    sepia = max(0.0, (1980 - year) / 15.0) * 0.55
    parts.append('<filter id="old" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" values="%s"/>'
                 '</filter></defs>' % sepia_matrix(sepia))
    parts.append('<rect width="%d" height="%d" fill="url(#sky)"/>' % (W, H))
    scale = 0.46
    ox, oy = W / 2, 150  # centre of the back tile's picture, at scale
    parts.append('<g %s transform="translate(%g %g) scale(%g)">' % (
        'filter="url(#old)"' if sepia > 0 else "", ox, oy, scale))
    order = sorted(((r, c) for r in range(10) for c in range(10)), key=lambda rc: (rc[0] + rc[1], rc[0]))
    sheet_across = {group: across for group, across, _ in art.sheets}
    for r, c in order:
        x, y = (c - r) * 128, (c + r) * 64  # picture centre of the tile
        if art.has("grass"):
            parts.append(art.frame("grass", 0, 1, 256, 512, x - 128, y - 256))
        else:
            parts.append('<polygon points="%g,%g %g,%g %g,%g %g,%g" fill="#92d268" stroke="#5f9e48" '
                         'stroke-width="2"/>' % (x - 128, y + 192, x, y + 128, x + 128, y + 192, x, y + 256))
        b = tiles[r][c]
        if b:
            group, frame, byear, _ = b
            if group in sheet_across:
                parts.append(art.frame(group, frame, sheet_across[group], 256, 512, x - 128, y - 256))
            else:
                parts.append(block_building(x, y + 192, byear, frame * 31 + r * 10 + c))
    parts.append("</g>")
    # Caption: the year, large, with the Japanese era year beneath.
    parts.append(caption(60, 110, "%d年" % year, 84))
    parts.append(caption(66, 168, era_year(year), 40))
    return svg(parts)


def sepia_matrix(amount):
    a = amount
    m = [[0.393, 0.769, 0.189], [0.349, 0.686, 0.168], [0.272, 0.534, 0.131]]
    rows = []
    for i in range(3):
        row = [(1 - a) * (1.0 if i == j else 0.0) + a * m[i][j] for j in range(3)]
        rows.append(" ".join("%.4f" % v for v in row) + " 0 0")
    rows.append("0 0 0 1 0")
    return " ".join(rows)


def caption(x, y, text, size, anchor="start", fill="#ffffff"):
    return ('<text x="%g" y="%g" font-family="%s" font-size="%d" font-weight="bold" text-anchor="%s" '
            'fill="%s" stroke="%s" stroke-width="%g" stroke-linejoin="round" paint-order="stroke">%s</text>') % (
        x, y, FONT, size, anchor, fill, INK, max(4, size / 9), text)


def svg(parts):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (W, H, W, H)
            + "".join(parts) + "</svg>\n")


def backdrop(art):
    if art.has("bak"):
        name, (iw, ih) = art.files["bak"]
        # As the title shows it: centred on the screen.
        return art.image("bak", (W - iw) // 2, (H - ih) // 2)
    return ('<defs><linearGradient id="bg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8fd3f4"/>'
            '<stop offset="1" stop-color="#d8f1fb"/></linearGradient></defs>'
            '<rect width="%d" height="%d" fill="url(#bg)"/>' % (W, H))


def opening_svg(art):
    parts = [backdrop(art)]
    if art.has("logo"):
        parts.append('<g transform="translate(640 250) scale(0.75) translate(-640 -360)">%s</g>'
                     % art.image("logo", 0, 0))
    else:
        parts.append(caption(640, 280, "ポロンガ -ミルメル-", 96, "middle"))
    parts.append(caption(640, 540, "町のあゆみ", 72, "middle"))
    parts.append(caption(640, 620, "1965 - 2015", 48, "middle"))
    return svg(parts)


def closing_svg(art):
    parts = [backdrop(art)]
    parts.append('<rect x="90" y="200" width="700" height="320" rx="36" fill="#fff6e0" stroke="%s" '
                 'stroke-width="5"/>' % INK)
    parts.append('<text x="440" y="320" font-family="%s" font-size="56" font-weight="bold" fill="%s" '
                 'text-anchor="middle">2016年 春</text>' % (FONT, INK))
    parts.append('<text x="440" y="430" font-family="%s" font-size="64" font-weight="bold" fill="#e8605a" '
                 'text-anchor="middle">秘書による町の評価</text>' % FONT)
    hair, body = art.secretary
    if art.has("body"):
        parts.append(art.frame("body", body, 4, 400, 600, 800, 120))
        if art.has("hair"):
            parts.append(art.frame("hair", hair, 6, 400, 600, 800, 120))
    else:
        parts.append('<circle cx="1000" cy="300" r="110" fill="#fff0e0" stroke="%s" stroke-width="5"/>' % INK)
        parts.append('<rect x="880" y="420" width="240" height="300" rx="60" fill="#2e4f74" stroke="%s" '
                     'stroke-width="5"/>' % INK)
    return svg(parts)


# ---- Assembly --------------------------------------------------------------------


def run(cmd):
    subprocess.run(cmd, check=True)


def main():
    game_dir, work, music, out = sys.argv[1:5]
    os.makedirs(work, exist_ok=True)
    art = Art(game_dir, work)
    maps = grow_town(art)
    keys = [("opening", opening_svg(art))]
    keys += [("town%d" % y, town_svg(art, m, y)) for y, m in zip(YEARS, maps)]
    keys.append(("closing", closing_svg(art)))
    pngs = []
    for name, text in keys:
        svg_path = os.path.join(work, name + ".svg")
        png_path = os.path.join(work, name + ".png")
        with open(svg_path, "w", encoding="utf-8") as f:
            f.write(text)
        subprocess.run(["rsvg-convert", "-w", str(W), "-h", str(H), "-o", png_path, svg_path], check=True,
                       env=dict(os.environ, FONTCONFIG_FILE=FONTCONFIG))
        pngs.append(png_path)

    # Lengths: the music sets the movie's length; the title and closing cards
    # hold longer, the years share the rest equally.
    samples = int(subprocess.run(["soxi", "-s", music], check=True, capture_output=True, text=True).stdout)
    total = samples / 44100.0
    first, last = 4.0, 6.0
    middle = (total - first - last + FADE * (len(pngs) - 1)) / (len(pngs) - 2)
    durations = [first] + [middle] * (len(pngs) - 2) + [last]
    # Whole frames per key image, so the fades land on frames.
    frames = [round(d * FPS) for d in durations]
    fade_frames = round(FADE * FPS)
    cmd = ["ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y"]
    for png, n in zip(pngs, frames):
        cmd += ["-loop", "1", "-framerate", str(FPS), "-t", "%.6f" % (n / FPS), "-i", png]
    cmd += ["-i", music]
    chain = []
    label = "[0:v]"
    offset = 0
    for k in range(1, len(pngs)):
        offset += frames[k - 1] - fade_frames
        out_label = "[v%d]" % k
        chain.append("%s[%d:v]xfade=transition=fade:duration=%.6f:offset=%.6f%s" % (
            label, k, fade_frames / FPS, offset / FPS, out_label))
        label = out_label
    video_frames = sum(frames) - fade_frames * (len(pngs) - 1)
    chain.append("%sfade=t=in:st=0:d=1,fade=t=out:st=%.6f:d=1.5,format=yuv420p[v]" % (
        label, video_frames / FPS - 1.5))
    cmd += ["-filter_complex", ";".join(chain), "-map", "[v]", "-map", "%d:a" % len(pngs),
            "-frames:v", str(video_frames),
            "-c:v", "libvpx", "-deadline", "good", "-cpu-used", "4", "-b:v", "900k", "-crf", "12",
            "-auto-alt-ref", "0", "-g", "120", "-threads", "1",
            "-c:a", "libvorbis", "-q:a", "3", "-ar", "44100", "-ac", "2",
            "-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact",
            "-f", "webm", out]
    run(cmd)


if __name__ == "__main__":
    main()
