#!/usr/bin/env python3
"""Builds the game's fonts.

    python3 tools/fontgen/fontgen.py            # regenerate everything
    python3 tools/fontgen/fontgen.py --check    # only verify, write nothing

1. sprFontSmall: the 90-character small font, drawn by hand in
   tools/fontgen/font_small.txt, written as a sprite strip with its 1-px drop
   shadow and top-to-bottom shade baked in (assets/sprites/sprFontSmall.*).
2. fntKorean and fntJapanese: glyph atlases cut from Debian's bitmap fonts
   (Baekmuk Gulim 12 for Hangul, Shinonome Gothic 12 for kana and kanji, and
   Shinonome's 6x12 for the Latin part of both), holding only the characters
   that assets/text/ko.txt and ja.txt use plus printable ASCII
   (assets/fonts/NAME.png and NAME.glyphs, described in assets/fonts/README.md).

Needs only the Python standard library and the packages xfonts-baekmuk and
xfonts-shinonome (scripts/packages/localisation.txt). Exits 1 when a table uses
a character its source font lacks.
"""

import argparse
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from pcf import PcfFont  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
X11 = "/usr/share/fonts/X11"
GULIM12 = f"{X11}/75dpi/gulim12.pcf.gz"
SHINONOME_K12 = f"{X11}/misc/shnmk12.pcf.gz"
SHINONOME_6X12 = f"{X11}/misc/shnm6x12a.pcf.gz"

# The small font's characters: space (32) to underscore (95), then a to z.
SMALL_CHARS = "".join(chr(c) for c in range(32, 96)) + "".join(chr(c) for c in range(97, 123))
SMALL_FRAME_W = 7  # px: the widest letter (5) plus its shadow, plus one spare column
SMALL_FRAME_H = 11  # px: 7 cap rows, 2 descender rows, the shadow row, one row of leading
SMALL_BASELINE_ROW = 6
TEXT_TOP = (255, 255, 255)  # the letter's top row; tinted by the drawing colour
TEXT_BOTTOM = (183, 195, 201)  # its baseline row: the same shade the other fonts get
SHADOW = (36, 53, 87)  # the drop shadow, one pixel right and down


# -- PNG ----------------------------------------------------------------------
def png_bytes(width, height, rgba):
    """RGBA8, non-interlaced; `rgba` is a bytes-like of width*height*4."""
    raw = bytearray()
    stride = width * 4
    for y in range(height):
        raw.append(0)
        raw += rgba[y * stride : (y + 1) * stride]

    def chunk(tag, payload):
        body = tag + payload
        return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
        + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        + chunk(b"IEND", b"")
    )


def write_if_changed(path, data, check, changed):
    old = open(path, "rb").read() if os.path.exists(path) else None
    if old == data:
        return
    changed.append(os.path.relpath(path, ROOT))
    if not check:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


# -- the small font -----------------------------------------------------------
def read_small_font(path):
    glyphs = []
    current = None
    for lineno, line in enumerate(open(path, encoding="utf-8"), 1):
        line = line.rstrip("\n")
        if line.startswith("#") and current is None:
            continue
        if line.startswith("== "):
            name = line[3:]
            ch = " " if name == "space" else name
            if len(ch) != 1:
                raise SystemExit(f"{path}:{lineno}: bad glyph header {line!r}")
            current = (ch, [])
            glyphs.append(current)
            continue
        if current is None or not line:
            continue
        if any(c not in "#." for c in line):
            raise SystemExit(f"{path}:{lineno}: only '#' and '.' may draw a glyph")
        current[1].append(line)
    order = "".join(g[0] for g in glyphs)
    if order != SMALL_CHARS:
        raise SystemExit(f"{path}: glyphs must be in the font's order:\n  {SMALL_CHARS}\n  got {order}")
    for ch, rows in glyphs:
        if len(rows) > SMALL_FRAME_H - 2:
            raise SystemExit(f"{path}: {ch!r} has more than {SMALL_FRAME_H - 2} rows")
        if rows and len({len(r) for r in rows}) != 1:
            raise SystemExit(f"{path}: the rows of {ch!r} differ in width")
        if rows and len(rows[0]) > SMALL_FRAME_W - 1:
            raise SystemExit(f"{path}: {ch!r} is wider than {SMALL_FRAME_W - 1} px")
    return glyphs


def render_small_font(glyphs):
    width = SMALL_FRAME_W * len(glyphs)
    rgba = bytearray(width * SMALL_FRAME_H * 4)

    def put(x, y, colour):
        i = (y * width + x) * 4
        rgba[i : i + 4] = bytes((*colour, 255))

    for index, (ch, rows) in enumerate(glyphs):
        x0 = index * SMALL_FRAME_W
        ink = {(x, y) for y, row in enumerate(rows) for x, c in enumerate(row) if c == "#"}
        for x, y in ink:
            if (x + 1, y + 1) not in ink:
                put(x0 + x + 1, y + 1, SHADOW)
        for x, y in ink:
            t = min(y, SMALL_BASELINE_ROW) / SMALL_BASELINE_ROW
            put(x0 + x, y, tuple(round(a + (b - a) * t) for a, b in zip(TEXT_TOP, TEXT_BOTTOM)))
    return width, rgba


# -- the atlases --------------------------------------------------------------
def table_characters(path):
    """Every character a language table file can show (comment lines aside)."""
    chars = set()
    for line in open(path, encoding="utf-8-sig"):
        if line.lstrip().startswith("#"):
            continue
        chars.update(line.rstrip("\r\n"))
    return chars


