"""objEn0, the castle's harmless watcher: a horned, one-eyed imp ball that
hovers on little bat wings and only ever stares. It is a regular enemy, so
40 x 40 with its eye (the shot point and light) at +20, +20.

sprEn0: 0 alive, 1 defeated (the game writes these frames and stops the
animation). sprEn0Idle: the alive loop (wings beating, a bob, a blink); its
frame 0 is sprEn0's frame 0, so drawing either while alive matches.
"""
import math

import numpy as np

import zkart as A

S = 40
CX, CY = 20, 20


WING = [
    # one wing, for the left side, spread (up) to folded (down) over 4 frames
    [
        "..........",
        "k.........",
        "kk........",
        "kqk.......",
        "kqqk...k..",
        "kqvqk.kqk.",
        ".kqvqkqqk.",
        ".kqqvqvqqk",
        "..kqqqvqqk",
        "...kqqqqqk",
        "....kkqqqk",
        "......kkkk",
    ],
    [
        "..........",
        "..........",
        "..........",
        "kk........",
        "kqkk......",
        "kqvqkk.k..",
        ".kqvqqkqk.",
        ".kqqvqvqqk",
        "..kqqqvqqk",
        "...kqqqqqk",
        "....kkqqqk",
        "......kkkk",
    ],
    [
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..kkkkkk..",
        ".kqqvvqqkk",
        "kqqvqqvqqk",
        "kqvqkkqqqk",
        "kqqk..kqqk",
        ".kk....kkk",
    ],
    [
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "........kk",
        ".....kkqqk",
        "...kkqqvqk",
        "..kqqvqqqk",
        ".kqvqqkqqk",
        "kqqkk..kkk",
    ],
]


def body(img, dy, lit=True, blink=0.0):
    cx, cy = CX, CY + dy
    r = 10.5
    for y in range(S):
        for x in range(S):
            dx_, dy_ = x + 0.5 - cx, y + 0.5 - cy
            d = math.hypot(dx_, dy_)
            if d > r:
                continue
            nz = math.sqrt(max(0.0, 1 - (d / r) ** 2))
            lam = (-dx_ * 0.45 - dy_ * 0.65) / r + nz * 0.55
            pal = ["p", "q", "v", "V"] if lit else ["k", "1", "2", "3"]
            idx = 0 if lam < 0.05 else (1 if lam < 0.4 else (2 if lam < 0.75 else 3))
            A.put(img, x, y, pal[idx])
    # horns
    for side in (-1, 1):
        for k in range(6):
            hx = cx + side * (5 + k // 2)
            hy = cy - 8 - k
            col = ("s" if k < 3 else "b") if lit else ("2" if k < 3 else "3")
            A.put(img, int(hx if side > 0 else hx - 1), int(hy), col)
            A.put(img, int(hx - side if side > 0 else hx - 1 - side), int(hy), col)
    # the eye: the whole point of the creature
    if lit:
        ew, eh = 5.5, 4.6 * (1 - blink) + 0.6 * blink
        for y in range(S):
            for x in range(S):
                ex, ey = (x + 0.5 - cx) / ew, (y + 0.5 - cy) / eh
                if ex * ex + ey * ey <= 1:
                    A.put(img, x, y, "b" if ey > 0.45 else "W")
        if blink < 0.5:
            A.rect(img, cx - 2, cy - 2, cx + 1, cy + 1, "R")
            A.rect(img, cx - 1, cy - 1, cx, cy, "x")
            A.put(img, cx - 2, cy - 2, "F")
        # lid line
        for x in range(cx - 5, cx + 5):
            A.put(img, x, int(cy - eh - 0.5), "p")
    else:
        # the eye shut for good, crossed
        for k in range(-3, 4):
            A.put(img, cx + k - 1, cy + k, "k")
            A.put(img, cx + k, cy + k, "4")
            A.put(img, cx - k - 1, cy + k, "k")
            A.put(img, cx - k, cy + k, "4")
    # the fanged little mouth under the eye
    if lit:
        A.hline(img, cx - 3, cx + 2, cy + 6, "k")
        A.put(img, cx - 2, cy + 7, "b")
        A.put(img, cx + 1, cy + 7, "b")
    else:
        A.hline(img, cx - 3, cx + 2, cy + 7, "k")


def tail(img, dy, lit, phase):
    for k in range(7):
        x = CX + int(round(2.2 * math.sin(phase + k * 0.7)))
        y = CY + dy + 10 + k
        A.put(img, x, y, ("q" if k < 5 else "v") if lit else "1")
    x = CX + int(round(2.2 * math.sin(phase + 7 * 0.7)))
    y = CY + dy + 17
    for (ox, oy) in [(-1, 0), (0, 0), (1, 0), (0, 1)]:
        A.put(img, x + ox, y + oy, "R" if lit else "2")


def wings(img, frame, dy, lit=True):
    w = A.from_map(WING[frame])
    if not lit:
        w = A.recolor(w, {"q": "1", "v": "2"})
    left = A.shift(A.canvas(S, S), 0, 0)
    A.paste(img, w, CX - 10 - 9, CY + dy - 10)
    A.paste(img, w[:, ::-1], CX + 9, CY + dy - 10)


def en0_idle():
    frames = []
    # wing frame, bob, blink per frame: 8 frames, one beat every 4
    seq = [(0, 0, 0), (1, 0, 0), (2, 1, 0), (3, 1, 0), (2, 1, 0), (1, 0, 0), (0, 0, 0.0), (1, 0, 0)]
    for i, (wf, dy, bl) in enumerate(seq):
        img = A.canvas(S, S)
        tail(img, dy, True, i / 8 * 2 * math.pi)
        wings(img, wf, dy)
        body(img, dy, True, blink=1.0 if i == 6 else 0.0)
        frames.append(A.outline(img))
    return frames


def en0_dead():
    img = A.canvas(S, S)
    tail(img, 2, False, 0)
    wings(img, 3, 4, lit=False)
    body(img, 2, lit=False)
    # a crack split across the husk
    for (x, y) in [(24, 12), (25, 13), (24, 14), (26, 15), (27, 16)]:
        A.put(img, x, y, "k")
    return A.outline(img)


def build():
    idle = en0_idle()
    A.write("sprEn0", [idle[0], en0_dead()], (0, 0), (8, 8, 31, 31), group="enemies",
            use="objEn0, the harmless watcher: 0 alive, 1 defeated")
    A.write("sprEn0Idle", idle, (0, 0), (8, 8, 31, 31), group="enemies", speed=0.2,
            use="objEn0's alive loop (wings, bob, blink); frame 0 = sprEn0 frame 0")


if __name__ == "__main__":
    build()
