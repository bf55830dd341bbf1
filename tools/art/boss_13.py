"""The Wizard, the boss of the rooftop, and his red laser curtain.

sprBoss13F: 80 x 104, six frames of his alive loop (drawn at 0.25 frames per
frame). He faces left; the game mirrors him to face right. The origin (40,
52) is the spell globe he holds before his chest: the point he fires every
shot from, so that his ring of 36 closes round the globe. Frame 0 is also
the shape his white silhouette takes when he falls (the game whitens it).

He is tall and narrow at the top (a crooked pointed hat sewn with gold
stars), wide at the bottom (a midnight-blue robe whose hem frays into wisps:
he floats, he has no feet), with a long bone-white beard, a wine cape behind
and a crook staff topped with a crescent moon on the far side, so the
silhouette reads at a glance against the night sky.

sprEnLaserRed and sprEnLaserRedCap: the curtain's beam (20 x 20, origin 10
0, every row alike, stretched down by its length) and the glowing cap at its
far end (20 x 20, origin 10 10).
"""
import math

import numpy as np

import zkart as A
from bosses_1_4 import Pic, finish

W, H = 80, 104
ORIGIN = (40, 52)
FRAMES = 6
CELL = 20


def wizard(t):
    """One frame of the loop; t in [0, 1)."""
    p = Pic(W, H)
    ph = 2 * math.pi * t
    sway = math.sin(ph)

    # the staff, on the far side (drawn first: his sleeve covers its grip)
    staff = p.stroke(64, 18, 63, 100, 3)
    p.shade(staff, "oOw", depth=2)
    moon = p.ell(64, 13, 7, 7) & ~p.ell(67 + 0.6 * sway, 11, 6, 6)
    p.shade(moon, "sb7W", depth=3)

    # the cape behind him, fluttering
    cape = p.poly([(24, 40), (56, 40), (70 + 2 * sway, 96), (58, 90), (46, 98),
                   (34, 92), (20, 99), (10 - 2 * sway, 94)])
    p.shade(cape, "xrR", depth=4)

    # the robe, its hem fraying into wisps that wave
    pts = [(26, 40), (54, 40), (62, 70)]
    for k in range(7):
        x = 64 - k * 8
        y = 92 + (5 if k % 2 == 0 else 0) + 3 * math.sin(ph + k * 1.1)
        pts.append((x, y))
    pts += [(16, 92 + 3 * math.sin(ph + 8)), (18, 70)]
    robe = p.poly(pts)
    p.shade(robe, "ccCl", depth=7)
    # gold trim down the front and stars on the cloth
    trim = p.stroke(40, 44, 40, 96, 2) & robe
    p.fill(trim, "N")
    for (sx, sy) in ((28, 62), (52, 78), (24, 84), (50, 58), (34, 88)):
        p.dot(sx, sy, "z")
        if (sx + sy) % 3 == 0:
            p.dot(sx + 1, sy, "Z")
    hem = robe & ~p.poly([(0, 0), (W, 0), (W, 86), (0, 86)])
    p.seam(hem, "c")

    # the sleeves reaching forward to the globe, and the hands
    left_sleeve = p.poly([(24, 42), (34, 44), (36, 56), (26, 62), (18, 54)])
    right_sleeve = p.poly([(46, 44), (58, 42), (66, 52), (60, 60), (46, 56)])
    p.shade(left_sleeve | right_sleeve, "cCl", depth=4)
    p.shade(p.ell(31, 56, 3, 3) | p.ell(49, 56, 3, 3), "dsb", depth=2)

    # the beard, long and swaying, over the robe
    bx = 1.5 * sway
    beard = p.poly([(29, 38), (47, 38), (46, 48), (40 + bx, 74), (36 + bx, 64), (30, 48)])
    p.shade(beard, "dsbW", depth=4)
    for k in range(3):
        p.fill(p.stroke(33 + 3 * k, 42, 36 + 2 * k + bx, 62, 1) & beard, "s")

    # the face under the brim: a hooked nose, eyes that glow
    face = p.ell(38, 35, 8, 5)
    p.shade(face, "dsb", depth=3)
    p.fill(p.poly([(29, 35), (34, 34), (33, 40)]), "d")
    glow = "F" if t < 0.5 else "W"
    p.dot(35, 34, glow)
    p.dot(41, 34, glow)
    p.fill(p.rect(33, 33, 43, 33) & face, "d")

    # the hat: a crooked cone whose tip bends back over his shoulder
    tip = 58 + 2 * sway
    hat = p.poly([(24, 28), (56, 28), (48, 16), (tip, 4), (tip - 8, 2), (36, 14)])
    p.shade(hat, "pqvV", depth=5)
    brim = p.ell(40, 28, 24, 4)
    p.shade(brim, "pqv", depth=3)
    band = p.rect(27, 22, 53, 24) & hat
    p.fill(band, "n")
    p.fill(p.rect(27, 22, 53, 22) & hat, "N")
    for (sx, sy) in ((40, 12), (46, 18), (34, 19)):
        p.dot(sx, sy, "z")
    p.dot(tip - 4, 3, "Z")

    # the spell globe in his hands: the point every shot comes from
    r = 6 + 0.8 * math.sin(ph * 2)
    gx, gy = ORIGIN
    halo = p.ell(gx, gy, r + 2, r + 2)
    p.fill(halo & (p.img[:, :, 3] == 0), "m")
    p.shade(p.ell(gx, gy, r, r), "mMfF", depth=4)
    p.fill(p.ell(gx - 1, gy - 1, 2, 2), "W")
    spark = int(round(t * 8)) % 4
    for k in range(4):
        a = ph + k * math.pi / 2
        if k == spark:
            p.dot(gx + (r + 3) * math.cos(a), gy + (r + 3) * math.sin(a), "F")
    return finish(p.img)


