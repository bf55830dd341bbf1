"""The first three bosses of the extra stages: the Idol, the Rafflesia and the
Axeman.

An extra boss has one look, sprBossEXn, whose frames are the poses its steps
show (it vanishes when it falls, so it needs no defeated husk of its own),
and sprBossEXnIdle, the alive loop drawn while it shows frame 0, whose frame
0 is frame 0 of the look. Every one shoots from (+20, +20), and each origin
puts that point on the part that fires:

    Idol       80 x 96, origin 20 10: (+20, +20) = pixel (40, 30), the gem
               set in its forehead; 0 at rest (arms folded), 1 the quake
               (fists raised, stone chips flying, its cracks aglow); it
               stands on its plinth, row 95
    Rafflesia 104 x 72, origin 32 8: (+20, +20) = pixel (52, 28), the mouth
               of its cup; 0 at rest and for aimed shots, 1 the spray
               (petals flared, spores bursting up), 2 the cross (petals
               drawn in, four glands lit); it lies on row 71
    Axeman     76 x 92, origin 16 8: (+20, +20) = pixel (36, 28), between
               the eyes in his hood; 0 alive, 1 the husk the game writes as
               he vanishes; his boots on row 91

Masks are shaded with palette ramps lit from the upper left and outlined last
(bosses_1_4.Pic).
"""
import math

import numpy as np

import zkart as A
from bosses_1_4 import Pic, defeat, finish


def write_extra(name, poses, idle, origin, use, names):
    """poses: finished frames 0..n of the look; idle: the alive loop."""
    assert np.array_equal(poses[0], idle[0]), name + ": the loop must start on frame 0"
    A.write(name, poses, origin=origin, use=use + ": " + names, group="bosses")
    A.write(name + "Idle", idle, origin=origin, use=use + ": the alive loop", group="bosses",
            speed=0.1)


def glow_dot(p, x, y, r, ramp):
    p.shade(p.ell(x, y, r, r), ramp, depth=max(2, int(r)))
    p.dot(x - 1, y - 1, "W")


# ---------------------------------------------------------------- Idol

