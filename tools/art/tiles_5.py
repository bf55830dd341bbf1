"""Tile set of floor 5, the supply storage: rough-cut stone bound by
timber beams, racks of planks on iron brackets, a back wall of dark
boarding marked in chalk by the storekeepers, and the stores themselves
(crates, sacks, barrels, shelving, lanterns, rope, the inventory board).

The same conventions as tiles.py and tiles_3_4.py: walls sprWall5 are 16
frames indexed by the neighbour mask (1 up, 2 right, 4 down, 8 left),
outlined only on open sides, and their fields repeat every 20 px so any
frames join; the one-way floor sprFloor5 is 0 left end, 1 middle, 2 right
end, 3 single, the walkable top in rows 1..5; the back wall sprBack5 is dark
and quiet, frame 0 everywhere and the variants scattered, each a whole piece
in its cell; decorations sprDeco5 are one cell a frame, tall pieces the top
frame over the next one.
"""
import math

import zkart as A
from tiles import brick_field
from tiles_3_4 import edges, is_

C = 20
UP, RIGHT, DOWN, LEFT = 1, 2, 4, 8


# [SECTION] walls, floors and back --------------------------------------------
def stone_field(seed):
    """Rough-cut blocks of cold stone, two courses a cell, the joints dark so
    a run of cells reads as one wall."""
    img = brick_field(seed, "3", "4", "2", "1", "4", bw=10, bh=10, vary=4, alt="2")
    # mortar must not be the outline colour on a joined edge: soften it
    for y in range(C):
        for x in (0, 19):
            if is_(img, x, y, "k"):
                A.put(img, x, y, "1")
    rnd = A.rng(seed + 50)
    # a few pits in the rough faces
    for _ in range(3):
        x, y = int(rnd.integers(1, 19)), int(rnd.integers(1, 19))
        if is_(img, x, y, "3"):
            A.put(img, x, y, "2")
    return img


def wall5():
    """Stone blocks; an open top is capped by a timber beam, its grain lit
    along the top, with an iron nail head every few pixels."""
    frames = []
    for mask in range(16):
        img = stone_field(501 + mask)
        edges(img, mask, ["w", "O", "O", "o", "k"], "4", "2", "k", "1")
        if not mask & UP:
            for x in range(20):
                if x % 5 == 1:
                    A.put(img, x, 2, "o")
                if x % 10 == 6:
                    A.put(img, x, 3, "6")
                if x % 7 == 4:
                    A.put(img, x, 1, "T")
        frames.append(img)
    return frames


def floor5():
    """A storage rack: a thick plank lashed over two rails, its lit top worn
    pale, on iron brackets at its ends and a cross brace under its middle."""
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
                    c = "s" if x % 9 != 4 else "w"
                elif y == bottom:
                    c = "o"
                elif y == top + 1:
                    c = "w"
                else:
                    c = "O"
                A.put(img, x, y, c)
        # plank ends and the gaps between boards
        for x in (6, 13):
            if not ((left and x < 4) or (right and x > 15)):
                A.vline(img, x, 2, 4, "o")
        # nail heads
        for x in (2, 9, 16):
            if not ((left and x < 4) or (right and x > 15)):
                A.put(img, x, 3, "5")
        # iron brackets under the ends
        for bx, d in (([3], 1) if left else ([], 1)), (([14], -1) if right else ([], -1)):
            for b in bx:
                A.vline(img, b, 6, 12, "4")
                A.vline(img, b + 1, 6, 12, "2")
                for k in range(5):
                    xx = b + 2 + k if d > 0 else b - 1 - k
                    A.put(img, xx, 6 + k, "3")
                A.put(img, b, 6, "5")
        if kind == "mid":
            # a cross brace of rope-lashed timber
            A.line(img, 4, 6, 15, 11, "o")
            A.line(img, 4, 11, 15, 6, "O")
            A.put(img, 9, 8, "d")
            A.put(img, 10, 9, "d")
        frames.append(A.outline(img))
    return frames


