"""Tile set of floor 11, the aquarium: walls of wet glazed tiles in cold
blues, bound along their open tops by a brass rim set with rivets; one-way
floors of riveted brass girders carrying a strip of tank glass; the back is
the glass of the great tanks themselves, deep blue water behind panes joined
by brass seams, with kelp, fish and bubbles drifting in it; and the
aquarium's furniture: tall kelp, portholes, a brass diving helmet, coral,
clams, a starfish, an anchor, a lamp on a chain, a pressure gauge, pipes, a
torch sconce.

The same conventions as tiles.py and tiles_8.py: walls sprWall11 are 16
frames indexed by the neighbour mask (1 up, 2 right, 4 down, 8 left),
outlined only on open sides, their fields repeating every 20 px so any
frames join; the one-way floor sprFloor11 is 0 left end, 1 middle, 2 right
end, 3 single, the walkable top in rows 1..5; the back sprBack11 is frame 0
everywhere and the variants scattered, each whole in its cell; decorations
sprDeco11 are one cell a frame, tall pieces the top frame over the next one.

The floor's room light is warm (hue 0) and the water over the lower rooms
tints everything blue, so the tiles keep their value steps wide: dark grout,
mid glaze, pale wet glints.
"""
import math

import zkart as A
from tiles_3_4 import edges

C = 20
UP, RIGHT, DOWN, LEFT = 1, 2, 4, 8


# [SECTION] walls, floors and back --------------------------------------------
def tile_field(seed):
    """Glazed tiles, four a cell (10 x 10 px each), in two blues: dark grout
    on their lower and right sides, a pale rim on their upper and left, and
    here and there a wet glint or a streak where water ran down them."""
    rnd = A.rng(seed)
    img = A.canvas(C, C)
    faces = {}
    for ty in range(2):
        for tx in range(2):
            faces[(tx, ty)] = "C" if rnd.random() < 0.14 else "3"
    for y in range(C):
        for x in range(C):
            tx, ty = x // 10, y // 10
            bx, by = x % 10, y % 10
            face = faces[(tx, ty)]
            if bx == 9 or by == 9:
                c = "1"
            elif by == 0 or bx == 0:
                c = "4" if face == "3" else "l"
            elif by == 8 or bx == 8:
                c = "2" if face == "3" else "c"
            else:
                c = face
            A.put(img, x, y, c)
    # wet glints: a short bright diagonal high on some tiles
    for (tx, ty), face in faces.items():
        if rnd.random() < 0.55:
            gx = tx * 10 + 2 + int(rnd.integers(0, 3))
            gy = ty * 10 + 2
            A.put(img, gx, gy, "L" if face == "C" else "6")
            A.put(img, gx + 1, gy + 1, "l" if face == "C" else "5")
    # a drip streak down one tile
    sx = int(rnd.integers(1, 8)) + 10 * int(rnd.integers(0, 2))
    sy = int(rnd.integers(1, 4))
    for y in range(sy, sy + 5):
        if y % 10 not in (0, 9) and sx % 10 not in (0, 9):
            A.put(img, sx, y, "2" if img[y, sx, 2] < 150 else "C")
    return img


def rim_top(img):
    """An open top: a brass rim two rows deep over a dark bead, a rivet
    every five px catching the light."""
    A.hline(img, 0, 19, 1, "z")
    A.hline(img, 0, 19, 2, "N")
    A.hline(img, 0, 19, 3, "N")
    A.hline(img, 0, 19, 4, "n")
    A.hline(img, 0, 19, 5, "k")
    for x in range(2, 20, 5):
        A.put(img, x, 2, "Z")
        A.put(img, x, 3, "n")


def wall11():
    """Wet glazed tiles; an open top gets the brass rim and its rivets, open
    sides a thin brass edge strip."""
    frames = []
    for mask in range(16):
        img = tile_field(1101 + mask)
        # the rim first, so the outlines of the open sides run over its ends
        if not mask & UP:
            rim_top(img)
        edges(img, mask, [None, None, None, None, None], "N", "n", "1", "2")
        frames.append(img)
    return frames


