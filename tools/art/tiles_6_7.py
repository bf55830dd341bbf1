"""Tile sets of floors 6 and 7: 6 the special management area (reinforced
stone bound in cold riveted iron, caution stripes on every edge a beast
could be pushed over, cages and chains), 7 the alchemist's laboratory
(soot-dark tiles, copper pipes and brass, shelves of flasks lit by the
green glow of what is brewing).

The same conventions as tiles.py and tiles_3_4.py: walls sprWallN are 16
frames indexed by the neighbour mask (1 up, 2 right, 4 down, 8 left),
outlined only on open sides, and their fields repeat every 20 px so any
frames join; one-way floors sprFloorN are 0 left end, 1 middle, 2 right
end, 3 single, the walk in rows 1..5 and the last 4 px of an end dipping
away; back walls sprBackN are dark and quiet, frame 0 everywhere and the
variants scattered, each a whole piece in its cell; decorations sprDecoN
are one cell a frame, tall pieces the top frame over the next one.
"""
import math

import zkart as A
from tiles import brick_field
from tiles_3_4 import edges, is_

C = 20
UP, RIGHT, DOWN, LEFT = 1, 2, 4, 8


def frame_ends(kind):
    return kind in ("left", "single"), kind in ("right", "single")


def walk_top(x, left, right):
    """The top row of a floor's walk at column x: the ends dip away."""
    cap = [3, 2, 1, 1]
    if left and x < 4:
        return 1 + cap[x]
    if right and x > 15:
        return 1 + cap[19 - x]
    return 1


def stripe_colour(x, y, phase=0):
    """The caution stripes' colour at a pixel: 3 px of gold and 2 of near
    black, leaning right. The pattern repeats every 5 px, which divides the
    20-px cell, so a band runs on from cell to cell without a seam."""
    return "z" if (x + y + phase) % 5 < 3 else "k"


def stripes(img, x0, x1, y0, y1, phase=0):
    """Caution stripes, gold and near black, leaning right (stripe_colour)."""
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            A.put(img, x, y, stripe_colour(x, y, phase))


# [SECTION] set 6: the special management area ------------------------------
def wall6():
    """Reinforced stone: big grey-blue blocks held by an iron plate across
    every cell, four rivets in it; an open top gets an iron capping with a
    band of caution stripes, so every drop in the pens is marked."""
    frames = []
    for mask in range(16):
        img = brick_field(601 + mask, "3", "4", "2", "1", "4", bw=20, bh=10, vary=2, alt="2")
        # the plate: a riveted iron band over the joint of the blocks
        A.hline(img, 0, 19, 8, "5")
        A.rect(img, 0, 9, 19, 11, "4")
        A.hline(img, 0, 19, 12, "2")
        for x in (3, 16):
            A.put(img, x, 10, "6")
            A.put(img, x + 1, 11, "1")
        if mask in (5, 10, 15):
            # a stencilled pen number, half worn away
            for (x, y) in [(8, 3), (9, 3), (10, 3), (10, 4), (9, 5), (8, 5), (8, 6), (9, 6), (10, 6)]:
                if (x + y) % 3:
                    A.put(img, x, y, "d")
        if not mask & UP:
            A.hline(img, 0, 19, 1, "6")
            A.hline(img, 0, 19, 2, "4")
            stripes(img, 0, 19, 3, 4)
            A.hline(img, 0, 19, 5, "k")
            for x in range(20):
                if x % 9 == 4:
                    A.put(img, x, 1, "7")
        # the outlines go on last, so the capping and its stripes never
        # break an open side
        edges(img, mask, [None] * 5, "4", "2", "k", "1")
        frames.append(img)
    return frames


def floor6():
    """An iron catwalk: a plate with a caution-striped front edge, a row of
    drain slots, on square brackets bolted under it."""
    frames = []
    for kind in ("left", "mid", "right", "single"):
        left, right = frame_ends(kind)
        img = A.canvas(C, C)
        for x in range(C):
            top = walk_top(x, left, right)
            bottom = 6 if not ((left and x < 2) or (right and x > 17)) else 5
            for y in range(top, bottom + 1):
                if y == top:
                    c = "6"
                elif y == bottom:
                    c = "2"
                elif y in (3, 4):
                    c = stripe_colour(x, y)
                else:
                    c = "4"
                A.put(img, x, y, c)
        for x in range(C):
            if x % 5 == 2 and not ((left and x < 4) or (right and x > 15)):
                A.put(img, x, 2, "3")
        braces = ([4] if left else []) + ([14] if right else []) + ([9] if kind == "mid" else [])
        for bx in braces:
            A.rect(img, bx, 7, bx + 1, 11, "3")
            A.vline(img, bx, 7, 11, "4")
            A.hline(img, bx - 1, bx + 2, 12, "2")
            A.put(img, bx, 8, "6")
        frames.append(A.outline(img))
    return frames


