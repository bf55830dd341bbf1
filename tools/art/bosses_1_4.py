"""The bosses of floors 1 to 4, story and Challenge: the Fairy, the Mermaid,
the Minotaur and the Sphinx.

Each boss has two looks, sprBossNF1 (the story boss) and sprBossNF2 (the
Challenge boss, the same creature in its banded second form, as the orbs of
sprOrbs are). Every look is 0 alive, 1 defeated (the game writes these frames)
and sprBossNFkIdle is the alive loop, its frame 0 equal to frame 0 of the
look. Origin 0 0; the size of each is fixed by where its shots come from:

    Fairy     92 x 72, muzzle (46, 19): the wand's star over her head
    Mermaid   62 x 80, muzzle (31, 41): the pearl in her hands
    Minotaur  96 x 88, the Challenge ring from (20, 20): the axe's head
    Sphinx   104 x 72, muzzle (52, 13): the mouth of the face

Drawing works as in enemies_regular.py: masks shaded with palette ramps lit
from the upper left, a 1-px outline last; the defeated look is the alive one
one or two steps darker down each ramp (the lights and the magic go out),
the eyes knocked out, a crack, the whole husk sunk two rows.
"""
import math

import numpy as np

import gauge
import zkart as A
from enemies_regular import DIM

_L = np.array([-0.45, -0.65, 0.62])
_L = _L / np.linalg.norm(_L)


class Pic:
    def __init__(self, w, h):
        self.w, self.h = w, h
        yy, xx = np.mgrid[0:h, 0:w]
        self.PX, self.PY = xx + 0.5, yy + 0.5
        self.img = A.canvas(w, h)

    # masks
    def ell(self, cx, cy, rx, ry=None):
        ry = rx if ry is None else ry
        return ((self.PX - cx) / rx) ** 2 + ((self.PY - cy) / ry) ** 2 <= 1.0

    def poly(self, pts):
        inside = np.zeros((self.h, self.w), dtype=bool)
        n = len(pts)
        for i in range(n):
            x0, y0 = pts[i]
            x1, y1 = pts[(i + 1) % n]
            if y0 == y1:
                continue
            cond = (self.PY >= min(y0, y1)) & (self.PY < max(y0, y1))
            xint = x0 + (self.PY - y0) * (x1 - x0) / (y1 - y0)
            inside ^= cond & (self.PX < xint)
        return inside

    def stroke(self, x0, y0, x1, y1, w):
        dx, dy = x1 - x0, y1 - y0
        L2 = dx * dx + dy * dy or 1e-9
        u = np.clip(((self.PX - x0) * dx + (self.PY - y0) * dy) / L2, 0, 1)
        return np.hypot(self.PX - (x0 + u * dx), self.PY - (y0 + u * dy)) <= w / 2.0

    def rect(self, x0, y0, x1, y1):
        return (self.PX >= x0) & (self.PX <= x1) & (self.PY >= y0) & (self.PY <= y1)

    # painting
    def shade(self, m, ramp, depth=6, bias=0.0):
        if not m.any():
            return
        d = np.zeros(m.shape)
        cur = m.copy()
        for _ in range(max(1, int(depth))):
            d += cur
            e = cur.copy()
            e[1:, :] &= cur[:-1, :]
            e[:-1, :] &= cur[1:, :]
            e[:, 1:] &= cur[:, :-1]
            e[:, :-1] &= cur[:, 1:]
            cur = e
            if not cur.any():
                break
        dd = np.clip(d / depth, 0, 1)
        hgt = depth * np.sqrt(1 - (1 - dd) ** 2) * m
        gy, gx = np.gradient(hgt)
        nx, ny, nz = -gx, -gy, np.ones_like(hgt) * 0.9
        lam = (nx * _L[0] + ny * _L[1] + nz * _L[2]) / np.sqrt(nx * nx + ny * ny + nz * nz) + bias
        n = len(ramp)
        cuts = np.linspace(0.2, 0.95, n)[1:] if n > 2 else [0.45]
        idx = np.zeros(m.shape, dtype=int)
        for c in cuts:
            idx += lam > c
        for i, letter in enumerate(ramp):
            self.img[m & (idx == i)] = A.rgba(letter)

    def fill(self, m, letter):
        self.img[m] = A.rgba(letter)

    def dot(self, x, y, letter):
        A.put(self.img, int(x), int(y), letter)

    def seam(self, m, letter="k"):
        e = m.copy()
        e[1:, :] &= m[:-1, :]
        e[:-1, :] &= m[1:, :]
        e[:, 1:] &= m[:, :-1]
        e[:, :-1] &= m[:, 1:]
        edge = m & ~e
        self.img[edge & (self.img[:, :, 3] > 0)] = A.rgba(letter)


