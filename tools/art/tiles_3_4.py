"""Tile sets of floors 3 and 4: 3 the observatory (blue-violet stone with
brass, the night sky through the open dome, star charts and instruments),
4 the armory (iron-banded dark stone, iron grates, weapons, warm torchlight
caught on cold iron).

The same conventions as tiles.py: walls sprWallN are 16 frames indexed by the
neighbour mask (1 up, 2 right, 4 down, 8 left), outlined only on open sides,
and their fields repeat every 20 px so any frames join; one-way floors
sprFloorN are 0 left end, 1 middle, 2 right end, 3 single, the walkable top
in rows 1..5 and the last 4 px of an end dipping away; back walls sprBackN
are dark and quiet, frame 0 everywhere and the variants scattered, each a
whole piece in its cell; decorations sprDecoN are one cell a frame, tall
pieces the top frame over the next one.
"""
import math

import numpy as np

import zkart as A
from tiles import brick_field

C = 20
UP, RIGHT, DOWN, LEFT = 1, 2, 4, 8


def is_(img, x, y, letter):
    return 0 <= x < C and 0 <= y < C and img[y, x, 3] and tuple(img[y, x, :3]) == A.COLOR[letter]


def edges(img, mask, top_rows, side_light, side_dark, under, under2):
    """Outlines and shades the open sides of a wall cell. top_rows: the
    letters of rows 1, 2, ... of an open top (None keeps the field)."""
    if not mask & UP:
        A.hline(img, 0, 19, 0, "k")
        for i, c in enumerate(top_rows):
            if c:
                A.hline(img, 0, 19, 1 + i, c)
    if not mask & DOWN:
        A.hline(img, 0, 19, 19, "k")
        A.hline(img, 0, 19, 18, under)
        A.hline(img, 0, 19, 17, under2)
    if not mask & LEFT:
        A.vline(img, 0, 0, 19, "k")
        for y in range(1, C - 1):
            if not is_(img, 1, y, "k") and y > len(top_rows) * (0 if mask & UP else 1):
                A.put(img, 1, y, side_light)
    if not mask & RIGHT:
        A.vline(img, 19, 0, 19, "k")
        for y in range(1, C - 1):
            if not is_(img, 18, y, "k") and y > len(top_rows) * (0 if mask & UP else 1):
                A.put(img, 18, y, side_dark)
    # round off the outer corners
    for (up, side, cx, cy, ix, iy) in ((UP, LEFT, 0, 0, 1, 1), (UP, RIGHT, 19, 0, 18, 1),
                                       (DOWN, LEFT, 0, 19, 1, 18), (DOWN, RIGHT, 19, 19, 18, 18)):
        if not mask & up and not mask & side:
            img[cy, cx] = 0
            A.put(img, ix, iy, "k")
    return img


# [SECTION] set 3: the observatory ----------------------------------------
def wall3():
    """Dressed blue-violet stone in square blocks; a coping of moonlit stone
    over a riveted brass band on open tops. A few blocks carry a star inlaid
    in brass, as if the walls were a star map too."""
    frames = []
    for mask in range(16):
        img = brick_field(301 + mask, "2", "3", "p", "1", "3", bw=10, bh=10, vary=2, alt="p")
        rnd = A.rng(351 + mask)
        # one small inlaid star on a block, somewhere new in every frame
        bx = int(rnd.integers(0, 2)) * 10
        by = int(rnd.integers(0, 2)) * 10
        sx, sy = bx + 3 + int(rnd.integers(0, 3)), by + 3 + int(rnd.integers(0, 3))
        if mask in (3, 6, 9, 12):
            for (dx, dy) in ((0, -1), (-1, 0), (1, 0), (0, 1)):
                A.put(img, sx + dx, sy + dy, "n")
            A.put(img, sx, sy, "N")
        edges(img, mask, ["6", "4", "n", "N", "n"], "4", "p", "k", "p")
        if not mask & UP:
            for x in range(2, 20, 5):
                A.put(img, x, 4, "z")
                A.put(img, x, 5, "n")
            for x in range(20):
                if is_(img, x, 1, "6") and x % 7 == 3:
                    A.put(img, x, 1, "7")
        frames.append(img)
    return frames


def floor3():
    """A brass gallery railing: the polished top rail is the walk, balusters
    and a lower rail under it; a newel post closes each end."""
    frames = []
    cap = [3, 2, 1, 1]
    for kind in ("left", "mid", "right", "single"):
        left = kind in ("left", "single")
        right = kind in ("right", "single")
        img = A.canvas(C, C)
        for x in range(C):
            top = 1
            if left and x < 4:
                top = 1 + cap[x]
            if right and x > 15:
                top = 1 + cap[19 - x]
            bottom = 4 if not ((left and x < 2) or (right and x > 17)) else 3
            for y in range(top, bottom + 1):
                A.put(img, x, y, "z" if y == top else ("n" if y == bottom else "N"))
        for x in range(C):
            if x % 7 == 2 and not ((left and x < 4) or (right and x > 15)):
                A.put(img, x, 1, "Z")
        # balusters: turned brass, a bead in the middle of each
        posts = [x for x in range(1, 20, 4) if not ((left and x < 4) or (right and x > 16))]
        for x in posts:
            A.vline(img, x, 5, 11, "N")
            A.vline(img, x + 1, 5, 11, "n")
            A.put(img, x, 8, "z")
            A.put(img, x + 1, 8, "N")
        # lower rail
        x0 = 4 if left else 0
        x1 = 15 if right else 19
        A.hline(img, x0, x1, 11, "N")
        A.hline(img, x0, x1, 12, "n")
        # newel posts at the ends, under the rounded cap
        if left:
            A.rect(img, 2, 4, 3, 13, "N")
            A.vline(img, 2, 4, 13, "z")
            A.hline(img, 1, 4, 13, "n")
        if right:
            A.rect(img, 16, 4, 17, 13, "n")
            A.vline(img, 16, 4, 13, "N")
            A.hline(img, 15, 18, 13, "n")
        frames.append(A.outline(img))
    return frames


