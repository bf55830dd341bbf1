"""Cores, the door and the coloured walls.

A core is a gem held in an iron ring, one 20 x 20 cell, origin 0 0 so its
centre is x + 10, y + 10. Plain cores sit in a bare round ring; a coloured
core's ring carries four spikes of its colour, so the two read apart by shape
as well as colour, and the struck look (the bare ring round a spent gem) fits
both.
The lit gem pulses and a glint runs round it over 8 frames (the game plays
cores at 0.25 frames per frame: one turn every 32 frames).
"""
import math

import numpy as np

import zkart as A

CELL = 20
CORE_BOX = (2, 2, 17, 17)

RAMPS = {
    "plain": ["j", "g", "G", "h", "H"],
    "blue": ["c", "C", "C", "l", "L"],
    "yellow": ["n", "N", "z", "Z", "Y"],
    "red": ["m", "M", "f", "F", "W"],
    "off": ["1", "2", "3", "4", "5"],
}


def gem(img, ramp, t, lit=True, cx=9.5, cy=9.5, r=5.2):
    """A shaded sphere: light from the upper left, a pulse and a glint."""
    pulse = 0.5 + 0.5 * math.cos(2 * math.pi * t)
    ga = 2 * math.pi * t
    gx, gy = cx + 3.2 * math.cos(ga), cy - 3.2 * math.sin(ga)
    for y in range(CELL):
        for x in range(CELL):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d2 = dx * dx + dy * dy
            if d2 > r * r:
                continue
            nz = math.sqrt(max(0.0, 1 - d2 / (r * r)))
            lam = max(0.0, (-dx * 0.5 - dy * 0.6) / r + nz * 0.7)
            v = lam * 2.4
            if lit:
                v += 0.6 * pulse * nz
                if (x + 0.5 - gx) ** 2 + (y + 0.5 - gy) ** 2 < 1.6:
                    v += 1.4
            idx = int(max(0, min(len(ramp) - 1, round(v))))
            if not lit:
                idx = min(idx, 3)
            A.put(img, x, y, ramp[idx])
    if lit:
        # the hard specular dot, fixed, upper left
        A.put(img, int(cx - 2), int(cy - 2), ramp[4])
        A.put(img, int(cx - 1), int(cy - 3), ramp[4] if pulse > 0.4 else ramp[3])


def ring_round(img):
    """The iron ring of a plain core, with four rivets."""
    for y in range(CELL):
        for x in range(CELL):
            d = math.hypot(x + 0.5 - 9.5 - 0.5, y + 0.5 - 9.5 - 0.5)
            if 6.0 <= d < 8.0:
                # lit from above: top of the ring lighter
                up = (9.5 - y) / 8
                A.put(img, x, y, "6" if up > 0.55 else ("5" if up > 0.0 else ("4" if up > -0.6 else "3")))
    for (x, y) in [(9, 1), (10, 1), (9, 18), (10, 18), (1, 9), (1, 10), (18, 9), (18, 10)]:
        A.put(img, x, y, "4")
    for (x, y) in [(9, 1), (1, 9)]:
        A.put(img, x, y, "7")


def prongs(img, light, dark):
    """Four coloured spikes standing out of the ring: a coloured core's
    silhouette is a star, a plain core's a circle, and the struck look (the
    bare ring) is shared by both."""
    up = [(9, 0), (10, 0)] + [(x, 1) for x in range(8, 12)] + [(x, 2) for x in range(8, 12)]
    tips = {
        "up": up,
        "down": [(x, 19 - y) for (x, y) in up],
        "left": [(y, x) for (x, y) in up],
        "right": [(19 - y, x) for (x, y) in up],
    }
    for side, pts in tips.items():
        for (x, y) in pts:
            lit = side in ("up", "left") or (side == "right" and y < 10) or (side == "down" and x < 10)
            A.put(img, x, y, light if lit else dark)


def core_frames(kind, n=8):
    frames = []
    ramp = RAMPS[kind]
    for i in range(n):
        img = A.canvas(CELL, CELL)
        ring_round(img)
        if kind != "plain":
            prongs(img, ramp[3], ramp[1])
        gem(img, ramp, i / n, cx=10, cy=10)
        frames.append(A.outline(img))
    return frames


def core_off():
    img = A.canvas(CELL, CELL)
    ring_round(img)
    gem(img, RAMPS["off"], 0, lit=False, cx=10, cy=10)
    # a crack across the spent gem
    for (x, y) in [(8, 7), (9, 8), (9, 9), (10, 10), (11, 10), (11, 11), (12, 12)]:
        A.put(img, x, y, "k")
    A.put(img, 8, 8, "4")
    return A.outline(img)