def idol(pose, t):
    """pose 0 at rest, 1 the quake; t the phase of the alive loop (0..1)."""
    stone = "dsb"        # sandstone, pale under the room light
    deep = "2d"          # the carving's shadows
    gold = "nNzZ"
    eye = "gGhH"
    plinth = "2345"
    p = Pic(80, 96)
    cx = 40
    pulse = 0.5 + 0.5 * math.sin(t * 2 * math.pi)
    quake = pose == 1
    # the plinth: two stepped blocks, a carved band of squares
    p.shade(p.rect(cx - 30, 88, cx + 30, 95), plinth, depth=3)
    p.shade(p.rect(cx - 24, 82, cx + 24, 88), plinth, depth=2)
    for k in range(-24, 25, 8):
        p.fill(p.rect(cx + k - 1, 91, cx + k + 1, 93), plinth[0])
    # the body: a squat block narrowing to the waist, a gold belt
    body = p.poly([(cx - 22, 50), (cx + 22, 50), (cx + 20, 82), (cx - 20, 82)])
    p.shade(body, stone, depth=8)
    p.fill(p.rect(cx - 20, 72, cx + 20, 72) & body, deep[1])
    belt = p.rect(cx - 21, 64, cx + 21, 68) & body
    p.shade(belt, gold, depth=1)
    for k in (-14, 0, 14):
        p.shade(p.ell(cx + k, 66, 2.2, 2.2), "NzZ", depth=1)
    # the legs: two short pillars with carved toes over the plinth
    for s in (-1, 1):
        leg = p.rect(cx + s * 11 - 7, 73, cx + s * 11 + 7, 82)
        p.shade(leg, stone, depth=3)
        for k in (-4, 0, 4):
            p.fill(p.rect(cx + s * 11 + k, 80, cx + s * 11 + k, 82), deep[0])
    # the arms: folded over the belly at rest, fists raised in the quake
    for s in (-1, 1):
        if not quake:
            upper = p.stroke(cx + s * 22, 54, cx + s * 24, 62, 8)
            fore = p.stroke(cx + s * 22, 62, cx + s * 4, 60, 7)
            p.shade(upper | fore, stone, depth=3)
            p.fill(p.stroke(cx + s * 22, 62, cx + s * 6, 60, 1) & fore, deep[0])
            fist = p.ell(cx + s * 4, 60, 4.5, 4)
            p.shade(fist, stone, depth=2)
            cuff = p.stroke(cx + s * 17, 59, cx + s * 17, 64, 3)
            p.shade(cuff, gold, depth=1)
        else:
            upper = p.stroke(cx + s * 22, 54, cx + s * 33, 42, 8)
            fore = p.stroke(cx + s * 33, 42, cx + s * 34, 20, 7)
            p.shade(upper | fore, stone, depth=3)
            fist = p.ell(cx + s * 34, 16, 5.5, 5)
            p.shade(fist, stone, depth=2)
            for k in (-2, 1):
                p.fill(p.rect(cx + s * 34 + k, 12, cx + s * 34 + k, 19) & fist, deep[0])
            cuff = p.stroke(cx + s * 33, 30, cx + s * 34, 26, 4)
            p.shade(cuff, gold, depth=1)
    # the head: a great carved block with rounded corners
    head = p.rect(cx - 24, 12, cx + 24, 52)
    for (ex, ey) in ((cx - 24, 12), (cx + 24, 12), (cx - 24, 52), (cx + 24, 52)):
        head &= ~(((p.PX - ex) ** 2 + (p.PY - ey) ** 2) < 16)
    p.shade(head, stone, depth=9)
    # the headdress: a gold band and a fan of stone plumes over it
    for k, h in ((-18, 5), (-9, 1), (0, -1), (9, 1), (18, 5)):
        plume = p.poly([(cx + k - 5, 14), (cx + k, h), (cx + k + 5, 14)])
        p.shade(plume, stone, depth=2)
        p.fill(p.stroke(cx + k, h + 3, cx + k, 12, 1) & plume, deep[1])
    band = p.rect(cx - 24, 12, cx + 24, 17) & head
    p.shade(band, gold, depth=2)
    for k in range(-20, 21, 6):
        p.dot(cx + k, 14, "Z")
    # the ear spools at the sides
    for s in (-1, 1):
        spool = p.ell(cx + s * 26, 34, 4, 7)
        p.shade(spool, gold, depth=2)
        p.dot(cx + s * 26, 34, "k")
    # the heavy brow and the glowing eyes under it
    for s in (-1, 1):
        brow = p.poly([(cx + s * 4, 33), (cx + s * 20, 31), (cx + s * 20, 35), (cx + s * 4, 37)])
        p.fill(brow, stone[2])
        p.fill(p.rect(cx + s * 20 - (10 if s > 0 else 0), 35, cx + s * 20 + (0 if s > 0 else 10),
                      35) & brow, deep[1])
        socket = p.ell(cx + s * 11, 40, 6, 3.5)
        p.fill(socket, "k")
        lit = eye[2] if (quake or pulse > 0.5) else eye[1]
        p.fill(p.ell(cx + s * 11, 40, 4, 1.8), lit)
        p.dot(cx + s * 11, 40, eye[3] if quake else eye[2])
    # the flat nose and the wide grim mouth with square teeth
    nose = p.poly([(cx - 3, 38), (cx + 3, 38), (cx + 6, 46), (cx - 6, 46)])
    p.shade(nose, stone, depth=2)
    p.fill(p.rect(cx - 5, 45, cx - 4, 46) | p.rect(cx + 4, 45, cx + 5, 46), deep[0])
    mouth = p.rect(cx - 14, 48, cx + 14, 51 + (1 if quake else 0))
    p.fill(mouth, "k")
    for k in range(-12, 13, 4):
        p.fill(p.rect(cx + k - 1, 48, cx + k, 49), stone[1])
    # the gem in its forehead, where its shots come from (40, 30)
    setting = p.poly([(cx, 21), (cx + 7, 29), (cx, 38 - 3), (cx - 7, 29)])
    p.shade(setting, gold, depth=2)
    glow_dot(p, cx, 29.5, 3.6 + (0.8 if quake else 0.5 * pulse), eye)
    p.dot(cx, 30, "W")
    # cracks across the face and body; they burn in the quake
    crack_col = eye[2] if quake else deep[0]
    for (x0, y0, x1, y1) in ((cx - 20, 20, cx - 14, 28), (cx + 16, 44, cx + 22, 50),
                             (cx + 8, 54, cx + 14, 62), (cx - 16, 74, cx - 10, 80)):
        p.fill(p.stroke(x0, y0, x1, y1, 1) & (head | body), crack_col)
    if quake:
        # stone chips shaken loose, flying up and out round its fists
        for (x, y, r) in ((cx - 30, 6, 2.2), (cx + 30, 5, 2.5), (cx - 38, 26, 1.6),
                          (cx + 38, 28, 1.8), (cx - 12, 4, 1.5), (cx + 14, 2, 1.7)):
            chip = p.poly([(x - r, y), (x, y - r), (x + r, y + 0.5), (x, y + r)])
            p.shade(chip, stone, depth=1)
    else:
        # dust trickling from under the headdress, in time with the loop
        k = int(t * 4) % 4
        p.dot(cx - 22 + 2 * k, 18 + 2 * k, deep[1])
        p.dot(cx + 22 - 2 * k, 20 + 2 * k, deep[1])
    return p.img


