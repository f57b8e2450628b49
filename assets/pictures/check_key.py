#!/usr/bin/env python3
"""Reports opaque pixels of the transparent colour key (255, 255, 254) in
built pictures: the game would draw them as holes.

    check_key.py PICTURE.data [...]

Decodes each PNG with ffmpeg to raw RGBA; exits 1 when any picture has such
a pixel (its file name, the count and the first position are printed)."""

import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

KEY = b"\xff\xff\xfe\xff"


def size_of(path):
    with open(path, "rb") as fp:
        head = fp.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s: not a PNG file" % path)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def key_pixels(path):
    w, _h = size_of(path)
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", "rgba", "-"],
                         check=True, stdout=subprocess.PIPE).stdout
    hits = []
    i = raw.find(KEY)
    while i >= 0:
        if i % 4 == 0:
            hits.append(((i // 4) % w, (i // 4) // w))
            i = raw.find(KEY, i + 4)
        else:
            i = raw.find(KEY, i + 1)
    return hits


def main(paths):
    bad = 0
    with ThreadPoolExecutor(max_workers=2) as pool:
        results = list(pool.map(key_pixels, paths))
    for p, hits in zip(paths, results):
        if hits:
            bad += 1
            print("%s: %d pixels of the key colour, first at %s" % (p, len(hits), hits[0]), file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
