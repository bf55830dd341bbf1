"""Tile set of floor 13, the witch's castle rooftop: slate roofs of cold blue
scales capped with moonlit stone copings, parapet ledges with crenels, the
night sky behind everything (deep blue, scattered stars, a few bright ones
and the far towers' dark tops), and the roof's furniture: chimney stacks with
their pots, a weathervane, a lightning rod, a lantern on a hook, a pennant,
a crow on the coping.

The same conventions as tiles.py and tiles_8.py: walls sprWall13 are 16
frames indexed by the neighbour mask (1 up, 2 right, 4 down, 8 left),
outlined only on open sides, their fields repeating every 20 px so any
frames join; the one-way floor sprFloor13 is 0 left end, 1 middle, 2 right
end, 3 single, the walkable top in rows 1..5; the back sprBack13 is frame 0
everywhere and the variants scattered, each whole in its cell (the room's
tile layer is drawn with the room, so the sky is laid as cells of its own);
decorations sprDeco13 are one cell a frame, tall pieces the top frame over
the next one.
"""
import math

import zkart as A
from tiles_3_4 import edges

C = 20
UP, RIGHT, DOWN, LEFT = 1, 2, 4, 8


# [SECTION] walls, floors and back --------------------------------------------
def slate_field(seed):
    """Rows of overlapping slates, two rows a cell: each slate's rounded
    lower edge in dark shadow over the next row, a pale glint of moonlight
    on a few of them."""
    rnd = A.rng(seed)
    img = A.canvas(C, C)
    A.rect(img, 0, 0, 19, 19, "3")
    for row in range(2):
        y0 = row * 10
        off = 0 if row == 0 else 5
        for y in range(y0, y0 + 10):
            for x in range(C):
                xx = (x + off) % 10
                # each slate 10 px wide, its lower edge curved
                curve = 8 - int(round(2 * (1 - ((xx - 4.5) / 5) ** 2)))
                ly = y - y0
                if ly >= curve + 1:
                    A.put(img, x, y, "2")
                elif ly == curve:
                    A.put(img, x, y, "1")
                elif xx == 0:
                    A.put(img, x, y, "2")
                elif ly <= 1 and xx < 6:
                    A.put(img, x, y, "4")
    for _ in range(3):
        x = int(rnd.integers(2, 18))
        y = int(rnd.integers(1, 18))
        if img[y, x, 0] == A.rgba("4")[0]:
            A.put(img, x, y, "5")
    return img


def wall13():
    """Slate roofing; an open top gets a stone coping, moonlit along its
    upper edge, its joints every 10 px."""
    frames = []
    for mask in range(16):
        img = slate_field(1301 + mask)
        edges(img, mask, ["7", "6", "5", "4", "1"], "5", "2", "k", "1")
        if not mask & UP:
            for x in range(0, 20, 10):
                A.vline(img, x + 3, 2, 4, "3")
        frames.append(img)
    return frames


def floor13():
    """A parapet ledge: a stone coping on corbels, crenels standing on it at
    the ends, a lead gutter under its face."""
    frames = []
    for kind in ("left", "mid", "right", "single"):
        left = kind in ("left", "single")
        right = kind in ("right", "single")
        img = A.canvas(C, C)
        for x in range(C):
            for y in range(1, 6):
                c = {1: "7", 2: "6", 3: "5", 4: "4", 5: "2"}[y]
                if x % 10 == 9 and y > 1:
                    c = "3"
                A.put(img, x, y, c)
            # the gutter's lip
            if not ((left and x < 2) or (right and x > 17)):
                A.put(img, x, 6, "3" if x % 5 else "4")
        for bx, on in ((2, left), (15, right)):
            if on:
                for k in range(5):
                    w = 3 - k // 2
                    for i in range(w):
                        A.put(img, bx + i, 7 + k, "4" if i == 0 else "3")
        frames.append(A.outline(img))
    return frames


def sky(seed=0, stars=2):
    """The night sky: deep blue with a faint lighter band, a few dim stars."""
    rnd = A.rng(1300 + seed)
    img = A.canvas(C, C)
    A.rect(img, 0, 0, 19, 19, "p")
    for y in range(C):
        for x in range(C):
            if (x * 7 + y * 3 + seed) % 23 == 0:
                A.put(img, x, y, "1")
    for _ in range(stars):
        x = int(rnd.integers(1, 19))
        y = int(rnd.integers(1, 19))
        A.put(img, x, y, "3")
    return img