def sky(seed=0):
    """Frame 0 of the observatory's back: the night through the open dome, a
    deep blue-violet with a faint sparkle that does not line up cell to cell."""
    img = A.canvas(C, C)
    A.rect(img, 0, 0, 19, 19, "p")
    # a soft dither of navy: denser low down, like air thickening at the horizon
    for (x, y) in [(3, 4), (14, 9), (8, 15), (17, 17), (1, 12), (11, 2)]:
        A.put(img, x, y, "c")
    A.put(img, 7, 7, "q")
    return img


def star(img, x, y, big=False, col="6"):
    A.put(img, x, y, col)
    if big:
        for (dx, dy) in ((0, -1), (-1, 0), (1, 0), (0, 1)):
            A.put(img, x + dx, y + dy, "4")
        A.put(img, x, y, "7")


def back3():
    """0 sky, 1 a few stars, 2 a constellation, 3 a veil of nebula, 4 one
    bright star, 5 a ringed planet far off."""
    out = [sky()]
    v = sky()
    for (x, y, c) in [(4, 5, "5"), (13, 3, "4"), (16, 14, "5"), (7, 16, "4")]:
        star(v, x, y, col=c)
    star(v, 10, 10, big=True)
    out.append(v)
    v = sky()
    pts = [(3, 15), (7, 10), (12, 11), (16, 5)]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        A.line(v, x0, y0, x1, y1, "q")
    for (x, y) in pts:
        star(v, x, y, col="5")
    A.put(v, 12, 11, "6")
    out.append(v)
    v = sky()
    for y in range(C):
        for x in range(C):
            d = math.hypot((x - 9.5) * 0.8, (y - 10) * 1.4 + (x - 9.5) * 0.6)
            if d < 4 or (d < 7 and (x + y) % 2 == 0):
                A.put(v, x, y, "q")
            if d < 2 and (x + y) % 2 == 0:
                A.put(v, x, y, "v")
    star(v, 9, 10, col="5")
    star(v, 15, 6, col="4")
    star(v, 4, 13, col="4")
    out.append(v)
    v = sky()
    star(v, 10, 9, big=True)
    for (dx, dy) in ((0, -3), (0, 3), (-3, 0), (3, 0)):
        A.put(v, 10 + dx, 9 + dy, "3")
    star(v, 3, 16, col="4")
    out.append(v)
    v = sky()
    A.disc(v, 11.0, 9.0, 1.6, "v")
    A.put(v, 10, 8, "V")
    for x in range(7, 16):
        y = 9 + (x - 11) // 3
        if not (9 <= x <= 12):
            A.put(v, x, y, "q")
    star(v, 4, 15, col="4")
    out.append(v)
    return out


def wall_piece3():
    """The observatory's breakable block: a cracked stone block, its brass
    star inlay sprung loose."""
    img = brick_field(311, "2", "3", "p", "1", "3", bw=10, bh=10)
    crack = [(4, 1), (5, 2), (5, 3), (6, 4), (8, 5), (9, 6), (9, 7), (10, 8), (10, 9), (11, 10),
             (12, 11), (12, 12), (14, 13), (15, 14), (15, 15), (16, 16), (16, 17), (9, 11), (7, 12),
             (6, 13), (5, 14), (4, 16), (15, 3), (14, 4), (13, 5), (12, 6)]
    for (x, y) in crack:
        A.put(img, x, y, "k")
    for (x, y) in crack[::3]:
        A.put(img, x + 1, y, "1")
    for (dx, dy) in ((0, -1), (-1, 0), (1, 0)):
        A.put(img, 4 + dx, 6 + dy, "n")
    A.put(img, 4, 6, "N")
    A.put(img, 3, 8, "n")
    for (x, y) in [(17, 1), (18, 1), (18, 2), (1, 17), (1, 18), (2, 18)]:
        A.put(img, x, y, "1")
    img[0, :] = A.rgba("k")
    img[19, :] = A.rgba("k")
    img[:, 0] = A.rgba("k")
    img[:, 19] = A.rgba("k")
    A.hline(img, 1, 18, 1, "4")
    img[0, 0] = img[0, 19] = img[19, 0] = img[19, 19] = 0
    return img


def floor_piece3():
    """Loose mosaic slabs on a bent brass rail: a floor that will not hold."""
    img = A.canvas(C, C)
    for (x0, x1) in [(0, 6), (7, 13), (14, 19)]:
        A.rect(img, x0, 0, x1, 7, "k")
        A.rect(img, x0 + 1, 1, x1 - 1, 6, "2")
        A.hline(img, x0 + 1, x1 - 1, 1, "4")
        A.hline(img, x0 + 1, x1 - 1, 6, "p")
        # a tessera or two of the star mosaic on each slab
        A.put(img, x0 + 3, 3, "n")
        A.put(img, x0 + 4, 4, "c")
    A.put(img, 10, 3, "N")
    # the bent rail under them
    for x in range(C):
        y = 9 + (1 if 6 <= x <= 13 else 0) + (1 if 8 <= x <= 11 else 0)
        A.put(img, x, y - 1, "k")
        A.put(img, x, y, "N")
        A.put(img, x, y + 1, "n")
        A.put(img, x, y + 2, "k")
    for (x, y) in [(4, 13), (4, 14), (9, 14), (15, 13), (15, 14), (12, 16), (6, 17)]:
        A.put(img, x, y, "n" if y < 15 else "2")
    return img


