#!/usr/bin/env python3
"""Synthesises the games' sound effects and music as WAV files, then checks them.

Every sound is built from oscillators, filtered noise and envelopes; each one that uses noise
draws it from its own fixed-seed generator, so a run always writes the same bytes. Output is
16-bit PCM mono: effects at 44100 Hz, the jumper's music at 22050 Hz to keep the repository small.

Loops ("Music", "Adventure/Drone", "Adventure/Enemy") are made seamless by construction: their
periodic parts complete a whole number of cycles over the loop, note tails that run past the end
wrap round to the start, and their noise is filtered circularly, so sample N-1 leads into sample 0
like any other pair of neighbours.

Only the Python standard library is used. The game never runs this; the WAV files it writes are
committed. Run `python3 tools/soundgen/soundgen.py --help` for the options.
"""

import argparse
import array
import math
import os
import random
import sys
import wave

EFFECT_RATE = 44100
MUSIC_RATE = 22050
TAU = 2.0 * math.pi

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "resources", "Sounds"))


# ---------------------------------------------------------------------------------------------
# Building blocks. Signals are plain lists of floats in [-1, 1]; `rate` is passed where time
# matters so the same blocks serve the music's lower rate.
# ---------------------------------------------------------------------------------------------

def count(seconds, rate=EFFECT_RATE):
    return int(round(seconds * rate))


def zeros(n):
    return [0.0] * n


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


_NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_hz(name):
    """'C5', 'F#4', 'Bb3' -> frequency (A4 = 440 Hz)."""
    pitch = _NOTE_INDEX[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        pitch += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return midi_hz(12 * (int(rest) + 1) + pitch)


_TABLE_SIZE = 4096
_tables = {}


def table(kind, harmonics):
    """One band-limited cycle of `kind` with at most `harmonics` partials (no aliasing as long as
    the caller keeps harmonics * frequency below Nyquist)."""
    key = (kind, harmonics)
    if key in _tables:
        return _tables[key]
    if kind == "saw":
        partials = [(k, 1.0 / k) for k in range(1, harmonics + 1)]
    elif kind == "square":
        partials = [(k, 1.0 / k) for k in range(1, harmonics + 1, 2)]
    elif kind == "triangle":
        partials = [(k, (-1) ** ((k - 1) // 2) / (k * k)) for k in range(1, harmonics + 1, 2)]
    elif kind == "pulse":  # 25 % duty: warmer and more nasal than a square, the chiptune lead
        partials = [(k, math.sin(math.pi * k * 0.25) / k) for k in range(1, harmonics + 1)]
    else:
        raise ValueError(kind)
    t = [0.0] * (_TABLE_SIZE + 1)
    for i in range(_TABLE_SIZE):
        ph = TAU * i / _TABLE_SIZE
        t[i] = sum(a * math.sin(k * ph) for k, a in partials)
    peak = max(abs(v) for v in t) or 1.0
    t = [v / peak for v in t]
    t[_TABLE_SIZE] = t[0]
    _tables[key] = t
    return t


def osc(freq, n, kind="sine", rate=EFFECT_RATE, phase=0.0, harmonics=None):
    """Oscillator of n samples. `freq` is a number or a per-sample list (sweeps, vibrato); the
    phase is accumulated so frequency changes never click. `phase` is in cycles."""
    out = [0.0] * n
    ph = phase % 1.0
    const = not isinstance(freq, list)
    if kind == "sine":
        for i in range(n):
            out[i] = math.sin(TAU * ph)
            ph += (freq if const else freq[i]) / rate
            ph -= math.floor(ph)
        return out
    if harmonics is None:
        top = freq if const else max(freq)
        harmonics = max(1, min(40, int((rate * 0.45) / max(top, 1.0))))
    t = table(kind, harmonics)
    for i in range(n):
        x = ph * _TABLE_SIZE
        j = int(x)
        out[i] = t[j] + (t[j + 1] - t[j]) * (x - j)
        ph += (freq if const else freq[i]) / rate
        ph -= math.floor(ph)
    return out


def sweep(f0, f1, n, curve="exp"):
    """Per-sample frequency going from f0 to f1 (exponentially by default, as pitch is heard)."""
    if n <= 1:
        return [float(f0)] * n
    if curve == "exp":
        r = math.log(f1 / f0)
        return [f0 * math.exp(r * i / (n - 1)) for i in range(n)]
    return [f0 + (f1 - f0) * i / (n - 1) for i in range(n)]


def noise(n, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def env_exp(n, tau, rate=EFFECT_RATE):
    """Exponential decay with time constant tau seconds."""
    k = math.exp(-1.0 / (tau * rate))
    out = [0.0] * n
    v = 1.0
    for i in range(n):
        out[i] = v
        v *= k
    return out


def env_adsr(n, a, d, s, r, rate=EFFECT_RATE):
    """Attack, decay to sustain level s, release over the last r seconds; lengths in seconds."""
    na, nd, nr = count(a, rate), count(d, rate), count(r, rate)
    out = [0.0] * n
    for i in range(n):
        if i < na:
            v = i / na
        elif i < na + nd:
            v = 1.0 - (1.0 - s) * (i - na) / nd
        else:
            v = s
        if i >= n - nr:
            v *= (n - i) / nr
        out[i] = v
    return out


def env_points(n, points, rate=EFFECT_RATE):
    """Piecewise linear envelope through (seconds, level) points."""
    out = [0.0] * n
    pts = [(count(t, rate), v) for t, v in points]
    k = 0
    for i in range(n):
        while k + 1 < len(pts) - 1 and i >= pts[k + 1][0]:
            k += 1
        (i0, v0), (i1, v1) = pts[k], pts[min(k + 1, len(pts) - 1)]
        if i1 <= i0 or i >= i1:
            out[i] = v1 if i >= i1 else v0
        else:
            out[i] = v0 + (v1 - v0) * (i - i0) / (i1 - i0)
    return out


def mul(*signals):
    out = list(signals[0])
    for s in signals[1:]:
        for i in range(len(out)):
            out[i] *= s[i]
    return out


def mix_into(dst, src, offset=0, gain=1.0, wrap=False):
    """Adds src into dst at offset. With wrap, what runs past the end continues at the start:
    that is how a loop's note tails carry across its join."""
    n = len(dst)
    for i, v in enumerate(src):
        j = offset + i
        if wrap:
            dst[j % n] += v * gain
        elif 0 <= j < n:
            dst[j] += v * gain
    return dst


def lowpass(x, cutoff, rate=EFFECT_RATE, circular=False):
    """One-pole low-pass; cutoff is a number or a per-sample list. Circular runs the filter over
    the signal twice and keeps the second pass, so a loop's end feeds its start."""
    const = not isinstance(cutoff, list)
    out = [0.0] * len(x)
    y = 0.0
    for _ in range(2 if circular else 1):
        for i, v in enumerate(x):
            c = cutoff if const else cutoff[i]
            a = 1.0 - math.exp(-TAU * c / rate)
            y += a * (v - y)
            out[i] = y
    return out


def highpass(x, cutoff, rate=EFFECT_RATE, circular=False):
    lp = lowpass(x, cutoff, rate, circular)
    return [a - b for a, b in zip(x, lp)]


def svf(x, cutoff, q=0.7, mode="band", rate=EFFECT_RATE, circular=False):
    """State-variable filter (trapezoidal form, stable under fast cutoff sweeps). cutoff is a
    number or per-sample list; mode is 'low', 'band' or 'high'."""
    const = not isinstance(cutoff, list)
    k = 1.0 / q
    out = [0.0] * len(x)
    ic1 = ic2 = 0.0
    for _ in range(2 if circular else 1):
        for i, v0 in enumerate(x):
            c = cutoff if const else cutoff[i]
            g = math.tan(math.pi * min(c, rate * 0.49) / rate)
            a1 = 1.0 / (1.0 + g * (g + k))
            a2 = g * a1
            a3 = g * a2
            v3 = v0 - ic2
            v1 = a1 * ic1 + a2 * v3
            v2 = ic2 + a2 * ic1 + a3 * v3
            ic1 = 2.0 * v1 - ic1
            ic2 = 2.0 * v2 - ic2
            if mode == "low":
                out[i] = v2
            elif mode == "band":
                out[i] = v1
            else:
                out[i] = v0 - k * v1 - v2
    return out


def modes(n, partials, rate=EFFECT_RATE, phase=0.0):
    """Sum of exponentially decaying sines [(freq, amp, tau seconds)]: struck bodies such as
    wood, bells and glass."""
    out = [0.0] * n
    for f, a, tau in partials:
        k = math.exp(-1.0 / (tau * rate))
        w = TAU * f / rate
        e = a
        for i in range(n):
            out[i] += e * math.sin(w * i + TAU * phase)
            e *= k
    return out


def drive(x, amount):
    """tanh saturation, normalised so a full-scale input stays full scale."""
    d = math.tanh(amount)
    return [math.tanh(v * amount) / d for v in x]


def crush(x, levels, hold=1):
    """Quantise to a few levels and hold each value: the gritty edge of a grinding hit."""
    out = [0.0] * len(x)
    v = 0.0
    for i in range(len(x)):
        if i % hold == 0:
            v = round(x[i] * levels) / levels
        out[i] = v
    return out


def normalize(x, peak):
    m = max(abs(v) for v in x) or 1.0
    return [v * peak / m for v in x]


def fade(x, fade_in, fade_out, rate=EFFECT_RATE):
    """Raised-cosine edges so one-shots start and end at silence without a click."""
    n = len(x)
    out = list(x)
    ni, no = min(count(fade_in, rate), n), min(count(fade_out, rate), n)
    for i in range(ni):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / ni)
    for i in range(no):
        out[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / no)
    return out


def finish(x, peak, fade_in=0.002, fade_out=0.01, rate=EFFECT_RATE):
    return fade(normalize(x, peak), fade_in, fade_out, rate)


def note(freq, seconds, kind, env, rate=EFFECT_RATE, vibrato=0.0, vib_rate=5.5):
    """One pitched note with an envelope (a list of the same length) and optional vibrato."""
    n = count(seconds, rate)
    f = freq
    if vibrato:
        f = [freq * (1.0 + vibrato * math.sin(TAU * vib_rate * i / rate)) for i in range(n)]
    return mul(osc(f, n, kind, rate), env)


# ---------------------------------------------------------------------------------------------
# The jumper's sounds ("Sounds/<name>").
# ---------------------------------------------------------------------------------------------

def music():
    """Cheerful loop: 8 bars of 4/4 at ~167 BPM (I-V-vi-IV, I-V-IV-V in C major) with a pulse
    lead, a plucked bass, off-beat chord stabs and light drums. Tails wrap across the join."""
    rate = MUSIC_RATE
    eighth = 3969  # samples: 0.18 s, so the bar grid lands on whole samples
    bars = 8
    n = eighth * 8 * bars
    out = zeros(n)
    rng = random.Random(1001)

    lead = [  # (start eighth, length in eighths, note)
        (0, 2, "E5"), (2, 1, "G5"), (3, 1, "E5"), (4, 2, "C5"), (6, 1, "D5"), (7, 1, "E5"),
        (8, 2, "D5"), (10, 1, "B4"), (11, 1, "D5"), (12, 4, "G5"),
        (16, 1, "C5"), (17, 1, "E5"), (18, 2, "A5"), (20, 1, "G5"), (21, 1, "E5"), (22, 2, "C5"),
        (24, 2, "F5"), (26, 1, "A5"), (27, 1, "G5"), (28, 2, "F5"), (30, 2, "D5"),
        (32, 2, "E5"), (34, 2, "G5"), (36, 2, "C6"), (38, 2, "G5"),
        (40, 2, "B5"), (42, 1, "A5"), (43, 1, "G5"), (44, 2, "D5"), (46, 2, "G5"),
        (48, 3, "A5"), (51, 1, "G5"), (52, 1, "F5"), (53, 1, "E5"), (54, 2, "C5"),
        (56, 1, "D5"), (57, 1, "E5"), (58, 1, "F5"), (59, 1, "D5"), (60, 2, "B4"), (62, 1, "G4"),
    ]
    for start, length, name in lead:
        secs = length * eighth / rate
        env = env_adsr(count(secs, rate), 0.006, 0.08, 0.55, 0.05, rate)
        tone = note(note_hz(name), secs, "pulse", env, rate, vibrato=0.004, vib_rate=6.0)
        mix_into(out, lowpass(tone, 5000.0, rate), start * eighth, 0.30, wrap=True)
        # A quiet echo one dotted eighth later gives the lead some space.
        mix_into(out, lowpass(tone, 2500.0, rate), start * eighth + eighth * 3, 0.08, wrap=True)

    chords = [("C3", "E4 G4 C5"), ("G2", "D4 G4 B4"), ("A2", "E4 A4 C5"), ("F2", "F4 A4 C5"),
              ("C3", "E4 G4 C5"), ("G2", "D4 G4 B4"), ("F2", "F4 A4 C5"), ("G2", "D4 F4 B4")]
    for bar, (root, stab) in enumerate(chords):
        base = bar * 8 * eighth
        r = note_hz(root)
        # Bass: root, fifth, octave, fifth on the beats, plucked.
        for beat, mult in enumerate((1.0, 1.5, 2.0, 1.5)):
            secs = 2 * eighth / rate
            m = count(secs, rate)
            env = mul(env_exp(m, 0.16, rate), env_adsr(m, 0.004, 0.0, 1.0, 0.03, rate))
            tone = mul(osc(r * mult, m, "triangle", rate), env)
            tone = [a + 0.25 * b for a, b in zip(tone, mul(osc(r * mult * 2, m, "sine", rate), env))]
            mix_into(out, tone, base + beat * 2 * eighth, 0.42, wrap=True)
        # Chord stabs on the off-beats.
        for beat in range(4):
            secs = 0.75 * eighth / rate
            m = count(secs, rate)
            env = mul(env_exp(m, 0.05, rate), env_adsr(m, 0.003, 0.0, 1.0, 0.02, rate))
            stab_sig = zeros(m)
            for name in stab.split():
                mix_into(stab_sig, osc(note_hz(name), m, "square", rate, harmonics=7), 0, 1.0)
            mix_into(out, lowpass(mul(stab_sig, env), 3000.0, rate),
                     base + beat * 2 * eighth + eighth, 0.045, wrap=True)
        # Drums: kick on 1 and 3, snare on 2 and 4, hat on every off-beat.
        for beat in range(4):
            at = base + beat * 2 * eighth
            if beat % 2 == 0:
                m = count(0.16, rate)
                kick = mul(osc(sweep(150.0, 45.0, m), m, "sine", rate), env_exp(m, 0.05, rate))
                mix_into(out, kick, at, 0.5, wrap=True)
            else:
                m = count(0.12, rate)
                body = mul(osc(190.0, m, "sine", rate), env_exp(m, 0.03, rate))
                snap = mul(svf(noise(m, rng), 3500.0, 0.8, "band", rate), env_exp(m, 0.04, rate))
                mix_into(out, [a * 0.5 + b * 1.2 for a, b in zip(body, snap)], at, 0.28, wrap=True)
            m = count(0.04, rate)
            hat = mul(highpass(noise(m, rng), 6000.0, rate), env_exp(m, 0.012, rate))
            mix_into(out, hat, at + eighth, 0.16, wrap=True)

    # Soft saturation glues the mix; the final gain leaves headroom.
    return normalize(drive(normalize(out, 1.0), 1.2), 0.85)


def button():
    """UI click: a bright tick with a short tonal body."""
    n = count(0.06)
    rng = random.Random(2001)
    tick = mul(svf(noise(n, rng), 4000.0, 1.2, "band"), env_exp(n, 0.003))
    body = mul(osc(sweep(1900.0, 1500.0, n), n, "sine"), env_exp(n, 0.012))
    return finish([0.9 * a + 0.6 * b for a, b in zip(tick, body)], 0.6, 0.0005, 0.01)


def woosh():
    """Popup whoosh: noise through a resonant band-pass sweeping up then back down, swelling
    in and out."""
    n = count(0.45)
    rng = random.Random(2002)
    cut = [350.0 * (9.0 ** math.sin(math.pi * min(1.0, i / (n * 0.85)))) for i in range(n)]
    air = svf(noise(n, rng), cut, 2.2, "band")
    body = lowpass(noise(n, rng), 600.0)
    env = env_points(n, [(0.0, 0.0), (0.16, 1.0), (0.28, 0.7), (0.45, 0.0)])
    return finish(mul([a + 0.6 * b for a, b in zip(air, body)], env), 0.7, 0.005, 0.02)


def jump():
    """Springy rising tone: an upward sweep with a fast wobble that settles, like a spring."""
    n = count(0.3)
    base = sweep(220.0, 880.0, n)
    wob = [1.0 + 0.06 * math.exp(-i / (0.12 * EFFECT_RATE)) * math.sin(TAU * 22.0 * i / EFFECT_RATE)
           for i in range(n)]
    f = [a * b for a, b in zip(base, wob)]
    tone = osc(f, n, "square", harmonics=9)
    tone = lowpass(tone, sweep(1500.0, 5000.0, n))
    env = mul(env_adsr(n, 0.005, 0.1, 0.6, 0.1), env_exp(n, 0.25))
    sub = mul(osc(f, n, "sine"), env)
    return finish([0.6 * a + 0.5 * b for a, b in zip(mul(tone, env), sub)], 0.65)


def land():
    """Soft thud: a short falling low sine under a muffled noise puff."""
    n = count(0.2)
    rng = random.Random(2004)
    thump = mul(osc(sweep(110.0, 45.0, n), n, "sine"), env_exp(n, 0.05))
    puff = mul(lowpass(lowpass(noise(n, rng), 700.0), 700.0), env_exp(n, 0.025))
    return finish([a + 1.5 * b for a, b in zip(thump, puff)], 0.8, 0.001, 0.03)


def collect():
    """Bright pickup: a fast rising arpeggio of bell-like notes that ring into each other."""
    out = zeros(count(0.45))
    for k, name in enumerate(("C6", "E6", "G6", "C7")):
        f = note_hz(name)
        m = count(0.45 - k * 0.055)
        ring = modes(m, [(f, 1.0, 0.12), (2 * f, 0.35, 0.06), (3 * f, 0.12, 0.03)])
        edge = mul(osc(f, m, "square", harmonics=5), env_exp(m, 0.02))
        ping = fade([a + 0.3 * b for a, b in zip(ring, edge)], 0.0015, 0.0)
        mix_into(out, ping, count(k * 0.055), 1.0)
    return finish(out, 0.75, 0.001, 0.03)


def collectable_alert():
    """Warning: two nasal blips, the second lower, so it reads as 'ending'."""
    out = zeros(count(0.36))
    for at, name in ((0.0, "A5"), (0.17, "E5")):
        m = count(0.13)
        env = env_adsr(m, 0.004, 0.03, 0.7, 0.03)
        tone = note(note_hz(name), 0.13, "pulse", env, vibrato=0.01, vib_rate=30.0)
        mix_into(out, lowpass(tone, 4500.0), count(at), 1.0)
    return finish(out, 0.7)


def death0():
    """Falling 'wah-wah' slide: a square tone sliding down with slow wobble and a closing filter."""
    n = count(0.75)
    base = sweep(660.0, 70.0, n)
    f = [b * (1.0 + 0.05 * math.sin(TAU * 9.0 * i / EFFECT_RATE)) for i, b in enumerate(base)]
    tone = osc(f, n, "square", harmonics=15)
    tone = svf(tone, sweep(4000.0, 300.0, n), 1.6, "low")
    env = env_points(n, [(0.0, 0.0), (0.01, 1.0), (0.5, 0.8), (0.75, 0.0)])
    return finish(mul(tone, env), 0.55)


def death1():
    """Splat: a wet noise slap with a squelchy falling band-pass and a low body."""
    n = count(0.5)
    rng = random.Random(2009)
    slap = mul(lowpass(noise(n, rng), 2500.0), env_exp(n, 0.03))
    squelch = mul(svf(noise(n, rng), sweep(1800.0, 150.0, n), 5.0, "band"), env_exp(n, 0.15))
    body = mul(osc(sweep(260.0, 50.0, n), n, "sine"), env_exp(n, 0.12))
    mixed = [1.2 * a + 2.0 * b + 0.8 * c for a, b, c in zip(slap, squelch, body)]
    return finish(drive(normalize(mixed, 1.0), 1.5), 0.8, 0.0005, 0.04)


def death_cylinder():
    """Crunchy grinding hit: an impact thump, then metal rattling against gear teeth (noise
    gated by a fast saw), inharmonic clangs and a crushed, saturated edge."""
    n = count(0.65)
    rng = random.Random(2010)
    impact = mul(osc(sweep(140.0, 40.0, n), n, "sine"), env_exp(n, 0.09))
    teeth = [max(0.0, 1.0 - ((i * 38.0 / EFFECT_RATE) % 1.0) * 3.0) for i in range(n)]
    grind = mul(svf(noise(n, rng), 1400.0, 1.5, "band"), teeth, env_exp(n, 0.25))
    clang = modes(n, [(523.0, 0.6, 0.12), (1187.0, 0.4, 0.08), (1873.0, 0.3, 0.05),
                      (2791.0, 0.2, 0.04)])
    mixed = [1.0 * a + 1.6 * b + 0.5 * c for a, b, c in zip(impact, grind, clang)]
    mixed = drive(normalize(mixed, 1.0), 3.0)
    # Crush relative to the overall decay, so the grit fades with the hit instead of leaving a
    # fixed-level crackle once the signal drops below one quantisation step.
    decay = env_exp(n, 0.25)
    flat = crush([v / d for v, d in zip(mixed, decay)], 6, 3)
    mixed = [0.6 * v + 0.4 * c * d for v, c, d in zip(mixed, flat, decay)]
    return finish(lowpass(mixed, 9000.0), 0.8, 0.0005, 0.04)


def highscore():
    """Short brass-like fanfare: G-C-E-G up to a held C, voiced in thirds, with a filter that
    opens on each note like a horn."""
    out = zeros(count(1.0))
    seq = [(0.0, 0.1, "G4", "E4"), (0.1, 0.1, "C5", "G4"), (0.2, 0.1, "E5", "C5"),
           (0.3, 0.15, "G5", "E5"), (0.45, 0.55, "C6", "G5")]
    for at, secs, top, low in seq:
        m = count(secs)
        env = env_adsr(m, 0.012, 0.06, 0.75, min(0.06, secs * 0.4))
        cut = [700.0 + 4500.0 * (1.0 - math.exp(-i / (0.03 * EFFECT_RATE))) for i in range(m)]
        for name, g in ((top, 1.0), (low, 0.55)):
            vib = 0.006 if secs > 0.3 else 0.0
            tone = note(note_hz(name), secs, "saw", env, vibrato=vib, vib_rate=5.5)
            mix_into(out, lowpass(tone, cut), count(at), g)
    return finish(out, 0.8, 0.002, 0.06)


# ---------------------------------------------------------------------------------------------
# The adventure's sounds ("Sounds/Adventure/<name>").
# ---------------------------------------------------------------------------------------------

def pick_up():
    """Item picked up: a soft upward two-step blip."""
    out = zeros(count(0.2))
    for at, f0, f1 in ((0.0, 520.0, 700.0), (0.07, 780.0, 1050.0)):
        m = count(0.13)
        tone = mul(osc(sweep(f0, f1, m), m, "triangle"), env_adsr(m, 0.003, 0.04, 0.5, 0.06))
        mix_into(out, tone, count(at), 1.0)
    return finish(out, 0.65)


def drop():
    """Item dropped: a downward tone over a dull knock."""
    n = count(0.3)
    rng = random.Random(3002)
    tone = mul(osc(sweep(700.0, 260.0, n), n, "triangle"), env_exp(n, 0.08))
    knock = mul(osc(sweep(160.0, 70.0, n), n, "sine"), env_exp(n, 0.06))
    tap = mul(svf(noise(n, rng), 900.0, 1.0, "band"), env_exp(n, 0.012))
    return finish([0.7 * a + 0.9 * b + 0.8 * c for a, b, c in zip(tone, knock, tap)], 0.7)


def usb():
    """PC accepts the USB stick: a clean two-note computer chime, low then high."""
    out = zeros(count(0.65))
    for at, name in ((0.0, "E5"), (0.14, "B5")):
        f = note_hz(name)
        m = count(0.65 - at)
        chime = modes(m, [(f, 1.0, 0.22), (2 * f, 0.25, 0.1), (3.01 * f, 0.08, 0.05)])
        mix_into(out, fade(chime, 0.004, 0.0), count(at), 1.0)
    return finish(out, 0.7, 0.002, 0.05)


def plank_break():
    """Wood crack: a sharp splintering burst, a few later crackles, and the plank's hollow
    resonances."""
    n = count(0.55)
    rng = random.Random(3004)
    out = zeros(n)
    bursts = [(0.0, 1.0, 0.025)] + [(rng.uniform(0.03, 0.3), rng.uniform(0.2, 0.6), 0.008)
                                     for _ in range(7)]
    for at, g, tau in bursts:
        m = count(0.08)
        crack = mul(svf(noise(m, rng), rng.uniform(1200.0, 2600.0), 1.4, "band"), env_exp(m, tau))
        mix_into(out, crack, count(at), g * 2.5)
    wood = modes(n, [(185.0, 0.5, 0.09), (431.0, 0.45, 0.06), (772.0, 0.35, 0.04),
                     (1290.0, 0.2, 0.025)])
    mix_into(out, wood, 0, 1.0)
    return finish(drive(normalize(out, 1.0), 1.4), 0.8, 0.0005, 0.04)


def egg_in():
    """Egg placed: a soft round pop."""
    n = count(0.15)
    pop = mul(osc(sweep(950.0, 280.0, n), n, "sine"), env_adsr(n, 0.002, 0.0, 1.0, 0.0),
              env_exp(n, 0.035))
    return finish(lowpass(pop, 3000.0), 0.6, 0.001, 0.02)


def card_in():
    """Key card accepted: two short electronic beeps, rising."""
    out = zeros(count(0.28))
    for at, f in ((0.0, 1320.0), (0.13, 1760.0)):
        m = count(0.1)
        beep = mul(osc(f, m, "square", harmonics=9), env_adsr(m, 0.002, 0.01, 0.8, 0.01))
        mix_into(out, lowpass(beep, 6000.0), count(at), 1.0)
    return finish(out, 0.4)


def door_open():
    """Heavy door sliding: a low rumble that swells and fades, motor hum underneath, and a
    pneumatic hiss at the start."""
    n = count(1.0)
    rng = random.Random(3007)
    rumble = lowpass(lowpass(noise(n, rng), 140.0), 140.0)
    rumble = mul(rumble, [1.0 + 0.35 * math.sin(TAU * 7.0 * i / EFFECT_RATE) for i in range(n)])
    hum = [0.5 * math.sin(TAU * 55.0 * i / EFFECT_RATE) + 0.25 * math.sin(TAU * 110.5 * i / EFFECT_RATE)
           for i in range(n)]
    hiss = mul(highpass(noise(n, rng), 3000.0),
               env_points(n, [(0.0, 0.0), (0.03, 1.0), (0.35, 0.25), (0.7, 0.0), (1.0, 0.0)]))
    body_env = env_points(n, [(0.0, 0.0), (0.15, 1.0), (0.75, 0.9), (1.0, 0.0)])
    mixed = [(8.0 * r + 0.25 * h) * e + 0.18 * s for r, h, e, s in zip(rumble, hum, body_env, hiss)]
    return finish(mixed, 0.8, 0.005, 0.05)


def drone():
    """Looping drone hum: a buzzing rotor tone with a slow 1 Hz beat, a whirr of air, and
    every periodic part whole-cycled over the one-second loop so it repeats seamlessly."""
    n = EFFECT_RATE  # exactly 1 s: integer frequencies complete whole cycles
    rng = random.Random(3008)
    rate = float(EFFECT_RATE)
    buzz = osc(120.0, n, "saw", rate, phase=0.5, harmonics=24)
    beat = osc(121.0, n, "saw", rate, phase=0.5, harmonics=24)
    body = lowpass([a + b for a, b in zip(buzz, beat)], 1800.0, circular=True)
    chop = [0.75 + 0.25 * math.sin(TAU * 30.0 * i / rate) for i in range(n)]
    low = [math.sin(TAU * 60.0 * i / rate) for i in range(n)]
    air = lowpass(svf(noise(n, rng), 700.0, 0.9, "band", circular=True), 1500.0, circular=True)
    mixed = [0.35 * b * c + 0.4 * lo + 0.35 * a for b, c, lo, a in zip(body, chop, low, air)]
    return normalize(mixed, 0.6)


def enemy():
    """Growl and alarm loop: a rough low growl throbbing four times a second under a two-tone
    siren, all whole-cycled over the one-second loop."""
    n = EFFECT_RATE
    rng = random.Random(3009)
    rate = float(EFFECT_RATE)
    # Growl: a saw around 70 Hz whose pitch wanders along integer-Hz sines (so the phase
    # returns exactly), saturated, with a throb of 4 Hz.
    f = [70.0 + 6.0 * math.sin(TAU * 3.0 * i / rate) + 3.0 * math.sin(TAU * 7.0 * i / rate)
         for i in range(n)]
    growl = osc(f, n, "saw", rate, phase=0.5, harmonics=30)  # loop point mid-ramp, not on the reset
    rasp = svf(noise(n, rng), 450.0, 1.0, "band", circular=True)
    throb = [0.55 + 0.45 * math.sin(TAU * 4.0 * i / rate - math.pi / 2) ** 2 for i in range(n)]
    growl = drive([(g + 1.4 * r) * t for g, r, t in zip(growl, rasp, throb)], 2.0)
    growl = lowpass(growl, 1600.0, circular=True)
    # Siren: 880 Hz +- 120 Hz swinging twice per loop; the sine term integrates to zero over
    # the loop, so the phase ends where it began.
    sf = [880.0 + 120.0 * math.sin(TAU * 2.0 * i / rate) for i in range(n)]
    siren = lowpass(osc(sf, n, "square", rate, phase=0.25, harmonics=7), 3500.0, circular=True)
    mixed = [0.8 * g + 0.22 * s for g, s in zip(growl, siren)]
    return normalize(mixed, 0.45)


def click():
    """Code-lock button: a mechanical press - two tiny plastic ticks close together."""
    n = count(0.07)
    rng = random.Random(3010)
    out = zeros(n)
    for at, g, f in ((0.0, 1.0, 3200.0), (0.018, 0.6, 2400.0)):
        m = count(0.03)
        tick = mul(svf(noise(m, rng), f, 2.0, "band"), env_exp(m, 0.0025))
        ring = mul(osc(f * 0.7, m, "sine"), env_exp(m, 0.004))
        mix_into(out, [a + 0.3 * b for a, b in zip(tick, ring)], count(at), g)
    return finish(out, 0.6, 0.0003, 0.01)


def unlock():
    """Lock opened: a mechanical clack, then a rising three-note bell chime."""
    out = zeros(count(0.8))
    rng = random.Random(3011)
    m = count(0.05)
    clack = mul(svf(noise(m, rng), 1800.0, 1.5, "band"), env_exp(m, 0.006))
    mix_into(out, clack, 0, 2.0)
    for k, name in enumerate(("C6", "E6", "G6")):
        f = note_hz(name)
        at = 0.06 + k * 0.09
        mm = count(0.8 - at)
        bell = modes(mm, [(f, 1.0, 0.2), (2.76 * f, 0.3, 0.07), (5.4 * f, 0.1, 0.03)])
        mix_into(out, fade(bell, 0.002, 0.0), count(at), 0.8)
    return finish(out, 0.75, 0.0005, 0.06)


def glass_break():
    """Shattering glass: a bright crash of noise bursts, then a shower of tinkling shards that
    thins out."""
    n = count(0.9)
    rng = random.Random(3012)
    out = zeros(n)
    crash = mul(highpass(noise(n, rng), 2500.0), env_exp(n, 0.06))
    mix_into(out, crash, 0, 1.0)
    for _ in range(5):
        at = rng.uniform(0.0, 0.08)
        m = count(0.05)
        burst = mul(svf(noise(m, rng), rng.uniform(3000.0, 7000.0), 1.5, "band"), env_exp(m, 0.01))
        mix_into(out, burst, count(at), 1.5)
    for k in range(40):
        at = 0.02 + 0.75 * (rng.random() ** 1.8)  # dense early, sparse later
        m = count(0.12)
        f = rng.uniform(2500.0, 8500.0)
        shard = modes(m, [(f, 1.0, 0.02), (f * 1.53, 0.5, 0.012), (f * 2.31, 0.3, 0.008)],
                      phase=rng.random())
        mix_into(out, fade(shard, 0.0005, 0.005), count(at), rng.uniform(0.15, 0.45) * (1.0 - at))
    return finish(out, 0.75, 0.0005, 0.05)


def kick():
    """Door kick: a heavy low thump with the slap of the boot on wood."""
    n = count(0.35)
    rng = random.Random(3013)
    thump = mul(osc(sweep(130.0, 48.0, n), n, "sine"), env_exp(n, 0.08))
    slap = mul(svf(noise(n, rng), 700.0, 1.2, "band"), env_exp(n, 0.015))
    panel = modes(n, [(96.0, 0.6, 0.12), (212.0, 0.4, 0.06), (355.0, 0.25, 0.04)])
    mixed = [1.0 * a + 2.0 * b + 0.6 * c for a, b, c in zip(thump, slap, panel)]
    return finish(drive(normalize(mixed, 1.0), 1.6), 0.85, 0.0005, 0.04)


def win():
    """Win jingle: a quick major run up to a bright held chord."""
    out = zeros(count(1.0))
    run = [(0.0, "C5"), (0.09, "E5"), (0.18, "G5"), (0.27, "C6"), (0.36, "E6")]
    for at, name in run:
        m = count(0.16)
        env = env_adsr(m, 0.003, 0.05, 0.5, 0.06)
        mix_into(out, lowpass(note(note_hz(name), 0.16, "pulse", env), 6000.0), count(at), 0.5)
    at = 0.46
    m = count(1.0 - at)
    env = env_adsr(m, 0.005, 0.1, 0.6, 0.3)
    for name in ("C5", "E5", "G5", "C6"):
        tone = note(note_hz(name), m / EFFECT_RATE, "square", env, vibrato=0.004, vib_rate=6.0)
        mix_into(out, lowpass(tone, 4000.0), count(at), 0.3)
    return finish(out, 0.8, 0.002, 0.08)


def game_over():
    """Sad jingle: three falling semitones and a long low note that droops and wobbles."""
    out = zeros(count(1.0))
    seq = [(0.0, 0.2, "G4"), (0.2, 0.2, "F#4"), (0.4, 0.2, "F4")]
    for at, secs, name in seq:
        m = count(secs)
        env = env_adsr(m, 0.01, 0.05, 0.7, 0.05)
        tone = lowpass(note(note_hz(name), secs, "square", env), 2200.0)
        mix_into(out, tone, count(at), 1.0)
    at, secs = 0.6, 0.4
    m = count(secs)
    base = sweep(note_hz("E4"), note_hz("E4") * 0.94, m)
    f = [b * (1.0 + 0.02 * math.sin(TAU * 7.0 * i / EFFECT_RATE)) for i, b in enumerate(base)]
    tail = lowpass(mul(osc(f, m, "square", harmonics=11), env_adsr(m, 0.01, 0.05, 0.7, 0.2)), 1800.0)
    mix_into(out, tail, count(at), 1.0)
    return finish(out, 0.5, 0.002, 0.05)


def teleport():
    """Teleport: a shimmering upward sweep of two detuned voices with fast vibrato, riding on a
    rising band of noise."""
    n = count(0.7)
    rng = random.Random(3016)
    base = sweep(180.0, 2400.0, n)
    shimmer = [1.0 + 0.03 * math.sin(TAU * 28.0 * i / EFFECT_RATE) for i in range(n)]
    f1 = [b * s for b, s in zip(base, shimmer)]
    f2 = [v * 1.012 for v in f1]
    voices = [a + b for a, b in zip(osc(f1, n, "triangle"), osc(f2, n, "triangle"))]
    hiss = svf(noise(n, rng), sweep(400.0, 8000.0, n), 3.0, "band")
    env = env_points(n, [(0.0, 0.0), (0.08, 1.0), (0.5, 0.8), (0.7, 0.0)])
    return finish(mul([0.5 * v + 0.9 * h for v, h in zip(voices, hiss)], env), 0.75)


# ---------------------------------------------------------------------------------------------
# Catalogue, writing and checking.
# ---------------------------------------------------------------------------------------------

EFFECT = (0.05, 1.0)
LOOP = (0.8, 1.2)
MUSIC = (8.0, 12.0)

# (resource path under Sounds/, builder, sample rate, duration bounds in seconds, loops)
CATALOGUE = [
    ("Music", music, MUSIC_RATE, MUSIC, True),
    ("Button", button, EFFECT_RATE, EFFECT, False),
    ("Woosh", woosh, EFFECT_RATE, EFFECT, False),
    ("Jump", jump, EFFECT_RATE, EFFECT, False),
    ("Land", land, EFFECT_RATE, EFFECT, False),
    ("Collect", collect, EFFECT_RATE, EFFECT, False),
    ("CollectableAlert", collectable_alert, EFFECT_RATE, EFFECT, False),
    ("Death0", death0, EFFECT_RATE, EFFECT, False),
    ("Death1", death1, EFFECT_RATE, EFFECT, False),
    ("Death(cylinder)", death_cylinder, EFFECT_RATE, EFFECT, False),
    ("Highscore", highscore, EFFECT_RATE, EFFECT, False),
    ("Adventure/PickUp", pick_up, EFFECT_RATE, EFFECT, False),
    ("Adventure/Drop", drop, EFFECT_RATE, EFFECT, False),
    ("Adventure/Usb", usb, EFFECT_RATE, EFFECT, False),
    ("Adventure/PlankBreak", plank_break, EFFECT_RATE, EFFECT, False),
    ("Adventure/EggIn", egg_in, EFFECT_RATE, EFFECT, False),
    ("Adventure/CardIn", card_in, EFFECT_RATE, EFFECT, False),
    ("Adventure/DoorOpen", door_open, EFFECT_RATE, EFFECT, False),
    ("Adventure/Drone", drone, EFFECT_RATE, LOOP, True),
    ("Adventure/Enemy", enemy, EFFECT_RATE, LOOP, True),
    ("Adventure/Click", click, EFFECT_RATE, EFFECT, False),
    ("Adventure/Unlock", unlock, EFFECT_RATE, EFFECT, False),
    ("Adventure/GlassBreak", glass_break, EFFECT_RATE, EFFECT, False),
    ("Adventure/Kick", kick, EFFECT_RATE, EFFECT, False),
    ("Adventure/Win", win, EFFECT_RATE, EFFECT, False),
    ("Adventure/GameOver", game_over, EFFECT_RATE, EFFECT, False),
    ("Adventure/Teleport", teleport, EFFECT_RATE, EFFECT, False),
]

FULL_SCALE = 32767
MAX_PEAK = 0.98          # fraction of full scale a file may reach
MIN_PEAK_DB = -24.0      # quieter than this counts as silent
MIN_RMS_DB = -40.0
EDGE_LIMIT = 0.01        # one-shots must start and end this close to silence (no click)
JOIN_LIMIT = 0.05        # a loop's last-to-first step, as a fraction of full scale ...
JOIN_PERCENTILE = 99.0   # ... and both that step and the change of slope across the join must
                         # rank below this percentile of the same measures inside the loop, i.e.
                         # the join looks like any other run of neighbouring samples
MAX_FOLDER_BYTES = 3 * 1024 * 1024


def to_pcm(samples):
    pcm = array.array("h", (max(-FULL_SCALE, min(FULL_SCALE, int(round(v * FULL_SCALE))))
                            for v in samples))
    if sys.byteorder == "big":
        pcm.byteswap()  # WAV data is little-endian
    return pcm


def write_wav(path, samples, rate):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(to_pcm(samples).tobytes())


def read_wav(path):
    with wave.open(path, "rb") as w:
        channels, width, rate, frames = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()
        data = w.readframes(frames)
    pcm = array.array("h")
    if width == 2:
        pcm.frombytes(data)
        if sys.byteorder == "big":
            pcm.byteswap()
    # The first channel of a stereo file is enough for these level checks.
    return channels, width, rate, frames, list(pcm[::channels]) if channels else []


def db(x):
    return 20.0 * math.log10(x) if x > 0 else float("-inf")


def rank(values, v):
    """Percentile of v among values (share of them strictly smaller)."""
    return 100.0 * sum(1 for x in values if x < v) / max(1, len(values))


def check(out_dir, name, rate, bounds, loops):
    """Returns (row for the table, list of problems)."""
    path = os.path.join(out_dir, name + ".wav")
    if not os.path.isfile(path):
        return [name, "-", "-", "-", "-", "-", "-", "-"], ["missing"]
    problems = []
    try:
        channels, width, file_rate, frames, s = read_wav(path)
    except (wave.Error, EOFError) as e:
        return [name, "-", "-", "-", "-", "-", "-", "-"], ["unreadable: %s" % e]
    if width != 2:
        problems.append("not 16-bit")
    if channels not in (1, 2):
        problems.append("%d channels" % channels)
    if file_rate != rate:
        problems.append("rate %d, expected %d" % (file_rate, rate))
    seconds = frames / file_rate if file_rate else 0.0
    if not bounds[0] <= seconds <= bounds[1]:
        problems.append("%.3f s outside %.2f-%.2f s" % (seconds, bounds[0], bounds[1]))
    peak = (max(abs(v) for v in s) / FULL_SCALE) if s else 0.0
    rms = math.sqrt(sum(v * v for v in s) / len(s)) / FULL_SCALE if s else 0.0
    if peak > MAX_PEAK:
        problems.append("peak %.3f above %.2f of full scale" % (peak, MAX_PEAK))
    if db(peak) < MIN_PEAK_DB or db(rms) < MIN_RMS_DB:
        problems.append("silent")
    edge = "-"
    if s and loops:
        join = abs(s[-1] - s[0]) / FULL_SCALE
        steps = [abs(s[i + 1] - s[i]) for i in range(len(s) - 1)]
        bends = [abs(s[i + 1] - 2 * s[i] + s[i - 1]) for i in range(1, len(s) - 1)]
        step_rank = rank(steps, abs(s[-1] - s[0]))
        bend_rank = rank(bends, max(abs(s[0] - 2 * s[-1] + s[-2]), abs(s[1] - 2 * s[0] + s[-1])))
        edge = "join %.4f p%.1f/p%.1f" % (join, step_rank, bend_rank)
        if join > JOIN_LIMIT or max(step_rank, bend_rank) > JOIN_PERCENTILE:
            problems.append("loop join stands out (step %.4f, percentile %.1f; slope change "
                            "percentile %.1f)" % (join, step_rank, bend_rank))
    elif s:
        ends = max(abs(s[0]), abs(s[-1])) / FULL_SCALE
        edge = "ends %.4f" % ends
        if ends > EDGE_LIMIT:
            problems.append("starts or ends away from silence (%.4f)" % ends)
    row = [name, "%d" % file_rate, "%d" % channels, "%.3f" % seconds, "%.1f" % db(peak),
           "%.1f" % db(rms), "%.1f" % (os.path.getsize(path) / 1024.0), edge]
    return row, problems


def folder_bytes(out_dir):
    total = 0
    for root, _, files in os.walk(out_dir):
        total += sum(os.path.getsize(os.path.join(root, f)) for f in files)
    return total


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=DEFAULT_OUT,
                        help="folder standing for Sounds/ (default: %(default)s)")
    parser.add_argument("--check", action="store_true", help="only check the existing files")
    parser.add_argument("--only", nargs="*", default=None, metavar="NAME",
                        help="generate only these resource names (all are still checked)")
    args = parser.parse_args()

    if not args.check:
        for name, build, rate, _, _ in CATALOGUE:
            if args.only is not None and name not in args.only:
                continue
            write_wav(os.path.join(args.out, name + ".wav"), build(), rate)

    header = ["sound", "Hz", "ch", "seconds", "peak dB", "rms dB", "KiB", "edges", "result"]
    rows, failures = [], 0
    for name, _, rate, bounds, loops in CATALOGUE:
        row, problems = check(args.out, name, rate, bounds, loops)
        row.append("ok" if not problems else "FAIL: " + "; ".join(problems))
        failures += bool(problems)
        rows.append(row)
    known = {name + ".wav" for name, *_ in CATALOGUE}
    for root, _, files in os.walk(args.out):
        for f in files:
            rel = os.path.relpath(os.path.join(root, f), args.out).replace(os.sep, "/")
            if rel not in known:
                print("note: %s is not produced by this generator" % rel)

    widths = [max(len(str(r[c])) for r in rows + [header]) for c in range(len(header))]

    def line(r):
        return "  ".join(str(v).ljust(w) for v, w in zip(r, widths)).rstrip()

    print(line(header))
    print(line(["-" * w for w in widths]))
    for r in rows:
        print(line(r))
    total = folder_bytes(args.out)
    size_ok = total <= MAX_FOLDER_BYTES
    print("\n%d sounds, %d failed; folder %.1f KiB (limit %.0f KiB) %s"
          % (len(rows), failures, total / 1024.0, MAX_FOLDER_BYTES / 1024.0,
             "ok" if size_ok else "FAIL"))
    return 0 if failures == 0 and size_ok else 1


if __name__ == "__main__":
    sys.exit(main())