def floor11():
    """A brass girder carrying a strip of tank glass: the glass a pale line
    along the top, the girder below it with a rivet every four px, its ends
    bolted to a round brass plate."""
    frames = []
    for kind in ("left", "mid", "right", "single"):
        left = kind in ("left", "single")
        right = kind in ("right", "single")
        img = A.canvas(C, C)
        x0 = 1 if left else 0
        x1 = 18 if right else 19
        for x in range(x0, x1 + 1):
            A.put(img, x, 1, "L")   # the glass's lit edge
            A.put(img, x, 2, "l")
            A.put(img, x, 3, "N")   # the girder
            A.put(img, x, 4, "z" if x % 4 == 1 else "N")
            A.put(img, x, 5, "n")
        # a glint running along the glass
        for x in range(x0 + 2, x1, 7):
            A.put(img, x, 1, "W")
        # the girder's web: a lattice under the flange
        for x in range(x0, x1 + 1):
            if (x % 6) in (0, 5):
                A.put(img, x, 6, "n")
            if (x % 6) in (1, 4):
                A.put(img, x, 7, "n")
            if (x % 6) in (2, 3):
                A.put(img, x, 8, "N")
        A.hline(img, x0, x1, 9, "n")
        for end, bx in ((left, 3), (right, 16)):
            if not end:
                continue
            A.disc(img, bx + 0.5, 6.5, 2.6, "N")
            A.put(img, bx, 5, "z")
            A.put(img, bx, 6, "Z")
            A.put(img, bx + 1, 7, "n")
        frames.append(A.outline(img))
    return frames


def glass(seed=0):
    """Frame 0 of the back: the deep water of a tank seen through its glass,
    darker low and lighter high, with a faint diagonal sheen on the pane and
    a few motes of silt."""
    rnd = A.rng(1150 + seed)
    img = A.canvas(C, C)
    A.rect(img, 0, 0, 19, 19, "c")
    for y in range(0, 20):
        for x in range(20):
            if (x + y) % 9 == 0 and (y * 7 + x) % 3 == 0:
                A.put(img, x, y, "2")
    # the pane's sheen: two thin diagonal lines
    for i in range(6):
        A.put(img, 13 + i, 6 - i, "3")
        A.put(img, 15 + i, 6 - i + 2, "2")
    for _ in range(3):
        A.put(img, int(rnd.integers(0, 20)), int(rnd.integers(0, 20)), "3")
    return img


def back11():
    """0 tank glass, 1 a small fish, 2 a rising string of bubbles, 3 a kelp
    frond behind the glass, 4 a brass seam where two panes meet."""
    out = [glass()]
    v = glass(1)
    fish = ["...44..",
            ".44554.4",
            "4556654.",
            ".44554.4",
            "...44.."]
    A.paste(v, A.from_map(fish), 6, 8)
    A.put(v, 8, 9, "1")
    out.append(v)
    v = glass(2)
    for (bx, by, r) in ((9, 16, 1), (11, 12, 1), (9, 8, 0), (10, 4, 1), (12, 1, 0)):
        if r:
            for (dx, dy) in ((0, -1), (-1, 0), (1, 0), (0, 1)):
                A.put(v, bx + dx, by + dy, "4")
            A.put(v, bx, by, "c")
            A.put(v, bx - 1, by - 1, "5")
        else:
            A.put(v, bx, by, "4")
    out.append(v)
    v = glass(3)
    for y in range(20):
        x = 9 + int(round(2 * math.sin(y / 3.2)))
        A.put(v, x, y, "j")
        A.put(v, x + 1, y, "j")
        if y % 5 == 2:
            A.put(v, x + 2, y - 1, "j")
            A.put(v, x - 1, y + 1, "j")
    out.append(v)
    v = glass(4)
    A.vline(v, 9, 0, 19, "n")
    A.vline(v, 10, 0, 19, "N")
    for y in (3, 13):
        A.put(v, 10, y, "z")
        A.put(v, 9, y, "N")
    out.append(v)
    return out


def wall_piece11():
    """The aquarium's breakable block: cracked tiles, one fallen half out,
    water weeping from the crack."""
    img = tile_field(1131)
    crack = [(4, 0), (5, 1), (5, 2), (6, 3), (7, 4), (7, 5), (8, 6), (10, 7), (11, 8), (11, 9),
             (12, 10), (13, 11), (13, 12), (14, 13), (15, 14), (16, 15), (16, 16), (17, 17),
             (10, 10), (8, 11), (7, 12), (5, 13), (4, 15), (3, 17), (14, 5), (13, 6), (12, 7)]
    for (x, y) in crack:
        A.put(img, x, y, "k")
    for (x, y) in crack[::3]:
        A.put(img, x + 1, y, "l")
    A.rect(img, 1, 1, 4, 4, "1")
    A.put(img, 2, 2, "k")
    img[0, :] = A.rgba("k")
    img[19, :] = A.rgba("k")
    img[:, 0] = A.rgba("k")
    img[:, 19] = A.rgba("k")
    img[0, 0] = img[0, 19] = img[19, 0] = img[19, 19] = 0
    return img


