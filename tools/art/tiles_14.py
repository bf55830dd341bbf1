"""Tile set of the secret floor "???": a pasture off the tower's map, under
a strange sky. Banks of turf, the grass starred with little flowers and
the dark earth under it full of pebbles and roots; one-way floors of
small puffy clouds with a pink underside; and behind everything a dusky
violet sky where the tower hangs upside down among swirling stars, ringed
planets and drifting sheep-shaped clouds. Its furniture is a dream of a
farm: a giant toadstool, a haystack, a fence, wild flowers, a milk churn,
a glowing bellflower, a signpost of question marks, a sleeping sheep, a
piece of rainbow and a grinning moon.

The same conventions as tiles.py and tiles_8.py: walls sprWall14 are 16
frames indexed by the neighbour mask (1 up, 2 right, 4 down, 8 left),
outlined only on open sides, their fields repeating every 20 px so any
frames join; the one-way floor sprFloor14 is 0 left end, 1 middle, 2 right
end, 3 single, the walkable top in rows 1..5; the back sprBack14 is frame 0
everywhere and the variants scattered, each whole in its cell; decorations
sprDeco14 are one cell a frame, tall pieces the top frame over the next one.
"""
import math

import zkart as A
from tiles_3_4 import edges
from tiles_6_7 import frame_ends, walk_top

C = 20
UP, RIGHT, DOWN, LEFT = 1, 2, 4, 8


# [SECTION] walls, floors and back --------------------------------------------
def earth_field(seed):
    """Dark earth: soft clods scattered at random, each shadowed below and
    lit on top, a few pebbles of blue stone with a lit top, a thread of
    root. Nothing in it lines up from cell to cell, so a bank of earth
    reads as one mass and not as tiles."""
    rnd = A.rng(seed)
    img = A.canvas(C, C)
    A.rect(img, 0, 0, 19, 19, "O")
    for _ in range(4):
        cx = float(rnd.integers(0, 20))
        cy = float(rnd.integers(0, 20))
        r = 0.9 + float(rnd.random()) * 1.4
        for y in range(C):
            for x in range(C):
                # the clods wrap round the cell so none is cut at its edge
                dx = min(abs(x - cx), 20 - abs(x - cx))
                dy = min(abs(y - cy), 20 - abs(y - cy))
                d = math.hypot(dx, dy)
                if d <= r:
                    A.put(img, x, y, "o")
                elif d <= r + 1 and 10 < ((y - cy) % 20) and dx < 1:
                    A.put(img, x, y, "w")
    for _ in range(2):
        x = int(rnd.integers(2, 17))
        y = int(rnd.integers(3, 17))
        A.rect(img, x, y, x + 1, y + 1, "3")
        A.put(img, x, y, "5")
        A.put(img, x + 1, y + 1, "2")
    x = int(rnd.integers(3, 15))
    for y in range(int(rnd.integers(2, 8)), 18):
        if (y + x) % 4 == 0:
            x += 1 if rnd.random() < 0.5 else -1
        A.put(img, x % C, y, "t" if y % 3 else "w")
    return img


def grass_top(img, seed):
    """The turf's lit grass over an open top: a bright blade line, the green
    falling into the earth in uneven tufts, a few flowers in it."""
    rnd = A.rng(seed)
    A.hline(img, 0, 19, 1, "h")
    A.hline(img, 0, 19, 2, "G")
    A.hline(img, 0, 19, 3, "G")
    A.hline(img, 0, 19, 4, "g")
    for x in range(C):
        # tufts hang 1 to 3 px into the earth, the same at both ends of the cell
        depth = (1, 2, 1, 3, 2, 1, 2, 3, 1, 2)[x % 10]
        for y in range(5, 5 + depth):
            A.put(img, x, y, "g" if y < 4 + depth else "j")
    for x in range(0, 20, 5):
        A.put(img, x + 2, 2, "h")
    flowers = ("F", "Z", "b", "l")
    for _ in range(2):
        x = int(rnd.integers(1, 19))
        A.put(img, x, 1, flowers[int(rnd.integers(0, len(flowers)))])
        A.put(img, x, 2, "g")


def wall14():
    """Banks of turf: the grass on every open top, the earth below."""
    frames = []
    for mask in range(16):
        img = earth_field(1401 + mask)
        if not mask & UP:
            grass_top(img, 1451 + mask)
        # the outlines go on last, over the grass's tufts at the sides
        edges(img, mask, [None] * 4, "w", "o", "k", "o")
        if not mask & DOWN:
            # roots trailing out of the underside
            for x in (4, 13):
                A.put(img, x, 17, "w")
        frames.append(img)
    return frames


