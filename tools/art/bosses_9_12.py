"""The bosses of floors 9 to 12, story and Challenge: the Gargoyle, the Golem,
the Naga and the Kraken.

As for the bosses before them, each has two looks, sprBossNF1 (the story
boss) and sprBossNF2 (the Challenge boss, the same creature in its darker
second form), each 0 alive and 1 defeated, and sprBossNFkIdle, the alive
loop whose frame 0 is frame 0 of the look. Each origin puts the game's
muzzle point on the part of the creature that fires:

    Gargoyle  96 x 80, origin 22 4: muzzle (+26, +34) = pixel (48, 38), the
              open jaws; it crouches on a plinth, its wings spread
    Golem     92 x 104, origin 0 0: muzzle (+46, +48) = pixel (46, 48), the
              rune burning in its chest; it stands on row 103
    Naga      84 x 100, origin 11 2: muzzle (+31, +11) = pixel (42, 13), the
              jewel held over her head; her coils rest on row 99
    Kraken    128 x 108, origin 24 2: the spiral from (+40, +23) = pixel
              (64, 25), the great eye; the aimed shots from (+41, +51) =
              pixel (65, 53), the beak

Masks are shaded with palette ramps lit from the upper left and outlined last
(bosses_1_4.Pic); the defeated look is bosses_1_4.defeat.
"""
import math

import numpy as np

import zkart as A
from bosses_1_4 import Pic, defeat, finish


def write_boss(name, draw, eyes, origin, use, seed, frames=4):
    alive = [finish(draw(i / frames)) for i in range(frames)]
    A.write(name, [alive[0], defeat(alive[0], eyes, seed)], origin=origin,
            use=use + ": 0 alive, 1 defeated", group="bosses")
    A.write(name + "Idle", alive, origin=origin, use=use + ": the alive loop", group="bosses",
            speed=0.1)


def glow_dot(p, x, y, r, ramp):
    """A small lit gem: ramp from dark rim to a white-hot centre."""
    p.shade(p.ell(x, y, r, r), ramp, depth=max(2, int(r)))
    p.dot(x - 1, y - 1, "W")


def union(p, masks):
    m = np.zeros((p.h, p.w), dtype=bool)
    for k in masks:
        m |= k
    return m


# ---------------------------------------------------------------- Gargoyle