def floor_piece11():
    """A girder rusted through, its glass cracked: a floor that will not
    hold."""
    img = A.canvas(C, C)
    for x in range(1, 19):
        sag = 0 if x < 8 else (1 if x < 10 else 2)
        if 9 <= x <= 10:
            continue
        A.put(img, x, 1 + sag, "L")
        A.put(img, x, 2 + sag, "l")
        A.put(img, x, 3 + sag, "n" if x % 3 else "O")
        A.put(img, x, 4 + sag, "N" if x % 5 else "w")
        A.put(img, x, 5 + sag, "n")
    for (x, y) in ((4, 1), (5, 2), (13, 2), (14, 3), (15, 3)):
        A.put(img, x, y, "k")
    for x in (3, 7, 12, 16):
        A.vline(img, x, 7, 8 + (x % 3), "O")
    return A.outline(img)


# [SECTION] decorations -------------------------------------------------------
def kelp():
    """A tall frond of kelp rooted in the floor: the top cell its leafy tip
    swaying, the bottom cell its stalk and holdfast on the ground."""
    t = A.canvas(C, C)
    b = A.canvas(C, C)
    for img, y0, y1 in ((t, 2, 19), (b, 0, 17)):
        for y in range(y0, y1 + 1):
            yy = y + (0 if img is t else 20)
            x = 9 + int(round(2.2 * math.sin(yy / 5.0)))
            A.put(img, x, y, "g")
            A.put(img, x + 1, y, "G" if yy % 4 else "h")
            # leaves on alternate sides
            if yy % 6 == 1:
                for k in range(1, 5):
                    A.put(img, x - k, y + k // 2, "g")
                    A.put(img, x - k, y + k // 2 + 1, "j")
            if yy % 6 == 4:
                for k in range(1, 5):
                    A.put(img, x + 1 + k, y + k // 2, "G")
                    A.put(img, x + 1 + k, y + k // 2 + 1, "g")
    # the tip
    A.put(t, 10, 1, "h")
    A.put(t, 10, 0, "G")
    # the holdfast
    A.rect(b, 6, 17, 13, 19, "j")
    A.hline(b, 7, 12, 17, "g")
    A.put(b, 5, 19, "j")
    A.put(b, 14, 19, "j")
    return A.outline(t), A.outline(b)


def porthole():
    """A brass porthole in the wall, its glass showing the green-blue of a
    tank beyond, a rivet at each of its eight points."""
    img = A.canvas(C, C)
    for y in range(C):
        for x in range(C):
            d = math.hypot(x + 0.5 - 10, y + 0.5 - 10)
            if d <= 9.0:
                if d > 6.6:
                    c = "z" if (y < 8 and x < 10) else ("N" if d < 8.2 else "n")
                else:
                    lit = math.hypot(x + 0.5 - 8, y + 0.5 - 7)
                    c = "L" if lit < 1.3 else ("l" if lit < 3.2 else ("C" if d < 5 else "c"))
                A.put(img, x, y, c)
    for k in range(8):
        a = math.radians(22.5 + 45 * k)
        A.put(img, int(round(9.5 + 7.9 * math.cos(a))), int(round(9.5 - 7.9 * math.sin(a))), "Z")
    A.put(img, 12, 12, "j")
    A.put(img, 13, 11, "g")
    return A.outline(img)


def diving_helmet():
    """A brass diving helmet on the floor: its dome, three round windows
    (the front one lit), a collar bolted round its foot."""
    img = A.canvas(C, C)
    for y in range(C):
        for x in range(C):
            d = math.hypot(x + 0.5 - 10, y + 0.5 - 10)
            if d <= 7.5 and y <= 16:
                A.put(img, x, y, "N" if x > 7 else "z")
    A.put(img, 7, 5, "Z")
    A.put(img, 8, 4, "Z")
    for y in range(C):
        for x in range(C):
            if math.hypot(x + 0.5 - 10.5, y + 0.5 - 10.5) <= 3.1:
                A.put(img, x, y, "c" if x > 10 else "C")
    A.put(img, 9, 9, "L")
    A.put(img, 3, 10, "c")
    A.put(img, 3, 11, "c")
    A.put(img, 17, 10, "c")
    A.rect(img, 4, 16, 16, 18, "n")
    A.hline(img, 4, 16, 16, "N")
    for x in range(5, 17, 3):
        A.put(img, x, 17, "z")
    A.hline(img, 3, 17, 19, "n")
    return A.outline(img)


def coral():
    """A branching red coral on a rock, standing on a floor."""
    img = A.canvas(C, C)
    A.rect(img, 4, 16, 15, 19, "3")
    A.hline(img, 5, 14, 16, "4")
    branches = [((10, 16), (10, 6)), ((10, 12), (5, 7)), ((10, 10), (15, 4)),
                ((5, 7), (3, 3)), ((5, 7), (7, 3)), ((15, 4), (13, 1)), ((12, 8), (16, 9))]
    for (a, b) in branches:
        A.line(img, a[0], a[1], b[0], b[1], "R")
        A.line(img, a[0] + 1, a[1], b[0] + 1, b[1], "r")
    for (x, y) in ((3, 3), (7, 3), (13, 1), (10, 6), (16, 9)):
        A.put(img, x, y, "F")
    return A.outline(img)


def clams():
    """Two clams and a spiral shell on the floor, the open clam showing a
    pearl."""
    img = A.canvas(C, C)
    # open clam
    for y in range(12, 19):
        for x in range(1, 10):
            if math.hypot(x + 0.5 - 5.5, (y + 0.5 - 18) * 1.2) <= 5:
                A.put(img, x, y, "s" if (x + y) % 3 else "d")
    for y in range(9, 14):
        for x in range(1, 10):
            if math.hypot(x + 0.5 - 5.5, (y + 0.5 - 9) * 1.6) <= 5 and y > 9:
                A.put(img, x, y, "b" if (x % 2) else "s")
    A.put(img, 5, 15, "W")
    A.put(img, 6, 15, "b")
    # spiral shell
    for y in range(C):
        for x in range(C):
            d = math.hypot(x + 0.5 - 14.5, y + 0.5 - 15)
            if d <= 4.2:
                A.put(img, x, y, "R" if d > 2.6 else ("r" if d > 1.2 else "x"))
    A.put(img, 18, 18, "R")
    A.hline(img, 10, 18, 19, "d")
    return A.outline(img)


def starfish():
    """A starfish clinging to the wall, five arms, pale spots."""
    img = A.canvas(C, C)
    for k in range(5):
        a = math.radians(90 + 72 * k)
        for r in range(0, 8):
            x = 10 + r * math.cos(a)
            y = 10 - r * math.sin(a)
            w = 2.2 - r * 0.22
            A.disc(img, x, y, w, "t")
    A.disc(img, 10, 10, 2.4, "T")
    for k in range(5):
        a = math.radians(90 + 72 * k)
        A.put(img, int(round(10 + 4 * math.cos(a))), int(round(10 - 4 * math.sin(a))), "y")
    A.put(img, 10, 10, "y")
    return A.outline(img)


def anchor():
    """An iron anchor hung on the wall by its ring, its arms curling up."""
    img = A.canvas(C, C)
    for y in range(C):
        for x in range(C):
            d = math.hypot(x + 0.5 - 10, y + 0.5 - 3)
            if 1.2 <= d <= 2.6:
                A.put(img, x, y, "5")
    A.rect(img, 9, 5, 10, 17, "4")
    A.vline(img, 9, 5, 17, "5")
    A.rect(img, 6, 7, 13, 8, "4")
    A.hline(img, 6, 13, 7, "5")
    for x in range(3, 17):
        y = 17 - int(round(4.5 * (1 - ((x - 9.5) / 7.0) ** 2))) + 4
        y = min(18, max(12, 30 - y))
        A.put(img, x, y, "4")
        A.put(img, x, y + 1, "3")
    A.put(img, 3, 12, "5")
    A.put(img, 16, 12, "5")
    A.put(img, 2, 11, "5")
    A.put(img, 17, 11, "5")
    return A.outline(img)


def chain_lamp():
    """A brass lamp on a short chain under the ceiling, a warm light behind
    its glass."""
    img = A.canvas(C, C)
    for y in range(0, 6):
        A.put(img, 10, y, "N" if y % 2 == 0 else "n")
    A.rect(img, 7, 6, 13, 7, "N")
    A.hline(img, 7, 13, 6, "z")
    A.rect(img, 7, 8, 13, 14, "y")
    A.vline(img, 7, 8, 14, "N")
    A.vline(img, 13, 8, 14, "n")
    A.vline(img, 10, 8, 14, "N")
    A.rect(img, 8, 9, 9, 12, "Y")
    A.put(img, 11, 10, "T")
    A.rect(img, 6, 15, 14, 16, "N")
    A.hline(img, 6, 14, 16, "n")
    A.put(img, 10, 17, "n")
    return A.outline(img)


def gauge():
    """A pressure gauge on a pipe stub: a brass ring round a pale dial, its
    needle in the red."""
    img = A.canvas(C, C)
    A.rect(img, 8, 15, 11, 19, "N")
    A.vline(img, 8, 15, 19, "z")
    for y in range(C):
        for x in range(C):
            d = math.hypot(x + 0.5 - 10, y + 0.5 - 9)
            if d <= 7:
                A.put(img, x, y, ("z" if y < 8 else "N") if d > 5.4 else "b")
    for k in range(7):
        a = math.radians(210 - 40 * k)
        A.put(img, int(round(9.5 + 4.3 * math.cos(a))), int(round(8.5 - 4.3 * math.sin(a))),
              "R" if k >= 5 else "d")
    A.line(img, 10, 9, 13, 6, "R")
    A.put(img, 10, 9, "k")
    return A.outline(img)


def pipes():
    """Two brass pipes running along the wall with a valve wheel and a
    bolted joint; pieces of the same frame line up into a run."""
    img = A.canvas(C, C)
    for y0 in (5, 12):
        A.rect(img, 0, y0, 19, y0 + 3, "N")
        A.hline(img, 0, 19, y0, "z")
        A.hline(img, 0, 19, y0 + 3, "n")
    A.rect(img, 4, 4, 6, 16, "n")
    A.vline(img, 4, 4, 16, "N")
    for y in range(C):
        for x in range(C):
            d = math.hypot(x + 0.5 - 14.5, y + 0.5 - 7)
            if 2.4 <= d <= 3.6:
                A.put(img, x, y, "R")
    A.put(img, 14, 7, "r")
    A.line(img, 12, 7, 17, 7, "r")
    return img


def sconce():
    """A brass sconce: a cup on a curled arm from a riveted backplate, where
    sprTorch stands (the flame is the torch's)."""
    img = A.canvas(C, C)
    A.rect(img, 8, 12, 11, 18, "n")
    A.vline(img, 8, 12, 18, "N")
    A.put(img, 9, 13, "Z")
    A.put(img, 9, 17, "Z")
    A.rect(img, 6, 6, 13, 9, "N")
    A.hline(img, 6, 13, 6, "z")
    A.hline(img, 7, 12, 9, "n")
    A.vline(img, 9, 10, 11, "N")
    A.vline(img, 10, 10, 11, "n")
    A.put(img, 5, 8, "n")
    A.put(img, 14, 8, "n")
    return A.outline(img)


def deco11():
    kt, kb = kelp()
    return [kt, kb, porthole(), diving_helmet(), coral(), clams(), starfish(), anchor(),
            chain_lamp(), gauge(), pipes(), sconce()]


def build():
    g = "tiles"
    A.write("sprWall11", wall11(), (0, 0), (0, 0, 19, 19), group=g,
            use="aquarium walls (wet glazed tiles, brass rim); frame = neighbour mask "
                "(1 up, 2 right, 4 down, 8 left)")
    A.write("sprFloor11", floor11(), (0, 0), (0, 0, 19, 6), group=g,
            use="aquarium one-way floor (riveted brass girder under tank glass): 0 left end, "
                "1 middle, 2 right end, 3 single")
    A.write("sprBack11", back11(), (0, 0), (0, 0, 19, 19), group=g,
            use="aquarium back (tank glass over deep water): 0 glass, 1 small fish, "
                "2 rising bubbles, 3 kelp frond, 4 brass pane seam")
    A.write("sprDeco11", deco11(), (0, 0), (0, 0, 19, 19), group=g,
            use="aquarium decorations: 0-1 kelp (stands), 2 porthole, 3 diving helmet "
                "(stands), 4 coral (stands), 5 clams and shell (stands), 6 starfish, 7 anchor, "
                "8 lamp on a chain (hangs), 9 pressure gauge, 10 brass pipes (run), "
                "11 torch sconce")
    A.write("sprBreakableWall11", [wall_piece11()], (0, 0), (0, 0, 19, 19), group=g,
            use="breakable block (aquarium): cracked tiles weeping water")
    A.write("sprBreakableFloor11", [floor_piece11()], (0, 0), (0, 0, 19, 19), group=g,
            use="breakable floor (aquarium): a girder rusted through, its glass cracked")


if __name__ == "__main__":
    build()
