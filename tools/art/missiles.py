"""Enemy missiles, their vanish bursts and the spawn sparkle.

Every missile is a small strip with its origin at its middle (the game draws
it at the missile's x, y and plays it at 1/3 frame per game frame). Each look
has a vanish strip of its own, `<look>Vanish`, with the same middle, played by
the missile-vanish effect at 0.5 frames per frame.

Each look reads apart by colour and by shape, and each keeps a bright core
inside a dark outline (or a contrasting rim), so it shows on the moonlit
stone, the violet marble and in front of a torch alike:

- sprEnMis, the bullet that walls stop: a hard magenta shell round a dark
  core, a glint running round its rim. Solid, so it shatters into shards.
- sprEnMis2, the bullet that passes through walls: a pale blue-violet wisp
  in a soft violet halo, two motes circling it. It dissolves.
- sprBossMis1, the boss's orb and charge ball: a big violet plasma ball with
  a white heart, a swirl turning in it, pulsing; it bursts in a ring.
- sprBossMis2, the heavy bullet: a dark red-hot iron ball, thick shell and a
  glowing heart; it breaks into smoking chunks.
- sprBossMis3, the splitting shot: a gold shell cut into six by glowing
  cracks, turning; it flies apart in six pieces.

Glows are one palette colour with a falling alpha; the bodies are opaque.
The collision box of a missile is its opaque body, never its halo.
"""
import math

import numpy as np

import zkart as A


# [SECTION] helpers -----------------------------------------------------------
def solid_box(frames):
    """The box of the fully opaque pixels (the body, not the halo) of all frames."""
    m = np.zeros(frames[0].shape[:2], dtype=bool)
    for f in frames:
        m |= f[:, :, 3] == 255
    ys, xs = np.nonzero(m)
    return (int(xs.min()), int(ys.min()), int(xs.max()), int(ys.max()))


def over(dst, src):
    """src over dst where src is opaque; partly transparent src pixels only
    fill fully transparent dst pixels (so halos never tint a body)."""
    out = dst.copy()
    a = src[:, :, 3]
    solid = a == 255
    out[solid] = src[solid]
    soft = (a > 0) & (a < 255) & (out[:, :, 3] < a)
    out[soft] = src[soft]
    return out


def shade_ball(img, cx, cy, r, ramp, light=(-0.55, -0.65), gain=2.6, bias=0.0, clamp=None):
    """A sphere shaded from a ramp (dark..light), lit from the upper left."""
    h, w = img.shape[:2]
    n = len(ramp)
    for y in range(h):
        for x in range(w):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d2 = dx * dx + dy * dy
            if d2 > r * r:
                continue
            nz = math.sqrt(max(0.0, 1 - d2 / (r * r)))
            lam = max(0.0, (dx * light[0] + dy * light[1]) / r + nz * 0.75)
            v = lam * gain + bias
            i = int(max(0, min(n - 1, round(v))))
            if clamp is not None:
                i = min(i, clamp)
            A.put(img, x, y, ramp[i])


def ring_alpha(w, h, cx, cy, r, width, letter, peak=255):
    """A soft ring (one colour, alpha falling off either side of radius r)."""
    img = A.canvas(w, h)
    for y in range(h):
        for x in range(w):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            a = max(0.0, 1 - abs(d - r) / width)
            if a > 0.03:
                img[y, x] = A.rgba(letter, int(peak * a ** 1.3))
    return img


def fade(img, k):
    """Scales the alpha of every pixel by k (for the last frames of a burst)."""
    out = img.copy()
    out[:, :, 3] = np.round(out[:, :, 3] * k).astype(np.uint8)
    out[out[:, :, 3] == 0] = 0
    return out


def shard(img, cx, cy, ang, length, c_head, c_tail):
    """A short radial splinter pointing away from the middle."""
    ux, uy = math.cos(ang), math.sin(ang)
    for k in range(length):
        x = int(math.floor(cx + ux * k))
        y = int(math.floor(cy + uy * k))
        A.put(img, x, y, c_head if k == length - 1 else c_tail)