# decorations of the observatory
def telescope():
    """A brass telescope on a wooden tripod: the tube raised to the sky in
    the top cell, the tripod and its feet in the cell below."""
    t = A.canvas(C, C)
    b = A.canvas(C, C)
    # the tube, from the eyepiece low on the left up to the objective, upper right
    for i in range(17):
        x = 3 + i
        yc = 15 - i * 0.62
        r = 1.2 + i * 0.07
        for y in range(int(yc - r - 1), int(yc + r + 2)):
            dy = y + 0.5 - yc
            if abs(dy) <= r:
                c = "z" if dy < -r * 0.3 else ("N" if dy < r * 0.5 else "n")
                A.put(t, x, y, c)
    # bands on the tube and the objective's rim
    for x in (8, 13):
        yc = 15 - (x - 3) * 0.62
        for y in range(int(yc - 3), int(yc + 3)):
            if t[y, x, 3]:
                A.put(t, x, y, "n" if y > yc else "N")
    A.vline(t, 19, 3, 7, "Z")
    # the eyepiece and the mount
    A.rect(t, 1, 15, 3, 16, "n")
    A.put(t, 1, 15, "N")
    A.rect(t, 8, 14, 10, 16, "4")
    A.put(t, 8, 14, "6")
    A.rect(t, 9, 17, 9, 19, "O")
    A.put(t, 10, 17, "o")
    A.put(t, 10, 18, "o")
    A.put(t, 10, 19, "o")
    # a glint of starlight on the lens
    A.put(t, 18, 3, "W") if False else None
    # the tripod: three legs spreading to the floor
    for (x1, c) in ((3, "w"), (9, "O"), (16, "O")):
        A.line(b, 9, 0, x1, 19, c)
        A.line(b, 10, 0, x1 + 1, 19, "o" if c == "O" else "O")
    A.hline(b, 5, 14, 9, "n")
    A.rect(b, 8, 0, 11, 2, "N")
    A.hline(b, 8, 11, 0, "z")
    for x in (3, 9, 16):
        A.put(b, x, 19, "n")
        A.put(b, x + 1, 19, "n")
    return A.outline(t), A.outline(b)


def astrolabe():
    """A brass astrolabe hanging from a ring on a nail: the plate, its rete
    of pointers and the sighting rule across it."""
    img = A.canvas(C, C)
    A.put(img, 10, 0, "5")
    A.rect(img, 9, 1, 10, 3, "N")
    A.put(img, 9, 1, "z")
    A.disc(img, 9.5, 11.0, 7.3, "n")
    A.disc(img, 9.5, 11.0, 6.4, "N")
    A.disc(img, 9.5, 11.0, 4.6, "c")
    # the rete: a ring and pointed stars over the plate
    for y in range(C):
        for x in range(C):
            d = math.hypot(x + 0.5 - 9.5, y + 0.5 - 11.0)
            if 3.0 <= d <= 3.8:
                A.put(img, x, y, "z")
    for (x, y) in [(7, 8), (12, 9), (6, 13), (12, 13)]:
        A.put(img, x, y, "Z")
    # the rule, across the face
    A.line(img, 5, 15, 14, 7, "N")
    A.line(img, 5, 14, 14, 6, "Z")
    A.put(img, 9, 11, "k")
    A.put(img, 10, 10, "y")
    # limb shading: lit top-left, dark lower right
    for y in range(C):
        for x in range(C):
            d = math.hypot(x + 0.5 - 9.5, y + 0.5 - 11.0)
            if 6.4 < d <= 7.3 and x + y < 19:
                A.put(img, x, y, "z")
            elif 5.5 < d <= 6.4 and x + y > 22:
                A.put(img, x, y, "n")
    return A.outline(img)


def armillary():
    """An armillary sphere on a turned pedestal: crossed brass rings round a
    small globe; it stands on a floor."""
    img = A.canvas(C, C)
    cx, cy, r = 9.5, 7.5, 6.2
    for y in range(C):
        for x in range(C):
            px, py = x + 0.5 - cx, y + 0.5 - cy
            d = math.hypot(px, py)
            if r - 0.9 <= d <= r + 0.1:
                A.put(img, x, y, "z" if py < 0 else "N")
            # the tilted ecliptic ring, an ellipse
            e = math.hypot(px * 0.95 + py * 0.4, (py - px * 0.35) * 2.6)
            if r - 1.2 <= e <= r and d <= r:
                A.put(img, x, y, "N" if py > 0 else "z")
    # the axis and the little earth at the heart
    A.line(img, 6, 1, 13, 14, "n")
    A.disc(img, 9.5, 7.5, 1.8, "C")
    A.put(img, 9, 7, "l")
    A.put(img, 10, 8, "c")
    # pedestal
    A.rect(img, 9, 14, 10, 16, "N")
    A.put(img, 9, 14, "z")
    A.rect(img, 6, 17, 13, 19, "n")
    A.hline(img, 6, 13, 17, "N")
    A.hline(img, 7, 12, 17, "z")
    return A.outline(img)


def chart(top):
    """A celestial chart on two brass rods, navy paper with stars in gold
    and their figures linked: top cell with the hanging cord, bottom cell
    with the weighted rod."""
    img = A.canvas(C, C)
    y0, y1 = (4, 19) if top else (0, 15)
    A.rect(img, 3, y0, 16, y1, "c")
    A.vline(img, 3, y0, y1, "3")
    A.vline(img, 16, y0, y1, "p")
    if top:
        A.line(img, 9, 0, 3, 3, "4")
        A.line(img, 10, 0, 16, 3, "4")
        A.put(img, 9, 0, "6")
        A.put(img, 10, 0, "6")
        A.rect(img, 1, 3, 18, 4, "N")
        A.hline(img, 1, 18, 3, "z")
        A.put(img, 1, 3, "Z")
        A.put(img, 18, 3, "Z")
        pts = [(5, 8), (8, 10), (12, 9), (14, 13), (10, 15), (6, 17)]
    else:
        A.rect(img, 1, 15, 18, 17, "N")
        A.hline(img, 1, 18, 15, "z")
        A.hline(img, 1, 18, 17, "n")
        A.put(img, 1, 16, "Z")
        A.put(img, 18, 16, "Z")
        pts = [(6, 1), (9, 4), (7, 8), (12, 6), (13, 11)]
    # a ring of declination and the figure
    for x in range(4, 16):
        y = (13 if top else 10) + int(round(1.5 * math.sin((x - 4) / 11 * math.pi)))
        A.put(img, x, y, "C") if (x % 2 == 0) else None
    for (x0, y0_), (x1, y1_) in zip(pts, pts[1:]):
        A.line(img, x0, y0_, x1, y1_, "C")
    for (x, y) in pts:
        A.put(img, x, y, "z")
    A.put(img, pts[2][0], pts[2][1], "Z")
    return A.outline(img)


