"""Shared pieces of the sprite generators: the project palette, pixel maps,
a few drawing primitives on RGBA numpy arrays, and the writer that turns a
list of frames into assets/sprites/NAME.png plus NAME.sprite.

Every colour a sprite uses comes from PALETTE. Pixel maps are lists of
strings, one character per pixel: '.' (or ' ') is transparent, every other
character is a palette letter.
"""
import os

import numpy as np
from PIL import Image

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
SPRITES = os.path.join(ROOT, "assets", "sprites")

# letter, name, hex. The castle at night: cold stone ramps, violet shadow,
# warm torch and wood, wine for the banquet hall, the four core colours and
# the hero's bone white. Two HUD tones are fixed by the HUD drawing code
# (stone_4 is its grey blue, hud_shadow the arrow's drop shadow).
PALETTE = [
    ("k", "outline", "0b0a14"),
    ("1", "stone_0", "161628"),
    ("2", "stone_1", "222440"),
    ("3", "stone_2", "30365a"),
    ("4", "stone_3", "454f7a"),
    ("5", "stone_4", "6070a0"),
    ("6", "stone_5", "8c9cc8"),
    ("7", "moon", "c4d8f4"),
    ("u", "hud_shadow", "243557"),
    ("p", "violet_0", "24163a"),
    ("q", "violet_1", "3c2658"),
    ("v", "violet_2", "5e3a80"),
    ("V", "violet_3", "8a5cae"),
    ("o", "wood_0", "3a1c14"),
    ("O", "wood_1", "62301c"),
    ("w", "wood_2", "8c4c26"),
    ("t", "torch_0", "c06a28"),
    ("T", "torch_1", "f0a040"),
    ("y", "torch_2", "ffd870"),
    ("Y", "flame", "fff4c0"),
    ("x", "wine_0", "3e0c20"),
    ("r", "wine_1", "6e1a30"),
    ("R", "wine_2", "a82c40"),
    ("j", "green_0", "0a3018"),
    ("g", "green_1", "167028"),
    ("G", "green_2", "20bb20"),
    ("h", "green_3", "8af07a"),
    ("H", "green_4", "e2ffd4"),
    ("c", "blue_0", "0c2258"),
    ("C", "blue_1", "2060cf"),
    ("l", "blue_2", "5ea4ff"),
    ("L", "blue_3", "cce6ff"),
    ("n", "gold_0", "6a3e10"),
    ("N", "gold_1", "9b6420"),
    ("z", "gold_2", "e0aa2c"),
    ("Z", "gold_3", "fff080"),
    ("m", "magenta_0", "520a4c"),
    ("M", "magenta_1", "a8108e"),
    ("f", "magenta_2", "ff00dd"),
    ("F", "magenta_3", "ff94f2"),
    ("d", "bone_0", "7e7464"),
    ("s", "bone_1", "b4aa94"),
    ("b", "bone_2", "e6dfcc"),
    ("W", "white", "ffffff"),
]

COLOR = {}
NAME = {}
for _l, _n, _h in PALETTE:
    COLOR[_l] = (int(_h[0:2], 16), int(_h[2:4], 16), int(_h[4:6], 16))
    NAME[_l] = _n
assert len(COLOR) == len(PALETTE), "palette letters must be unique"


def rgba(letter, alpha=255):
    r, g, b = COLOR[letter]
    return (r, g, b, alpha)


def canvas(w, h):
    return np.zeros((h, w, 4), dtype=np.uint8)


def from_map(rows, w=None, h=None):
    """A frame from a pixel map. Rows shorter than w are padded."""
    h = h or len(rows)
    w = w or max(len(r) for r in rows)
    img = canvas(w, h)
    for y, row in enumerate(rows[:h]):
        for x, ch in enumerate(row[:w]):
            if ch in ". ":
                continue
            img[y, x] = rgba(ch)
    return img


def opaque(img):
    return img[:, :, 3] > 0


def outline(img, letter="k", diagonal=False):
    """A 1-px outline around every opaque pixel, drawn into transparency."""
    a = opaque(img)
    n = np.zeros_like(a)
    n[1:, :] |= a[:-1, :]
    n[:-1, :] |= a[1:, :]
    n[:, 1:] |= a[:, :-1]
    n[:, :-1] |= a[:, 1:]
    if diagonal:
        n[1:, 1:] |= a[:-1, :-1]
        n[1:, :-1] |= a[:-1, 1:]
        n[:-1, 1:] |= a[1:, :-1]
        n[:-1, :-1] |= a[1:, 1:]
    out = img.copy()
    out[n & ~a] = rgba(letter)
    return out


def put(img, x, y, letter, alpha=255):
    h, w = img.shape[:2]
    if 0 <= x < w and 0 <= y < h:
        img[y, x] = rgba(letter, alpha)


