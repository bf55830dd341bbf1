"""Tile set of floor 12, the completely restricted area: the tower's sealed
vaults. Walls of riveted dark vault metal, each plate engraved with a
ward rune, their open tops banded with magenta warding runes that glow;
girder ledges with a rune channel along their face; behind everything the
vault's dark panelling, worked here and there with seals, rune columns,
bolted hatches and cracks the wards leak through. Its furniture is the
keeping of what must not get out: a sealed vault door, seal circles,
chains hung with paper seals, ward lanterns, a no-entry plate, a chained
chest, rune obelisks, a caged ward crystal, a chained grimoire and the eye
that watches.

The same conventions as tiles.py and tiles_8.py: walls sprWall12 are 16
frames indexed by the neighbour mask (1 up, 2 right, 4 down, 8 left),
outlined only on open sides, their fields repeating every 20 px so any
frames join; the one-way floor sprFloor12 is 0 left end, 1 middle, 2 right
end, 3 single, the walkable top in rows 1..5; the back sprBack12 is dark
and quiet, frame 0 everywhere and the variants scattered, each whole in its
cell; decorations sprDeco12 are one cell a frame, tall pieces the top frame
over the next one.
"""
import math

import zkart as A
from tiles_3_4 import edges
from tiles_6_7 import frame_ends, walk_top

C = 20
UP, RIGHT, DOWN, LEFT = 1, 2, 4, 8

# Small ward runes, 3 x 4, drawn in one colour: the vault's script.
RUNES = [
    ["x..", "xx.", "x.x", "x.."],
    ["x.x", "x.x", ".x.", ".x."],
    [".x.", "x.x", ".x.", "x.x"],
    ["xx.", "x.x", "xx.", "x.x"],
    [".x.", "xxx", ".x.", ".x."],
    ["x.x", ".x.", "x.x", "x.."],
]


def rune(img, x, y, k, letter):
    for j, row in enumerate(RUNES[k % len(RUNES)]):
        for i, ch in enumerate(row):
            if ch == "x":
                A.put(img, x + i, y + j, letter)


def ring(img, cx, cy, r0, r1, letter):
    h, w = img.shape[:2]
    for y in range(h):
        for x in range(w):
            if r0 <= math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= r1:
                A.put(img, x, y, letter)


# [SECTION] walls, floors and back --------------------------------------------
def plate_field(seed, glyph=True):
    """One riveted plate of dark vault metal per cell: a lit bevel at its
    top and left, its seam at the bottom and right joining the next plate,
    a rivet in each corner and a ward rune engraved at its heart."""
    rnd = A.rng(seed)
    img = A.canvas(C, C)
    A.rect(img, 0, 0, 19, 19, "3")
    A.hline(img, 0, 19, 0, "4")
    A.vline(img, 0, 0, 19, "4")
    A.hline(img, 0, 19, 19, "p")
    A.vline(img, 19, 0, 19, "p")
    # the brushed grain of the metal: faint horizontal streaks
    for _ in range(5):
        x = int(rnd.integers(2, 14))
        y = int(rnd.integers(2, 17))
        A.hline(img, x, x + int(rnd.integers(2, 5)), y, "q")
    for (x, y) in ((2, 2), (16, 2), (2, 16), (16, 16)):
        A.put(img, x, y, "5")
        A.put(img, x + 1, y + 1, "1")
    if glyph:
        # the engraved rune, its cut lines dark and lit below
        k = int(rnd.integers(0, len(RUNES)))
        rune(img, 8, 9, k, "4")
        rune(img, 8, 8, k, "m")
    return img


