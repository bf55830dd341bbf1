"""The bosses of floors 5 to 8, story and Challenge: the Griffon, the
Cerberus, the Medusa and the Hydra.

As for the first four bosses, each has two looks, sprBossNF1 (the story boss)
and sprBossNF2 (the Challenge boss, the same creature in its darker banded
form), each 0 alive and 1 defeated, and sprBossNFkIdle, the alive loop whose
frame 0 is frame 0 of the look. These bosses are bigger than their muzzle
offsets: each sprite's origin is set so that the game's muzzle point falls
on the part of the creature that fires.

    Griffon  104 x 88, origin 29 13: muzzle (+23, +35) = pixel (52, 48), the
             amber gem on its breast, where its charge gathers and its
             spokes start
    Cerberus 120 x 82, origin 19 0: muzzle (+41, +51) = pixel (60, 51), the
             middle head's jaws; its paws rest on row 81
    Medusa   112 x 96, origin 26 8: muzzle (+30, +0) = pixel (56, 8), the
             gem of her diadem
    Hydra    144 x 104, origin 32 0: muzzle (+40, +22) = pixel (72, 22), the
             middle head's jaws

Masks are shaded with palette ramps lit from the upper left and outlined last
(bosses_1_4.Pic); the defeated look is bosses_1_4.defeat: a step darker down
each ramp, the eyes knocked out, a crack, the husk sunk two rows.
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


# ---------------------------------------------------------------- Griffon

def griffon(second):
    wing = "oOwt" if not second else "pqvV"
    wing_tip = "T" if not second else "F"
    hide = "nNzZ" if not second else "xrRz"
    head = "dsbW" if not second else "dsb"
    gem = "tTyY" if not second else "mMfF"

    def draw(t):
        p = Pic(104, 88)
        flap = math.sin(t * 2 * math.pi)
        lift = 5 * flap
        cx = 52
        # the tail, curling up behind the right haunch, its tuft dark
        tail = p.stroke(70, 74, 92, 60 - 2 * flap, 3)
        p.shade(tail, hide, depth=2)
        p.shade(p.ell(93, 58 - 2 * flap, 4, 5), "oOw", depth=2)
        # the wings: each a fan of three feather rows, raised and spread
        for s in (-1, 1):
            tip_x, tip_y = cx + s * 51, 4 - lift
            base = [(cx + s * 8, 40), (cx + s * 14, 26)]
            outer = p.poly([base[0], base[1], (cx + s * 30, 8 - lift / 2), (tip_x, tip_y),
                            (cx + s * 48, 22 - lift / 2), (cx + s * 40, 40 - lift / 3),
                            (cx + s * 30, 50), (cx + s * 16, 54)])
            p.shade(outer, wing, depth=6, bias=0.05)
            # feather rows: serrated lower edges, each a tone lighter
            for k, (r0, col) in enumerate(((0.92, wing[0]), (0.7, wing[1]), (0.48, wing[2]))):
                for j in range(7):
                    a = j / 6.0
                    fx = cx + s * (12 + a * 36 * r0 + 4)
                    fy = 48 - a * 30 * r0 - lift * a * 0.6 + 6 * k
                    feather = p.stroke(fx, fy - 8, fx + s * 2, fy + 3, 3.2) & outer
                    p.fill(feather, col)
            edge = p.stroke(cx + s * 30, 8 - lift / 2, tip_x, tip_y, 2) & outer
            p.fill(edge, wing_tip)
            p.seam(outer, wing[0])
        # hind body (the lion), sitting, and its legs
        body = p.ell(cx, 62, 20, 16)
        p.shade(body, hide, depth=8)
        for s in (-1, 1):
            haunch = p.ell(cx + s * 16, 70, 9, 10)
            p.shade(haunch, hide, depth=5)
            paw = p.ell(cx + s * 18, 82, 6, 3.5)
            p.shade(paw, hide, depth=2)
            for k in range(3):
                p.dot(cx + s * 18 - 3 + 3 * k, 85, "k")
        # the eagle breast: a bib of white feathers over the chest
        chest = p.ell(cx, 44, 13, 17) | p.poly([(cx - 9, 56), (cx + 9, 56), (cx, 64)])
        p.shade(chest, head, depth=6)
        # scalloped rows of breast feathers, each a small downward arc
        for yy in range(34, 62, 5):
            for xx in range(cx - 12, cx + 13, 6):
                fx = xx + (yy // 5) % 2 * 3
                for dx, dy in ((-1, 0), (0, 1), (1, 0)):
                    if 0 <= yy + dy < p.h and chest[yy + dy, fx + dx]:
                        p.dot(fx + dx, yy + dy, head[0])
        # forelegs: eagle talons hanging in front
        for s in (-1, 1):
            leg = p.stroke(cx + s * 9, 54, cx + s * 11, 72, 4.5)
            p.shade(leg, "nNz" if not second else "Nz", depth=2)
            for k in (-1, 0, 1):
                talon = p.stroke(cx + s * 11, 72, cx + s * 11 + k * 3, 77, 1.6)
                p.fill(talon, "k")
        # the gem at the muzzle (52, 48)
        glow_dot(p, cx, 48, 4.5, gem)
        p.dot(cx, 48, "Y" if not second else "W")
        # head: eagle, with ear tufts and the hooked beak
        skull = p.ell(cx, 20, 11, 11)
        p.shade(skull, head, depth=5)
        for s in (-1, 1):
            tuft = p.poly([(cx + s * 6, 12), (cx + s * 14, 2), (cx + s * 11, 14)])
            p.shade(tuft, head, depth=2)
        beak = p.poly([(cx - 5, 20), (cx + 5, 20), (cx + 3, 27), (cx, 31), (cx - 3, 27)])
        p.shade(beak, "nzZ" if not second else "NzZ", depth=2, bias=0.1)
        p.fill(p.rect(cx - 3, 24, cx + 3, 24) & beak, "n")
        eye = "T" if not second else "f"
        for ex in (cx - 6, cx + 6):
            p.dot(ex, 17, "k")
            p.dot(ex, 16, eye)
            p.dot(ex + (1 if ex > cx else -1), 16, "k")
        # brow ridges give the glare
        for s in (-1, 1):
            brow = p.stroke(cx + s * 3, 14, cx + s * 9, 13, 1.4)
            p.fill(brow, head[0])
        return p.img
    return draw


# ---------------------------------------------------------------- Cerberus

def cerberus(second):
    fur = "pqvV" if not second else "xrR"
    flame = "tTyY" if not second else "mMfF"
    collar = "nNz"

    def dog_head(p, hx, hy, face, t, open_jaw):
        """One head facing `face` (-1 left, 0 front, 1 right)."""
        skull = p.ell(hx, hy, 13, 11)
        p.shade(skull, fur, depth=5)
        for s in (-1, 1):
            ear = p.poly([(hx + s * 5, hy - 7), (hx + s * 13, hy - 20), (hx + s * 12, hy - 5)])
            p.shade(ear, fur, depth=2)
            p.fill(p.stroke(hx + s * 8, hy - 8, hx + s * 11, hy - 15, 1.4) & ear, "R" if not second else "F")
        snout = p.ell(hx + face * 6, hy + 7, 8, 6)
        p.shade(snout, fur, depth=3, bias=0.1)
        p.dot(hx + face * 6, hy + 3, "k")
        p.dot(hx + face * 6 + 1, hy + 3, "k")
        jaw_open = 4 if open_jaw else 2
        mouth = p.rect(hx + face * 6 - 6, hy + 9, hx + face * 6 + 6, hy + 9 + jaw_open)
        mouth &= p.ell(hx + face * 6, hy + 10, 8, 6)
        p.fill(mouth, "k")
        glow = p.rect(hx + face * 6 - 4, hy + 10, hx + face * 6 + 4, hy + 9 + jaw_open)
        p.fill(glow & mouth, flame[1] if t < 0.5 else flame[2])
        for k in (-4, -1, 2, 4):
            p.dot(hx + face * 6 + k, hy + 9, "b")
        for s in (-1, 1):
            ex = hx + s * 5 + face * 2
            p.dot(ex, hy - 1, "k")
            p.dot(ex, hy - 2, flame[2])
            p.dot(ex + s, hy - 2, flame[1])
        # spiked collar
        band = p.rect(hx - 8, hy + 13, hx + 8, hy + 16)
        p.shade(band, collar, depth=1)
        for k in range(-6, 7, 4):
            spike = p.poly([(hx + k - 1.5, hy + 17), (hx + k + 1.5, hy + 17), (hx + k, hy + 20)])
            p.fill(spike, "s")

    def draw(t):
        p = Pic(120, 82)
        bob = [round(1.5 * math.sin((t + ph) * 2 * math.pi)) for ph in (0, 0.33, 0.66)]
        cx = 60
        # the tail lashing behind, tipped with fire
        tail = p.stroke(92, 60, 112, 44 + 3 * math.sin(t * 2 * math.pi), 4)
        p.shade(tail, fur, depth=2)
        p.shade(p.ell(113, 42 + 3 * math.sin(t * 2 * math.pi), 3.5, 5), flame, depth=2)
        # the body: a heavy chest and shoulders, sitting
        body = p.ell(cx, 58, 34, 20)
        p.shade(body, fur, depth=9)
        for s in (-1, 1):
            haunch = p.ell(cx + s * 28, 64, 12, 13)
            p.shade(haunch, fur, depth=5)
        # forelegs and the great paws on row 81
        for s in (-1, 1):
            leg = p.poly([(cx + s * 10, 56), (cx + s * 22, 56), (cx + s * 22, 76),
                          (cx + s * 10, 76)])
            p.shade(leg, fur, depth=4)
            paw = p.ell(cx + s * 16, 77, 9, 4.5)
            p.shade(paw, fur, depth=2)
            for k in (-5, -1, 3):
                claw = p.stroke(cx + s * 16 + k, 79, cx + s * 16 + k + 1, 81, 1.3)
                p.fill(claw, "b")
        # ribs of darker fur down the chest
        for yy in range(48, 70, 5):
            rib = p.stroke(cx - 8, yy, cx + 8, yy + 2, 1) & body
            p.fill(rib, fur[0])
        # necks
        for s in (-1, 1):
            neck = p.stroke(cx + s * 10, 50, cx + s * 32, 28 + bob[1 + (s > 0)], 14)
            p.shade(neck, fur, depth=5)
        neck = p.stroke(cx, 54, cx, 40 + bob[0], 16)
        p.shade(neck, fur, depth=5)
        # the side heads up and outward, the middle head forward and low
        dog_head(p, cx - 34, 24 + bob[1], -1, t, False)
        dog_head(p, cx + 34, 24 + bob[2], 1, (t + 0.5) % 1, False)
        dog_head(p, cx, 38 + bob[0], 0, t, True)
        # a flicker of fire at the jaws (the muzzle, 60 51)
        p.shade(p.ell(cx, 51, 3, 2), flame, depth=2)
        p.dot(cx, 51, flame[3])
        return p.img
    return draw


# ---------------------------------------------------------------- Medusa

def medusa(second):
    scales = "jgGh" if not second else "mMfF"
    skin = "jgGh" if not second else "pqvV"
    face_ramp = "gGhH" if not second else "vVF"
    robe = "pqvV" if not second else "xrR"
    gold = "nNzZ"
    eye = "Z" if not second else "W"

    def snake(p, x0, y0, x1, y1, phase, thick, ramp):
        """A snake from (x0, y0) to its head at (x1, y1), waving."""
        pts = []
        for i in range(9):
            a = i / 8.0
            wob = 3 * math.sin(a * 3 * math.pi + phase * 2 * math.pi)
            nx, ny = -(y1 - y0), (x1 - x0)
            ln = math.hypot(nx, ny) or 1
            pts.append((x0 + (x1 - x0) * a + wob * nx / ln, y0 + (y1 - y0) * a + wob * ny / ln))
        m = np.zeros((p.h, p.w), dtype=bool)
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            m |= p.stroke(ax, ay, bx, by, thick)
        p.shade(m, ramp, depth=2)
        hx, hy = pts[-1]
        head = p.ell(hx, hy, thick * 0.9 + 1, thick * 0.7 + 1)
        p.shade(head, ramp, depth=2, bias=0.1)
        p.dot(hx, hy - 1, "R")
        return m

    def draw(t):
        p = Pic(112, 96)
        cx = 56
        # the serpent tail: a coil under her, its tip curling out to the right
        coil = p.ell(cx, 84, 30, 11)
        p.shade(coil, scales, depth=6)
        tail = p.stroke(cx + 26, 86, cx + 46, 74 + 3 * math.sin(t * 2 * math.pi), 5)
        p.shade(tail, scales, depth=2)
        for xx in range(cx - 24, cx + 25, 6):
            for yy in (80, 86):
                if coil[yy, xx]:
                    p.dot(xx + (yy // 6) % 2 * 3, yy, scales[0])
        belly = p.rect(cx - 26, 88, cx + 26, 90) & coil
        p.fill(belly, "s" if not second else "F")
        # the robe over the hips, falling into the coil
        robe_m = p.poly([(cx - 14, 50), (cx + 14, 50), (cx + 22, 78), (cx - 22, 78)])
        p.shade(robe_m, robe, depth=6)
        hem = p.rect(cx - 24, 75, cx + 24, 78) & robe_m
        p.shade(hem, gold, depth=1)
        # torso and arms, the hands raised beside her head
        torso = p.poly([(cx - 11, 34), (cx + 11, 34), (cx + 13, 52), (cx - 13, 52)])
        p.shade(torso, skin, depth=5)
        p.fill(p.rect(cx - 12, 48, cx + 12, 51) & torso, gold[1])
        for s in (-1, 1):
            upper = p.stroke(cx + s * 11, 36, cx + s * 24, 46, 4.5)
            fore = p.stroke(cx + s * 24, 46, cx + s * 30, 30, 4)
            p.shade(upper | fore, skin, depth=2)
            hand = p.ell(cx + s * 30, 28, 3.5, 3.5)
            p.shade(hand, skin, depth=2)
            bangle = p.rect(cx + s * 27 - 2, 37, cx + s * 27 + 2, 38) & fore
            p.fill(bangle, gold[2])
        # the snakes of her hair, behind and beside the face
        phases = [0, 0.3, 0.55, 0.8, 0.15, 0.65]
        ends = [(cx - 46, 6), (cx - 38, 26), (cx - 22, 2), (cx + 22, 2), (cx + 38, 26),
                (cx + 46, 6)]
        for (ex, ey), ph in zip(ends, phases):
            snake(p, cx + (ex - cx) * 0.2, 18, ex, ey, t + ph, 3.6, scales)
        # her face and the diadem
        head = p.ell(cx, 20, 9, 11)
        p.shade(head, face_ramp, depth=4)
        hair = p.poly([(cx - 10, 14), (cx + 10, 14), (cx + 11, 26), (cx + 8, 18), (cx - 8, 18),
                       (cx - 11, 26)])
        p.shade(hair, scales, depth=2)
        diadem = p.poly([(cx - 9, 13), (cx, 6), (cx + 9, 13), (cx + 9, 15), (cx - 9, 15)])
        p.shade(diadem, gold, depth=2)
        glow_dot(p, cx, 9, 2.5, "mMfF" if not second else "tTyY")
        p.dot(cx, 8, "W")
        # the stare: slit eyes that glow
        for ex in (cx - 4, cx + 4):
            p.fill(p.rect(ex - 2, 20, ex + 1, 21), "k")
            p.dot(ex, 20, eye)
            p.dot(ex - 1, 20, eye if t < 0.75 else "W")
        p.fill(p.rect(cx - 2, 27, cx + 1, 27), "x")
        # two short snakes curling over the brow, framing the diadem
        for s in (-1, 1):
            snake(p, cx + s * 6, 14, cx + s * 16, 4, t + 0.4 * s, 2.6, scales)
        return p.img
    return draw


# ---------------------------------------------------------------- Hydra

def hydra(second):
    scales = "xrRF" if not second else "1234"
    belly = "dsb" if not second else "nNz"
    crest = "nNzZ" if not second else "mMfF"
    eye = "Z" if not second else "f"

    def draw(t):
        p = Pic(144, 104)
        cx = 72
        # the body: a heavy, low hulk of scales with a pale belly
        body = p.ell(cx, 84, 44, 20)
        p.shade(body, scales, depth=10)
        bel = p.ell(cx, 92, 30, 10) & body
        p.shade(bel, belly, depth=3)
        for yy in range(88, 100, 4):
            p.fill(p.rect(cx - 28, yy, cx + 28, yy) & bel, belly[0])
        for s in (-1, 1):
            leg = p.ell(cx + s * 40, 94, 11, 9)
            p.shade(leg, scales, depth=4)
            for k in (-5, 0, 5):
                claw = p.stroke(cx + s * 40 + k, 99, cx + s * 40 + k + s, 103, 1.5)
                p.fill(claw, "b")
        # back spines
        for k in range(-30, 31, 10):
            sp = p.poly([(cx + k - 4, 68), (cx + k + 1, 58 + abs(k) / 6), (cx + k + 4, 68)])
            p.shade(sp, crest, depth=1)
        # five necks in a fan; the middle one rises highest to (72, 16)
        tops = [(cx - 56, 40), (cx - 32, 20), (cx, 14), (cx + 32, 20), (cx + 56, 40)]
        phases = [0.1, 0.6, 0.0, 0.35, 0.85]
        for i, ((hx, hy), ph) in enumerate(zip(tops, phases)):
            sway = 2.5 * math.sin((t + ph) * 2 * math.pi) if i != 2 else 0
            bx = cx + (i - 2) * 12
            pts = []
            for j in range(8):
                a = j / 7.0
                px_ = bx + (hx + sway - bx) * a + 5 * math.sin(a * math.pi) * (1 if i < 2 else -1)
                py_ = 74 + (hy + 6 - 74) * a
                pts.append((px_, py_))
            neck = np.zeros((p.h, p.w), dtype=bool)
            for (ax, ay), (bx2, by2) in zip(pts, pts[1:]):
                neck |= p.stroke(ax, ay, bx2, by2, 9 if i == 2 else 8)
            p.shade(neck, scales, depth=4)
            front = np.zeros((p.h, p.w), dtype=bool)
            for (ax, ay), (bx2, by2) in zip(pts, pts[1:]):
                front |= p.stroke(ax + 1, ay, bx2 + 1, by2, 3)
            p.fill(front & neck, belly[1])
            # the head: a wedge snout, crest horns, the jaws open on the middle one
            hx2 = hx + sway
            face = 1 if hx2 > cx else (-1 if hx2 < cx else 0)
            skull = p.ell(hx2, hy, 8, 6)
            snout = p.poly([(hx2 - 6, hy), (hx2 + 6, hy), (hx2 + 3 + face * 3, hy + 8),
                            (hx2 - 3 + face * 3, hy + 8)])
            p.shade(skull | snout, scales, depth=3, bias=0.1)
            for s in (-1, 1):
                horn = p.poly([(hx2 + s * 3, hy - 4), (hx2 + s * 9, hy - 12), (hx2 + s * 6, hy - 2)])
                p.shade(horn, crest, depth=1)
                p.dot(hx2 + s * 4, hy - 1, "k")
                p.dot(hx2 + s * 4, hy - 2, eye)
            if i == 2:
                jaw = p.rect(hx2 - 4, hy + 5, hx2 + 4, hy + 8) & snout
                p.fill(jaw, "k")
                p.fill(p.rect(hx2 - 2, hy + 6, hx2 + 2, hy + 8), "tTyY"[1 + int(t * 2) % 2]
                       if not second else "mMfF"[1 + int(t * 2) % 2])
                for k in (-3, 3):
                    p.dot(hx2 + k, hy + 5, "b")
            else:
                p.fill(p.rect(hx2 - 2 + face * 3, hy + 6, hx2 + 2 + face * 3, hy + 6) & snout, "k")
        return p.img
    return draw


BOSSES = [
    ("sprBoss5F1", griffon(False), [(46, 16), (58, 16)], (29, 13),
     "objBoss5F: the Griffon, tawny wings spread, the amber gem on its breast (muzzle +23 +35)"),
    ("sprBoss5F2", griffon(True), [(46, 16), (58, 16)], (29, 13),
     "objBoss5FA: the Challenge Griffon, violet wings and a wine hide, a magenta gem"),
    ("sprBoss6F1", cerberus(False), [(55, 37), (65, 37)], (19, 0),
     "objBoss6F: the Cerberus, three black hounds' heads with fire in their jaws (muzzle +41 +51)"),
    ("sprBoss6F2", cerberus(True), [(55, 37), (65, 37)], (19, 0),
     "objBoss6FA: the Challenge Cerberus, wine fur and magenta fire"),
    ("sprBoss7F1", medusa(False), [(52, 20), (60, 20)], (26, 8),
     "objBoss7F: the Medusa, snake hair, a serpent coil, the gem of her diadem (muzzle +30 +0)"),
    ("sprBoss7F2", medusa(True), [(52, 20), (60, 20)], (26, 8),
     "objBoss7FA: the Challenge Medusa, magenta scales and a wine robe"),
    ("sprBoss8F1", hydra(False), [(68, 13), (76, 13)], (32, 0),
     "objBoss8F: the Hydra, five red heads on a fan of necks (muzzle +40 +22)"),
    ("sprBoss8F2", hydra(True), [(68, 13), (76, 13)], (32, 0),
     "objBoss8FA: the Challenge Hydra, slate scales with gold bellies and magenta crests"),
]


def build():
    for i, (name, draw, eyes, origin, use) in enumerate(BOSSES):
        write_boss(name, draw, eyes, origin, use, seed=200 + i)


if __name__ == "__main__":
    build()