def rect(img, x0, y0, x1, y1, letter):
    """Filled rectangle, inclusive corners."""
    h, w = img.shape[:2]
    x0, x1 = max(0, x0), min(w - 1, x1)
    y0, y1 = max(0, y0), min(h - 1, y1)
    if x0 <= x1 and y0 <= y1:
        img[y0:y1 + 1, x0:x1 + 1] = rgba(letter)


def hline(img, x0, x1, y, letter):
    rect(img, min(x0, x1), y, max(x0, x1), y, letter)


def vline(img, x, y0, y1, letter):
    rect(img, x, min(y0, y1), x, max(y0, y1), letter)


def line(img, x0, y0, x1, y1, letter):
    dx, dy = abs(x1 - x0), -abs(y1 - y0)
    sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
    err = dx + dy
    while True:
        put(img, x0, y0, letter)
        if x0 == x1 and y0 == y1:
            break
        e2 = 2 * err
        if e2 >= dy:
            err += dy
            x0 += sx
        if e2 <= dx:
            err += dx
            y0 += sy


def disc(img, cx, cy, r, letter):
    """Filled pixel disc around a (possibly half-pixel) centre."""
    h, w = img.shape[:2]
    yy, xx = np.mgrid[0:h, 0:w]
    m = (xx - cx) ** 2 + (yy - cy) ** 2 <= r * r
    img[m] = rgba(letter)


def paste(dst, src, x, y):
    """Draws src over dst at (x, y), opaque pixels only."""
    h, w = src.shape[:2]
    H, W = dst.shape[:2]
    for j in range(h):
        for i in range(w):
            if src[j, i, 3] and 0 <= x + i < W and 0 <= y + j < H:
                dst[y + j, x + i] = src[j, i]
    return dst


def shift(img, dx, dy):
    out = np.zeros_like(img)
    h, w = img.shape[:2]
    ys, yd = (slice(0, h - dy), slice(dy, h)) if dy >= 0 else (slice(-dy, h), slice(0, h + dy))
    xs, xd = (slice(0, w - dx), slice(dx, w)) if dx >= 0 else (slice(-dx, w), slice(0, w + dx))
    out[yd, xd] = img[ys, xs]
    return out


def recolor(img, mapping):
    """Swaps palette letters: mapping {'b': 'W', ...}."""
    out = img.copy()
    for a, b in mapping.items():
        m = np.all(img[:, :, :3] == COLOR[a], axis=2) & opaque(img)
        out[m] = rgba(b, 255)
        out[m, 3] = img[m, 3]
    return out


def silhouette(img, letter="W"):
    out = img.copy()
    m = opaque(img)
    out[m, 0:3] = COLOR[letter]
    return out


def glow(w, h, cx, cy, radius, letter, peak=255, power=1.6):
    """A soft round glow in one palette colour; only the alpha varies."""
    img = canvas(w, h)
    yy, xx = np.mgrid[0:h, 0:w]
    d = np.sqrt((xx + 0.5 - cx) ** 2 + (yy + 0.5 - cy) ** 2) / radius
    a = np.clip(1.0 - d, 0, 1) ** power * peak
    img[:, :, 0:3] = COLOR[letter]
    img[:, :, 3] = np.round(a).astype(np.uint8)
    img[img[:, :, 3] == 0] = 0
    return img


def rng(seed):
    return np.random.default_rng(seed)


# Every written sprite is remembered so that ART.md's table and the contact
# sheet can be made from the same list.
WRITTEN = []


def tight_box(frames):
    m = np.zeros(frames[0].shape[:2], dtype=bool)
    for f in frames:
        m |= opaque(f)
    ys, xs = np.nonzero(m)
    if len(xs) == 0:
        return (0, 0, frames[0].shape[1] - 1, frames[0].shape[0] - 1)
    return (int(xs.min()), int(ys.min()), int(xs.max()), int(ys.max()))


def write(name, frames, origin=(0, 0), bbox=None, use="", group="misc", speed=None):
    """Writes the strip and its .sprite file. bbox None: the tight box."""
    if not isinstance(frames, (list, tuple)):
        frames = [frames]
    h, w = frames[0].shape[:2]
    for f in frames:
        assert f.shape == (h, w, 4), f"{name}: frames differ in size"
    strip = np.concatenate(frames, axis=1)
    os.makedirs(SPRITES, exist_ok=True)
    Image.fromarray(strip, "RGBA").save(os.path.join(SPRITES, name + ".png"), optimize=True)
    box = bbox if bbox is not None else tight_box(frames)
    lines = [f"# {use}" if use else "# sprite", f"frames = {len(frames)}",
             f"origin = {origin[0]} {origin[1]}", f"bbox = {box[0]} {box[1]} {box[2]} {box[3]}"]
    if speed is not None:
        lines.insert(1, f"# drawn at {speed} frames per game frame")
    with open(os.path.join(SPRITES, name + ".sprite"), "w") as fh:
        fh.write("\n".join(lines) + "\n")
    WRITTEN.append(dict(name=name, frames=len(frames), w=w, h=h, origin=origin, bbox=box,
                        use=use, group=group))