def boards(seed=0):
    """Frame 0 of the back: dark vertical boarding, four boards a cell, each
    with its own shade, the seams darker still and a nail at each batten."""
    img = A.canvas(C, C)
    shades = ["p", "1", "p", "1"]
    for b in range(4):
        x0 = b * 5
        A.rect(img, x0, 0, x0 + 4, 19, shades[(b + seed) % 4])
        A.vline(img, x0 + 4, 0, 19, "k")
        A.vline(img, x0, 0, 19, "q" if shades[(b + seed) % 4] == "p" else "2")
    # the batten across the boards
    A.hline(img, 0, 19, 13, "2")
    A.hline(img, 0, 19, 14, "1")
    for x in (2, 7, 12, 17):
        A.put(img, x, 13, "3")
    return img


def back5():
    """0 boarding, 1 a knot and a split board, 2 a storekeeper's chalk tally,
    3 a peg with a coil of twine, 4 a stencilled crate mark."""
    out = [boards()]
    v = boards()
    A.put(v, 7, 5, "k")
    A.put(v, 8, 5, "o")
    A.put(v, 7, 6, "o")
    A.put(v, 8, 6, "k")
    for y in range(7, 12):
        A.put(v, 8 if y % 2 else 7, y, "k")
    out.append(v)
    v = boards()
    # four strokes and a bar through them, in worn chalk
    for x in (6, 9, 12):
        A.vline(v, x, 4, 9, "2")
    A.line(v, 4, 8, 14, 5, "3")
    out.append(v)
    v = boards()
    A.rect(v, 9, 2, 10, 3, "4")
    A.put(v, 9, 2, "5")
    for y in range(C):
        for x in range(C):
            d = math.hypot(x + 0.5 - 10, y + 0.5 - 7.5)
            if 1.6 <= d <= 3.0 and y >= 4:
                A.put(v, x, y, "o" if (x + y) % 3 else "x")
    A.vline(v, 12, 8, 11, "x")
    out.append(v)
    v = boards()
    # a stencilled ring and bar: the mark the crates of this store carry
    for y in range(C):
        for x in range(C):
            d = math.hypot(x + 0.5 - 10, y + 0.5 - 7)
            if 3.0 <= d <= 4.0:
                A.put(v, x, y, "q")
    A.hline(v, 8, 12, 7, "q")
    A.vline(v, 10, 5, 9, "q")
    out.append(v)
    return out


def crate_face(img, x0, y0, x1, y1, seed=0):
    """A wooden crate seen from the front: a frame of battens, planks
    between, a diagonal brace, nail heads at the corners."""
    A.rect(img, x0, y0, x1, y1, "O")
    for y in range(y0 + 2, y1 - 1, 3):
        A.hline(img, x0 + 1, x1 - 1, y, "o")
    A.rect(img, x0, y0, x1, y0 + 1, "w")
    A.rect(img, x0, y1 - 1, x1, y1, "w")
    A.rect(img, x0, y0, x0 + 1, y1, "w")
    A.rect(img, x1 - 1, y0, x1, y1, "o")
    A.hline(img, x0, x1, y1, "o")
    A.line(img, x0 + 2, y1 - 2, x1 - 2, y0 + 2, "w")
    A.line(img, x0 + 2, y1 - 3, x1 - 3, y0 + 2, "t")
    for (x, y) in ((x0, y0), (x1 - 1, y0), (x0, y1 - 1), (x1 - 1, y1 - 1)):
        A.put(img, x + (1 if x == x0 else 0), y + (1 if y == y0 else 0) - (0 if y == y0 else 0), "5")


def wall_piece5():
    """The storage's breakable block: a crate with a loose, split lid, ready
    to give under a landing."""
    img = A.canvas(C, C)
    crate_face(img, 0, 0, 19, 19)
    # the split through the lid and the face
    for (x, y) in [(4, 0), (5, 1), (6, 2), (6, 3), (7, 4), (8, 5), (9, 6), (9, 7), (10, 8),
                   (11, 9), (12, 10), (12, 11), (13, 12), (14, 13), (15, 14)]:
        A.put(img, x, y, "k")
    A.put(img, 6, 1, "T")
    A.put(img, 13, 11, "T")
    # a sprung nail
    A.put(img, 17, 3, "5")
    A.put(img, 18, 2, "6")
    img[0, :] = A.rgba("k")
    img[19, :] = A.rgba("k")
    img[:, 0] = A.rgba("k")
    img[:, 19] = A.rgba("k")
    img[0, 0] = img[0, 19] = img[19, 0] = img[19, 19] = 0
    return img


