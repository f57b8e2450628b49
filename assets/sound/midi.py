"""A small Standard MIDI File writer (format 1), enough for the game's music.

Song holds tracks of note and controller events in beats; write() turns them
into a .mid file with a tempo map of one tempo. Channel 9 is the General MIDI
drum channel.
"""

import struct

TICKS = 480  # ticks per beat


def _varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


class Track:
    def __init__(self, name, channel, program=None, volume=100, pan=64, reverb=40, chorus=0):
        self.name = name
        self.channel = channel
        self.events = []  # (tick, order, bytes)
        if program is not None and channel != 9:
            self._add(0, 0, bytes([0xC0 | channel, program]))
        self.control(0, 7, volume)
        self.control(0, 10, pan)
        self.control(0, 91, reverb)
        self.control(0, 93, chorus)

    def _add(self, tick, order, data):
        self.events.append((int(tick), order, data))

    def control(self, beat, number, value):
        self._add(round(beat * TICKS), 1, bytes([0xB0 | self.channel, number, max(0, min(127, int(value)))]))

    def program(self, beat, program):
        self._add(round(beat * TICKS), 1, bytes([0xC0 | self.channel, program]))

    def note(self, beat, length, pitch, velocity):
        """A note from `beat` lasting `length` beats."""
        if not (0 <= pitch <= 127) or length <= 0:
            return
        velocity = max(1, min(127, int(velocity)))
        on = round(beat * TICKS)
        off = max(on + 1, round((beat + length) * TICKS))
        # Note-offs sort before note-ons at the same tick so repeated notes retrigger.
        self._add(on, 2, bytes([0x90 | self.channel, pitch, velocity]))
        self._add(off, 0, bytes([0x80 | self.channel, pitch, 0]))

    def chunk(self, end_tick):
        data = bytearray()
        name = self.name.encode("ascii")
        data += b"\x00\xff\x03" + _varlen(len(name)) + name
        last = 0
        for tick, _order, ev in sorted(self.events, key=lambda e: (e[0], e[1])):
            data += _varlen(tick - last) + ev
            last = tick
        data += _varlen(max(0, end_tick - last)) + b"\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


class Song:
    def __init__(self, tempo_bpm, beats_per_bar=4):
        self.tempo = tempo_bpm
        self.beats_per_bar = beats_per_bar
        self.tracks = []

    def track(self, *args, **kwargs):
        t = Track(*args, **kwargs)
        self.tracks.append(t)
        return t

    def write(self, path, end_beat):
        """Writes the file; every track ends at end_beat (so a renderer plays
        on until then, keeping the release and reverb tails)."""
        end_tick = round(end_beat * TICKS)
        head = bytearray()
        micro = round(60_000_000 / self.tempo)
        head += b"\x00\xff\x51\x03" + micro.to_bytes(3, "big")
        head += b"\x00\xff\x58\x04" + bytes([self.beats_per_bar, 2, 24, 8])
        head += _varlen(end_tick) + b"\xff\x2f\x00"
        chunks = [b"MTrk" + struct.pack(">I", len(head)) + bytes(head)]
        chunks += [t.chunk(end_tick) for t in self.tracks]
        with open(path, "wb") as f:
            f.write(b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), TICKS))
            for c in chunks:
                f.write(c)
