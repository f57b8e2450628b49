#!/usr/bin/env python3
"""Synthesises the game's short sound effects as 16-bit 44.1 kHz WAV files.

Usage: effects.py OUT_DIR [NAME ...]

Every effect is built from sine partials, filtered noise and envelopes with a
fixed random seed, so the same script always writes the same bytes. Each effect
starts and ends at silence (short fade-in and fade-out) and is scaled to its own
peak level, always below -1 dBFS; the hover tick is kept well below the click.
"""

import array
import math
import os
import random
import sys
import wave

RATE = 44100
TWO_PI = 2.0 * math.pi


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix_into(dst, src, at_seconds=0.0, gain=1.0):
    start = int(round(at_seconds * RATE))
    end = min(len(dst), start + len(src))
    for i in range(start, end):
        dst[i] += src[i - start] * gain


def tone(freq, seconds, decay, attack=0.002, sweep_to=None, sweep_time=None):
    """Sine partial with a linear attack and an exponential decay (time constant
    `decay` seconds); optionally gliding exponentially from freq to sweep_to."""
    n = int(round(seconds * RATE))
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq
        if sweep_to is not None:
            k = min(1.0, t / sweep_time)
            f = freq * (sweep_to / freq) ** k
        phase += TWO_PI * f / RATE
        env = math.exp(-t / decay)
        if t < attack:
            env *= t / attack
        out[i] = math.sin(phase) * env
    return out


def bell(freq, seconds, decay, partials=((1.0, 1.0), (2.0, 0.45), (3.01, 0.2), (4.2, 0.12), (5.43, 0.06))):
    out = [0.0] * int(round(seconds * RATE))
    for ratio, amp in partials:
        # Higher partials die away faster, as in a struck metal bar.
        mix_into(out, tone(freq * ratio, seconds, decay / (0.6 + 0.4 * ratio), attack=0.001), 0.0, amp)
    return out


class Biquad:
    """Band-pass biquad (constant 0 dB peak gain), RBJ cookbook."""

    def __init__(self, centre, q):
        w0 = TWO_PI * centre / RATE
        alpha = math.sin(w0) / (2.0 * q)
        a0 = 1.0 + alpha
        self.b0 = alpha / a0
        self.b2 = -alpha / a0
        self.a1 = -2.0 * math.cos(w0) / a0
        self.a2 = (1.0 - alpha) / a0
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0

    def run(self, xs):
        out = [0.0] * len(xs)
        b0, b2, a1, a2 = self.b0, self.b2, self.a1, self.a2
        x1, x2, y1, y2 = self.x1, self.x2, self.y1, self.y2
        for i, x in enumerate(xs):
            y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1 = x1, x
            y2, y1 = y1, y
            out[i] = y
        self.x1, self.x2, self.y1, self.y2 = x1, x2, y1, y2
        return out


def noise(rng, seconds):
    return [rng.uniform(-1.0, 1.0) for _ in range(int(round(seconds * RATE)))]


def envelope(xs, decay, attack=0.001):
    for i in range(len(xs)):
        t = i / RATE
        e = math.exp(-t / decay)
        if t < attack:
            e *= t / attack
        xs[i] *= e
    return xs


def finish(xs, peak_db, fade_in=0.001, fade_out=0.010):
    """Fades both ends to silence and scales the peak to peak_db dBFS."""
    n = len(xs)
    fi = max(1, int(fade_in * RATE))
    fo = max(1, int(fade_out * RATE))
    for i in range(min(fi, n)):
        xs[i] *= i / fi
    for i in range(min(fo, n)):
        xs[n - 1 - i] *= i / fo
    peak = max(abs(x) for x in xs) or 1.0
    scale = 10.0 ** (peak_db / 20.0) / peak
    return [x * scale for x in xs]


# ---- The effects -----------------------------------------------------------------


def click():
    """Button click: a short rounded pop that drops in pitch."""
    out = silence(0.09)
    mix_into(out, tone(1400.0, 0.09, 0.014, attack=0.0008, sweep_to=700.0, sweep_time=0.03))
    mix_into(out, tone(2800.0, 0.05, 0.006, attack=0.0005), 0.0, 0.3)
    rng = random.Random(20)
    mix_into(out, envelope(Biquad(3000.0, 1.2).run(noise(rng, 0.02)), 0.003), 0.0, 0.5)
    return finish(out, -5.0)


def hover():
    """Pointer over a button: a faint high tick, much quieter than the click."""
    out = silence(0.06)
    mix_into(out, tone(2400.0, 0.06, 0.009, attack=0.001))
    mix_into(out, tone(3600.0, 0.04, 0.005, attack=0.001), 0.0, 0.25)
    return finish(out, -18.0)


def logo_land():
    """A logo part lands: a soft low thump with a wooden knock."""
    out = silence(0.45)
    mix_into(out, tone(150.0, 0.45, 0.09, attack=0.002, sweep_to=55.0, sweep_time=0.12))
    mix_into(out, tone(420.0, 0.15, 0.025, attack=0.001), 0.0, 0.35)
    rng = random.Random(22)
    mix_into(out, envelope(Biquad(900.0, 0.8).run(noise(rng, 0.06)), 0.012), 0.0, 0.5)
    return finish(out, -3.0, fade_out=0.03)


def subtitle_land():
    """The subtitle lands: the thump under a bright rising chime."""
    out = silence(1.2)
    mix_into(out, tone(180.0, 0.35, 0.07, attack=0.002, sweep_to=70.0, sweep_time=0.1), 0.0, 0.7)
    for k, f in enumerate((1046.5, 1318.5, 1568.0, 2093.0)):  # C6 E6 G6 C7
        mix_into(out, bell(f, 1.1 - 0.04 * k, 0.35), 0.035 * k, 0.32)
    rng = random.Random(23)
    mix_into(out, envelope(Biquad(6000.0, 0.7).run(noise(rng, 0.5)), 0.12, attack=0.02), 0.05, 0.12)
    return finish(out, -3.0, fade_out=0.08)