def gargoyle(second):
    stone = "2345" if not second else "pqvV"
    wing = "1234" if not second else "xrR"
    membrane = "23" if not second else "xr"
    plinth = "1234" if not second else "2345"
    fire = "tTyY" if not second else "mMfF"

    def draw(t):
        p = Pic(96, 80)
        cx = 48
        flap = math.sin(t * 2 * math.pi)
        lift = 3 * flap
        # the plinth it crouches on, a chipped block with a carved band
        block = p.rect(cx - 26, 66, cx + 26, 79)
        p.shade(block, plinth, depth=3)
        p.fill(p.rect(cx - 26, 70, cx + 26, 71), plinth[0])
        for k in range(-22, 23, 11):
            p.fill(p.rect(cx + k - 1, 73, cx + k + 1, 76), plinth[0])
        # the tail, coiled down over the plinth's edge, an arrow at its end
        tail = p.stroke(cx + 18, 58, cx + 34, 66, 4) | p.stroke(cx + 34, 66, cx + 38, 76, 3)
        p.shade(tail, stone, depth=2)
        p.shade(p.poly([(cx + 34, 74), (cx + 42, 74), (cx + 38, 79)]), stone, depth=1)
        # the wings: bat wings of three fingers each, membrane between
        for s in (-1, 1):
            root = (cx + s * 10, 30)
            tips = [(cx + s * 46, 6 - lift), (cx + s * 47, 26 - lift / 2), (cx + s * 40, 46)]
            elbow = (cx + s * 30, 14 - lift)
            mem = p.poly([root, elbow, tips[0], (cx + s * 42, 18 - lift), tips[1],
                          (cx + s * 36, 36), tips[2], (cx + s * 16, 48)])
            p.shade(mem, membrane, depth=4, bias=0.05)
            # scalloped lower edge: little notches between the fingers
            for a, b in ((tips[0], tips[1]), (tips[1], tips[2])):
                mx_, my_ = (a[0] + b[0]) / 2 - s * 4, (a[1] + b[1]) / 2 + 2
                p.img[p.ell(mx_, my_, 3.5, 4) & mem] = 0
            bones = p.stroke(root[0], root[1], elbow[0], elbow[1], 3.2)
            for tip in tips:
                bones |= p.stroke(elbow[0], elbow[1], tip[0], tip[1], 1.8)
            p.shade(bones, wing, depth=2)
            p.dot(elbow[0], elbow[1] - 2, wing[-1])
            # the claw on the wing's thumb
            p.fill(p.stroke(elbow[0], elbow[1], elbow[0] + s * 2, elbow[1] - 5, 1.4), "s")
        # the crouched body: a hunched back, haunches, forearms between the knees
        body = p.ell(cx, 46, 15, 16)
        p.shade(body, stone, depth=7)
        for s in (-1, 1):
            haunch = p.ell(cx + s * 13, 58, 9, 9)
            p.shade(haunch, stone, depth=4)
            foot = p.ell(cx + s * 16, 65, 7, 3)
            p.shade(foot, stone, depth=2)
            for k in (-4, 0, 4):
                p.fill(p.stroke(cx + s * 16 + k, 66, cx + s * 16 + k, 69, 1.3), "b")
            arm = p.stroke(cx + s * 10, 40, cx + s * 6, 60, 5)
            p.shade(arm, stone, depth=2)
            hand = p.ell(cx + s * 6, 62, 4, 3)
            p.shade(hand, stone, depth=1)
        # ribs and the cracked belly
        for yy in (44, 49, 54):
            p.fill(p.stroke(cx - 7, yy, cx - 2, yy + 1, 1) & body, stone[0])
            p.fill(p.stroke(cx + 2, yy + 1, cx + 7, yy, 1) & body, stone[0])
        p.fill(p.stroke(cx + 3, 36, cx + 1, 44, 1) & body, stone[0])
        # the head: a broad brow, curled ram horns, pointed ears, open jaws
        head = p.ell(cx, 30, 11, 10)
        p.shade(head, stone, depth=5)
        for s in (-1, 1):
            horn = p.stroke(cx + s * 7, 22, cx + s * 15, 14, 4) | p.stroke(cx + s * 15, 14,
                                                                           cx + s * 13, 6, 3)
            horn |= p.stroke(cx + s * 13, 6, cx + s * 8, 8, 2)
            p.shade(horn, "dsb" if not second else "ds", depth=2)
            ear = p.poly([(cx + s * 9, 28), (cx + s * 19, 24), (cx + s * 10, 32)])
            p.shade(ear, stone, depth=1)
        # the brow ridge and the glowing eyes under it
        p.fill(p.stroke(cx - 8, 25, cx - 2, 27, 1.6) | p.stroke(cx + 2, 27, cx + 8, 25, 1.6),
               stone[-1])
        for ex in (cx - 5, cx + 5):
            p.dot(ex, 28, fire[2])
            p.dot(ex + (1 if ex > cx else -1), 28, fire[1])
            p.dot(ex, 29, "k")
        # the snout and the jaws open round the muzzle (48, 38)
        snout = p.ell(cx, 35, 7, 5)
        p.shade(snout, stone, depth=2, bias=0.1)
        p.dot(cx - 2, 33, "k")
        p.dot(cx + 2, 33, "k")
        mouth = p.ell(cx, 38.5, 5, 3 + 0.5 * flap)
        p.fill(mouth, "k")
        p.fill(p.ell(cx, 38.5, 3, 1.6), fire[1] if t < 0.5 else fire[2])
        p.dot(cx, 38, fire[3])
        for k in (-4, 4):
            p.fill(p.stroke(cx + k, 36, cx + k * 0.8, 39, 1.1), "b")
        return p.img
    return draw


# ---------------------------------------------------------------- Golem

