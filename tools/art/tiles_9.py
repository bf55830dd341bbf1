"""Tile set of floor 9, the prison's security area: cold blue-grey granite
in long courses, every drop marked with a band of red and white warning
stripes, slab ledges on iron brackets, and behind everything the dark
stone of the cell block with its barred hatches. The guards' furniture
stands about: sentry boxes, searchlights on the walls and hanging from
the vaults, barred windows on the moon, alarm bells, barriers, runs of
cell bars and a convict's ball and chain.

The same conventions as tiles.py and tiles_8.py: walls sprWall9 are 16
frames indexed by the neighbour mask (1 up, 2 right, 4 down, 8 left),
outlined only on open sides, their fields repeating every 20 px so any
frames join; the one-way floor sprFloor9 is 0 left end, 1 middle, 2 right
end, 3 single, the walkable top in rows 1..5; the back sprBack9 is dark and
quiet, frame 0 everywhere and the variants scattered, each whole in its
cell; decorations sprDeco9 are one cell a frame, tall pieces the top frame
over the next one.

The stripes are wine red and bone, not the pens' gold and black: the guards
paint their own lines.
"""
import math

import zkart as A
from tiles import brick_field
from tiles_3_4 import edges
from tiles_6_7 import frame_ends, walk_top

C = 20
UP, RIGHT, DOWN, LEFT = 1, 2, 4, 8