def page_step():
    """Arrow of the build or administration window: a light wooden tock."""
    out = silence(0.12)
    mix_into(out, tone(880.0, 0.12, 0.02, attack=0.0008))
    mix_into(out, tone(1980.0, 0.06, 0.008, attack=0.0006), 0.0, 0.35)
    rng = random.Random(24)
    mix_into(out, envelope(Biquad(2500.0, 1.5).run(noise(rng, 0.015)), 0.003), 0.0, 0.3)
    return finish(out, -6.0)


def row_ding():
    """One row of the evaluation appears: a clear bell ding."""
    out = silence(0.75)
    mix_into(out, bell(1318.5, 0.75, 0.22))
    mix_into(out, bell(1975.5, 0.5, 0.12), 0.0, 0.25)
    return finish(out, -4.0, fade_out=0.05)


def snare_roll():
    """Drum roll under the score page: strokes at 30 per second for 5 s, growing
    from soft to loud, with a slight random wobble of time and strength."""
    seconds = 5.0
    out = silence(seconds)
    rng = random.Random(91)
    stroke_noise = Biquad(2600.0, 0.6).run(noise(rng, 0.12))
    body = tone(190.0, 0.12, 0.03, attack=0.0008)
    stroke = [0.0] * len(stroke_noise)
    for i in range(len(stroke)):
        t = i / RATE
        stroke[i] = stroke_noise[i] * math.exp(-t / 0.035) + 0.5 * body[i]
    rate = 30.0
    n = int(seconds * rate)
    for k in range(n):
        t = k / rate + rng.uniform(-0.003, 0.003)
        t = max(0.0, t)
        x = k / (n - 1)
        velocity = (0.18 + 0.82 * x ** 1.6) * rng.uniform(0.85, 1.0)
        if k % 2 == 1:
            velocity *= 0.9  # the weaker hand
        mix_into(out, stroke, t, velocity)
    return finish(out, -3.0, fade_in=0.005, fade_out=0.02)


def cheer():
    """Crowd cheer with applause: a swelling roar of voice-band noise with many
    claps, 3.2 s, falling away at the end. Returns (left, right)."""
    seconds = 3.2
    channels = []
    for ch in range(2):
        rng = random.Random(93 + ch)
        n = int(seconds * RATE)
        base = noise(rng, seconds)
        roar = [0.0] * n
        # Vowel-like formant bands of many voices ("wa-a-a").
        for centre, q, amp in ((700.0, 1.5, 1.0), (1150.0, 2.0, 0.6), (2600.0, 2.5, 0.25)):
            mix_into(roar, Biquad(centre, q).run(base), 0.0, amp)
        # Slow, irregular swell of the voices.
        wobble_phase = rng.uniform(0.0, TWO_PI)
        for i in range(n):
            t = i / RATE
            swell = min(1.0, t / 0.35) * (1.0 if t < 2.2 else max(0.0, 1.0 - (t - 2.2) / 1.0) ** 1.5)
            wobble = 1.0 + 0.18 * math.sin(TWO_PI * 3.1 * t + wobble_phase) + 0.1 * math.sin(TWO_PI * 5.3 * t)
            roar[i] *= swell * wobble
        out = [x * 0.6 for x in roar]
        # Claps: short noise bursts in the clap band, densest early.
        clap_filter_bank = [Biquad(c, 1.4) for c in (1100.0, 1500.0, 2000.0)]
        t = 0.05
        while t < seconds - 0.1:
            burst = clap_filter_bank[rng.randrange(3)].run(noise(rng, 0.03))
            envelope(burst, 0.006, attack=0.0005)
            level = 1.0 if t < 2.0 else max(0.0, 1.0 - (t - 2.0) / 1.1)
            mix_into(out, burst, t, level * rng.uniform(0.5, 1.3) * 1.6)
            t += rng.expovariate(55.0)
        channels.append(out)
    peak = max(max(abs(x) for x in c) for c in channels)
    target = 10.0 ** (-3.0 / 20.0)
    result = []
    for c in channels:
        c = [x * target / peak for x in c]
        result.append(finish(c, 20.0 * math.log10(max(abs(x) for x in c)), fade_in=0.01, fade_out=0.1))
    return result


EFFECTS = {
    "test_SE4": click,
    "test_SE3": hover,
    "test_SE1": logo_land,
    "test_SE6": subtitle_land,
    "test_SE2": page_step,
    "button02": row_ding,
    "snareroll": snare_roll,
    "hito_ge_kansei02": cheer,
}


def write_wav(path, data):
    if isinstance(data, tuple) or (isinstance(data, list) and data and isinstance(data[0], list)):
        left, right = data
        frames = array.array("h")
        for a, b in zip(left, right):
            frames.append(int(round(max(-1.0, min(1.0, a)) * 32767)))
            frames.append(int(round(max(-1.0, min(1.0, b)) * 32767)))
        channels = 2
    else:
        frames = array.array("h", (int(round(max(-1.0, min(1.0, x)) * 32767)) for x in data))
        channels = 1
    if sys.byteorder != "little":
        frames.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames.tobytes())


def main():
    out_dir = sys.argv[1]
    names = sys.argv[2:] or list(EFFECTS)
    os.makedirs(out_dir, exist_ok=True)
    for name in names:
        write_wav(os.path.join(out_dir, name + ".wav"), EFFECTS[name]())


if __name__ == "__main__":
    main()