# [SECTION] sprEnMis: the wall-stopped bullet ---------------------------------
def en_mis(n=4):
    """10 x 10: a thick magenta rim round a dark wine core, a glint running
    round the rim and a hot pin pulsing in the core."""
    frames = []
    s, c = 10, 5.0
    for i in range(n):
        img = A.canvas(s, s)
        ga = -math.pi * 0.75 + i * 2 * math.pi / n
        for y in range(s):
            for x in range(s):
                dx, dy = x + 0.5 - c, y + 0.5 - c
                d = math.hypot(dx, dy)
                if d > 4.0:
                    continue
                lit = (-dx - dy) / max(d, 0.01)
                if d > 2.2:
                    col = "F" if lit > 0.45 else ("f" if lit > -0.75 else "M")
                else:
                    col = "m" if lit > -0.2 else "x"
                A.put(img, x, y, col)
        # the hot pin in the core pulses
        A.put(img, 4, 4, ["R", "f", "R", "M"][i % 4])
        # a glint running round the rim
        gx, gy = c + 3.3 * math.cos(ga), c + 3.3 * math.sin(ga)
        A.put(img, int(math.floor(gx)), int(math.floor(gy)), "W")
        frames.append(A.outline(img))
    return frames


def en_mis_vanish(n=5):
    """16 x 16: a flash, then the shell flies apart in shards."""
    s, c = 16, 8.0
    frames = []
    angs = [k * 2 * math.pi / 7 + 0.3 for k in range(7)]
    for i in range(n):
        img = A.canvas(s, s)
        if i == 0:
            A.disc(img, c - 0.5, c - 0.5, 4.2, "F")
            A.disc(img, c - 0.5, c - 0.5, 2.6, "W")
            img = A.outline(img, "M")
            img = A.outline(img)
        elif i == 1:
            ring = A.canvas(s, s)
            for y in range(s):
                for x in range(s):
                    d = math.hypot(x + 0.5 - c, y + 0.5 - c)
                    if 3.6 < d <= 5.2:
                        A.put(ring, x, y, "f" if d < 4.6 else "M")
                    elif d <= 2.0:
                        A.put(ring, x, y, "F")
            img = A.outline(ring)
        else:
            r0 = 3.0 + i * 1.5
            ln = [0, 0, 3, 2, 1][i]
            head = {2: "F", 3: "f", 4: "M"}[i]
            tail = {2: "f", 3: "M", 4: "m"}[i]
            for a in angs:
                shard(img, c + math.cos(a) * r0, c + math.sin(a) * r0, a, ln, head, tail)
            if i == 2:
                A.put(img, 7, 7, "F")
                A.put(img, 8, 8, "F")
                A.put(img, 7, 8, "f")
                A.put(img, 8, 7, "f")
            if i < 4:
                img = A.outline(img)
        frames.append(img)
    return frames


# [SECTION] sprEnMis2: the bullet that passes through walls -------------------
def en_mis2(n=4):
    """14 x 14: a pale blue wisp with a violet rim in a violet halo, two motes
    circling it; the body is 9 px with its outline."""
    s, c = 14, 7.0
    frames = []
    for i in range(n):
        breath = 0.5 + 0.5 * math.cos(2 * math.pi * i / n)
        img = A.glow(s, s, c, c, 7.0, "V", peak=int(150 + 70 * breath), power=1.2)
        body = A.canvas(s, s)
        for y in range(s):
            for x in range(s):
                dx, dy = x + 0.5 - c, y + 0.5 - c
                d = math.hypot(dx, dy)
                if d > 3.6:
                    continue
                lit = (-dx - dy) / max(d, 0.01)
                if d < 1.5:
                    col = "W"
                elif d < 2.6:
                    col = "L" if lit > -0.4 else "l"
                else:
                    col = "l" if lit > 0.3 else "V"
                A.put(body, x, y, col)
        body = A.outline(body, "p")
        img = over(img, body)
        # two motes on opposite sides, half a turn over the loop
        a = i * math.pi / n + 0.4
        for k in (0, 1):
            aa = a + k * math.pi
            mx, my = c + 5.3 * math.cos(aa), c + 5.3 * math.sin(aa)
            A.put(img, int(math.floor(mx)), int(math.floor(my)), "L")
        frames.append(img)
    return frames


def en_mis2_vanish(n=5):
    """16 x 16: the wisp swells into a thin ring and dissolves into motes."""
    s, c = 16, 8.0
    frames = []
    rnd = A.rng(21)
    noise = rnd.random((n, s, s))
    for i in range(n):
        r = 3.5 + i * 1.05
        halo = A.glow(s, s, c, c, r + 2.5, "V", peak=int(170 * (1 - i / n)), power=1.2)
        ring = ring_alpha(s, s, c, c, r, 1.3, "l", peak=int(255 * (1 - i / (n + 0.5))))
        img = over(halo, ring)
        dots = A.canvas(s, s)
        for y in range(s):
            for x in range(s):
                d = math.hypot(x + 0.5 - c, y + 0.5 - c)
                if abs(d - r) < 1.0 and noise[i, y, x] < 0.55 - i * 0.08:
                    A.put(dots, x, y, "L" if i < 2 else ("l" if i < 4 else "C"))
                elif i == 0 and d < 2.6:
                    A.put(dots, x, y, "W" if d < 1.6 else "L")
        img = over(img, dots)
        frames.append(img)
    return frames


