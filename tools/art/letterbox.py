"""The letterbox bars' art: two 256 x 256 castle walls seen in the dark,
shown stretched (and smoothed) beside the picture on displays wider than
the view. Frame 0 stands left of the picture, with a moonlit arched window;
frame 1 right of it, with a torch in its sconce. The game darkens them
towards the picture, so they stay quiet beside play.

    /usr/bin/python3 tools/art/letterbox.py
"""
import numpy as np

import zkart as A

S = 256
BRICK_W, BRICK_H = 32, 16


def wall(seed):
    """Staggered bricks in two stone tones with a lit top edge, dark mortar,
    a few cracks and patches of moss, the same every run."""
    rng = np.random.default_rng(seed)
    img = A.canvas(S, S)
    A.rect(img, 0, 0, S - 1, S - 1, "1")
    for row in range(S // BRICK_H):
        y0 = row * BRICK_H
        shift = (BRICK_W // 2) * (row % 2)
        for col in range(-1, S // BRICK_W + 1):
            x0 = col * BRICK_W + shift
            x1, y1 = x0 + BRICK_W - 2, y0 + BRICK_H - 2
            face = "2" if rng.random() < 0.7 else "3"
            for x in range(max(0, x0), min(S, x1 + 1)):
                for y in range(y0, min(S, y1 + 1)):
                    A.put(img, x, y, face)
            lit = "3" if face == "2" else "4"
            for x in range(max(0, x0), min(S, x1 + 1)):
                A.put(img, x, y0, lit)
            for y in range(y0, min(S, y1 + 1)):
                if 0 <= x1 < S:
                    A.put(img, x1, y, "1")
            lo, hi = max(0, x0 + 3), min(S - 1, x1 - 3)
            if rng.random() < 0.15 and lo < hi:  # a crack down the brick
                x = int(rng.integers(lo, hi))
                for y in range(y0 + 2, min(S, y1)):
                    A.put(img, x, y, "k")
                    if rng.random() < 0.4:
                        x = min(S - 1, max(0, x + int(rng.integers(-1, 2))))
            if rng.random() < 0.1:  # moss along the brick's foot
                for x in range(max(0, x0), min(S, x1 + 1)):
                    if rng.random() < 0.6:
                        A.put(img, x, min(S - 1, y1), "j")
    return img


def arched_window(img, cx, top, w, h):
    """A tall arched window with moonlight and its frame of dressed stone."""
    r = w // 2
    for y in range(top, top + h):
        for x in range(cx - r - 3, cx + r + 4):
            dy = y - (top + r)
            inside = abs(x - cx) <= r if dy >= 0 else (x - cx) ** 2 + dy ** 2 <= r * r
            rim = abs(x - cx) <= r + 3 if dy >= 0 else (x - cx) ** 2 + dy ** 2 <= (r + 3) ** 2
            if inside:
                # the night sky, lighter towards the moon at the top left
                d = ((x - cx + r // 2) ** 2 + (y - top - r // 2) ** 2) ** 0.5
                A.put(img, x, y, "7" if d < 5 else "C" if d < 11 else "c")
            elif rim:
                A.put(img, x, y, "5" if x < cx else "4")
    # the mullion and the transom
    for y in range(top + r // 2, top + h):
        A.put(img, cx, y, "k")
    for x in range(cx - r, cx + r + 1):
        A.put(img, x, top + r + h // 3, "k")
    # the sill
    A.rect(img, cx - r - 5, top + h, cx + r + 5, top + h + 3, "5")
    A.hline(img, cx - r - 5, cx + r + 5, top + h + 3, "k")


def torch(img, cx, top):
    """A torch in an iron sconce with its warm glow on the wall."""
    for y in range(top - 40, top + 60):
        for x in range(cx - 40, cx + 41):
            d = ((x - cx) ** 2 + (y - top) ** 2) ** 0.5
            if d < 40 and 0 <= x < S and 0 <= y < S:
                cur = img[y, x]
                if d < 18:
                    A.put(img, x, y, "t" if (x + y) % 2 == 0 else "w")
                elif d < 28 and (x + y) % 2 == 0:
                    A.put(img, x, y, "w")
                elif d < 40 and (x + y) % 4 == 0:
                    A.put(img, x, y, "O")
                del cur
    # flame
    for y in range(top - 12, top + 1):
        half = max(0, (y - (top - 12)) // 3)
        for x in range(cx - half, cx + half + 1):
            A.put(img, x, y, "Y" if abs(x - cx) < half - 1 else "y")
    A.rect(img, cx - 3, top + 1, cx + 3, top + 4, "T")
    # the shaft and the sconce
    A.rect(img, cx - 2, top + 5, cx + 2, top + 26, "O")
    A.vline(img, cx - 2, top + 5, top + 26, "o")
    A.rect(img, cx - 6, top + 22, cx + 6, top + 26, "2")
    A.hline(img, cx - 6, cx + 6, top + 22, "4")
    A.rect(img, cx - 1, top + 27, cx + 1, top + 36, "2")


def frames():
    left = wall(11)
    arched_window(left, S // 2, 40, 48, 110)
    right = wall(29)
    torch(right, S // 2, 100)
    return [left, right]


def build():
    A.write("sprLetterboxBackground", frames(), (0, 0), (0, 0, S - 1, S - 1), group="display",
            use="letterbox bars: 0 left of the picture (a moonlit window), 1 right of it "
                "(a torch); drawn stretched, darkened towards the picture")


if __name__ == "__main__":
    build()
