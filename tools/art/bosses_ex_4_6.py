"""The last three bosses of the extra stages: the Batgirl, the Angel and the
Death Knight.

An extra-stage boss vanishes when it falls, so it has no defeated look of
its own: each strip is the poses its steps show (the game writes the
frame), and sprBossEXnIdle is the alive loop, its frame 0 equal to frame 0
of the strip, drawn while it rests. Each origin puts the game's shot points
on the part of the creature that fires:

    Batgirl       96 x 72, origin 28 10: her shots and the rings' centre
                  (+20, +20) = pixel (48, 30), the heart of her bodice;
                  frames 0 hovering, 1 wings spread wide (a ring), 2 claws
                  raised over her head (a laser block)
    Angel         72 x 64, origin 36 4: the orb in her hands (x, y + 20) =
                  pixel (36, 24), on her centre line, so that mirroring her
                  when she turns at a wall leaves every shot where it was;
                  she faces right. Frames 0 gliding, 1 the orb flaring (the
                  spirals, the dash), 2 arms flung wide (the volleys), 3
                  wings folded before her (the halt)
    Death Knight  80 x 96, origin 20 24: his heart (+20, +20) = pixel (40,
                  44), where the rings turn and the charged ring gathers; the
                  hilt of his greatsword (+31, +11) = pixel (51, 35), where
                  each ring leaves; his steps show no pose of their own:
                  frame 0 at rest, 1 the blade raised, the frame his fall
                  writes as he vanishes (never drawn)

Masks are shaded with palette ramps lit from the upper left and outlined last
(bosses_1_4.Pic); every pose reads as a dark-outlined silhouette under the
stage's light.
"""
import math

import zkart as A
from bosses_1_4 import Pic, finish


def write_poses(name, poses, idle, origin, use, bbox=None):
    A.write(name, [finish(f) for f in poses], origin=origin, bbox=bbox,
            use=use + ": " + ", ".join(POSE_NAMES[name]), group="bosses")
    A.write(name + "Idle", [finish(f) for f in idle], origin=origin, bbox=bbox,
            use=use + ": the alive loop while it rests", group="bosses", speed=0.1)


POSE_NAMES = {
    "sprBossEX4": ["0 hovering", "1 wings spread (ring)", "2 claws raised (laser block)"],
    "sprBossEX5": ["0 gliding", "1 orb flaring (spirals, dash)", "2 arms wide (volleys)",
                   "3 wings folded (halt)"],
    "sprBossEX6": ["0 at rest", "1 blade raised (written as he vanishes)"],
}


def glow_dot(p, x, y, r, ramp):
    p.shade(p.ell(x, y, r, r), ramp, depth=max(2, int(r)))
    p.dot(x, y, "W")


# ---------------------------------------------------------------- Batgirl