# [SECTION] sprBossMis1: orbs and charge balls ---------------------------------
def boss_mis1(n=6):
    """20 x 20: a violet plasma ball with a white heart and a turning swirl,
    pulsing; body about 16 px with its outline, halo to the frame edge."""
    s, c = 20, 10.0
    frames = []
    for i in range(n):
        p = 0.5 + 0.5 * math.cos(2 * math.pi * i / n)
        r = 6.5 + 0.6 * p
        img = A.glow(s, s, c, c, 10.0, "V", peak=int(90 + 90 * p), power=1.4)
        body = A.canvas(s, s)
        sw = i * math.pi / n  # two arms: half a turn loops
        for y in range(s):
            for x in range(s):
                dx, dy = x + 0.5 - c, y + 0.5 - c
                d = math.hypot(dx, dy)
                if d > r:
                    continue
                lit = (-dx - dy) / max(d, 0.01)
                t = d / r
                # swirl: two arms winding from the heart out
                ang = math.atan2(dy, dx) - sw - t * 2.4
                arm = math.cos(2 * ang)
                if t < 0.28 + 0.08 * p:
                    col = "W"
                elif t < 0.5:
                    col = "F" if arm > -0.3 else "V"
                elif t < 0.8:
                    col = "F" if arm > 0.55 else ("V" if arm > -0.5 or lit > 0.3 else "v")
                else:
                    col = "V" if lit > 0.35 else ("v" if lit > -0.5 else "q")
                A.put(body, x, y, col)
        # a fixed specular dot, upper left
        A.put(body, 7, 7, "W")
        body = A.outline(body)
        frames.append(over(img, body))
    return frames


def boss_mis1_vanish(n=6):
    """28 x 28: a white flash, a violet ring racing out, sparks flung wide."""
    s, c = 28, 14.0
    frames = []
    for i in range(n):
        t = i / (n - 1)
        r = 4.0 + 9.0 * t ** 0.8
        img = A.glow(s, s, c, c, max(2.0, 9.0 - 7.0 * t), "F", peak=int(255 * (1 - t)), power=1.2)
        img = over(img, ring_alpha(s, s, c, c, r, 2.2 - 1.2 * t, "V", peak=int(255 * (1 - t * 0.8))))
        solid = A.canvas(s, s)
        if i == 0:
            A.disc(solid, c - 0.5, c - 0.5, 6.5, "V")
            A.disc(solid, c - 0.5, c - 0.5, 5.0, "F")
            A.disc(solid, c - 0.5, c - 0.5, 3.2, "W")
            solid = A.outline(solid)
        elif i == 1:
            A.disc(solid, c - 0.5, c - 0.5, 3.0, "W")
            solid = A.outline(solid, "F")
        if i >= 1:
            ln = [0, 4, 4, 3, 2, 1][i]
            rr = r + 1.0
            for k in range(8):
                a = k * math.pi / 4 + math.pi / 8
                shard(solid, c + math.cos(a) * (rr - ln), c + math.sin(a) * (rr - ln), a, ln,
                      "W" if i < 3 else "F", "F" if i < 4 else "V")
        frames.append(over(img, solid))
    return frames


# [SECTION] sprBossMis2: heavy bullets -----------------------------------------
def boss_mis2(n=4):
    """12 x 12: a dark red-hot iron ball, thick shell, glowing heart, a band
    of rivets rolling across it."""
    s, c = 12, 6.0
    frames = []
    for i in range(n):
        img = A.canvas(s, s)
        shade_ball(img, c, c, 5.0, ["x", "x", "r", "R", "R"], gain=3.0, bias=-0.3)
        heat = ["y", "T", "t", "T"][i]
        for y in range(s):
            for x in range(s):
                d = math.hypot(x + 0.5 - c + 0.3, y + 0.5 - c + 0.3)
                if d < 1.4:
                    A.put(img, x, y, "Y" if i == 0 else "y")
                elif d < 2.4:
                    A.put(img, x, y, heat)
                elif d < 3.0:
                    A.put(img, x, y, "t" if heat != "t" else "R")
        # iron bolts rolling round: the ball spins as it flies
        for k in range(4):
            a = k * math.pi / 2 + i * math.pi / (2 * n)
            bx, by = c + 3.9 * math.cos(a), c + 3.9 * math.sin(a)
            A.put(img, int(math.floor(bx)), int(math.floor(by)), "k")
        A.put(img, 3, 3, "F")
        img = A.outline(img)
        frames.append(img)
    return frames