def panel6(seed=0):
    """Frame 0 of the pens' back wall: dark iron panels, a rivet at each
    corner and a faint seam, quiet behind everything."""
    img = A.canvas(C, C)
    A.rect(img, 0, 0, 19, 19, "1")
    A.hline(img, 0, 19, 0, "2")
    A.vline(img, 0, 0, 19, "2")
    A.hline(img, 0, 19, 19, "k")
    A.vline(img, 19, 0, 19, "k")
    for (x, y) in ((2, 2), (17, 2), (2, 17), (17, 17)):
        A.put(img, x, y, "3")
    A.hline(img, 4, 15, 10, "p")
    return img


def back6():
    """0 iron panel, 1 a vent grille, 2 the bars of a cage over the dark of
    a pen, 3 a warning triangle stencil, 4 a pipe run with its clamp, 5 claw
    marks scored into the iron."""
    out = [panel6()]
    v = panel6()
    A.rect(v, 4, 5, 15, 14, "k")
    for y in (6, 8, 10, 12):
        A.hline(v, 5, 14, y, "2")
    A.hline(v, 4, 15, 4, "3")
    out.append(v)
    v = panel6()
    A.rect(v, 1, 1, 18, 18, "k")
    A.rect(v, 2, 12, 17, 17, "p")
    for x in (3, 7, 11, 15):
        A.vline(v, x, 1, 18, "3")
        A.vline(v, x + 1, 1, 18, "2")
    A.hline(v, 1, 18, 1, "4")
    A.hline(v, 1, 18, 18, "2")
    # a pair of eyes in the dark, low in the pen
    A.put(v, 9, 14, "t")
    A.put(v, 13, 14, "t")
    out.append(v)
    v = panel6()
    # the stencil's paint is all but gone: it shows only as a darker ghost
    for y in range(5, 16):
        half = (y - 5) * 7 // 10
        A.hline(v, 10 - half, 9 + half, y, "3")
    for y in range(7, 15):
        half = (y - 7) * 5 // 10
        A.hline(v, 10 - half, 9 + half, y, "1")
    A.vline(v, 9, 9, 12, "3")
    A.vline(v, 10, 9, 12, "3")
    A.put(v, 9, 14, "3")
    A.put(v, 10, 14, "3")
    A.put(v, 10, 5, "n")
    out.append(v)
    v = panel6()
    A.rect(v, 0, 7, 19, 12, "2")
    A.hline(v, 0, 19, 7, "3")
    A.hline(v, 0, 19, 12, "k")
    A.rect(v, 8, 6, 11, 13, "3")
    A.vline(v, 8, 6, 13, "4")
    A.put(v, 9, 9, "1")
    out.append(v)
    v = panel6()
    for k in range(3):
        A.line(v, 5 + 3 * k, 4, 9 + 3 * k, 15, "p")
        A.line(v, 6 + 3 * k, 4, 10 + 3 * k, 15, "2")
    out.append(v)
    return out


def wall_piece6():
    """The pens' breakable block: reinforced stone gone to cracks, its iron
    plate sheared at a rivet."""
    img = brick_field(621, "3", "4", "2", "1", "4", bw=20, bh=10)
    crack = [(3, 1), (4, 2), (5, 3), (5, 4), (6, 5), (8, 6), (9, 7), (10, 13), (11, 14),
             (11, 15), (12, 16), (13, 17), (15, 2), (14, 3), (14, 4), (7, 15), (6, 16), (5, 17)]
    for (x, y) in crack:
        A.put(img, x, y, "k")
    for (x, y) in crack[::3]:
        A.put(img, x + 1, y, "2")
    for x in range(1, 19):
        if 9 <= x <= 10:
            continue
        dy = 0 if x < 6 or x > 13 else (1 if x < 9 else -1)
        A.put(img, x, 9 + dy, "5")
        A.put(img, x, 10 + dy, "4")
        A.put(img, x, 11 + dy, "k")
    A.put(img, 3, 10, "6")
    A.put(img, 16, 10, "6")
    img[0, :] = A.rgba("k")
    img[19, :] = A.rgba("k")
    img[:, 0] = A.rgba("k")
    img[:, 19] = A.rgba("k")
    A.hline(img, 1, 18, 1, "5")
    img[0, 0] = img[0, 19] = img[19, 0] = img[19, 19] = 0
    return img