# ---------------------------------------------------------------- Rafflesia

def rafflesia(pose, t):
    """pose 0 at rest, 1 the spray, 2 the cross; t the loop's phase."""
    petal = "xrR"
    wart = "sb"
    cup = "xrR"
    rim = "dsb"
    leaf = "jgG"
    glow = "jgGhH"
    p = Pic(104, 72)
    cx, cy = 52, 28
    breathe = 1.5 * math.sin(t * 2 * math.pi)
    flare = 5 if pose == 1 else (-3 if pose == 2 else 0)
    twist = 18 if pose == 2 else 0
    # leaves and creeping vines on the ground under the bloom
    for s in (-1, 1):
        lf = p.poly([(cx + s * 20, 66), (cx + s * 50, 58), (cx + s * 46, 66), (cx + s * 30, 71)])
        p.shade(lf, leaf, depth=3)
        p.fill(p.stroke(cx + s * 22, 67, cx + s * 46, 61, 1) & lf, leaf[0])
        vine = p.stroke(cx + s * 10, 70, cx + s * 40, 70, 2.5)
        p.shade(vine, "og", depth=1)
    # five fleshy petals round the cup: four in front, one behind
    angles = [-90, -162, -18, 126, 54]  # degrees, y down: up, left, right, low left, low right
    for i, a in enumerate(angles):
        ra = math.radians(a + twist * (1 if i % 2 else -1))
        reach = 26 + flare + (breathe if pose == 0 else 0)
        px_, py_ = cx + reach * math.cos(ra), cy + 8 + reach * 0.62 * math.sin(ra)
        lobe = p.ell(px_, py_, 17 + flare * 0.4, 12 + flare * 0.3)
        lobe &= p.PY < 71.5
        p.shade(lobe, petal, depth=6)
        # the pale warts that speckle every petal
        rr = A.rng(40 + i)
        for _ in range(7):
            wx = px_ + float(rr.uniform(-11, 11))
            wy = py_ + float(rr.uniform(-7, 7))
            if 0 <= int(wy) < p.h and 0 <= int(wx) < p.w and lobe[int(wy), int(wx)]:
                p.shade(p.ell(wx, wy, 2.2, 1.8) & lobe, wart, depth=1)
        # the petal's dark seam toward the cup
        p.fill(p.stroke(px_, py_, cx + (px_ - cx) * 0.45, cy + 8 + (py_ - cy - 8) * 0.45, 1)
               & lobe, "x")
    # the cup: a raised rim round a dark mouth with a gland-studded floor
    body = p.ell(cx, cy + 6, 18, 12)
    p.shade(body, cup, depth=5)
    ring = p.ell(cx, cy + 1, 14, 8) & ~p.ell(cx, cy + 1, 10.5 + (1 if pose == 1 else 0), 5.5)
    p.shade(ring, rim, depth=2)
    for a in range(0, 360, 30):
        ra = math.radians(a + t * 30)
        p.dot(cx + 12.2 * math.cos(ra), cy + 1 + 6.8 * math.sin(ra), "d")
    mouth = p.ell(cx, cy + 1, 10 + (1 if pose == 1 else 0), 5 + (1 if pose == 1 else 0))
    p.fill(mouth, "k")
    # the glow in its throat, where the shots come from (52, 28)
    heat = 3.0 + (1.2 if pose else 0.6 * (0.5 + 0.5 * math.sin(t * 2 * math.pi)))
    glow_dot(p, cx, cy, heat, glow[1:] if pose else glow[:4])
    p.dot(cx, cy, "W")
    # the spikes of the floor of the cup, round the glow
    for a in range(0, 360, 60):
        ra = math.radians(a + 15)
        p.dot(cx + 7 * math.cos(ra), cy + 1 + 3.4 * math.sin(ra), "s")
    if pose == 1:
        # spores bursting up out of the mouth
        for (x, y, r) in ((cx - 4, 12, 2), (cx + 5, 8, 2.4), (cx - 1, 3, 1.8),
                          (cx + 12, 14, 1.6), (cx - 12, 10, 1.7), (cx + 2, 16, 1.5)):
            p.shade(p.ell(x, y, r, r), "gGh", depth=1)
    elif pose == 2:
        # four glands lit round the rim, the cross's four ways
        for (dx, dy) in ((15, 1), (-15, 1), (0, -8), (0, 10)):
            p.shade(p.ell(cx + dx, cy + dy, 2.4, 2), "MfF", depth=1)
    else:
        # a faint fume over the mouth, drifting with the loop
        k = int(t * 4) % 4
        p.dot(cx - 3 + k, cy - 9 - k, "G")
        p.dot(cx + 4 - k, cy - 12 - k, "g")
    return p.img