def boss_mis2_vanish(n=5):
    """20 x 20: a hot flash, then five iron chunks thrown out and falling,
    leaving a grey puff of smoke."""
    s, c = 20, 10.0
    frames = []
    angs = [-math.pi / 2 + 0.3 + k * 2 * math.pi / 5 for k in range(5)]
    for i in range(n):
        t = i / (n - 1)
        img = A.glow(s, s, c, c, 3.5 + 5.5 * t, "5", peak=int(40 + 200 * t * (1 - t) * 2), power=1.0)
        solid = A.canvas(s, s)
        if i == 0:
            A.disc(solid, c - 0.5, c - 0.5, 5.0, "T")
            A.disc(solid, c - 0.5, c - 0.5, 3.5, "y")
            A.disc(solid, c - 0.5, c - 0.5, 2.0, "Y")
            solid = A.outline(solid, "R")
            solid = A.outline(solid)
        else:
            if i <= 2:
                A.disc(solid, c - 0.5, c - 0.5, 3.2 - i, "y" if i == 1 else "T")
            rr = 3.0 + i * 1.7
            sz = [0, 2, 2, 2, 1][i]
            for k, a in enumerate(angs):
                px = int(round(c - 1 + math.cos(a) * rr))
                py = int(round(c - 1 + math.sin(a) * rr + i * 0.5))
                A.rect(solid, px, py, px + sz - 1, py + sz - 1, "r" if i < 3 else "x")
                A.put(solid, px, py, "T" if i < 3 else "R")
            solid = A.outline(solid)
        frames.append(over(img, solid))
    return frames


# [SECTION] sprBossMis3: the splitting shot ------------------------------------
def boss_mis3(n=6):
    """18 x 18: a gold shell cut into six by glowing cracks, turning a sixth
    of a turn over the loop (six-fold, so the loop is seamless); the body is
    14 px with its outline, a faint gold halo round it."""
    s, c = 18, 9.0
    frames = []
    for i in range(n):
        p = 0.5 + 0.5 * math.cos(2 * math.pi * i / n)
        img = A.glow(s, s, c, c, 9.0, "z", peak=int(70 + 60 * p), power=1.5)
        body = A.canvas(s, s)
        rot = i * (math.pi / 3) / n
        for y in range(s):
            for x in range(s):
                dx, dy = x + 0.5 - c, y + 0.5 - c
                d = math.hypot(dx, dy)
                if d > 6.0:
                    continue
                lit = (-dx * 0.6 - dy * 0.8) / max(d, 0.01)
                ang = math.atan2(dy, dx) - rot
                # distance to the nearest crack (six rays from the middle)
                seg = (ang / (math.pi / 3)) % 1.0
                off = min(seg, 1 - seg) * (math.pi / 3) * d
                if d < 1.8:
                    col = "W"
                elif off < 0.55 and d < 5.6:
                    col = "Y" if d < 3.5 or p > 0.5 else "y"
                else:
                    t = d / 6.0
                    v = lit * 1.4 + (1 - t) * 1.2
                    col = "Z" if v > 1.55 else ("z" if v > 0.6 else ("N" if v > -0.3 else "n"))
                A.put(body, x, y, col)
        body = A.outline(body)
        frames.append(over(img, body))
    return frames


def wedge(img, cx, cy, a0, r0, r1, half, colours):
    """One sixth of the shell: an annular wedge centred on angle a0."""
    h, w = img.shape[:2]
    for y in range(h):
        for x in range(w):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d = math.hypot(dx, dy)
            if not (r0 <= d <= r1):
                continue
            da = (math.atan2(dy, dx) - a0 + math.pi) % (2 * math.pi) - math.pi
            if abs(da) > half:
                continue
            lit = (-dx * 0.6 - dy * 0.8) / max(d, 0.01)
            A.put(img, x, y, colours[0] if lit > 0.3 else (colours[1] if lit > -0.5 else colours[2]))


