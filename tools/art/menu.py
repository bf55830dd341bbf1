"""The logo room's cards, the title picture and the menu room's backdrop.

sprLogo                   four 208 x 112 cards, origin in the middle:
                          0 the studio (Nightjar Works: a nightjar across a
                          crescent moon), 1 the engine (Lantern Engine: a
                          lit lantern), 2 the desktop store (Drawbridge: a
                          monitor showing a castle gate), 3 the console
                          (Kestrel: a handheld with its two grips)
sprTitle                  "ZARKENLY" in gold capitals with the witch's tower
                          rising out of the middle of the word, stars round
                          its hat and a rule under it; origin in the middle
sprTitleBackground        ten 320 x 640 layers of the castle at night, origin
                          in the middle, drawn back to front:
                          0 far: stars, the moon, the mountains
                          1 the back castle: curtain walls and two turrets
                          2 the witch's tower
                          3 the crag and the gate in front
                          4-7 what floats and bobs: loose stones left and
                          right, lanterns, candles
                          8 the windows' light, 9 the tower's aura (both
                          drawn additively: one colour each, alpha falling)
sprTitleBackgroundColor   the night sky, 288 x 360, stretched over the view
sprTitleBackgroundCloud   a band of moonlit cloud 320 px wide that tiles

Rows of the layers and the view: in a 288 x 360 view the scene's middle row
(320) stands at view y 151 when it has risen into place, so view y = row -
169; taller views show more of the top and the bottom. Everything that
matters stays in the middle 216 columns (the narrowest phone view).
"""
import numpy as np

import zkart as A

# [SECTION] Letters

# A 5 x 7 face for the cards' captions and the title.
FACE = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": ["###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"],
    "J": ["..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    " ": ["...", "...", "...", "...", "...", "...", "..."],
}


def text_mask(text, scale, gap=1):
    glyphs = [FACE[c] for c in text]
    w = sum(len(g[0]) for g in glyphs) + gap * (len(glyphs) - 1)
    m = np.zeros((7, w), dtype=bool)
    x = 0
    for g in glyphs:
        for y, row in enumerate(g):
            for i, ch in enumerate(row):
                m[y, x + i] = ch == "#"
        x += len(g[0]) + gap
    return np.kron(m, np.ones((scale, scale), dtype=bool))


