"""Tile set of floor 8, the high wizards' quarters: carved dark wood
panelling with gilt mouldings, polished shelves hung with gold fringe,
violet drapes sewn with stars, and the furniture of a magus's rooms
(bookshelves, a canopied bed, crystal balls, sigils, portraits).

The same conventions as tiles.py and tiles_3_4.py: walls sprWall8 are 16
frames indexed by the neighbour mask (1 up, 2 right, 4 down, 8 left),
outlined only on open sides, and their fields repeat every 20 px so any
frames join; the one-way floor sprFloor8 is 0 left end, 1 middle, 2 right
end, 3 single, the walkable top in rows 1..5; the back wall sprBack8 is dark
and quiet, frame 0 everywhere and the variants scattered, each a whole piece
in its cell; decorations sprDeco8 are one cell a frame, tall pieces the top
frame over the next one.
"""
import math

import zkart as A
from tiles_3_4 import edges

C = 20
UP, RIGHT, DOWN, LEFT = 1, 2, 4, 8


# [SECTION] walls, floors and back --------------------------------------------
def panel_field(seed):
    """One raised panel of dark carved wood per cell: the stiles and rails
    round it (so neighbouring cells read as one run of panelling), the
    panel sunk in shadow at its top and left and catching light at its
    bottom and right, and a small gilt lozenge at its heart."""
    rnd = A.rng(seed)
    img = A.canvas(C, C)
    A.rect(img, 0, 0, 19, 19, "O")
    # the frame's grain: short darker streaks along the stiles and rails
    for _ in range(7):
        x = int(rnd.integers(0, 20))
        y = int(rnd.integers(0, 20))
        if 3 <= x <= 16 and 3 <= y <= 16:
            continue
        A.put(img, x, y, "o")
    # joints between the frames of neighbouring cells
    A.vline(img, 0, 0, 19, "o")
    A.hline(img, 0, 19, 0, "o")
    # the panel
    A.rect(img, 4, 4, 15, 15, "o")
    A.hline(img, 3, 16, 3, "k")
    A.vline(img, 3, 3, 16, "k")
    A.hline(img, 4, 16, 16, "w")
    A.vline(img, 16, 4, 16, "w")
    # the panel's raised field, a shade lighter inside its sunken margin
    A.rect(img, 6, 6, 13, 13, "O")
    A.hline(img, 6, 13, 6, "w")
    A.vline(img, 6, 6, 13, "w")
    # the lozenge: gold on a dark ground
    for (dx, dy, c) in ((0, -2, "n"), (-1, -1, "n"), (1, -1, "N"), (-2, 0, "n"), (0, 0, "z"),
                        (2, 0, "N"), (-1, 1, "n"), (1, 1, "n"), (0, 2, "n"), (0, -1, "N"),
                        (-1, 0, "N"), (1, 0, "N"), (0, 1, "N")):
        A.put(img, 10 + dx, 10 + dy, c)
    # a little grain on the panel itself
    for _ in range(3):
        x = int(rnd.integers(5, 15))
        y = int(rnd.integers(5, 15))
        if abs(x - 10) + abs(y - 10) > 3 and 7 <= x <= 13 and 7 <= y <= 13:
            A.put(img, x, y, "o")
    return img


def wall8():
    """Carved panelling of dark wood; an open top gets a gilt moulding over a
    dark bead, glinting where the candles catch it."""
    frames = []
    for mask in range(16):
        img = panel_field(801 + mask)
        if not mask & UP:
            for y, c in ((1, "z"), (2, "N"), (3, "n"), (4, "o")):
                A.hline(img, 0, 19, y, c)
            for x in range(20):
                if x % 6 == 2:
                    A.put(img, x, 1, "Z")
                if x % 4 == 0:
                    A.put(img, x, 3, "N")
        # the outlines go on last, so the moulding never breaks an open side
        edges(img, mask, [None] * 4, "w", "o", "k", "o")
        frames.append(img)
    return frames