def batgirl(pose, t=0.0):
    """pose 0 hovering, 1 wings spread, 2 claws raised; t the flap phase."""
    p = Pic(96, 72)
    cx, cy = 48, 30  # the heart of her bodice: the shot point
    flap = math.sin(t * 2 * math.pi)
    membrane = "pqv"
    bone = "pqvV"
    spread = {0: 0.0, 1: 1.0, 2: 0.35}[pose]
    lift = 3 * flap * (1 - spread)
    for s in (-1, 1):
        # bat wings from her shoulder blades: three long fingers, a scalloped
        # membrane between them
        root = (cx + s * 6, cy - 4)
        elbow = (cx + s * (20 + 6 * spread), cy - 16 - 4 * spread - lift)
        tips = [(cx + s * (34 + 12 * spread), cy - 26 - 2 * spread - lift),
                (cx + s * (40 + 7 * spread), cy - 6 - lift / 2),
                (cx + s * (30 + 10 * spread), cy + 12 + 4 * spread)]
        low = (cx + s * 10, cy + 14)
        mem = p.poly([root, elbow, tips[0], tips[1], tips[2], low])
        p.shade(mem, membrane, depth=4, bias=0.05)
        for a, b in ((tips[0], tips[1]), (tips[1], tips[2]), (tips[2], low)):
            mx_, my_ = (a[0] + b[0]) / 2 - s * 3, (a[1] + b[1]) / 2 + 2
            p.img[p.ell(mx_, my_, 3.5, 3.5) & mem] = 0
        bones = p.stroke(root[0], root[1], elbow[0], elbow[1], 2.6)
        for tip in tips:
            bones |= p.stroke(elbow[0], elbow[1], tip[0], tip[1], 1.4)
        p.shade(bones, bone, depth=2)
        p.fill(p.stroke(elbow[0], elbow[1], elbow[0] + s * 1, elbow[1] - 4, 1.3), "s")
    # the skirt: a ragged wine bell, hem cut in points
    hem_pts = [(cx - 10, cy + 4), (cx + 10, cy + 4)]
    pts = [(cx + 10, cy + 4), (cx + 13, cy + 22)]
    for k in range(6, -7, -3):
        pts.append((cx + k * 2, cy + 22 + (3 if k % 2 == 0 else 0)))
    pts += [(cx - 13, cy + 22), (cx - 10, cy + 4)]
    skirt = p.poly(pts)
    p.shade(skirt, "xrR", depth=5)
    del hem_pts
    # her legs under it, boots pointed down as she hovers
    for s in (-1, 1):
        leg = p.stroke(cx + s * 4, cy + 20, cx + s * 5, cy + 33, 3.4)
        p.shade(leg, "dsb", depth=2)
        boot = p.stroke(cx + s * 5, cy + 31, cx + s * 6, cy + 37, 3.8)
        p.shade(boot, "pqv", depth=2)
    # bodice and the red heart on it
    torso = p.poly([(cx - 7, cy - 8), (cx + 7, cy - 8), (cx + 9, cy + 6), (cx - 9, cy + 6)])
    p.shade(torso, "pqvV", depth=4)
    p.fill(p.ell(cx - 1, cy - 0.5, 1.4, 1.4) | p.ell(cx + 1, cy - 0.5, 1.4, 1.4)
           | p.poly([(cx - 2.4, cy), (cx + 2.4, cy), (cx, cy + 3)]), "R")
    p.dot(cx - 1, cy - 1, "F")
    # arms: at her sides hovering, out with the wings for a ring, raised
    # with claws spread for the lasers
    for s in (-1, 1):
        sh = (cx + s * 7, cy - 6)
        if pose == 0:
            hand = (cx + s * 11, cy + 6 + flap)
        elif pose == 1:
            hand = (cx + s * 19, cy - 2)
        else:
            hand = (cx + s * 10, cy - 22)
        arm = p.stroke(sh[0], sh[1], hand[0], hand[1], 3.2)
        p.shade(arm, "dsb", depth=2)
        glove = p.ell(hand[0], hand[1], 2.2, 2.2)
        p.shade(glove, "pqv", depth=2)
        for k in (-1, 0, 1):
            if pose == 2:
                p.fill(p.stroke(hand[0] + k * 1.6, hand[1], hand[0] + k * 2.6, hand[1] - 4, 1), "b")
            else:
                p.fill(p.stroke(hand[0] + k * 1.4, hand[1], hand[0] + k * 1.8 + s, hand[1] + 3, 1),
                       "b")
    # head: pale face, black bob with bat ears of hair, red eyes
    hy = cy - 15
    hair = p.ell(cx, hy - 1, 8, 8) | p.poly([(cx - 8, hy), (cx + 8, hy), (cx + 9, hy + 8),
                                             (cx - 9, hy + 8)])
    for s in (-1, 1):
        hair |= p.poly([(cx + s * 3, hy - 6), (cx + s * 10, hy - 15), (cx + s * 8, hy - 4)])
    p.shade(hair, "kpq", depth=4)
    face = p.ell(cx, hy + 1, 5.5, 6)
    p.shade(face, "sbW", depth=3)
    fringe = p.poly([(cx - 6, hy - 5), (cx + 6, hy - 5), (cx + 5, hy - 1), (cx, hy + 1),
                     (cx - 5, hy - 1)])
    p.shade(fringe, "kpq", depth=2)
    eye = "R" if pose == 0 else "f"
    for ex in (cx - 2, cx + 2):
        p.dot(ex, hy + 1, eye)
        p.dot(ex, hy + 2, "x")
    p.dot(cx - 1, hy + 4, "r")
    p.dot(cx + 1, hy + 4, "W")  # a fang
    if pose == 2:
        # the summons: violet sparks between her raised claws
        for k, (dx, dy) in enumerate([(-6, -28), (0, -30), (6, -28)]):
            glow_dot(p, cx + dx, cy + dy, 1.5, "vVF")
    return p.img


