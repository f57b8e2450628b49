#!/usr/bin/env python3
"""Writes the five definition files, as UTF-8 text, from the tables in
buildings.py and characters.py (into this folder, or into the folder given
as the first argument):

  build-mayor.txt  build-auto.txt  build-event.txt  char.txt  admin.txt

and the English edition's five from buildings_en.py and characters_en.py
(the same figures, English words) into en/ (or the folder given as the
second argument).

build.sh converts them to Shift-JIS for the game. Run this after editing a
table; the written files are kept in the repository so that they can be read
and reviewed as they ship.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import buildings  # noqa: E402
import buildings_en  # noqa: E402
import characters  # noqa: E402
import characters_en  # noqa: E402

sys.path.insert(0, os.path.join(HERE, "..", "pictures"))
import face  # noqa: E402

# A row of the talk window runs from x 50 to the portrait at x 800 in the
# 45 px font, whose edge adds 2 px: 748 px of glyphs, 16 full-width
# characters. Widths are in pixels of that font; half-width characters take
# their widest advance in the game's face and its fallback (42 px for letters
# not listed). The game's text-fit test measures the real widths.
ROW_WIDTH = 748
FULL_WIDTH = 45
HALF_WIDTHS = {" ": 13, ".": 14, ",": 14, "(": 18, ")": 18, "-": 21, "+": 33, "!": 16, "?": 28,
               "%": 41, "I": 15, **{d: 29 for d in "0123456789"}}
MAX_ROWS = 4
NO_LINE_START = "。、！？」）ー…"
BREAK_AFTER = "。、！？」"
PARTICLES = "はがをにでともへやねよの"


def width(text):
    return sum(HALF_WIDTHS.get(ch, 42) if ord(ch) < 0x80 else FULL_WIDTH for ch in text)


def is_hiragana(ch):
    return "\u3041" <= ch <= "\u309f"


def word_starts(text, j):
    """True when a kanji or katakana word starts at text[j] after kana."""
    return (is_hiragana(text[j - 1]) and not is_hiragana(text[j])
            and text[j] not in NO_LINE_START and ord(text[j]) >= 0x3000)


def cut_point(line, following):
    """Where to end a full row: after punctuation, else after a particle that
    a kanji or katakana word follows, else before a kanji or katakana word,
    else at the row's end."""
    for j in range(len(line) - 1, len(line) // 3 - 1, -1):
        if line[j] in BREAK_AFTER and line[j + 1:j + 2] not in tuple(NO_LINE_START):
            return j + 1
    text = line + following
    for j in range(len(line) - 1, len(line) // 3 - 1, -1):
        nxt = text[j + 1]
        if line[j] in PARTICLES and not is_hiragana(nxt) and nxt not in NO_LINE_START:
            return j + 1
    for j in range(len(line) - 1, len(line) // 3, -1):
        if word_starts(line, j):
            return j
    return len(line)


def rebalance(rows):
    """Keeps a sentence from ending in a row of one or two characters: the
    last two rows are cut again, after punctuation or a particle when one is
    near, else a few characters earlier."""
    if len(rows) < 2 or width(rows[-1]) >= 4 * FULL_WIDTH:
        return rows
    prev, last = rows[-2], rows[-1]
    joined = prev + last
    cut = None
    for j in range(len(prev) - 1, max(len(prev) - 10, 0), -1):
        tail = joined[j:]
        if width(tail) > ROW_WIDTH or tail[0] in NO_LINE_START:
            continue
        if prev[j - 1] in BREAK_AFTER or prev[j - 1] in "をはがに" or word_starts(joined, j):
            cut = j
            break
    if cut is None:
        cut = len(prev)
        while cut > 1 and (width(joined[cut:]) < 4 * FULL_WIDTH or joined[cut] in NO_LINE_START):
            cut -= 1
    return rows[:-2] + [joined[:cut], joined[cut:]]


def wrap(text):
    """Breaks a sentence into rows of the talk window ('／' forces a break).
    No row is wider than ROW_WIDTH, and none starts with closing punctuation
    (the character before it moves down with it)."""
    rows = []
    for part in text.split("／"):
        part_rows = []
        line = ""
        for ch in part:
            if width(line + ch) > ROW_WIDTH:
                cut = cut_point(line, ch)
                while cut > 0 and (line[cut:] + ch)[0] in NO_LINE_START:
                    cut -= 1
                part_rows.append(line[:cut])
                line = line[cut:]
            line += ch
        if line:
            part_rows.append(line)
        rows += rebalance(part_rows)
    return rows


# English rows are cut at spaces and measured in the game's face itself (its
# advance widths at 45 px, with the 2 px edge and a little room to spare for
# the renderer's rounding); '|' forces a break.
ENGLISH_ROW_WIDTH = ROW_WIDTH - 8


def english_width(text):
    return face.face().width(text, FULL_WIDTH, bold=False) + 2


def wrap_english(text):
    rows = []
    for part in text.split("|"):
        line = ""
        for word_ in part.split(" "):
            trial = word_ if not line else line + " " + word_
            if line and english_width(trial) > ENGLISH_ROW_WIDTH:
                rows.append(line)
                line = word_
            else:
                line = trial
        if line:
            rows.append(line)
    for row in rows:
        if english_width(row) > ENGLISH_ROW_WIDTH:
            raise SystemExit(f"a word is wider than a row: {row}")
    return rows


def checked_rows(rows, what):
    if len(rows) > MAX_ROWS:
        raise SystemExit(f"too many rows ({len(rows)}) in {what}: " + " / ".join(rows))
    for row in rows:
        english = row.isascii()
        if (english_width(row) > ENGLISH_ROW_WIDTH) if english else (width(row) > ROW_WIDTH):
            raise SystemExit(f"row too wide in {what}: {row}")
    return rows


def text_token(rows):
    body = "\n".join(rows)
    for bad in '\t,;"':
        if bad in body:
            raise SystemExit(f"character {bad!r} cannot stand in a text: {body}")
    return '"' + body + '"'


def word(name):
    for bad in '\t,;"\n\r':
        if bad in name:
            raise SystemExit(f"character {bad!r} cannot stand in a name: {name}")
    return name


def stats_row(residents, a, b):
    """The figures line under a description: residents, then the two area
    effects (ASCII '+': every face the game may draw with has it)."""
    return f"住人{residents}  住みよさ+{a}  にぎわい+{b}"


def sheet_header(path, count, across):
    down = (count + across - 1) // across
    return f"{count}\n{path}\n256,512,{down},{across},{down * across}\n"


def building_file(records, path, across, question=True):
    out = [sheet_header(path, len(records), across)]
    for frame, (year, name, a, b, price, residents, kind, sentence) in enumerate(records):
        rows = [f"{name}を建てますか？"] if question else []
        rows += wrap(sentence)
        rows.append(stats_row(residents, a, b))
        if question:  # the game shows the descriptions it asks about
            checked_rows(rows, name)
        out.append(f"\n{word(name)},{a},{b},{year},{price},{residents},{kind},{frame},\n"
                   f"{text_token(rows)}\n")
    return "".join(out)


def auto_file():
    records = []
    for year, name, a, b, residents in buildings.AUTO:
        records.append((year, name, a, b, 0, residents, 0,
                        f"ひとりでに建つ{name}です。"))
    return building_file(records, "qatu\\graphic\\build\\build-auto.data", 5,
                         question=False)


def event_file():
    records = []
    for rec in buildings.EVENT:
        records.append(rec)
    out = [sheet_header("qatu\\graphic\\build\\build-event.data", len(records), 5)]
    for frame, (year, name, a, b, price, residents, kind, sentence) in enumerate(records):
        rows = ([f"{name}を建てますか？"] if kind == 1 else []) + wrap(sentence)
        rows.append(stats_row(residents, a, b))
        checked_rows(rows, name)
        out.append(f"\n{word(name)},{a},{b},{year},{price},{residents},{kind},{frame},\n"
                   f"{text_token(rows)}\n")
    return "".join(out)


def char_file():
    people = [characters.SECRETARY] + [
        (name, hair, body, years + advice + [low, high])
        for name, hair, body, years, advice, low, high in characters.TOWNSFOLK]
    out = [f"{len(people)}\n"]
    for name, hair, body, lines in people:
        out.append(f"\nCharacter\n{{\n{word(name)},{hair},{body},{len(lines)}\n")
        for line in lines:
            rows = checked_rows(wrap(line), name)
            out.append(text_token(rows) + "\n")
        out.append("}\n")
    return "".join(out)


def admin_file():
    ords = buildings.ORDINANCES
    across = 3
    down = (len(ords) + across - 1) // across
    out = [f"{len(ords)}\nqatu\\graphic\\build\\admin.data\n128,128,{down},{across},{down * across}\n"]
    for year, name, fa, fb, fe, fi, fp, acc in ords:
        out.append(f"\n{word(name)},{year},{fa},{fb},{fe},{fi},{fp},{acc}\n")
    return "".join(out)


def english_building_file(records, path, across, question=True):
    out = [sheet_header(path, len(records), across)]
    for frame, (year, name, a, b, price, residents, kind, sentence) in enumerate(records):
        rows = [buildings_en.QUESTION.format(name=name)] if question else []
        rows += wrap_english(sentence)
        rows.append(buildings_en.STATS.format(residents=residents, a=a, b=b))
        if question:
            checked_rows(rows, name)
        out.append(f"\n{word(name)},{a},{b},{year},{price},{residents},{kind},{frame},\n"
                   f"{text_token(rows)}\n")
    return "".join(out)


def english_files():
    mayor = [(year, *buildings_en.MAYOR[name], a, b, price, residents, kind)
             for year, name, a, b, price, residents, kind, _ in buildings.MAYOR]
    mayor = [(y, n, a, b, p, r, k, s) for y, n, s, a, b, p, r, k in mayor]
    autos = []
    for year, name, a, b, residents in buildings.AUTO:
        english = buildings_en.AUTO[name]
        autos.append((year, english, a, b, 0, residents, 0,
                      buildings_en.AUTO_SENTENCE.format(name=english)))
    events = []
    for year, name, a, b, price, residents, kind, _ in buildings.EVENT:
        english, sentence = buildings_en.EVENT[name]
        events.append((year, english, a, b, price, residents, kind, sentence))
    event_out = [sheet_header("qatu\\graphic\\build\\build-event.data", len(events), 5)]
    for frame, (year, name, a, b, price, residents, kind, sentence) in enumerate(events):
        rows = ([buildings_en.QUESTION.format(name=name)] if kind == 1 else []) + wrap_english(sentence)
        rows.append(buildings_en.STATS.format(residents=residents, a=a, b=b))
        checked_rows(rows, name)
        event_out.append(f"\n{word(name)},{a},{b},{year},{price},{residents},{kind},{frame},\n"
                         f"{text_token(rows)}\n")
    hair_body = [(characters.SECRETARY[1], characters.SECRETARY[2])] + [
        (hair, body) for _, hair, body, *_ in characters.TOWNSFOLK]
    people = [characters_en.SECRETARY] + [
        (name, years + advice + [low, high])
        for name, years, advice, low, high in characters_en.TOWNSFOLK]
    chars = [f"{len(people)}\n"]
    for (name, lines), (hair, body) in zip(people, hair_body):
        chars.append(f"\nCharacter\n{{\n{word(name)},{hair},{body},{len(lines)}\n")
        for line in lines:
            chars.append(text_token(checked_rows(wrap_english(line), name)) + "\n")
        chars.append("}\n")
    ords = [(year, buildings_en.ORDINANCES[name], *rest) for year, name, *rest in buildings.ORDINANCES]
    across = 3
    down = (len(ords) + across - 1) // across
    admin = [f"{len(ords)}\nqatu\\graphic\\build\\admin.data\n128,128,{down},{across},{down * across}\n"]
    for year, name, fa, fb, fe, fi, fp, acc in ords:
        acc = acc if isinstance(acc, int) else "none"
        admin.append(f"\n{word(name)},{year},{fa},{fb},{fe},{fi},{fp},{acc}\n")
    return {
        "build-mayor.txt": english_building_file(mayor, "qatu\\graphic\\build\\build-mayor.data", 6),
        "build-auto.txt": english_building_file(autos, "qatu\\graphic\\build\\build-auto.data", 5,
                                                question=False),
        "build-event.txt": "".join(event_out),
        "char.txt": "".join(chars),
        "admin.txt": "".join(admin),
    }


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else HERE
    en_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "en")
    os.makedirs(en_dir, exist_ok=True)
    for name, text in english_files().items():
        for ch in text:
            if not (ch == "\n" or 0x20 <= ord(ch) < 0x7F):
                raise SystemExit(f"{name}: {ch!r} is not plain ASCII")
        with open(os.path.join(en_dir, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    files = {
        "build-mayor.txt": building_file(buildings.MAYOR,
                                         "qatu\\graphic\\build\\build-mayor.data", 6),
        "build-auto.txt": auto_file(),
        "build-event.txt": event_file(),
        "char.txt": char_file(),
        "admin.txt": admin_file(),
    }
    for name, text in files.items():
        with open(os.path.join(out_dir, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)


if __name__ == "__main__":
    main()