# ---------------------------------------------------------------- Axeman

def axeman(t):
    hood = "pqv"
    skin = "dsb"
    leather = "oOw"
    iron = "34567"
    eyes = "RTy"
    wood = "oOw"
    p = Pic(76, 92)
    cx = 36
    breathe = 1 if t >= 0.5 else 0
    gleam = int(t * 4) % 4
    # the legs: dark hose, heavy boots on row 91
    for s in (-1, 1):
        leg = p.rect(cx + s * 8 - 5, 64, cx + s * 8 + 5, 84)
        p.shade(leg, "12", depth=3)
        boot = p.poly([(cx + s * 8 - 6, 82), (cx + s * 8 + 6, 82), (cx + s * 8 + 6 + s * 3, 91),
                       (cx + s * 8 - 6, 91)])
        p.shade(boot, leather, depth=2)
        p.fill(p.rect(cx + s * 8 - 6, 85, cx + s * 8 + 6, 85) & boot, "o")
    # the leather apron hanging from the belt, split in the middle
    apron = p.poly([(cx - 16, 56), (cx + 16, 56), (cx + 18, 78), (cx - 18, 78)])
    apron &= ~p.poly([(cx - 1, 64), (cx + 1, 64), (cx + 3, 79), (cx - 3, 79)])
    p.shade(apron, leather, depth=4)
    for k in (-10, 10):
        p.fill(p.stroke(cx + k, 60, cx + k * 1.1, 76, 1) & apron, "o")
    # the bare, broad torso: shoulders, chest, belly
    torso = p.poly([(cx - 20, 34), (cx + 20, 34), (cx + 15, 58), (cx - 15, 58)])
    torso |= p.ell(cx - 18, 37, 7, 6) | p.ell(cx + 18, 37, 7, 6)
    torso |= p.ell(cx, 52 + breathe, 13, 8)
    p.shade(torso, skin, depth=7)
    p.fill(p.stroke(cx, 38, cx, 50, 1) & torso, "d")
    for s in (-1, 1):
        p.fill(p.stroke(cx + s * 3, 43, cx + s * 13, 42, 1) & torso, "d")
    # the strap across the chest and the belt with its iron buckle
    p.shade(p.stroke(cx - 18, 34, cx + 14, 58, 4) & torso, leather, depth=1)
    belt = p.rect(cx - 16, 56, cx + 16, 60)
    p.shade(belt, leather, depth=1)
    p.shade(p.rect(cx - 3, 56, cx + 3, 60), iron[1:4], depth=1)
    # the arms: the left hangs to the haft low at his side, the right crosses
    # his chest to grip it higher up
    lh, rh = (cx - 11, 61), (cx - 1, 48)
    for (sx, sy), (ex, ey), (hx, hy) in (((cx - 20, 38), (cx - 24, 52), lh),
                                         ((cx + 20, 38), (cx + 23, 51), rh)):
        upper = p.stroke(sx, sy, ex, ey, 7.5)
        fore = p.stroke(ex, ey, hx, hy, 6)
        p.shade(upper | fore, skin, depth=3)
        p.fill(p.stroke(ex, ey - 1, ex, ey + 1, 1) & upper, "d")
        # a leather bracer on each forearm
        bx, by = (ex + hx) / 2, (ey + hy) / 2
        p.shade(p.ell(bx, by, 3.2, 3.2) & fore, leather, depth=1)
    # the axe: a long haft from low left to high right, the blade above his
    # right shoulder, its edge the palest iron
    haft = p.stroke(cx - 20, 74, cx + 26, 6, 3.2)
    p.shade(haft, wood, depth=2)
    for (hx, hy) in (lh, rh):
        p.shade(p.ell(hx, hy, 4, 3.5), skin, depth=2)
        p.fill(p.stroke(hx - 3, hy, hx + 3, hy, 1) & p.ell(hx, hy, 4, 3.5), "d")
    blade = p.poly([(cx + 22, 4), (cx + 38, 2), (cx + 40, 14), (cx + 38, 28), (cx + 26, 22),
                    (cx + 24, 12)])
    p.shade(blade, iron, depth=4)
    edge = p.stroke(cx + 38, 2, cx + 40, 14, 2) | p.stroke(cx + 40, 14, cx + 38, 28, 2)
    p.fill(edge & blade, "7")
    gy = 4 + gleam * 6
    p.fill(p.ell(cx + 39, gy, 1.5, 2.2) & blade, "W")
    p.fill(p.stroke(cx + 24, 14, cx + 32, 18, 1) & blade, "x")
    p.shade(p.rect(cx + 21, 8, cx + 27, 16) & ~blade, iron[1:4], depth=1)
    # the hood: a tall peaked cowl falling over the shoulders, two eye holes
    cowl = p.poly([(cx - 13, 40), (cx - 12, 18), (cx - 6, 8), (cx, 2), (cx + 6, 8),
                   (cx + 12, 18), (cx + 13, 40), (cx + 18, 42), (cx - 18, 42)])
    p.shade(cowl, hood, depth=6)
    for s in (-1, 1):
        p.fill(p.stroke(cx + s * 11, 20, cx + s * 14, 40, 1) & cowl, "p")
    # the eye holes, glowing, with the shot point between them (36, 28)
    for s in (-1, 1):
        hole = p.ell(cx + s * 5, 28, 3.2, 2.4)
        p.fill(hole, "k")
        p.fill(p.ell(cx + s * 5, 28, 1.8, 1.1), eyes[2] if gleam % 2 else eyes[1])
    p.fill(p.rect(cx - 1, 30, cx + 1, 36) & cowl, "p")
    # the hood's hem ties under the chin
    p.fill(p.stroke(cx - 8, 40, cx + 8, 40, 2) & cowl, "q")
    return p.img


