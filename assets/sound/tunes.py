#!/usr/bin/env python3
"""The game's ten tunes: the title tune and three tunes for each era.

Usage: tunes.py list                 -> "NAME OUTPUT_PATH" per line
       tunes.py midi NAME OUT.mid    -> writes the MIDI, prints
                                        "pre_roll_seconds body_seconds"

Eras: from 1965 folk and kayokyoku (acoustic guitar, accordion, harmonica,
strings), from 1980 city pop (electric piano, synth bass, brass, sax), from 2000
bright pop and electronic music (synth pads, arpeggios, light four-on-the-floor
drums). Every tune ends on a bar that leads back to its first bar.
"""

import sys

from compose import Tune, arrange

# GM drum notes.
KICK, RIM, SNARE, CLAP, HAT, PEDAL, OPEN, CRASH, RIDE, TAMB, SHAKER = 36, 37, 38, 39, 42, 44, 46, 49, 51, 54, 70
EIGHTHS = [x * 0.5 for x in range(8)]
SIXTEENTHS = [x * 0.25 for x in range(16)]
FILL_4 = {"from": 3, "mute": (SNARE, KICK), "notes": [(3, SNARE), (3.25, SNARE), (3.5, SNARE), (3.75, 47)]}


def drums(groove, vel=70, fill=FILL_4, crash=True, volume=95, reverb=40):
    return {"channel": 9, "pattern": "drums", "groove": groove, "vel": vel, "fill": fill,
            "crash": crash, "volume": volume, "reverb": reverb}


