#!/usr/bin/env python3
"""A part of an X screen as PNG: xwd_to_png.py SCREEN.xwd OUT.png [X Y W H]

SCREEN.xwd is Xvfb's frame buffer file (-fbdir), 24/32-bit TrueColor.
Prints the number of distinct colours in the part (every 4th pixel of every
4th row), so a caller can tell a drawn window from an empty one.
"""
import struct
import sys
import zlib


def main():
    data = open(sys.argv[1], "rb").read()
    header = struct.unpack(">25I", data[:100])
    size, width, height = header[0], header[4], header[5]
    bpp, line, ncolors = header[11], header[12], header[19]
    pixels = data[size + 12 * ncolors:]
    x, y, w, h = (int(v) for v in sys.argv[3:7]) if len(sys.argv) >= 7 else (0, 0, width, height)
    x, y = max(0, x), max(0, y)
    w, h = min(w, width - x), min(h, height - y)
    step = bpp // 8
    rows, seen = [], set()
    for r in range(y, y + h):
        start = r * line + x * step
        raw = pixels[start:start + w * step]
        # BGRX in memory on a little-endian server.
        rgb = bytearray()
        for i in range(0, len(raw), step):
            rgb += bytes((raw[i + 2], raw[i + 1], raw[i]))
        if (r - y) % 4 == 0:
            for i in range(0, w, 4):
                seen.add(bytes(rgb[i * 3:i * 3 + 3]))
        rows.append(b"\0" + bytes(rgb))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b"")
    with open(sys.argv[2], "wb") as f:
        f.write(png)
    print(len(seen))


if __name__ == "__main__":
    main()