def build():
    loop = 4
    # the Idol
    idle = [finish(idol(0, i / loop)) for i in range(loop)]
    poses = [idle[0], finish(idol(1, 0))]
    write_extra("sprBossEX1", poses, idle, (20, 10),
                "objBossEX1: the Idol, a sandstone idol with a gold headdress and a green gem "
                "in its forehead (shots from +20 +20)",
                "0 at rest and for aimed shots, 1 the quake that shakes the rocks loose")
    # the Rafflesia
    idle = [finish(rafflesia(0, i / loop)) for i in range(loop)]
    poses = [idle[0], finish(rafflesia(1, 0)), finish(rafflesia(2, 0))]
    write_extra("sprBossEX2", poses, idle, (32, 8),
                "objBossEX2: the Rafflesia, a giant corpse flower of warted wine petals round a "
                "glowing cup (shots from +20 +20)",
                "0 at rest and for aimed shots, 1 the spray, 2 the cross")
    # the Axeman
    idle = [finish(axeman(i / loop)) for i in range(loop)]
    poses = [idle[0], defeat(idle[0], [(31, 28), (41, 28)], 420)]
    write_extra("sprBossEX3", poses, idle, (16, 8),
                "objBossEX3: the Axeman, a hooded executioner with a great axe over his shoulder "
                "(shots from +20 +20, the eyes in his hood)",
                "0 alive, 1 the husk written as he vanishes")


if __name__ == "__main__":
    build()