def finish(img):
    return A.outline(img, "k")


def defeat(img, eyes, seed):
    """The defeated husk of a finished alive frame (outline already on)."""
    out = img.copy()
    for a, b in DIM.items():
        m = np.all(img[:, :, :3] == A.COLOR[a], axis=2) & (img[:, :, 3] > 0)
        out[m] = A.rgba(b)
    for (x, y) in eyes:
        for dx in (-1, 0, 1):
            for dy in (-1, 0):
                if out[y + dy, x + dx, 3]:
                    out[y + dy, x + dx] = A.rgba("k")
    # a crack down from the top of the body
    r = A.rng(seed)
    h, w = out.shape[:2]
    ys, xs = np.nonzero(out[:, :, 3])
    cx = int(np.median(xs))
    y = int(ys.min()) + h // 4
    x = cx - 6
    for _ in range(h // 3):
        if 0 <= x < w and out[y, x, 3]:
            out[y, x] = A.rgba("k")
        y += 1
        x += int(r.integers(-1, 2))
    return A.shift(out, 0, 2)


def write_boss(name, draw, eyes, idle_frames, use, seed):
    alive = [finish(draw(i / idle_frames)) for i in range(idle_frames)]
    A.write(name, [alive[0], defeat(alive[0], eyes, seed)], use=use + ": 0 alive, 1 defeated",
            group="bosses")
    A.write(name + "Idle", alive, use=use + ": the alive loop", group="bosses", speed=0.1)


# ---------------------------------------------------------------- Fairy

def fairy(second):
    wing = ("cClL" if not second else "mMfF")
    dress = "pqvV" if not second else "xrRF"

    def draw(t):
        p = Pic(92, 72)
        flap = math.sin(t * 2 * math.pi)
        lift = 3 * flap
        # four wings: upper pair large, lower pair small, drawn first
        for s in (-1, 1):
            up = p.poly([(46 + s * 6, 30), (46 + s * 44, 6 - lift), (46 + s * 40, 26 - lift / 2),
                         (46 + s * 10, 38)])
            low = p.poly([(46 + s * 6, 40), (46 + s * 34, 58 + lift / 2), (46 + s * 18, 62),
                          (46 + s * 6, 46)])
            p.shade(up, wing, depth=5, bias=0.1)
            p.shade(low, wing, depth=4)
            # veins
            vein = p.stroke(46 + s * 8, 33, 46 + s * 40, 10 - lift, 1.2)
            p.fill(vein & up, wing[-1])
            p.seam(up, wing[0])
            p.seam(low, wing[0])
        # dress: a bell
        dress_m = p.poly([(40, 34), (52, 34), (62, 64), (46, 68), (30, 64)])
        p.shade(dress_m, dress, depth=8)
        hem = p.rect(30, 62, 62, 64) & dress_m
        p.fill(hem, "z" if not second else "Z")
        # arms raised to the wand
        for s in (-1, 1):
            arm = p.stroke(46 + s * 5, 36, 46 + s * 3, 24, 3.2)
            p.shade(arm, "dsb", depth=2)
        # head and hair
        hair = p.ell(46, 30, 8, 8) | p.poly([(38, 30), (54, 30), (58, 44), (34, 44)])
        p.shade(hair, "nNzZ" if not second else "xrRF", depth=5)
        face = p.ell(46, 32, 5.5, 6)
        p.shade(face, "sbW", depth=3)
        p.dot(44, 32, "c")
        p.dot(48, 32, "c")
        p.dot(46, 35, "R")
        # the wand and its star at the muzzle (46, 19)
        wand = p.stroke(46, 30, 46, 22, 1.6)
        p.fill(wand, "N")
        star = p.poly([(46, 12), (48, 17), (53, 19), (48, 21), (46, 26), (44, 21), (39, 19),
                       (44, 17)])
        p.shade(star, "zZY" if not second else "MfF", depth=2)
        p.dot(46, 19, "W")
        return p.img
    return draw


# ---------------------------------------------------------------- Mermaid

def mermaid(second):
    tail = "jgGh" if not second else "cClL"
    hair_r = "xrR" if not second else "pqvV"

    def draw(t):
        p = Pic(62, 80)
        sway = 3 * math.sin(t * 2 * math.pi)
        # the tail curls from the hips down and to one side, its fin at the end
        pts = [(22, 46), (40, 46), (44 + sway / 2, 60), (40 + sway, 70), (30 + sway, 74),
               (26 + sway / 2, 66), (22, 56)]
        tail_m = p.poly(pts)
        p.shade(tail_m, tail, depth=6)
        fin = p.poly([(30 + sway, 70), (16 + sway, 78), (24 + sway, 72), (20 + sway, 66)]) | \
            p.poly([(38 + sway, 70), (50 + sway, 79), (44 + sway, 70), (48 + sway, 64)])
        p.shade(fin, tail, depth=2, bias=0.15)
        # scales: a row of arcs
        for yy in range(50, 70, 5):
            for xx in range(24, 42, 5):
                if tail_m[yy, xx]:
                    p.dot(xx + sway * (yy - 46) / 60, yy, tail[0])
        # long hair behind
        hair = p.ell(31, 20, 14, 12) | p.poly([(17, 20), (45, 20), (50 + sway / 3, 46),
                                              (12 - sway / 3, 46)])
        p.shade(hair, hair_r, depth=6)
        # torso
        torso = p.poly([(22, 28), (40, 28), (42, 48), (20, 48)])
        p.shade(torso, "dsb", depth=5)
        shell = p.ell(26, 34, 3.5, 3) | p.ell(36, 34, 3.5, 3)
        p.shade(shell, "MfF" if not second else "zZY", depth=2)
        # arms bringing the pearl to the muzzle (31, 41)
        for s in (-1, 1):
            arm = p.stroke(31 + s * 10, 30, 31 + s * 4, 41, 3.4)
            p.shade(arm, "dsb", depth=2)
        pearl = p.ell(31, 41, 4, 4)
        p.shade(pearl, "7LW", depth=3)
        # face
        face = p.ell(31, 19, 7, 8)
        p.shade(face, "dsbW", depth=4)
        p.dot(28, 19, "k")
        p.dot(34, 19, "k")
        p.dot(28, 18, "l")
        p.dot(34, 18, "l")
        p.dot(31, 23, "R")
        # fringe and a coral crown
        fringe = p.poly([(24, 10), (38, 10), (39, 15), (31, 13), (23, 15)])
        p.shade(fringe, hair_r, depth=2)
        for cx in (25, 31, 37):
            crown = p.stroke(cx, 10, cx + (cx - 31) / 4, 4, 2)
            p.fill(crown, "T" if not second else "F")
        return p.img
    return draw


# ---------------------------------------------------------------- Minotaur

def minotaur(second):
    fur = "oOw" if not second else "xrR"
    armour = "2345" if not second else "nNzZ"

    def draw(t):
        p = Pic(96, 88)
        breathe = round(math.sin(t * 2 * math.pi))
        # the axe: haft from the fist to the head at (20, 20)
        haft = p.stroke(20, 20, 34, 84, 3.5)
        p.shade(haft, "oOw", depth=2)
        head = p.poly([(8, 8), (30, 12), (32, 30), (10, 34), (4, 22)])
        p.shade(head, "2345" if not second else "nNzZ", depth=3)
        edge = p.stroke(5, 12, 6, 32, 2)
        p.fill(edge & head, "T" if not second else "f")
        p.fill(p.ell(20, 20, 2.5, 2.5), "Y" if not second else "F")
        # legs and loincloth
        for s in (-1, 1):
            leg = p.poly([(58 + s * 6, 60), (58 + s * 16, 60), (58 + s * 18, 86), (58 + s * 6, 86)])
            p.shade(leg, fur, depth=4)
            hoof = p.rect(58 + min(s * 6, s * 18), 82, 58 + max(s * 6, s * 18), 86) & leg
            p.fill(hoof, "k")
        cloth = p.poly([(44, 56), (72, 56), (68, 72), (48, 72)])
        p.shade(cloth, "xrR" if not second else "pqv", depth=3)
        # body: a barrel chest, armour plate
        body = p.ell(58, 44 + breathe, 22, 20)
        p.shade(body, fur, depth=9)
        plate = p.poly([(46, 36 + breathe), (70, 36 + breathe), (66, 54 + breathe),
                        (50, 54 + breathe)])
        p.shade(plate, armour, depth=3)
        belt = p.rect(40, 56, 76, 59)
        p.fill(belt, "N")
        # arms: the right one holding the haft, the left a fist
        arm_r = p.stroke(40, 34, 32, 58, 9)
        p.shade(arm_r, fur, depth=4)
        arm_l = p.stroke(78, 34, 84, 58, 9)
        p.shade(arm_l, fur, depth=4)
        p.fill(p.ell(33, 60, 5, 5), fur[1])
        p.fill(p.ell(84, 60, 5, 5), fur[1])
        # head with horns
        skull = p.ell(58, 20 + breathe, 11, 12)
        p.shade(skull, fur, depth=5)
        for s in (-1, 1):
            horn = p.poly([(58 + s * 8, 12 + breathe), (58 + s * 26, 2), (58 + s * 22, 8),
                           (58 + s * 11, 18 + breathe)])
            p.shade(horn, "dsb", depth=2)
        muzzle = p.ell(58, 28 + breathe, 7, 5)
        p.shade(muzzle, "Ows" if not second else "rRs", depth=2)
        ring = p.ell(58, 32 + breathe, 3, 2) & ~p.ell(58, 32 + breathe, 1.5, 1)
        p.fill(ring, "z")
        glow = "T" if t < 0.5 else "y"
        for ex in (53, 63):
            p.dot(ex, 18 + breathe, glow if not second else "f")
        return p.img
    return draw


# ---------------------------------------------------------------- Sphinx

def sphinx(second):
    hide = "nNzZ" if not second else "pqvV"
    stripe = ("C", "z") if not second else ("f", "Z")

    def draw(t):
        p = Pic(104, 72)
        flick = math.sin(t * 2 * math.pi)
        # the lion body lying, paws forward, tail curled up behind
        tail = p.stroke(92, 50, 100 + 2 * flick, 30, 3)
        p.shade(tail, hide, depth=2)
        p.fill(p.ell(100 + 2 * flick, 28, 3, 3), "o")
        body = p.ell(60, 50, 40, 18)
        p.shade(body, hide, depth=10)
        for s in (-1, 1):
            paw = p.ell(52 + s * 24, 64, 12, 6)
            p.shade(paw, hide, depth=4)
            for k in range(3):
                p.dot(52 + s * 24 - 4 + 4 * k, 68, "n" if not second else "p")
        # the headdress (nemes): lappets falling to the chest, striped
        nemes = p.poly([(38, 6), (66, 6), (74, 40), (30, 40)])
        p.shade(nemes, "cClL" if not second else "mMfF", depth=4)
        for yy in range(8, 40, 4):
            band = p.rect(0, yy, 104, yy + 1) & nemes
            p.fill(band, stripe[1])
        top = p.ell(52, 8, 14, 8)
        p.shade(top, "cClL" if not second else "mMfF", depth=4)
        # the face, mouth at the muzzle (52, 13)
        face = p.poly([(44, 0), (60, 0), (60, 14), (52, 20), (44, 14)])
        face &= ~p.rect(0, -1, 104, 1)
        p.shade(face, "nNzZ" if not second else "dsb", depth=3, bias=0.1)
        brow = p.rect(44, 4, 60, 4) & face
        p.fill(brow, "n" if not second else "d")
        eye_col = "l" if not second else "F"
        for ex in (48, 56):
            p.dot(ex, 7, "k")
            p.dot(ex, 6, eye_col if t < 0.75 else "W")
        p.fill(p.rect(50, 12, 54, 13), "x")
        beard = p.rect(51, 16, 53, 24)
        p.shade(beard, stripe[1] + "n", depth=1)
        # a cobra on the brow
        p.fill(p.ell(52, 2, 2, 2), "Z" if not second else "F")
        return p.img
    return draw


BOSSES = [
    ("sprBoss1F1", fairy(False), [(44, 32), (48, 32)], 4, "objBoss1F: the Fairy, blue wings, a star wand over her head (muzzle 46, 19)"),
    ("sprBoss1F2", fairy(True), [(44, 32), (48, 32)], 4, "objBoss1FA: the Challenge Fairy, banded magenta wings"),
    ("sprBoss2F1", mermaid(False), [(28, 19), (34, 19)], 4, "objBoss2F: the Mermaid, green tail, pearl in her hands (muzzle 31, 41)"),
    ("sprBoss2F2", mermaid(True), [(28, 19), (34, 19)], 4, "objBoss2FA: the Challenge Mermaid, blue tail and violet hair"),
    ("sprBoss3F1", minotaur(False), [(53, 19), (63, 19)], 4, "objBoss3F: the Minotaur, iron axe whose head is at (20, 20)"),
    ("sprBoss3F2", minotaur(True), [(53, 19), (63, 19)], 4, "objBoss3FA: the Challenge Minotaur, gilt armour, the ring comes from the axe head (20, 20)"),
    ("sprBoss4F1", sphinx(False), [(48, 7), (56, 7)], 4, "objBoss4F: the Sphinx, gold lion, blue nemes (muzzle 52, 13)"),
    ("sprBoss4F2", sphinx(True), [(48, 7), (56, 7)], 4, "objBoss4FA: the Challenge Sphinx, violet hide and magenta nemes"),
]


def build():
    gauge.build()
    for i, (name, draw, eyes, frames, use) in enumerate(BOSSES):
        write_boss(name, draw, eyes, frames, use, seed=100 + i)


if __name__ == "__main__":
    build()