class Source:
    """One PCF font and how its codes map to Unicode."""

    def __init__(self, path, codec):
        self.font = PcfFont(path)
        self.codec = codec

    def code_for(self, ch):
        if self.codec == "latin-1":
            return ord(ch) if ord(ch) < 256 else None
        try:
            b = ch.encode(self.codec)
        except UnicodeEncodeError:
            return None
        if len(b) != 2 or b[0] < 0xA1 or b[1] < 0xA1:
            return None
        return ((b[0] & 0x7F) << 8) | (b[1] & 0x7F)

    def glyph(self, ch):
        code = self.code_for(ch)
        return None if code is None else self.font.glyph(code)


def build_atlas(name, chars, sources, ascent, line_height, atlas_width=256):
    """Packs the glyphs of `chars` tightly into rows; returns (png, index text, missing)."""
    records = []
    missing = []
    for ch in sorted(chars, key=ord):
        if ch in "\r\n\t":
            continue
        found = None
        for src in sources:
            g = src.glyph(ch)
            if g is not None:
                found = g
                break
        if found is None:
            missing.append(ch)
            continue
        # Crop the glyph to its ink so that the atlas holds no empty pixels.
        ink = [(x, y) for y, row in enumerate(found.rows) for x, v in enumerate(row) if v]
        if ink:
            left = min(x for x, _ in ink)
            right = max(x for x, _ in ink)
            top = min(y for _, y in ink)
            bottom = max(y for _, y in ink)
        else:
            left, right, top, bottom = 0, -1, 0, -1
        w, h = right - left + 1, bottom - top + 1
        rows = [found.rows[y][left : right + 1] for y in range(top, bottom + 1)]
        x_offset = found.lsb + left
        y_offset = ascent - found.ascent + top
        records.append([ord(ch), w, h, found.advance, x_offset, y_offset, rows])

    # Shelf packing in code-point order, one pixel apart so no sampling bleeds.
    x = y = shelf = 0
    for r in records:
        w, h = r[1], r[2]
        if w == 0:
            r.insert(1, (0, 0))
            continue
        if x + w > atlas_width:
            x, y, shelf = 0, y + shelf + 1, 0
        r.insert(1, (x, y))
        x += w + 1
        shelf = max(shelf, h)
    height = max(1, y + shelf)
    rgba = bytearray(atlas_width * height * 4)
    for r in records:
        (ax, ay), rows = r[1], r[7]
        for yy, row in enumerate(rows):
            for xx, v in enumerate(row):
                if v:
                    i = ((ay + yy) * atlas_width + ax + xx) * 4
                    rgba[i : i + 4] = b"\xff\xff\xff\xff"

    lines = [
        f"# {name}: glyph index of {name}.png. Generated by tools/fontgen/fontgen.py; do not edit.",
        "# Each glyph: code point, atlas x y w h, advance, x offset, y offset.",
        "# Offsets place the glyph's top-left pixel relative to the pen's top-left corner.",
        f"atlas = {name}.png",
        f"line_height = {line_height}",
        f"ascent = {ascent}",
        f"glyphs = {len(records)}",
    ]
    for cp, (ax, ay), w, h, adv, xo, yo, _ in records:
        lines.append(f"U+{cp:04X} {ax} {ay} {w} {h} {adv} {xo} {yo}")
    return png_bytes(atlas_width, height, rgba), ("\n".join(lines) + "\n").encode(), missing


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true", help="verify only; exit 1 if an output would change")
    args = ap.parse_args()
    changed = []

    glyphs = read_small_font(os.path.join(HERE, "font_small.txt"))
    width, rgba = render_small_font(glyphs)
    sprites = os.path.join(ROOT, "assets", "sprites")
    write_if_changed(os.path.join(sprites, "sprFontSmall.png"), png_bytes(width, SMALL_FRAME_H, rgba), args.check, changed)
    sprite_meta = (
        f"# The small font: one frame per character, space to underscore, then a to z.\n"
        f"# Generated by tools/fontgen/fontgen.py from tools/fontgen/font_small.txt.\n"
        f"frames = {len(glyphs)}\n"
        f"origin = 0 0\n"
        f"bbox = 0 0 {SMALL_FRAME_W - 1} {SMALL_FRAME_H - 1}\n"
    )
    write_if_changed(os.path.join(sprites, "sprFontSmall.sprite"), sprite_meta.encode(), args.check, changed)

    ascii_chars = {chr(c) for c in range(32, 127)}
    latin = Source(SHINONOME_6X12, "latin-1")
    failed = False
    for name, table, cjk in (
        ("fntKorean", "ko.txt", Source(GULIM12, "euc-kr")),
        ("fntJapanese", "ja.txt", Source(SHINONOME_K12, "euc-jp")),
    ):
        chars = table_characters(os.path.join(ROOT, "assets", "text", table)) | ascii_chars
        # Latin first: the tables' ASCII must come out half-width, not as the
        # full-width forms that the CJK fonts also hold.
        png, index, missing = build_atlas(name, chars, [latin, cjk], ascent=10, line_height=12)
        if missing:
            failed = True
            print(f"{table}: no glyph for " + " ".join(f"{c!r} (U+{ord(c):04X})" for c in missing), file=sys.stderr)
        fonts = os.path.join(ROOT, "assets", "fonts")
        write_if_changed(os.path.join(fonts, f"{name}.png"), png, args.check, changed)
        write_if_changed(os.path.join(fonts, f"{name}.glyphs"), index, args.check, changed)

    for path in changed:
        print(("out of date: " if args.check else "wrote ") + path)
    if failed or (args.check and changed):
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
