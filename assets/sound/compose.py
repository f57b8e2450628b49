"""Arranger of the game's tunes: turns a tune description (tempo, meter, key,
chord charts of the sections, instruments and the accompaniment patterns of a
style) into MIDI with a seeded melody generator.

Loop contract: the tune body is `bars` whole bars long. The MIDI file holds a
pre-roll (the last PRE_ROLL_BARS bars of the body) followed by the body, so the
rendered body begins with the tails that its own ending leaves; cutting the
render exactly at the body's first and last sample gives a loop with no seam.
The beat is a whole number of 10 ms, so bar boundaries fall on whole samples at
44.1 kHz and the synthesiser's event timing repeats exactly from one pass to the
next. No note lasts longer than the pre-roll.
"""

import random

from midi import Song

PRE_ROLL_BARS = 4

NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
QUALITY = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11),
    "m7": (0, 3, 7, 10), "m7b5": (0, 3, 6, 10), "dim": (0, 3, 6, 9), "sus4": (0, 5, 7),
    "7sus4": (0, 5, 7, 10), "6": (0, 4, 7, 9), "m6": (0, 3, 7, 9), "add9": (0, 4, 7, 14),
    "maj9": (0, 4, 7, 11, 14), "m9": (0, 3, 7, 10, 14), "9": (0, 4, 7, 10, 14),
    "aug": (0, 4, 8), "mmaj7": (0, 3, 7, 11),
}
SCALES = {
    "major": (0, 2, 4, 5, 7, 9, 11),
    "minor": (0, 2, 3, 5, 7, 8, 10),
    "harmonic": (0, 2, 3, 5, 7, 8, 11),
    "yona_major": (0, 2, 4, 7, 9),  # the pentatonic of Japanese popular song
    "yona_minor": (0, 2, 3, 7, 8),
    "dorian": (0, 2, 3, 5, 7, 9, 10),
}


def _pc(name):
    pc = NOTE[name[0]]
    rest = name[1:]
    while rest[:1] in ("#", "b"):
        pc += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return pc % 12, rest


class Chord:
    def __init__(self, symbol):
        main, _, slash = symbol.partition("/")
        self.root, quality = _pc(main)
        self.tones = QUALITY[quality]
        self.bass = _pc(slash)[0] if slash else self.root
        self.symbol = symbol

    def pcs(self):
        return {(self.root + t) % 12 for t in self.tones}

    def voicing(self, low, count=4):
        """Close voicing of the chord tones starting at or above `low`."""
        notes = []
        for t in sorted(set(t % 12 for t in self.tones), key=lambda t: t):
            p = low + ((self.root + t - low) % 12)
            notes.append(p)
        notes.sort()
        while len(notes) < count:
            notes.append(notes[len(notes) - 3 if len(notes) >= 3 else 0] + 12)
        return sorted(notes[:count])


def parse_chart(chart):
    """'C Am | F G7' -> one list of (start_beat_in_bar_fraction, Chord) per bar."""
    bars = []
    for bar in chart.split("|"):
        symbols = bar.split()
        step = 1.0 / len(symbols)
        bars.append([(k * step, Chord(s)) for k, s in enumerate(symbols)])
    return bars


class Tune:
    """A tune description. sections: list of (name, chart); form: section names."""

    def __init__(self, name, seed, beat_ms, meter, key, scale, sections, form, style,
                 melody_range=(67, 86), swing=0.0):
        self.name = name
        self.seed = seed
        self.beat_ms = beat_ms
        self.meter = meter
        self.key = key
        self.scale = SCALES[scale]
        self.sections = {n: parse_chart(c) for n, c in sections}
        self.form = form
        self.style = style
        self.melody_range = melody_range
        self.swing = swing


# ---- Melody ------------------------------------------------------------------------

