"""The console's five rumble patterns, written as pattern files in
assets/vibration/ (the format is in assets/vibration/README.md).

    /usr/bin/python3 tools/vibration/make_patterns.py

Each pattern is a short envelope on the two bands of an HD-rumble motor,
sampled 300 times a second (five samples a game frame): a light tick for a
jump, a double click for the coloured walls, a rising thump for the open
door, a hard jolt fading for a lost hit point, a long boom for each blast
of a falling boss. The output is deterministic.
"""
import math
import os
import struct

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "vibration")
RATE = 300  # samples per second


def envelope(t, attack, length):
    """0 -> 1 over `attack` seconds, then down to 0 at `length` (a soft fall)."""
    if t < 0 or t >= length:
        return 0.0
    if t < attack:
        return t / attack
    return (1.0 - (t - attack) / (length - attack)) ** 1.6


def pattern(seconds, fn):
    n = int(round(seconds * RATE))
    return [fn(i / RATE) for i in range(n)]


def jump(t):
    e = envelope(t, 0.015, 0.10)
    return (0.30 * e, 160.0, 0.20 * e, 320.0)


def switch_toggle(t):
    # two clicks on the high band, 50 ms each with 50 ms between
    on = t < 0.05 or 0.10 <= t < 0.15
    e = envelope(t % 0.10, 0.005, 0.05) if on else 0.0
    return (0.10 * e, 130.0, 0.60 * e, 640.0)


def door(t):
    e = envelope(t, 0.15, 0.36)
    return (0.70 * e, 120.0 + 40.0 * e, 0.25 * e, 260.0)


def damage(t):
    e = envelope(t, 0.01, 0.40)
    # a rough edge: the pitch wobbles as the jolt fades
    wobble = math.sin(t * 2 * math.pi * 18.0)
    return (1.0 * e, 80.0 + 12.0 * wobble, 0.80 * e, 200.0 + 30.0 * wobble)


def boss_dead(t):
    e = envelope(t, 0.02, 0.60)
    return (0.90 * e, 60.0, 0.50 * e ** 2, 160.0)


PATTERNS = [
    ("vib_jump.bnvib", pattern(0.10, jump)),
    ("vib_switchtoggle.bnvib", pattern(0.15, switch_toggle)),
    ("vib_door.bnvib", pattern(0.36, door)),
    ("vib_damage.bnvib", pattern(0.40, damage)),
    ("vib_bossdead.bnvib", pattern(0.60, boss_dead)),
]


def encode(samples):
    out = bytearray(b"ZKVB")
    out += struct.pack("<HHI", 1, RATE, len(samples))
    for la, lf, ha, hf in samples:
        amp = lambda a: max(0, min(65535, int(round(a * 65535))))
        freq = lambda f: max(0, min(65535, int(round(f))))
        out += struct.pack("<HHHH", amp(la), freq(lf), amp(ha), freq(hf))
    return bytes(out)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, samples in PATTERNS:
        data = encode(samples)
        path = os.path.join(OUT, name)
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old != data:
            with open(path, "wb") as f:
                f.write(data)
            print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