def floor_piece6():
    """A catwalk plate torn from one bracket, sagging, its stripes chipped."""
    img = A.canvas(C, C)
    for x in range(C):
        sag = 0 if x < 8 else (x - 7) // 3
        y0 = 1 + sag
        A.put(img, x, y0, "6" if x % 6 else "5")
        A.put(img, x, y0 + 1, "4")
        A.put(img, x, y0 + 2, "z" if ((x + y0) // 3) % 2 == 0 and x % 7 else "k")
        A.put(img, x, y0 + 3, "z" if ((x + y0 + 1) // 3) % 2 == 0 else "k")
        A.put(img, x, y0 + 4, "2")
    A.rect(img, 4, 6, 5, 11, "3")
    A.vline(img, 4, 6, 11, "4")
    A.line(img, 15, 10, 13, 16, "3")
    A.put(img, 13, 17, "2")
    A.put(img, 9, 15, "2")
    return A.outline(img)


# decorations of the pens
def cage():
    """A hanging iron cage: its ring and domed top with the first bars in
    the top cell, the bars and the floor plate in the cell below."""
    t = A.canvas(C, C)
    b = A.canvas(C, C)
    A.vline(t, 9, 0, 3, "3")
    A.vline(t, 10, 0, 3, "4")
    A.rect(t, 8, 3, 11, 4, "5")
    for y in range(5, 10):
        half = 3 + (y - 5) * 2
        A.hline(t, 10 - half, 9 + half, y, "4")
        A.put(t, 10 - half, y, "5")
        A.put(t, 9 + half, y, "2")
    A.hline(t, 2, 17, 10, "5")
    A.hline(t, 2, 17, 11, "3")
    for x in (2, 5, 8, 11, 14, 17):
        A.vline(t, x, 12, 19, "4")
        A.vline(b, x, 0, 15, "4")
        A.put(b, x, 7, "5")
    A.hline(b, 2, 17, 8, "3")
    A.rect(b, 1, 16, 18, 18, "3")
    A.hline(b, 1, 18, 16, "5")
    A.hline(b, 1, 18, 18, "2")
    # a bone left on the cage's floor
    A.hline(b, 6, 12, 14, "b")
    A.put(b, 5, 13, "b")
    A.put(b, 13, 13, "s")
    A.put(b, 5, 15, "s")
    A.put(b, 13, 15, "b")
    return A.outline(t), A.outline(b)


def warning_sign():
    """A yellow warning plate, a black claw mark on it, bolted to the wall."""
    img = A.canvas(C, C)
    for y in range(3, 17):
        half = (y - 3) * 8 // 13
        A.hline(img, 10 - half - 1, 9 + half + 1, y, "z")
    for y in range(15, 17):
        A.hline(img, 1, 18, y, "N")
    A.hline(img, 2, 17, 16, "n")
    for k in range(3):
        A.line(img, 7 + 2 * k, 8, 8 + 2 * k, 13, "k")
    A.put(img, 9, 4, "Z")
    return A.outline(img)


def chain_hook():
    """A length of chain down from the ceiling, a meat hook at its end."""
    img = A.canvas(C, C)
    for y in range(0, 13):
        if y % 4 in (0, 1):
            A.vline(img, 9, y, y, "5")
            A.put(img, 10, y, "3")
        else:
            A.put(img, 8, y, "4")
            A.put(img, 11, y, "3")
    A.vline(img, 9, 13, 16, "6")
    A.put(img, 10, 17, "6")
    A.put(img, 11, 16, "5")
    A.put(img, 12, 15, "5")
    A.put(img, 12, 14, "4")
    A.put(img, 8, 17, "5")
    A.put(img, 9, 18, "6")
    A.put(img, 10, 18, "5")
    return A.outline(img)


def shackles():
    """Two iron shackles on short chains from a ring in the wall."""
    img = A.canvas(C, C)
    A.disc(img, 9.5, 3.5, 2.4, "4")
    A.disc(img, 9.5, 3.5, 1.2, "1")
    A.put(img, 8, 2, "6")
    for (x0, x1) in ((8, 4), (11, 15)):
        A.line(img, x0, 6, x1, 11, "3")
    for cx in (4, 15):
        for y in range(11, 18):
            for x in range(cx - 3, cx + 4):
                d = math.hypot(x - cx, (y - 14) * 1.1)
                if 2.0 <= d <= 3.3:
                    A.put(img, x, y, "5" if y < 14 else "3")
    return A.outline(img)


def caged_lamp():
    """A warm bulb in a wire cage on a bracket: the pens' only warm light."""
    img = A.canvas(C, C)
    A.rect(img, 8, 0, 11, 2, "3")
    A.hline(img, 8, 11, 0, "5")
    A.vline(img, 9, 3, 4, "4")
    A.disc(img, 9.5, 10.0, 4.5, "T")
    A.disc(img, 9.5, 9.5, 2.6, "y")
    A.put(img, 8, 8, "Y")
    for x in (5, 9, 14):
        A.vline(img, x, 5, 15, "3")
    A.hline(img, 5, 14, 5, "4")
    A.hline(img, 5, 14, 15, "3")
    A.hline(img, 6, 13, 16, "2")
    return A.outline(img)


def feeding_trough():
    """An iron feeding trough with a gnawed bone in it, on a floor."""
    img = A.canvas(C, C)
    A.rect(img, 2, 11, 17, 18, "3")
    A.hline(img, 2, 17, 11, "5")
    A.rect(img, 3, 12, 16, 14, "1")
    A.hline(img, 2, 17, 18, "2")
    A.vline(img, 2, 11, 18, "4")
    A.vline(img, 17, 11, 18, "2")
    A.put(img, 4, 16, "6")
    A.put(img, 15, 16, "6")
    A.rect(img, 3, 19, 4, 19, "2")
    A.rect(img, 15, 19, 16, 19, "2")
    # the bone sticks up over the rim
    A.line(img, 6, 12, 12, 7, "b")
    A.put(img, 5, 12, "b")
    A.put(img, 6, 13, "s")
    A.put(img, 12, 6, "b")
    A.put(img, 13, 7, "s")
    A.put(img, 11, 6, "b")
    return A.outline(img)


def striped_post():
    """A caution post: an iron bollard wrapped in stripes, on a floor."""
    img = A.canvas(C, C)
    A.rect(img, 7, 4, 12, 17, "k")
    stripes(img, 7, 12, 5, 16)
    A.vline(img, 7, 4, 17, "5")
    A.hline(img, 7, 12, 4, "6")
    A.rect(img, 5, 17, 14, 19, "3")
    A.hline(img, 5, 14, 17, "5")
    A.hline(img, 6, 13, 3, "4")
    return A.outline(img)


def bracket6():
    """The pens' torch bracket: an iron cup on a striped plate (the lit torch
    stands in it, as in the other sets)."""
    img = A.canvas(C, C)
    A.rect(img, 7, 11, 12, 18, "k")
    stripes(img, 8, 11, 12, 17)
    A.vline(img, 7, 11, 18, "4")
    A.rect(img, 7, 6, 12, 9, "4")
    A.hline(img, 7, 12, 6, "5")
    A.put(img, 8, 6, "t")
    A.hline(img, 8, 11, 9, "3")
    A.vline(img, 9, 9, 11, "3")
    A.vline(img, 10, 9, 11, "2")
    return A.outline(img)


def valve_wheel():
    """A valve wheel on a pipe stub, its spokes red-painted iron."""
    img = A.canvas(C, C)
    for y in range(C):
        for x in range(C):
            d = math.hypot(x + 0.5 - 10, y + 0.5 - 10)
            if 5.6 <= d <= 7.4:
                A.put(img, x, y, "R" if x + y < 20 else "r")
    for a in range(4):
        ang = a * math.pi / 4
        for s in (-1, 1):
            for k in range(1, 6):
                A.put(img, int(round(10 + s * k * math.cos(ang))),
                      int(round(10 + s * k * math.sin(ang))), "r")
    A.disc(img, 10, 10, 1.8, "4")
    A.put(img, 9, 9, "6")
    return A.outline(img)


def pen_plate():
    """A pen's number plate: a riveted iron plate with a stencilled number."""
    img = A.canvas(C, C)
    A.rect(img, 3, 5, 16, 14, "3")
    A.hline(img, 3, 16, 5, "5")
    A.hline(img, 3, 16, 14, "2")
    for (x, y) in ((4, 6), (15, 6), (4, 13), (15, 13)):
        A.put(img, x, y, "6")
    digits = ["bbb.b.b", "..b.b.b", "bbb.bbb", "b.....b", "bbb...b"]
    for j, row in enumerate(digits):
        for i, c in enumerate(row):
            if c == "b":
                A.put(img, 6 + i, 7 + j, "s")
    return A.outline(img)


def key_ring():
    """The warden's ring of keys on a nail, one long key hanging lower."""
    img = A.canvas(C, C)
    A.put(img, 9, 1, "5")
    A.put(img, 9, 2, "3")
    for y in range(C):
        for x in range(C):
            if 2.2 <= math.hypot(x + 0.5 - 9.5, y + 0.5 - 6.5) <= 3.2:
                A.put(img, x, y, "N" if y < 7 else "n")
    for (x0, x1, y1) in ((7, 5, 15), (10, 10, 18), (12, 14, 14)):
        A.line(img, x0, 9, x1, y1, "z")
        A.put(img, x1, y1, "N")
        A.put(img, x1 + 1, y1, "N")
        A.put(img, x1 + 1, y1 - 2, "N")
    return A.outline(img)


def deco6():
    ct, cb = cage()
    return [ct, cb, warning_sign(), chain_hook(), shackles(), caged_lamp(), feeding_trough(),
            striped_post(), bracket6(), valve_wheel(), pen_plate(), key_ring()]


# [SECTION] set 7: the alchemist's laboratory -------------------------------
def wall7():
    """Soot-dark glazed bricks, greened by fumes; an open top gets a copper
    coping with a polished lip and rivets, and a copper pipe runs along
    every bare top."""
    frames = []
    for mask in range(16):
        # the mortar is the darkest stone, not the outline's near black: the
        # joints along the cell's edges would otherwise outline sides that
        # meet more wall
        img = brick_field(701 + mask, "2", "3", "j", "1", "4", bw=10, bh=5, vary=3, alt="j")
        if mask in (3, 9, 15):
            # green stain of a spilled brew running down the bricks
            for y in range(2, 16):
                A.put(img, 6 + (y % 3 == 0), y, "j")
            A.put(img, 6, 16, "g")
        edges(img, mask, ["T", "t", "O", "o", "k"], "4", "p", "k", "j")
        if not mask & UP:
            for x in range(20):
                if x % 10 == 3:
                    A.put(img, x, 2, "y")
                if x % 10 == 7:
                    A.put(img, x, 3, "T")
        frames.append(img)
    return frames


def floor7():
    """A wooden lab shelf on copper brackets: the plank is the walk; under
    it hang the brackets and a copper pipe clipped beneath."""
    frames = []
    for kind in ("left", "mid", "right", "single"):
        left, right = frame_ends(kind)
        img = A.canvas(C, C)
        for x in range(C):
            top = walk_top(x, left, right)
            bottom = 5 if not ((left and x < 2) or (right and x > 17)) else 4
            for y in range(top, bottom + 1):
                c = "w" if y == top else ("o" if y == bottom else "O")
                A.put(img, x, y, c)
        for x in range(C):
            if x % 8 == 5 and not ((left and x < 4) or (right and x > 15)):
                A.put(img, x, 3, "o")
        # the pipe under the shelf, copper with a lit upper edge
        x0 = 3 if left else 0
        x1 = 16 if right else 19
        A.hline(img, x0, x1, 8, "T")
        A.hline(img, x0, x1, 9, "t")
        A.hline(img, x0, x1, 10, "O")
        braces = ([3] if left else []) + ([15] if right else []) + ([9] if kind == "mid" else [])
        for bx in braces:
            A.vline(img, bx, 6, 13, "t")
            A.vline(img, bx + 1, 6, 13, "O")
            for k in range(4):
                A.put(img, bx + (2 + k if bx < 10 else -1 - k), 12 - k, "t")
        frames.append(A.outline(img))
    return frames


def tiles7(seed=0):
    """Frame 0 of the laboratory's back wall: dark square tiles, their
    grout faintly green where fumes have settled."""
    img = A.canvas(C, C)
    A.rect(img, 0, 0, 19, 19, "1")
    for y in range(C):
        A.put(img, 9, y, "k")
        A.put(img, 19, y, "k")
    A.hline(img, 0, 19, 9, "k")
    A.hline(img, 0, 19, 19, "k")
    A.hline(img, 0, 8, 0, "2")
    A.hline(img, 10, 18, 10, "2")
    A.put(img, 4, 19, "j")
    A.put(img, 19, 13, "j")
    return img


def flask(img, x, y, body, glow=None, tall=False):
    """A small flask standing with its foot on row y: neck, round belly."""
    h = 4 if tall else 2
    A.vline(img, x + 1, y - 4 - h, y - 5, "6")
    A.put(img, x + 1, y - 5 - h, "s")
    A.rect(img, x, y - 4, x + 2, y - 1, body)
    A.put(img, x, y - 4, "7")
    if glow:
        A.put(img, x + 1, y - 2, glow)


def back7():
    """0 tiles, 1 a shelf of flasks, 2 a brass gauge, 3 a niche with a
    glowing vial, 4 a cracked tile, 5 a circle of transmutation scratched in."""
    out = [tiles7()]
    v = tiles7()
    A.hline(v, 1, 18, 14, "O")
    A.hline(v, 1, 18, 15, "o")
    flask(v, 3, 14, "g", "G")
    flask(v, 8, 14, "q", None, tall=True)
    flask(v, 13, 14, "j", "g")
    A.put(v, 17, 13, "d")
    A.put(v, 17, 12, "d")
    out.append(v)
    v = tiles7()
    # a small brass pressure gauge on a plate, screwed to the tiles
    A.rect(v, 6, 5, 13, 14, "2")
    A.hline(v, 6, 13, 5, "3")
    A.disc(v, 9.5, 9.5, 3.3, "n")
    A.disc(v, 9.5, 9.5, 2.4, "2")
    A.line(v, 9, 10, 11, 8, "g")
    A.put(v, 9, 10, "N")
    A.put(v, 7, 13, "N")
    A.put(v, 12, 13, "N")
    A.vline(v, 9, 15, 16, "o")
    A.vline(v, 10, 15, 16, "O")
    A.hline(v, 8, 11, 17, "n")
    out.append(v)
    v = tiles7()
    A.rect(v, 5, 4, 14, 16, "k")
    A.rect(v, 6, 5, 13, 15, "j")
    A.hline(v, 5, 14, 16, "3")
    flask(v, 8, 15, "G", "h")
    A.put(v, 9, 8, "g")
    A.put(v, 7, 14, "g")
    A.put(v, 12, 14, "g")
    out.append(v)
    v = tiles7()
    for (x, y) in [(3, 2), (4, 3), (4, 4), (5, 5), (6, 6), (6, 7), (5, 8), (14, 11), (13, 12),
                   (13, 13), (12, 14), (12, 15), (11, 16), (12, 17)]:
        A.put(v, x, y, "k")
    A.put(v, 5, 4, "2")
    A.put(v, 13, 13, "2")
    out.append(v)
    v = tiles7()
    # a circle of transmutation scratched into the tiles, faint as the wall
    for y in range(C):
        for x in range(C):
            d = math.hypot(x + 0.5 - 10, y + 0.5 - 10)
            if 6.2 <= d <= 7.0:
                A.put(v, x, y, "3")
    A.line(v, 10, 4, 4, 13, "2")
    A.line(v, 10, 4, 16, 13, "2")
    A.hline(v, 4, 16, 13, "2")
    A.put(v, 10, 10, "g")
    out.append(v)
    return out


def wall_piece7():
    """The laboratory's breakable block: fume-eaten bricks gone soft and
    cracked, green seeping from the joints."""
    img = brick_field(721, "2", "3", "j", "k", "4", bw=10, bh=5)
    crack = [(4, 1), (5, 2), (5, 3), (6, 4), (8, 5), (9, 6), (9, 7), (10, 8), (10, 9), (11, 10),
             (12, 11), (12, 12), (14, 13), (15, 14), (15, 15), (16, 16), (9, 11), (7, 12), (6, 13),
             (5, 14), (4, 16)]
    for (x, y) in crack:
        A.put(img, x, y, "k")
    for (x, y) in crack[::4]:
        A.put(img, x + 1, y, "g")
    img[0, :] = A.rgba("k")
    img[19, :] = A.rgba("k")
    img[:, 0] = A.rgba("k")
    img[:, 19] = A.rgba("k")
    A.hline(img, 1, 18, 1, "t")
    img[0, 0] = img[0, 19] = img[19, 0] = img[19, 19] = 0
    return img


def floor_piece7():
    """A rotten shelf plank split in two, its copper bracket bent."""
    img = A.canvas(C, C)
    for x in range(C):
        sag = 0 if x < 9 else (x - 8) // 3
        y0 = 1 + sag
        if x == 9:
            continue
        A.put(img, x, y0, "w" if x % 5 else "O")
        A.put(img, x, y0 + 1, "O")
        A.put(img, x, y0 + 2, "O" if x % 4 else "o")
        A.put(img, x, y0 + 3, "o")
    A.vline(img, 4, 6, 12, "t")
    A.line(img, 5, 11, 8, 8, "t")
    A.line(img, 16, 9, 14, 15, "t")
    A.put(img, 14, 16, "O")
    A.put(img, 10, 15, "g")
    return A.outline(img)


# decorations of the laboratory
def alembic():
    """An alembic over its burner: the glass retort with its long beak and a
    green brew glowing in its belly in the top cell, the brass stand and
    the burner's flame in the cell below."""
    t = A.canvas(C, C)
    b = A.canvas(C, C)
    A.disc(t, 7.5, 13.0, 5.6, "6")
    A.disc(t, 7.5, 13.0, 4.6, "g")
    A.disc(t, 7.5, 14.0, 3.4, "G")
    A.put(t, 5, 10, "L")
    A.put(t, 6, 14, "h")
    A.rect(t, 6, 4, 9, 8, "6")
    A.rect(t, 7, 4, 8, 8, "q")
    A.rect(t, 5, 2, 10, 3, "6")
    # the beak, running down to the right
    A.line(t, 10, 3, 18, 9, "6")
    A.line(t, 10, 4, 18, 10, "5")
    A.put(t, 18, 11, "g")
    # the stand: a brass ring and three legs, the burner's blue flame
    A.hline(b, 2, 13, 0, "z")
    A.hline(b, 2, 13, 1, "N")
    for x0, x1 in ((3, 1), (8, 8), (12, 14)):
        A.line(b, x0, 2, x1, 18, "N")
    A.rect(b, 5, 12, 10, 17, "n")
    A.hline(b, 5, 10, 12, "N")
    A.put(b, 7, 8, "l")
    A.put(b, 8, 8, "l")
    A.rect(b, 7, 9, 8, 11, "C")
    A.put(b, 7, 10, "L")
    A.rect(b, 0, 18, 15, 19, "n")
    A.hline(b, 0, 15, 18, "N")
    return A.outline(t), A.outline(b)


def flask_shelf():
    """A short wall shelf with three flasks: green, violet and a blue one
    that still glows."""
    img = A.canvas(C, C)
    A.rect(img, 0, 15, 19, 16, "w")
    A.hline(img, 0, 19, 17, "o")
    A.put(img, 2, 18, "t")
    A.put(img, 17, 18, "t")
    A.vline(img, 2, 17, 18, "t")
    A.vline(img, 17, 17, 18, "t")
    # a round flask, a tall bottle, a squat jar
    A.disc(img, 4.5, 11.5, 3.0, "g")
    A.put(img, 3, 10, "h")
    A.rect(img, 4, 5, 5, 8, "6")
    A.rect(img, 9, 6, 11, 14, "v")
    A.rect(img, 10, 3, 10, 5, "6")
    A.put(img, 9, 6, "V")
    A.rect(img, 14, 10, 17, 14, "C")
    A.hline(img, 14, 17, 9, "O")
    A.put(img, 15, 12, "L")
    return A.outline(img)


def herbs():
    """A bundle of drying herbs hung from a nail by a string."""
    img = A.canvas(C, C)
    A.vline(img, 10, 0, 4, "d")
    A.rect(img, 8, 5, 11, 6, "O")
    for (x0, x1) in ((8, 4), (9, 7), (10, 11), (11, 15), (9, 9)):
        A.line(img, x0, 7, x1, 17, "g")
    for (x, y) in ((4, 17), (7, 16), (11, 17), (15, 16), (9, 14), (5, 13), (13, 12)):
        A.put(img, x, y, "G")
        A.put(img, x + 1, y - 1, "j")
    return A.outline(img)


def cabinet():
    """A tall glass-fronted cabinet: the cornice and upper shelf of jars in
    the top cell, the lower shelves and feet below."""
    t = A.canvas(C, C)
    b = A.canvas(C, C)
    for img in (t, b):
        A.rect(img, 2, 0, 17, 19, "o")
        A.vline(img, 2, 0, 19, "O")
        A.vline(img, 17, 0, 19, "k")
        A.rect(img, 4, 0, 15, 19, "p")
    A.rect(t, 1, 0, 18, 2, "w")
    A.hline(t, 1, 18, 2, "O")
    for img, shelves in ((t, (10, 18)), (b, (7, 15))):
        for y in shelves:
            A.hline(img, 4, 15, y, "O")
    for (x, c, g) in ((5, "g", "G"), (9, "v", "V"), (12, "C", "l")):
        A.rect(t, x, 6, x + 2, 9, c)
        A.put(t, x, 6, g)
        A.put(t, x + 1, 5, "6")
    for (x, c) in ((5, "n"), (8, "j"), (12, "q")):
        A.rect(t, x, 14, x + 1, 17, c)
    A.rect(b, 5, 3, 8, 6, "G")
    A.put(b, 5, 3, "h")
    A.rect(b, 11, 2, 13, 6, "d")
    A.put(b, 12, 3, "b")
    A.rect(b, 6, 11, 13, 14, "O")
    A.hline(b, 6, 13, 11, "w")
    A.rect(b, 1, 17, 18, 19, "O")
    A.hline(b, 1, 18, 17, "w")
    # glints on the glass front
    A.line(t, 13, 2, 15, 4, "6")
    A.line(b, 4, 8, 6, 10, "6")
    return A.outline(t), A.outline(b)


def cauldron():
    """A small iron cauldron on three feet, green brew bubbling over."""
    img = A.canvas(C, C)
    for y in range(8, 18):
        half = int(7.5 - max(0, y - 13) * 1.2)
        A.hline(img, 10 - half, 9 + half, y, "3" if y > 9 else "4")
    A.hline(img, 2, 17, 8, "5")
    A.hline(img, 3, 16, 9, "G")
    A.put(img, 6, 7, "h")
    A.put(img, 11, 6, "G")
    A.put(img, 12, 5, "h")
    A.put(img, 8, 7, "G")
    A.put(img, 4, 10, "g")
    A.put(img, 4, 11, "g")
    for x in (4, 9, 15):
        A.vline(img, x, 18, 19, "2")
    A.put(img, 5, 11, "5")
    return A.outline(img)


def books_skull():
    """A stack of grimoires with a skull on top and a stub of candle."""
    img = A.canvas(C, C)
    for (y, c, x0, x1) in ((16, "r", 2, 16), (13, "c", 3, 15), (10, "j", 2, 14)):
        A.rect(img, x0, y, x1, y + 2, c)
        A.hline(img, x0, x1, y, "s")
        A.vline(img, x1, y, y + 2, "k")
    A.hline(img, 1, 17, 19, "o")
    skull = ["..bbbb..", ".bbbbbb.", "bbbbbbbb", "bkkbbkkb", "bbbbbbbb", ".bb.bb..", ".bsbsb.."]
    A.paste(img, A.from_map(skull), 4, 3)
    A.rect(img, 14, 6, 15, 9, "b")
    A.put(img, 14, 5, "y")
    A.put(img, 14, 4, "T")
    return A.outline(img)


def bracket7():
    """The laboratory's torch bracket: a copper cup on a brass plate, for
    the lit torch that stands in it."""
    img = A.canvas(C, C)
    A.rect(img, 7, 11, 12, 18, "N")
    A.vline(img, 7, 11, 18, "z")
    A.vline(img, 12, 11, 18, "n")
    A.put(img, 8, 12, "Z")
    A.put(img, 11, 17, "n")
    A.rect(img, 7, 6, 12, 9, "t")
    A.hline(img, 7, 12, 6, "T")
    A.hline(img, 8, 11, 9, "O")
    A.vline(img, 9, 9, 11, "O")
    A.vline(img, 10, 9, 11, "o")
    return A.outline(img)


def pipe_elbow():
    """A copper pipe coming out of the wall and turning down, with a tap."""
    img = A.canvas(C, C)
    A.rect(img, 0, 4, 11, 8, "t")
    A.hline(img, 0, 11, 4, "T")
    A.hline(img, 0, 11, 8, "O")
    A.rect(img, 8, 4, 12, 19, "t")
    A.vline(img, 8, 9, 19, "T")
    A.vline(img, 12, 4, 19, "O")
    A.rect(img, 7, 12, 13, 13, "O")
    A.hline(img, 5, 15, 2, "N")
    A.vline(img, 10, 2, 4, "N")
    A.put(img, 5, 2, "z")
    A.put(img, 15, 2, "z")
    return A.outline(img)


def glow_jar():
    """A jar of green glow hung on a hook: something in it still moves."""
    img = A.canvas(C, C)
    A.vline(img, 9, 0, 4, "4")
    A.put(img, 10, 4, "4")
    A.rect(img, 6, 5, 13, 6, "O")
    A.rect(img, 5, 7, 14, 18, "6")
    A.rect(img, 6, 8, 13, 17, "G")
    A.rect(img, 7, 9, 12, 16, "h")
    A.put(img, 8, 10, "H")
    A.put(img, 10, 13, "g")
    A.put(img, 11, 12, "g")
    A.put(img, 9, 14, "g")
    A.hline(img, 5, 14, 18, "j")
    return A.outline(img)


def scroll_chart():
    """A scroll of symbols pinned to the wall, curling at its ends."""
    img = A.canvas(C, C)
    A.rect(img, 4, 3, 15, 16, "b")
    A.hline(img, 3, 16, 2, "s")
    A.hline(img, 3, 16, 17, "s")
    A.hline(img, 3, 16, 18, "d")
    A.vline(img, 15, 3, 16, "s")
    # the symbols: circle, triangle and the crescent of silver
    for y in range(C):
        for x in range(C):
            if 1.3 <= math.hypot(x - 7, y - 7) <= 2.2:
                A.put(img, x, y, "r")
    A.line(img, 10, 9, 12, 5, "n")
    A.line(img, 12, 5, 14, 9, "n")
    A.hline(img, 10, 14, 9, "n")
    A.line(img, 6, 11, 6, 14, "g")
    A.put(img, 7, 11, "g")
    A.put(img, 7, 14, "g")
    A.hline(img, 9, 13, 13, "d")
    A.hline(img, 9, 12, 15, "d")
    return A.outline(img)


def deco7():
    at, ab = alembic()
    ct, cb = cabinet()
    return [at, ab, flask_shelf(), herbs(), ct, cb, cauldron(), books_skull(), bracket7(),
            pipe_elbow(), glow_jar(), scroll_chart()]


def build6():
    g = "tiles"
    A.write("sprWall6", wall6(), (0, 0), (0, 0, 19, 19), group=g,
            use="special management area walls; frame = neighbour mask (1 up, 2 right, 4 down, 8 left)")
    A.write("sprFloor6", floor6(), (0, 0), (0, 0, 19, 6), group=g,
            use="special management area one-way floor (striped iron catwalk): 0 left end, "
                "1 middle, 2 right end, 3 single")
    A.write("sprBack6", back6(), (0, 0), (0, 0, 19, 19), group=g,
            use="special management area back wall: 0 iron panel, 1 vent grille, 2 cage bars, "
                "3 warning stencil, 4 pipe and clamp, 5 claw marks")
    A.write("sprDeco6", deco6(), (0, 0), (0, 0, 19, 19), group=g,
            use="special management area decorations: 0-1 hanging cage, 2 warning plate, "
                "3 chain and hook, 4 shackles, 5 caged lamp, 6 feeding trough, 7 caution post, "
                "8 torch bracket, 9 valve wheel, 10 pen number plate, 11 ring of keys")
    A.write("sprBreakableWall6", [wall_piece6()], (0, 0), (0, 0, 19, 19), group=g,
            use="breakable block (special management area): cracked stone, its iron plate sheared")
    A.write("sprBreakableFloor6", [floor_piece6()], (0, 0), (0, 0, 19, 19), group=g,
            use="breakable floor (special management area): a catwalk plate torn from its bracket")


def build7():
    g = "tiles"
    A.write("sprWall7", wall7(), (0, 0), (0, 0, 19, 19), group=g,
            use="alchemist's laboratory walls; frame = neighbour mask (1 up, 2 right, 4 down, 8 left)")
    A.write("sprFloor7", floor7(), (0, 0), (0, 0, 19, 6), group=g,
            use="alchemist's laboratory one-way floor (shelf on copper brackets): 0 left end, "
                "1 middle, 2 right end, 3 single")
    A.write("sprBack7", back7(), (0, 0), (0, 0, 19, 19), group=g,
            use="alchemist's laboratory back wall: 0 tiles, 1 shelf of flasks, 2 brass gauge, "
                "3 niche with a glowing vial, 4 cracked tile, 5 scratched circle of transmutation")
    A.write("sprDeco7", deco7(), (0, 0), (0, 0, 19, 19), group=g,
            use="alchemist's laboratory decorations: 0-1 alembic over its burner, 2 shelf of "
                "flasks, 3 drying herbs, 4-5 glass cabinet, 6 cauldron, 7 grimoires and skull, "
                "8 torch bracket, 9 copper pipe and tap, 10 jar of green glow, 11 scroll of symbols")
    A.write("sprBreakableWall7", [wall_piece7()], (0, 0), (0, 0, 19, 19), group=g,
            use="breakable block (alchemist's laboratory): fume-eaten cracked bricks")
    A.write("sprBreakableFloor7", [floor_piece7()], (0, 0), (0, 0, 19, 19), group=g,
            use="breakable floor (alchemist's laboratory): a split shelf plank, its bracket bent")


def build():
    build6()
    build7()


if __name__ == "__main__":
    build()
