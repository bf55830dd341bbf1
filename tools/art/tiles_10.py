"""Tile set of floor 10, the darkest prison: rough blocks of wet black stone
sweating water and moss, iron catwalks over the cell blocks, barred cell
doors, chains and shackles, the bones of those who were never let out.

The same conventions as tiles.py and tiles_8.py: walls sprWall10 are 16
frames indexed by the neighbour mask (1 up, 2 right, 4 down, 8 left),
outlined only on open sides, and their block bond repeats every 20 px so
any frames join; the one-way floor sprFloor10 is 0 left end, 1 middle,
2 right end, 3 single, the walkable top in rows 1..5; the back wall
sprBack10 is darker than any other floor's, frame 0 everywhere and the
variants scattered, each a whole piece in its cell; decorations sprDeco10
are one cell a frame, tall pieces the top frame over the next one.

The rooms here are lit only round the hero, the torches and the cores, so
every piece keeps a strong dark outline and a bright wet glint along its
top edge: that is what the eye finds first in the dark.
"""
import math

import zkart as A
from tiles import rubble_skull, torch_bracket
from tiles_3_4 import edges
from tiles_6_7 import shackles

C = 20
UP, RIGHT, DOWN, LEFT = 1, 2, 4, 8

# The block bond of the walls: three courses of rough blocks, each course
# with its own two joints, so the wall reads as hewn stone, not as bricks.
COURSES = ((0, 7, (3, 15)), (7, 13, (9, 0)), (13, 20, (6, 17)))


# [SECTION] walls, floors and back --------------------------------------------
def stone_field(seed, face="2", light="3", dark="1", mortar="k", wet=True):
    """One cell of wet rough-hewn blocks: each block lit along its top and
    left, shadowed along its bottom and right, a few sweating a blue sheen,
    moss in some of the joints."""
    rnd = A.rng(seed)
    img = A.canvas(C, C)
    for (y0, y1, joints) in COURSES:
        for y in range(y0, y1):
            for x in range(C):
                if y == y1 - 1 or x in joints:
                    c = mortar
                elif y == y0 or (x - 1) % C in joints:
                    c = light
                elif y == y1 - 2 or (x + 1) % C in joints:
                    c = dark
                else:
                    c = face
                A.put(img, x, y, c)
    # pits in the faces
    for _ in range(5):
        x, y = int(rnd.integers(1, 19)), int(rnd.integers(1, 19))
        if tuple(img[y, x, :3]) == A.COLOR[face]:
            A.put(img, x, y, dark)
    if wet:
        # water sweating down one block face: a sheen at the top, a trickle
        for _ in range(int(rnd.integers(1, 3))):
            x = int(rnd.integers(2, 18))
            course = COURSES[int(rnd.integers(0, 3))]
            y0, y1 = course[0] + 1, course[1] - 2
            if x in course[2] or (x - 1) in course[2] or (x + 1) in course[2]:
                continue
            A.put(img, x, y0, "l")
            for y in range(y0 + 1, y1 + 1):
                A.put(img, x, y, "C" if y < y0 + 3 else "c")
        # moss in a joint
        for _ in range(int(rnd.integers(0, 3))):
            (y0, y1, joints) = COURSES[int(rnd.integers(0, 3))]
            x = int(rnd.integers(0, 19))
            A.put(img, x, y1 - 1, "j")
            A.put(img, x + 1, y1 - 1, "g" if rnd.random() < 0.4 else "j")
    return img


def wall10():
    """Black wet stone; an open top is a slick lip catching the light, moss
    hanging from it, and an open underside drips."""
    frames = []
    for mask in range(16):
        # joints of the darkest stone rather than the outline's near black:
        # the bottom course's joint runs along the cell's lower edge, and in
        # the outline's colour it would edge a side that meets more wall
        img = stone_field(1001 + mask, mortar="1")
        edges(img, mask, ["5", "4", "3"], "3", "1", "k", "1")
        if not mask & UP:
            for x in range(20):
                if x % 7 == 2:
                    A.put(img, x, 1, "6")
                if x % 9 == 5:
                    # moss over the lip, hanging one or two pixels
                    A.put(img, x, 2, "g")
                    A.put(img, x, 3, "j")
                    A.put(img, x + 1, 3, "j")
                    A.put(img, x, 4, "j")
        if not mask & DOWN:
            for x in (4, 13):
                A.put(img, x, 17, "c")
                A.put(img, x, 18, "C")
        frames.append(img)
    return frames