def red_laser(n=3):
    """Like the magenta beam, in the curtain's red: white core, red rim."""
    frames = []
    cores = [1.5, 2.0, 1.5]
    glows = [9.0, 10.0, 8.5]
    peaks = [205, 240, 180]
    for i in range(n):
        img = A.canvas(CELL, CELL)
        for x in range(CELL):
            d = abs(x + 0.5 - 10)
            if d < cores[i]:
                px = A.rgba("W")
            elif d < cores[i] + 1.0:
                px = A.rgba("y")
            elif d < cores[i] + 2.0:
                px = A.rgba("R")
            else:
                a = max(0.0, 1 - (d - cores[i] - 2.0) / (glows[i] - cores[i] - 2.0)) ** 1.5
                a = int(peaks[i] * a)
                if a <= 3:
                    continue
                px = A.rgba("R", a)
            img[:, x] = px
        frames.append(img)
    return frames


def red_cap(n=3):
    """The beam's end: a hot splash where it strikes the floor."""
    frames = []
    for i in range(n):
        img = A.canvas(CELL, CELL)
        rr = [7.5, 9.0, 7.0][i]
        for y in range(CELL):
            for x in range(CELL):
                d = math.hypot(x + 0.5 - 10, y + 0.5 - 10)
                if d < 2.0:
                    img[y, x] = A.rgba("W")
                elif d < 3.2:
                    img[y, x] = A.rgba("y")
                elif d < 4.4:
                    img[y, x] = A.rgba("R")
                elif d < rr:
                    a = int(220 * (1 - (d - 4.4) / (rr - 4.4)) ** 1.4)
                    if a > 3:
                        img[y, x] = A.rgba("R", a)
        frames.append(img)
    return frames


def build():
    g = "bosses"
    alive = [wizard(i / FRAMES) for i in range(FRAMES)]
    A.write("sprBoss13F", alive, origin=ORIGIN, group=g,
            use="the Wizard, facing left, his alive loop; origin = the spell globe he fires from")
    A.write("sprEnLaserRed", red_laser(), (10, 0), (0, 0, 19, 19), group=g,
            use="the Wizard's red laser, origin at its top middle; stretched down by its length")
    A.write("sprEnLaserRedCap", red_cap(), (10, 10), (0, 0, 19, 19), group=g,
            use="the red laser's glowing end")


if __name__ == "__main__":
    build()