def floor_piece5():
    """A rack plank split through and sagging, its bracket torn away: a floor
    that will not hold."""
    img = A.canvas(C, C)
    for x in range(C):
        sag = 0 if x < 5 else (1 if x < 9 else 0) if x < 10 else (2 if x < 14 else 1)
        y0 = 1 + sag
        A.put(img, x, y0, "s" if x % 9 != 4 else "w")
        A.put(img, x, y0 + 1, "w")
        A.put(img, x, y0 + 2, "O")
        A.put(img, x, y0 + 3, "O")
        A.put(img, x, y0 + 4, "o")
    img[0:9, 9] = 0
    img[0:9, 10] = 0
    for (x, y) in [(3, 7), (4, 8), (16, 8), (15, 9), (15, 10)]:
        A.put(img, x, y, "4")
    A.put(img, 6, 4, "5")
    A.put(img, 13, 5, "5")
    return A.outline(img)


# [SECTION] decorations -------------------------------------------------------
def crate():
    """A wooden crate standing on a floor."""
    img = A.canvas(C, C)
    crate_face(img, 1, 3, 18, 19)
    # the store's mark stencilled on its side
    A.put(img, 9, 10, "q")
    A.put(img, 10, 10, "q")
    return A.outline(img)


def sack():
    """A fat grain sack tied at the neck, slumped on a floor, a little grain
    spilt at its foot."""
    img = A.canvas(C, C)
    for y in range(C):
        for x in range(C):
            d = math.hypot((x + 0.5 - 10) / 7.0, (y + 0.5 - 13) / 6.5)
            if d <= 1 and y >= 7:
                lit = math.hypot(x + 0.5 - 7, y + 0.5 - 10)
                A.put(img, x, y, "b" if lit < 2.5 else ("s" if lit < 6 else "d"))
    A.rect(img, 8, 3, 11, 6, "s")
    A.hline(img, 8, 11, 6, "O")
    A.hline(img, 7, 12, 7, "O")
    A.put(img, 9, 2, "s")
    A.put(img, 11, 2, "d")
    # stitching and the patch of the stamped mark
    A.hline(img, 6, 13, 12, "d")
    A.put(img, 9, 15, "r")
    A.put(img, 10, 15, "r")
    A.put(img, 10, 16, "r")
    img = A.outline(img)
    for x in (2, 16, 17):
        A.put(img, x, 19, "z")
    return img


def barrel():
    """A storage barrel with iron hoops, standing on a floor."""
    img = A.canvas(C, C)
    for y in range(2, 20):
        bulge = 7 + (1 if 6 <= y <= 15 else 0)
        for x in range(10 - bulge, 10 + bulge):
            rel = (x - (10 - bulge)) / (2 * bulge)
            c = "w" if rel < 0.25 else ("O" if rel < 0.75 else "o")
            A.put(img, x, y, c)
    for y in (4, 9, 14, 18):
        bulge = 7 + (1 if 6 <= y <= 15 else 0)
        A.hline(img, 10 - bulge, 9 + bulge, y, "3")
        A.put(img, 10 - bulge + 1, y, "5")
    for x in (6, 10, 14):
        A.vline(img, x, 5, 8, "o")
        A.vline(img, x, 10, 13, "o")
    A.hline(img, 4, 15, 2, "w")
    return A.outline(img)