TUNES = [
    # ---- Title -------------------------------------------------------------------
    Tune("test_BGM1", seed=101, beat_ms=500, meter=4, key=60, scale="major",
         sections=[("A", "C | Am7 | Fmaj7 | G | C | Am7 | Dm7 G7 | C"),
                   ("B", "F | G | Em7 | Am | Dm7 | G | F G | Gsus4 G7"),
                   ("A2", "C | Am7 | Fmaj7 | G | C | Am7 | Dm7 | G7")],
         form=["A", "A", "B", "A2"], melody_range=(67, 86),
         style={"rhythm": "busy", "parts": {
             "melody": {"channel": 0, "program": 73, "volume": 105, "vel": 92, "reverb": 50,
                        "double": {"role": "bells", "interval": 12, "sections": ("B",)}},
             "bells": {"channel": 1, "program": 9, "volume": 80, "pattern": "none", "reverb": 60},
             "pizz": {"channel": 2, "program": 45, "volume": 85, "pattern": "arp", "low": 60,
                      "step": 0.5, "order": [1, 2, 3, 2, 1, 2, 3, 4], "hold": 1.0, "vel": 72},
             "strings": {"channel": 3, "program": 48, "volume": 70, "pattern": "pad", "low": 55, "vel": 60,
                         "skip": ("A",)},
             "bass": {"channel": 4, "program": 32, "volume": 100, "pattern": "bass", "low": 36, "vel": 90,
                      "line": [(0, 1, "r"), (1, 1, "5"), (2, 1, "8"), (3, 1, "5")]},
             "drums": drums({KICK: [0, 2], RIM: [1, 3], HAT: EIGHTHS}, vel=62),
         }}),

    # ---- 1965~ --------------------------------------------------------------------
    Tune("2009_0227", seed=227, beat_ms=440, meter=3, key=67, scale="major",
         sections=[("A", "G | G | C | D7 | G | Em | Am7 D7 | G"),
                   ("B", "C | D | Bm | Em | C | D | Am7 | D7"),
                   ("A2", "G | G | C | D7 | G | Em | Am7 | D7")],
         form=["A", "A", "B", "B", "A", "A2"], melody_range=(67, 86),
         style={"rhythm": "busy", "parts": {
             "melody": {"channel": 0, "program": 21, "volume": 100, "vel": 88, "reverb": 45,
                        "alt_sections": ("B",), "alt_role": "violin"},
             "violin": {"channel": 1, "program": 48, "volume": 95, "pattern": "none", "reverb": 60},
             "guitar": {"channel": 2, "program": 25, "volume": 90, "pattern": "comp", "low": 55, "notes": 3,
                        "hits": [(1, 0.8, 0), (2, 0.8, -6)], "vel": 66},
             "bass": {"channel": 3, "program": 32, "volume": 100, "pattern": "bass", "low": 38, "vel": 88,
                      "line": [(0, 1, "r")]},
             "pad": {"channel": 4, "program": 49, "volume": 60, "pattern": "pad", "low": 55, "notes": 3, "vel": 55,
                     "skip": ("A",)},
             "drums": drums({KICK: [0], PEDAL: [1, 2]}, vel=50, fill=None, crash=False),
         }}),
    Tune("momijidoori", seed=1108, beat_ms=680, meter=4, key=57, scale="yona_minor",
         sections=[("A", "Am | Dm | G7 | C | F | Dm | E7 | Am"),
                   ("B", "Dm | G7 | C | Am | Dm | Bm7b5 E7 | Am | E7"),
                   ("A2", "Am | Dm | G7 | C | F | Dm | E7 | E7")],
         form=["A", "A", "B", "A2"], melody_range=(64, 84),
         style={"rhythm": "busy", "parts": {
             "melody": {"channel": 0, "program": 22, "volume": 92, "vel": 90, "reverb": 55,
                        "alt_sections": ("B",), "alt_role": "violin"},
             "violin": {"channel": 1, "program": 48, "volume": 100, "pattern": "none", "reverb": 65},
             "guitar": {"channel": 2, "program": 24, "volume": 95, "pattern": "arp", "low": 52,
                        "step": 0.5, "order": [0, 2, 3, 4, 3, 2, 3, 4], "vel": 68},
             "strings": {"channel": 3, "program": 49, "volume": 70, "pattern": "pad", "low": 57, "notes": 3,
                         "vel": 55},
             "bass": {"channel": 4, "program": 32, "volume": 100, "pattern": "bass", "low": 33, "vel": 86,
                      "line": [(0, 1.5, "r"), (1.5, 0.5, "5"), (2, 1.5, "5"), (3.5, 0.5, "r")]},
             "drums": drums({KICK: [0, 2.5], RIM: [1, 3], HAT: EIGHTHS}, vel=48, fill=None, crash=False),
         }}),
    Tune("sawayakanaasa", seed=706, beat_ms=520, meter=4, key=62, scale="major",
         sections=[("A", "D | A/C# | Bm | G | D | G | Em7 A7 | D"),
                   ("B", "G | A | F#m | Bm | G | A | Bm7 E7 | A7"),
                   ("A2", "D | A/C# | Bm | G | D | G | Em7 | A7")],
         form=["A", "A", "B", "A2"], melody_range=(69, 88),
         style={"rhythm": "busy", "lift": {"B": 3}, "parts": {
             "melody": {"channel": 0, "program": 73, "volume": 100, "vel": 92, "reverb": 45},
             "guitar": {"channel": 1, "program": 25, "volume": 88, "pattern": "strum", "low": 50, "notes": 5,
                        "vel": 66},
             "mandolin": {"channel": 2, "program": 105, "volume": 72, "pattern": "arp", "low": 62, "step": 0.5,
                          "order": [1, 2, 3, 4, 3, 2, 1, 2], "hold": 0.9, "vel": 62, "skip": ("A",)},
             "bass": {"channel": 3, "program": 32, "volume": 100, "pattern": "bass", "low": 38, "vel": 90,
                      "line": [(0, 1, "r"), (1, 1, "5"), (2, 1, "r"), (3, 1, "5")]},
             "strings": {"channel": 4, "program": 48, "volume": 62, "pattern": "pad", "low": 57, "notes": 3,
                         "vel": 55, "skip": ("A",)},
             "drums": drums({KICK: [0, 2], TAMB: [1, 3], HAT: EIGHTHS}, vel=55),
         }}),

    # ---- 1980~ --------------------------------------------------------------------
    Tune("breinnekusasaizu", seed=1983, beat_ms=480, meter=4, key=65, scale="major",
         sections=[("A", "Fmaj7 | Em7 A7 | Dm7 | Cm7 F7 | Bbmaj7 | Am7 D7 | Gm7 | C7sus4 C7"),
                   ("B", "Bbmaj7 | C/Bb | Am7 | Dm7 | Gm7 | Am7 | Bbmaj7 | C7sus4 C7")],
         form=["A", "A", "B", "B", "A"], melody_range=(65, 84),
         style={"rhythm": "sync", "parts": {
             "melody": {"channel": 0, "program": 80, "volume": 88, "vel": 90, "reverb": 45,
                        "double": {"role": "brass", "interval": 0, "sections": ("B",)}},
             "brass": {"channel": 1, "program": 61, "volume": 85, "pattern": "comp", "low": 62, "notes": 3,
                       "hits": [(1.5, 0.4, 0), (3.5, 0.4, 0)], "vel": 78, "skip": ("A",)},
             "epiano": {"channel": 2, "program": 4, "volume": 100, "pattern": "comp", "low": 57, "notes": 4,
                        "hits": [(0, 1.4, 6), (1.5, 0.4, 0), (2.5, 1.4, 2)], "vel": 74},
             "bass": {"channel": 3, "program": 38, "volume": 100, "pattern": "bass", "low": 33, "vel": 92,
                      "legato": 0.6,
                      "line": [(0, 0.5, "r"), (0.5, 0.5, "8"), (1, 0.5, "r"), (1.5, 0.5, "8"),
                               (2, 0.5, "r"), (2.5, 0.5, "8"), (3, 0.5, "5"), (3.5, 0.5, "8")]},
             "drums": drums({KICK: [0, 1.5, 2], SNARE: [1, 3], HAT: EIGHTHS[:-1], OPEN: [3.5]}, vel=74),
         }}),
    Tune("kafeoreoreo", seed=1987, beat_ms=620, meter=4, key=63, scale="major",
         sections=[("A", "Ebmaj7 | Dm7b5 G7 | Cm7 | Bbm7 Eb7 | Abmaj7 | Gm7 C7 | Fm7 | Bb7sus4 Bb7"),
                   ("B", "Abmaj7 | Bb/Ab | Gm7 | Cm7 | Fm7 | Gm7 | Abmaj7 | Bb7sus4 Bb7")],
         form=["A", "A", "B", "A"], melody_range=(60, 80),
         style={"rhythm": "sync", "parts": {
             "melody": {"channel": 0, "program": 65, "volume": 100, "vel": 88, "reverb": 55},
             "epiano": {"channel": 1, "program": 4, "volume": 95, "pattern": "comp", "low": 55, "notes": 4,
                        "hits": [(0, 2.4, 4), (2.5, 1.4, 0)], "vel": 66},
             "strings": {"channel": 2, "program": 50, "volume": 62, "pattern": "pad", "low": 60, "notes": 3,
                         "vel": 52, "skip": ("A",)},
             "bass": {"channel": 3, "program": 35, "volume": 100, "pattern": "bass", "low": 31, "vel": 90,
                      "line": [(0, 1.5, "r"), (1.5, 0.5, "5"), (2.5, 1, "r"), (3.5, 0.5, "a")]},
             "drums": drums({KICK: [0, 2.5], RIM: [1, 3], HAT: SIXTEENTHS}, vel=52),
         }}),
    Tune("souruthu-redhio", seed=1989, beat_ms=540, meter=4, key=64, scale="dorian",
         sections=[("A", "Em7 | A7 | Em7 | A7 | Cmaj7 | B7 | Em7 | A7"),
                   ("B", "Cmaj7 | D | Bm7 | Em7 | Am7 | D7 | Cmaj7 | B7sus4 B7")],
         form=["A", "A", "B", "A", "B"], melody_range=(64, 83),
         style={"rhythm": "sync", "parts": {
             "melody": {"channel": 0, "program": 61, "volume": 100, "vel": 92, "reverb": 40,
                        "alt_sections": ("B",), "alt_role": "sax"},
             "sax": {"channel": 1, "program": 66, "volume": 95, "pattern": "none", "reverb": 45},
             "clav": {"channel": 2, "program": 7, "volume": 85, "pattern": "comp", "low": 60, "notes": 3,
                      "hits": [(0.5, 0.2, 0), (0.75, 0.2, -8), (1.5, 0.2, 0), (2.25, 0.2, -6), (2.5, 0.2, 0),
                               (3.5, 0.2, 0)], "vel": 70},
             "epiano": {"channel": 3, "program": 5, "volume": 70, "pattern": "pad", "low": 55, "notes": 4,
                        "vel": 56},
             "bass": {"channel": 4, "program": 36, "volume": 100, "pattern": "bass", "low": 28, "vel": 96,
                      "legato": 0.5,
                      "line": [(0, 0.5, "r"), (0.75, 0.25, "8"), (1, 0.5, "r"), (1.75, 0.5, "7"),
                               (2.5, 0.5, "r"), (3, 0.25, "8"), (3.5, 0.5, "5")]},
             "drums": drums({KICK: [0, 0.75, 2.5], SNARE: [1, 3], HAT: SIXTEENTHS}, vel=70),
         }}),

    # ---- 2000~ --------------------------------------------------------------------
    Tune("nv_24", seed=2024, beat_ms=460, meter=4, key=57, scale="minor",
         sections=[("A", "Fmaj7 | G | Am7 | Am7 | Fmaj7 | G | Em7 | Am7"),
                   ("B", "Dm7 | Em7 | Fmaj7 | G | Dm7 | Em7 | Fmaj7 | G")],
         form=["A", "A", "B", "A", "B"], melody_range=(64, 84),
         style={"rhythm": "sync", "parts": {
             "melody": {"channel": 0, "program": 81, "volume": 78, "vel": 88, "reverb": 55},
             "pad": {"channel": 1, "program": 90, "volume": 78, "pattern": "pad", "low": 57, "notes": 4, "vel": 60},
             "arp": {"channel": 2, "program": 98, "volume": 70, "pattern": "arp", "low": 69, "step": 0.25,
                     "order": [1, 2, 3, 4, 2, 3, 4, 1], "hold": 0.9, "vel": 60},
             "bass": {"channel": 3, "program": 39, "volume": 95, "pattern": "bass", "low": 33, "vel": 92,
                      "legato": 0.7,
                      "line": [(0.5, 0.5, "r"), (1.5, 0.5, "r"), (2.5, 0.5, "r"), (3.5, 0.5, "8")]},
             "drums": drums({KICK: [0, 1, 2, 3], CLAP: [1, 3], OPEN: [0.5, 1.5, 2.5, 3.5],
                             SHAKER: SIXTEENTHS}, vel=62),
         }}),
    Tune("TALK_and_WALK", seed=2005, beat_ms=500, meter=4, key=67, scale="major",
         sections=[("A", "G | D/F# | Em7 | Cmaj7 | G | D | Cadd9 | D"),
                   ("B", "Am7 | Bm7 | Cmaj7 | D | Am7 | Bm7 | Cmaj7 | Dsus4 D")],
         form=["A", "A", "B", "A", "B"], melody_range=(67, 86),
         style={"rhythm": "busy", "lift": {"B": 2}, "parts": {
             "melody": {"channel": 0, "program": 80, "volume": 80, "vel": 86, "reverb": 45,
                        "double": {"role": "bells", "interval": 12, "sections": ("A", "B")}},
             "bells": {"channel": 1, "program": 9, "volume": 70, "pattern": "none", "reverb": 60},
             "piano": {"channel": 2, "program": 0, "volume": 95, "pattern": "comp", "low": 55, "notes": 4,
                       "hits": [(0, 0.45, 6), (0.5, 0.45, -6), (1, 0.45, 0), (1.5, 0.45, -6), (2, 0.45, 4),
                                (2.5, 0.45, -6), (3, 0.45, 0), (3.5, 0.45, -6)], "vel": 62},
             "pad": {"channel": 3, "program": 89, "volume": 70, "pattern": "pad", "low": 55, "notes": 3, "vel": 58},
             "bass": {"channel": 4, "program": 38, "volume": 92, "pattern": "bass", "low": 31, "vel": 90,
                      "legato": 0.8,
                      "line": [(0, 0.5, "r"), (0.5, 0.5, "r"), (1, 0.5, "r"), (1.5, 0.5, "8"),
                               (2, 0.5, "r"), (2.5, 0.5, "r"), (3, 0.5, "5"), (3.5, 0.5, "8")]},
             "drums": drums({KICK: [0, 1.5, 2], SNARE: [1, 3], HAT: EIGHTHS, TAMB: [1, 3]}, vel=66),
         }}),
    Tune("tw062", seed=2062, beat_ms=560, meter=4, key=62, scale="dorian",
         sections=[("A", "Dm9 | Bbmaj7 | Gm7 | A7sus4 A7 | Dm9 | Bbmaj7 | Gm7 C | A7sus4 A7"),
                   ("B", "Gm7 | C | Fmaj7 | Bbmaj7 | Gm7 | Am7 | Bbmaj7 | A7sus4 A7")],
         form=["A", "A", "B", "A", "B"], melody_range=(62, 81),
         style={"rhythm": "calm", "parts": {
             "melody": {"channel": 0, "program": 79, "volume": 95, "vel": 88, "reverb": 60},
             "pad": {"channel": 1, "program": 88, "volume": 80, "pattern": "pad", "low": 57, "notes": 4, "vel": 60},
             "arp": {"channel": 2, "program": 8, "volume": 72, "pattern": "arp", "low": 69, "step": 0.25,
                     "order": [1, 3, 2, 4, 3, 2, 4, 1], "hold": 1.5, "vel": 56},
             "bass": {"channel": 3, "program": 38, "volume": 95, "pattern": "bass", "low": 33, "vel": 88,
                      "legato": 0.9, "line": [(0, 1.5, "r"), (1.5, 1, "r"), (2.5, 1.5, "5")]},
             "drums": drums({KICK: [0, 1.5, 2.5], SNARE: [2], HAT: EIGHTHS, SHAKER: [0.25, 0.75, 1.25, 1.75,
                                                                                    2.25, 2.75, 3.25, 3.75]},
                            vel=56, fill={"from": 3.5, "mute": (), "notes": [(3.5, SNARE), (3.75, SNARE)]}),
         }}),
]