def golem(second):
    rock = "12345" if not second else "pq2v"
    dark = "123" if not second else "pq"
    rune = "jgGhH" if not second else "mMfF"
    moss = "jg" if not second else "xr"
    iron = "34" if not second else "nN"

    def draw(t):
        p = Pic(92, 104)
        cx = 46
        breathe = 1 if t >= 0.5 else 0
        pulse = 0.5 + 0.5 * math.sin(t * 2 * math.pi)
        # the legs: two thick pillars of stacked blocks, feet on row 103
        for s in (-1, 1):
            leg = p.rect(cx + s * 14 - 8, 72, cx + s * 14 + 8, 96)
            p.shade(leg, rock, depth=4)
            p.fill(p.rect(cx + s * 14 - 8, 83, cx + s * 14 + 8, 83) & leg, rock[0])
            foot = p.rect(cx + s * 15 - 11, 95, cx + s * 15 + 11, 103)
            p.shade(foot, rock, depth=3)
            for k in (-7, 0, 7):
                p.fill(p.rect(cx + s * 15 + k, 100, cx + s * 15 + k, 103), rock[0])
        # the body: a barrel of masonry, broader above, a belt of iron
        body = p.poly([(cx - 26, 30), (cx + 26, 30), (cx + 22, 76), (cx - 22, 76)])
        body |= p.ell(cx, 34, 28, 12)
        p.shade(body, rock, depth=10)
        # the masonry joints
        for yy in (44, 58):
            p.fill(p.rect(cx - 26, yy, cx + 26, yy) & body, rock[0])
        for xx, y0, y1 in ((cx - 12, 30, 44), (cx + 14, 30, 44), (cx - 18, 44, 58),
                           (cx + 4, 58, 76), (cx - 8, 58, 76), (cx + 20, 44, 58)):
            p.fill(p.rect(xx, y0, xx, y1) & body, rock[0])
        belt = p.rect(cx - 23, 66, cx + 23, 70) & body
        p.shade(belt, iron, depth=1)
        for k in range(-20, 21, 8):
            p.dot(cx + k, 68, "6" if not second else "z")
        # moss hanging over the shoulders
        for k in range(-24, 25, 5):
            ln = 3 + (k * 7) % 5
            p.fill(p.rect(cx + k, 24, cx + k + 1, 24 + ln) & (body | p.ell(cx, 26, 28, 5)),
                   moss[(k // 5) % 2])
        # the arms: great blocks hanging from the shoulders, fists at the sides
        for s in (-1, 1):
            shoulder = p.ell(cx + s * 30, 32, 12, 11)
            p.shade(shoulder, rock, depth=5)
            arm = p.rect(cx + s * 34 - 7, 38, cx + s * 34 + 7, 64 + breathe)
            p.shade(arm, rock, depth=3)
            fist = p.ell(cx + s * 35, 72 + breathe, 11, 10)
            p.shade(fist, rock, depth=4)
            for k in (-5, 0, 5):
                p.fill(p.rect(cx + s * 35 + k, 70 + breathe, cx + s * 35 + k, 80 + breathe)
                       & fist, rock[0])
            # a broken shackle on the wrist: the darkest prison's prisoner
            cuff = p.rect(cx + s * 34 - 8, 58 + breathe, cx + s * 34 + 8, 62 + breathe)
            p.shade(cuff, iron, depth=1)
            p.fill(p.stroke(cx + s * 34 + s * 8, 60 + breathe, cx + s * 40, 64 + breathe, 1.6),
                   iron[0])
        # the head: a small squared block sunk between the shoulders
        head = p.rect(cx - 10, 8, cx + 10, 28)
        head &= ~(p.rect(cx - 10, 8, cx - 8, 10) | p.rect(cx + 8, 8, cx + 10, 10))
        p.shade(head, rock, depth=4)
        p.fill(p.rect(cx - 10, 18, cx + 10, 18) & head, rock[0])
        # the eye slit, burning
        slit = p.rect(cx - 7, 14, cx + 7, 16)
        p.fill(slit, "k")
        p.fill(p.rect(cx - 5, 15, cx + 5, 15), rune[2 + int(pulse > 0.5)])
        p.dot(cx - 2, 15, rune[3])
        p.dot(cx + 2, 15, rune[3])
        # the rune in its chest, around the muzzle (46, 48): a carved ring
        # with the core glowing inside, the cracks round it lit
        ring = p.ell(cx, 48, 9, 9) & ~p.ell(cx, 48, 6.5, 6.5)
        p.shade(ring, dark, depth=2)
        for a in range(0, 360, 45):
            ra = math.radians(a + 22.5)
            p.dot(cx + 8 * math.cos(ra), 48 + 8 * math.sin(ra), rune[1])
        core = p.ell(cx, 48, 6, 6)
        p.fill(core, "k")
        glow_dot(p, cx, 48, 4.6 + 0.6 * pulse, rune[:4] if len(rune) > 4 else rune)
        p.dot(cx, 48, "W")
        for (x0, y0, x1, y1) in ((cx - 9, 44, cx - 17, 38), (cx + 9, 52, cx + 18, 56),
                                 (cx + 6, 40, cx + 10, 33)):
            crack = p.stroke(x0, y0, x1, y1, 1) & body
            p.fill(crack, rune[1])
        return p.img
    return draw


# ---------------------------------------------------------------- Naga

def naga(second):
    scales = "cClL" if not second else "nNzZ"
    belly = "gGh" if not second else "xrR"
    skin = "dsb"
    hair = "pqv" if not second else "xrR"
    jewel = "cClLW" if not second else "mMfFW"
    gold = "nNzZ" if not second else "NzZ"

    def draw(t):
        p = Pic(84, 100)
        cx = 42
        sway = 2 * math.sin(t * 2 * math.pi)
        # the coils: three turns of serpent, the lowest resting on row 99
        coils = [(cx, 90, 34, 9), (cx - 2, 80, 28, 8), (cx + 1, 71, 21, 7)]
        for i, (x0, y0, rx, ry) in enumerate(coils):
            c = p.ell(x0, y0, rx, ry)
            p.shade(c, scales, depth=5)
            under = p.ell(x0, y0 + ry * 0.55, rx * 0.85, ry * 0.45) & c
            p.fill(under, belly[0])
            p.fill(p.ell(x0, y0 + ry * 0.5, rx * 0.7, ry * 0.25) & c, belly[1])
            # a row of scales: small arcs along the coil
            for k in range(-int(rx) + 4, int(rx) - 3, 5):
                yy = y0 - ry * 0.35 + (k % 2)
                if c[int(yy), int(x0 + k)]:
                    p.dot(x0 + k, yy, scales[0])
                    p.dot(x0 + k + 1, yy + 1, scales[0])
        # the tail's tip curling out to the right
        tail = p.stroke(cx + 32, 88, cx + 40, 78, 4) | p.stroke(cx + 40, 78, cx + 37, 70, 2.5)
        p.shade(tail, scales, depth=2)
        # the waist rising out of the top coil, the belly scutes up its front
        waist = p.poly([(cx - 8 + sway / 2, 48), (cx + 8 + sway / 2, 48), (cx + 12, 70),
                        (cx - 12, 70)])
        p.shade(waist, scales, depth=4)
        scutes = p.rect(cx - 4, 50, cx + 4, 70) & waist
        p.fill(scutes, belly[1])
        for yy in range(52, 70, 3):
            p.fill(p.rect(cx - 4, yy, cx + 4, yy) & scutes, belly[0])
        # long hair falling behind the shoulders to the waist
        hx0 = cx + sway / 2
        hair_m = p.ell(hx0, 25, 9, 9) | p.poly([(hx0 - 9, 25), (hx0 + 9, 25), (hx0 + 13, 52),
                                               (hx0 + 6, 56), (hx0 - 6, 56), (hx0 - 13, 52)])
        p.shade(hair_m, hair, depth=3)
        for k in (-8, -4, 4, 8):
            p.fill(p.stroke(hx0 + k * 0.8, 30, hx0 + k * 1.3, 52, 1) & hair_m, hair[0])
        # the torso: shoulders, a narrow waist, a gold breastplate
        torso = p.poly([(hx0 - 10, 33), (hx0 + 10, 33), (hx0 + 8, 40), (hx0 + 7, 49),
                        (hx0 - 7, 49), (hx0 - 8, 40)])
        torso |= p.ell(hx0 - 8, 34, 3.5, 3) | p.ell(hx0 + 8, 34, 3.5, 3)
        p.shade(torso, skin, depth=4)
        plate = p.poly([(hx0 - 8, 37), (hx0 + 8, 37), (hx0 + 6, 43), (hx0, 45), (hx0 - 6, 43)])
        p.shade(plate, gold, depth=2)
        p.dot(hx0, 41, jewel[3])
        p.dot(hx0 - 1, 41, jewel[2])
        belt = p.rect(hx0 - 8, 47, hx0 + 8, 49)
        p.shade(belt, gold, depth=1)
        # the arms raised, the hands meeting over her head round the jewel
        hx, hy = cx, 13
        for s_ in (-1, 1):
            upper = p.stroke(hx0 + s_ * 9, 34, cx + s_ * 13, 22, 3.6)
            fore = p.stroke(cx + s_ * 13, 22, hx + s_ * 4, hy + 3, 3)
            p.shade(upper | fore, skin, depth=2)
            p.fill(p.stroke(cx + s_ * 13, 24, cx + s_ * 12, 27, 2.2) & (upper | fore), gold[1])
        # the face under a small crown
        face = p.ell(hx0, 27, 5.5, 6.5)
        p.shade(face, skin, depth=3)
        crown = p.poly([(hx0 - 5, 22), (hx0 + 5, 22), (hx0 + 6, 17), (hx0 + 3, 19), (hx0, 15),
                        (hx0 - 3, 19), (hx0 - 6, 17)])
        p.shade(crown, gold, depth=1)
        for s_ in (-1, 1):
            ex = hx0 + s_ * 2.5
            p.dot(ex, 26, "k")
            p.dot(ex, 25, jewel[2])
        p.dot(hx0, 30, "r")
        p.dot(hx0 + 1, 30, "r")
        # a hood of serpents' heads fanned behind her shoulders
        for s_ in (-1, 1):
            sx, sy = cx + s_ * 17 + sway / 2, 24
            neck = p.stroke(cx + s_ * 8, 40, sx, sy, 3)
            p.shade(neck, scales, depth=1)
            sh = p.ell(sx + s_, sy, 3.5, 2.6)
            p.shade(sh, scales, depth=2)
            p.dot(sx + s_ * 2, sy - 1, "R" if not second else "f")
            p.dot(sx + s_ * 4, sy + 1, "R")
        # the jewel at the muzzle (42, 13), held in both hands
        glow_dot(p, hx, hy, 4.2, jewel[:4])
        p.dot(hx, hy, "W")
        for a in range(0, 360, 90):
            ra = math.radians(a + 45 + 20 * t)
            p.dot(hx + 7 * math.cos(ra), hy + 7 * math.sin(ra), jewel[3])
        return p.img
    return draw


# ---------------------------------------------------------------- Kraken

def kraken(second):
    hide = "xrRF" if not second else "pqvV"
    sucker = "sb" if not second else "FW"
    eye = "tTyY" if not second else "mMfF"
    beak = "onw" if not second else "knN"

    def draw(t):
        p = Pic(128, 108)
        cx = 64
        # eight arms, each a tapering curve; the outer ones reach up and out
        arms = []
        for i in range(8):
            side = -1 if i < 4 else 1
            k = i if i < 4 else 7 - i  # 0 outermost .. 3 innermost
            ph = t * 2 * math.pi + i * 0.8
            wave = 4 * math.sin(ph)
            pts = []
            for j in range(10):
                a = j / 9.0
                reach = 56 - k * 9
                ang = math.radians(-30 + k * 28 + 30 * a * (1 if k < 2 else -0.3))
                x = cx + side * (10 + reach * a * math.cos(ang * 0.6))
                y = 62 + (k * 8 - 22 + 10 * k * a) * a + 30 * a * a * (k / 3.0) + wave * a
                if k == 0:
                    y = 60 - 40 * math.sin(a * math.pi * 0.8) + wave * a
                pts.append((x, y))
            arms.append((pts, side, k))
        for pts, side, k in sorted(arms, key=lambda a: -a[2]):
            m = np.zeros((p.h, p.w), dtype=bool)
            for j, ((ax, ay), (bx, by)) in enumerate(zip(pts, pts[1:])):
                m |= p.stroke(ax, ay, bx, by, 10 - j * 0.9)
            p.shade(m, hide, depth=3)
            # suckers along the arm's under side
            for j in range(2, 9, 2):
                sx, sy = pts[j]
                if 0 <= int(sy + 2) < p.h and 0 <= int(sx) < p.w and m[int(sy + 2), int(sx)]:
                    p.dot(sx, sy + 2, sucker[0])
                    p.dot(sx + 1, sy + 2, sucker[1])
            # the curled tip
            tx, ty = pts[-1]
            p.fill(p.stroke(tx, ty, tx + side * 3, ty - 3, 1.6), hide[1])
        # the mantle: a great dome, the eye on it, the beak under
        mantle = p.ell(cx, 30, 26, 28) | p.ell(cx, 56, 20, 12)
        p.shade(mantle, hide, depth=10)
        # spots across the mantle
        for (sx, sy) in ((cx - 14, 14), (cx + 12, 10), (cx - 18, 32), (cx + 19, 30),
                         (cx - 6, 6), (cx + 4, 44), (cx - 12, 46)):
            p.fill(p.ell(sx, sy, 2, 1.5) & mantle, hide[0])
        # the great eye at the spiral's point (64, 25)
        lid = p.ell(cx, 25, 11, 8)
        p.shade(lid, hide[:2], depth=2)
        ball = p.ell(cx, 25, 8.5, 6.5)
        p.shade(ball, eye, depth=3)
        open_ = 3.5 if t < 0.75 else 1.2
        pupil = p.ell(cx, 25, 2, open_)
        p.fill(pupil, "k")
        p.dot(cx - 3, 22, "W")
        # the lid's heavy brow
        p.fill(p.stroke(cx - 11, 18, cx + 11, 18, 2) & mantle, hide[2])
        # the beak at the aimed shots' point (65, 53)
        mouth = p.ell(cx + 1, 53, 7, 5)
        p.fill(mouth, "k")
        upper = p.poly([(cx - 5, 50), (cx + 7, 50), (cx + 1, 57)])
        p.shade(upper, beak, depth=2)
        lower = p.poly([(cx - 3, 55), (cx + 5, 55), (cx + 1, 59)])
        p.shade(lower, beak, depth=1)
        return p.img
    return draw


BOSSES = [
    ("sprBoss9F1", gargoyle(False), [(43, 28), (53, 28)], (22, 4),
     "objBoss9F: the Gargoyle, grey stone with bat wings spread, crouched on its plinth, "
     "fire in its jaws (muzzle +26 +34)"),
    ("sprBoss9F2", gargoyle(True), [(43, 28), (53, 28)], (22, 4),
     "objBoss9FA: the Challenge Gargoyle, violet stone with wine wings, magenta fire"),
    ("sprBoss10F1", golem(False), [(42, 15), (50, 15)], (0, 0),
     "objBoss10F: the Golem, a prisoner of masonry in broken shackles, a green rune in its "
     "chest (muzzle +46 +48)"),
    ("sprBoss10F2", golem(True), [(42, 15), (50, 15)], (0, 0),
     "objBoss10FA: the Challenge Golem, violet stone with gold irons and a magenta rune"),
    ("sprBoss11F1", naga(False), [(40, 25), (45, 25)], (11, 2),
     "objBoss11F: the Naga, blue coils and a green belly, a jewel held over her head "
     "(muzzle +31 +11)"),
    ("sprBoss11F2", naga(True), [(40, 25), (45, 25)], (11, 2),
     "objBoss11FA: the Challenge Naga, gold coils with a wine belly, a magenta jewel"),
    ("sprBoss12F1", kraken(False), [(64, 25), (60, 25)], (24, 2),
     "objBoss12F: the Kraken, a wine mantle over eight arms, the great amber eye (spiral "
     "+40 +23) and the beak (+41 +51)"),
    ("sprBoss12F2", kraken(True), [(64, 25), (60, 25)], (24, 2),
     "objBoss12FA: the Challenge Kraken, violet hide and a magenta eye"),
]


def build():
    for i, (name, draw, eyes, origin, use) in enumerate(BOSSES):
        write_boss(name, draw, eyes, origin, use, seed=300 + i)


if __name__ == "__main__":
    build()