def shelving():
    """A tall rack of shelving: the top cell with jars and a small box, the
    lower with folded cloth and a row of bottles; uprights of dark timber."""
    t = A.canvas(C, C)
    b = A.canvas(C, C)
    for img in (t, b):
        A.vline(img, 1, 0, 19, "O")
        A.vline(img, 2, 0, 19, "o")
        A.vline(img, 17, 0, 19, "O")
        A.vline(img, 18, 0, 19, "o")
    for img, ys in ((t, (1, 10, 19)), (b, (8,))):
        for y in ys:
            A.hline(img, 1, 18, y, "w")
            if y + 1 < C:
                A.hline(img, 3, 16, y + 1, "o")
    # top: jars of preserves and a little box
    for (x, c, hi) in ((4, "R", "r"), (8, "g", "G"), (12, "N", "z")):
        A.rect(t, x, 5, x + 2, 9, c)
        A.vline(t, x, 6, 8, hi)
        A.hline(t, x, x + 2, 4, "d")
    A.rect(t, 4, 14, 10, 18, "O")
    A.hline(t, 4, 10, 14, "w")
    A.put(t, 7, 16, "5")
    A.rect(t, 12, 15, 15, 18, "s")
    A.hline(t, 12, 15, 15, "b")
    # bottom: bottles, then folded cloth on the lowest shelf
    for x in (4, 7, 10, 13):
        A.rect(b, x, 4, x + 1, 7, "C" if x % 2 else "j")
        A.put(b, x, 3, "d")
    A.rect(b, 4, 12, 15, 14, "v")
    A.hline(b, 4, 15, 12, "V")
    A.rect(b, 5, 15, 14, 17, "q")
    A.hline(b, 5, 14, 15, "v")
    A.rect(b, 1, 18, 18, 19, "o")
    return A.outline(t), A.outline(b)


def lantern():
    """A storeroom lantern on a hook from the ceiling, its flame behind horn
    panes."""
    img = A.canvas(C, C)
    for y in range(0, 4):
        A.put(img, 10, y, "4" if y % 2 == 0 else "3")
    A.rect(img, 7, 4, 13, 5, "3")
    A.hline(img, 7, 13, 4, "5")
    A.rect(img, 7, 6, 13, 14, "t")
    A.rect(img, 8, 7, 12, 13, "T")
    A.rect(img, 9, 9, 11, 12, "y")
    A.put(img, 10, 10, "Y")
    A.vline(img, 7, 6, 14, "3")
    A.vline(img, 13, 6, 14, "3")
    A.vline(img, 10, 6, 14, "3")
    A.put(img, 10, 10, "Y")
    A.rect(img, 7, 15, 13, 16, "3")
    A.hline(img, 8, 12, 16, "2")
    return A.outline(img)


def rope_coil():
    """A coil of rope hung on a wooden peg in the wall."""
    img = A.canvas(C, C)
    A.rect(img, 8, 2, 11, 4, "O")
    A.hline(img, 8, 11, 2, "w")
    for y in range(C):
        for x in range(C):
            d = math.hypot((x + 0.5 - 10) / 1.0, (y + 0.5 - 11) / 1.15)
            if 4.0 <= d <= 7.0:
                ring = int(d * 2) % 2
                A.put(img, x, y, "s" if ring else "d")
    A.vline(img, 6, 15, 19, "d")
    A.vline(img, 7, 16, 18, "s")
    return A.outline(img)


def small_boxes():
    """A pile of small boxes and a parcel tied with string, on a floor."""
    img = A.canvas(C, C)
    crate_face(img, 1, 11, 10, 19)
    crate_face(img, 10, 13, 18, 19)
    A.rect(img, 4, 5, 13, 10, "s")
    A.hline(img, 4, 13, 5, "b")
    A.vline(img, 8, 5, 10, "R")
    A.hline(img, 4, 13, 8, "R")
    A.put(img, 8, 4, "R")
    A.put(img, 9, 4, "r")
    return A.outline(img)


def inventory_board():
    """The storekeeper's inventory: a board on a nail with a sheet of lists
    and a stub of pencil on a string."""
    img = A.canvas(C, C)
    A.rect(img, 3, 3, 16, 18, "O")
    A.rect(img, 3, 3, 16, 4, "w")
    A.rect(img, 5, 6, 14, 17, "b")
    A.hline(img, 5, 14, 6, "W")
    for y in (8, 10, 12, 14, 16):
        A.hline(img, 6, 6 + (7 if y % 4 else 5), y, "d")
        A.put(img, 13, y, "r")
    A.put(img, 10, 1, "5")
    A.line(img, 9, 2, 5, 3, "4")
    A.line(img, 11, 2, 14, 3, "4")
    A.vline(img, 17, 5, 12, "d")
    A.rect(img, 17, 13, 18, 16, "z")
    A.put(img, 17, 16, "N")
    return A.outline(img)