def back13():
    """0 sky, 1 a bright star, 2 a twinkling cross of a star, 3 a cluster of
    small stars, 4 the far towers' dark tops against the sky, 5 a wisp of
    cloud lit by the moon."""
    out = [sky(0)]
    v = sky(1, 1)
    A.put(v, 10, 10, "7")
    for (dx, dy) in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        A.put(v, 10 + dx, 10 + dy, "5")
    out.append(v)
    v = sky(2, 1)
    for d in range(1, 4):
        c = "7" if d == 1 else ("5" if d == 2 else "3")
        for (dx, dy) in ((d, 0), (-d, 0), (0, d), (0, -d)):
            A.put(v, 8 + dx, 8 + dy, c)
    A.put(v, 8, 8, "W")
    out.append(v)
    v = sky(3, 0)
    for (x, y, c) in ((4, 5, "6"), (7, 3, "5"), (12, 7, "7"), (15, 4, "5"), (9, 12, "6"),
                      (14, 15, "5"), (5, 16, "4")):
        A.put(v, x, y, c)
    out.append(v)
    v = sky(4, 1)
    # two far spires, flat dark shapes without an outline, a lit window in one
    for x in range(C):
        h1 = 2 + int(abs(x - 6) * 3) if abs(x - 6) <= 2 else 20
        h2 = 8 + int(abs(x - 15) * 3) if abs(x - 15) <= 2 else 20
        for y in range(min(h1, h2), C):
            A.put(v, x, y, "1")
    A.put(v, 6, 12, "t")
    A.put(v, 6, 13, "t")
    out.append(v)
    v = sky(5, 0)
    for y in range(C):
        for x in range(C):
            d = ((x - 10) / 9) ** 2 + ((y - 11) / 3) ** 2
            if d <= 1:
                A.put(v, x, y, "3" if y < 10 or d > 0.6 else "4")
    out.append(v)
    return out


def wall_piece13():
    """The rooftop's breakable block: slates cracked and slipping."""
    img = slate_field(1390)
    crack = [(4, 2), (5, 3), (6, 4), (6, 5), (7, 6), (8, 7), (9, 8), (9, 9), (10, 10), (11, 11),
             (12, 12), (12, 13), (13, 14), (14, 15), (8, 12), (6, 13), (5, 14), (4, 16),
             (14, 5), (13, 6), (12, 7)]
    for (x, y) in crack:
        A.put(img, x, y, "k")
    for (x, y) in crack[::3]:
        A.put(img, x + 1, y, "5")
    img[0, :] = A.rgba("k")
    img[19, :] = A.rgba("k")
    img[:, 0] = A.rgba("k")
    img[:, 19] = A.rgba("k")
    A.hline(img, 1, 18, 1, "6")
    img[0, 0] = img[0, 19] = img[19, 0] = img[19, 19] = 0
    return img


def floor_piece13():
    """A coping stone split through, its halves tilted: it will not hold."""
    img = A.canvas(C, C)
    for x in range(C):
        sag = 0 if x < 9 else (1 if x < 14 else 2)
        for y in range(1, 6):
            c = {1: "7", 2: "6", 3: "5", 4: "4", 5: "2"}[y]
            A.put(img, x, y + sag, c)
    img[0:10, 9] = 0
    img[0:10, 10] = 0
    A.put(img, 4, 9, "3")
    A.put(img, 15, 11, "3")
    return A.outline(img)