def circle_on():
    """The ring that flashes where a core is struck; white so it takes a tint."""
    s = 24
    img = A.canvas(s, s)
    for y in range(s):
        for x in range(s):
            d = math.hypot(x + 0.5 - 12, y + 0.5 - 12)
            a = max(0.0, 1 - abs(d - 9.0) / 2.6)
            if a > 0:
                img[y, x] = A.rgba("W", int(255 * a ** 1.2))
    return img


# [SECTION] door ------------------------------------------------------------
# The door is 24 x 32 with origin (12, 12): x is its centre line, the floor
# in front of it is at y + 20, and its box is the 20 x 20 cell above that
# floor (frame columns 2..21, rows 12..31).
DOOR_ORIGIN = (12, 12)
DOOR_BOX = (2, 12, 21, 31)

ARCH = [
    "........................",
    "........44444444........",
    "......445666666544......",
    ".....45655555555654.....",
    "....4565444444445654....",
    "...456544........4565...",
    "...45654..........4654..",
    "..45654............4654.",
    "..4554..............454.",
    "..4554..............454.",
    "..4554..............454.",
    "..4554..............454.",
    "..4554..............454.",
    "..4554..............454.",
    "..5654..............454.",
    "..4554..............454.",
    "..4554..............454.",
    "..4554..............454.",
    "..4554..............454.",
    "..4554..............454.",
    "..4554..............454.",
    "..4564..............454.",
    "..4554..............454.",
    "..4554..............454.",
    "..4554..............454.",
    "..4554..............454.",
    "..4554..............454.",
    "..4554..............454.",
    "..4554..............454.",
    "..4554..............454.",
    ".456654............45654",
    ".4333333............3333",
]


def arch():
    img = A.from_map(ARCH, 24, 32)
    # mortar ticks so the frame reads as stone blocks
    for y in (8, 14, 20, 26):
        for x in (2, 3, 4, 5):
            if img[y, x, 3]:
                A.put(img, x, y, "3")
        for x in (20, 21, 22):
            if img[y, x, 3]:
                A.put(img, x, y, "3")
    return img


def inside_mask():
    m = np.zeros((32, 24), dtype=bool)
    for y in range(32):
        for x in range(24):
            if y >= 9 and 6 <= x <= 19:
                m[y, x] = True
            elif 4 <= y < 9:
                d = math.hypot(x + 0.5 - 12.5, (y + 0.5 - 10) * 1.1)
                m[y, x] = d < 6.6 + (9 - y) * 0.0
    return m


def door_closed():
    img = A.canvas(24, 32)
    m = inside_mask()
    # planks
    for y in range(32):
        for x in range(24):
            if not m[y, x]:
                continue
            col = "w" if (x - 6) % 5 in (1, 2) else "O"
            if (x - 6) % 5 == 0:
                col = "o"
            if x == 19:
                col = "o"
            A.put(img, x, y, col)
    # iron bands with rivets
    for by in (12, 24):
        A.hline(img, 6, 19, by, "3")
        A.hline(img, 6, 19, by + 1, "2")
        for x in (7, 12, 17):
            A.put(img, x, by, "5")
    # the lock: a green rune that glows while the room still holds lit cores
    A.rect(img, 15, 16, 17, 20, "2")
    A.put(img, 16, 17, "G")
    A.put(img, 16, 18, "h")
    A.put(img, 16, 19, "g")
    A.put(img, 15, 16, "3")
    img = A.paste(img, arch(), 0, 0)
    return A.outline(img)


def door_open():
    img = A.canvas(24, 32)
    m = inside_mask()
    rnd = A.rng(7)
    # warm light from beyond, brighter low down where the floor catches it
    for y in range(32):
        for x in range(24):
            if not m[y, x]:
                continue
            v = (y - 4) / 27.0 + 0.15 * math.cos((x - 12.5) / 3.5)
            dither = ((x + y) % 2) * 0.08
            v = v + dither
            col = "x" if v < 0.25 else ("r" if v < 0.45 else ("t" if v < 0.7 else ("T" if v < 0.9 else "y")))
            A.put(img, x, y, col)
    # the door leaf swung inward, seen edge-on at the left jamb
    for y in range(9, 32):
        A.put(img, 6, y, "O")
        A.put(img, 7, y, "o")
    for y in range(5, 9):
        A.put(img, 7, y, "O")
    # floor glow threshold
    A.hline(img, 8, 19, 31, "Y")
    A.hline(img, 9, 18, 30, "y")
    img = A.paste(img, arch(), 0, 0)
    return A.outline(img)