def floor14():
    """A little cloud to stand on: bone white on top, puffs under it shaded
    pink and violet, rounded at its ends."""
    frames = []
    for kind in ("left", "mid", "right", "single"):
        left, right = frame_ends(kind)
        img = A.canvas(C, C)
        for x in range(C):
            top = walk_top(x, left, right)
            bottom = 5 if not ((left and x < 2) or (right and x > 17)) else 4
            for y in range(top, bottom + 1):
                if y == top:
                    c = "W"
                elif y == bottom:
                    c = "s"
                else:
                    c = "b"
                A.put(img, x, y, c)
        # puffs under the cloud, one every 10 px (two on a single cloud)
        centres = []
        if kind == "single":
            centres = [6.0, 13.5]
        else:
            for cx in (5.0, 15.0):
                if (left and cx < 6) or (right and cx > 14):
                    cx = 7.0 if cx < 10 else 12.5
                centres.append(cx)
        for cx in centres:
            for y in range(5, 11):
                for x in range(C):
                    d = math.hypot((x + 0.5 - cx) / 1.3, y + 0.5 - 5.5)
                    if d <= 4.0:
                        A.put(img, x, y, "V" if d > 2.6 or y > 7 else "F")
        for x in range(C):
            if img[5, x, 3] and tuple(img[5, x, :3]) == A.COLOR["s"]:
                pass
        for x in range(2, 18, 6):
            if img[2, x, 3]:
                A.put(img, x, 2, "W")
        frames.append(A.outline(img))
    return frames