def caption(img, text, scale, cx, top, ramp, bevel=None, shadow="p", gap=1):
    """A caption centred on cx: shaded through `ramp` (lightest first) from
    top to bottom, the top row of each stroke lit, a 1-px outline and a drop
    shadow one block down and right."""
    m = text_mask(text, scale, gap)
    h, w = m.shape
    x0 = cx - w // 2
    layer = A.canvas(img.shape[1], img.shape[0])
    for y in range(h):
        band = ramp[min(len(ramp) - 1, y * len(ramp) // h)]
        for x in range(w):
            if m[y, x]:
                A.put(layer, x0 + x, top + y, band)
                if bevel and (y == 0 or not m[y - 1, x]):
                    A.put(layer, x0 + x, top + y, bevel)
    lined = A.outline(layer, "k")
    if shadow:
        off = max(1, scale // 2)
        A.paste(img, A.shift(A.silhouette(lined, shadow), off, off), 0, 0)
    A.paste(img, lined, 0, 0)
    return x0, w


def small_caption(img, text, cx, top, letter):
    """Tracked-out small capitals (scale 1, two px apart), plain colour."""
    m = text_mask(text, 1, gap=2)
    h, w = m.shape
    x0 = cx - w // 2
    for y in range(h):
        for x in range(w):
            if m[y, x]:
                A.put(img, x0 + x, top + y, letter)


def crescent(img, cx, cy, r, lit="7", shade="6", cut_dx=None):
    """A crescent moon: a disc with a disc of transparency taken out."""
    h, w = img.shape[:2]
    yy, xx = np.mgrid[0:h, 0:w]
    cut_dx = r * 0.55 if cut_dx is None else cut_dx
    body = (xx - cx) ** 2 + (yy - cy) ** 2 <= r * r
    cut = (xx - cx - cut_dx) ** 2 + (yy - cy + r * 0.2) ** 2 <= (r * 0.85) ** 2
    m = body & ~cut
    img[m] = A.rgba(lit)
    # the lower tip in shade
    low = m & (yy > cy + r * 0.35)
    img[low] = A.rgba(shade)
    return m


# [SECTION] The logo cards

LW, LH = 208, 112


def card_studio():
    img = A.canvas(LW, LH)
    crescent(img, 104, 30, 22)
    # a nightjar gliding across the moon: long pointed wings, a notched tail,
    # drawn at two px a pixel so it reads at a glance
    bird = [
        "b.................b",
        ".bb.............bb.",
        "..bbb...bbb...bbb..",
        "...bbbbbbbbbbbbb...",
        ".....bbbbbbbbb.....",
        ".......bbbbb.......",
        "........b.b........",
    ]
    m = np.kron(np.array([[c == "b" for c in row] for row in bird]), np.ones((2, 2), dtype=bool))
    piece = A.canvas(LW, LH)
    ys, xs = np.nonzero(m)
    for (y, x) in zip(ys, xs):
        A.put(piece, 86 + int(x), 22 + int(y), "3")
    # the wings' upper edges catch the moonlight
    for (y, x) in zip(ys, xs):
        if y == 0 or not m[y - 1, x]:
            A.put(piece, 86 + int(x), 22 + int(y), "5")
    A.paste(img, A.outline(piece, "k"), 0, 0)
    caption(img, "NIGHTJAR", 3, LW // 2, 60, ["b", "b", "s", "d"], bevel="W")
    small_caption(img, "WORKS", LW // 2, 90, "6")
    A.hline(img, 60, 84, 93, "4")
    A.hline(img, 124, 148, 93, "4")
    return img


def card_engine():
    img = A.canvas(LW, LH)
    cx = LW // 2
    # a lantern: ring, cap, glass with a flame, base
    lan = A.canvas(LW, LH)
    A.rect(lan, cx - 2, 4, cx + 2, 6, "4")
    A.rect(lan, cx - 8, 8, cx + 8, 11, "3")
    A.hline(lan, cx - 8, cx + 8, 8, "5")
    A.rect(lan, cx - 7, 12, cx + 7, 38, "t")
    A.rect(lan, cx - 5, 13, cx + 5, 37, "T")
    A.disc(lan, cx, 27, 5, "y")
    A.disc(lan, cx, 28, 3, "Y")
    A.rect(lan, cx, 18, cx, 22, "y")
    for x in (cx - 7, cx, cx + 7):
        A.vline(lan, x, 12, 38, "2")
    A.rect(lan, cx - 9, 39, cx + 9, 42, "3")
    A.hline(lan, cx - 9, cx + 9, 39, "5")
    A.rect(lan, cx - 6, 43, cx + 6, 44, "2")
    lan = A.outline(lan, "k")
    glow = A.glow(LW, LH, cx + 0.5, 27, 26, "T", peak=110)
    A.paste(img, glow, 0, 0)
    A.paste(img, lan, 0, 0)
    caption(img, "LANTERN", 3, cx, 60, ["Z", "z", "z", "N"], bevel="Y")
    small_caption(img, "ENGINE", cx, 90, "T")
    return img


def card_desktop():
    img = A.canvas(LW, LH)
    cx = LW // 2
    mon = A.canvas(LW, LH)
    # the monitor
    A.rect(mon, cx - 24, 6, cx + 24, 40, "3")
    A.rect(mon, cx - 21, 9, cx + 21, 36, "c")
    A.hline(mon, cx - 24, cx + 24, 6, "5")
    A.rect(mon, cx - 4, 41, cx + 4, 45, "2")
    A.rect(mon, cx - 12, 46, cx + 12, 48, "3")
    A.hline(mon, cx - 12, cx + 12, 46, "5")
    # a castle gate on the screen, its drawbridge let down
    A.rect(mon, cx - 14, 18, cx + 14, 32, "C")
    for x in range(cx - 14, cx + 15, 6):
        A.rect(mon, x, 15, x + 2, 17, "C")
    A.rect(mon, cx - 5, 22, cx + 5, 32, "c")
    A.disc(mon, cx, 22, 5, "c")
    A.rect(mon, cx - 9, 33, cx + 9, 35, "w")
    A.hline(mon, cx - 9, cx + 9, 33, "T")
    A.line(mon, cx - 12, 18, cx - 9, 33, "l")
    A.line(mon, cx + 12, 18, cx + 9, 33, "l")
    A.hline(mon, cx - 14, cx + 14, 18, "l")
    mon = A.outline(mon, "k")
    A.paste(img, mon, 0, 0)
    small_caption(img, "AVAILABLE ON", cx, 56, "6")
    caption(img, "DRAWBRIDGE", 3, cx, 70, ["L", "l", "l", "C"], bevel="W")
    return img


def card_console():
    img = A.canvas(LW, LH)
    cx = LW // 2
    con = A.canvas(LW, LH)
    # a handheld: the screen between two rounded grips
    A.rect(con, cx - 22, 12, cx + 22, 40, "2")
    A.rect(con, cx - 19, 15, cx + 19, 37, "c")
    A.rect(con, cx - 17, 17, cx + 17, 35, "C")
    A.hline(con, cx - 17, cx + 17, 17, "l")
    for side in (-1, 1):
        gx0 = cx - 36 if side < 0 else cx + 24
        A.rect(con, gx0, 12, gx0 + 12, 40, "v")
        A.rect(con, gx0 + 1, 11, gx0 + 11, 41, "v")
        A.vline(con, gx0 + (1 if side < 0 else 11), 13, 39, "V" if side < 0 else "q")
        A.hline(con, gx0 + 1, gx0 + 11, 11, "V")
    # the left stick and the right face buttons
    A.disc(con, cx - 30 + 0.5, 20.5, 3, "p")
    A.disc(con, cx - 30 + 0.5, 20.5, 1.6, "q")
    for (dx, dy) in [(0, -4), (-4, 0), (4, 0), (0, 4)]:
        A.rect(con, cx + 30 + dx - 1, 26 + dy - 1, cx + 30 + dx, 26 + dy, "Z")
    A.rect(con, cx - 31, 29, cx - 29, 33, "p")
    A.rect(con, cx - 32, 30, cx - 28, 32, "p")
    # a kestrel's head on the screen
    head = [
        "...kkkk...",
        "..kbbbbk..",
        ".kbbkbbbk.",
        ".kbbbbbzzk",
        "kbbbbbbkk.",
        "kbbbbbbk..",
        ".kbbbbk...",
        "..kkkk....",
    ]
    A.paste(con, A.recolor(A.from_map(head), {"b": "L"}), cx - 5, 22)
    con = A.outline(con, "k")
    A.paste(img, con, 0, 0)
    small_caption(img, "PLAYABLE ON", cx, 56, "6")
    caption(img, "KESTREL", 3, cx, 70, ["F", "V", "V", "v"], bevel="W")
    return img


# [SECTION] The title picture

TW, TH = 208, 120


def title():
    img = A.canvas(TW, TH)
    cx = TW // 2
    top = 58  # the letters' top row
    # the witch's tower behind the word: a round keep, a pointed hat of a
    # roof bent over at its tip, one lit window
    tower = A.canvas(TW, TH)
    A.rect(tower, cx - 11, 30, cx + 11, top + 30, "2")
    A.rect(tower, cx - 11, 30, cx - 8, top + 30, "3")
    A.rect(tower, cx + 8, 30, cx + 11, top + 30, "1")
    for y in range(34, top + 30, 6):
        A.hline(tower, cx - 11, cx + 11, y, "1")
        for x in range(cx - 9 + (y // 6) % 2 * 3, cx + 10, 6):
            A.put(tower, x, y + 3, "1")
    # battlement ring under the roof
    A.rect(tower, cx - 14, 26, cx + 14, 31, "3")
    A.hline(tower, cx - 14, cx + 14, 26, "5")
    for x in range(cx - 14, cx + 15, 5):
        A.rect(tower, x, 23, x + 2, 25, "3")
        A.put(tower, x, 23, "5")
    # the roof: a cone from y 24 to the tip at y 2, the tip bent right
    for y in range(6, 24):
        half = (y - 4) * 15 // 20
        A.hline(tower, cx - half, cx + half, y, "q")
        A.hline(tower, cx - half, cx - half + max(1, half // 3), y, "v")
        A.put(tower, cx + half, y, "p")
    A.hline(tower, cx - 15, cx + 15, 22, "z")
    A.hline(tower, cx - 15, cx + 15, 23, "N")
    for (x, y) in [(cx, 5), (cx + 1, 4), (cx + 2, 3), (cx + 3, 3), (cx + 4, 3), (cx + 5, 4),
                   (cx + 1, 5), (cx - 1, 5)]:
        A.put(tower, x, y, "q")
    A.put(tower, cx + 6, 5, "V")
    # the lit window and a star over the tip
    A.rect(tower, cx - 2, 36, cx + 2, 44, "T")
    A.rect(tower, cx - 1, 35, cx + 1, 44, "y")
    A.hline(tower, cx - 2, cx + 2, 40, "t")
    A.vline(tower, cx, 36, 44, "t")
    tower = A.outline(tower, "k")
    A.paste(img, A.glow(TW, TH, cx + 0.5, 40, 16, "T", peak=90), 0, 0)
    A.paste(img, tower, 0, 0)
    img = A.outline(img, "k")
    for (sx, sy, c) in [(cx + 30, 10, "Z"), (cx + 52, 28, "L"), (cx - 40, 20, "L"),
                        (cx - 66, 44, "Z"), (cx + 72, 46, "Z")]:
        A.put(img, sx, sy, "W")
        for d in (1, 2):
            for (dx, dy) in [(d, 0), (-d, 0), (0, d), (0, -d)]:
                A.put(img, sx + dx, sy + dy, c if d == 1 else "6")
    # the word: a violet border outside the outline so it reads over stone
    word = A.canvas(TW, TH)
    caption(word, "ZARKENLY", 4, cx, top, ["Z", "Z", "z", "z", "N"], bevel="Y", shadow="p", gap=1)
    word = A.outline(word, "q")
    A.paste(img, word, 0, 0)
    # the rule under the word, a diamond in its middle
    y = top + 38
    A.hline(img, 14, TW - 15, y, "z")
    A.hline(img, 14, TW - 15, y + 1, "N")
    A.hline(img, 13, TW - 14, y + 2, "k")
    for dy in range(-4, 5):
        half = 4 - abs(dy)
        A.hline(img, cx - half, cx + half, y + dy, "Y" if dy < 0 else "z")
    for side in (-1, 1):
        A.put(img, cx + side * 20, y - 2, "Z")
        A.put(img, cx + side * 40, y - 2, "z")
    return A.outline(img, "k")


# [SECTION] The backdrop

BW, BH = 320, 640
BCX = BW // 2


def blank():
    return A.canvas(BW, BH)


def far_layer():
    img = blank()
    r = A.rng(5101)
    # stars, thicker toward the top; a few bright ones with a cross
    for _ in range(230):
        x, y = int(r.integers(0, BW)), int(r.integers(0, 430))
        A.put(img, x, y, ["5", "6", "7", "L"][int(r.integers(0, 4))])
    for _ in range(14):
        x, y = int(r.integers(8, BW - 8)), int(r.integers(10, 380))
        A.put(img, x, y, "W")
        for (dx, dy) in [(1, 0), (-1, 0), (0, 1), (0, -1)]:
            A.put(img, x + dx, y + dy, "6")
    # the moon, high on the right, with a ring of haze
    halo = A.glow(BW, BH, 236.5, 196.5, 34, "7", peak=70)
    A.paste(img, halo, 0, 0)
    A.disc(img, 236.5, 196.5, 15, "7")
    A.disc(img, 239.5, 193.5, 12, "L")
    A.disc(img, 240.5, 192.5, 7, "W")
    for (mx, my, mr) in [(230, 200, 3), (240, 204, 2), (233, 190, 2)]:
        A.disc(img, mx + 0.5, my + 0.5, mr, "6")
    # two ranges of mountains, the nearer one darker
    for (base, amp, seed, body, lit) in [(430, 70, 11, "3", "4"), (470, 50, 12, "2", "3")]:
        rr = A.rng(seed)
        peaks = [(x, base - int(rr.integers(0, amp))) for x in range(-40, BW + 60, 40)]
        for x in range(BW):
            # the ridge between the neighbouring peaks, a little jagged
            i = (x + 40) // 40
            (x0, y0), (x1, y1) = peaks[i], peaks[i + 1]
            t = (x - x0) / (x1 - x0)
            ridge = int(y0 + (y1 - y0) * t + 6 * np.sin(x * 0.4) * (t * (1 - t)))
            A.vline(img, x, ridge, BH - 1, body)
            A.put(img, x, ridge, lit)
            if y1 < y0 and t < 0.5:
                A.put(img, x, ridge + 1, lit)
    return img


def cone_roof(img, cx, base_y, half, height, bend=1, body="q", lit="v", dark="p", trim="N"):
    """A pointed witch's-hat roof standing on base_y, its tip bent over."""
    for dy in range(height):
        y = base_y - dy
        h = half * (height - dy) // height
        A.hline(img, cx - h, cx + h, y, body)
        A.hline(img, cx - h, cx - h + max(0, h // 3), y, lit)
        A.hline(img, cx + h - max(0, h // 4), cx + h, y, dark)
    tip = base_y - height
    for i in range(1, 6):
        A.put(img, cx + bend * i, tip - 2 + abs(i - 3) // 2, body)
        A.put(img, cx + bend * i, tip - 1 + abs(i - 3) // 2, dark)
    A.hline(img, cx - half - 1, cx + half + 1, base_y, trim)
    A.hline(img, cx - half - 1, cx + half + 1, base_y - 1, "z")


def masonry(img, x0, x1, y0, y1, face, mortar, lit=None, shade=None, seed=1):
    A.rect(img, x0, y0, x1, y1, face)
    for y in range(y0 + 5, y1, 6):
        A.hline(img, x0, x1, y, mortar)
    for y in range(y0, y1, 6):
        off = (y // 6) % 2 * 4
        for x in range(x0 + off, x1, 8):
            A.vline(img, x, y, min(y1, y + 4), mortar)
    if lit:
        A.vline(img, x0, y0, y1, lit)
        A.vline(img, x0 + 1, y0, y1, lit)
    if shade:
        A.vline(img, x1, y0, y1, shade)
        A.vline(img, x1 - 1, y0, y1, shade)


def window(img, x, y, w=4, h=7, lit=True):
    A.rect(img, x, y, x + w - 1, y + h - 1, "T" if lit else "1")
    if lit:
        A.rect(img, x + 1, y + 1, x + w - 2, y + h - 1, "y")
    A.hline(img, x, x + w - 1, y - 1, "1")
    A.put(img, x, y, "1")
    A.put(img, x + w - 1, y, "1")


# Where the lit windows are: (x, y, w, h), shared with the light layer.
WINDOWS_BACK = [(54, 380, 4, 6), (64, 410, 4, 6), (252, 396, 4, 6), (262, 426, 4, 6)]
WINDOWS_TOWER = [(BCX - 3, 270, 6, 10), (BCX - 14, 330, 4, 8), (BCX + 10, 330, 4, 8),
                 (BCX - 3, 380, 6, 10), (BCX - 14, 430, 4, 8)]
GATE = (BCX - 10, 478, 20, 22)


def back_castle():
    img = blank()
    # curtain wall across the crag, crenellated
    masonry(img, 20, 300, 450, 560, "2", "1", seed=3)
    A.hline(img, 20, 300, 450, "3")
    for x in range(20, 300, 10):
        A.rect(img, x, 444, x + 5, 449, "2")
        A.hline(img, x, x + 5, 444, "3")
    # two turrets with their own hats
    for (tx, top, h) in [(60, 360, 44), (256, 380, 40)]:
        masonry(img, tx - 16, tx + 16, top, 560, "2", "1", lit="3", shade="1")
        A.rect(img, tx - 19, top - 4, tx + 19, top, "3")
        A.hline(img, tx - 19, tx + 19, top - 4, "4")
        cone_roof(img, tx, top - 5, 21, h, bend=-1 if tx > BCX else 1, body="p", lit="q",
                  dark="k", trim="n")
    for (x, y, w, h) in WINDOWS_BACK:
        window(img, x, y, w, h)
    # arrow slits on the wall
    for x in range(96, 240, 24):
        if abs(x - BCX) > 36:
            A.rect(img, x, 476, x + 1, 484, "1")
    return A.outline(img, "k")


def witch_tower():
    img = blank()
    x0, x1 = BCX - 24, BCX + 24
    masonry(img, x0, x1, 254, 520, "3", "2", lit="4", shade="2", seed=7)
    # round-tower shading: a lit band left of the middle, shade on the right
    for y in range(254, 520):
        for x in range(x0 + 2, x0 + 8):
            if img[y, x, 0] == A.COLOR["3"][0]:
                A.put(img, x, y, "4")
        for x in range(x1 - 9, x1 - 1):
            if img[y, x, 0] == A.COLOR["3"][0]:
                A.put(img, x, y, "2")
    # string courses
    for y in (300, 360, 410, 460):
        A.rect(img, x0 - 2, y, x1 + 2, y + 2, "4")
        A.hline(img, x0 - 2, x1 + 2, y, "5")
        A.hline(img, x0 - 2, x1 + 2, y + 2, "2")
    # the balcony of the top floor, on corbels
    A.rect(img, x0 - 8, 286, x1 + 8, 291, "4")
    A.hline(img, x0 - 8, x1 + 8, 286, "6")
    A.hline(img, x0 - 8, x1 + 8, 291, "2")
    for x in range(x0 - 6, x1 + 8, 8):
        A.rect(img, x, 292, x + 3, 296, "3")
        A.put(img, x + 3, 296, "2")
    for x in range(x0 - 8, x1 + 9, 4):
        A.vline(img, x, 278, 285, "4")
    A.hline(img, x0 - 8, x1 + 8, 277, "5")
    # the battlement ring and the great hat of a roof
    A.rect(img, x0 - 5, 244, x1 + 5, 254, "3")
    A.hline(img, x0 - 5, x1 + 5, 244, "5")
    for x in range(x0 - 5, x1 + 6, 7):
        A.rect(img, x, 239, x + 3, 243, "3")
        A.hline(img, x, x + 3, 239, "5")
    cone_roof(img, BCX, 238, 34, 50, bend=1)
    for (x, y, w, h) in WINDOWS_TOWER:
        window(img, x, y, w, h)
    # the gate at the foot
    gx, gy, gw, gh = GATE
    A.rect(img, gx - 3, gy - 3, gx + gw + 2, gy + gh, "4")
    A.rect(img, gx, gy, gx + gw - 1, gy + gh, "o")
    A.disc(img, gx + gw / 2 - 0.5, gy, gw / 2, "o")
    for x in range(gx + 3, gx + gw, 4):
        A.vline(img, x, gy - 6, gy + gh, "O")
    return A.outline(img, "k")


def crag():
    img = blank()
    r = A.rng(903)
    # the rock the tower stands on: a hump in the middle falling to both sides
    for x in range(BW):
        d = abs(x - BCX) / BCX
        top = int(500 + 60 * d * d + 3 * np.sin(x * 0.7) + 2 * np.sin(x * 0.23))
        A.vline(img, x, top, BH - 1, "1")
        A.vline(img, x, top, top + 1, "3")
        A.put(img, x, top + 2, "2")
    # strata and cracks
    for _ in range(90):
        x, y = int(r.integers(0, BW)), int(r.integers(520, BH))
        if img[y, x, 3]:
            A.hline(img, x, min(BW - 1, x + int(r.integers(3, 10))), y, "p")
    for _ in range(30):
        x, y = int(r.integers(0, BW)), int(r.integers(515, BH - 20))
        if img[y, x, 3]:
            A.line(img, x, y, x + int(r.integers(-4, 5)), y + int(r.integers(6, 16)), "k")
    # steps up to the gate and a lamp post on each side
    gx, gy, gw, gh = GATE
    for i in range(4):
        A.rect(img, gx - 4 - 3 * i, gy + gh + 1 + 3 * i, gx + gw + 3 + 3 * i, gy + gh + 3 + 3 * i,
               "3")
        A.hline(img, gx - 4 - 3 * i, gx + gw + 3 + 3 * i, gy + gh + 1 + 3 * i, "4")
    for lx in (gx - 22, gx + gw + 21):
        A.rect(img, lx, 474, lx + 1, 506, "2")
        A.rect(img, lx - 2, 468, lx + 3, 474, "3")
        A.rect(img, lx - 1, 469, lx + 2, 473, "y")
    # dead trees at the edges, bare branches against the sky
    for (tx, base, side) in [(28, 530, 1), (292, 532, -1)]:
        A.rect(img, tx, base - 40, tx + 2, base, "p")
        for (bx, by, ex, ey) in [(0, -30, 10, -42), (0, -22, -8, -32), (1, -36, 4, -50),
                                 (2, -16, 12, -22)]:
            A.line(img, tx + side * bx, base + by, tx + side * ex, base + ey, "p")
    return A.outline(img, "k")


def stone_chunk(img, cx, cy, w, h, seed):
    """A loose block of masonry torn from the tower, floating."""
    r = A.rng(seed)
    piece = A.canvas(BW, BH)
    for y in range(h):
        inset = int(abs(y - h * 0.4) * 0.5) + int(r.integers(0, 2))
        A.hline(piece, cx - w // 2 + inset, cx + w // 2 - inset, cy + y, "3")
    A.hline(piece, cx - w // 2 + 1, cx + w // 2 - 1, cy, "5")
    A.hline(piece, cx - w // 2 + 2, cx + w // 2 - 2, cy + 1, "4")
    A.hline(piece, cx - w // 4, cx + w // 4, cy + h - 2, "2")
    if w > 10:
        A.hline(piece, cx - w // 2 + 3, cx + w // 2 - 3, cy + h // 2, "2")
        A.vline(piece, cx, cy + 2, cy + h // 2, "2")
    return A.paste(img, A.outline(piece, "k"), 0, 0)


def bob_stones_left():
    img = blank()
    stone_chunk(img, 44, 300, 20, 12, 1)
    stone_chunk(img, 70, 330, 10, 7, 2)
    stone_chunk(img, 30, 344, 8, 6, 3)
    return img


def bob_stones_right():
    img = blank()
    stone_chunk(img, 276, 318, 22, 13, 4)
    stone_chunk(img, 250, 290, 9, 7, 5)
    stone_chunk(img, 292, 352, 10, 7, 6)
    return img


def lantern(img, cx, cy):
    p = A.canvas(BW, BH)
    A.vline(p, cx, cy - 6, cy - 3, "4")
    A.rect(p, cx - 3, cy - 3, cx + 3, cy - 2, "3")
    A.rect(p, cx - 3, cy - 1, cx + 3, cy + 5, "T")
    A.rect(p, cx - 2, cy, cx + 2, cy + 4, "y")
    A.put(p, cx, cy + 2, "Y")
    A.rect(p, cx - 3, cy + 6, cx + 3, cy + 7, "3")
    A.paste(img, A.outline(p, "k"), 0, 0)


def bob_lanterns():
    img = blank()
    for (x, y) in [(98, 262), (224, 246), (110, 420)]:
        lantern(img, x, y)
    return img


def candle(img, cx, cy, h):
    p = A.canvas(BW, BH)
    A.rect(p, cx - 1, cy, cx + 1, cy + h, "b")
    A.vline(p, cx - 1, cy, cy + h, "W")
    A.vline(p, cx + 1, cy, cy + h, "s")
    A.put(p, cx, cy - 1, "k")
    A.rect(p, cx, cy - 5, cx, cy - 2, "T")
    A.put(p, cx, cy - 4, "y")
    A.put(p, cx, cy - 3, "Y")
    A.put(p, cx - 1, cy - 3, "t")
    A.put(p, cx + 1, cy - 3, "t")
    A.paste(img, A.outline(p, "k"), 0, 0)


def bob_candles():
    img = blank()
    # an open spell book drifting on the right, candles around it
    book = A.canvas(BW, BH)
    bx, by = 236, 444
    for i in range(12):
        A.vline(book, bx - i, by - i // 3, by + 8 - i // 3, "b" if i < 11 else "s")
        A.vline(book, bx + i, by - i // 3, by + 8 - i // 3, "b" if i < 11 else "s")
    A.hline(book, bx - 12, bx + 12, by + 9, "x")
    A.vline(book, bx, by - 1, by + 9, "d")
    for i in range(2, 10, 3):
        A.hline(book, bx - 10, bx - 3, by + 1 + i - i // 3 * 0, "d")
        A.hline(book, bx + 3, bx + 10, by + 1 + i, "d")
    A.paste(img, A.outline(book, "k"), 0, 0)
    for (x, y, h) in [(64, 440, 8), (76, 450, 6), (262, 428, 7)]:
        candle(img, x, y, h)
    return img


def light_windows():
    """The warm light of every lit window, a glow around each, alpha only."""
    img = blank()
    alpha = np.zeros((BH, BW))
    yy, xx = np.mgrid[0:BH, 0:BW]
    spots = [(x + w / 2, y + h / 2, 12) for (x, y, w, h) in WINDOWS_BACK + WINDOWS_TOWER]
    gx, gy, gw, gh = GATE
    spots += [(gx - 21, 471, 14), (gx + gw + 22, 471, 14), (98, 264, 12), (224, 248, 12),
              (110, 422, 12), (64, 436, 8), (76, 447, 7), (262, 424, 8)]
    for (cx, cy, rad) in spots:
        d = np.sqrt((xx + 0.5 - cx) ** 2 + (yy + 0.5 - cy) ** 2) / rad
        alpha = np.maximum(alpha, np.clip(1 - d, 0, 1) ** 1.6 * 200)
    img[:, :, 0:3] = A.COLOR["T"]
    img[:, :, 3] = np.round(alpha).astype(np.uint8)
    img[img[:, :, 3] == 0] = 0
    return img


def light_aura():
    """The witch's magic round the roof and the moonlit mist at the foot."""
    img = blank()
    yy, xx = np.mgrid[0:BH, 0:BW]
    d = np.sqrt(((xx + 0.5 - BCX) / 70) ** 2 + ((yy + 0.5 - 196) / 90) ** 2)
    a = np.clip(1 - d, 0, 1) ** 1.8 * 150
    img[:, :, 0:3] = A.COLOR["V"]
    img[:, :, 3] = np.round(a).astype(np.uint8)
    img[img[:, :, 3] == 0] = 0
    return img


def sky():
    w, h = 288, 360
    img = A.canvas(w, h)
    bands = ["k", "p", "p", "1", "1", "2", "u", "3"]
    bayer = [[0, 2], [3, 1]]
    band_h = h / len(bands)
    for y in range(h):
        f = y / band_h
        i = min(len(bands) - 1, int(f))
        frac = f - i
        for x in range(w):
            c = bands[i]
            # a dithered seam over the last third of each band
            if i + 1 < len(bands) and frac > 0.66:
                t = (frac - 0.66) / 0.34
                if (bayer[y % 2][x % 2] + 0.5) / 4 < t:
                    c = bands[i + 1]
            A.put(img, x, y, c)
    return img


def cloud_band():
    w, h = 320, 96
    img = A.canvas(w, h)
    r = A.rng(77)
    blobs = []
    for _ in range(16):
        blobs.append((float(r.integers(0, w)), float(r.integers(34, 62)), float(r.integers(12, 26))))
    yy, xx = np.mgrid[0:h, 0:w]
    m = np.zeros((h, w), dtype=bool)
    for (bx, by, br) in blobs:
        for shift_x in (-w, 0, w):
            m |= ((xx - bx - shift_x) / (br * 1.8)) ** 2 + ((yy - by) / br) ** 2 <= 1
    # a flat underside
    m &= yy < 70
    img[m] = A.rgba("5")
    # moonlit tops, shaded bellies
    up = np.zeros_like(m)
    up[3:, :] = m[3:, :] & ~m[:-3, :]
    img[up] = A.rgba("6")
    top = np.zeros_like(m)
    top[1:, :] = m[1:, :] & ~m[:-1, :]
    img[top] = A.rgba("7")
    low = m & (yy > 60)
    img[low] = A.rgba("4")
    return img


# [SECTION] Writing

def build():
    g = "menu"
    cards = [card_studio(), card_engine(), card_desktop(), card_console()]
    A.write("sprLogo", cards, origin=(LW // 2, LH // 2),
            use="logo cards: 0 studio, 1 engine, 2 desktop store, 3 console", group=g)
    t = title()
    A.write("sprTitle", t, origin=(TW // 2, TH // 2),
            use="the title: ZARKENLY with the witch's tower", group=g)
    layers = [far_layer(), back_castle(), witch_tower(), crag(), bob_stones_left(),
              bob_stones_right(), bob_lanterns(), bob_candles(), light_windows(), light_aura()]
    import cutscenes  # the ending's tower: frame 10
    layers.append(cutscenes.ending_tower(layers[2]))
    A.write("sprTitleBackground", layers, origin=(BCX, BH // 2), bbox=(0, 0, BW - 1, BH - 1),
            use="menu backdrop layers: 0 far, 1-3 castle, 4-7 bobbing, 8-9 light (additive), 10 the ending's tower",
            group=g)
    A.write("sprTitleBackgroundColor", sky(), origin=(0, 0), bbox=(0, 0, 287, 359),
            use="night sky stretched over the view", group=g)
    A.write("sprTitleBackgroundCloud", cloud_band(), origin=(0, 48), bbox=(0, 0, 319, 95),
            use="cloud band, tiles every 320 px", group=g)


if __name__ == "__main__":
    build()
    print("menu sprites written")