# [SECTION] decorations -------------------------------------------------------
def chimney():
    """0 a chimney's pots (the top cell), 1 its brick stack (under it)."""
    top = A.canvas(C, C)
    for (x0, x1) in ((3, 8), (11, 16)):
        A.rect(top, x0, 6, x1, 19, "O")
        A.vline(top, x0, 6, 19, "w")
        A.rect(top, x0 - 1, 4, x1 + 1, 6, "w")
        A.hline(top, x0 - 1, x1 + 1, 4, "T")
    A.rect(top, 1, 16, 18, 19, "3")
    A.hline(top, 1, 18, 16, "5")
    stack = A.canvas(C, C)
    A.rect(stack, 1, 0, 18, 19, "r")
    for y in range(0, 20, 4):
        A.hline(stack, 1, 18, y, "x")
        for x in range(1 + (y // 4 % 2) * 4, 19, 8):
            A.vline(stack, x, y, min(19, y + 3), "x")
    A.vline(stack, 2, 0, 19, "R")
    return [A.outline(top), A.outline(stack)]


def weathervane():
    img = A.canvas(C, C)
    A.vline(img, 10, 4, 19, "4")
    A.line(img, 4, 7, 16, 7, "5")
    A.put(img, 16, 6, "5")
    A.put(img, 16, 8, "5")
    # the cockerel: a small dark shape on the rod
    for (x, y) in ((8, 3), (9, 3), (10, 3), (11, 2), (12, 2), (12, 3), (9, 2), (7, 2)):
        A.put(img, x, y, "2")
    A.put(img, 12, 1, "R")
    for (x, y, c) in ((6, 12, "3"), (14, 12, "3"), (10, 18, "5")):
        A.put(img, x, y, c)
    A.hline(img, 7, 13, 12, "4")
    return A.outline(img)


def lightning_rod():
    img = A.canvas(C, C)
    A.vline(img, 10, 1, 19, "N")
    A.vline(img, 11, 3, 19, "n")
    A.put(img, 10, 0, "Z")
    for y in (8, 14):
        A.hline(img, 8, 13, y, "4")
    A.put(img, 9, 1, "L")
    A.put(img, 11, 1, "L")
    return A.outline(img)


def lantern():
    img = A.canvas(C, C)
    A.hline(img, 2, 10, 2, "4")
    A.vline(img, 10, 2, 5, "4")
    A.rect(img, 7, 6, 13, 14, "n")
    A.rect(img, 8, 7, 12, 13, "T")
    A.rect(img, 9, 9, 11, 11, "y")
    A.put(img, 10, 10, "Y")
    A.hline(img, 6, 14, 6, "N")
    A.hline(img, 7, 13, 15, "N")
    out = A.outline(img)
    glow = A.glow(C, C, 10.5, 10.5, 9, "T", peak=70)
    A.paste(glow, out, 0, 0)
    return glow


def pennant():
    img = A.canvas(C, C)
    A.vline(img, 4, 1, 19, "O")
    for y in range(2, 10):
        w = int((10 - y) * 1.7) + 3
        A.hline(img, 5, 5 + w, y, "R" if y < 5 else "r")
    A.put(img, 4, 0, "z")
    return A.outline(img)


def crow():
    img = A.canvas(C, C)
    body = [(6, 12), (7, 11), (8, 11), (9, 11), (10, 11), (11, 12), (7, 12), (8, 12), (9, 12),
            (10, 12), (8, 13), (9, 13), (10, 13), (11, 13), (12, 14), (13, 15), (5, 11),
            (4, 11), (5, 10), (6, 10)]
    for (x, y) in body:
        A.put(img, x, y, "p")
    A.put(img, 3, 11, "z")
    A.put(img, 5, 10, "T")
    A.vline(img, 8, 14, 16, "n")
    A.vline(img, 10, 14, 16, "n")
    A.put(img, 9, 11, "q")
    return A.outline(img)


def stars_mark():
    """A great star seen low over the parapet: its cross of light."""
    img = A.canvas(C, C)
    for d in range(1, 8):
        a = max(0, 230 - d * 30)
        for (dx, dy) in ((d, 0), (-d, 0), (0, d), (0, -d)):
            A.put(img, 10 + dx, 10 + dy, "L", a)
    A.put(img, 10, 10, "W")
    for (dx, dy) in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
        A.put(img, 10 + dx, 10 + dy, "L", 180)
    return img


def deco13():
    """0-1 chimney (pots over stack), 2 weathervane, 3 lightning rod, 4
    lantern on a hook, 5 pennant, 6 crow on the coping, 7 a great star."""
    return chimney() + [weathervane(), lightning_rod(), lantern(), pennant(), crow(),
                        stars_mark()]


# [SECTION] the sky behind the rooftop ----------------------------------------
SKY_W, SKY_H = 288, 360


def sky_far():
    """The far sky, one view's size, repeating both ways: deep violet-blue
    with a faint band of the galaxy across it, dim and bright stars, and the
    moon with its dark seas. Flat bands of colour, no smooth gradient."""
    rnd = A.rng(1313)
    img = A.canvas(SKY_W, SKY_H)
    A.rect(img, 0, 0, SKY_W - 1, SKY_H - 1, "p")
    # The band: a diagonal strip a little lighter, its edge dithered.
    for y in range(SKY_H):
        for x in range(SKY_W):
            d = int((x - 0.8 * y) % SKY_W + SKY_W) % SKY_W
            if 60 <= d < 130 or (d in (58, 132) and (x + y) % 2 == 0):
                A.put(img, x, y, "q")
            if 82 <= d < 104 and (x * 3 + y) % 7 == 0:
                A.put(img, x, y, "v")
    # Stars: many dim points, fewer bright ones with a cross.
    for _ in range(260):
        x, y = int(rnd.integers(0, SKY_W)), int(rnd.integers(0, SKY_H))
        A.put(img, x, y, "3" if rnd.random() < 0.6 else "5")
    for _ in range(22):
        x, y = int(rnd.integers(2, SKY_W - 2)), int(rnd.integers(2, SKY_H - 2))
        A.put(img, x, y, "W")
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            A.put(img, x + dx, y + dy, "6")
    # The moon, high on the right, with its seas and a dark rim.
    cx, cy, r = 212, 62, 17
    A.disc(img, cx, cy, r + 1, "4")
    A.disc(img, cx, cy, r, "7")
    for (sx, sy, sr) in ((-6, -4, 5), (5, 3, 4), (-2, 8, 3), (7, -8, 2)):
        A.disc(img, cx + sx, cy + sy, sr, "6")
    return img


def sky_near():
    """The castle's other towers far below, one view wide and repeating
    across: flat dark spires and roofs against the sky (clear above), a few
    lit windows, the nearest ridge darkest."""
    rnd = A.rng(1314)
    img = A.canvas(SKY_W, SKY_H)
    base = SKY_H - 1
    # Far ridge of roofs.
    x = 0
    while x < SKY_W:
        w = int(rnd.integers(14, 34))
        top = base - int(rnd.integers(40, 70))
        A.rect(img, x, top, min(SKY_W - 1, x + w), base, "2")
        # a pointed roof
        for i in range(w // 2 + 1):
            A.hline(img, max(0, x + i), min(SKY_W - 1, x + w - i), top - i // 1 - 1, "2")
        x += w + int(rnd.integers(0, 6))
    # Tall spires in front.
    for sx in (24, 92, 150, 226, 270):
        h = int(rnd.integers(90, 150))
        w = int(rnd.integers(10, 16))
        top = base - h
        A.rect(img, sx - w // 2, top, sx + w // 2, base, "1")
        for i in range(w // 2 + 1):
            A.hline(img, sx - w // 2 + i, sx + w // 2 - i, top - 1 - 2 * i, "1")
            A.hline(img, sx - w // 2 + i, sx + w // 2 - i, top - 2 - 2 * i, "1")
        for wy in range(top + 10, base - 10, 18):
            if rnd.random() < 0.45:
                A.rect(img, sx - 1, wy, sx, wy + 3, "t")
                A.put(img, sx, wy + 1, "T")
    # Nearest ridge, the darkest, along the foot.
    for x in range(SKY_W):
        h = 14 + int(6 * math.sin(x / 23.0) + 4 * math.sin(x / 7.0 + 1))
        A.vline(img, x, base - h, base, "k")
    # Repeats across: the first and last columns meet.
    img[:, SKY_W - 1] = img[:, 0]
    return img


def build():
    g = "tiles"
    A.write("sprWall13", wall13(), (0, 0), (0, 0, 19, 19), group=g,
            use="rooftop walls (slates capped with moonlit copings); frame = neighbour mask "
                "(1 up, 2 right, 4 down, 8 left)")
    A.write("sprFloor13", floor13(), (0, 0), (0, 0, 19, 6), group=g,
            use="rooftop one-way floor (parapet coping on corbels): 0 left end, 1 middle, "
                "2 right end, 3 single")
    A.write("sprBack13", back13(), (0, 0), (0, 0, 19, 19), group=g,
            use="rooftop back (the night sky): 0 sky, 1 bright star, 2 twinkling star, "
                "3 star cluster, 4 far spires, 5 moonlit cloud")
    A.write("sprSkyBackdrop13", [sky_far(), sky_near()], (0, 0), (0, 0, SKY_W - 1, SKY_H - 1),
            group=g, use="the rooftop's sky behind the tiles (objSkyBackdrop): 0 far sky and moon, "
                         "repeating both ways; 1 the castle's far towers, repeating across")
    A.write("sprDeco13", deco13(), (0, 0), (0, 0, 19, 19), group=g,
            use="rooftop decorations: 0-1 chimney (pots over stack), 2 weathervane, 3 lightning "
                "rod, 4 lantern (hangs), 5 pennant, 6 crow, 7 great star")
    A.write("sprBreakableWall13", [wall_piece13()], (0, 0), (0, 0, 19, 19), group=g,
            use="breakable block (rooftop): slates cracked and slipping")
    A.write("sprBreakableFloor13", [floor_piece13()], (0, 0), (0, 0, 19, 19), group=g,
            use="breakable floor (rooftop): a coping stone split through")


if __name__ == "__main__":
    build()