# ---------------------------------------------------------------- Angel

def angel(pose, t=0.0):
    """pose 0 gliding, 1 orb flaring, 2 arms wide, 3 wings folded; she faces
    right (the game mirrors her)."""
    p = Pic(72, 64)
    cx = 36  # her centre line, the origin column
    oy = 24  # the orb: the shot point
    drift = math.sin(t * 2 * math.pi)
    # the wings: two great feathered fans behind her, folded forward at a halt
    for s in (-1, 1):
        if pose == 3:
            tip = (cx + s * 14, oy + 24)
            top = (cx + s * 18, oy - 18)
        elif pose == 2:
            tip = (cx + s * 34, oy + 2)
            top = (cx + s * 30, oy - 22)
        else:
            tip = (cx + s * 32, oy + 10 + 2 * drift)
            top = (cx + s * 24, oy - 20 - 2 * drift)
        root = (cx + s * 4, oy - 8)
        outer = (top[0] + s * 6, top[1] + 8)
        # the long flight feathers first: a fringe of rounded tips along the
        # wing's trailing edge, then the coverts over them, then the small
        # feathers at the shoulder, each row a step lighter
        fringe = [root, top, outer, tip, (cx + s * 8, oy + 12)]
        wing = p.poly(fringe)
        tips = p.ell(tip[0], tip[1], 3, 3)
        for k in range(5):
            f = k / 4.0
            fx = outer[0] + (tip[0] - outer[0]) * f
            fy = outer[1] + (tip[1] - outer[1]) * f
            tips |= p.ell(fx, fy, 3.2, 3.2)
        for k in range(1, 4):
            f = k / 4.0
            fx = tip[0] + (cx + s * 8 - tip[0]) * f
            fy = tip[1] + (oy + 12 - tip[1]) * f
            tips |= p.ell(fx, fy, 3, 3)
        flight = wing | tips
        p.shade(flight, "567", depth=3)
        coverts = p.poly([root, top, (root[0] + (outer[0] - root[0]) * 0.7,
                                      root[1] + (outer[1] - root[1]) * 0.7),
                          (root[0] + (tip[0] - root[0]) * 0.62, root[1] + (tip[1] - root[1]) * 0.62),
                          (cx + s * 7, oy + 6)])
        p.shade(coverts, "6bW", depth=3, bias=0.1)
        shoulder = p.ell(root[0] + s * 5, root[1] - 1, 6, 5) & coverts
        p.shade(shoulder, "bW", depth=2)
        # quills between the flight feathers
        for k in range(5):
            f = k / 4.0
            fx = outer[0] + (tip[0] - outer[0]) * f
            fy = outer[1] + (tip[1] - outer[1]) * f
            p.fill(p.stroke(root[0] + (fx - root[0]) * 0.62, root[1] + (fy - root[1]) * 0.62,
                            fx, fy, 0.8) & flight & ~coverts, "4")
        p.seam(coverts, "5")
    # the robe: a long white gown falling to a point, gold hem
    robe = p.poly([(cx - 6, oy - 8), (cx + 6, oy - 8), (cx + 10, oy + 26), (cx + 3, oy + 36),
                   (cx - 4, oy + 34), (cx - 10, oy + 26)])
    p.shade(robe, "5bW", depth=6)
    p.fill(p.rect(cx - 11, oy + 25, cx + 11, oy + 26) & robe, "z")
    p.fill(p.stroke(cx, oy - 6, cx + 2, oy + 30, 1) & robe, "6")
    # a gold sash
    p.fill(p.stroke(cx - 6, oy + 6, cx + 7, oy + 4, 2) & robe, "N")
    # arms to the orb; wide for the volleys
    for s in (-1, 1):
        sh = (cx + s * 6, oy - 6)
        if pose == 2:
            hand = (cx + s * 17, oy - 4)
        elif pose == 3:
            hand = (cx + s * 4, oy + 2)
        else:
            hand = (cx + s * 4, oy + 3)
        arm = p.stroke(sh[0], sh[1], hand[0], hand[1], 3.4)
        p.shade(arm, "5bW", depth=2)
        p.shade(p.ell(hand[0], hand[1], 1.8, 1.8), "sb", depth=2)
    # the orb in her hands
    orb_r = {0: 3.2, 1: 4.6, 2: 2.8, 3: 2.6}[pose]
    glow_dot(p, cx, oy, orb_r, "CLlW" if pose != 1 else "lLWW")
    if pose == 1:
        for a in range(0, 360, 45):
            r = math.radians(a)
            p.dot(cx + 7 * math.cos(r), oy - 7 * math.sin(r), "L")
    if pose == 2:
        for s in (-1, 1):
            glow_dot(p, cx + s * 19, oy - 5, 1.6, "lL")
    # head: golden hair falling behind, the face turned to the right
    hy = oy - 14
    hair = p.ell(cx - 1, hy, 6.5, 6.5) | p.poly([(cx - 7, hy), (cx + 3, hy), (cx - 2, hy + 12),
                                                 (cx - 9, hy + 10)])
    p.shade(hair, "NzZ", depth=4)
    face = p.ell(cx + 1.5, hy + 1, 4.2, 5)
    p.shade(face, "sbW", depth=3)
    p.dot(cx + 3, hy + 1, "c")
    p.dot(cx + 4, hy + 3, "s")
    # the halo over her head
    halo = p.ell(cx, hy - 9, 7, 2.2) & ~p.ell(cx, hy - 9, 5, 1)
    p.fill(halo, "Z")
    p.fill(halo & (p.PY > hy - 9), "z")
    return p.img