OUTPUTS = {
    "test_BGM1": "sound/BGM/test_BGM1.data",
    "2009_0227": "sound/BGM/1965~/2009_0227.data",
    "momijidoori": "sound/BGM/1965~/momijidoori.data",
    "sawayakanaasa": "sound/BGM/1965~/sawayakanaasa.data",
    "breinnekusasaizu": "sound/BGM/1980~/breinnekusasaizu.data",
    "kafeoreoreo": "sound/BGM/1980~/kafeoreoreo.data",
    "souruthu-redhio": "sound/BGM/1980~/souruthu-redhio.data",
    "nv_24": "sound/BGM/2000~/nv_24.data",
    "TALK_and_WALK": "sound/BGM/2000~/TALK_and_WALK.data",
    "tw062": "sound/BGM/2000~/tw062.data",
}


def main():
    if sys.argv[1] == "list":
        for t in TUNES:
            print(t.name, OUTPUTS[t.name])
        return
    name, path = sys.argv[2], sys.argv[3]
    tune = next(t for t in TUNES if t.name == name)
    pre, body, beat = arrange(tune, path)
    body_samples = round(body * beat * 44100)
    # Whole samples per bar, and a body of whole 64-sample blocks, so the
    # synthesiser's event timing repeats exactly from pass to pass.
    assert body_samples % 64 == 0, (name, body_samples)
    print(round(pre * beat * 44100), body_samples)


if __name__ == "__main__":
    main()