def sky(seed=0):
    """Frame 0 of the back: the dusky violet sky, with a faint weave of
    darker threads and one dim fleck."""
    img = A.canvas(C, C)
    A.rect(img, 0, 0, 19, 19, "q")
    for y in range(C):
        for x in range(C):
            if (x + 2 * y) % 10 == 0 and (x // 5 + y // 5) % 2 == 0:
                A.put(img, x, y, "p")
    A.put(img, (7 + seed * 5) % 18 + 1, (13 + seed * 7) % 18 + 1, "v")
    return img


def back14():
    """0 sky, 1 a swirling pink star, 2 a small ringed planet, 3 a cloud like
    a sheep, 4 a twinkle of three stars, 5 a falling star, 6 the tower
    hanging upside down, 7 a lone twinkle, 8 a wisp of cloud. Nine frames:
    the tile layer's scatter over fewer leans on one variant in the secret
    floor's rooms, and over nine it spreads them evenly, so no one picture
    repeats across the sky; the quiet ones keep the striking ones rare."""
    out = [sky()]
    v = sky(1)
    for k in range(10):
        a = k * 0.8
        r = 1 + k * 0.45
        A.put(v, int(round(10 + r * math.cos(a))), int(round(10 + r * math.sin(a))),
              "F" if k < 5 else "V")
    A.put(v, 10, 10, "W")
    out.append(v)
    v = sky(2)
    A.disc(v, 10.0, 10.0, 3.2, "n")
    A.disc(v, 9.5, 9.5, 2.0, "N")
    A.put(v, 9, 9, "z")
    for x in range(3, 17):
        y = int(round(10 + (x - 10) * 0.35))
        if not (7 <= x <= 12 and y < 10):
            A.put(v, x, y + 1, "V")
    out.append(v)
    v = sky(3)
    for (cx, cy, r) in ((8.0, 10.0, 3.0), (12.0, 9.5, 3.3), (10.0, 12.0, 2.8)):
        A.disc(v, cx, cy, r, "v")
    A.disc(v, 9.5, 9.0, 2.2, "V")
    A.rect(v, 14, 9, 16, 11, "v")
    A.put(v, 15, 9, "k")
    for x in (8, 12):
        A.vline(v, x, 14, 15, "v")
    out.append(v)
    v = sky(4)
    for (x, y, c) in ((5, 5, "F"), (13, 8, "W"), (8, 14, "l")):
        A.put(v, x, y, c)
        for (dx, dy) in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            A.put(v, x + dx, y + dy, "V")
    out.append(v)
    v = sky(5)
    # a falling star, its trail fading behind it up to the left
    for k, c in enumerate(("W", "F", "V", "V", "v", "v")):
        A.put(v, 14 - k * 2, 6 + k, c)
        if k < 3:
            A.put(v, 13 - k * 2, 6 + k, c if k else "F")
    out.append(v)
    v = sky(6)
    # the tower, upside down: its roof points into the ground far below
    for y in range(2, 19):
        w = 3 if y < 12 else [4, 4, 3, 3, 2, 1, 0][y - 12]
        A.hline(v, 10 - w, 9 + w, y, "p" if y < 12 else "v")
    A.hline(v, 6, 13, 2, "p")
    for x in (6, 8, 11, 13):
        A.put(v, x, 1, "p")
    A.put(v, 9, 6, "N")
    A.put(v, 10, 9, "N")
    out.append(v)
    v = sky(7)
    A.put(v, 11, 8, "F")
    for (dx, dy) in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        A.put(v, 11 + dx, 8 + dy, "v")
    out.append(v)
    v = sky(8)
    A.hline(v, 3, 11, 12, "v")
    A.hline(v, 7, 16, 11, "v")
    A.hline(v, 9, 13, 10, "V")
    out.append(v)
    return out


def wall_piece14():
    """The pasture's breakable block: a clod of turf cracked apart."""
    img = earth_field(1421)
    grass_top(img, 1422)
    crack = [(8, 5), (8, 6), (9, 7), (9, 8), (10, 9), (9, 10), (9, 11), (10, 12), (11, 13),
             (11, 14), (12, 15), (12, 16), (13, 17), (10, 9), (11, 9), (12, 8), (13, 8), (14, 7),
             (8, 11), (7, 12), (6, 13), (5, 13)]
    for (x, y) in crack:
        A.put(img, x, y, "k")
    A.put(img, 8, 4, "j")
    img[0, :] = A.rgba("k")
    img[19, :] = A.rgba("k")
    img[:, 0] = A.rgba("k")
    img[:, 19] = A.rgba("k")
    img[0, 0] = img[0, 19] = img[19, 0] = img[19, 19] = 0
    return img


def floor_piece14():
    """A rain cloud: grey and torn in the middle, drops falling from it."""
    img = A.canvas(C, C)
    for x in range(C):
        if 8 <= x <= 10:
            continue
        for y in range(1, 6):
            A.put(img, x, y, "6" if y == 1 else ("5" if y < 5 else "4"))
    for cx in (4.5, 15.0):
        A.disc(img, cx, 6.0, 3.2, "4")
    img[5:10, 8:11] = 0
    out = A.outline(img)
    for (x, y) in ((3, 12), (7, 15), (13, 13), (16, 17), (10, 18)):
        A.put(out, x, y, "l")
        A.put(out, x, y + 1, "C")
    return out


# [SECTION] decorations -------------------------------------------------------
def toadstool():
    """A giant toadstool: the red cap with white spots in the top cell, the
    pale stem with its frill and a tuft of grass at its foot below."""
    t = A.canvas(C, C)
    b = A.canvas(C, C)
    for y in range(C):
        for x in range(C):
            d = math.hypot((x + 0.5 - 10) / 9.5, (y + 0.5 - 17) / 11)
            if d <= 1 and y <= 16:
                A.put(t, x, y, "R" if d < 0.8 or y > 14 else "r")
    A.hline(t, 1, 18, 16, "x")
    for (x, y, r) in ((6, 8, 1.5), (12, 6, 1.8), (15, 11, 1.2), (4, 13, 1.0), (10, 12, 1.3)):
        A.disc(t, x, y, r, "b")
    A.put(t, 8, 4, "F")
    A.rect(t, 7, 17, 12, 19, "s")
    A.vline(t, 7, 17, 19, "b")
    A.rect(b, 7, 0, 12, 15, "s")
    A.vline(b, 7, 0, 15, "b")
    A.vline(b, 12, 0, 15, "d")
    A.rect(b, 5, 3, 14, 4, "b")
    A.hline(b, 5, 14, 5, "s")
    A.rect(b, 6, 16, 13, 19, "s")
    A.hline(b, 6, 13, 19, "d")
    for x in (3, 4, 14, 16):
        A.vline(b, x, 16 + (x % 2), 19, "G")
    return A.outline(t), A.outline(b)


def haystack():
    """A round haystack, gold straw with a few loose stalks."""
    img = A.canvas(C, C)
    for y in range(C):
        for x in range(C):
            d = math.hypot((x + 0.5 - 10) / 8.5, (y + 0.5 - 19.5) / 15)
            if d <= 1:
                A.put(img, x, y, "z" if (x + y // 2) % 4 else "N")
    for (x0, y0, x1, y1) in ((5, 10, 8, 15), (11, 8, 13, 14), (14, 12, 16, 17), (8, 14, 10, 19)):
        A.line(img, x0, y0, x1, y1, "N")
    A.line(img, 9, 6, 11, 9, "Z")
    A.line(img, 3, 17, 6, 14, "Z")
    A.line(img, 16, 7, 18, 5, "z")
    return A.outline(img)


def fence():
    """A length of wooden fence: two posts and two rails, moss at the foot."""
    img = A.canvas(C, C)
    for x in (2, 15):
        A.rect(img, x, 5, x + 2, 19, "O")
        A.vline(img, x, 5, 19, "w")
        A.put(img, x + 1, 4, "O")
    A.rect(img, 0, 8, 19, 9, "w")
    A.hline(img, 0, 19, 9, "O")
    A.rect(img, 0, 14, 19, 15, "w")
    A.hline(img, 0, 19, 15, "O")
    for x in (6, 11):
        A.put(img, x, 8, "t")
    for x in (1, 5, 13, 18):
        A.vline(img, x, 17, 19, "G")
    return A.outline(img)


def wild_flowers():
    """A clump of wild flowers of four colours among tall blades of grass."""
    img = A.canvas(C, C)
    for (x, top) in ((3, 12), (5, 9), (7, 13), (9, 7), (11, 11), (13, 8), (15, 12), (17, 10)):
        A.vline(img, x, top, 19, "g")
    for (x, y, c, hi) in ((5, 8, "F", "W"), (9, 6, "Z", "Y"), (13, 7, "l", "L"), (17, 9, "F", "W"),
                          (3, 11, "b", "W")):
        for (dx, dy) in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            A.put(img, x + dx, y + dy, c)
        A.put(img, x, y, hi)
    A.hline(img, 2, 18, 19, "G")
    return A.outline(img)


def milk_churn():
    """A tin milk churn with its lid and two handles."""
    img = A.canvas(C, C)
    A.rect(img, 7, 3, 12, 4, "6")
    A.hline(img, 7, 12, 3, "7")
    A.rect(img, 8, 5, 11, 7, "5")
    for y in range(8, 20):
        w = 3 if y < 10 else 4
        A.hline(img, 10 - w, 9 + w, y, "5")
        A.put(img, 10 - w, y, "6")
        A.put(img, 9 + w, y, "4")
    A.vline(img, 7, 10, 18, "7")
    A.hline(img, 6, 13, 12, "4")
    A.hline(img, 6, 13, 17, "4")
    A.rect(img, 4, 9, 4, 11, "4")
    A.rect(img, 15, 9, 15, 11, "4")
    return A.outline(img)


def bellflower():
    """A glowing bellflower hanging from its vine, a warm light in its bell."""
    img = A.canvas(C, C)
    for y in range(0, 8):
        A.put(img, 10 + (1 if y in (2, 3, 6) else 0), y, "g")
    A.put(img, 12, 3, "G")
    A.put(img, 13, 2, "G")
    A.put(img, 12, 2, "g")
    for y in range(8, 17):
        w = 2 + (y - 8) // 2
        A.hline(img, 10 - w, 9 + w, y, "V")
        A.put(img, 10 - w, y, "v")
    for x in range(4, 16, 2):
        A.put(img, x, 17, "V")
    A.rect(img, 8, 13, 11, 16, "y")
    A.rect(img, 9, 14, 10, 17, "Y")
    A.put(img, 9, 18, "Z")
    return A.outline(img)


def signpost():
    """A crooked signpost with two boards, each lettered with a question
    mark: the way to nowhere on the tower's map."""
    img = A.canvas(C, C)
    A.rect(img, 9, 3, 10, 19, "O")
    A.vline(img, 9, 3, 19, "w")
    A.rect(img, 1, 2, 12, 8, "w")
    A.hline(img, 1, 12, 8, "O")
    A.put(img, 0, 5, "w")
    A.rect(img, 7, 10, 18, 16, "w")
    A.hline(img, 7, 18, 16, "O")
    A.put(img, 19, 13, "w")
    qmark = [".xx.", "x..x", "..x.", "....", "..x."]
    for ox, oy in ((4, 3), (11, 11)):
        for j, row in enumerate(qmark):
            for i, ch in enumerate(row):
                if ch == "x":
                    A.put(img, ox + i, oy + j, "o")
    return A.outline(img)


def sheep():
    """A sheep asleep in the grass: a cloud of white wool, its black face
    tucked in on the left with an ear, its eye shut, and a little Z rising."""
    img = A.canvas(C, C)
    for (cx, cy, r) in ((9.0, 12.5, 3.6), (13.0, 11.5, 3.8), (10.5, 15.0, 3.6), (15.0, 15.0, 3.2),
                        (6.5, 15.5, 3.0)):
        A.disc(img, cx, cy, r, "s")
    for (cx, cy, r) in ((9.0, 11.5, 2.4), (13.0, 10.5, 2.6), (6.5, 14.5, 1.6)):
        A.disc(img, cx, cy, r, "b")
    A.put(img, 12, 9, "W")
    # the face and the ear
    A.rect(img, 1, 14, 4, 18, "1")
    A.rect(img, 2, 13, 4, 13, "1")
    A.put(img, 0, 15, "1")
    A.put(img, 5, 13, "F")
    A.hline(img, 2, 3, 16, "d")
    A.put(img, 1, 18, "q")
    A.hline(img, 1, 18, 19, "g")
    for (x, y) in ((14, 2), (15, 2), (16, 2), (15, 3), (14, 4), (15, 4), (16, 4)):
        A.put(img, x, y, "W")
    return A.outline(img)


def rainbow():
    """A piece of rainbow in the sky, the arc's bands wine, gold, green and
    blue."""
    img = A.canvas(C, C)
    for y in range(C):
        for x in range(C):
            d = math.hypot(x + 0.5 - 10, y + 0.5 - 19)
            for r0, c in ((13.5, "R"), (11.5, "z"), (9.5, "G"), (7.5, "l")):
                if r0 - 2 < d <= r0:
                    A.put(img, x, y, c)
                    break
    return img


def grinning_moon():
    """A crescent moon with a sleepy eye and a grin."""
    img = A.canvas(C, C)
    for y in range(C):
        for x in range(C):
            d1 = math.hypot(x + 0.5 - 10, y + 0.5 - 10)
            d2 = math.hypot(x + 0.5 - 13.5, y + 0.5 - 8)
            if d1 <= 8 and d2 > 6.5:
                A.put(img, x, y, "Z" if d1 < 6.5 else "z")
    A.hline(img, 5, 6, 8, "n")
    A.put(img, 6, 13, "n")
    A.put(img, 7, 14, "n")
    A.put(img, 8, 14, "n")
    A.put(img, 5, 10, "F")
    return A.outline(img)


def bracket14():
    """A torch holder of the pasture: a wooden cup on a bent branch, a leaf
    on it, where sprTorch stands (the flame is the torch's)."""
    img = A.canvas(C, C)
    A.rect(img, 7, 6, 12, 9, "w")
    A.hline(img, 7, 12, 6, "t")
    A.hline(img, 8, 11, 9, "O")
    A.line(img, 10, 10, 12, 13, "O")
    A.line(img, 11, 10, 13, 13, "w")
    A.vline(img, 12, 14, 18, "O")
    A.vline(img, 13, 14, 18, "o")
    A.put(img, 14, 15, "g")
    A.put(img, 15, 14, "G")
    A.put(img, 15, 15, "g")
    return A.outline(img)


def deco14():
    tt, tb = toadstool()
    return [tt, tb, haystack(), fence(), wild_flowers(), milk_churn(), bellflower(), signpost(),
            bracket14(), sheep(), rainbow(), grinning_moon()]


def build():
    g = "tiles"
    A.write("sprWall14", wall14(), (0, 0), (0, 0, 19, 19), group=g,
            use="secret floor walls (turf banks: grass over dark earth); frame = neighbour mask "
                "(1 up, 2 right, 4 down, 8 left)")
    A.write("sprFloor14", floor14(), (0, 0), (0, 0, 19, 6), group=g,
            use="secret floor one-way floor (a puffy cloud): 0 left end, 1 middle, 2 right end, "
                "3 single")
    A.write("sprBack14", back14(), (0, 0), (0, 0, 19, 19), group=g,
            use="secret floor back (a strange violet sky): 0 sky, 1 swirling star, 2 ringed "
                "planet, 3 sheep cloud, 4 three stars, 5 falling star, 6 the tower upside down, "
                "7 lone twinkle, 8 cloud wisp")
    A.write("sprDeco14", deco14(), (0, 0), (0, 0, 19, 19), group=g,
            use="secret floor decorations: 0-1 toadstool, 2 haystack, 3 fence, 4 wild flowers, "
                "5 milk churn, 6 bellflower (hangs), 7 signpost, 8 torch holder, 9 sleeping "
                "sheep, 10 rainbow (in the sky), 11 grinning moon (in the sky)")
    A.write("sprBreakableWall14", [wall_piece14()], (0, 0), (0, 0, 19, 19), group=g,
            use="breakable block (secret floor): a clod of turf cracked apart")
    A.write("sprBreakableFloor14", [floor_piece14()], (0, 0), (0, 0, 19, 19), group=g,
            use="breakable floor (secret floor): a rain cloud torn in the middle")


if __name__ == "__main__":
    build()