def sacks_stacked():
    """Two flour sacks heaped one on the other, on a floor."""
    img = A.canvas(C, C)
    for (cx, cy, rx, ry) in ((10, 15.5, 8.5, 4.0), (9, 8.5, 6.5, 4.0)):
        for y in range(C):
            for x in range(C):
                d = math.hypot((x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry)
                if d <= 1:
                    lit = math.hypot(x + 0.5 - (cx - 3), y + 0.5 - (cy - 2))
                    A.put(img, x, y, "b" if lit < 2.5 else ("s" if lit < 5.5 else "d"))
    A.hline(img, 3, 16, 14, "d")
    A.put(img, 15, 8, "s")
    A.put(img, 16, 7, "d")
    A.put(img, 7, 9, "l")
    A.put(img, 8, 9, "l")
    return A.outline(img)


def broom_bucket():
    """A broom leaning on the wall beside a wooden bucket, on a floor."""
    img = A.canvas(C, C)
    A.line(img, 4, 0, 8, 13, "w")
    A.line(img, 5, 0, 9, 13, "O")
    for x in range(5, 13):
        A.line(img, 8, 13, x, 19, "N" if x % 2 else "z")
    A.rect(img, 11, 12, 18, 19, "O")
    A.vline(img, 11, 12, 19, "w")
    A.hline(img, 11, 18, 14, "3")
    A.hline(img, 11, 18, 18, "3")
    A.hline(img, 11, 18, 12, "o")
    A.line(img, 11, 11, 14, 8, "4")
    A.line(img, 18, 11, 15, 8, "4")
    return A.outline(img)


def pulley_hook():
    """A hoist's pulley block and hook on a chain, hanging from the ceiling."""
    img = A.canvas(C, C)
    for y in range(0, 6):
        A.put(img, 10, y, "4" if y % 2 == 0 else "2")
        A.put(img, 9 if y % 2 else 11, y, "3")
    for y in range(C):
        for x in range(C):
            d = math.hypot(x + 0.5 - 10, y + 0.5 - 9)
            if d <= 3.4:
                A.put(img, x, y, "o" if d > 2.4 else ("w" if d > 1 else "5"))
    A.rect(img, 9, 12, 11, 14, "4")
    A.vline(img, 10, 14, 16, "5")
    A.put(img, 10, 17, "5")
    A.put(img, 11, 18, "5")
    A.put(img, 12, 18, "4")
    A.put(img, 13, 17, "4")
    A.put(img, 13, 16, "5")
    return A.outline(img)


def deco5():
    st, sb = shelving()
    return [crate(), sack(), barrel(), st, sb, lantern(), rope_coil(), small_boxes(),
            inventory_board(), sacks_stacked(), broom_bucket(), pulley_hook()]


def build():
    g = "tiles"
    A.write("sprWall5", wall5(), (0, 0), (0, 0, 19, 19), group=g,
            use="supply storage walls (rough stone capped with timber); frame = neighbour mask "
                "(1 up, 2 right, 4 down, 8 left)")
    A.write("sprFloor5", floor5(), (0, 0), (0, 0, 19, 6), group=g,
            use="supply storage one-way floor (a rack plank on iron brackets): 0 left end, "
                "1 middle, 2 right end, 3 single")
    A.write("sprBack5", back5(), (0, 0), (0, 0, 19, 19), group=g,
            use="supply storage back (dark boarding): 0 boards, 1 knot and split, 2 chalk "
                "tally, 3 peg with twine, 4 stencilled crate mark")
    A.write("sprDeco5", deco5(), (0, 0), (0, 0, 19, 19), group=g,
            use="supply storage decorations: 0 crate, 1 grain sack, 2 barrel, 3-4 shelving "
                "(top over bottom), 5 lantern (hangs), 6 rope coil on a peg, 7 small boxes "
                "and a parcel, 8 inventory board, 9 stacked sacks, 10 broom and bucket, "
                "11 pulley hook (hangs)")
    A.write("sprBreakableWall5", [wall_piece5()], (0, 0), (0, 0, 19, 19), group=g,
            use="breakable block (supply storage): a crate with a split lid")
    A.write("sprBreakableFloor5", [floor_piece5()], (0, 0), (0, 0, 19, 19), group=g,
            use="breakable floor (supply storage): a rack plank split through")


if __name__ == "__main__":
    build()