def boss_mis3_vanish(n=6):
    """24 x 24: the shell flies apart in six pieces round a dying flash."""
    s, c = 24, 12.0
    frames = []
    for i in range(n):
        t = i / (n - 1)
        img = A.glow(s, s, c, c, 3.0 + 7.0 * t, "y", peak=int(230 * (1 - t)), power=1.1)
        solid = A.canvas(s, s)
        push = 1.0 + i * 1.6
        size = [1.0, 1.0, 0.85, 0.7, 0.55, 0.4][i]
        for k in range(6):
            a = k * math.pi / 3 + math.pi / 6
            wx, wy = c + math.cos(a) * push, c + math.sin(a) * push
            wedge(solid, wx - math.cos(a) * 1.0, wy - math.sin(a) * 1.0, a,
                  max(0.0, 2.0 * size), 6.0 * size, 0.42,
                  ["Z", "z", "N"] if i < 3 else ["z", "N", "n"])
        if i <= 1:
            A.disc(solid, c - 0.5, c - 0.5, 2.5 - i, "W")
        solid = A.outline(solid)
        frames.append(over(img, solid))
    return frames


# [SECTION] sprMissileCreate ---------------------------------------------------
def missile_create():
    """16 x 16, white: a four-point star inside a thin ring. The game draws it
    over a new missile and shrinks it from 1 to 0 over 8 frames; white so a
    tint, if any, comes out as given."""
    s, c = 16, 8.0
    img = A.canvas(s, s)
    for y in range(s):
        for x in range(s):
            dx, dy = abs(x + 0.5 - c), abs(y + 0.5 - c)
            d = math.hypot(dx, dy)
            along, across = max(dx, dy), min(dx, dy)
            # the arms: two pixels wide at the heart, one at the tips
            arm = 0.0
            if across < 1.0 and along < 7.6:
                arm = 1.0 - (along / 7.6) ** 1.5 * 0.75
                if along > 3.0:
                    arm *= 0.85
            core = 1.0 if d < 2.3 else 0.0
            ring = max(0.0, 1 - abs(d - 5.2) / 0.9) * 0.75
            a = max(arm, core, ring)
            if a > 0.04:
                img[y, x] = A.rgba("W", int(255 * min(1.0, a)))
    return img


def build():
    g = "missiles"
    fr = en_mis()
    A.write("sprEnMis", fr, (5, 5), solid_box(fr), group=g, speed="1/3",
            use="enemy bullet that walls stop: hard magenta shell, dark core; centred")
    A.write("sprEnMisVanish", en_mis_vanish(), (8, 8), (0, 0, 15, 15), group=g, speed=0.5,
            use="sprEnMis's vanish: a flash, then it shatters into shards")
    fr = en_mis2()
    A.write("sprEnMis2", fr, (7, 7), solid_box(fr), group=g, speed="1/3",
            use="enemy bullet through walls: pale blue wisp in a violet halo; box = its body")
    A.write("sprEnMis2Vanish", en_mis2_vanish(), (8, 8), (0, 0, 15, 15), group=g, speed=0.5,
            use="sprEnMis2's vanish: swells into a ring and dissolves")
    fr = boss_mis1()
    A.write("sprBossMis1", fr, (10, 10), solid_box(fr), group=g, speed="1/3",
            use="boss orb / charge ball: violet plasma, white heart, pulsing; box = its body")
    A.write("sprBossMis1Vanish", boss_mis1_vanish(), (14, 14), (0, 0, 27, 27), group=g,
            speed=0.5, use="sprBossMis1's vanish: flash, ring and sparks")
    fr = boss_mis2()
    A.write("sprBossMis2", fr, (6, 6), solid_box(fr), group=g, speed="1/3",
            use="boss heavy bullet: red-hot iron ball; centred")
    A.write("sprBossMis2Vanish", boss_mis2_vanish(), (10, 10), (0, 0, 19, 19), group=g,
            speed=0.5, use="sprBossMis2's vanish: hot flash, iron chunks and smoke")
    fr = boss_mis3()
    A.write("sprBossMis3", fr, (9, 9), solid_box(fr), group=g, speed="1/3",
            use="boss splitting shot: gold shell cracked in six, turning; box = its body")
    A.write("sprBossMis3Vanish", boss_mis3_vanish(), (12, 12), (0, 0, 23, 23), group=g,
            speed=0.5, use="sprBossMis3's vanish: the six pieces fly apart")
    A.write("sprMissileCreate", [missile_create()], (8, 8), (0, 0, 15, 15), group=g,
            use="spawn sparkle over a new missile, white; the game shrinks it 1 to 0 over 8 frames")


if __name__ == "__main__":
    build()
