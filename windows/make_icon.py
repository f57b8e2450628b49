#!/usr/bin/env python3
"""The Windows icon: make_icon.py ICON.svg OUT.ico

Rasterises the game's icon with rsvg-convert at the sizes Windows shows
(16 to 256 px) and packs them, as PNG images, into one .ico file.
"""
import os
import struct
import subprocess
import sys
import tempfile

SIZES = [16, 20, 24, 32, 40, 48, 64, 256]


def main():
    svg, out = sys.argv[1], sys.argv[2]
    images = []
    with tempfile.TemporaryDirectory() as work:
        for size in SIZES:
            png = os.path.join(work, f"{size}.png")
            subprocess.run(["rsvg-convert", "--format=png", f"--width={size}", f"--height={size}",
                            f"--output={png}", svg], check=True)
            with open(png, "rb") as f:
                images.append((size, f.read()))
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, data = b"", b""
    for size, png in images:
        side = 0 if size >= 256 else size  # 0 stands for 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(png), offset + len(data))
        data += png
    with open(out, "wb") as f:
        f.write(header + entries + data)


if __name__ == "__main__":
    main()
