"""Tile sets of the first two floors: 1 the castle entrance (cold blue
stone), 2 the banquet hall ruins (violet marble, wine cloth, tarnished gold).

Wall strips sprWallN hold 16 frames of 20 x 20, indexed by which of the four
neighbouring cells are wall as well: bit 0 above, bit 1 right, bit 2 below,
bit 3 left (frame 0: a lone block; frame 15: a block buried in wall). An
open side gets an edge: a moonlit lip on top, a bevel at the sides, a
shadowed underside. The brick bond repeats every 20 px, so any frames sit
side by side without seams.

One-way floors sprFloorN: frames 0 left end, 1 middle, 2 right end,
3 single; a thin top that the hero lands on and nothing solid below it.
Back walls sprBackN: variants of the room's back wall, dark and quiet so the
terrain and the lit things stand in front of them. Decorations sprDecoN:
one cell per frame; tall pieces take two frames, top then bottom.
"""
import math

import numpy as np

import zkart as A

C = 20
UP, RIGHT, DOWN, LEFT = 1, 2, 4, 8


# [SECTION] walls -----------------------------------------------------------
def brick_field(seed, face, light, dark, mortar, chip, bw=10, bh=5, vary=None, alt=None):
    """A 20 x 20 field of running-bond bricks; every brick is shaded on its own.
    With alt, a few bricks take that darker face so the wall is not a grid."""
    rnd = A.rng(seed)
    img = A.canvas(C, C)
    # bricks wrap round the cell edge, so pick per brick by its wrapped column
    nbx = C // bw
    dark_bricks = set()
    if alt:
        for r in range(C // bh):
            for b in range(nbx):
                if rnd.random() < 0.22:
                    dark_bricks.add((r, b))
    for y in range(C):
        row = y // bh
        off = (bw // 2) * (row % 2)
        for x in range(C):
            bx = (x + off) % bw
            by = y % bh
            brick = (row, ((x + off) // bw) % nbx)
            f = alt if brick in dark_bricks else face
            if by == bh - 1 or bx == bw - 1:
                c = mortar
            elif by == 0:
                c = light if f == face else face
            elif by == bh - 2 or bx == bw - 2:
                c = dark
            else:
                c = f
            A.put(img, x, y, c)
    # per-brick variation: a few lighter or chipped bricks
    if vary:
        for _ in range(vary):
            x, y = int(rnd.integers(0, C)), int(rnd.integers(0, C))
            if tuple(img[y, x, :3]) == A.COLOR[face]:
                A.put(img, x, y, chip)
                if x + 1 < C and tuple(img[y, x + 1, :3]) == A.COLOR[face]:
                    A.put(img, x + 1, y, chip)
    return img


def wall_set(field_fn, top, top2, side_light, side_dark, under, under2, trim=None):
    frames = []
    for mask in range(16):
        img = field_fn(mask)
        if not mask & UP:
            A.hline(img, 0, 19, 0, "k")
            A.hline(img, 0, 19, 1, top)
            A.hline(img, 0, 19, 2, top2)
            if trim:
                A.hline(img, 0, 19, 3, trim[0])
                for x in range(1, 20, 4):
                    A.put(img, x, 3, trim[1])
        if not mask & DOWN:
            A.hline(img, 0, 19, 19, "k")
            A.hline(img, 0, 19, 18, under)
            A.hline(img, 0, 19, 17, under2)
        if not mask & LEFT:
            A.vline(img, 0, 0, 19, "k")
            for y in range(C):
                if img[y, 1, :3].tolist() != list(A.COLOR["k"]):
                    A.put(img, 1, y, side_light)
        if not mask & RIGHT:
            A.vline(img, 19, 0, 19, "k")
            for y in range(C):
                if img[y, 18, :3].tolist() != list(A.COLOR["k"]):
                    A.put(img, 18, y, side_dark)
        # round off the outer corners
        if not mask & UP and not mask & LEFT:
            A.put(img, 0, 0, ".") if False else img.__setitem__((0, 0), 0)
            A.put(img, 1, 1, "k")
        if not mask & UP and not mask & RIGHT:
            img[0, 19] = 0
            A.put(img, 18, 1, "k")
        if not mask & DOWN and not mask & LEFT:
            img[19, 0] = 0
            A.put(img, 1, 18, "k")
        if not mask & DOWN and not mask & RIGHT:
            img[19, 19] = 0
            A.put(img, 18, 18, "k")
        # the lip catches the moon where it meets the side
        if not mask & UP:
            for x in range(20):
                if tuple(img[1, x, :3]) == A.COLOR[top] and (x % 7 == 3):
                    A.put(img, x, 1, "7")
        frames.append(img)
    return frames


def wall1():
    def field(mask):
        img = brick_field(11 + mask, "3", "4", "2", "1", "4", vary=3, alt="2")
        return img
    return wall_set(field, "6", "5", "4", "2", "1", "2")


def wall2():
    # big marble blocks with faint veins, and a gilded moulding along exposed tops
    def field(mask):
        img = brick_field(31 + mask, "q", "v", "p", "1", "v", bw=20, bh=10)
        # a vein across the lower block; its slope changes with the mask so
        # a run of equal frames does not repeat one mark
        k = (mask * 5) % 7
        for i in range(6):
            x, y = 3 + k + i, 13 + (i + k) % 3 // 2
            if x < 18 and tuple(img[y, x, :3]) == A.COLOR["q"]:
                A.put(img, x, y, "v")
        return img
    return wall_set(field, "z", "N", "v", "p", "k", "p", trim=("n", "N"))


def breakable_wall1():
    """A block of loose, cracked bricks: it gives way under a landing."""
    img = brick_field(5, "3", "4", "2", "1", "4", vary=3)
    A.rect(img, 0, 0, 19, 19, "k") if False else None
    # cracks run through the mortar and across bricks
    crack = [(3, 1), (4, 2), (4, 3), (5, 4), (6, 5), (6, 6), (7, 7), (9, 8), (10, 9), (10, 10),
             (11, 11), (13, 12), (14, 13), (14, 14), (15, 15), (16, 17), (8, 12), (7, 13), (6, 14),
             (5, 16), (15, 4), (14, 5), (13, 6), (12, 7)]
    for (x, y) in crack:
        A.put(img, x, y, "k")
    for (x, y) in crack[::3]:
        A.put(img, x + 1, y, "1")
    # a missing corner chip
    for (x, y) in [(17, 1), (18, 1), (18, 2), (1, 17), (1, 18), (2, 18)]:
        A.put(img, x, y, "1")
    img[0, :] = A.rgba("k")
    img[19, :] = A.rgba("k")
    img[:, 0] = A.rgba("k")
    img[:, 19] = A.rgba("k")
    A.hline(img, 1, 18, 1, "5")
    img[0, 0] = img[0, 19] = img[19, 0] = img[19, 19] = 0
    return img


def breakable_floor1():
    """Loose flagstones on a rotten beam: a floor that will not hold."""
    img = A.canvas(C, C)
    # three slabs with gaps between them
    for (x0, x1) in [(0, 6), (7, 13), (14, 19)]:
        A.rect(img, x0, 0, x1, 7, "k")
        A.rect(img, x0 + 1, 1, x1 - 1, 6, "3")
        A.hline(img, x0 + 1, x1 - 1, 1, "5")
        A.hline(img, x0 + 1, x1 - 1, 6, "2")
    A.put(img, 4, 3, "2")
    A.put(img, 10, 4, "2")
    A.put(img, 11, 3, "2")
    # the sagging beam under them
    A.rect(img, 0, 8, 19, 12, "k")
    A.rect(img, 0, 9, 19, 11, "O")
    A.hline(img, 0, 19, 9, "w")
    for x in (5, 6, 12, 16):
        A.put(img, x, 10, "o")
    # splinters and dust dropping from it
    for (x, y) in [(3, 13), (3, 14), (9, 13), (15, 13), (15, 14), (15, 15), (6, 16), (11, 17)]:
        A.put(img, x, y, "o" if y < 15 else "2")
    return img


# [SECTION] one-way floors -------------------------------------------------
def floor_set(plank, plank_hi, plank_lo, bracket, bracket_hi, style):
    """The game takes 4 px off each end of a floor's box, so the last 4 px of
    an end are drawn as a rounded cap that dips below the walking line: the
    flat top the hero can land on is exactly the part that carries him."""
    frames = []
    cap = [3, 2, 1, 1]  # how far the top dips, from the outermost column in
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
                c = plank
                if y == top:
                    c = plank_hi
                elif y == bottom:
                    c = plank_lo
                A.put(img, x, y, c)
        if style == "wood":
            # plank joints and nail heads
            for x in (0, 10) if kind == "mid" else (10,):
                A.vline(img, x, 2, 4, plank_lo)
            for x in (3, 13) if not left else (13,):
                A.put(img, x, 3, "5")
            if left:
                A.put(img, 5, 3, "5")
            # iron brackets under the plank show it hangs in the air
            for bx in ([4] if left else []) + ([14] if right else []) + ([9] if kind == "mid" else []):
                A.vline(img, bx + 1, 6, 11, bracket)
                A.put(img, bx + 1, 6, bracket_hi)
                A.vline(img, bx + 2, 6, 8, bracket)
                A.put(img, bx + 2, 8, "3")
        else:
            # a tablecloth hangs over the shelf's front, scalloped, gold-fringed
            for x in range(C):
                if (left and x < 3) or (right and x > 16):
                    continue
                depth = 2 + (1 if (x % 5) in (1, 2, 3) else 0)
                A.vline(img, x, 6, 6 + depth, "R" if x % 5 != 4 else "r")
            for x in range(2, 20, 5):
                if not ((left and x < 3) or (right and x > 16)):
                    A.put(img, x, 8, "z")
        frames.append(A.outline(img))
    return frames


def floor1():
    return floor_set("O", "w", "o", "4", "6", "wood")


def floor2():
    return floor_set("q", "V", "p", "N", "z", "cloth")


# [SECTION] moving parts and flip floors -------------------------------------
def flip_floor():
    """A slab of spell-bound stone: 0 solid (runes lit, it carries), 1 faded
    to a ghost of itself (it lets him fall through). Tiles side by side."""
    solid = A.canvas(C, C)
    A.rect(solid, 0, 1, 19, 6, "4")
    A.hline(solid, 0, 19, 1, "6")
    A.hline(solid, 0, 19, 2, "5")
    A.hline(solid, 0, 19, 6, "2")
    A.hline(solid, 0, 19, 4, "v")
    for x in range(1, 20, 5):
        A.put(solid, x, 4, "V")
        A.put(solid, x + 1, 4, "F")
    A.vline(solid, 0, 2, 5, "3")
    A.hline(solid, 0, 19, 0, "k")
    A.hline(solid, 0, 19, 7, "k")
    ghost = A.canvas(C, C)
    # only a dotted outline and the rune band remain
    for x in range(C):
        if x % 2 == 0:
            A.put(ghost, x, 1, "5")
            A.put(ghost, x, 6, "3")
    for x in range(1, 20, 5):
        A.put(ghost, x, 4, "q")
        A.put(ghost, x + 1, 4, "v")
    return [solid, ghost]


def moving_floor():
    """A travelling platform: a wooden deck on an iron frame with a lamp."""
    img = A.canvas(40, 12)
    A.rect(img, 1, 1, 38, 6, "O")
    A.hline(img, 1, 38, 1, "w")
    A.hline(img, 1, 38, 6, "o")
    for x in (10, 20, 30):
        A.vline(img, x, 2, 5, "o")
    A.rect(img, 1, 7, 38, 8, "3")
    A.hline(img, 1, 38, 7, "5")
    for x in (3, 36):
        A.put(img, x, 7, "6")
    # the underside lamp shows which way it hangs
    A.rect(img, 18, 9, 21, 10, "4")
    A.put(img, 19, 10, "T")
    A.put(img, 20, 10, "y")
    return A.outline(img)


def rail():
    """The track a moving part runs along: 0 left end, 1 middle, 2 right end."""
    out = []
    for kind in ("left", "mid", "right"):
        img = A.canvas(C, C)
        x0 = 4 if kind == "left" else 0
        x1 = 15 if kind == "right" else 19
        A.hline(img, x0, x1, 9, "4")
        A.hline(img, x0, x1, 10, "2")
        for x in range(x0, x1 + 1):
            if x % 10 == 5:
                A.put(img, x, 9, "6")
        if kind == "left":
            A.rect(img, 2, 7, 4, 12, "3")
            A.put(img, 3, 8, "5")
        if kind == "right":
            A.rect(img, 15, 7, 17, 12, "3")
            A.put(img, 16, 8, "5")
        out.append(A.outline(img))
    return out


# [SECTION] back walls -----------------------------------------------------
def back1():
    """Large dark ashlar blocks; a worn one, a cracked one, one with an arrow slit."""
    out = []
    # the plain block fills most cells, so it carries no marks of its own: a
    # mark on it would repeat every 20 px across the whole wall
    base = brick_field(101, "2", "2", "1", "1", "1", bw=20, bh=10)
    out.append(base)
    v = base.copy()
    for (x, y) in [(5, 2), (6, 3), (6, 4), (7, 5), (8, 6), (8, 7), (14, 12), (13, 13), (13, 14),
                   (12, 15), (12, 16), (11, 17)]:
        A.put(v, x, y, "k")
    A.put(v, 7, 4, "3")
    A.put(v, 14, 13, "3")
    for (x, y) in [(3, 3), (16, 6), (5, 15)]:
        A.put(v, x, y, "1")
    out.append(v)
    v = brick_field(103, "2", "2", "1", "1", "3", bw=10, bh=10, vary=4)
    out.append(v)
    v = base.copy()
    # an arrow slit: a stone surround, deep shadow, a thread of moonlight
    A.rect(v, 7, 2, 12, 17, "3")
    A.hline(v, 7, 12, 2, "4")
    A.rect(v, 8, 3, 11, 16, "k")
    A.vline(v, 9, 4, 15, "c")
    A.vline(v, 10, 4, 15, "c")
    A.vline(v, 9, 6, 13, "C")
    A.put(v, 9, 7, "l")
    A.put(v, 9, 11, "l")
    A.hline(v, 6, 13, 17, "4")
    A.hline(v, 6, 13, 18, "1")
    out.append(v)
    return out


def back2():
    """Wine damask; every variant is a single cell that can stand anywhere
    among plain ones: 0 damask, 1 a faded stain, 2 a tear down to the stone,
    3 a strip of paper peeling off."""
    out = []

    def damask():
        img = A.canvas(C, C)
        A.rect(img, 0, 0, 19, 19, "x")
        # a small lozenge motif in a half-drop repeat
        for (cx, cy) in [(4, 4), (14, 14), (14, -6), (4, 24), (-6, 14), (24, 14)]:
            for (dx, dy) in [(0, -2), (-1, -1), (1, -1), (-2, 0), (2, 0), (-1, 1), (1, 1), (0, 2)]:
                A.put(img, cx + dx, cy + dy, "r")
            A.put(img, cx, cy, "n")
        return img

    out.append(damask())
    # a stain where damp ran down the paper
    st = damask()
    for y in range(C):
        for x in range(C):
            d = math.hypot(x - 10, (y - 8) * 0.7)
            if d < 6.5 and (x + y) % 2 == 0:
                A.put(st, x, y, "o")
            elif d < 4.5:
                A.put(st, x, y, "o")
    out.append(st)
    # a tear: the paper hangs open on the stone behind it
    t = damask()
    hole = [
        "......XX....",
        ".....XXX....",
        "...XXXXXX...",
        "..XXXXXXXX..",
        ".XXXXXXXXXX.",
        "XXXXXXXXXXX.",
        ".XXXXXXXXX..",
        "..XXXXXXXX..",
        "...XXXXXXX..",
        "....XX.XXX..",
        "........XX..",
        "........X...",
    ]
    stone = brick_field(7, "3", "3", "2", "2", "2", bw=10, bh=5)
    m = np.zeros((C, C), dtype=bool)
    for j, row in enumerate(hole):
        for i, ch in enumerate(row):
            if ch == "X":
                m[3 + j, 4 + i] = True
    t[m] = stone[m]
    # the rip's edge: the paper's pale back curls where it tore
    for y in range(C):
        for x in range(C):
            if m[y, x]:
                continue
            near = any(0 <= y + dy < C and 0 <= x + dx < C and m[y + dy, x + dx]
                       for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            if near:
                A.put(t, x, y, "R" if y < 9 else "r")
    out.append(t)
    # damask with a flap of paper peeled down from the top
    p = damask()
    A.rect(p, 11, 0, 14, 7, "2")
    A.hline(p, 11, 14, 4, "1")
    A.vline(p, 11, 0, 7, "1")
    A.rect(p, 11, 8, 14, 12, "R")
    A.hline(p, 11, 14, 8, "F")
    A.vline(p, 14, 8, 12, "r")
    A.hline(p, 11, 14, 12, "r")
    A.hline(p, 11, 15, 13, "k")
    A.vline(p, 15, 8, 12, "k")
    out.append(p)
    return out


def wainscot():
    """Dark wood panelling with a gilt rail: a band along the foot of a wall."""
    w = A.canvas(C, C)
    A.rect(w, 0, 0, 19, 19, "o")
    A.hline(w, 0, 19, 0, "z")
    A.hline(w, 0, 19, 1, "N")
    A.hline(w, 0, 19, 2, "n")
    A.rect(w, 2, 5, 17, 17, "O")
    A.hline(w, 2, 17, 5, "w")
    A.vline(w, 2, 5, 17, "w")
    A.hline(w, 2, 17, 17, "k")
    A.vline(w, 17, 5, 17, "k")
    A.rect(w, 4, 7, 15, 15, "o")
    A.put(w, 4, 7, "O")
    return w


# [SECTION] decorations ----------------------------------------------------
def banner(cloth, cloth_dark, trim, emblem):
    """A hanging banner over two cells: the pole and a crescent moon on top,
    a star and swallow tails below. Gold trim runs down both sides."""
    t = A.canvas(C, C)
    b = A.canvas(C, C)
    # the pole with its finials
    A.hline(t, 1, 18, 2, "6")
    A.hline(t, 1, 18, 3, "4")
    A.rect(t, 0, 1, 1, 4, "z")
    A.rect(t, 18, 1, 19, 4, "z")
    A.put(t, 0, 1, "Z")
    A.put(t, 18, 1, "Z")
    for img, y0, y1 in ((t, 4, 19), (b, 0, 12)):
        A.rect(img, 4, y0, 15, y1, cloth)
        A.vline(img, 14, y0, y1, cloth_dark)
        A.vline(img, 15, y0, y1, cloth_dark)
        A.vline(img, 5, y0, y1, trim)
        A.vline(img, 13, y0, y1, trim)
    A.hline(t, 4, 15, 4, cloth_dark)
    A.hline(t, 5, 13, 6, trim)
    # the crescent: a disc with a second, offset disc taken out of it
    for y in range(C):
        for x in range(C):
            d1 = math.hypot(x + 0.5 - 9.5, y + 0.5 - 13.0)
            d2 = math.hypot(x + 0.5 - 11.0, y + 0.5 - 12.0)
            if d1 <= 3.6 and d2 > 2.9:
                A.put(t, x, y, emblem)
    # a four-point star in the lower cell
    for (x, y) in [(9, 2), (9, 3), (8, 4), (9, 4), (10, 4), (7, 5), (8, 5), (9, 5), (10, 5), (11, 5),
                   (8, 6), (9, 6), (10, 6), (9, 7), (9, 8)]:
        A.put(b, x, y, emblem)
    # swallow tails
    for y in range(13, 18):
        k = y - 12
        A.hline(b, 4, 4 + max(0, 5 - k), y, cloth)
        A.put(b, 5, y, trim) if 5 <= 4 + max(0, 5 - k) else None
        A.hline(b, 15 - max(0, 5 - k), 15, y, cloth_dark)
        A.put(b, 13, y, trim) if 13 >= 15 - max(0, 5 - k) else None
    return A.outline(t), A.outline(b)


def window():
    """A tall arched window; moonlight in the panes, stone mullion."""
    t = A.canvas(C, C)
    b = A.canvas(C, C)
    for y in range(C):
        for x in range(C):
            d = math.hypot(x + 0.5 - 10, (y + 0.5 - 12) * 1.0)
            if y < 12 and d > 8:
                continue
            if y >= 12 or d <= 8:
                c = "4" if (d > 6.5 and y < 12) or x in (2, 3, 16, 17) else "c"
                A.put(t, x, y, c)
    for y in range(C):
        for x in range(2, 18):
            A.put(b, x, y, "4" if x in (2, 3, 16, 17) else "c")
    # panes: lit moon blue with leading
    for img in (t, b):
        for y in range(C):
            for x in range(4, 16):
                if tuple(img[y, x, :3]) == A.COLOR["c"]:
                    shade = "C" if (x + y) % 7 else "l"
                    if x in (9, 10):
                        shade = "3"
                    elif y % 6 == 0:
                        shade = "2"
                    img[y, x] = A.rgba(shade)
    # the moon in the upper panes
    A.disc(t, 13.0, 8.0, 2.2, "L")
    A.put(t, 12, 7, "W")
    A.put(t, 13, 9, "l")
    # sill
    A.hline(b, 0, 19, 16, "k")
    A.hline(b, 0, 19, 17, "6")
    A.hline(b, 0, 19, 18, "4")
    A.hline(b, 0, 19, 19, "k")
    for img in (t, b):
        for y in range(C):
            for x in (2, 17):
                if img[y, x, 3]:
                    img[y, x] = A.rgba("5" if x == 2 else "3")
    t = A.outline(t)
    b = A.outline(b)
    return t, b


def torch_bracket():
    img = A.canvas(C, C)
    # a wall plate, the arm and the iron cup the torch stands in
    A.rect(img, 8, 11, 11, 18, "3")
    A.vline(img, 8, 11, 18, "5")
    A.put(img, 9, 12, "6")
    A.put(img, 9, 17, "6")
    A.rect(img, 7, 6, 12, 9, "4")
    A.hline(img, 7, 12, 6, "6")
    A.hline(img, 8, 11, 9, "3")
    A.vline(img, 9, 9, 11, "3")
    A.vline(img, 10, 9, 11, "2")
    out = A.outline(img)
    # soot the flame has left on the wall above: a dither, no outline
    for y in range(0, 5):
        for x in range(7, 13):
            if (x + y) % 2 == 0 and abs(x - 9.5) < 1 + y * 0.5:
                A.put(out, x, y, "1")
    return out


def chains():
    img = A.canvas(C, C)
    for y in range(0, 20, 4):
        A.rect(img, 9, y, 10, y + 2, "4")
        A.put(img, 9, y, "6")
        A.put(img, 10, y + 1, "1")
        A.put(img, 8, y + 3, "3")
        A.put(img, 11, y + 3, "3")
    A.rect(img, 7, 17, 12, 19, "3")
    A.hline(img, 7, 12, 17, "5")
    return A.outline(img)


def cobweb():
    img = A.canvas(C, C)
    for i in range(0, 20, 5):
        A.line(img, 0, 0, 19 - i, i, "5")
    for r in (5, 9, 14):
        pts = []
        for k in range(6):
            a = k / 5 * math.pi / 2
            pts.append((int(round(r * math.cos(a) * 1.1)), int(round(r * math.sin(a) * 1.1))))
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            A.line(img, x0, y0, x1, y1, "4")
    A.put(img, 0, 0, "6")
    return img


def rubble_skull():
    img = A.canvas(C, C)
    rocks = [(2, 15, 4, 3, "3"), (13, 14, 5, 4, "3"), (7, 17, 5, 2, "2"), (16, 17, 3, 2, "2")]
    for (x, y, w, h, c) in rocks:
        A.rect(img, x, y, x + w - 1, y + h - 1, c)
        A.hline(img, x, x + w - 1, y, "5")
    skull = [
        "..bbbb..",
        ".bbbbbb.",
        "bbbbbbbs",
        "b11bb11s",
        "b11bb11s",
        "bbbsbbbs",
        ".sbbbbs.",
        "..bsbs..",
    ]
    sk = A.from_map(skull)
    A.paste(img, sk, 6, 10)
    return A.outline(img)


def table_left():
    """A banquet table snapped in two: the left half, cloth dragging."""
    img = A.canvas(C, C)
    A.rect(img, 0, 7, 19, 9, "O")
    A.hline(img, 0, 19, 7, "w")
    A.hline(img, 0, 19, 9, "o")
    # cloth over it
    A.rect(img, 0, 5, 19, 7, "R")
    A.hline(img, 0, 19, 5, "F") if False else A.hline(img, 0, 19, 5, "R")
    for x in range(0, 20):
        d = 3 + int(2 * (1 + math.sin(x * 0.9)))
        A.vline(img, x, 8, 8 + d, "R" if x % 4 else "r")
    A.hline(img, 0, 19, 6, "r")
    # a leg
    A.rect(img, 3, 10, 4, 19, "O")
    A.vline(img, 3, 10, 19, "w")
    # goblet on top
    A.rect(img, 13, 1, 15, 2, "z")
    A.put(img, 14, 3, "N")
    A.rect(img, 13, 4, 15, 4, "N")
    A.put(img, 13, 1, "Z")
    return A.outline(img)


def table_right():
    img = A.canvas(C, C)
    # the broken end tilts down to the floor
    for x in range(0, 14):
        y = 7 + x // 2
        A.vline(img, x, y, y + 2, "O")
        A.put(img, x, y, "w")
        A.put(img, x, y + 2, "o")
        A.vline(img, x, y - 2, y - 1, "R")
        if x < 12:
            A.vline(img, x, y + 3, y + 3 + (x % 3), "r")
    # splintered end
    for (x, y) in [(14, 13), (15, 14), (14, 15), (15, 16)]:
        A.put(img, x, y, "w")
    # spilled plate on the floor
    A.hline(img, 14, 19, 19, "s")
    A.hline(img, 15, 18, 18, "b")
    return A.outline(img)


def candelabra():
    img = A.canvas(C, C)
    A.rect(img, 9, 6, 10, 17, "N")
    A.vline(img, 9, 6, 17, "z")
    A.rect(img, 6, 17, 13, 18, "N")
    A.hline(img, 6, 13, 17, "z")
    A.hline(img, 3, 16, 8, "N")
    A.hline(img, 3, 16, 7, "z")
    for x in (3, 9, 16):
        A.rect(img, x, 3, x + 1 if x != 9 else 10, 6, "b")
        A.vline(img, x, 3, 6, "W")
    # cold wicks: the candles are long out
    for x in (3, 9, 16):
        A.put(img, x, 2, "1")
    A.put(img, 4, 5, "s")
    return A.outline(img)


def portrait():
    """A gilt frame hanging askew; the lady in it is long since slashed."""
    t = A.canvas(C, C)
    b = A.canvas(C, C)
    for img, y0, y1 in ((t, 3, 19), (b, 0, 14)):
        A.rect(img, 2, y0, 17, y1, "N")
        A.vline(img, 2, y0, y1, "z")
        A.vline(img, 17, y0, y1, "n")
        A.rect(img, 4, y0 + (2 if img is t else 0), 15, y1 - (2 if img is b else 0), "p")
    A.hline(t, 2, 17, 3, "Z")
    A.hline(t, 4, 15, 5, "k")
    A.hline(b, 2, 17, 14, "n")
    A.hline(b, 4, 15, 12, "k")
    # the figure: a dark dress and a pale face
    A.disc(t, 10, 12, 2.6, "s")
    A.put(t, 9, 11, "b")
    A.rect(t, 8, 9, 12, 10, "q")
    A.rect(t, 7, 15, 13, 19, "v")
    A.rect(b, 6, 0, 14, 11, "v")
    A.vline(b, 10, 0, 11, "q")
    # the slash
    for i in range(9):
        A.put(t, 5 + i, 8 + i, "k")
        A.put(t, 6 + i, 8 + i, "x")
    for i in range(6):
        A.put(b, 12 - i, i, "k")
    # nail and cord
    A.line(t, 10, 0, 4, 3, "3")
    A.line(t, 10, 0, 15, 3, "3")
    A.put(t, 10, 0, "6")
    return A.outline(t), A.outline(b)


def curtain():
    img = A.canvas(C, C)
    for x in range(3, 17):
        fold = (x - 3) % 4
        c = ["R", "R", "r", "x"][fold]
        h = 20 - abs(x - 10) // 2
        A.vline(img, x, 0, h - 1, c)
    A.hline(img, 0, 19, 0, "N")
    A.hline(img, 0, 19, 1, "z")
    # tie-back
    A.hline(img, 3, 16, 12, "N")
    A.hline(img, 3, 16, 13, "n")
    A.put(img, 10, 14, "z")
    A.put(img, 10, 15, "N")
    return A.outline(img)


def chair():
    img = A.canvas(C, C)
    # a toppled chair, legs up
    A.rect(img, 3, 13, 15, 15, "O")
    A.hline(img, 3, 15, 13, "w")
    A.rect(img, 14, 4, 16, 15, "O")
    A.vline(img, 14, 4, 15, "w")
    A.rect(img, 15, 5, 15, 12, "R")
    A.vline(img, 4, 8, 12, "O")
    A.vline(img, 11, 9, 12, "O")
    A.put(img, 4, 8, "w")
    A.put(img, 11, 9, "w")
    A.hline(img, 2, 17, 16, "k")
    return A.outline(img)


def tableware():
    img = A.canvas(C, C)
    # spilled plates, a cracked goblet and a bottle
    A.hline(img, 1, 7, 18, "s")
    A.hline(img, 2, 6, 17, "b")
    A.put(img, 3, 17, "W")
    A.rect(img, 10, 12, 12, 13, "z")
    A.put(img, 11, 14, "N")
    A.rect(img, 10, 15, 12, 15, "N")
    A.put(img, 10, 12, "Z")
    A.rect(img, 15, 10, 17, 18, "j")
    A.rect(img, 16, 7, 16, 9, "j")
    A.vline(img, 15, 11, 17, "g")
    A.put(img, 16, 7, "n")
    A.rect(img, 7, 19, 14, 19, "x")
    A.put(img, 13, 18, "r")
    return A.outline(img)


def chandelier():
    """A fallen chandelier's ring still hanging by one chain."""
    img = A.canvas(C, C)
    A.vline(img, 9, 0, 6, "4")
    for y in range(0, 6, 2):
        A.put(img, 9, y, "6")
    for x in range(2, 18):
        y = 9 + int(round(2 * math.sin((x - 2) / 15 * math.pi)))
        A.put(img, x, y, "N")
        A.put(img, x, y - 1, "z")
    A.line(img, 9, 6, 3, 9, "n")
    A.line(img, 9, 6, 16, 9, "n")
    for x in (3, 8, 12, 16):
        y = 9 + int(round(2 * math.sin((x - 2) / 15 * math.pi)))
        A.rect(img, x, y - 4, x, y - 2, "b")
        A.put(img, x, y + 1, "Z")
    # one dangling crystal
    A.put(img, 10, 12, "L")
    A.put(img, 10, 13, "l")
    return A.outline(img)


def shield():
    """A heater shield over two crossed swords."""
    img = A.canvas(C, C)
    for (x0, y0, x1, y1) in [(3, 3, 16, 16), (16, 3, 3, 16)]:
        A.line(img, x0, y0, x1, y1, "6")
    A.line(img, 4, 3, 16, 15, "4")
    A.line(img, 15, 3, 3, 15, "4")
    for (x, y) in [(2, 2), (3, 1), (1, 3), (17, 2), (16, 1), (18, 3)]:
        A.put(img, x, y, "N")
    A.put(img, 2, 2, "z")
    A.put(img, 17, 2, "z")
    sh = [
        "zzzzzzzzzz",
        "zRRRRRRRrz",
        "zRRRRRRRrz",
        "zRzRRRRzrz",
        "zRRzRRzRrz",
        "zRRRzzRRrz",
        ".zRRRRRrz.",
        ".zRRRRRrz.",
        "..zRRRrz..",
        "...zRrz...",
        "....zz....",
    ]
    img = A.paste(img, A.outline(A.from_map(sh)), 5, 4)
    A.put(img, 6, 6, "Z")
    return A.outline(img)


def barrel():
    img = A.canvas(C, C)
    for y in range(5, 20):
        bulge = 1 if 8 <= y <= 16 else 0
        for x in range(4 - bulge, 16 + bulge):
            stave = (x - 4) % 4
            c = "w" if stave == 1 else ("O" if stave in (0, 2) else "o")
            if x >= 13:
                c = "o" if stave != 1 else "O"
            A.put(img, x, y, c)
    for hy in (7, 17):
        A.hline(img, 3, 16, hy, "3")
        A.put(img, 4, hy, "5")
        A.put(img, 5, hy, "5")
    A.hline(img, 4, 15, 5, "O")
    A.hline(img, 5, 14, 4, "o")
    return A.outline(img)


def portcullis():
    """The entrance gate, raised: top cell under a stone lintel, bottom cell
    ending in iron spikes."""
    t = A.canvas(C, C)
    b = A.canvas(C, C)
    for img in (t, b):
        for x in (1, 6, 11, 16):
            A.vline(img, x, 0, 19, "4")
            A.vline(img, x + 1, 0, 19, "2")
            for y in range(0, 20, 5):
                A.put(img, x, y + 2, "6")
    for y in (8, 16):
        A.hline(t, 0, 19, y, "4")
        A.hline(t, 0, 19, y + 1, "2")
    A.hline(b, 0, 19, 4, "4")
    A.hline(b, 0, 19, 5, "2")
    # spikes at the foot
    for x in (1, 6, 11, 16):
        for k in range(4):
            A.put(b, x, 12 + k, "4" if k < 3 else "6")
            if k < 2:
                A.put(b, x + 1, 12 + k, "2")
        for y in range(12, 20):
            b[y, x + 1] = 0 if y >= 14 else b[y, x + 1]
    for x in (1, 6, 11, 16):
        for y in range(16, 20):
            b[y, x] = 0
            b[y, x + 1] = 0
        A.put(b, x, 15, "6")
    # the lintel
    A.rect(t, 0, 0, 19, 3, "3")
    A.hline(t, 0, 19, 0, "5")
    A.hline(t, 0, 19, 3, "1")
    for x in (4, 13):
        A.vline(t, x, 0, 2, "2")
    # the bars carry their own dark side; an outline would fill the gaps
    return t, b


def deco1():
    bt, bb = banner("R", "r", "N", "z")
    wt, wb = window()
    pt, pb = portcullis()
    return [bt, bb, wt, wb, torch_bracket(), chains(), cobweb(), rubble_skull(), shield(), barrel(),
            pt, pb]


def deco2():
    pt, pb = portrait()
    bt, bb = banner("v", "q", "z", "Z")
    return [table_left(), table_right(), candelabra(), pt, pb, curtain(), chair(), tableware(),
            chandelier(), bt, bb, wainscot()]


def build():
    g = "tiles"
    A.write("sprWall1", wall1(), (0, 0), (0, 0, 19, 19), group=g,
            use="castle entrance walls; frame = neighbour mask (1 up, 2 right, 4 down, 8 left)")
    A.write("sprFloor1", floor1(), (0, 0), (0, 0, 19, 6), group=g,
            use="castle entrance one-way floor: 0 left end, 1 middle, 2 right end, 3 single")
    A.write("sprBack1", back1(), (0, 0), (0, 0, 19, 19), group=g,
            use="castle entrance back wall: 0 ashlar, 1 cracked, 2 small blocks, 3 arrow slit")
    A.write("sprDeco1", deco1(), (0, 0), (0, 0, 19, 19), group=g,
            use="castle entrance decorations: 0-1 banner, 2-3 moonlit window, 4 torch bracket, "
                "5 chain, 6 cobweb (top-left corner), 7 skull and rubble, 8 shield and swords, "
                "9 barrel, 10-11 raised portcullis")
    A.write("sprBreakableWall1", [breakable_wall1()], (0, 0), (0, 0, 19, 19), group=g,
            use="breakable block (castle entrance): cracked loose bricks")
    A.write("sprBreakableFloor1", [breakable_floor1()], (0, 0), (0, 0, 19, 19), group=g,
            use="breakable floor (castle entrance): loose flagstones on a rotten beam")
    A.write("sprFlipFloor", flip_floor(), (0, 0), (0, 0, 19, 7), group=g,
            use="flip floor: 0 solid (runes lit), 1 passable (faded); tiles side by side")
    A.write("sprMovingFloor", [moving_floor()], (0, 0), (0, 0, 39, 8), group=g,
            use="travelling floor, two cells wide")
    A.write("sprRailHorizontal", rail(), (0, 0), (0, 7, 19, 12), group=g,
            use="rail of a moving part: 0 left end, 1 middle, 2 right end")
    marble = {"1": "k", "2": "p", "3": "q", "4": "v", "5": "V", "6": "V", "O": "o", "w": "O"}
    A.write("sprBreakableWall2", [A.recolor(breakable_wall1(), marble)], (0, 0), (0, 0, 19, 19),
            group=g, use="breakable block (banquet hall): cracked loose marble")
    A.write("sprBreakableFloor2", [A.recolor(breakable_floor1(), marble)], (0, 0), (0, 0, 19, 19),
            group=g, use="breakable floor (banquet hall): loose marble slabs on a rotten beam")
    A.write("sprWall2", wall2(), (0, 0), (0, 0, 19, 19), group=g,
            use="banquet hall walls; frame = neighbour mask (1 up, 2 right, 4 down, 8 left)")
    A.write("sprFloor2", floor2(), (0, 0), (0, 0, 19, 6), group=g,
            use="banquet hall one-way floor (clothed shelf): 0 left, 1 middle, 2 right, 3 single")
    A.write("sprBack2", back2(), (0, 0), (0, 0, 19, 19), group=g,
            use="banquet hall back wall: 0 damask, 1 damp stain, 2 torn to the stone, 3 peeling strip")
    A.write("sprDeco2", deco2(), (0, 0), (0, 0, 19, 19), group=g,
            use="banquet hall decorations: 0-1 broken table, 2 candelabra, 3-4 slashed portrait, "
                "5 curtain, 6 toppled chair, 7 spilled tableware, 8 hanging chandelier, 9-10 banner, "
                "11 wainscot (a band along the foot of a wall)")


if __name__ == "__main__":
    build()