def mosaic():
    """A constellation mosaic set into the stone: a frame of dressed stone,
    navy tesserae, the stars of the figure in gold."""
    img = A.canvas(C, C)
    A.rect(img, 1, 1, 18, 18, "3")
    A.hline(img, 1, 18, 1, "4")
    A.vline(img, 1, 1, 18, "4")
    A.hline(img, 1, 18, 18, "2")
    A.vline(img, 18, 1, 18, "2")
    A.rect(img, 3, 3, 16, 16, "c")
    # tesserae: a grid of 2 x 2 chips with dark grout, a few violet
    for y in range(3, 17):
        for x in range(3, 17):
            if (x - 3) % 3 == 2 or (y - 3) % 3 == 2:
                A.put(img, x, y, "p")
            elif (x * 7 + y * 3) % 11 == 0:
                A.put(img, x, y, "q")
    # the figure: a hunter's belt and shoulders
    pts = [(5, 5), (8, 7), (10, 10), (12, 8), (14, 5)]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        A.line(img, x0, y0, x1, y1, "C")
    for (x, y) in [(9, 13), (6, 14), (13, 14)]:
        A.put(img, x, y, "C")
    A.line(img, 10, 10, 9, 13, "C")
    for (x, y) in pts + [(9, 13), (6, 14), (13, 14)]:
        A.put(img, x, y, "z")
    A.put(img, 10, 10, "Z")
    return A.outline(img)


def globe():
    """A celestial globe in a brass meridian ring on a wooden stand."""
    img = A.canvas(C, C)
    A.disc(img, 9.5, 8.0, 5.6, "c")
    for y in range(C):
        for x in range(C):
            d = math.hypot(x + 0.5 - 9.5, y + 0.5 - 8.0)
            if d <= 5.6 and (x - 9.5) + (y - 8.0) < -3:
                A.put(img, x, y, "C")
            if 5.6 < d <= 6.6 and x > 6:
                A.put(img, x, y, "N")
    A.put(img, 7, 5, "l")
    for (x, y) in [(11, 6), (8, 9), (12, 10), (10, 12)]:
        A.put(img, x, y, "z")
    A.line(img, 5, 8, 14, 8, "p")
    # stand: a turned leg and a foot
    A.rect(img, 9, 14, 10, 16, "O")
    A.put(img, 9, 14, "w")
    A.rect(img, 6, 17, 13, 19, "O")
    A.hline(img, 6, 13, 17, "w")
    A.hline(img, 6, 13, 19, "o")
    return A.outline(img)


def atlases():
    """A stack of star atlases with a reading candle, on a floor."""
    img = A.canvas(C, C)
    books = [(3, 16, 15, "r", "R"), (4, 13, 13, "c", "C"), (2, 10, 12, "q", "v")]
    for (x0, y0, w, c, hi) in books:
        A.rect(img, x0, y0, x0 + w - 1, y0 + 2, c)
        A.hline(img, x0, x0 + w - 1, y0, hi)
        A.vline(img, x0 + w - 1, y0, y0 + 2, "b")
        A.put(img, x0 + 2, y0 + 1, "z")
    A.rect(img, 3, 19, 17, 19, "r")
    # the candle on top, long burnt down, and a brass holder
    A.rect(img, 7, 5, 8, 9, "b")
    A.vline(img, 7, 5, 9, "W")
    A.put(img, 7, 4, "1")
    A.hline(img, 5, 10, 9, "N")
    A.put(img, 5, 9, "z")
    return A.outline(img)


def orrery():
    """A hanging orrery on a brass rod: a gilt sun, two planets on arms."""
    img = A.canvas(C, C)
    A.vline(img, 9, 0, 7, "N")
    A.vline(img, 10, 0, 7, "n")
    A.hline(img, 2, 17, 11, "N")
    A.hline(img, 2, 17, 12, "n")
    A.disc(img, 9.5, 10.5, 3.0, "z")
    A.put(img, 8, 9, "Z")
    A.put(img, 9, 9, "Z")
    A.put(img, 11, 12, "N")
    A.vline(img, 2, 12, 14, "n")
    A.disc(img, 2.5, 15.5, 1.8, "C")
    A.put(img, 2, 15, "l")
    A.vline(img, 16, 12, 15, "n")
    A.disc(img, 16.5, 16.5, 1.4, "R")
    A.put(img, 16, 16, "F") if False else A.put(img, 16, 16, "R")
    A.put(img, 17, 17, "r")
    return A.outline(img)


def moon():
    """The moon seen through the dome's opening, a pale crescent-lit disc."""
    img = A.canvas(C, C)
    for y in range(C):
        for x in range(C):
            d = math.hypot(x + 0.5 - 10, y + 0.5 - 10)
            if d <= 6.5:
                lit = math.hypot(x + 0.5 - 8.5, y + 0.5 - 8.5)
                c = "7" if lit < 4.5 else ("6" if lit < 6.5 else "5")
                A.put(img, x, y, c)
    for (x, y) in [(12, 12), (13, 12), (9, 13), (11, 8)]:
        A.put(img, x, y, "6" if img[y, x, :3].tolist() == list(A.COLOR["7"]) else "4")
    A.put(img, 7, 7, "W")
    # a faint halo, no outline: it sits in the sky
    for y in range(C):
        for x in range(C):
            d = math.hypot(x + 0.5 - 10, y + 0.5 - 10)
            if 6.5 < d <= 8.0 and (x + y) % 2 == 0 and not img[y, x, 3]:
                A.put(img, x, y, "q")
    return img


