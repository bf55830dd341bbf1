"""The application icon: the hero's hooded head and his staff, its green gem
lighting a night-blue block of castle stone.

Two pixel masters in the game's palette and style (1-px outline round the
hero and the staff, the tile's open edges lit by the moon from above): a
16 px one drawn small on purpose, and a 32 px one that uses the hero's own
frame from hero.py. The hicolor sizes are whole-number enlargements of them
(nearest neighbour), so every size stays crisp:

    16 <- 16 x1    32 <- 32 x1    48 <- 16 x3
    64 <- 32 x2   128 <- 32 x4   256 <- 32 x8

Writes packaging/icons/hicolor/NxN/apps/io.github.zarkenly.Zarkenly.png.
The output is deterministic: a rerun with no change rewrites the same bytes.

    /usr/bin/python3 tools/art/icon.py [--out DIR] [--check]

--check writes nothing and exits 1 when a committed icon differs from what
the generator draws.
"""
import argparse
import io
import os
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(__file__))
import zkart as A  # noqa: E402
import hero  # noqa: E402

APP_ID = "io.github.zarkenly.Zarkenly"
OUT = os.path.join(A.ROOT, "packaging", "icons")
SIZES = {16: (16, 1), 32: (32, 1), 48: (16, 3), 64: (32, 2), 128: (32, 4), 256: (32, 8)}

# How the gem's light falls on the stone: each stone colour and the lit
# colour it takes near the gem (inner) and a little further out (outer).
GLOW_INNER = {"k": "j", "1": "j", "2": "g", "3": "g", "4": "G", "6": "h", "7": "H"}
GLOW_OUTER = {"k": "k", "1": "j", "2": "j", "3": "g", "4": "g", "6": "G", "7": "h"}


def letter_at(img, x, y):
    rgb = tuple(int(v) for v in img[y, x, :3])
    for k, c in A.COLOR.items():
        if c == rgb:
            return k
    raise ValueError(f"colour {rgb} at {x},{y} is not in the palette")


def stone_tile(n, brick_w, brick_h):
    """A square block of running-bond stone with rounded corners: the moonlit
    lip on top, the shadowed underside, a 1-px outline all round."""
    img = A.canvas(n, n)
    for y in range(n):
        row = y // brick_h
        off = (brick_w // 2) * (row % 2)
        for x in range(n):
            bx, by = (x + off) % brick_w, y % brick_h
            brick = ((x + off) // brick_w, row)
            face = "2" if (brick[0] * 3 + brick[1] * 5) % 7 == 0 else "3"
            if by == brick_h - 1 or bx == brick_w - 1:
                c = "1"
            elif by == 0:
                c = "4" if face == "3" else "3"
            elif bx == brick_w - 2 or by == brick_h - 2:
                c = "2"
            else:
                c = face
            A.put(img, x, y, c)
    # the moonlit lip and the shadowed underside
    A.hline(img, 0, n - 1, 1, "6")
    A.hline(img, 0, n - 1, 2, "4")
    A.put(img, 3, 1, "7")
    A.put(img, 4, 1, "7")
    A.hline(img, 0, n - 1, n - 2, "1")
    # outline, with the corners cut round
    A.hline(img, 0, n - 1, 0, "k")
    A.hline(img, 0, n - 1, n - 1, "k")
    A.vline(img, 0, 0, n - 1, "k")
    A.vline(img, n - 1, 0, n - 1, "k")
    for x, y in ((0, 0), (1, 0), (0, 1)):
        for cx, cy in ((x, y), (n - 1 - x, y), (x, n - 1 - y), (n - 1 - x, n - 1 - y)):
            img[cy, cx] = 0
    for cx, cy in ((1, 1), (n - 2, 1), (1, n - 2), (n - 2, n - 2)):
        A.put(img, cx, cy, "k")
    return img


def light(img, cx, cy, inner, outer):
    """The gem's light on the stone, in palette steps with a dithered edge."""
    out = img.copy()
    h, w = img.shape[:2]
    for y in range(h):
        for x in range(w):
            if not img[y, x, 3]:
                continue
            d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
            k = letter_at(img, x, y)
            if d < inner:
                table = GLOW_INNER
            elif d < outer or (d < outer + 1.5 and (x + y) % 2 == 0):
                table = GLOW_OUTER
            else:
                continue
            A.put(out, x, y, table.get(k, k))
    return out


def master16():
    img = light(stone_tile(16, 6, 4), 12.0, 3.5, 2.5, 4.5)
    figure = A.from_map([
        "................",
        "................",
        "...........hH...",
        "..........GhhG..",
        "..........GGGg..",
        "....bbb....gg...",
        "..bbbbbbW..Nw...",
        ".sbbbbbbbW.wO...",
        ".sbb1111bW.wO...",
        ".sb1Y11Y1b.wO...",
        ".sb111111b.wO...",
        ".ssbbbbbbbbbs...",
        ".rRRRRRRRRRbb...",
        "RRr.sbbbbbbwO...",
        "...........wO...",
        "................",
    ], 16, 16)
    return compose(img, A.outline(figure))


def hero_bust():
    """The hero's idle frame with his staff and hand, as the game draws them."""
    f = hero.idle_frames()[0].copy()
    A.paste(f, hero.stick_normal(), 0, 0)
    A.paste(f, hero.hand(0), 0, 0)
    return f


def master32():
    img = light(stone_tile(32, 8, 4), 25.0, 10.0, 4.0, 6.5)
    figure = A.canvas(32, 32)
    A.paste(figure, hero_bust(), 4, 7)
    # the body below the hand runs off the tile: keep it inside the outline
    figure[30:] = 0
    return compose(img, figure)


def compose(tile, figure):
    out = tile.copy()
    m = A.opaque(figure)
    inside = A.opaque(tile)
    out[m & inside] = figure[m & inside]
    return out


def enlarge(img, k):
    return np.repeat(np.repeat(img, k, axis=0), k, axis=1)


def png_bytes(img):
    buf = io.BytesIO()
    Image.fromarray(img, "RGBA").save(buf, format="PNG", optimize=True)
    return buf.getvalue()


def icons():
    masters = {16: master16(), 32: master32()}
    for size, (m, k) in sorted(SIZES.items()):
        img = enlarge(masters[m], k)
        assert img.shape == (size, size, 4)
        yield size, png_bytes(img)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--out", default=OUT, help="icon theme folder (default packaging/icons)")
    ap.add_argument("--check", action="store_true", help="compare with the files, write nothing")
    args = ap.parse_args()
    stale = []
    for size, data in icons():
        path = os.path.join(args.out, "hicolor", f"{size}x{size}", "apps", APP_ID + ".png")
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old == data:
            continue
        if args.check:
            stale.append(path)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as fh:
            fh.write(data)
        print("wrote", os.path.relpath(path, A.ROOT))
    for p in stale:
        print("stale:", os.path.relpath(p, A.ROOT), file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
