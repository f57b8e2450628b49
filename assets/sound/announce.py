#!/usr/bin/env python3
"""The score announcement: a short brass fanfare (ta-ta-ta-taa) with timpani
and a cymbal, about 1.8 s. Usage: announce.py OUT.mid"""

import sys

from midi import Song


def main():
    song = Song(132)
    trumpet = song.track("trumpet", 0, program=56, volume=110, pan=70, reverb=50)
    brass = song.track("brass", 1, program=61, volume=100, pan=56, reverb=50)
    timpani = song.track("timpani", 2, program=47, volume=110, pan=64, reverb=40)
    drums = song.track("drums", 9, volume=100, reverb=50)
    third = 1.0 / 3.0
    # Pick-up triplet on G, then the C major chord held.
    for k in range(3):
        trumpet.note(k * third, third * 0.8, 67, 96 + 8 * k)
        brass.note(k * third, third * 0.8, 60, 80 + 6 * k)
        timpani.note(k * third, third * 0.8, 43, 70 + 10 * k)
    for pitch, vel in ((72, 118), (76, 104), (79, 104)):
        trumpet.note(1.0, 2.2, pitch, vel)
    for pitch in (48, 55, 60, 64):
        brass.note(1.0, 2.2, pitch, 108)
    timpani.note(1.0, 1.0, 36, 120)
    drums.note(1.0, 2.0, 49, 110)  # crash
    drums.note(1.0, 0.5, 36, 100)  # kick
    song.write(sys.argv[1], 4.2)


if __name__ == "__main__":
    main()
