"""The input guide's strip for PlayStation-style pads: the d-pad, the circle
(east, red) that backs out, the cross (south, blue) that accepts, and the
triangle (north, green) as the spare glyph. Same frame layout as the other
strips (tools/art/ui.py): 0 separator, 2g + 1 glyph g, 2g + 2 held.

    /usr/bin/python3 tools/art/guide_glyphs.py
"""
import zkart as A
import ui

SYMBOLS = {
    "triangle": ["..k..", ".k.k.", "k...k", "kkkkk"],
    "circle": [".kkk.", "k...k", "k...k", "k...k", ".kkk."],
    "cross": ["k...k", ".k.k.", "..k..", ".k.k.", "k...k"],
}


def symbol_button(name, colour, shade, held):
    img = A.canvas(ui.GW, ui.GH)
    A.disc(img, 6.5, 6, 5.6, shade if held else colour)
    if not held:
        A.disc(img, 6.5, 7, 4.5, colour)
        A.put(img, 4, 2, "W")
        A.put(img, 3, 3, "W")
    img = A.outline(img)
    rows = SYMBOLS[name]
    top = (4 if not held else 5) if len(rows) == 5 else (5 if not held else 6)
    for j, row in enumerate(rows):
        for i, p in enumerate(row):
            if p != ".":
                A.put(img, 4 + i, top + j, "W" if not held else "b")
    return img


def ps_glyphs():
    frames = [ui.separator()]
    looks = [None, ("triangle", "g", "j"), ("circle", "R", "r"), ("cross", "C", "c")]
    for g in range(4):
        for held in (False, True):
            if g == 0:
                frames.append(ui.dpad(held))
            else:
                name, c, s = looks[g]
                frames.append(symbol_button(name, c, s, held))
    return frames


def build():
    A.write("sprUIInputGuidePadPS", ps_glyphs(), (0, 6), (0, 0, ui.GW - 1, ui.GH - 1),
            group="ui",
            use="input guide, PlayStation-style pad: 0 separator, 2g+1 glyph g (0 d-pad, "
                "2 circle, 3 cross), 2g+2 held")


if __name__ == "__main__":
    build()