def warning_band(img, x0, x1, y0, y1, phase=0, light="s", dark="R"):
    """Red and white warning stripes leaning right, 5 px each; they repeat
    every 10 px, so a band joins itself across cells."""
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            A.put(img, x, y, light if ((x + y + phase) // 5) % 2 == 0 else dark)


# [SECTION] walls, floors and back --------------------------------------------
def granite_field(seed):
    """Long courses of cold blue-grey granite, 20 by 10, the joints of the
    second course halfway along; each block shaded on its own and pocked
    with a few chisel marks."""
    img = brick_field(seed, "4", "5", "3", "1", "3", bw=20, bh=10, vary=3, alt="3")
    rnd = A.rng(seed + 50)
    for _ in range(4):
        x = int(rnd.integers(1, 18))
        y = int(rnd.integers(1, 8)) + 10 * int(rnd.integers(0, 2))
        if tuple(img[y, x, :3]) in (A.COLOR["4"], A.COLOR["3"]):
            A.put(img, x, y, "2")
    return img


def wall9():
    """Granite courses; an open top gets a moonlit coping over a band of
    warning stripes, so every edge the guards walk is marked."""
    frames = []
    for mask in range(16):
        img = granite_field(901 + mask)
        if mask in (6, 12, 15):
            # an iron ring let into the stone, where a chain was once made fast
            for (dx, dy) in ((0, -1), (-1, 0), (1, 0), (0, 1)):
                A.put(img, 10 + dx, 14 + dy, "2")
            A.put(img, 10, 14, "5")
            A.put(img, 10, 12, "1")
        if not mask & UP:
            A.hline(img, 0, 19, 1, "6")
            A.hline(img, 0, 19, 2, "5")
            warning_band(img, 0, 19, 3, 4, light="b")
            A.hline(img, 0, 19, 5, "2")
            for x in range(20):
                if x % 8 == 5:
                    A.put(img, x, 1, "7")
        # the outlines go on last, so nothing drawn on the top breaks them
        edges(img, mask, [None] * 5, "5", "2", "k", "1")
        frames.append(img)
    return frames


def floor9():
    """A granite slab ledge, its front painted in warning stripes, carried on
    iron brackets under its ends (and one under the middle of a long run)."""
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
                    c = "s" if ((x + y) // 5) % 2 == 0 else "R"
                elif y == 5:
                    c = "3"
                else:
                    c = "5"
                A.put(img, x, y, c)
            if x % 10 == 9 and top <= 2:
                A.put(img, x, 2, "4")
        for x in range(C):
            if x % 7 == 3 and not ((left and x < 4) or (right and x > 15)):
                A.put(img, x, 1, "7")
        braces = ([3] if left else []) + ([15] if right else []) + ([9] if kind == "mid" else [])
        for bx in braces:
            # an L-bracket of iron: the upright bolted to the slab, a strut
            A.vline(img, bx, 7, 12, "3")
            A.vline(img, bx + 1, 7, 12, "2")
            A.put(img, bx, 7, "5")
            A.put(img, bx, 10, "6")
            A.hline(img, bx - 1, bx + 2, 13, "2")
        frames.append(A.outline(img))
    return frames


def cellblock(seed=0):
    """Frame 0 of the back: the cell block's dark stone in small squared
    blocks, a faint lit top on each, quiet behind everything."""
    img = brick_field(930 + seed, "2", "3", "1", "k", "2", bw=10, bh=10)
    # the mortar is only a shade darker, so the wall stays low in contrast
    for y in range(C):
        for x in range(C):
            if tuple(img[y, x, :3]) == A.COLOR["k"]:
                A.put(img, x, y, "1")
    return img


def back9():
    """0 dark stone, 1 a barred hatch on the dark of a cell, 2 days scratched
    in the stone by a prisoner, 3 a drain grating, 4 a spy hole with its
    iron shutter, 5 a stencilled cell number."""
    out = [cellblock()]
    v = cellblock()
    A.rect(v, 3, 3, 16, 16, "k")
    A.rect(v, 4, 12, 15, 15, "p")
    A.hline(v, 2, 17, 2, "3")
    A.hline(v, 2, 17, 17, "1")
    for x in (5, 8, 11, 14):
        A.vline(v, x, 3, 16, "3")
    A.hline(v, 3, 16, 8, "3")
    A.put(v, 10, 13, "6")
    out.append(v)
    v = cellblock()
    for x in (4, 6, 8, 10):
        A.vline(v, x, 6, 12, "1")
    A.line(v, 3, 11, 11, 7, "1")
    for x in (13, 15):
        A.vline(v, x, 7, 12, "1")
    out.append(v)
    v = cellblock()
    A.rect(v, 4, 12, 15, 17, "1")
    A.hline(v, 4, 15, 12, "3")
    for x in range(5, 15, 2):
        A.vline(v, x, 13, 17, "k")
    A.hline(v, 4, 15, 18, "k")
    out.append(v)
    v = cellblock()
    A.rect(v, 6, 6, 13, 11, "1")
    A.hline(v, 6, 13, 6, "3")
    A.rect(v, 8, 8, 11, 9, "k")
    A.put(v, 12, 8, "4")
    out.append(v)
    v = cellblock()
    for (x, y) in ((6, 6), (7, 6), (8, 6), (8, 7), (7, 8), (8, 8), (8, 9), (6, 10), (7, 10), (8, 10),
                   (11, 6), (12, 6), (13, 6), (11, 7), (11, 8), (12, 8), (13, 8), (13, 9),
                   (11, 10), (12, 10), (13, 10)):
        if (x * 3 + y) % 5:
            A.put(v, x, y, "3")
    out.append(v)
    return out


def wall_piece9():
    """The prison's breakable block: granite cracked through, a course
    slipping out of its bed."""
    img = granite_field(921)
    crack = [(4, 1), (5, 2), (5, 3), (6, 4), (7, 5), (7, 6), (8, 7), (9, 8), (9, 11), (10, 12),
             (11, 13), (11, 14), (12, 15), (13, 16), (13, 17), (14, 3), (15, 4), (16, 5),
             (6, 14), (5, 15), (4, 16)]
    for (x, y) in crack:
        A.put(img, x, y, "k")
    for (x, y) in crack[::3]:
        A.put(img, x + 1, y, "5")
    # the upper course shifted a pixel: its joint breaks
    A.hline(img, 1, 18, 9, "k")
    A.hline(img, 10, 18, 10, "1")
    img[0, :] = A.rgba("k")
    img[19, :] = A.rgba("k")
    img[:, 0] = A.rgba("k")
    img[:, 19] = A.rgba("k")
    A.hline(img, 1, 18, 1, "5")
    img[0, 0] = img[0, 19] = img[19, 0] = img[19, 19] = 0
    return img


def floor_piece9():
    """A striped slab ledge split through on a sheared bracket, its halves
    tipping."""
    img = A.canvas(C, C)
    for x in range(C):
        sag = 0 if x < 9 else (1 if x < 14 else 2)
        y0 = 1 + sag
        A.put(img, x, y0, "6" if x != 9 else "5")
        A.put(img, x, y0 + 1, "5")
        A.put(img, x, y0 + 2, "s" if ((x + y0 + 2) // 5) % 2 == 0 else "R")
        A.put(img, x, y0 + 3, "s" if ((x + y0 + 3) // 5) % 2 == 0 else "R")
        A.put(img, x, y0 + 4, "3")
        A.put(img, x, y0 + 5, "2")
    img[0:9, 9] = 0
    A.vline(img, 3, 7, 12, "3")
    A.put(img, 3, 7, "5")
    A.line(img, 15, 9, 17, 13, "3")
    A.put(img, 7, 14, "2")
    A.put(img, 12, 16, "2")
    return A.outline(img)


# [SECTION] decorations -------------------------------------------------------
def guard_post():
    """A guards' sentry box of planks: its pitched iron roof, a red lamp on
    the ridge and the lit window in the top cell; the door and a striped
    plinth in the cell below."""
    t = A.canvas(C, C)
    b = A.canvas(C, C)
    # roof
    for y in range(2, 8):
        w = 4 + (y - 2) * 2
        A.hline(t, 10 - w, 9 + w, y, "4" if y < 6 else "3")
        A.put(t, 10 - w, y, "5")
    A.hline(t, 0, 19, 7, "2")
    A.rect(t, 9, 0, 10, 1, "R")
    A.put(t, 9, 0, "F")
    # walls
    for img in (t, b):
        A.rect(img, 2, 0 if img is b else 8, 17, 19, "O")
        for x in (2, 6, 10, 14):
            A.vline(img, x, 0 if img is b else 8, 19, "o")
        A.vline(img, 17, 0 if img is b else 8, 19, "o")
        A.vline(img, 3, 0 if img is b else 8, 19, "w")
    # the window: the guard's lamp lights it
    A.rect(t, 5, 10, 14, 17, "o")
    A.rect(t, 6, 11, 13, 16, "T")
    A.rect(t, 7, 12, 12, 15, "y")
    A.put(t, 8, 12, "Y")
    A.vline(t, 9, 11, 16, "o")
    A.hline(t, 6, 13, 14, "o")
    A.hline(t, 4, 15, 18, "2")
    A.hline(t, 4, 15, 17, "4")
    # the door
    A.rect(b, 6, 1, 13, 14, "o")
    A.rect(b, 7, 2, 12, 14, "w")
    A.vline(b, 9, 2, 14, "O")
    A.put(b, 11, 8, "z")
    A.hline(b, 7, 12, 5, "O")
    # plinth with stripes
    warning_band(b, 1, 18, 15, 16)
    A.rect(b, 1, 17, 18, 19, "3")
    A.hline(b, 1, 18, 17, "5")
    return A.outline(t), A.outline(b)


def lamp_head(img, cx, cy, facing):
    """A searchlight's drum and its lit lens; facing -1 left, 1 right."""
    A.disc(img, cx, cy, 5.2, "2")
    A.disc(img, cx - 0.6, cy - 0.8, 4.2, "4")
    A.disc(img, cx - 1.0, cy - 1.4, 2.0, "5")
    # the lens: a bright glass face on the drum's front, rimmed in iron
    lx = int(round(cx + facing * 4))
    for dy in range(-5, 6):
        A.put(img, lx, int(cy) + dy, "3")
    for dy in range(-4, 5):
        c = "Y" if abs(dy) < 2 else ("y" if abs(dy) < 4 else "T")
        A.put(img, lx + facing, int(cy) + dy, c)
        if abs(dy) < 4:
            A.put(img, lx + 2 * facing, int(cy) + dy, "y" if abs(dy) < 2 else "T")


def wall_searchlight():
    """A searchlight on a wall bracket, turned to the left, its lens lit:
    the guards sweep the tiers with it."""
    img = A.canvas(C, C)
    A.rect(img, 16, 4, 18, 16, "3")
    A.vline(img, 16, 4, 16, "5")
    A.put(img, 17, 6, "6")
    A.put(img, 17, 14, "6")
    A.hline(img, 12, 16, 10, "4")
    A.hline(img, 12, 16, 11, "2")
    lamp_head(img, 9.5, 10.5, -1)
    return A.outline(img)


def hanging_searchlight():
    """A searchlight on a yoke, hung from the vault on a short rod, its lens
    turned down."""
    img = A.canvas(C, C)
    A.rect(img, 8, 0, 11, 1, "4")
    A.vline(img, 9, 2, 5, "4")
    A.vline(img, 10, 2, 5, "2")
    A.hline(img, 5, 14, 6, "4")
    A.vline(img, 5, 6, 11, "3")
    A.vline(img, 14, 6, 11, "2")
    A.disc(img, 9.5, 11.0, 4.4, "3")
    A.disc(img, 9.0, 10.4, 3.4, "4")
    for y in range(13, 17):
        w = 2 + (y - 13) // 2
        A.hline(img, 10 - w, 9 + w, y, "Y" if y < 15 else "y")
    A.hline(img, 7, 12, 17, "T")
    A.put(img, 8, 8, "6")
    return A.outline(img)


def barred_window():
    """A tall barred window high in the wall: the moon's cold light behind
    three iron bars in the top cell, the bars and the stone sill below."""
    t = A.canvas(C, C)
    b = A.canvas(C, C)
    for img in (t, b):
        A.rect(img, 3, 0, 16, 19, "c")
        A.vline(img, 2, 0, 19, "4")
        A.vline(img, 17, 0, 19, "3")
    # the arch and the sky
    for y in range(0, 6):
        for x in range(2, 18):
            if math.hypot(x + 0.5 - 10, (y - 6) * 1.3) > 8:
                t[y, x] = 0
    for y in range(0, 20):
        for x in range(3, 17):
            if t[y, x, 3] and (x * 5 + y * 3) % 17 == 0:
                A.put(t, x, y, "C")
    A.disc(t, 12.0, 8.0, 2.4, "L")
    A.put(t, 11, 7, "W")
    A.put(t, 13, 9, "l")
    A.put(b, 7, 6, "C")
    A.put(b, 12, 11, "C")
    for img in (t, b):
        for x in (5, 9, 14):
            for y in range(0, 20):
                if img[y, x, 3]:
                    A.put(img, x, y, "5")
                    A.put(img, x + 1, y, "3")
    A.hline(t, 3, 16, 14, "5")
    A.hline(t, 3, 16, 15, "3")
    A.rect(b, 1, 14, 18, 16, "5")
    A.hline(b, 1, 18, 14, "6")
    A.hline(b, 1, 18, 16, "3")
    return A.outline(t), A.outline(b)


def alarm_bell():
    """A red alarm bell on a wall plate, its striker beside it."""
    img = A.canvas(C, C)
    A.rect(img, 8, 1, 11, 4, "3")
    A.hline(img, 8, 11, 1, "5")
    A.disc(img, 9.5, 11.5, 6.2, "R")
    A.disc(img, 8.5, 10.5, 4.0, "F")
    A.disc(img, 9.5, 11.5, 3.6, "R")
    A.disc(img, 9.5, 12.0, 2.2, "r")
    A.put(img, 6, 8, "W")
    A.vline(img, 9, 5, 6, "3")
    A.vline(img, 10, 5, 6, "2")
    A.rect(img, 8, 18, 11, 19, "5")
    A.vline(img, 15, 5, 9, "4")
    A.put(img, 15, 10, "6")
    return A.outline(img)


def warning_plate():
    """A warning plate: a red and white striped border round a bone field
    with a black exclamation mark, bolted to the stone."""
    img = A.canvas(C, C)
    warning_band(img, 2, 17, 3, 16)
    A.rect(img, 5, 6, 14, 13, "b")
    A.rect(img, 9, 7, 10, 10, "k")
    A.rect(img, 9, 12, 10, 12, "k")
    for (x, y) in ((3, 4), (16, 4), (3, 15), (16, 15)):
        A.put(img, x, y, "4")
    return A.outline(img)


def bracket9():
    """The guards' torch bracket: an iron cup on a stone corbel, where sprTorch
    stands (the flame is the torch's)."""
    img = A.canvas(C, C)
    A.rect(img, 7, 6, 12, 9, "4")
    A.hline(img, 7, 12, 6, "6")
    A.hline(img, 8, 11, 9, "2")
    A.vline(img, 9, 10, 12, "3")
    A.vline(img, 10, 10, 12, "2")
    for y in range(12, 18):
        w = 4 - (y - 12) // 2
        A.hline(img, 10 - w, 9 + w, y, "4" if y == 12 else "3")
    A.hline(img, 7, 12, 18, "2")
    out = A.outline(img)
    for y in range(0, 5):
        for x in range(7, 13):
            if (x + y) % 2 == 0 and abs(x - 9.5) < 1 + y * 0.5:
                A.put(out, x, y, "1")
    return out


def barrier():
    """A striped barrier on two trestles, the kind the guards drag across a
    corridor."""
    img = A.canvas(C, C)
    warning_band(img, 0, 19, 7, 10)
    A.hline(img, 0, 19, 11, "r")
    for x0 in (3, 14):
        A.line(img, x0, 12, x0 - 2, 19, "O")
        A.line(img, x0 + 1, 12, x0 + 3, 19, "O")
        A.put(img, x0, 12, "w")
        A.put(img, x0 + 1, 12, "w")
    A.hline(img, 1, 6, 16, "o")
    A.hline(img, 12, 17, 16, "o")
    A.put(img, 10, 6, "R")
    A.put(img, 10, 5, "F")
    return A.outline(img)


def bars_run():
    """A length of cell bars with a cross band: hung from a vault, and
    stacked, a screen of bars down the hall."""
    img = A.canvas(C, C)
    for x in (2, 7, 12, 17):
        A.vline(img, x, 0, 19, "4")
        A.vline(img, x + 1, 0, 19, "2")
        A.put(img, x, 3, "6")
    A.hline(img, 0, 19, 9, "5")
    A.hline(img, 0, 19, 10, "3")
    A.hline(img, 0, 19, 11, "2")
    for x in (4, 15):
        A.put(img, x, 10, "6")
    return img


def ball_and_chain():
    """A convict's iron ball and its chain ending in an open shackle."""
    img = A.canvas(C, C)
    A.disc(img, 13.5, 14.5, 5.0, "2")
    A.disc(img, 12.8, 13.6, 3.6, "3")
    A.disc(img, 12.0, 12.8, 1.6, "5")
    A.put(img, 11, 12, "6")
    for i, (x, y) in enumerate(((8, 14), (6, 15), (4, 16))):
        A.rect(img, x - 1, y - 1, x, y, "4" if i % 2 else "5")
    A.put(img, 7, 14, "3")
    A.put(img, 5, 15, "3")
    A.rect(img, 0, 16, 3, 19, "4")
    img[17:19, 1:3] = 0
    A.hline(img, 0, 3, 16, "6")
    return A.outline(img)


def deco9():
    gt, gb = guard_post()
    wt, wb = barred_window()
    return [gt, gb, wall_searchlight(), hanging_searchlight(), wt, wb, alarm_bell(),
            warning_plate(), bracket9(), barrier(), bars_run(), ball_and_chain()]


def build():
    g = "tiles"
    A.write("sprWall9", wall9(), (0, 0), (0, 0, 19, 19), group=g,
            use="prison security walls (granite under striped copings); frame = neighbour mask "
                "(1 up, 2 right, 4 down, 8 left)")
    A.write("sprFloor9", floor9(), (0, 0), (0, 0, 19, 6), group=g,
            use="prison security one-way floor (striped slab on iron brackets): 0 left end, "
                "1 middle, 2 right end, 3 single")
    A.write("sprBack9", back9(), (0, 0), (0, 0, 19, 19), group=g,
            use="prison security back (the cell block's dark stone): 0 stone, 1 barred hatch, "
                "2 scratched tally, 3 drain grating, 4 spy hole, 5 cell number")
    A.write("sprDeco9", deco9(), (0, 0), (0, 0, 19, 19), group=g,
            use="prison security decorations: 0-1 guard post, 2 wall searchlight, 3 hanging "
                "searchlight (hangs), 4-5 barred window, 6 alarm bell, 7 warning plate, 8 torch "
                "bracket, 9 barrier, 10 cell bars (hang, stack), 11 ball and chain")
    A.write("sprBreakableWall9", [wall_piece9()], (0, 0), (0, 0, 19, 19), group=g,
            use="breakable block (prison security): granite cracked through")
    A.write("sprBreakableFloor9", [floor_piece9()], (0, 0), (0, 0, 19, 19), group=g,
            use="breakable floor (prison security): a striped slab split on a sheared bracket")


if __name__ == "__main__":
    build()
