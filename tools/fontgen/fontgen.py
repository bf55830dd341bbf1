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
# The 12-px source fonts set lines 13 px apart: the shadow that the game adds
# one pixel below each line would otherwise touch the next line's tops.
ATLAS_ASCENT = 10
ATLAS_LINE_HEIGHT = 13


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
    return png_bytes(atlas_width, height, rgba), ("\n".join(lines) + "\n").encode(), missing, records


# -- preview --------------------------------------------------------------------
def read_table(path):
    """(name, text) pairs of a table file, in file order (enough for a preview;
    the game's own parser is core/localisation/language_data.cpp)."""
    out = []
    for line in open(path, encoding="utf-8-sig"):
        body = line.strip()
        if not body or body.startswith("#"):
            continue
        if body.startswith("|") and out:
            out[-1][1] += "\n" + body[1:].strip()
            continue
        key, _, value = body.partition("=")
        out.append([key.strip(), value.strip()])
    return [(k, v.replace("\\n", "\n")) for k, v in out]


class Canvas:
    def __init__(self, w, h, bg):
        self.w, self.h = w, h
        self.px = bytearray(bytes((*bg, 255)) * (w * h))

    def put(self, x, y, colour):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 4
            self.px[i : i + 3] = bytes(colour)


def mul(a, b):
    return tuple(x * y // 255 for x, y in zip(a, b))


class SmallFontPainter:
    """Draws with the strip as the game does: shadow and shade are in the glyphs."""

    def __init__(self, glyphs, strip_w, strip):
        self.strip_w, self.strip = strip_w, strip
        self.line_height = SMALL_FRAME_H
        self.cols = {}
        for i, (ch, _) in enumerate(glyphs):
            xs = [x for x in range(SMALL_FRAME_W) for y in range(SMALL_FRAME_H)
                  if strip[((y * strip_w) + i * SMALL_FRAME_W + x) * 4 + 3]]
            self.cols[ch] = (i, min(xs), max(xs) - min(xs) + 1) if xs else (i, 0, 3)

    def width(self, line):
        return sum(self.cols[c][2] for c in line if c in self.cols)

    def draw_line(self, cv, x, y, line, colour):
        for ch in line:
            if ch not in self.cols:
                continue
            i, left, adv = self.cols[ch]
            for yy in range(SMALL_FRAME_H):
                for xx in range(adv):
                    o = ((yy * self.strip_w) + i * SMALL_FRAME_W + left + xx) * 4
                    if self.strip[o + 3]:
                        cv.put(x + xx, y + yy, mul(self.strip[o : o + 3], colour))
            x += adv


class AtlasPainter:
    """Draws white atlas glyphs with the shadow and shade the game adds."""

    def __init__(self, records, line_height):
        self.line_height = line_height
        self.glyphs = {chr(r[0]): r for r in records}

    def width(self, line):
        return sum(self.glyphs[c][4] for c in line if c in self.glyphs)

    def draw_line(self, cv, x, y, line, colour):
        dark = mul(colour, (183, 195, 201))
        shadow = mul(colour, (36, 53, 87))
        for pass_ in ("shadow", "text"):
            pen = x
            for ch in line:
                r = self.glyphs.get(ch)
                if r is None:
                    continue
                _, _, w, h, adv, xo, yo, rows = r
                for yy, row in enumerate(rows):
                    for xx, v in enumerate(row):
                        if not v:
                            continue
                        gy = yo + yy
                        if pass_ == "shadow":
                            cv.put(pen + xo + xx + 1, y + gy + 1, shadow)
                        else:
                            t = gy / max(1, self.line_height - 1)
                            c = tuple(round(a + (b - a) * t) for a, b in zip(colour, dark))
                            cv.put(pen + xo + xx, y + gy, c)
                pen += adv


def write_preview(path, glyphs, strip_w, strip, atlas_records):
    small = SmallFontPainter(glyphs, strip_w, strip)
    painters = {"en.txt": small}
    for table, records in atlas_records.items():
        painters[table] = AtlasPainter(records, ATLAS_LINE_HEIGHT)
    view_w, gap = 288, 8
    columns = []
    for table in ("en.txt", "ko.txt", "ja.txt"):
        columns.append((table, read_table(os.path.join(ROOT, "assets", "text", table))))
    rows = max(len(c[1]) for c in columns)

    def block_height(painter, text):
        return painter.line_height * (text.count("\n") + 1)

    heights = []
    for i in range(rows):
        h = 0
        for table, entries in columns:
            if i < len(entries):
                h = max(h, block_height(painters[table], entries[i][1]))
        heights.append(SMALL_FRAME_H + h + gap)
    cv = Canvas(len(columns) * (view_w + gap) + gap, sum(heights) + gap, (28, 26, 48))
    for col, (table, entries) in enumerate(columns):
        x0 = gap + col * (view_w + gap)
        painter = painters[table]
        y = gap
        for i in range(rows):
            if i < len(entries):
                key, text = entries[i]
                small.draw_line(cv, x0, y, key, (120, 128, 160))
                # signs and remarks are yellow in play; everything else white here
                yellow = key.startswith(("text_sign", "text_recovery", "text_cutscene"))
                colour = (255, 255, 0) if yellow else (255, 255, 255)
                for n, line in enumerate(text.split("\n")):
                    lx = x0 + (view_w - painter.width(line)) // 2
                    painter.draw_line(cv, lx, y + SMALL_FRAME_H + n * painter.line_height, line, colour)
            y += heights[i]
    with open(path, "wb") as f:
        f.write(png_bytes(cv.w, cv.h, cv.px))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true", help="verify only; exit 1 if an output would change")
    ap.add_argument("--preview", metavar="PNG", help="also draw every text of every table into this picture")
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
    atlas_records = {}
    latin = Source(SHINONOME_6X12, "latin-1")
    failed = False
    for name, table, cjk in (
        ("fntKorean", "ko.txt", Source(GULIM12, "euc-kr")),
        ("fntJapanese", "ja.txt", Source(SHINONOME_K12, "euc-jp")),
    ):
        chars = table_characters(os.path.join(ROOT, "assets", "text", table)) | ascii_chars
        # Latin first: the tables' ASCII must come out half-width, not as the
        # full-width forms that the CJK fonts also hold.
        png, index, missing, records = build_atlas(name, chars, [latin, cjk], ascent=ATLAS_ASCENT, line_height=ATLAS_LINE_HEIGHT)
        atlas_records[table] = records
        if missing:
            failed = True
            print(f"{table}: no glyph for " + " ".join(f"{c!r} (U+{ord(c):04X})" for c in missing), file=sys.stderr)
        fonts = os.path.join(ROOT, "assets", "fonts")
        write_if_changed(os.path.join(fonts, f"{name}.png"), png, args.check, changed)
        write_if_changed(os.path.join(fonts, f"{name}.glyphs"), index, args.check, changed)

    if args.preview:
        write_preview(args.preview, glyphs, width, rgba, atlas_records)
        print(f"wrote {args.preview}")

    for path in changed:
        print(("out of date: " if args.check else "wrote ") + path)
    if failed or (args.check and changed):
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