RHYTHMS_4 = {
    "busy": [
        [(0, 1), (1, 0.5), (1.5, 0.5), (2, 1.5), (3.5, 0.5)],
        [(0, 0.5), (0.5, 0.5), (1, 1), (2, 0.5), (2.5, 1.5)],
        [(0, 0.75), (0.75, 0.75), (1.5, 0.5), (2, 1), (3, 1)],
        [(0, 1.5), (1.5, 0.5), (2, 0.5), (2.5, 0.5), (3, 1)],
    ],
    "sync": [
        [(0, 0.5), (0.5, 1), (1.5, 0.5), (2, 0.5), (2.5, 1.5)],
        [(0.5, 0.5), (1, 0.5), (1.5, 1), (2.5, 0.5), (3, 1)],
        [(0, 0.75), (0.75, 0.75), (1.5, 1), (2.5, 1.5)],
        [(0, 0.5), (0.5, 0.5), (1, 0.5), (1.5, 1), (2.5, 0.5), (3, 0.5), (3.5, 0.5)],
    ],
    "calm": [
        [(0, 2), (2, 1), (3, 1)],
        [(0, 1.5), (1.5, 0.5), (2, 2)],
        [(0, 1), (1, 1), (2, 2)],
        [(0, 3), (3, 0.5), (3.5, 0.5)],
    ],
    "end": [[(0, 4)], [(0, 3), (3, 1)]],
}
RHYTHMS_3 = {
    "busy": [
        [(0, 1), (1, 1), (2, 1)],
        [(0, 1.5), (1.5, 0.5), (2, 1)],
        [(0, 1), (1, 0.5), (1.5, 0.5), (2, 1)],
    ],
    "calm": [[(0, 2), (2, 1)], [(0, 1), (1, 2)], [(0, 2.5), (2.5, 0.5)]],
    "end": [[(0, 3)], [(0, 2), (2, 1)]],
}