def rib():
    """A length of the dome's brass rib: stack it up a wall to run a frame
    across the sky."""
    img = A.canvas(C, C)
    A.rect(img, 7, 0, 12, 19, "n")
    A.vline(img, 7, 0, 19, "k")
    A.vline(img, 12, 0, 19, "k")
    A.vline(img, 8, 0, 19, "z")
    A.vline(img, 9, 0, 19, "N")
    A.vline(img, 11, 0, 19, "o")
    for y in (5, 15):
        A.put(img, 9, y, "Z")
        A.put(img, 10, y, "N")
        A.put(img, 10, y + 1, "o")
    return img


def deco3():
    tt, tb = telescope()
    return [tt, tb, astrolabe(), armillary(), chart(True), chart(False), mosaic(), globe(),
            atlases(), orrery(), moon(), rib()]


# [SECTION] set 4: the armory ----------------------------------------------
def wall4():
    """Heavy dark stone blocks bound by a riveted iron strap across the
    middle of every cell; an iron capping on open tops, its upper edge warm
    where the torches catch it."""
    frames = []
    for mask in range(16):
        img = brick_field(401 + mask, "3", "4", "2", "1", "4", bw=20, bh=10, vary=3, alt="2")
        # mortar must not be the outline colour on a joined edge: soften it
        for y in range(C):
            for x in (0, 19):
                if is_(img, x, y, "k"):
                    A.put(img, x, y, "1")
        for x in range(C):
            for y in (0, 19):
                if is_(img, x, y, "k"):
                    A.put(img, x, y, "1")
        # the strap
        A.hline(img, 0, 19, 12, "5")
        A.hline(img, 0, 19, 13, "4")
        A.hline(img, 0, 19, 14, "2")
        A.hline(img, 0, 19, 15, "k")
        for x in (4, 14):
            A.put(img, x, 13, "6")
            A.put(img, x + 1, 14, "2")
        edges(img, mask, ["6", "5", "3", "k"], "4", "2", "k", "1")
        if not mask & UP:
            for x in range(20):
                if x % 6 == 2:
                    A.put(img, x, 1, "t")
                if x % 10 == 5:
                    A.put(img, x, 2, "6")
        frames.append(img)
    return frames


def floor4():
    """An iron grate: a lattice of bars seen from just above, its lit front
    bar warm in the torchlight, hung on angled iron braces."""
    frames = []
    cap = [3, 2, 1, 1]
    for kind in ("left", "mid", "right", "single"):
        left = kind in ("left", "single")
        right = kind in ("right", "single")
        img = A.canvas(C, C)
        for x in range(C):
            top = 1
            if left and x < 4:
                top = 1 + cap[x]
            if right and x > 15:
                top = 1 + cap[19 - x]
            bottom = 5 if not ((left and x < 2) or (right and x > 17)) else 4
            for y in range(top, bottom + 1):
                if y == top:
                    c = "6"
                elif y == bottom:
                    c = "3"
                elif y in (2, 3) and x % 3 != 0:
                    c = "k" if y == 2 else "1"
                else:
                    c = "5" if y == top + 1 else "4"
                A.put(img, x, y, c)
        for x in range(C):
            if x % 6 == 4 and not ((left and x < 4) or (right and x > 15)):
                A.put(img, x, 1, "t")
        # braces under the grate
        braces = ([3] if left else []) + ([15] if right else []) + ([9] if kind == "mid" else [])
        for bx in braces:
            A.vline(img, bx, 6, 12, "3")
            A.vline(img, bx + 1, 6, 12, "2")
            A.put(img, bx, 6, "5")
            d = 1 if bx < 10 else -1
            for k in range(5):
                A.put(img, bx + (1 + k if d > 0 else -1 - k), 11 - k, "3")
        if kind == "mid":
            # the rivets where the bars are bolted
            A.put(img, 0, 4, "6")
            A.put(img, 10, 4, "6")
        frames.append(A.outline(img))
    return frames


def back4():
    """0 dark ashlar, 1 cracked, 2 an iron tethering ring, 3 a vent with the
    forge's glow behind its bars, 4 the pale outline where a sword hung."""
    out = []
    base = brick_field(411, "1", "1", "k", "k", "k", bw=20, bh=10)
    for x in range(C):
        A.put(base, x, 0, "2") if x % 20 not in (19,) else None
    out.append(base)
    v = base.copy()
    for (x, y) in [(4, 1), (5, 2), (5, 3), (6, 4), (7, 5), (7, 6), (13, 11), (12, 12), (12, 13),
                   (11, 14), (11, 15), (10, 16)]:
        A.put(v, x, y, "k")
    A.put(v, 6, 3, "2")
    A.put(v, 13, 12, "2")
    out.append(v)
    v = base.copy()
    A.rect(v, 9, 4, 10, 5, "2")
    A.put(v, 9, 4, "3")
    for y in range(C):
        for x in range(C):
            d = math.hypot(x + 0.5 - 10, y + 0.5 - 9.5)
            if 2.2 <= d <= 3.2 and y >= 6:
                A.put(v, x, y, "2")
    A.put(v, 8, 8, "3")
    out.append(v)
    v = base.copy()
    A.rect(v, 5, 6, 14, 13, "k")
    A.rect(v, 6, 7, 13, 12, "o")
    A.rect(v, 7, 10, 12, 12, "O")
    A.hline(v, 8, 11, 12, "t")
    for x in (6, 9, 12):
        A.vline(v, x, 7, 12, "2")
    A.hline(v, 5, 14, 5, "2")
    A.hline(v, 5, 14, 14, "k")
    out.append(v)
    v = base.copy()
    A.vline(v, 9, 2, 15, "2")
    A.vline(v, 10, 2, 15, "2")
    A.hline(v, 6, 13, 12, "2")
    A.rect(v, 9, 16, 10, 18, "2")
    A.put(v, 9, 1, "3")
    out.append(v)
    return out


