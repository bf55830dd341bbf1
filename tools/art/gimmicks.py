"""Gimmicks: springs, the fountain, the sign, torches, the boss orbs and their
rings, the triggers and the secret key.

Stage objects are one 20 x 20 cell with origin 0 0 (their centre is x + 10,
y + 10). Two exceptions: the torch is 20 x 28 with origin (0, 8) so its flame
can rise above its cell, standing in the cup of the torch bracket decoration
(sprDeco1 frame 4) drawn in the same cell; the orbs are 24 x 24 with origin
at their middle, since a boss spawns its orb at a point.

Everything carries the 1-px outline; what shines (flame, water, the orb's
glass) uses the brightest ramps so it reads in a dark room.
"""
import math

import numpy as np

import zkart as A

C = 20
G = "gimmicks"


def shade_disc(img, cx, cy, r, ramp, light=(-0.55, -0.65), ambient=0.15):
    """A lit sphere in a ramp (dark to bright): light from the upper left."""
    h, w = img.shape[:2]
    n = len(ramp)
    for y in range(h):
        for x in range(w):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d2 = dx * dx + dy * dy
            if d2 > r * r:
                continue
            nz = math.sqrt(max(0.0, 1 - d2 / (r * r)))
            lam = max(0.0, (dx * light[0] + dy * light[1]) / r + nz * 0.6) + ambient
            idx = int(max(0, min(n - 1, round(lam * (n - 1) * 0.85))))
            A.put(img, x, y, ramp[idx])


# [SECTION] springs ----------------------------------------------------------
# A brass coil on an iron foot with a red pad on top. The pad's top is the
# spring's top; the box runs from the pad at rest down to the foot, so a hero
# coming down meets it at its top and the game tests his feet against the
# box's bottom edge (the foot).
SPRING_BOX = (2, 7, 17, 19)


