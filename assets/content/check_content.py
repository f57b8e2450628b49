#!/usr/bin/env python3
"""Reads the built (Shift-JIS) definition files the way the game's reader
does and checks what the game relies on: counts, order of years, frames
inside their sheets, texts within 499 bytes and four rows, the lines the
talk window shows, and the starting building. Exits 1 on the first fault.

usage: check_content.py GAME_DIR (or the English edition's folder GAME_DIR/en)
"""
import os
import sys

SEPARATORS = b"\n\t\r,;\""
TERMINATORS = b"\t,;\""


class Reader:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read().split(b"\0")[0]
        self.pos = 0

    def _start(self):
        while self.pos < len(self.data) and self.data[self.pos] in SEPARATORS:
            self.pos += 1
        if self.pos >= len(self.data):
            return b""
        if self.data[self.pos] in b"{}":
            self.pos += 1
            return self.data[self.pos - 1:self.pos]
        return None

    def word(self):
        tok = self._start()
        if tok is not None:
            return tok
        start = self.pos
        while self.pos < len(self.data) and self.data[self.pos] not in SEPARATORS:
            self.pos += 1
        return self.data[start:self.pos]

    def text(self):
        tok = self._start()
        if tok is not None:
            return tok
        out = bytearray()
        while self.pos < len(self.data) and self.data[self.pos] not in TERMINATORS:
            if self.data[self.pos] == 0x0D:
                self.pos += 1
                if self.pos >= len(self.data):
                    break
            out.append(self.data[self.pos])
            self.pos += 1
        return bytes(out)

    def number(self):
        tok = self.word()
        if not tok or not (0x30 <= tok[0] <= 0x39):
            return -1
        digits = b""
        for ch in tok:
            if 0x30 <= ch <= 0x39:
                digits += bytes([ch])
            else:
                break
        return int(digits)

    def real(self):
        tok = self.word()
        try:
            return float(tok)
        except ValueError:
            return 0.0


def fail(msg):
    print("content check: " + msg, file=sys.stderr)
    sys.exit(1)


def u(b):
    return b.decode("cp932")


def check_text(what, text, max_rows=4):
    if len(text) > 499:
        fail(f"{what}: {len(text)} bytes")
    if not text:
        fail(f"{what}: empty")
    rows = text.split(b"\n")
    if len(rows) > max_rows:
        fail(f"{what}: {len(rows)} rows")
    for row in rows:
        if len(row) > 48:
            fail(f"{what}: row too wide: {u(row)}")


def load_buildings(path):
    r = Reader(path)
    count = r.number()
    image = r.word()
    fw, fh, down, across, total = (r.number() for _ in range(5))
    if (fw, fh) != (256, 512) or total > 100 or total < count or down * across < total:
        fail(f"{path}: bad sheet header")
    recs = []
    for _ in range(count):
        name = r.word()
        a, b, year, price, residents, kind, frame = (r.number() for _ in range(7))
        desc = r.text()
        if not name or len(name) > 255:
            fail(f"{path}: bad name")
        if min(a, b, year, price, residents, frame) < 0:
            fail(f"{path}: {u(name)}: a field is not a number")
        if frame >= total:
            fail(f"{path}: {u(name)}: frame {frame} outside the sheet")
        check_text(f"{u(name)} description", desc)
        recs.append(dict(name=name, a=a, b=b, year=year, price=price,
                         residents=residents, kind=kind, frame=frame))
    if r.word() != b"":
        fail(f"{path}: tokens after the last record")
    return image, recs


def main():
    game = sys.argv[1]
    bd = os.path.join(game, "data", "build data")
    _, mayor = load_buildings(os.path.join(bd, "build-mayor.data"))
    _, autos = load_buildings(os.path.join(bd, "build-auto.data"))
    _, events = load_buildings(os.path.join(bd, "build-event.data"))
    years = [m["year"] for m in mayor]
    if years != sorted(years):
        fail("build-mayor.data is not in order of year")
    if sum(1 for m in mayor if m["year"] <= 1965) < 4:
        fail("too few buildings in 1965")
    if not autos:
        fail("no automatic building")
    starts = [e for e in events if e["year"] == 0]
    if not starts:
        fail("no starting building")
    start = starts[0]
    for e in events:
        if e["kind"] > 1 and e["year"] != 0:
            first = e["name"][:2]
            if first not in (start["name"][:2],) and not any(
                    x["name"][:2] == first and x["kind"] == 1 for x in events) and not any(
                    m["name"][:2] == first for m in mayor):
                fail(f"event {u(e['name'])} can find no tile")
    # The first two bytes that a rebuild looks for (the station's and the town
    # hall's families: 駅 and 役 in Japanese, "St" and "To" in English).
    families = {start["name"][:2]} | {e["name"][:2] for e in events if e["kind"] > 1}
    for table, what in ((mayor, "mayor"), (autos, "auto")):
        for m in table:
            if m["name"][:2] in families:
                fail(f"{what} building {u(m['name'])} would be taken for a station or town hall")
    for a in autos:
        if a["price"] != 0 or a["kind"] != 0:
            fail(f"automatic building {u(a['name'])} must have price 0 and kind 0")

    r = Reader(os.path.join(game, "data", "char data", "char.data"))
    count = r.number()
    if count < 7:
        fail("fewer than seven characters")
    chars = []
    while len(chars) < count:
        w = r.word()
        if w == b"":
            fail("char.data ends early")
        if w != b"Character":
            continue
        r.word()
        name = r.word()
        hair, body, n = r.number(), r.number(), r.number()
        if not (0 <= hair <= 20 and 0 <= body <= 6 and 0 <= n <= 99):
            fail(f"character {u(name)}: bad numbers")
        lines = [r.text() for _ in range(n)]
        chars.append((name, lines))
    needed = {0: [0, 1, 13, 14, 15, 16, 17, 18]}
    for k in range(1, 7):
        needed[k] = list(range(73))
    for k, nums in needed.items():
        name, lines = chars[k]
        for i in nums:
            if i >= len(lines):
                fail(f"character {k} lacks line {i}")
            check_text(f"character {k} line {i}", lines[i])
    for k, (name, lines) in enumerate(chars):
        if len(name) > 499:
            fail(f"character {k}: name too long")
        for i, line in enumerate(lines):
            check_text(f"character {k} line {i}", line)

    r = Reader(os.path.join(game, "data", "admin data", "admin.data"))
    count = r.number()
    r.word()
    total = [r.number() for _ in range(5)][4]
    if not (0 < total <= 100):
        fail("admin.data: bad sheet header")
    last = 0
    for _ in range(count):
        name = r.word()
        year = r.number()
        factors = [r.real() for _ in range(5)]
        acc = r.number()
        if not name or len(name) > 255 or year < last or acc > 2 or min(factors) <= 0:
            fail(f"admin.data: bad ordinance {u(name)}")
        last = year
    print(f"content check: {len(mayor)} mayor, {len(autos)} automatic, {len(events)} event "
          f"buildings, {len(chars)} characters, {count} ordinances: fine")


if __name__ == "__main__":
    main()