def wall_piece4():
    """The armory's breakable block: dark stone gone to rubble, its iron
    strap snapped and bent away."""
    img = brick_field(421, "2", "3", "1", "1", "3", bw=20, bh=10)
    crack = [(3, 1), (4, 2), (5, 3), (5, 4), (6, 5), (8, 6), (9, 7), (9, 8), (10, 9), (10, 10),
             (11, 11), (8, 16), (7, 17), (12, 16), (13, 17), (14, 18), (16, 2), (15, 3), (14, 4)]
    for (x, y) in crack:
        A.put(img, x, y, "k")
    for (x, y) in crack[::3]:
        A.put(img, x + 1, y, "1")
    # the strap, broken in the middle and its ends sprung
    for x in range(1, 19):
        if 8 <= x <= 11:
            continue
        dy = 0 if x < 6 or x > 13 else (-1 if x < 8 else 1)
        A.put(img, x, 12 + dy, "5")
        A.put(img, x, 13 + dy, "4")
        A.put(img, x, 14 + dy, "k")
    A.put(img, 3, 13, "6")
    A.put(img, 16, 13, "6")
    A.put(img, 7, 11, "t")
    for (x, y) in [(17, 1), (18, 1), (18, 2), (1, 17), (1, 18), (2, 18)]:
        A.put(img, x, y, "1")
    img[0, :] = A.rgba("k")
    img[19, :] = A.rgba("k")
    img[:, 0] = A.rgba("k")
    img[:, 19] = A.rgba("k")
    A.hline(img, 1, 18, 1, "5")
    img[0, 0] = img[0, 19] = img[19, 0] = img[19, 19] = 0
    return img


def floor_piece4():
    """A rusted grate torn from one brace, sagging: a floor that will not hold."""
    img = A.canvas(C, C)
    for x in range(C):
        sag = 0 if x < 7 else (x - 6) // 3
        y0 = 1 + sag
        A.put(img, x, y0 - 1, "k")
        A.put(img, x, y0, "4" if x % 5 else "t")
        A.put(img, x, y0 + 1, "1" if x % 3 else "3")
        A.put(img, x, y0 + 2, "o" if x % 3 else "3")
        A.put(img, x, y0 + 3, "3" if x % 4 else "O")
        A.put(img, x, y0 + 4, "k")
    # a gap where a bar rusted through
    for y in range(C):
        for x in (12,):
            if img[y, x, 3] and y < 10:
                A.put(img, x, y, "k")
    # the brace that still holds, and one hanging loose
    A.vline(img, 3, 6, 12, "3")
    A.vline(img, 4, 6, 12, "2")
    A.line(img, 4, 11, 8, 7, "3")
    A.line(img, 16, 9, 14, 15, "3")
    A.put(img, 14, 15, "2")
    A.put(img, 14, 17, "O")
    A.put(img, 9, 16, "o")
    A.put(img, 10, 18, "2")
    return A.outline(img)


# decorations of the armory
def spear(img, x, y0, y1, head="6"):
    A.vline(img, x, y0, y1, "O")
    A.put(img, x, y0, "w")


def weapon_rack():
    """A wooden rack of spears and swords: the blades and heads in the top
    cell, the rack's rails and feet in the cell below."""
    t = A.canvas(C, C)
    b = A.canvas(C, C)
    # hafts, rising through both cells
    for x in (3, 9, 15):
        A.vline(t, x, 7, 19, "O")
        A.vline(t, x + 1, 7, 19, "o")
        A.vline(b, x, 0, 16, "O")
        A.vline(b, x + 1, 0, 16, "o")
    # spear heads: leaf blades in pale iron, a warm glint on the edge
    for x in (3, 15):
        for k in range(6):
            half = [0, 1, 1, 1, 1, 0][k]
            A.hline(t, x - half + (1 if half == 0 else 0), x + half, 1 + k, "5")
            A.put(t, x, 1 + k, "6")
        A.put(t, x + 1, 2, "t")
        A.hline(t, x - 1, x + 2, 7, "3")
    # a sword in the middle slot, point up
    A.vline(t, 9, 0, 11, "6")
    A.vline(t, 10, 0, 11, "4")
    A.put(t, 9, 0, "7")
    A.put(t, 10, 0, "k") if False else None
    A.hline(t, 6, 13, 12, "N")
    A.hline(t, 6, 13, 13, "n")
    A.put(t, 6, 12, "z")
    A.put(t, 9, 3, "t")
    # the rack: upper rail in the top cell, lower rail and feet below
    for img, y in ((t, 15), (b, 10)):
        A.hline(img, 0, 19, y, "w")
        A.hline(img, 0, 19, y + 1, "O")
        A.hline(img, 0, 19, y + 2, "o")
    for x in (0, 19):
        A.vline(b, x, 0, 19, "O")
    A.rect(b, 0, 17, 19, 19, "O")
    A.hline(b, 0, 19, 17, "w")
    A.hline(b, 0, 19, 19, "o")
    for (x, y) in [(2, 11), (17, 11), (2, 18), (17, 18)]:
        A.put(b, x, y, "4")
    for x in (3, 9, 15):
        A.put(b, x, 16, "3")
        A.put(b, x + 1, 16, "3")
    return A.outline(t), A.outline(b)