# ---------------------------------------------------------------- Death Knight

def death_knight(pose, t=0.0):
    """pose 0 at rest, 1 the blade raised; t the breath of his cape."""
    p = Pic(80, 96)
    cx, hy = 40, 44  # his heart: the rings' centre
    sway = math.sin(t * 2 * math.pi)
    plate = "23456"
    dark = "123"
    # the cape: torn wine cloth falling behind him to the ground
    cape_pts = [(cx - 14, hy - 22), (cx + 14, hy - 22), (cx + 22 + sway, hy + 38)]
    for k in range(5):
        cape_pts.append((cx + 18 - k * 9 + sway, hy + (46 if k % 2 == 0 else 40)))
    cape_pts.append((cx - 22 + sway, hy + 38))
    cape = p.poly(cape_pts)
    p.shade(cape, "xrR", depth=5)
    # legs in greaves, feet on the bottom rows
    for s in (-1, 1):
        leg = p.stroke(cx + s * 7, hy + 16, cx + s * 9, hy + 44, 8)
        p.shade(leg, plate, depth=3)
        p.fill(p.rect(cx + s * 9 - 4, hy + 27, cx + s * 9 + 4, hy + 28), "1")
        foot = p.ell(cx + s * 11, hy + 47, 7, 3.5)
        p.shade(foot, dark, depth=2)
    # the faulds: overlapping plates round his hips
    faulds = p.poly([(cx - 14, hy + 6), (cx + 14, hy + 6), (cx + 16, hy + 20), (cx - 16, hy + 20)])
    p.shade(faulds, plate, depth=3)
    for yy in (hy + 11, hy + 16):
        p.fill(p.rect(cx - 16, yy, cx + 16, yy) & faulds, "1")
    # the breastplate, a ridge down its middle and a sunken rune at the heart
    chest = p.poly([(cx - 16, hy - 20), (cx + 16, hy - 20), (cx + 13, hy + 8), (cx - 13, hy + 8)])
    p.shade(chest, plate, depth=7)
    p.fill(p.stroke(cx, hy - 18, cx, hy + 6, 1) & chest, "5")
    glow_dot(p, cx, hy, 2.2, "mMf")
    # pauldrons with spikes
    for s in (-1, 1):
        pau = p.ell(cx + s * 17, hy - 18, 9, 7)
        p.shade(pau, plate, depth=4)
        spike = p.poly([(cx + s * 14, hy - 23), (cx + s * 20, hy - 23), (cx + s * 22, hy - 33)])
        p.shade(spike, "456", depth=2)
    # the shield arm (his left, our right is the sword): a kite shield on the left
    shield = p.poly([(cx - 30, hy - 14), (cx - 16, hy - 14), (cx - 16, hy + 10),
                     (cx - 23, hy + 22), (cx - 30, hy + 10)])
    p.shade(shield, "1234", depth=4)
    p.fill(p.stroke(cx - 23, hy - 12, cx - 23, hy + 16, 2) & shield, "x")
    p.fill(p.stroke(cx - 29, hy - 2, cx - 17, hy - 2, 2) & shield, "x")
    p.seam(shield, "5")
    # the sword arm and the greatsword: hilt at (51, 35), the blade point
    # down at rest, raised over his shoulder when his rings gather
    hx, hyy = 51, 35
    arm = p.stroke(cx + 16, hy - 16, hx + 1, hyy + 2, 6)
    p.shade(arm, plate, depth=3)
    if pose == 0:
        blade = p.poly([(hx + 1, hyy + 4), (hx + 5, hyy + 4), (hx + 5, hyy + 54), (hx + 3, hyy + 58),
                        (hx + 1, hyy + 54)])
        guard = p.stroke(hx - 4, hyy + 3, hx + 10, hyy + 3, 2.4)
        grip = p.stroke(hx + 3, hyy - 4, hx + 3, hyy + 2, 2.2)
        pommel = p.ell(hx + 3, hyy - 5, 1.8, 1.8)
        fuller = p.stroke(hx + 3, hyy + 6, hx + 3, hyy + 50, 1)
    else:
        blade = p.poly([(hx + 1, hyy - 2), (hx + 5, hyy - 2), (hx + 5, hyy - 30), (hx + 3, hyy - 34),
                        (hx + 1, hyy - 30)])
        guard = p.stroke(hx - 4, hyy - 1, hx + 10, hyy - 1, 2.4)
        grip = p.stroke(hx + 3, hyy, hx + 3, hyy + 6, 2.2)
        pommel = p.ell(hx + 3, hyy + 7, 1.8, 1.8)
        fuller = p.stroke(hx + 3, hyy - 4, hx + 3, hyy - 28, 1)
    p.shade(blade, "567", depth=2)
    p.fill(fuller & blade, "4")
    p.shade(guard, "nNz", depth=2)
    p.fill(grip, "o")
    p.shade(pommel, "Mf", depth=2)
    p.shade(p.ell(hx + 1, hyy + 1, 3.6, 3.2), plate, depth=2)  # the gauntlet
    # the helm: a great helm with a visor slit, a crown of horns
    head = p.poly([(cx - 9, hy - 40), (cx + 9, hy - 40), (cx + 10, hy - 22), (cx, hy - 18),
                   (cx - 10, hy - 22)])
    p.shade(head, plate, depth=5)
    for s in (-1, 1):
        horn = p.stroke(cx + s * 7, hy - 38, cx + s * 13, hy - 44, 3) | p.stroke(
            cx + s * 13, hy - 44, cx + s * 12, hy - 50, 2)
        p.shade(horn, "dsb", depth=2)
    slit = p.rect(cx - 7, hy - 32, cx + 7, hy - 31)
    p.fill(slit, "k")
    eye = "f" if pose == 1 else "M"
    for ex in (cx - 4, cx + 3):
        p.dot(ex, hy - 32, eye)
        p.dot(ex + 1, hy - 32, "F" if pose == 1 else "f")
    p.fill(p.stroke(cx, hy - 30, cx, hy - 20, 1) & head, "2")
    return p.img


def build():
    bat_poses = [batgirl(k) for k in range(3)]
    bat_idle = [batgirl(0, i / 4) for i in range(4)]
    write_poses("sprBossEX4", bat_poses, bat_idle, (28, 10),
                "objBossEX4: the Batgirl, violet bat wings, a wine skirt and red eyes "
                "(shots and rings at +20 +20)")
    angel_poses = [angel(k) for k in range(4)]
    angel_idle = [angel(0, i / 4) for i in range(4)]
    # A box even about her centre line, so a mirrored Angel touches the
    # walls as she does unmirrored.
    write_poses("sprBossEX5", angel_poses, angel_idle, (36, 4),
                "objBossEX5: the Angel, white wings and gown, a gold halo, the orb she fires "
                "from in her hands (x, y + 20); she faces right", bbox=(12, 2, 59, 61))
    knight_poses = [death_knight(k) for k in range(2)]
    knight_idle = [death_knight(0, i / 4) for i in range(4)]
    write_poses("sprBossEX6", knight_poses, knight_idle, (20, 24),
                "objBossEX6: the Death Knight, black plate with horns, a torn wine cape, a "
                "greatsword (rings from the hilt +31 +11 round his heart +20 +20)")


if __name__ == "__main__":
    build()