# [SECTION] coloured walls --------------------------------------------------
def glass_block(ramp, rune):
    """A bevelled block of coloured glass with its opener's rune."""
    d0, d1, m, l1, l2 = ramp
    img = A.canvas(CELL, CELL)
    A.rect(img, 0, 0, 19, 19, m)
    A.rect(img, 1, 1, 18, 18, d1)
    A.rect(img, 3, 3, 16, 16, m)
    A.hline(img, 1, 18, 1, l1)
    A.vline(img, 1, 1, 18, l1)
    A.hline(img, 2, 18, 18, d0)
    A.vline(img, 18, 2, 18, d0)
    A.hline(img, 3, 16, 3, d1)
    A.vline(img, 3, 3, 16, d1)
    A.hline(img, 4, 16, 16, l1)
    A.vline(img, 16, 4, 16, l1)
    # diagonal shine
    for i in range(5):
        A.put(img, 5 + i, 9 - i, l1)
    A.put(img, 5, 5, l2)
    A.put(img, 2, 2, l2)
    for (x, y, c) in rune:
        A.put(img, x, y, c)
    # a dark rim so a lone block stands off the back wall
    A.hline(img, 0, 19, 0, "k")
    A.hline(img, 0, 19, 19, "k")
    A.vline(img, 0, 0, 19, "k")
    A.vline(img, 19, 0, 19, "k")
    return img


def rune_points(shape, c1, c2):
    pts = []
    if shape == "drop":
        for (x, y) in [(10, 6), (9, 7), (10, 7), (9, 8), (10, 8), (11, 8), (8, 9), (9, 9), (10, 9),
                       (11, 9), (8, 10), (9, 10), (10, 10), (11, 10), (9, 11), (10, 11), (11, 11), (10, 12)]:
            pts.append((x, y, c1))
        pts.append((9, 9, c2))
    elif shape == "star":
        for (x, y) in [(10, 6), (10, 7), (10, 8), (10, 9), (10, 10), (10, 11), (10, 12), (7, 9), (8, 9),
                       (9, 9), (11, 9), (12, 9), (13, 9), (8, 7), (12, 7), (8, 11), (12, 11), (9, 8),
                       (11, 8), (9, 10), (11, 10)]:
            pts.append((x, y, c1))
        pts.append((10, 9, c2))
    elif shape == "key":
        # a keyhole in the colour of the cores that open it
        for (x, y) in [(9, 6), (10, 6), (8, 7), (11, 7), (8, 8), (11, 8), (9, 9), (10, 9), (9, 10),
                       (10, 10), (8, 11), (11, 11), (8, 12), (9, 12), (10, 12), (11, 12)]:
            pts.append((x, y, c1))
        for (x, y) in [(9, 7), (10, 7), (9, 8), (10, 8), (9, 11), (10, 11)]:
            pts.append((x, y, c2))
    return pts


def blue_wall():
    return glass_block(["c", "c", "C", "l", "L"], rune_points("drop", "L", "W"))


def yellow_wall():
    return glass_block(["n", "n", "N", "z", "Z"], rune_points("star", "Z", "Y"))


def green_wall():
    # opened by the magenta cores: a magenta keyhole in green glass
    return glass_block(["j", "j", "g", "G", "h"], rune_points("key", "f", "m"))


def build():
    g = "cores"
    A.write("sprCore", core_frames("plain"), (0, 0), CORE_BOX, group=g, speed=0.25,
            use="plain core, lit: green gem in a round ring")
    A.write("sprCoreOff", [core_off()], (0, 0), CORE_BOX, group=g,
            use="any struck core: the gem spent and cracked")
    A.write("sprCoreBlue", core_frames("blue"), (0, 0), CORE_BOX, group=g, speed=0.25,
            use="blue core, lit: spiked ring")
    A.write("sprCoreYellow", core_frames("yellow"), (0, 0), CORE_BOX, group=g, speed=0.25,
            use="yellow core, lit: spiked ring")
    A.write("sprCoreRed", core_frames("red"), (0, 0), CORE_BOX, group=g, speed=0.25,
            use="magenta (red) core, lit: spiked ring")
    A.write("sprCircleOn", [circle_on()], (12, 12), (0, 0, 23, 23), group=g,
            use="ring at a struck core; white, tinted and drawn additively")
    A.write("sprDoor", [door_closed(), door_open()], DOOR_ORIGIN, DOOR_BOX, group=g,
            use="the door: 0 closed (lock glows green), 1 open (warm light beyond)")
    A.write("sprBlueWall", [blue_wall()], (0, 0), (0, 0, 19, 19), group=g,
            use="wall opened by the blue cores")
    A.write("sprYellowWall", [yellow_wall()], (0, 0), (0, 0, 19, 19), group=g,
            use="wall opened by the yellow cores")
    A.write("sprGreenWall", [green_wall()], (0, 0), (0, 0, 19, 19), group=g,
            use="green wall, opened by the magenta (red) cores: magenta keyhole")


if __name__ == "__main__":
    build()