def coil(img, x0, x1, top, bottom, dark="N", light="z", hi="Z"):
    """A zigzag coil between two rows: alternating slanted turns."""
    turns = max(1, (bottom - top + 1) // 2)
    for k in range(turns):
        y = top + 2 * k
        # front of the turn, lit, slanting down to the right
        A.line(img, x0, y, x1, y + 1 if y + 1 <= bottom else y, light)
        A.put(img, x0, y, hi)
        if y + 1 <= bottom:
            A.hline(img, x0 + 1, x1 - 1, y + 1, dark)
    return img


def spring_frame(compressed, double=False):
    img = A.canvas(C, C)
    pad_y = 12 if compressed else 7
    # foot: an iron plate with rivets
    A.rect(img, 3, 17, 16, 19, "3")
    A.hline(img, 3, 16, 17, "5")
    A.put(img, 5, 18, "6")
    A.put(img, 14, 18, "6")
    if double:
        # the carriage: two small wheels under the plate
        A.hline(img, 3, 16, 19, "2")
        for wx in (5, 14):
            A.put(img, wx, 19, "1")
            A.put(img, wx - 1, 19, "4")
    # coil(s) between the pad and the foot
    if double:
        coil(img, 4, 8, pad_y + 3, 16)
        coil(img, 11, 15, pad_y + 3, 16)
    else:
        coil(img, 6, 13, pad_y + 3, 16)
    # the pad
    if double:
        A.rect(img, 2, pad_y, 17, pad_y + 2, "C")
        A.hline(img, 2, 17, pad_y, "l")
        A.hline(img, 3, 16, pad_y + 2, "c")
        A.put(img, 3, pad_y, "L")
        A.put(img, 4, pad_y, "L")
    else:
        A.rect(img, 3, pad_y, 16, pad_y + 2, "R")
        A.hline(img, 3, 16, pad_y, "R")
        A.hline(img, 4, 15, pad_y, "F")
        A.hline(img, 3, 16, pad_y + 2, "r")
        A.put(img, 4, pad_y, "W")
    out = A.outline(img)
    if compressed:
        # two squeeze marks beside the pad
        for sx in (0, 19):
            A.put(out, sx, pad_y - 2, "6")
            A.put(out, sx, pad_y - 1, "5")
    return out


# [SECTION] fountain ---------------------------------------------------------
# A lion-head spout on a wall plate pours healing water into a stone basin.
# Frames 0..5 flow (played at 0.5, looping), frame 6 is dry: the last frame
# stays once the hero has drunk.
FOUNTAIN_FLOW = 6


def lion_head(img):
    # wall plate
    A.rect(img, 6, 0, 13, 7, "4")
    A.hline(img, 6, 13, 0, "6")
    A.vline(img, 6, 0, 7, "5")
    # mane: gold ring, face bone
    A.disc(img, 9.5, 3.5, 3.6, "N")
    A.disc(img, 9.5, 3.5, 2.6, "s")
    A.put(img, 8, 3, "k")
    A.put(img, 11, 3, "k")
    A.put(img, 8, 2, "b")
    A.put(img, 9, 5, "k")
    A.put(img, 10, 5, "k")
    A.put(img, 7, 1, "z")


def basin(img, water, dry=False):
    # bowl: stone, moonlit rim, a foot
    A.rect(img, 2, 12, 17, 15, "4")
    A.hline(img, 2, 17, 12, "7")
    A.hline(img, 3, 16, 13, "6")
    A.rect(img, 4, 16, 15, 16, "3")
    A.rect(img, 7, 17, 12, 19, "3")
    A.vline(img, 7, 17, 19, "5")
    A.hline(img, 5, 14, 15, "2")
    if dry:
        # a dark stain where the water stood
        A.hline(img, 4, 15, 13, "2")
        A.hline(img, 6, 13, 14, "1")
    else:
        A.hline(img, 3, 16, 13, water[0])
        A.hline(img, 4, 15, 14, water[1])


def fountain_frame(t):
    img = A.canvas(C, C)
    lion_head(img)
    basin(img, ("l", "C"))
    # the stream: two columns falling from the mouth, droplets moving down
    for y in range(6, 13):
        A.put(img, 9, y, "l")
        A.put(img, 10, y, "L")
        if (y - t) % 3 == 0:
            A.put(img, 10, y, "W")
    # ripples on the basin running outward
    r = t % FOUNTAIN_FLOW
    for dx in (r, r + 3):
        if dx <= 6:
            A.put(img, 9 - dx, 13, "L")
            A.put(img, 10 + dx, 13, "L")
    # the splash, alternating sides
    A.put(img, 8 if t % 2 else 11, 11, "L")
    A.put(img, 7 if t % 2 else 12, 10 + (t % 3 == 0), "l")
    return A.outline(img)


def fountain_dry():
    img = A.canvas(C, C)
    lion_head(img)
    basin(img, None, dry=True)
    # one last drop hanging from the mouth
    A.put(img, 9, 7, "l")
    return A.outline(img)


# [SECTION] sign ---------------------------------------------------------------
def sign():
    img = A.canvas(C, C)
    # post
    A.rect(img, 9, 11, 10, 19, "O")
    A.vline(img, 9, 11, 19, "w")
    # board with lit top edge, grain and the scratched lines of text
    A.rect(img, 2, 2, 17, 11, "w")
    A.hline(img, 2, 17, 2, "T")
    A.hline(img, 2, 17, 11, "O")
    A.vline(img, 17, 3, 11, "O")
    for y, (a, b) in ((4, (4, 14)), (6, (4, 12)), (8, (4, 15))):
        A.hline(img, a, b, y, "o")
    A.put(img, 15, 6, "O")
    A.put(img, 13, 9, "O")
    # nails
    A.put(img, 3, 3, "6")
    A.put(img, 16, 3, "6")
    # a tuft of grass at the foot
    for x, y in ((7, 19), (8, 18), (11, 18), (12, 19)):
        A.put(img, x, y, "g")
    return A.outline(img)


# [SECTION] torch --------------------------------------------------------------
TORCH_W, TORCH_H = 20, 28
TORCH_ORIGIN = (0, 8)


def torch_head(img, burnt=False):
    # the pitch-soaked rag wound round the stick, standing in the bracket's cup
    top = 10
    A.rect(img, 8, top, 11, top + 3, "1" if burnt else "o")
    A.hline(img, 8, 11, top + 1, "2" if burnt else "O")
    A.put(img, 8, top, "2" if burnt else "w")
    A.vline(img, 9, top + 4, top + 5, "o")
    A.vline(img, 10, top + 4, top + 5, "O")


def flame(img, t):
    """A flame over the head: its tip sways and its body breathes."""
    sway = [0, 1, 0, -1][t % 4]
    tall = [10, 9, 11, 9][t % 4]
    base = 11
    for k in range(tall):
        y = base - k
        f = k / tall
        half = 3.1 * math.sin(math.pi * (0.25 + 0.75 * (1 - f))) * (1 - 0.55 * f)
        cx = 9.5 + sway * f * f * 1.6
        for x in range(int(cx - half - 1), int(cx + half + 2)):
            d = abs(x + 0.5 - cx)
            if d > half + 0.35:
                continue
            inner = d / max(half, 0.6)
            if f > 0.8:
                col = "t"
            elif inner < 0.35 and f < 0.55:
                col = "Y"
            elif inner < 0.7:
                col = "y"
            else:
                col = "T"
            A.put(img, x, y, col)
    # a spark flying off
    sx, sy = [(12, 2), (7, 1), (13, 0), (6, 3)][t % 4]
    A.put(img, sx, sy, "y")


def torch_lit(t):
    img = A.canvas(TORCH_W, TORCH_H)
    torch_head(img)
    flame(img, t)
    return A.outline(img)


def torch_out():
    img = A.canvas(TORCH_W, TORCH_H)
    torch_head(img, burnt=True)
    # an ember and a thin curl of smoke, drawn without outline so it stays faint
    A.put(img, 10, 10, "t")
    out = A.outline(img)
    for x, y in ((9, 8), (10, 7), (10, 6), (9, 5), (9, 4), (10, 3)):
        A.put(out, x, y, "4")
    return out


# [SECTION] orbs ---------------------------------------------------------------
# One orb per story boss form, frame = the boss sprite's place in the list
# sprBoss1F1, 1F2, 2F1, 2F2, 4F1, 4F2, 5F1, 5F2, 7F1, 7F2, 8F1, 8F2, 9F1, 9F2,
# 10F1, 10F2, 11F1, 11F2, 12F1, 12F2. A glass
# sphere in the boss's colour with its emblem inside; the second form's orb
# wears a gold band with studs, so the pair reads apart at a glance.
ORB = 24
ORB_ORIGIN = (12, 12)
ORB_R = 8.6

ORB_RAMPS = {
    "fairy": ["j", "g", "G", "h", "H"],
    "mermaid": ["c", "C", "l", "L", "W"],
    "sphinx": ["n", "N", "z", "Z", "Y"],
    "griffon": ["o", "t", "T", "y", "Y"],
    "medusa": ["m", "M", "f", "F", "W"],
    "hydra": ["x", "r", "R", "F", "W"],
    "gargoyle": ["1", "3", "5", "7", "T"],
    "golem": ["2", "4", "6", "h", "G"],
    "naga": ["j", "C", "l", "L", "h"],
    "kraken": ["x", "R", "t", "T", "Y"],
}


def emblem(img, which, ink):
    """The boss's mark, centred on the sphere, in one colour."""
    pts = {
        # a pair of butterfly wings
        "fairy": [(9, 9), (10, 10), (9, 10), (10, 11), (13, 9), (14, 10), (14, 9), (13, 11),
                  (11, 11), (12, 11), (11, 12), (12, 12), (11, 13), (12, 13), (9, 13), (10, 14),
                  (14, 13), (13, 14)],
        # a fish tail rising out of a wave
        "mermaid": [(11, 8), (12, 8), (11, 9), (12, 9), (11, 10), (12, 10), (10, 11), (13, 11),
                    (9, 12), (14, 12), (8, 12), (15, 12), (8, 14), (9, 15), (10, 14), (11, 15),
                    (12, 14), (13, 15), (14, 14), (15, 15)],
        # the watching eye
        "sphinx": [(8, 11), (9, 10), (10, 10), (11, 9), (12, 9), (13, 10), (14, 10), (15, 11),
                   (9, 12), (10, 13), (11, 13), (12, 13), (13, 13), (14, 12), (11, 11), (12, 11),
                   (12, 12), (11, 12), (12, 14), (12, 15), (13, 16)],
        # a feather
        "griffon": [(14, 7), (13, 8), (14, 8), (12, 9), (13, 9), (14, 9), (11, 10), (12, 10),
                    (13, 10), (10, 11), (11, 11), (12, 11), (10, 12), (11, 12), (9, 13), (10, 13),
                    (9, 14), (8, 15), (8, 16)],
        # a coiled snake
        "medusa": [(13, 7), (14, 7), (12, 8), (15, 8), (12, 9), (11, 10), (10, 11), (10, 12),
                   (11, 13), (12, 13), (13, 14), (13, 15), (12, 16), (11, 16), (10, 15),
                   (14, 7), (15, 7)],
        # three necks from one body
        "hydra": [(8, 8), (12, 7), (15, 8), (8, 9), (11, 8), (15, 9), (9, 10), (11, 9), (14, 10),
                  (9, 11), (11, 10), (14, 11), (10, 12), (11, 11), (13, 12), (10, 13), (11, 13),
                  (12, 13), (13, 13), (10, 14), (11, 14), (12, 14), (13, 14)],
        # a spread bat wing
        "gargoyle": [(7, 9), (8, 9), (9, 10), (10, 10), (11, 11), (12, 11), (13, 10), (14, 10),
                     (15, 9), (16, 9), (8, 10), (8, 11), (10, 12), (12, 12), (14, 11), (15, 12),
                     (16, 10), (11, 12), (13, 12)],
        # a rune: a ring round a bar
        "golem": [(10, 8), (11, 8), (12, 8), (13, 8), (9, 9), (14, 9), (9, 10), (14, 10),
                  (9, 11), (14, 11), (9, 12), (14, 12), (10, 13), (11, 13), (12, 13), (13, 13),
                  (11, 10), (12, 10), (11, 11), (12, 11), (11, 14), (12, 14), (11, 15), (12, 15)],
        # a serpent's S rising to its head
        "naga": [(13, 7), (14, 7), (12, 8), (15, 8), (14, 9), (11, 9), (10, 10), (10, 11),
                 (11, 12), (12, 12), (13, 13), (14, 14), (13, 15), (12, 15), (11, 16), (10, 16)],
        # an arm curling round an eye
        "kraken": [(10, 8), (11, 8), (12, 8), (9, 9), (13, 9), (9, 10), (11, 10), (13, 10),
                   (9, 11), (13, 11), (10, 12), (11, 12), (12, 12), (14, 12), (15, 13), (15, 14),
                   (14, 15), (13, 15), (8, 13), (8, 14), (9, 15)],
    }[which]
    for x, y in pts:
        A.put(img, x, y, ink)


def orb_frame(which, second):
    img = A.canvas(ORB, ORB)
    ramp = ORB_RAMPS[which]
    shade_disc(img, 12, 12, ORB_R, ramp[:4])
    emblem(img, which, "k" if which in ("sphinx", "griffon") else ramp[4])
    if second:
        # a gold band round the middle, studded
        for x in range(4, 21):
            d = abs(x + 0.5 - 12) / ORB_R
            if d < 0.97:
                yy = 17 + int(round(1.2 * (1 - d * d)))
                A.put(img, x, yy, "z")
                A.put(img, x, yy + 1, "n")
                if x % 3 == 0:
                    A.put(img, x, yy, "Z")
    # the glass's highlights: a hard glint and a rim of reflected light
    A.put(img, 8, 7, "W")
    A.put(img, 9, 7, "W")
    A.put(img, 8, 8, "W")
    A.put(img, 10, 6, ramp[3])
    A.put(img, 15, 18, ramp[3])
    A.put(img, 16, 17, ramp[3])
    return A.outline(img)


ORB_ORDER = ["fairy", "mermaid", "sphinx", "griffon", "medusa", "hydra", "gargoyle", "golem", "naga",
             "kraken"]


def orb_frames():
    frames = []
    for which in ORB_ORDER:
        frames.append(orb_frame(which, False))
        frames.append(orb_frame(which, True))
    return frames


def orb_ring():
    """One point of a ring's trail: white, tinted by the game, soft edge."""
    img = A.canvas(5, 5)
    for y in range(5):
        for x in range(5):
            d = math.hypot(x - 2, y - 2)
            if d <= 1.0:
                img[y, x] = A.rgba("W", 255)
            elif d <= 2.3:
                img[y, x] = A.rgba("W", 120 if d < 1.9 else 50)
    return img


# [SECTION] triggers and the key -----------------------------------------------
# The triggers are never drawn in play; their art marks them where the rooms
# are laid out and gives their box: a dashed frame with a sign of what they do.
def dashed_frame(img, col):
    for i in range(C):
        if (i // 2) % 2 == 0:
            for x, y in ((i, 0), (i, C - 1), (0, i), (C - 1, i)):
                A.put(img, x, y, col)


def gun_trigger():
    img = A.canvas(C, C)
    dashed_frame(img, "R")
    # a crosshair: where the hero passes
    A.disc(img, 9.5, 9.5, 4.6, "R")
    A.disc(img, 9.5, 9.5, 3.4, "k")
    A.put(img, 9, 9, "F")
    A.put(img, 10, 10, "F")
    A.put(img, 9, 10, "F")
    A.put(img, 10, 9, "F")
    for d in range(3, 8):
        for x, y in ((9, 9 - d), (10, 9 - d), (9, 10 + d), (10, 10 + d), (9 - d, 9), (9 - d, 10),
                     (10 + d, 9), (10 + d, 10)):
            if d > 4:
                A.put(img, x, y, "R")
    return img


def gun_trigger2():
    img = A.canvas(C, C)
    dashed_frame(img, "z")
    # a small gun barrel with a spark: the guns it wakes up
    A.rect(img, 4, 8, 12, 11, "4")
    A.hline(img, 4, 12, 8, "6")
    A.rect(img, 5, 12, 7, 14, "3")
    A.put(img, 14, 9, "y")
    A.put(img, 15, 10, "Y")
    A.put(img, 14, 11, "y")
    A.put(img, 16, 8, "T")
    A.put(img, 16, 12, "T")
    return A.outline(img)


def secret_trigger():
    img = A.canvas(C, C)
    dashed_frame(img, "V")
    # a keyhole: the passage it opens
    A.disc(img, 9.5, 7.5, 3.0, "V")
    A.rect(img, 8, 9, 11, 14, "V")
    A.put(img, 9, 7, "k")
    A.put(img, 10, 7, "k")
    A.vline(img, 9, 8, 12, "k")
    A.vline(img, 10, 8, 12, "k")
    return img


def key_frame(t, n):
    img = A.canvas(C, C)
    # the bow: a gold ring with a magenta gem
    A.disc(img, 6.5, 9.5, 4.2, "z")
    A.disc(img, 6.5, 9.5, 2.2, "n")
    A.put(img, 6, 9, "f")
    A.put(img, 7, 9, "F")
    A.put(img, 6, 10, "M")
    A.put(img, 7, 10, "f")
    # the shank and the bit
    A.rect(img, 10, 9, 17, 10, "z")
    A.hline(img, 10, 17, 9, "Z")
    A.rect(img, 14, 11, 15, 13, "N")
    A.rect(img, 17, 11, 17, 12, "N")
    A.put(img, 4, 7, "Z")
    out = A.outline(img)
    # a glint runs along the key
    gx = 3 + int(round(t / max(1, n - 1) * 14))
    for dx, dy in ((0, 0), (1, -1), (-1, 1)):
        x, y = gx + dx, 9 + dy
        if A.opaque(out)[y, x] and tuple(out[y, x, :3]) != A.COLOR["k"]:
            A.put(out, x, y, "W")
    return out


# [SECTION] build ----------------------------------------------------------------
def build():
    A.write("sprSpring", [spring_frame(False), spring_frame(True)], (0, 0), SPRING_BOX, group=G,
            use="spring: 0 at rest, 1 compressed (9 frames after a rebound); red pad, brass coil")
    A.write("sprDoubleSpring", [spring_frame(False, True), spring_frame(True, True)], (0, 0),
            SPRING_BOX, group=G,
            use="spring on a wheeled carriage (core triggers move it): 0 at rest, 1 compressed; "
                "blue pad, two coils")
    A.write("sprFountain", [fountain_frame(t) for t in range(FOUNTAIN_FLOW)] + [fountain_dry()],
            (0, 0), (0, 0, 19, 19), group=G, speed=0.5,
            use="fountain: 0-5 flowing (looped), 6 dry once drunk; lion spout over a stone basin")
    A.write("sprSign", [sign()], (0, 0), (0, 0, 19, 19), group=G,
            use="sign: a wooden board on a post, lines of text scratched in")
    A.write("sprTorch", [torch_lit(t) for t in range(4)], TORCH_ORIGIN, (0, 8, 19, 27), group=G,
            speed=0.25, use="lit torch: the flame rises above its cell; stands in the torch "
                            "bracket's cup (sprDeco1 4) placed in the same cell")
    A.write("sprTorchOff", [torch_out()], TORCH_ORIGIN, (0, 8, 19, 27), group=G,
            use="torch put out by water: charred head, an ember and a curl of smoke")
    A.write("sprOrbs", orb_frames(), ORB_ORIGIN, (3, 3, 20, 20), group=G,
            use="boss orbs, 2 per boss (second form banded): 0-1 fairy, 2-3 mermaid, 4-5 sphinx, "
                "6-7 griffon, 8-9 medusa, 10-11 hydra, 12-13 gargoyle, 14-15 golem, 16-17 naga, "
                "18-19 kraken")
    A.write("sprOrbsRing", [orb_ring()], (2, 2), (0, 0, 4, 4), group=G,
            use="one point of an orb's ring trail; white, tinted and faded by the game")
    A.write("sprGunTrigger", [gun_trigger()], (0, 0), (0, 0, 19, 19), group=G,
            use="gun trigger (never drawn in play): the hero passing wakes the guns")
    A.write("sprGunTrigger2", [gun_trigger2()], (0, 0), (0, 0, 19, 19), group=G,
            use="gun settings area (never drawn in play): its box marks the guns it sets")
    A.write("sprSecretTrigger", [secret_trigger()], (0, 0), (0, 0, 19, 19), group=G,
            use="secret trigger (never drawn in play): opens the solids its box overlaps")
    n = 6
    A.write("sprCowLevelKey", [key_frame(t, n) for t in range(n)], (0, 0), (1, 4, 18, 14),
            group=G, speed=0.2, use="the secret floor's key: gold, a magenta gem, a running glint")


if __name__ == "__main__":
    build()