def floor10():
    """An iron catwalk: a riveted plate with a wet glint along its top, a
    grating of bars hung beneath, and brackets at the ends bolted into the
    stone."""
    frames = []
    for kind in ("left", "mid", "right", "single"):
        left = kind in ("left", "single")
        right = kind in ("right", "single")
        img = A.canvas(C, C)
        for x in range(C):
            inset = (left and x < 1) or (right and x > 18)
            top = 2 if inset else 1
            for y in range(top, 6):
                c = {1: "5", 2: "4", 3: "3", 4: "3", 5: "2"}[y]
                A.put(img, x, y, c)
            if x % 5 == 2:
                A.put(img, x, 3, "6")
                A.put(img, x, 4, "1")
            if x % 6 == 4:
                A.put(img, x, 1, "L")
        # the grating under the plate
        x0 = 3 if left else 0
        x1 = 16 if right else 19
        for x in range(x0, x1 + 1):
            if x % 3 == 1:
                A.vline(img, x, 6, 9, "3")
                A.put(img, x, 6, "4")
        A.hline(img, x0, x1, 9, "2")
        # brackets under the ends
        for (on, bx, d) in ((left, 1, 1), (right, 18, -1)):
            if not on:
                continue
            for k in range(7):
                w = max(1, 4 - k // 2)
                for i in range(w):
                    A.put(img, bx + d * i, 6 + k, "3" if i < w - 1 else "2")
            A.put(img, bx, 6, "5")
            A.put(img, bx + d, 8, "6")
        frames.append(A.outline(img))
    return frames


def back_stone(seed=0):
    """Frame 0 of the back: large dark blocks, quieter and darker than the
    walls so the terrain stands out in front of them."""
    img = A.canvas(C, C)
    for y in range(C):
        for x in range(C):
            by = y % 10
            off = 10 if (y // 10) % 2 else 0
            bx = (x + off) % 20
            if by == 9 or bx == 19:
                c = "k"
            elif by == 0 or bx == 0:
                c = "2"
            else:
                c = "1"
            A.put(img, x, y, c)
    return img


def back10():
    """0 dark stone, 1 a barred cell window onto blackness, 2 a wet streak
    with moss where it pools, 3 a prisoner's tally scratched into the block,
    4 a drain grate, 5 a cracked block."""
    out = [back_stone()]
    v = back_stone()
    A.rect(v, 5, 3, 14, 15, "2")
    A.rect(v, 6, 4, 13, 14, "k")
    for x in (7, 10, 13):
        A.vline(v, x - 1 if x == 13 else x, 4, 14, "3")
    A.put(v, 7, 5, "4")
    A.put(v, 10, 5, "4")
    A.put(v, 12, 5, "4")
    A.hline(v, 5, 14, 15, "3")
    out.append(v)
    v = back_stone()
    for y in range(0, 17):
        x = 9 + (1 if y % 7 > 3 else 0)
        A.put(v, x, y, "c")
        if y % 5 == 0:
            A.put(v, x, y, "C")
    A.hline(v, 7, 12, 17, "j")
    A.hline(v, 8, 11, 18, "j")
    A.put(v, 9, 17, "g")
    out.append(v)
    v = back_stone()
    for k in range(4):
        A.vline(v, 5 + 2 * k, 4, 8, "3")
    A.line(v, 4, 8, 12, 4, "3")
    for k in range(3):
        A.vline(v, 6 + 2 * k, 12, 16, "2")
    out.append(v)
    v = back_stone()
    A.rect(v, 4, 11, 15, 17, "2")
    A.rect(v, 5, 12, 14, 16, "k")
    for x in range(6, 14, 2):
        A.vline(v, x, 12, 16, "3")
    A.hline(v, 4, 15, 11, "3")
    A.put(v, 9, 17, "c")
    A.put(v, 9, 18, "c")
    out.append(v)
    v = back_stone()
    for (x, y) in [(6, 1), (7, 2), (7, 3), (8, 4), (8, 5), (10, 6), (11, 7), (11, 8),
                   (3, 11), (4, 12), (5, 13), (5, 14), (6, 15), (15, 12), (14, 13), (14, 14)]:
        A.put(v, x, y, "k")
    A.put(v, 9, 5, "k")
    A.put(v, 8, 3, "2")
    A.put(v, 5, 12, "2")
    out.append(v)
    return out


def wall_piece10():
    """The prison's breakable block: a wet stone split through, its pieces
    pushed apart."""
    img = stone_field(1031)
    crack = [(4, 0), (5, 1), (5, 2), (6, 3), (7, 4), (7, 5), (8, 6), (9, 7), (9, 8), (10, 9),
             (11, 10), (11, 11), (12, 12), (13, 13), (13, 14), (14, 15), (14, 16), (15, 17),
             (15, 18), (10, 11), (8, 12), (7, 13), (5, 14), (4, 15), (3, 17), (14, 4),
             (13, 5), (12, 6), (16, 3)]
    for (x, y) in crack:
        A.put(img, x, y, "k")
    for (x, y) in crack[::3]:
        A.put(img, x + 1, y, "4")
    img[0, :] = A.rgba("k")
    img[19, :] = A.rgba("k")
    img[:, 0] = A.rgba("k")
    img[:, 19] = A.rgba("k")
    A.hline(img, 1, 18, 1, "4")
    A.vline(img, 1, 2, 18, "3")
    img[0, 0] = img[0, 19] = img[19, 0] = img[19, 19] = 0
    return img


def floor_piece10():
    """A rusted catwalk plate, its rivets sprung and the grating torn away:
    a floor that will not hold."""
    img = A.canvas(C, C)
    for x in range(C):
        sag = 0 if x < 6 else (1 if x < 10 else (2 if x < 15 else 1))
        y0 = 1 + sag
        A.put(img, x, y0, "4")
        A.put(img, x, y0 + 1, "3" if x % 4 else "n")
        A.put(img, x, y0 + 2, "3")
        A.put(img, x, y0 + 3, "2")
        A.put(img, x, y0 + 4, "n" if x % 3 == 0 else "2")
    img[0:9, 9] = 0
    for x in (2, 5, 14, 17):
        A.vline(img, x, 7, 8 + (x % 3), "3")
    A.put(img, 6, 10, "n")
    A.put(img, 15, 12, "3")
    return A.outline(img)


# [SECTION] decorations -------------------------------------------------------
def cell_door():
    """An iron cell door in two cells: the barred peephole and two riveted
    bands in the top, the lock plate, a bolt and the sill in the bottom."""
    t = A.canvas(C, C)
    b = A.canvas(C, C)
    for img in (t, b):
        A.rect(img, 2, 0, 17, 19, "2")
        A.vline(img, 2, 0, 19, "3")
        A.vline(img, 17, 0, 19, "1")
        # the frame set into the wall
        A.vline(img, 1, 0, 19, "1")
        A.vline(img, 18, 0, 19, "k")
    A.hline(t, 1, 18, 0, "3")
    A.hline(t, 1, 18, 1, "4")
    # the peephole with its bars
    A.rect(t, 6, 4, 13, 10, "k")
    A.hline(t, 6, 13, 3, "4")
    A.hline(t, 6, 13, 11, "1")
    for x in (7, 10, 12):
        A.vline(t, x, 4, 10, "4")
        A.put(t, x, 4, "5")
    # bands and rivets
    for (img, y) in ((t, 15), (b, 12)):
        A.hline(img, 2, 17, y, "3")
        A.hline(img, 2, 17, y + 1, "1")
        for x in (4, 8, 12, 16):
            A.put(img, x, y, "6")
    # lock plate, keyhole, bolt
    A.rect(b, 12, 2, 16, 7, "3")
    A.hline(b, 12, 16, 2, "5")
    A.put(b, 14, 4, "k")
    A.put(b, 14, 5, "k")
    A.rect(b, 4, 4, 9, 5, "4")
    A.hline(b, 4, 9, 4, "5")
    A.rect(b, 5, 6, 6, 7, "3")
    # the sill and a dark gap under the door
    A.rect(b, 1, 18, 18, 19, "3")
    A.hline(b, 1, 18, 18, "5")
    A.hline(b, 3, 16, 17, "k")
    return A.outline(t), A.outline(b)


def chain_run():
    """A chain of heavy links from top to bottom of the cell: hung from a
    ceiling, and stacked, a long chain."""
    img = A.canvas(C, C)
    for y in range(0, 20, 5):
        # a link seen face on, then one edge on
        A.rect(img, 8, y, 11, y + 2, "4")
        A.rect(img, 9, y + 1, 10, y + 1, "k")
        A.put(img, 8, y, "6")
        A.vline(img, 9, y + 3, y + 4, "3")
        A.put(img, 10, y + 3, "5")
    return A.outline(img)


def chain_shackle():
    """The end of a chain: a short run of links and an open iron shackle."""
    img = A.canvas(C, C)
    for y in range(0, 10, 5):
        A.rect(img, 8, y, 11, y + 2, "4")
        A.rect(img, 9, y + 1, 10, y + 1, "k")
        A.put(img, 8, y, "6")
        A.vline(img, 9, y + 3, y + 4, "3")
        A.put(img, 10, y + 3, "5")
    for y in range(10, 19):
        for x in range(4, 16):
            d = math.hypot(x - 9.5, (y - 14.5) * 1.15)
            if 3.0 <= d <= 4.6 and not (y < 12 and 8 <= x <= 11):
                A.put(img, x, y, "5" if y < 14 else "3")
    A.rect(img, 8, 10, 11, 11, "4")
    return A.outline(img)


def slumped_skeleton():
    """What is left of a prisoner, sitting against the wall with his knees
    drawn up; it sits on a floor."""
    img = A.canvas(C, C)
    skull = ["..bbb..",
             ".bbbbb.",
             "bb1b1bs",
             "bbbbbbs",
             ".bsbsb.",
             "..sss.."]
    A.paste(img, A.from_map(skull), 3, 3)
    # spine and ribs
    A.vline(img, 6, 9, 15, "s")
    for y in (10, 12, 14):
        A.hline(img, 4, 8, y, "b")
        A.put(img, 8, y, "s")
    # the arm over the knees, the legs drawn up
    A.line(img, 8, 10, 12, 13, "b")
    A.line(img, 12, 13, 15, 12, "s")
    A.line(img, 7, 16, 12, 11, "b")
    A.line(img, 12, 11, 15, 17, "b")
    A.hline(img, 14, 17, 18, "s")
    A.hline(img, 3, 9, 17, "s")
    A.hline(img, 2, 10, 18, "d")
    # a rusted cuff on the wrist
    A.rect(img, 13, 12, 14, 13, "n")
    return A.outline(img)


def bucket_straw():
    """A wooden slop bucket bound with two iron hoops, its rope handle
    hanging over the rim, on a heap of rotten straw; it stands on a floor."""
    img = A.canvas(C, C)
    for x in range(1, 19):
        h = 3 + int(2 * math.sin(x * 0.9) + (x % 3 == 0))
        for y in range(19 - h, 20):
            A.put(img, x, y, "n" if (x + y) % 3 else "N")
    for x in range(2, 18, 3):
        A.line(img, x, 19, x + 2, 15, "z")
    # the staves, a shade lighter on the lit side, the rim dark inside
    for y in range(8, 18):
        w = 5 if y < 10 else 4 + (1 if y < 16 else 0)
        for x in range(10 - w, 10 + w):
            A.put(img, x, y, "O" if x > 10 - w + 1 else "w")
    for x in (7, 10, 13):
        A.vline(img, x, 10, 16, "o")
    A.hline(img, 5, 14, 8, "w")
    A.hline(img, 6, 13, 9, "o")
    for y in (11, 15):
        A.hline(img, 6 - (y < 12), 13 + (y < 12), y, "3")
        A.put(img, 7, y, "5")
    # the handle: a loop of rope over the rim
    for (x, y) in ((5, 7), (5, 6), (6, 5), (7, 4), (8, 4), (9, 4), (10, 4), (11, 4), (12, 5),
                   (13, 6), (14, 7)):
        A.put(img, x, y, "s" if y < 6 else "d")
    return A.outline(img)


def high_window():
    """A narrow window high in a cell wall, three iron bars and a cross bar
    black against the night, a thread of moonlight falling through it."""
    img = A.canvas(C, C)
    A.rect(img, 4, 3, 15, 14, "3")
    A.hline(img, 4, 15, 3, "4")
    A.rect(img, 5, 4, 14, 13, "c")
    A.rect(img, 5, 4, 14, 6, "k")
    A.put(img, 12, 8, "L")
    A.put(img, 7, 11, "l")
    for x in (7, 10, 13):
        A.vline(img, x, 4, 13, "4")
        A.vline(img, x - 1, 4, 13, "k")
        A.put(img, x, 5, "6")
    A.hline(img, 5, 14, 9, "4")
    A.hline(img, 5, 14, 10, "k")
    A.rect(img, 3, 14, 16, 15, "4")
    A.hline(img, 3, 16, 14, "5")
    out = A.outline(img)
    # the moonlight under the sill, a sparse dither without an outline
    for y in range(17, 20):
        for x in range(6, 14):
            if (x + 2 * y) % 4 == 0:
                A.put(out, x, y, "3")
    return out


def bars():
    """A cell front of square iron bars set in a rail at top and bottom:
    stacked, the front of a cell."""
    img = A.canvas(C, C)
    for x in (2, 7, 12, 17):
        A.vline(img, x, 0, 19, "3")
        A.vline(img, x + 1, 0, 19, "1")
        for y in range(0, 20, 6):
            A.put(img, x, y + 1, "5")
    A.hline(img, 0, 19, 9, "3")
    A.hline(img, 0, 19, 10, "1")
    for x in (2, 7, 12, 17):
        A.put(img, x, 9, "6")
    return A.outline(img)


def slime_drain():
    """An iron drain spout in the wall dribbling green slime down to a
    stain."""
    img = A.canvas(C, C)
    A.rect(img, 6, 2, 13, 7, "3")
    A.hline(img, 6, 13, 2, "5")
    A.rect(img, 8, 4, 11, 7, "k")
    A.put(img, 7, 3, "6")
    A.put(img, 12, 3, "6")
    for y in range(8, 16):
        A.put(img, 9 + (y % 2 and y > 11), y, "g")
        A.put(img, 10, y, "G" if y % 4 == 0 else "g")
    A.rect(img, 6, 16, 13, 17, "g")
    A.hline(img, 5, 14, 18, "j")
    A.put(img, 9, 16, "h")
    return A.outline(img)


def deco10():
    dt, db = cell_door()
    return [dt, db, chain_run(), chain_shackle(), shackles(), torch_bracket(),
            slumped_skeleton(), bucket_straw(), rubble_skull(), high_window(), bars(),
            slime_drain()]


def build():
    g = "tiles"
    A.write("sprWall10", wall10(), (0, 0), (0, 0, 19, 19), group=g,
            use="darkest prison walls (wet black stone); frame = neighbour mask (1 up, 2 right, "
                "4 down, 8 left)")
    A.write("sprFloor10", floor10(), (0, 0), (0, 0, 19, 6), group=g,
            use="darkest prison one-way floor (riveted iron catwalk over a grating): 0 left end, "
                "1 middle, 2 right end, 3 single")
    A.write("sprBack10", back10(), (0, 0), (0, 0, 19, 19), group=g,
            use="darkest prison back (dark stone): 0 stone, 1 barred cell window, 2 wet streak "
                "and moss, 3 scratched tally, 4 drain grate, 5 cracked block")
    A.write("sprDeco10", deco10(), (0, 0), (0, 0, 19, 19), group=g,
            use="darkest prison decorations: 0-1 iron cell door, 2 chain (hangs, stacks), 3 chain "
                "and shackle (hangs), 4 wall shackles, 5 torch bracket, 6 slumped skeleton, "
                "7 bucket on straw, 8 rubble and skull, 9 barred high window, 10 cell bars "
                "(stack), 11 slime drain")
    A.write("sprBreakableWall10", [wall_piece10()], (0, 0), (0, 0, 19, 19), group=g,
            use="breakable block (darkest prison): a wet stone split through")
    A.write("sprBreakableFloor10", [floor_piece10()], (0, 0), (0, 0, 19, 19), group=g,
            use="breakable floor (darkest prison): a rusted catwalk plate")


if __name__ == "__main__":
    build()