class MelodyWriter:
    def __init__(self, tune, rng):
        self.tune = tune
        self.rng = rng
        self.lo, self.hi = tune.melody_range
        self.rhythms = RHYTHMS_3 if tune.meter == 3 else RHYTHMS_4
        self.busy_kind = tune.style.get("rhythm", "busy")
        self.scale_pcs = sorted((tune.key + s) % 12 for s in tune.scale)
        self.last = (self.lo + self.hi) // 2

    def _scale_notes(self):
        return [p for p in range(self.lo, self.hi + 1) if p % 12 in self.scale_pcs]

    def _snap(self, target, allowed_pcs):
        best = None
        for p in range(self.lo, self.hi + 1):
            if p % 12 in allowed_pcs:
                if best is None or abs(p - target) < abs(best - target):
                    best = p
        return best if best is not None else target

    def cell(self):
        """A two-bar motif: rhythm plus scale steps between its notes."""
        first = self.rng.choice(self.rhythms[self.busy_kind])
        second = self.rng.choice(self.rhythms["calm"])
        rhythm = [(o, d) for o, d in first] + [(o + self.tune.meter, d) for o, d in second]
        steps = [self.rng.choice((-2, -1, -1, 1, 1, 2, 0, 3, -3)) for _ in rhythm]
        return rhythm, steps

    def realise(self, cell, bar_chords, start_beat, out, lift=0):
        """Writes the motif over two bars whose chords are bar_chords."""
        rhythm, steps = cell
        scale = self._scale_notes()
        meter = self.tune.meter
        pitch = None
        for k, ((onset, dur), step) in enumerate(zip(rhythm, steps)):
            bar = int(onset // meter)
            chord = chord_at(bar_chords[bar], (onset % meter) / meter)
            strong = (onset % 1 == 0) and (onset % meter in (0, 2) if meter == 4 else onset % meter == 0)
            if pitch is None:
                pitch = self._snap(self.last + lift, chord.pcs())
            else:
                # Move by scale steps.
                idx = min(range(len(scale)), key=lambda i: abs(scale[i] - pitch))
                idx = max(0, min(len(scale) - 1, idx + step))
                pitch = scale[idx]
                if strong or dur >= 1.5:
                    pitch = self._snap(pitch, chord.pcs())
            out.append((start_beat + onset, dur, pitch))
        self.last = pitch

    def cadence(self, chords, start_beat, out, final_pcs):
        """Two closing bars: a calm bar and a long note on a tone of final_pcs."""
        meter = self.tune.meter
        rhythm = self.rng.choice(self.rhythms["calm"])
        scale = self._scale_notes()
        pitch = self.last
        for onset, dur in rhythm:
            chord = chord_at(chords[0], onset / meter)
            idx = min(range(len(scale)), key=lambda i: abs(scale[i] - pitch))
            idx = max(0, min(len(scale) - 1, idx + self.rng.choice((-1, -1, 1, -2))))
            pitch = self._snap(scale[idx], chord.pcs()) if onset % meter == 0 else scale[idx]
            out.append((start_beat + onset, dur, pitch))
        end_rhythm = self.rng.choice(self.rhythms["end"])
        for onset, dur in end_rhythm:
            chord = chord_at(chords[1], onset / meter)
            pcs = final_pcs if onset == 0 else chord.pcs()
            pitch = self._snap(pitch, pcs)
            out.append((start_beat + meter + onset, dur, pitch))
        self.last = pitch


def chord_at(bar, fraction):
    current = bar[0][1]
    for start, chord in bar:
        if start <= fraction + 1e-9:
            current = chord
    return current


# ---- Arrangement -------------------------------------------------------------------


def arrange(tune, path):
    """Writes the MIDI file (pre-roll + body) and returns
    (pre_roll_beats, body_beats, beat_seconds)."""
    rng = random.Random(tune.seed)
    meter = tune.meter
    bars = []  # chords of each body bar, with the section name and position
    for name in tune.form:
        chart = tune.sections[name]
        for i, bar in enumerate(chart):
            bars.append((name, i, len(chart), bar))
    n_bars = len(bars)
    st = tune.style
    song = Song(60000.0 / tune.beat_ms, meter)
    song.tempo = 60000.0 / tune.beat_ms

    # Melody per section: one motif pair per section name, realised per pass.
    melody_notes = []  # (beat, dur, pitch, section)
    writer = MelodyWriter(tune, rng)
    cells = {}
    beat = 0.0
    for pos, (name, i, length, bar) in enumerate(bars):
        if i % 8 == 0:
            key = name[0]  # "A", "A2": one theme
            if key not in cells:
                cells[key] = (writer.cell(), writer.cell())
        beat += meter
    beat = 0.0
    b = 0
    while b < n_bars:
        name, i, length, _ = bars[b]
        a, c = cells[name[0]]
        chunk = []
        phrase_start = b
        lift = st.get("lift", {}).get(name, 0)
        for offset, cell in ((0, a), (2, a), (4, c)):
            if b + offset + 1 < n_bars:
                writer.realise(cell, [bars[b + offset][3], bars[b + offset + 1][3]],
                               (b + offset) * meter, chunk, lift if offset == 0 else 0)
        if b + 7 < n_bars:
            last_chord = chord_at(bars[b + 7][3], 0.0)
            final = {tune.key % 12} if last_chord.root == tune.key % 12 else last_chord.pcs()
            writer.cadence([bars[b + 6][3], bars[b + 7][3]], (b + 6) * meter, chunk, final)
        melody_notes += [(o, d, p, name) for o, d, p in chunk]
        b = phrase_start + 8

    tracks = {}
    for role, spec in st["parts"].items():
        tracks[role] = song.track(role, spec["channel"], program=spec.get("program"),
                                  volume=spec.get("volume", 100), pan=spec.get("pan", 64),
                                  reverb=spec.get("reverb", 40), chorus=0)

    pre_bars = PRE_ROLL_BARS
    pre_beats = pre_bars * meter

    def passes():
        # The pre-roll plays the last bars of the body; then the body.
        for k in range(n_bars - pre_bars, n_bars):
            yield k, (k - (n_bars - pre_bars)) * meter
        for k in range(n_bars):
            yield k, pre_beats + k * meter

    for k, at in passes():
        name, i, length, bar = bars[k]
        section_start = i == 0
        section_end = i == length - 1
        for role, spec in st["parts"].items():
            if name in spec.get("skip", ()):
                continue
            pattern = spec.get("pattern", "none")
            # One generator per bar and part: the pre-roll repeats the body's
            # last bars exactly, velocities included.
            bar_rng = random.Random("%d-%d-%s" % (tune.seed, k, role))
            PATTERNS[pattern](tracks[role], spec, bar, at, meter, bar_rng, section_start, section_end, k)

    mel = st["parts"].get("melody")
    if mel:
        for o, d, p, name in melody_notes:
            k = int(o // meter)
            start = pre_beats + o
            vel = mel.get("vel", 96) + (8 if (o % meter) == 0 else 0) + rng.randint(-6, 6)
            tr = tracks["melody"]
            if name in mel.get("alt_sections", ()):  # a second voice takes the tune
                tr = tracks[mel["alt_role"]]
            tr.note(start, d * mel.get("legato", 0.92), p + mel.get("octave", 0), vel)
            if k >= n_bars - pre_bars:
                tr.note(start - n_bars * meter, d * mel.get("legato", 0.92), p + mel.get("octave", 0), vel)
            dbl = mel.get("double")
            if dbl and name in dbl["sections"]:
                tracks[dbl["role"]].note(start, d * 0.9, p + dbl["interval"], vel - 14)
                if k >= n_bars - pre_bars:
                    tracks[dbl["role"]].note(start - n_bars * meter, d * 0.9, p + dbl["interval"], vel - 14)

    total_beats = pre_beats + n_bars * meter
    song.write(path, total_beats + 4 * meter)
    return pre_beats, n_bars * meter, tune.beat_ms / 1000.0


# ---- Accompaniment patterns ---------------------------------------------------------
# Each writes one bar of its part at beat `at`. `bar` is [(fraction, Chord)].


def _vel(spec, rng, accent=0):
    return spec.get("vel", 80) + accent + rng.randint(-5, 5)


def pat_pad(tr, spec, bar, at, meter, rng, s0, s1, k):
    for frac, chord in bar:
        length = meter * (next((f for f, _ in bar if f > frac), 1.0) - frac)
        for p in chord.voicing(spec.get("low", 55), spec.get("notes", 4)):
            tr.note(at + frac * meter, length * 0.98, p, _vel(spec, rng))


def pat_strum(tr, spec, bar, at, meter, rng, s0, s1, k):
    """Guitar strumming: down-up pattern with the strings spread over a few ms."""
    hits = spec.get("hits", [(0, 1, 10), (1, 0.5, 0), (1.5, 0.5, -8), (2.5, 0.5, -4), (3, 1, 0)])
    for onset, dur, acc in hits:
        if onset >= meter:
            continue
        chord = chord_at(bar, onset / meter)
        notes = chord.voicing(spec.get("low", 52), spec.get("notes", 5))
        up = (onset % 1) != 0
        order = list(reversed(notes)) if up else notes
        for j, p in enumerate(order):
            tr.note(at + onset + j * 0.012, dur * 0.9, p, _vel(spec, rng, acc - (6 if up else 0)))


def pat_arp(tr, spec, bar, at, meter, rng, s0, s1, k):
    """Broken chord in eighths (or `step` beats)."""
    step = spec.get("step", 0.5)
    order = spec.get("order", [0, 1, 2, 3, 2, 1, 2, 3])
    t = 0.0
    j = 0
    while t < meter - 1e-9:
        chord = chord_at(bar, t / meter)
        notes = chord.voicing(spec.get("low", 55), 4)
        bass = spec.get("low", 55) - 12 + ((chord.bass - spec.get("low", 55)) % 12)
        seq = [bass] + notes
        p = seq[order[j % len(order)] % len(seq)]
        tr.note(at + t, step * spec.get("hold", 1.6), p, _vel(spec, rng, 8 if t % meter == 0 else 0))
        t += step
        j += 1


def pat_comp(tr, spec, bar, at, meter, rng, s0, s1, k):
    """Chord hits on a rhythm (electric piano, clavinet, brass stabs, organ)."""
    hits = spec.get("hits", [(0, 1.5, 6), (1.5, 0.5, 0), (2.5, 1.5, 0)])
    for onset, dur, acc in hits:
        chord = chord_at(bar, onset / meter)
        for p in chord.voicing(spec.get("low", 60), spec.get("notes", 4)):
            tr.note(at + onset, dur * 0.95, p, _vel(spec, rng, acc))


def _bass_note(chord, low):
    return low + ((chord.bass - low) % 12)


def pat_bass(tr, spec, bar, at, meter, rng, s0, s1, k):
    """Bass lines: `line` lists (onset, dur, degree) with degree 'r' root,
    '5' fifth, '8' octave, 'a' approach to the next root."""
    line = spec.get("line", [(0, 1, "r"), (2, 1, "5")])
    low = spec.get("low", 36)
    for onset, dur, what in line:
        if onset >= meter:
            continue
        chord = chord_at(bar, onset / meter)
        root = _bass_note(chord, low)
        if what == "r":
            p = root
        elif what == "5":
            p = root + 7 if root + 7 <= low + 14 else root - 5
        elif what == "8":
            p = root + 12
        elif what == "3":
            p = root + (chord.tones[1] % 12)
        elif what == "7":
            p = root + 10
        else:  # a chromatic step below the root
            p = root - 1
        tr.note(at + onset, dur * spec.get("legato", 0.85), p, _vel(spec, rng, 6 if onset == 0 else 0))


def pat_drums(tr, spec, bar, at, meter, rng, s0, s1, k):
    """A drum groove from `groove`: {drum note: [onsets]}, with a fill in the
    last bar of a section and a crash at a section's start."""
    groove = spec["groove"]
    fill = spec.get("fill")
    for note, onsets in groove.items():
        for o in onsets:
            if s1 and fill and o >= fill["from"] and note in fill.get("mute", ()):
                continue
            acc = 10 if o % 1 == 0 else -6
            tr.note(at + o, 0.2, note, _vel(spec, rng, acc))
    if s1 and fill:
        for o, note in fill["notes"]:
            tr.note(at + o, 0.2, note, _vel(spec, rng, 6))
    if s0 and spec.get("crash", True):
        tr.note(at, 1.0, 49, _vel(spec, rng, 10))


def pat_none(*_args):
    pass


PATTERNS = {"pad": pat_pad, "strum": pat_strum, "arp": pat_arp, "comp": pat_comp,
            "bass": pat_bass, "drums": pat_drums, "none": pat_none}