def wall12():
    """Vault plates; an open top gets a steel lip over a band of warding
    runes glowing magenta, so the vault's edges burn in the dark."""
    frames = []
    for mask in range(16):
        # a wall buried on every side is plain plate: a mass of vault wall
        # stays calm, and the runes gather where the wall meets the room
        img = plate_field(1201 + mask, glyph=mask != 15)
        if not mask & UP:
            A.hline(img, 0, 19, 1, "6")
            A.hline(img, 0, 19, 2, "5")
            A.rect(img, 0, 3, 19, 6, "m")
            A.hline(img, 0, 19, 7, "2")
            for x in range(0, 20, 5):
                rune(img, x + 1, 3, (x // 5 + mask) % len(RUNES), "f")
            for x in range(20):
                if x % 9 == 2:
                    A.put(img, x, 1, "7")
        # the outlines go on last, so the rune band never breaks them
        edges(img, mask, [None] * 7, "4", "2", "k", "1")
        frames.append(img)
    return frames


def floor12():
    """A steel girder: a lit flange, a web with a channel of magenta runes,
    a shadowed lower flange, sealed clamps under the ends."""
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
                elif y == top + 1 and top == 1:
                    c = "4"
                else:
                    c = "m"
                A.put(img, x, y, c)
        x0 = 5 if left else 0
        x1 = 14 if right else 19
        for x in range(x0, x1 + 1):
            if x % 5 == 1 and x + 2 <= x1:
                for j, row in enumerate(RUNES[(x // 5) % len(RUNES)][1:4]):
                    for i, ch in enumerate(row):
                        if ch == "x":
                            A.put(img, x + i, 3 + j, "f")
        for x in range(C):
            if x % 10 == 5 and not ((left and x < 4) or (right and x > 15)):
                A.put(img, x, 1, "7")
        for bx, on in ((3, left), (14, right)):
            if on:
                # a clamp: a block of steel with a seal stamped on it
                A.rect(img, bx, 7, bx + 2, 10, "3")
                A.hline(img, bx, bx + 2, 7, "4")
                A.put(img, bx + 1, 9, "f")
                A.hline(img, bx, bx + 2, 11, "2")
        if kind == "mid":
            A.rect(img, 9, 7, 10, 8, "3")
            A.put(img, 9, 7, "4")
        frames.append(A.outline(img))
    return frames


def vault_panel():
    """Frame 0 of the back: the vault's dark sheathing in tall sheets, one
    seam a cell with a rivet at each end, a few brushed streaks: quiet
    behind everything, and no grid for the eye to count."""
    img = A.canvas(C, C)
    A.rect(img, 0, 0, 19, 19, "1")
    A.vline(img, 0, 0, 19, "2")
    A.vline(img, 19, 0, 19, "k")
    for (x, y) in ((2, 4), (2, 14)):
        A.put(img, x, y, "2")
        A.put(img, x, y + 1, "k")
    for (x, y, n) in ((6, 3, 4), (11, 8, 5), (5, 13, 3), (12, 17, 4)):
        A.hline(img, x, x + n - 1, y, "p")
    return img


def back12():
    """0 vault panel, 1 a seal circle gone dim, 2 a column of runes, 3 a
    bolted hatch, 4 a crack the ward leaks through, 5 a grille with a faint
    glow behind it."""
    out = [vault_panel()]
    v = vault_panel()
    ring(v, 10, 10, 5.2, 6.2, "m")
    for k in range(4):
        a = math.radians(45 + 90 * k)
        A.put(v, int(round(10 + 3 * math.cos(a))), int(round(10 - 3 * math.sin(a))), "m")
    A.put(v, 10, 10, "M")
    out.append(v)
    v = vault_panel()
    for k in range(3):
        rune(v, 9, 3 + 5 * k, k + 2, "m")
    out.append(v)
    v = vault_panel()
    A.rect(v, 5, 5, 14, 14, "2")
    A.hline(v, 5, 14, 5, "3")
    A.vline(v, 5, 5, 14, "3")
    for (x, y) in ((6, 6), (13, 6), (6, 13), (13, 13)):
        A.put(v, x, y, "4")
    A.hline(v, 8, 11, 9, "1")
    A.hline(v, 8, 11, 10, "k")
    out.append(v)
    v = vault_panel()
    crack = [(6, 2), (7, 3), (7, 4), (8, 5), (9, 6), (9, 7), (10, 8), (10, 9), (11, 10), (11, 11),
             (12, 12), (12, 13), (11, 14), (11, 15), (12, 16), (13, 17)]
    for (x, y) in crack:
        A.put(v, x, y, "k")
    for (x, y) in crack[3:12:2]:
        A.put(v, x + 1, y, "m")
    A.put(v, 11, 9, "M")
    out.append(v)
    v = vault_panel()
    A.rect(v, 5, 7, 14, 12, "m")
    for x in range(5, 15, 2):
        A.vline(v, x, 7, 12, "k")
    A.hline(v, 5, 14, 6, "2")
    A.hline(v, 5, 14, 13, "2")
    out.append(v)
    return out


def wall_piece12():
    """The vault's breakable block: a plate buckled and split, its rivets
    sprung and its rune gone dark."""
    img = plate_field(1221, glyph=False)
    crack = [(3, 1), (4, 2), (5, 3), (6, 4), (6, 5), (7, 6), (8, 7), (9, 8), (10, 9), (10, 10),
             (11, 11), (12, 12), (13, 13), (13, 14), (14, 15), (15, 16), (16, 17), (9, 12),
             (8, 13), (7, 14), (6, 15), (15, 5), (14, 6), (13, 7)]
    for (x, y) in crack:
        A.put(img, x, y, "k")
    for (x, y) in crack[::3]:
        A.put(img, x + 1, y, "4")
    A.put(img, 16, 2, "1")
    A.put(img, 2, 16, "1")
    img[0, :] = A.rgba("k")
    img[19, :] = A.rgba("k")
    img[:, 0] = A.rgba("k")
    img[:, 19] = A.rgba("k")
    A.hline(img, 1, 18, 1, "5")
    img[0, 0] = img[0, 19] = img[19, 0] = img[19, 19] = 0
    return img


def floor_piece12():
    """A girder snapped in the middle, the two halves bent down, its rune
    channel dark."""
    img = A.canvas(C, C)
    for x in range(C):
        sag = 0 if x < 3 or x > 16 else (1 if x < 7 or x > 12 else 2)
        y0 = 1 + sag
        A.put(img, x, y0, "6")
        A.put(img, x, y0 + 1, "4")
        A.put(img, x, y0 + 2, "m" if x % 5 else "q")
        A.put(img, x, y0 + 3, "m")
        A.put(img, x, y0 + 4, "2")
    img[0:10, 9:11] = 0
    A.put(img, 8, 7, "5")
    A.put(img, 11, 7, "5")
    A.rect(img, 3, 7, 5, 9, "3")
    A.put(img, 4, 8, "m")
    A.put(img, 9, 13, "2")
    A.put(img, 13, 15, "2")
    return A.outline(img)


# [SECTION] decorations -------------------------------------------------------
def vault_door():
    """A sealed vault door standing in its frame: the arch with a seal circle
    glowing over it in the top cell, the round lock wheel and its bolts in
    the cell below."""
    t = A.canvas(C, C)
    b = A.canvas(C, C)
    for img in (t, b):
        A.rect(img, 1, 0, 18, 19, "4")
        A.rect(img, 3, 0, 16, 19, "3")
        A.vline(img, 1, 0, 19, "5")
        A.vline(img, 18, 0, 19, "2")
        A.vline(img, 9, 0, 19, "2")
        A.vline(img, 10, 0, 19, "p")
    for y in range(0, 6):
        for x in range(0, 20):
            if math.hypot(x + 0.5 - 10, (y - 7) * 1.2) > 9.5:
                t[y, x] = 0
    ring(t, 10, 11, 4.0, 5.0, "f")
    for k in range(3):
        a = math.radians(90 + 120 * k)
        A.put(t, int(round(10 + 2.4 * math.cos(a))), int(round(11 - 2.4 * math.sin(a))), "F")
    A.put(t, 10, 11, "M")
    A.put(t, 9, 11, "M")
    A.hline(t, 3, 16, 18, "5")
    A.hline(t, 3, 16, 19, "2")
    # the lock wheel
    ring(b, 10, 8, 4.0, 5.2, "6")
    ring(b, 10, 8, 5.2, 6.0, "2")
    for (dx, dy) in ((0, -1), (0, 1), (-1, 0), (1, 0)):
        for r in range(1, 4):
            A.put(b, 10 + dx * r - (1 if dx == 0 else 0) * 0, 8 + dy * r, "5")
    A.rect(b, 9, 7, 10, 8, "7")
    for x in (4, 15):
        A.rect(b, x, 14, x + 1, 15, "5")
        A.put(b, x, 14, "6")
    A.rect(b, 1, 17, 18, 19, "2")
    A.hline(b, 1, 18, 17, "4")
    return A.outline(t), A.outline(b)


def seal_circle():
    """A seal circle worked in the wall: two rings, a square set in them and
    a rune at each of its corners, glowing magenta."""
    img = A.canvas(C, C)
    ring(img, 10, 10, 8.3, 9.2, "M")
    ring(img, 10, 10, 6.3, 7.0, "m")
    pts = [(10, 3), (17, 10), (10, 17), (3, 10)]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
        A.line(img, x0, y0, x1, y1, "f")
    for (x, y) in pts:
        A.put(img, x, y, "F")
    A.rect(img, 9, 9, 10, 10, "F")
    A.put(img, 9, 9, "W")
    return img


def seal_chain():
    """A warding chain with a paper seal tag: hung from a vault, and
    stacked, a long chain down the wall."""
    img = A.canvas(C, C)
    for y in range(0, 20, 4):
        A.rect(img, 9, y, 10, y + 2, "4")
        A.put(img, 9, y, "6")
        A.put(img, 10, y + 3, "2")
        A.put(img, 9, y + 3, "2")
    # the tag: bone paper with a magenta seal and a brushed rune
    A.rect(img, 11, 6, 15, 15, "b")
    A.vline(img, 15, 6, 15, "s")
    A.hline(img, 11, 15, 15, "s")
    rune(img, 12, 7, 1, "x")
    A.put(img, 13, 12, "f")
    A.put(img, 12, 13, "M")
    A.put(img, 14, 13, "M")
    A.put(img, 13, 13, "f")
    A.put(img, 11, 6, "d")
    return A.outline(img)


def ward_lantern():
    """A lantern of dark steel hung on a short chain, burning with a
    magenta ward flame."""
    img = A.canvas(C, C)
    for y in range(0, 4):
        A.put(img, 10, y, "4" if y % 2 else "5")
    A.rect(img, 7, 4, 12, 5, "4")
    A.hline(img, 7, 12, 4, "6")
    A.rect(img, 7, 6, 12, 14, "m")
    A.rect(img, 8, 8, 11, 13, "M")
    A.rect(img, 9, 9, 10, 12, "f")
    A.put(img, 9, 10, "F")
    A.put(img, 9, 9, "W")
    A.vline(img, 7, 6, 14, "3")
    A.vline(img, 12, 6, 14, "2")
    A.rect(img, 7, 15, 12, 16, "3")
    A.hline(img, 8, 11, 17, "2")
    return A.outline(img)


def no_entry_plate():
    """A wine plate with a struck-through eye: no one is to look inside."""
    img = A.canvas(C, C)
    A.rect(img, 2, 3, 17, 16, "r")
    A.hline(img, 2, 17, 3, "R")
    A.vline(img, 2, 3, 16, "R")
    A.hline(img, 2, 17, 16, "x")
    for y in range(C):
        for x in range(C):
            if abs(x + 0.5 - 10) / 6.5 + abs(y + 0.5 - 10) / 3.5 <= 1:
                A.put(img, x, y, "b")
    A.disc(img, 9.5, 9.5, 2.0, "k")
    A.put(img, 9, 9, "W")
    A.line(img, 4, 15, 15, 4, "x")
    A.line(img, 5, 15, 16, 4, "x")
    for (x, y) in ((3, 4), (16, 4), (3, 15), (16, 15)):
        A.put(img, x, y, "5")
    return A.outline(img)


def sealed_chest():
    """A chest bound in two chains, a great seal hung on its lock."""
    img = A.canvas(C, C)
    A.rect(img, 2, 8, 17, 19, "O")
    A.rect(img, 2, 6, 17, 9, "w")
    A.hline(img, 2, 17, 6, "t")
    A.hline(img, 2, 17, 10, "o")
    for x in (2, 17):
        A.vline(img, x, 6, 19, "3")
    for x in (6, 13):
        for y in range(6, 20, 2):
            A.put(img, x, y, "5")
            A.put(img, x, y + 1, "3")
    A.disc(img, 9.5, 12.5, 2.6, "M")
    A.disc(img, 9.5, 12.5, 1.4, "f")
    A.put(img, 9, 12, "F")
    return A.outline(img)


def rune_obelisk():
    """A short obelisk of dark stone, runes glowing down its face."""
    img = A.canvas(C, C)
    for y in range(2, 17):
        w = 3 + (y - 2) // 5
        A.hline(img, 10 - w, 9 + w, y, "2")
        A.put(img, 10 - w, y, "3")
    A.put(img, 9, 1, "3")
    A.put(img, 10, 1, "2")
    rune(img, 8, 4, 0, "f")
    rune(img, 8, 10, 3, "M")
    A.rect(img, 4, 17, 15, 19, "3")
    A.hline(img, 4, 15, 17, "4")
    return A.outline(img)


def bracket12():
    """The vault's torch bracket: a steel cup on an arm from a plate stamped
    with a seal, where sprTorch stands (the flame is the torch's)."""
    img = A.canvas(C, C)
    A.rect(img, 8, 11, 11, 18, "3")
    A.vline(img, 8, 11, 18, "4")
    A.put(img, 9, 14, "m")
    A.put(img, 10, 15, "m")
    A.rect(img, 7, 6, 12, 9, "4")
    A.hline(img, 7, 12, 6, "6")
    A.hline(img, 8, 11, 9, "3")
    A.vline(img, 9, 9, 11, "3")
    A.vline(img, 10, 9, 11, "2")
    return A.outline(img)


def caged_crystal():
    """A ward crystal locked in an iron cage on a plinth, glowing magenta."""
    img = A.canvas(C, C)
    for y in range(4, 15):
        w = min(y - 4, 14 - y) // 2 + 1
        A.hline(img, 10 - w, 9 + w, y, "M")
        A.put(img, 10 - w, y, "F")
    A.vline(img, 9, 6, 12, "f")
    A.put(img, 9, 7, "W")
    for x in (5, 10, 14):
        A.vline(img, x, 3, 15, "4")
    A.hline(img, 5, 14, 3, "5")
    A.hline(img, 5, 14, 2, "3")
    A.put(img, 9, 1, "4")
    A.put(img, 10, 1, "4")
    A.rect(img, 3, 16, 16, 19, "3")
    A.hline(img, 3, 16, 16, "5")
    A.put(img, 9, 18, "m")
    A.put(img, 10, 18, "m")
    return A.outline(img)


def chained_grimoire():
    """A forbidden book on a lectern, chained shut, a seal on its cover."""
    img = A.canvas(C, C)
    A.rect(img, 3, 3, 16, 9, "x")
    A.hline(img, 3, 16, 3, "r")
    A.vline(img, 16, 3, 9, "s")
    A.hline(img, 4, 16, 10, "b")
    A.disc(img, 9.5, 6.0, 1.8, "f")
    A.put(img, 9, 5, "F")
    for x in range(2, 18, 2):
        A.put(img, x, 7, "5")
        A.put(img, x + 1, 7, "3")
    A.rect(img, 8, 11, 11, 17, "O")
    A.vline(img, 8, 11, 17, "w")
    A.rect(img, 5, 18, 14, 19, "o")
    A.hline(img, 5, 14, 18, "O")
    return A.outline(img)


def warding_eye():
    """The eye that watches the vault: an open eye in a triangle of runes,
    glowing magenta."""
    img = A.canvas(C, C)
    for y in range(3, 18):
        half = (y - 3) * 8 // 14
        A.put(img, 10 - half - 1, y, "M")
        A.put(img, 9 + half + 1, y, "M")
    A.hline(img, 1, 18, 17, "M")
    for y in range(C):
        for x in range(C):
            d = math.hypot((x + 0.5 - 10) / 1.7, y + 0.5 - 12)
            if 2.1 <= d <= 2.9:
                A.put(img, x, y, "f")
    A.rect(img, 9, 11, 10, 12, "F")
    A.put(img, 9, 11, "W")
    return img


def deco12():
    vt, vb = vault_door()
    return [vt, vb, seal_circle(), seal_chain(), ward_lantern(), no_entry_plate(), sealed_chest(),
            rune_obelisk(), bracket12(), caged_crystal(), chained_grimoire(), warding_eye()]


def build():
    g = "tiles"
    A.write("sprWall12", wall12(), (0, 0), (0, 0, 19, 19), group=g,
            use="restricted area walls (vault plates under glowing ward runes); frame = neighbour "
                "mask (1 up, 2 right, 4 down, 8 left)")
    A.write("sprFloor12", floor12(), (0, 0), (0, 0, 19, 6), group=g,
            use="restricted area one-way floor (girder with a rune channel): 0 left end, "
                "1 middle, 2 right end, 3 single")
    A.write("sprBack12", back12(), (0, 0), (0, 0, 19, 19), group=g,
            use="restricted area back (the vault's panelling): 0 panel, 1 dim seal, 2 rune "
                "column, 3 bolted hatch, 4 leaking crack, 5 glowing grille")
    A.write("sprDeco12", deco12(), (0, 0), (0, 0, 19, 19), group=g,
            use="restricted area decorations: 0-1 vault door, 2 seal circle, 3 seal chain (hangs, "
                "stacks), 4 ward lantern (hangs), 5 no-entry plate, 6 sealed chest, 7 rune "
                "obelisk, 8 torch bracket, 9 caged crystal, 10 chained grimoire, 11 warding eye")
    A.write("sprBreakableWall12", [wall_piece12()], (0, 0), (0, 0, 19, 19), group=g,
            use="breakable block (restricted area): a vault plate buckled and split")
    A.write("sprBreakableFloor12", [floor_piece12()], (0, 0), (0, 0, 19, 19), group=g,
            use="breakable floor (restricted area): a girder snapped in the middle")


if __name__ == "__main__":
    build()