def floor8():
    """A polished shelf of dark wood with a gilt inlay along its face, carried
    on carved corbels, a short gold fringe hanging from its underside."""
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
                    c = "w"
                elif y == bottom:
                    c = "o"
                elif y == 3:
                    c = "N" if x % 4 else "z"
                else:
                    c = "O"
                A.put(img, x, y, c)
        for x in range(C):
            if x % 7 == 3 and not ((left and x < 4) or (right and x > 15)):
                A.put(img, x, 1, "T")
        # the fringe: gold threads of two lengths under the shelf
        x0 = 5 if left else 0
        x1 = 14 if right else 19
        for x in range(x0, x1 + 1):
            if x % 2 == 0:
                length = 2 if (x // 2) % 2 else 3
                for y in range(6, 6 + length):
                    A.put(img, x, y, "N" if y < 6 + length - 1 else "z")
        # carved corbels under the ends
        for bx, d in (([2], 1) if left else ([], 1)), (([15], -1) if right else ([], -1)):
            for b in bx:
                for k in range(6):
                    w = 3 - k // 2
                    for i in range(w):
                        xx = b + i if d > 0 else b + 2 - i
                        A.put(img, xx, 6 + k, "O" if i < w - 1 else "o")
                A.put(img, b + (0 if d > 0 else 2), 6, "w")
                A.put(img, b + 1, 9, "n")
        frames.append(A.outline(img))
    return frames


def drape(seed=0):
    """Frame 0 of the back: a deep violet drape, its folds falling straight
    down, sewn with small dim gold stars on a staggered lattice."""
    img = A.canvas(C, C)
    A.rect(img, 0, 0, 19, 19, "p")
    # folds: a lit ridge and a shadowed hollow every 10 px
    for x0 in (0, 10):
        A.vline(img, x0 + 3, 0, 19, "q")
        A.vline(img, x0 + 8, 0, 19, "1")
    for (sx, sy) in ((5, 4), (15, 14)):
        A.put(img, sx, sy, "n")
        for (dx, dy) in ((0, -1), (-1, 0), (1, 0), (0, 1)):
            A.put(img, sx + dx, sy + dy, "x")
        A.put(img, sx, sy, "n")
    return img


def back8():
    """0 drape, 1 a large embroidered star, 2 a crescent moon in violet
    thread, 3 a seam with gold stitches, 4 a faint sigil woven into the cloth."""
    out = [drape()]
    v = drape()
    for (dx, dy) in ((0, -3), (0, 3), (-3, 0), (3, 0), (0, -2), (0, 2), (-2, 0), (2, 0)):
        A.put(v, 10 + dx, 10 + dy, "n")
    for (dx, dy) in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
        A.put(v, 10 + dx, 10 + dy, "n")
    A.put(v, 10, 10, "n")
    A.put(v, 10, 9, "n")
    out.append(v)
    v = drape()
    for y in range(C):
        for x in range(C):
            d1 = math.hypot(x + 0.5 - 10, y + 0.5 - 10)
            d2 = math.hypot(x + 0.5 - 12.5, y + 0.5 - 8.5)
            if d1 <= 5 and d2 > 4.2:
                A.put(v, x, y, "v" if d1 > 3.5 or x < 8 else "q")
    A.put(v, 15, 14, "n")
    out.append(v)
    v = drape()
    # a seam where two widths of the drape are sewn together, a row of
    # small gold stitches down it
    A.vline(v, 9, 0, 19, "k")
    A.vline(v, 10, 0, 19, "q")
    for y in range(1, 20, 4):
        A.put(v, 10, y, "n")
    out.append(v)
    v = drape()
    for y in range(C):
        for x in range(C):
            d = math.hypot(x + 0.5 - 10, y + 0.5 - 10)
            if 5.3 <= d <= 6.2:
                A.put(v, x, y, "q")
    for k in range(3):
        a = math.radians(90 + 120 * k)
        b = math.radians(90 + 120 * (k + 1))
        A.line(v, int(round(10 + 5 * math.cos(a))), int(round(10 - 5 * math.sin(a))),
               int(round(10 + 5 * math.cos(b))), int(round(10 - 5 * math.sin(b))), "q")
    A.put(v, 10, 10, "v")
    out.append(v)
    return out


def wall_piece8():
    """The quarters' breakable block: a panel split along its grain, its gilt
    lozenge knocked askew."""
    img = panel_field(811)
    crack = [(5, 1), (6, 2), (6, 3), (7, 4), (8, 5), (8, 6), (9, 7), (9, 8), (10, 9), (11, 10),
             (11, 11), (12, 12), (13, 13), (13, 14), (14, 15), (15, 16), (15, 17), (16, 18),
             (9, 12), (7, 13), (6, 14), (5, 15), (4, 17), (15, 4), (14, 5), (13, 6)]
    for (x, y) in crack:
        A.put(img, x, y, "k")
    for (x, y) in crack[::3]:
        A.put(img, x + 1, y, "w")
    A.put(img, 11, 9, "z")
    A.put(img, 12, 10, "N")
    for (x, y) in [(17, 1), (18, 1), (18, 2), (1, 17), (1, 18), (2, 18)]:
        A.put(img, x, y, "o")
    img[0, :] = A.rgba("k")
    img[19, :] = A.rgba("k")
    img[:, 0] = A.rgba("k")
    img[:, 19] = A.rgba("k")
    A.hline(img, 1, 18, 1, "w")
    img[0, 0] = img[0, 19] = img[19, 0] = img[19, 19] = 0
    return img


def floor_piece8():
    """A shelf plank split through, its two halves sagging, its fringe torn:
    a floor that will not hold."""
    img = A.canvas(C, C)
    for x in range(C):
        sag = 0 if x < 5 else (1 if x < 9 else 0) if x < 10 else (2 if x < 14 else 1)
        y0 = 1 + sag
        A.put(img, x, y0 - 1, "k")
        A.put(img, x, y0, "w")
        A.put(img, x, y0 + 1, "O")
        A.put(img, x, y0 + 2, "N" if x % 4 else "z")
        A.put(img, x, y0 + 3, "O")
        A.put(img, x, y0 + 4, "o")
        A.put(img, x, y0 + 5, "k")
    # the split
    for y in range(0, 9):
        A.put(img, 9, y, "k")
        A.put(img, 10, y, "k" if y % 2 else 0) if False else A.put(img, 10, y, "k")
    img[0:9, 10] = 0
    # what is left of the fringe
    for x in (1, 3, 13, 17):
        A.vline(img, x, 7, 8 + (x % 3), "N")
    A.put(img, 6, 9, "n")
    A.put(img, 15, 12, "n")
    return A.outline(img)


# [SECTION] decorations -------------------------------------------------------
def bookshelf():
    """A tall bookcase of dark wood: a gilt cornice and two shelves of books
    in the top cell, a third shelf and the plinth in the cell below."""
    t = A.canvas(C, C)
    b = A.canvas(C, C)
    spines = ["R", "C", "g", "V", "N", "r", "l", "q", "z", "R", "c", "G", "v", "n", "R", "C"]
    heights = [6, 5, 6, 4, 6, 5, 5, 6, 4, 6, 5, 6, 5, 4, 6, 5]

    def books(img, base, seed):
        rnd = A.rng(seed)
        x = 2
        k = int(rnd.integers(0, 16))
        while x < 18:
            w = 2 if rnd.random() < 0.7 else 1
            h = heights[k % 16]
            c = spines[k % 16]
            if rnd.random() < 0.12 and x < 16:
                # a book leaning on its neighbour
                A.line(img, x, base, x + 2, base - h + 1, c)
                A.line(img, x + 1, base, x + 3, base - h + 1, "k")
                x += 3
            else:
                A.rect(img, x, base - h + 1, min(17, x + w - 1), base, c)
                A.put(img, x, base - h + 2, "z" if c not in ("z", "N") else "b")
                x += w
            k += 1

    for img in (t, b):
        A.rect(img, 0, 0, 19, 19, "o")
        A.vline(img, 0, 0, 19, "O")
        A.vline(img, 1, 0, 19, "w")
        A.vline(img, 18, 0, 19, "O")
        A.vline(img, 19, 0, 19, "o")
    # top: cornice and two shelves
    A.rect(t, 0, 0, 19, 2, "N")
    A.hline(t, 0, 19, 0, "z")
    A.hline(t, 0, 19, 2, "n")
    for x in range(1, 19, 4):
        A.put(t, x, 1, "Z")
    books(t, 10, 7)
    A.hline(t, 1, 18, 11, "w")
    A.hline(t, 1, 18, 12, "O")
    books(t, 18, 8)
    A.hline(t, 1, 18, 19, "w")
    # bottom: one shelf and the plinth with its gilt bead
    books(b, 7, 9)
    A.hline(b, 1, 18, 8, "w")
    A.hline(b, 1, 18, 9, "O")
    A.rect(b, 2, 10, 17, 16, "O")
    A.hline(b, 2, 17, 10, "o")
    A.rect(b, 4, 12, 15, 15, "o")
    A.put(b, 9, 13, "N")
    A.put(b, 10, 13, "z")
    A.rect(b, 0, 17, 19, 19, "O")
    A.hline(b, 0, 19, 17, "N")
    A.hline(b, 0, 19, 19, "o")
    return A.outline(t), A.outline(b)


def star_lantern():
    """A brass lantern pierced with stars, hung on a short chain from the
    ceiling; a warm light inside."""
    img = A.canvas(C, C)
    for y in range(0, 5):
        A.put(img, 10, y, "N" if y % 2 == 0 else "n")
    A.rect(img, 8, 5, 12, 6, "N")
    A.hline(img, 8, 12, 5, "z")
    for y in range(7, 16):
        w = [2, 3, 4, 5, 5, 5, 4, 3, 2][y - 7]
        for x in range(10 - w, 11 + w):
            A.put(img, x, y, "n")
        A.put(img, 10 - w, y, "N")
    for (x, y) in [(10, 8), (8, 10), (12, 10), (10, 12), (7, 12), (13, 12), (10, 14), (10, 10)]:
        A.put(img, x, y, "y" if (x, y) != (10, 10) else "Y")
    A.put(img, 9, 11, "T")
    A.put(img, 11, 11, "T")
    A.rect(img, 9, 16, 11, 17, "N")
    A.put(img, 10, 18, "n")
    return A.outline(img)


def canopy():
    """A canopied bed: the canopy in the top cell (violet with a gold fringe
    and a finial on each post, the curtains drawn back), the bed below (the
    curtains falling to the posts, pillow, coverlet sewn with stars)."""
    t = A.canvas(C, C)
    b = A.canvas(C, C)
    # posts through both cells
    for img in (t, b):
        A.vline(img, 1, 0, 19, "O")
        A.vline(img, 2, 0, 19, "o")
        A.vline(img, 17, 0, 19, "O")
        A.vline(img, 18, 0, 19, "o")
    A.put(t, 1, 0, "z")
    A.put(t, 2, 0, "N")
    A.put(t, 17, 0, "z")
    A.put(t, 18, 0, "N")
    A.rect(t, 0, 1, 19, 6, "v")
    A.hline(t, 0, 19, 1, "V")
    A.hline(t, 0, 19, 6, "q")
    for x in range(0, 20, 2):
        A.put(t, x, 7, "z")
        A.put(t, x + 1, 7, "N")
        A.put(t, x, 8, "N")
    A.put(t, 7, 3, "z")
    A.put(t, 12, 4, "z")
    # curtains gathered at the posts
    for y in range(8, 20):
        w = 3 if y < 12 else (2 if y < 16 else 1)
        for x in range(3, 3 + w):
            A.put(t, x, y, "v" if x == 3 else "q")
        for x in range(17 - w, 17):
            A.put(t, x, y, "q" if x < 16 else "v")
    A.hline(t, 3, 5, 12, "N")
    A.hline(t, 14, 16, 12, "N")
    # the bed: curtains end, headboard, pillow, coverlet, frame
    A.vline(b, 3, 0, 6, "q")
    A.vline(b, 16, 0, 6, "q")
    A.rect(b, 3, 4, 6, 9, "O")
    A.hline(b, 3, 6, 4, "w")
    A.rect(b, 5, 7, 9, 9, "b")
    A.hline(b, 5, 9, 7, "W")
    A.rect(b, 3, 10, 16, 13, "v")
    A.hline(b, 3, 16, 10, "V")
    A.rect(b, 10, 7, 16, 9, "v")
    A.hline(b, 10, 16, 7, "V")
    for (x, y) in [(12, 9), (15, 11), (8, 12), (13, 12)]:
        A.put(b, x, y, "z")
    A.hline(b, 3, 16, 13, "q")
    A.rect(b, 1, 14, 18, 16, "O")
    A.hline(b, 1, 18, 14, "w")
    A.hline(b, 1, 18, 16, "o")
    for x in range(3, 17, 3):
        A.put(b, x, 15, "N")
    A.rect(b, 1, 17, 2, 19, "o")
    A.rect(b, 17, 17, 18, 19, "o")
    return A.outline(t), A.outline(b)


def sigil():
    """An arcane circle worked into the wall: two rings, a star of lines and
    runes at its points, glowing magenta in the dark."""
    img = A.canvas(C, C)
    for y in range(C):
        for x in range(C):
            d = math.hypot(x + 0.5 - 10, y + 0.5 - 10)
            if 8.2 <= d <= 9.1:
                A.put(img, x, y, "M")
            elif 6.2 <= d <= 6.9:
                A.put(img, x, y, "m")
    pts = []
    for k in range(5):
        a = math.radians(90 + 144 * k)
        pts.append((int(round(10 + 6.4 * math.cos(a))), int(round(10 - 6.4 * math.sin(a)))))
    for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
        A.line(img, x0, y0, x1, y1, "M")
    for (x, y) in pts:
        A.put(img, x, y, "F")
    A.put(img, 10, 10, "f")
    for k in range(4):
        a = math.radians(45 + 90 * k)
        A.put(img, int(round(10 + 8.6 * math.cos(a))), int(round(10 - 8.6 * math.sin(a))), "F")
    return img


def crystal_ball():
    """A crystal ball on a gilt stand with three claw feet; a violet mist and
    a glint inside."""
    img = A.canvas(C, C)
    for y in range(C):
        for x in range(C):
            d = math.hypot(x + 0.5 - 10, y + 0.5 - 8)
            if d <= 6:
                lit = math.hypot(x + 0.5 - 8, y + 0.5 - 6)
                c = "L" if lit < 1.5 else ("l" if lit < 3 else ("V" if d < 4.5 else "v"))
                A.put(img, x, y, c)
    A.put(img, 11, 9, "F")
    A.put(img, 12, 10, "V")
    A.put(img, 7, 5, "W")
    A.rect(img, 6, 14, 13, 15, "N")
    A.hline(img, 6, 13, 14, "z")
    A.rect(img, 8, 16, 11, 17, "n")
    A.put(img, 9, 16, "N")
    for x in (5, 9, 14):
        A.rect(img, x, 18, x + 1, 19, "N")
        A.put(img, x, 18, "z")
    return A.outline(img)


def portrait():
    """A wizard's portrait in a gilt frame: a grey beard under a violet hat
    with a gold star, on a dark ground."""
    img = A.canvas(C, C)
    A.rect(img, 1, 1, 18, 18, "N")
    A.hline(img, 1, 18, 1, "z")
    A.vline(img, 1, 1, 18, "z")
    A.hline(img, 1, 18, 18, "n")
    A.vline(img, 18, 1, 18, "n")
    for (x, y) in [(1, 1), (18, 1), (1, 18), (18, 18)]:
        A.put(img, x, y, "Z")
    A.rect(img, 3, 3, 16, 16, "x")
    # hat
    for y in range(3, 9):
        w = y - 3
        A.hline(img, 10 - w, 10 + w // 2, y, "v")
    A.put(img, 10, 3, "V")
    A.hline(img, 4, 15, 9, "q")
    A.put(img, 9, 6, "z")
    # face and beard
    A.rect(img, 7, 10, 12, 11, "s")
    A.put(img, 8, 10, "k")
    A.put(img, 11, 10, "k")
    for y in range(12, 17):
        w = 3 - (y - 12) // 2
        A.hline(img, 9 - w, 10 + w, y, "b" if y < 14 else "s")
    A.rect(img, 3, 14, 5, 16, "v")
    A.rect(img, 14, 14, 16, 16, "v")
    return A.outline(img)


def sconce():
    """A gilt sconce: a cup on a curled arm from a backplate, where sprTorch
    stands (the flame is the torch's)."""
    img = A.canvas(C, C)
    A.rect(img, 8, 12, 11, 18, "n")
    A.vline(img, 8, 12, 18, "N")
    A.put(img, 9, 12, "z")
    A.put(img, 9, 17, "z")
    A.rect(img, 6, 6, 13, 9, "N")
    A.hline(img, 6, 13, 6, "z")
    A.hline(img, 7, 12, 9, "n")
    A.put(img, 7, 6, "Z")
    A.vline(img, 9, 10, 11, "N")
    A.vline(img, 10, 10, 11, "n")
    A.put(img, 5, 8, "n")
    A.put(img, 14, 8, "n")
    return A.outline(img)


def spellbooks():
    """A stack of spellbooks, the top one open, with an inkwell and a quill;
    it stands on a floor."""
    img = A.canvas(C, C)
    for (x0, y0, w, c, hi) in ((2, 16, 15, "x", "r"), (3, 13, 13, "p", "v"), (2, 10, 14, "c", "C")):
        A.rect(img, x0, y0, x0 + w - 1, y0 + 2, c)
        A.hline(img, x0, x0 + w - 1, y0, hi)
        A.vline(img, x0 + w - 1, y0, y0 + 2, "b")
        A.put(img, x0 + 1, y0 + 1, "z")
        A.put(img, x0 + 2, y0 + 1, "N")
    A.rect(img, 2, 19, 16, 19, "x")
    # the open book on top
    A.rect(img, 3, 8, 8, 9, "b")
    A.rect(img, 9, 8, 14, 9, "s")
    A.hline(img, 4, 7, 8, "d")
    A.hline(img, 10, 13, 8, "d")
    A.put(img, 8, 9, "d")
    # inkwell and quill
    A.rect(img, 15, 6, 17, 9, "1")
    A.put(img, 15, 6, "4")
    A.line(img, 16, 5, 19, 0, "b")
    A.line(img, 17, 5, 19, 2, "s")
    return A.outline(img)


def star_banner():
    """A length of violet hanging sewn with a gold star, edged in gold: hung
    from a ceiling, and stacked, a long banner down a wall."""
    img = A.canvas(C, C)
    A.rect(img, 4, 0, 15, 19, "v")
    A.vline(img, 4, 0, 19, "z")
    A.vline(img, 15, 0, 19, "N")
    A.vline(img, 5, 0, 19, "V")
    A.vline(img, 12, 0, 19, "q")
    star = ["....z....",
            "....z....",
            "...zZz...",
            "zzzZZZzzz",
            ".zzZZZzz.",
            "..zZZZz..",
            "..zz.zz..",
            ".zz...zz.",
            ".z.....z."]
    A.paste(img, A.from_map(star), 6, 6)
    A.put(img, 10, 9, "Y")
    return img


def potion_shelf():
    """A little wall shelf on two brackets with three potion bottles:
    magenta, green and blue."""
    img = A.canvas(C, C)
    A.rect(img, 1, 14, 18, 15, "O")
    A.hline(img, 1, 18, 14, "w")
    for x in (3, 15):
        A.line(img, x, 16, x + (2 if x < 10 else -2), 18, "o")
    # bottles: round, tall, small
    A.disc(img, 5.0, 10.5, 3.0, "M")
    A.put(img, 4, 9, "F")
    A.rect(img, 4, 5, 5, 7, "s")
    A.put(img, 4, 4, "O")
    A.rect(img, 9, 6, 11, 13, "g")
    A.vline(img, 9, 7, 12, "G")
    A.rect(img, 10, 3, 10, 5, "s")
    A.put(img, 10, 2, "O")
    A.rect(img, 14, 10, 16, 13, "C")
    A.put(img, 14, 10, "l")
    A.put(img, 15, 9, "s")
    return A.outline(img)


def deco8():
    bt, bb = bookshelf()
    ct, cb = canopy()
    return [bt, bb, star_lantern(), ct, cb, sigil(), crystal_ball(), portrait(), sconce(),
            spellbooks(), star_banner(), potion_shelf()]


def build():
    g = "tiles"
    A.write("sprWall8", wall8(), (0, 0), (0, 0, 19, 19), group=g,
            use="wizards' quarters walls; frame = neighbour mask (1 up, 2 right, 4 down, 8 left)")
    A.write("sprFloor8", floor8(), (0, 0), (0, 0, 19, 6), group=g,
            use="wizards' quarters one-way floor (gilt shelf with fringe): 0 left end, 1 middle, "
                "2 right end, 3 single")
    A.write("sprBack8", back8(), (0, 0), (0, 0, 19, 19), group=g,
            use="wizards' quarters back (violet drapes sewn with stars): 0 drape, 1 large star, "
                "2 crescent moon, 3 stitched seam, 4 woven sigil")
    A.write("sprDeco8", deco8(), (0, 0), (0, 0, 19, 19), group=g,
            use="wizards' quarters decorations: 0-1 bookshelf, 2 star lantern (hangs), 3-4 "
                "canopied bed, 5 arcane circle, 6 crystal ball, 7 wizard's portrait, 8 torch "
                "sconce, 9 spellbooks and quill, 10 star banner (hangs, stacks), 11 potion shelf")
    A.write("sprBreakableWall8", [wall_piece8()], (0, 0), (0, 0, 19, 19), group=g,
            use="breakable block (wizards' quarters): a panel split along its grain")
    A.write("sprBreakableFloor8", [floor_piece8()], (0, 0), (0, 0, 19, 19), group=g,
            use="breakable floor (wizards' quarters): a shelf plank split through")


if __name__ == "__main__":
    build()
