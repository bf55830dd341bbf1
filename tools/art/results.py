"""The transitions' and the results' pictures.

sprBigDoor          the closing doors: 80 x 144 tiles of an iron-bound plank
                    door; 0 plain, 1 the upper half's lower edge, 2 the lower
                    half's upper edge. Origin at the top centre: the game hangs
                    upper pieces above their line and stands lower ones below.
sprTitleGrayscale   the game's title, drawn light so the doors' grey tint
                    leaves it as a pale engraving on the wood.
sprFadeWhite        the 32 x 32 white square the white fades stretch.
sprStageClear       0 "STAGE CLEAR", 1 the perfect clear's "PERFECT" over it.
sprGameOver         "GAME OVER".

The captions are set in one blocky 5 x 7 face (FACE below), scaled up, with
a light-to-dark shade from top to bottom, an outline and a drop shadow.
"""
import numpy as np

import zkart as A

FACE = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    " ": ["...", "...", "...", "...", "...", "...", "..."],
}


def text_mask(text, scale, gap=1):
    """The caption as a boolean mask, each face pixel a scale x scale block."""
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


def caption(img, text, scale, cx, top, ramp, shadow="k", bevel=None):
    """Draws a caption centred on cx: its shadow one block down-right, the
    face shaded through `ramp` (letters, lightest first) from top to bottom,
    a lit top row on each stroke (bevel) and a 1-px outline."""
    m = text_mask(text, scale)
    h, w = m.shape
    x0 = cx - w // 2
    layer = A.canvas(img.shape[1], img.shape[0])
    for y in range(h):
        band = ramp[min(len(ramp) - 1, y * len(ramp) // h)]
        for x in range(w):
            if m[y, x]:
                A.put(layer, x0 + x, top + y, band)
    if bevel:
        # the top edge of every stroke catches the light
        for y in range(h):
            for x in range(w):
                if m[y, x] and (y == 0 or not m[y - 1, x]):
                    A.put(layer, x0 + x, top + y, bevel)
    lined = A.outline(layer, "k")
    sh = A.silhouette(lined, shadow)
    off = max(1, scale // 2)
    A.paste(img, A.shift(sh, off, off), 0, 0)
    A.paste(img, lined, 0, 0)
    return x0, w


# [SECTION] The door

W, H = 80, 144
PLANK = 16


def door_plain():
    img = A.canvas(W, H)
    r = A.rng(701)
    for p in range(W // PLANK):
        x0 = p * PLANK
        A.rect(img, x0, 0, x0 + PLANK - 1, H - 1, "O")
        # grain: long darker streaks, a few lighter ones, knots
        for _ in range(5):
            gx = x0 + 2 + int(r.integers(0, PLANK - 4))
            gy = int(r.integers(0, H - 30))
            A.vline(img, gx, gy, gy + int(r.integers(14, 30)), "o")
        for _ in range(2):
            gx = x0 + 3 + int(r.integers(0, PLANK - 6))
            gy = int(r.integers(0, H - 20))
            A.vline(img, gx, gy, gy + int(r.integers(8, 18)), "w")
        kx, ky = x0 + 4 + int(r.integers(0, 8)), 8 + int(r.integers(0, H - 16))
        A.put(img, kx, ky, "o")
        A.put(img, kx + 1, ky, "o")
        A.put(img, kx, ky + 1, "w")
        # the seam between planks: a dark line and a lit edge
        A.vline(img, x0, 0, H - 1, "k")
        A.vline(img, x0 + 1, 0, H - 1, "w")
    band(img, 28)
    band(img, 100)
    return img


def band(img, y):
    """An iron strap 10 px high across the tile, riveted on every plank."""
    A.rect(img, 0, y, W - 1, y + 9, "3")
    A.hline(img, 0, W - 1, y, "5")
    A.hline(img, 0, W - 1, y + 1, "4")
    A.hline(img, 0, W - 1, y + 8, "2")
    A.hline(img, 0, W - 1, y + 9, "k")
    for p in range(W // PLANK):
        rx = p * PLANK + PLANK // 2
        A.rect(img, rx - 1, y + 3, rx + 1, y + 5, "4")
        A.put(img, rx - 1, y + 3, "6")
        A.put(img, rx + 1, y + 5, "2")


def beam(img, y0, y1, lit_top):
    """The heavy edge beam the two halves meet on: banded iron with a brass
    lip along the meeting edge."""
    A.rect(img, 0, y0, W - 1, y1, "2")
    A.hline(img, 0, W - 1, y0, "k" if not lit_top else "5")
    A.hline(img, 0, W - 1, y0 + 1, "4")
    A.hline(img, 0, W - 1, y1 - 1, "1")
    A.hline(img, 0, W - 1, y1, "k")
    for x in range(0, W, 20):
        A.rect(img, x + 8, y0 + 4, x + 11, y1 - 4, "3")
        A.put(img, x + 8, y0 + 4, "5")
        A.put(img, x + 11, y1 - 4, "1")
    for x in range(4, W, 20):
        A.rect(img, x, y0 + (y1 - y0) // 2 - 1, x + 1, y0 + (y1 - y0) // 2, "6")


def door_upper_edge():
    img = door_plain()
    beam(img, H - 22, H - 5, True)
    # the brass lip and the closing line
    A.hline(img, 0, W - 1, H - 4, "z")
    A.hline(img, 0, W - 1, H - 3, "N")
    A.hline(img, 0, W - 1, H - 2, "n")
    A.hline(img, 0, W - 1, H - 1, "k")
    # a ring pull hanging from the beam on the middle plank
    cx = W // 2
    A.rect(img, cx - 1, H - 30, cx + 1, H - 23, "4")
    for (dx, dy) in [(-3, -36), (-4, -34), (-4, -32), (-3, -30), (3, -36), (4, -34), (4, -32),
                     (3, -30), (-2, -37), (-1, -38), (0, -38), (1, -38), (2, -37)]:
        A.put(img, cx + dx, H + dy, "5")
    return img


def door_lower_edge():
    img = door_plain()
    A.hline(img, 0, W - 1, 0, "k")
    A.hline(img, 0, W - 1, 1, "Z")
    A.hline(img, 0, W - 1, 2, "z")
    A.hline(img, 0, W - 1, 3, "N")
    beam(img, 4, 21, True)
    return img


# [SECTION] The pictures

def title_grayscale():
    w, h = 208, 64
    img = A.canvas(w, h)
    caption(img, "ZARKENLY", 4, w // 2, 6, ["W", "W", "b", "s"], shadow="d", bevel="W")
    # the engraved rule under the title, a diamond in its middle
    y = 46
    A.hline(img, 22, w - 23, y, "s")
    A.hline(img, 22, w - 23, y + 1, "d")
    cx = w // 2
    for dy in range(-4, 5):
        half = 4 - abs(dy)
        A.hline(img, cx - half, cx + half, y + dy, "W" if dy < 0 else "b")
    for side in (-1, 1):
        for k in range(3):
            A.put(img, cx + side * (30 + 10 * k), y - 2, "b")
            A.put(img, cx + side * (30 + 10 * k), y + 3, "s")
    return A.outline(img, "k")


def fade_white():
    img = A.canvas(32, 32)
    A.rect(img, 0, 0, 31, 31, "W")
    return img


def ribbon(img, y0, y1, body, dark, trim):
    """A cloth band behind a caption, its ends cut in swallowtails."""
    h, w = img.shape[:2]
    mid = (y0 + y1) // 2
    for y in range(y0, y1 + 1):
        notch = 6 - abs(y - mid) * 6 // max(1, (y1 - y0) // 2)
        A.hline(img, 4 + notch, w - 5 - notch, y, body)
    A.hline(img, 12, w - 13, y0, trim)
    A.hline(img, 12, w - 13, y1, trim)
    A.hline(img, 12, w - 13, y1 - 1, dark)
    # folds
    for x in range(20, w - 20, 24):
        A.vline(img, x, y0 + 2, y1 - 3, dark)


def sparkle(img, x, y, letter, size=3):
    for k in range(-size, size + 1):
        A.put(img, x + k, y, letter)
        A.put(img, x, y + k, letter)
    A.put(img, x, y, "W")


def stage_clear():
    w, h = 232, 80
    frames = []
    for perfect in (False, True):
        img = A.canvas(w, h)
        if perfect:
            ribbon(img, 36, 66, "q", "p", "z")
        else:
            ribbon(img, 36, 66, "r", "x", "N")
        img = A.outline(img, "k")
        caption(img, "STAGE CLEAR", 3, w // 2, 41, ["Z", "z", "z", "N"], bevel="Y")
        if perfect:
            caption(img, "PERFECT", 3, w // 2, 6, ["W", "F", "f", "M"], bevel="W")
            for (sx, sy, c) in [(18, 14, "Z"), (214, 14, "Z"), (34, 28, "F"), (198, 28, "F"),
                                (8, 72, "z"), (224, 72, "z")]:
                sparkle(img, sx, sy, c)
        else:
            # a small crest of three stars over the ribbon
            for (sx, c) in [(w // 2 - 22, "z"), (w // 2, "Z"), (w // 2 + 22, "z")]:
                sparkle(img, sx, 24, c, 4 if sx == w // 2 else 3)
        frames.append(img)
    return frames


def game_over():
    w, h = 232, 48
    img = A.canvas(w, h)
    caption(img, "GAME OVER", 4, w // 2, 8, ["F", "R", "R", "r", "x"], shadow="p", bevel="F")
    # a cracked underline
    y = 42
    for x in range(20, w - 20):
        if (x // 7) % 5 != 3:
            A.put(img, x, y, "R")
            A.put(img, x, y + 1, "x")
    return A.outline(img, "k")


def build():
    W_ = "tinted by the game"
    A.write("sprBigDoor", [door_plain(), door_upper_edge(), door_lower_edge()], origin=(40, 0),
            bbox=(0, 0, W - 1, H - 1), use="closing-doors tile: 0 plain, 1 upper edge, 2 lower edge",
            group="transitions")
    t = title_grayscale()
    A.write("sprTitleGrayscale", t, origin=(t.shape[1] // 2, t.shape[0] // 2),
            use=f"the title on the closing doors, {W_} grey", group="transitions")
    A.write("sprFadeWhite", fade_white(), origin=(0, 0), bbox=(0, 0, 31, 31),
            use="white square the white fades stretch over the view", group="transitions")
    sc = stage_clear()
    A.write("sprStageClear", sc, origin=(sc[0].shape[1] // 2, sc[0].shape[0] // 2),
            use="stage clear: 0 ordinary, 1 perfect", group="results")
    go = game_over()
    A.write("sprGameOver", go, origin=(go.shape[1] // 2, go.shape[0] // 2),
            use="the Normal-mode game over", group="results")


if __name__ == "__main__":
    build()
    print("results sprites written")