def round_shield():
    """A round iron-rimmed wooden shield, a boss in the middle."""
    img = A.canvas(C, C)
    for y in range(C):
        for x in range(C):
            d = math.hypot(x + 0.5 - 10, y + 0.5 - 10)
            if d <= 8.5:
                if d > 7.3:
                    c = "5" if (x + y) < 18 else "3"
                else:
                    # planks, the lit half warmer
                    c = "w" if (x // 3) % 2 == 0 else "O"
                    if x + y > 24:
                        c = "O" if c == "w" else "o"
                A.put(img, x, y, c)
    A.disc(img, 10, 10, 2.5, "4")
    A.put(img, 9, 9, "6")
    A.put(img, 8, 9, "t")
    A.put(img, 11, 11, "2")
    for a in range(8):
        ang = a * math.pi / 4
        A.put(img, int(10 + 7.9 * math.cos(ang)), int(10 + 7.9 * math.sin(ang)), "6")
    return A.outline(img)


def halberds():
    """Two halberds crossed, hafts meeting low: axe-blades and spikes in the
    top cell, the crossed hafts and their butts in the cell below."""
    t = A.canvas(C, C)
    b = A.canvas(C, C)
    # hafts: from the top corners down to the opposite feet, crossing in the lower cell
    for (x0, x1, c, c2) in ((5, 14, "O", "o"), (14, 5, "w", "O")):
        for y in range(6, 40):
            x = x0 + (x1 - x0) * (y - 6) / 33.0
            img, yy = (t, y) if y < 20 else (b, y - 20)
            A.put(img, int(round(x)), yy, c)
            A.put(img, int(round(x)) + 1, yy, c2)
    # the heads: a spike upward, an axe blade outward, a hook inward
    for (x, side) in ((5, -1), (14, 1)):
        A.vline(t, x, 0, 6, "6")
        A.vline(t, x + 1, 1, 6, "4")
        A.put(t, x, 0, "7")
        # the blade
        for k in range(5):
            bx = x + (side * (1 + k) if side > 0 else -1 - k) + (1 if side > 0 else 0)
            bx = x + 1 + k + 1 if side < 0 else x - k - 1
        for yy in range(2, 11):
            w = [1, 2, 3, 4, 4, 4, 3, 2, 1][yy - 2]
            for k in range(w):
                xx = x - 1 - k if side < 0 else x + 2 + k
                A.put(t, xx, yy, "6" if k == w - 1 else ("5" if yy < 7 else "4"))
        A.put(t, x - 4 if side < 0 else x + 5, 5, "t")
        # the back hook
        hx = x + 2 if side > 0 else x - 1
        A.put(t, hx, 5, "4")
        A.put(t, hx + (1 if side > 0 else -1), 4, "5")
    # the wall pegs they hang on, and a wine tassel at each collar
    for (x, y) in ((6, 11), (14, 11)):
        A.put(t, x, y, "R")
        A.put(t, x, y + 1, "r")
    A.rect(b, 8, 14, 11, 15, "3")
    A.hline(b, 8, 11, 14, "5")
    return A.outline(t), A.outline(b)


def kite_shield():
    """A kite shield with the tower's arms: wine field, an iron rim, a gold
    chevron; hung on a peg."""
    sh = [
        "5555555555555",
        "5RRRRRRRRRRr3",
        "5RRRRRzRRRRr3",
        "5RRRRzZzRRRr3",
        "5RRRzRRRzRRr3",
        "5RRzRRRRRzRr3",
        "5RzRRRRRRRzr3",
        ".5RRRRRRRRr3.",
        ".5RRRRRRRRr3.",
        "..5RRRRRRr3..",
        "..5RRRRRrr3..",
        "...5RRRRr3...",
        "....5RRr3....",
        ".....5r3.....",
        "......3......",
    ]
    img = A.canvas(C, C)
    A.paste(img, A.from_map(sh), 3, 3)
    A.put(img, 9, 1, "4")
    A.put(img, 9, 2, "3")
    A.put(img, 4, 4, "t")
    return A.outline(img)


def armour_stand():
    """A suit of plate on a wooden stand: helm and breastplate in the top
    cell, tassets, greaves and the stand's foot in the cell below."""
    t = A.canvas(C, C)
    b = A.canvas(C, C)
    helm = [
        "...5555...",
        "..566554..",
        ".56655543.",
        ".56554443.",
        ".5kkkkkk3.",
        ".56544443.",
        ".5654k443.",
        "..544443..",
    ]
    A.paste(t, A.from_map(helm), 5, 0)
    A.put(t, 9, 0, "R")
    A.put(t, 10, 0, "r")
    # pauldrons and the breastplate
    A.rect(t, 3, 9, 6, 11, "4")
    A.hline(t, 3, 6, 9, "6")
    A.rect(t, 13, 9, 16, 11, "3")
    A.hline(t, 13, 16, 9, "5")
    for y in range(9, 20):
        w = 4 if y < 16 else 3
        for x in range(10 - w, 10 + w):
            A.put(t, x, y, "5" if x < 9 else ("4" if x < 12 else "3"))
    A.vline(t, 9, 10, 19, "6")
    A.put(t, 8, 11, "t")
    A.hline(t, 7, 12, 17, "2")
    A.rect(t, 3, 12, 4, 16, "4")
    A.rect(t, 15, 12, 16, 16, "3")
    # below: the tassets, the legs, the post and the foot
    A.rect(b, 6, 0, 13, 3, "4")
    A.hline(b, 6, 13, 0, "5")
    A.hline(b, 6, 13, 2, "3")
    for x0 in (6, 11):
        A.rect(b, x0, 4, x0 + 2, 15, "4")
        A.vline(b, x0, 4, 15, "5")
        A.vline(b, x0 + 2, 4, 15, "3")
        A.hline(b, x0, x0 + 2, 9, "6")
    A.vline(b, 9, 4, 17, "O")
    A.vline(b, 10, 4, 17, "o")
    A.rect(b, 4, 17, 15, 19, "O")
    A.hline(b, 4, 15, 17, "w")
    A.hline(b, 4, 15, 19, "o")
    return A.outline(t), A.outline(b)


def bracket4():
    """The armory's torch bracket: a heavy iron cup on a riveted plate, the
    cup where sprTorch's rag head stands (as sprDeco1's bracket)."""
    img = A.canvas(C, C)
    A.rect(img, 7, 11, 12, 18, "3")
    A.vline(img, 7, 11, 18, "5")
    A.vline(img, 12, 11, 18, "2")
    A.put(img, 8, 12, "6")
    A.put(img, 11, 12, "6")
    A.put(img, 8, 17, "6")
    A.put(img, 11, 17, "6")
    A.rect(img, 7, 6, 12, 9, "4")
    A.hline(img, 7, 12, 6, "5")
    A.put(img, 8, 6, "t")
    A.put(img, 9, 6, "T")
    A.hline(img, 8, 11, 9, "3")
    A.vline(img, 9, 9, 11, "3")
    A.vline(img, 10, 9, 11, "2")
    out = A.outline(img)
    for y in range(0, 5):
        for x in range(7, 13):
            if (x + y) % 2 == 0 and abs(x - 9.5) < 1 + y * 0.5:
                A.put(out, x, y, "1")
    return out


def arrow_barrel():
    """A barrel of arrows, the fletching wine and bone; it stands on a floor."""
    img = A.canvas(C, C)
    for y in range(8, 20):
        bulge = 1 if 11 <= y <= 17 else 0
        for x in range(5 - bulge, 15 + bulge):
            stave = (x - 5) % 3
            c = "w" if stave == 1 else "O"
            if x >= 12:
                c = "o" if stave != 1 else "O"
            A.put(img, x, y, c)
    for hy in (10, 17):
        A.hline(img, 4, 15, hy, "3")
        A.put(img, 5, hy, "5")
        A.put(img, 6, hy, "t")
    # the arrows, leaning
    for (x0, x1) in ((6, 4), (8, 8), (10, 11), (12, 15), (9, 6)):
        A.line(img, x0, 8, x1, 2, "o")
    for (x, c) in ((4, "R"), (8, "s"), (11, "R"), (15, "s"), (6, "b")):
        A.put(img, x, 2, c)
        A.put(img, x, 1, c)
    A.hline(img, 5, 14, 8, "o")
    return A.outline(img)


def cannonballs():
    """A pyramid of iron shot in a wooden frame, on a floor."""
    img = A.canvas(C, C)
    A.rect(img, 1, 17, 18, 19, "O")
    A.hline(img, 1, 18, 17, "w")
    A.hline(img, 1, 18, 19, "o")
    for (cx, cy) in [(4.5, 14.0), (9.5, 14.0), (14.5, 14.0), (7.0, 9.6), (12.0, 9.6), (9.5, 5.2)]:
        A.disc(img, cx, cy, 2.5, "3")
        A.put(img, int(cx) - 1, int(cy) - 1, "5")
        A.put(img, int(cx), int(cy) - 1, "4")
        A.put(img, int(cx) + 1, int(cy) + 1, "2")
    A.put(img, 8, 4, "t")
    A.put(img, 5, 12, "t")
    return A.outline(img)


def helm_peg():
    """A crested helmet hung on a wall peg."""
    img = A.canvas(C, C)
    A.rect(img, 9, 1, 10, 3, "O")
    A.put(img, 9, 1, "w")
    helm = [
        "....RRRR....",
        "..RR5555Rr..",
        "..5566555r..",
        ".556665544..",
        ".5665554443.",
        ".5kkkkk4443.",
        ".565..54443.",
        ".565..54443.",
        ".56554444433",
        ".5554444443.",
        "..55444443..",
        "...544433...",
    ]
    A.paste(img, A.from_map(helm), 4, 4)
    A.put(img, 7, 7, "t")
    A.put(img, 9, 6, "7")
    return A.outline(img)


def deco4():
    rt, rb = weapon_rack()
    ht, hb = halberds()
    at, ab = armour_stand()
    return [rt, rb, round_shield(), ht, hb, kite_shield(), at, ab, bracket4(), arrow_barrel(),
            cannonballs(), helm_peg()]


def build3():
    g = "tiles"
    A.write("sprWall3", wall3(), (0, 0), (0, 0, 19, 19), group=g,
            use="observatory walls; frame = neighbour mask (1 up, 2 right, 4 down, 8 left)")
    A.write("sprFloor3", floor3(), (0, 0), (0, 0, 19, 6), group=g,
            use="observatory one-way floor (brass railing): 0 left end, 1 middle, 2 right end, 3 single")
    A.write("sprBack3", back3(), (0, 0), (0, 0, 19, 19), group=g,
            use="observatory back (the night through the open dome): 0 sky, 1 stars, "
                "2 constellation, 3 nebula, 4 bright star, 5 ringed planet")
    A.write("sprDeco3", deco3(), (0, 0), (0, 0, 19, 19), group=g,
            use="observatory decorations: 0-1 telescope on a tripod, 2 hanging astrolabe, "
                "3 armillary sphere, 4-5 star chart, 6 constellation mosaic, 7 celestial globe, "
                "8 star atlases and candle, 9 hanging orrery, 10 the moon, 11 dome rib (stacks)")
    A.write("sprBreakableWall3", [wall_piece3()], (0, 0), (0, 0, 19, 19), group=g,
            use="breakable block (observatory): cracked stone, its brass star sprung")
    A.write("sprBreakableFloor3", [floor_piece3()], (0, 0), (0, 0, 19, 19), group=g,
            use="breakable floor (observatory): loose mosaic slabs on a bent brass rail")


def build4():
    g = "tiles"
    A.write("sprWall4", wall4(), (0, 0), (0, 0, 19, 19), group=g,
            use="armory walls; frame = neighbour mask (1 up, 2 right, 4 down, 8 left)")
    A.write("sprFloor4", floor4(), (0, 0), (0, 0, 19, 6), group=g,
            use="armory one-way floor (iron grate): 0 left end, 1 middle, 2 right end, 3 single")
    A.write("sprBack4", back4(), (0, 0), (0, 0, 19, 19), group=g,
            use="armory back wall: 0 dark ashlar, 1 cracked, 2 iron ring, 3 forge vent, "
                "4 a sword's ghost")
    A.write("sprDeco4", deco4(), (0, 0), (0, 0, 19, 19), group=g,
            use="armory decorations: 0-1 weapon rack, 2 round shield, 3-4 crossed halberds, "
                "5 kite shield, 6-7 armour stand, 8 torch bracket, 9 barrel of arrows, "
                "10 cannonballs, 11 helmet on a peg")
    A.write("sprBreakableWall4", [wall_piece4()], (0, 0), (0, 0, 19, 19), group=g,
            use="breakable block (armory): dark stone, its iron strap snapped")
    A.write("sprBreakableFloor4", [floor_piece4()], (0, 0), (0, 0, 19, 19), group=g,
            use="breakable floor (armory): a rusted grate torn from its brace")


def build():
    build3()
    build4()


if __name__ == "__main__":
    build()
