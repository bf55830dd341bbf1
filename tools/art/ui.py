"""Menu and dialog pieces: the button panels and their hover glow, the
window panel, the in-game icons, the input-guide glyphs for the keyboard, a
pad and the console, and the 8 x 1 line the shadowed lines stretch.

The panels are 32 x 32 nine-slice sources, cut at 12 and 20 px both ways:
corners 12 x 12, edges 8 px long and a centre of 8 x 8 that stretch, so
every edge and the centre are drawn to repeat along their length (they are
flat across the stretch direction) and the corners carry the detail.
"""
import numpy as np

import zkart as A

N = 32  # nine-slice source size


def panel(fill, light, dark, rim, inner_shade=None):
    """A rounded 32 x 32 panel: 1-px outline, a lit top-left bevel, a dark
    bottom-right bevel, a flat face. The face is `fill`; `inner_shade` adds a
    second band one pixel inside the bevel."""
    img = A.canvas(N, N)
    A.rect(img, 1, 1, N - 2, N - 2, fill)
    # bevels, two px wide, flat along the edges so they stretch cleanly
    A.rect(img, 1, 1, N - 2, 2, light)
    A.rect(img, 1, 1, 2, N - 2, light)
    A.rect(img, 1, N - 3, N - 2, N - 2, dark)
    A.rect(img, N - 3, 1, N - 2, N - 2, dark)
    A.put(img, 1, N - 3, fill)
    A.put(img, 2, N - 3, light)
    A.put(img, N - 3, 1, light)
    A.put(img, N - 3, 2, fill)
    if inner_shade:
        A.hline(img, 3, N - 4, 3, inner_shade)
        A.vline(img, 3, 3, N - 4, inner_shade)
    # outline with the corners rounded off
    A.hline(img, 1, N - 2, 0, rim)
    A.hline(img, 1, N - 2, N - 1, rim)
    A.vline(img, 0, 1, N - 2, rim)
    A.vline(img, N - 1, 1, N - 2, rim)
    for (x, y) in [(1, 1), (N - 2, 1), (1, N - 2), (N - 2, N - 2)]:
        A.put(img, x, y, rim)
    return img


def rivets(img, letter, shade):
    """A rivet in each corner piece (inside the 12 x 12 corners only)."""
    for (x, y) in [(6, 6), (N - 7, 6), (6, N - 7), (N - 7, N - 7)]:
        A.put(img, x, y, letter)
        A.put(img, x + 1, y + 1, shade)
    return img


def button_frames():
    """0 stone (the common button), 1 violet (a choice that stands apart),
    2 wine (a warning: delete, give up)."""
    stone = rivets(panel("3", "5", "2", "k", "4"), "6", "1")
    violet = rivets(panel("q", "V", "p", "k", "v"), "V", "p")
    wine = rivets(panel("r", "R", "x", "k", "R"), "F", "x")
    return [stone, violet, wine]


def hover_frames():
    """The hover glow laid additively over a button: white, strongest on the
    rim and falling off inward, the face left clear. One per button frame;
    the wine one burns a little hotter at the corners so the warning reads."""
    frames = []
    for k in range(3):
        img = A.canvas(N, N)
        for y in range(N):
            for x in range(N):
                d = min(x, y, N - 1 - x, N - 1 - y)
                if d > 4:
                    continue
                a = [255, 200, 120, 64, 24][d]
                corner = min(x, N - 1 - x) < 12 and min(y, N - 1 - y) < 12
                if k == 1 and d == 1:
                    a = 150
                if k == 2 and corner:
                    a = min(255, a + 40)
                img[y, x] = A.rgba("W", a)
        for (x, y) in [(0, 0), (N - 1, 0), (0, N - 1), (N - 1, N - 1)]:
            img[y, x] = 0
        frames.append(img)
    return frames


def window_panel():
    """The pause window: dark violet stone with a gilt rim, the corners
    bolted. Flat along every edge so it stretches to any size."""
    img = A.canvas(N, N)
    A.rect(img, 1, 1, N - 2, N - 2, "p")
    A.rect(img, 1, 1, N - 2, 1, "z")
    A.rect(img, 1, 1, 1, N - 2, "z")
    A.rect(img, 1, N - 2, N - 2, N - 2, "N")
    A.rect(img, N - 2, 1, N - 2, N - 2, "N")
    A.rect(img, 2, 2, N - 3, 2, "n")
    A.rect(img, 2, 2, 2, N - 3, "n")
    A.rect(img, 2, N - 3, N - 3, N - 3, "n")
    A.rect(img, N - 3, 2, N - 3, N - 3, "n")
    A.rect(img, 3, 3, N - 4, 4, "q")
    A.rect(img, 3, 3, 4, N - 4, "q")
    A.hline(img, 1, N - 2, 0, "k")
    A.hline(img, 1, N - 2, N - 1, "k")
    A.vline(img, 0, 1, N - 2, "k")
    A.vline(img, N - 1, 1, N - 2, "k")
    for (x, y) in [(5, 5), (N - 6, 5), (5, N - 6), (N - 6, N - 6)]:
        A.rect(img, x - 1, y - 1, x + 1, y + 1, "N")
        A.put(img, x - 1, y - 1, "Z")
        A.put(img, x, y, "z")
        A.put(img, x + 1, y + 1, "n")
    for (x, y) in [(1, 1), (N - 2, 1), (1, N - 2), (N - 2, N - 2)]:
        A.put(img, x, y, "k")
    return img


# 16 x 16 icons, origin in the middle: 0 resume, 1 retry, 2 exit, 3 pause.
ICONS = [
    [  # resume: a play triangle
        "................",
        "................",
        "....kk..........",
        "....kWkk........",
        "....kWWWkk......",
        "....kWWWWWkk....",
        "....kWWWWWWWkk..",
        "....kWWWWWWWWWk.",
        "....kWWWWWWWWWk.",
        "....kWWWWWWWkk..",
        "....kWWWWWkk....",
        "....kWWWkk......",
        "....kWkk........",
        "....kk..........",
        "................",
        "................",
    ],
    [  # retry: an arrow coming round
        "................",
        "................",
        ".....kkkkkk.k...",
        "....kWWWWWWkWk..",
        "...kWWkkkkWWWk..",
        "..kWWk....kWWk..",
        "..kWk....kWWWk..",
        "..kWk....kkkkk..",
        "..kWk...........",
        "..kWk......kkk..",
        "..kWWk....kWWk..",
        "...kWWkkkkWWk...",
        "....kWWWWWWk....",
        ".....kkkkkk.....",
        "................",
        "................",
    ],
    [  # exit: an open door with an arrow out
        "................",
        ".kkkkkkkk.......",
        ".kWWWWWWk.......",
        ".kWkkkkWk.......",
        ".kWk..kWk...k...",
        ".kWk..kWk...kk..",
        ".kWk..kWkkkkkWk.",
        ".kWk..kWWWWWWWWk",
        ".kWk..kWWWWWWWWk",
        ".kWk..kWkkkkkWk.",
        ".kWk..kWk...kk..",
        ".kWk..kWk...k...",
        ".kWkkkkWk.......",
        ".kWWWWWWk.......",
        ".kkkkkkkk.......",
        "................",
    ],
    [  # pause: two bars
        "................",
        "................",
        "...kkkk..kkkk...",
        "...kWWk..kWWk...",
        "...kWWk..kWWk...",
        "...kWWk..kWWk...",
        "...kWWk..kWWk...",
        "...kWWk..kWWk...",
        "...kWWk..kWWk...",
        "...kWWk..kWWk...",
        "...kWWk..kWWk...",
        "...kWWk..kWWk...",
        "...kWWk..kWWk...",
        "...kkkk..kkkk...",
        "................",
        "................",
    ],
]


# The front end's icons, 4 to 12, drawn as white shapes; the outline is
# added round them (ingame_icons). 4 select stage, 5 language, 6 tutorial,
# 7 leaderboard and achievements, 8 music on, 9 music off, 10 story mode,
# 11 Challenge mode and start game, 12 screen size and rotation.
MENU_ICONS = [
    [  # select stage: a pennant on its pole
        "................",
        "..W.............",
        "..WWWWW.........",
        "..WWWWWWWW......",
        "..WWWWWWWWWW....",
        "..WWWWWWWW......",
        "..WWWWW.........",
        "..W.............",
        "..W.............",
        "..W.............",
        "..W.............",
        "..W.............",
        ".WWW............",
        "WWWWWWWWWWWWWW..",
        "................",
        "................",
    ],
    [  # language: a globe with its meridian and parallels
        "................",
        ".....WWWWW......",
        "...WW..W..WW....",
        "..W...W.W...W...",
        "..W..W...W..W...",
        ".WWWWWWWWWWWWW..",
        ".W...W...W...W..",
        ".W...W...W...W..",
        ".W...W...W...W..",
        ".WWWWWWWWWWWWW..",
        "..W..W...W..W...",
        "..W...W.W...W...",
        "...WW..W..WW....",
        ".....WWWWW......",
        "................",
        "................",
    ],
    [  # tutorial: an open book
        "................",
        "................",
        "..WWWW...WWWW...",
        ".WW..WW.WW..WW..",
        ".W.....W.....W..",
        ".W.WW..W..WW.W..",
        ".W.....W.....W..",
        ".W.WW..W..WW.W..",
        ".W.....W.....W..",
        ".W.WW..W..WW.W..",
        ".W.....W.....W..",
        ".WWWWW.W.WWWWW..",
        "......WWW.......",
        "................",
        "................",
        "................",
    ],
    [  # leaderboard: a cup on its foot
        "................",
        ".WWWWWWWWWWWWW..",
        "W.WWWWWWWWWWW.W.",
        "W.WWWWWWWWWWW.W.",
        "W.WWWWWWWWWWW.W.",
        ".WWWWWWWWWWWWW..",
        "...WWWWWWWWW....",
        "....WWWWWWW.....",
        "......WWW.......",
        "......WWW.......",
        "......WWW.......",
        "....WWWWWWW.....",
        "...WWWWWWWWW....",
        "................",
        "................",
        "................",
    ],
    [  # music on: a pair of notes
        "................",
        "......WWWWWWWW..",
        "......WWWWWWWW..",
        "......W......W..",
        "......W......W..",
        "......W......W..",
        "......W......W..",
        "......W......W..",
        "......W......W..",
        "...WWWW...WWWW..",
        "..WWWWW..WWWWW..",
        "..WWWWW..WWWWW..",
        "...WWW....WWW...",
        "................",
        "................",
        "................",
    ],
    [  # music off: the notes struck through
        "................",
        "WW....WWWWWWWW..",
        ".WW...WWWWWWWW..",
        "..WW..W......W..",
        "...WW.W......W..",
        "....WWW......W..",
        ".....WW......W..",
        "......WW.....W..",
        "......WWW....W..",
        "...WWWW.WW.WWWW.",
        "..WWWWW..WWWWWW.",
        "..WWWWW..WWWWWWW",
        "...WWW....WWW.WW",
        "................",
        "................",
        "................",
    ],
    [  # story mode: the tower with its lit window
        "......W..W......",
        "....WWWWWWWW....",
        "....W.W..W.W....",
        "....WWWWWWWW....",
        ".....WWWWWW.....",
        ".....WW..WW.....",
        ".....WW..WW.....",
        ".....WWWWWW.....",
        ".....WWWWWW.....",
        ".....WWWWWW.....",
        "....WWWWWWWW....",
        "....WWW..WWW....",
        "....WW....WW....",
        "...WWW....WWW...",
        "................",
        "................",
    ],
    [  # Challenge mode: a star
        "................",
        ".......W........",
        ".......W........",
        "......WWW.......",
        "......WWW.......",
        "WWWWWWWWWWWWWWW.",
        ".WWWWWWWWWWWWW..",
        "...WWWWWWWWW....",
        "....WWWWWWW.....",
        "....WWWWWWW.....",
        "...WWWW.WWWW....",
        "...WWW...WWW....",
        "..WW.......WW...",
        "..W.........W...",
        "................",
        "................",
    ],
    [  # screen size: a monitor on its stand
        "................",
        "WWWWWWWWWWWWWWW.",
        "W.............W.",
        "W.WWW.........W.",
        "W.W...........W.",
        "W.W...........W.",
        "W.............W.",
        "W...........W.W.",
        "W...........W.W.",
        "W.........WWW.W.",
        "W.............W.",
        "WWWWWWWWWWWWWWW.",
        "......WWW.......",
        "....WWWWWWW.....",
        "................",
        "................",
    ],
]


SETTINGS_GEAR = [  # settings: a cog of eight teeth round a hole
    "................",
    "......WWWW......",
    "..WW..WWWW..WW..",
    "..WWWWWWWWWWWW..",
    "...WWWWWWWWWW...",
    "...WWWW..WWWW...",
    ".WWWWW....WWWWW.",
    ".WWWW......WWWW.",
    ".WWWW......WWWW.",
    ".WWWWW....WWWWW.",
    "...WWWW..WWWW...",
    "...WWWWWWWWWW...",
    "..WWWWWWWWWWWW..",
    "..WW..WWWW..WW..",
    "......WWWW......",
    "................",
]


def ingame_icons():
    """White with a dark outline, so the buttons' tint greys or darkens the
    face and leaves the outline. 0 resume, 1 retry, 2 exit, 3 settings, 4 to
    12 the menus' own, 13 pause (the two bars the HUD corner shows)."""
    return ([A.from_map(m, 16, 16) for m in ICONS[:3]] +
            [A.outline(A.from_map(SETTINGS_GEAR, 16, 16))] +
            [A.outline(A.from_map(m, 16, 16)) for m in MENU_ICONS] +
            [A.from_map(ICONS[3], 16, 16)])


# 3 x 5 letters for the key caps and face buttons
LETTERS = {
    "Z": ["kkk", "..k", ".k.", "k..", "kkk"],
    "X": ["k.k", "k.k", ".k.", "k.k", "k.k"],
    "A": [".k.", "k.k", "kkk", "k.k", "k.k"],
    "B": ["kk.", "k.k", "kk.", "k.k", "kk."],
    "Y": ["k.k", "k.k", ".k.", ".k.", ".k."],
}

GW, GH = 15, 13  # glyph frame size; origin (0, 6): the line's middle


def letter(img, ch, x, y, c):
    for j, row in enumerate(LETTERS[ch]):
        for i, p in enumerate(row):
            if p != ".":
                A.put(img, x + i, y + j, c)


def separator():
    img = A.canvas(GW, GH)
    A.vline(img, 0, 3, 9, "5")
    A.put(img, 0, 3, "4")
    A.put(img, 0, 9, "4")
    return img


def keycap(held, inner=None):
    """A 13 x 12 key: bone top, darker lip below; held keys sit one px lower
    with the lip gone."""
    img = A.canvas(GW, GH)
    top = 1 if held else 0
    face, lip = ("s", "d") if held else ("b", "s")
    A.rect(img, 1, top + 1, 12, top + 9, face)
    if not held:
        A.rect(img, 1, top + 10, 12, top + 10, lip)
    A.rect(img, 1, top + 9, 12, top + 9, "d")
    img = A.outline(img)
    if inner:
        inner(img, top)
    return img


def arrows_cap(img, top):
    cx, cy = 6, top + 5
    for (dx, dy) in [(0, -3), (0, 3), (-3, 0), (3, 0)]:
        A.put(img, cx + dx, cy + dy, "k")
    for (dx, dy) in [(-1, -2), (1, -2), (-1, 2), (1, 2), (-2, -1), (-2, 1), (2, -1), (2, 1)]:
        A.put(img, cx + dx, cy + dy, "k")
    A.put(img, cx, cy, "4")


def keyboard_glyphs():
    def cap_letter(ch):
        return lambda img, top: letter(img, ch, 5, top + 3, "k")
    frames = [separator()]
    for g in range(4):
        for held in (False, True):
            if g == 0:
                f = keycap(held, arrows_cap)
            elif g == 1:
                f = keycap(held, cap_letter("Y"))
            else:
                f = keycap(held, cap_letter("X" if g == 2 else "Z"))
            frames.append(f)
    return frames


def blank_caps():
    """A key with nothing printed on it, up and held: the guide stretches its
    middle column to fit the name of a key the player has bound."""
    return [keycap(False), keycap(True)]


# Capitals, figures and the marks key names use, printed on a key the
# player has bound (3 x 5, M and W 5 wide), in the outline colour.
CAP_GLYPHS = {
    "A": [".k.", "k.k", "kkk", "k.k", "k.k"], "B": ["kk.", "k.k", "kk.", "k.k", "kk."],
    "C": [".kk", "k..", "k..", "k..", ".kk"], "D": ["kk.", "k.k", "k.k", "k.k", "kk."],
    "E": ["kkk", "k..", "kk.", "k..", "kkk"], "F": ["kkk", "k..", "kk.", "k..", "k.."],
    "G": [".kk", "k..", "k.k", "k.k", ".kk"], "H": ["k.k", "k.k", "kkk", "k.k", "k.k"],
    "I": ["kkk", ".k.", ".k.", ".k.", "kkk"], "J": ["..k", "..k", "..k", "k.k", ".k."],
    "K": ["k.k", "k.k", "kk.", "k.k", "k.k"], "L": ["k..", "k..", "k..", "k..", "kkk"],
    "M": ["k...k", "kk.kk", "k.k.k", "k...k", "k...k"],
    "N": ["k..k", "kk.k", "k.kk", "k..k", "k..k"],
    "O": [".k.", "k.k", "k.k", "k.k", ".k."], "P": ["kk.", "k.k", "kk.", "k..", "k.."],
    "Q": [".k.", "k.k", "k.k", "kk.", ".kk"], "R": ["kk.", "k.k", "kk.", "k.k", "k.k"],
    "S": [".kk", "k..", ".k.", "..k", "kk."], "T": ["kkk", ".k.", ".k.", ".k.", ".k."],
    "U": ["k.k", "k.k", "k.k", "k.k", "kkk"], "V": ["k.k", "k.k", "k.k", "k.k", ".k."],
    "W": ["k...k", "k...k", "k.k.k", "kk.kk", "k...k"],
    "X": ["k.k", "k.k", ".k.", "k.k", "k.k"], "Y": ["k.k", "k.k", ".k.", ".k.", ".k."],
    "Z": ["kkk", "..k", ".k.", "k..", "kkk"],
    "0": ["kkk", "k.k", "k.k", "k.k", "kkk"], "1": [".k.", "kk.", ".k.", ".k.", "kkk"],
    "2": ["kk.", "..k", ".k.", "k..", "kkk"], "3": ["kk.", "..k", ".k.", "..k", "kk."],
    "4": ["k.k", "k.k", "kkk", "..k", "..k"], "5": ["kkk", "k..", "kk.", "..k", "kk."],
    "6": [".kk", "k..", "kkk", "k.k", "kkk"], "7": ["kkk", "..k", ".k.", ".k.", ".k."],
    "8": ["kkk", "k.k", "kkk", "k.k", "kkk"], "9": ["kkk", "k.k", "kkk", "..k", "kk."],
    "/": ["..k", "..k", ".k.", "k..", "k.."], "\\": ["k..", "k..", ".k.", "..k", "..k"],
    "-": ["...", "...", "kkk", "...", "..."], "+": ["...", ".k.", "kkk", ".k.", "..."],
    "*": ["...", "k.k", ".k.", "k.k", "..."], "=": ["...", "kkk", "...", "kkk", "..."],
    ".": ["...", "...", "...", "...", ".k."], ",": ["...", "...", "...", ".k.", "k.."],
    ";": ["...", ".k.", "...", ".k.", "k.."], "'": [".k.", ".k.", "...", "...", "..."],
    "`": ["k..", ".k.", "...", "...", "..."], "[": ["kk.", "k..", "k..", "k..", "kk."],
    "]": [".kk", "..k", "..k", "..k", ".kk"],
}
CAP_CHARS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/\\-+*=.,;'`[]"  # the game spaces words


def cap_font():
    frames = []
    for ch in CAP_CHARS:
        img = A.canvas(5, 5)
        for j, row in enumerate(CAP_GLYPHS[ch]):
            for i, p in enumerate(row):
                if p != ".":
                    A.put(img, i, j, "k")
        frames.append(img)
    return frames


def dpad(held):
    img = A.canvas(GW, GH)
    body = "4" if held else "5"
    A.rect(img, 5, 1, 8, 11, body)
    A.rect(img, 1, 4, 12, 7, body)
    A.put(img, 6, 5, "2")
    A.put(img, 7, 6, "2")
    if not held:
        A.hline(img, 5, 8, 1, "6")
        A.hline(img, 1, 4, 4, "6")
        A.hline(img, 9, 12, 4, "6")
    return A.outline(img)


def face_button(ch, colour, shade, held):
    img = A.canvas(GW, GH)
    A.disc(img, 6.5, 6, 5.6, shade if held else colour)
    if not held:
        A.disc(img, 6.5, 7, 4.5, colour)
        A.put(img, 4, 2, "W")
        A.put(img, 3, 3, "W")
    img = A.outline(img)
    letter(img, ch, 5, 4 if not held else 5, "W" if not held else "b")
    return img


def pad_glyphs():
    """A common pad: the d-pad, B (east, red) backs out, A (south, green)
    accepts; glyph 1 is Y, which no menu names."""
    frames = [separator()]
    looks = [None, ("Y", "z", "N"), ("B", "R", "r"), ("A", "G", "g")]
    for g in range(4):
        for held in (False, True):
            if g == 0:
                frames.append(dpad(held))
            else:
                ch, c, s = looks[g]
                frames.append(face_button(ch, c, s, held))
    return frames


def console_button(ch, pos, held):
    """The console's four face buttons as a diamond, the one meant lit, its
    letter beside it."""
    img = A.canvas(GW, GH)
    spots = {"top": (4, 1), "right": (7, 4), "bottom": (4, 7), "left": (1, 4)}
    for name, (x, y) in spots.items():
        lit = name == pos
        A.rect(img, x, y, x + 2, y + 2, ("6" if held else "W") if lit else "3")
    img = A.outline(img)
    letter(img, ch, 11, 4, "b" if not held else "s")
    return img


def console_glyphs():
    """The console's pad: the d-pad; A is the east button and confirms,
    B the south one and backs out; glyph 1 is X (top)."""
    frames = [separator()]
    for g in range(4):
        for held in (False, True):
            if g == 0:
                frames.append(dpad(held))
            elif g == 1:
                frames.append(console_button("X", "top", held))
            elif g == 2:
                frames.append(console_button("A", "right", held))
            else:
                frames.append(console_button("B", "bottom", held))
    return frames


def line8():
    img = A.canvas(8, 1)
    A.hline(img, 0, 7, 0, "W")
    return img


def build():
    g = "ui"
    A.write("sprUIButton", button_frames(), (0, 0), (0, 0, 31, 31), group=g,
            use="button panel, nine-slice (cut at 12 and 20): 0 stone, 1 violet, 2 wine")
    A.write("sprUIButtonHover", hover_frames(), (0, 0), (0, 0, 31, 31), group=g,
            use="hover glow over a button, drawn additively, one per button frame")
    A.write("sprWindowPanel", [window_panel()], (0, 0), (0, 0, 31, 31), group=g,
            use="dialog window, nine-slice (the pause screen's panel)")
    A.write("sprUIIngameIcons", ingame_icons(), (8, 8), (0, 0, 15, 15), group=g,
            use="in-game icons, white, origin in the middle: 0 resume, 1 retry, 2 exit, "
            "3 settings, 4 select stage, 5 language, 6 tutorial, 7 leaderboard, 8 music on, "
            "9 music off, 10 story mode, 11 Challenge mode, 12 screen, 13 pause")
    A.write("sprUIInputGuide", keyboard_glyphs(), (0, 6), (0, 0, GW - 1, GH - 1), group=g,
            use="input guide, keyboard: 0 separator, 2g+1 glyph g (0 arrows, 2 X, 3 Z), "
                "2g+2 held")
    A.write("sprUIInputGuideCap", blank_caps(), (0, 6), (0, 0, GW - 1, GH - 1), group=g,
            use="input guide: a blank key (0 up, 1 held), stretched at its middle column "
                "to the name of a key or button the player has bound")
    A.write("sprFontKeycap", cap_font(), (0, 0), (0, 0, 4, 4), group=g,
            use="the letters printed on a bound key in the input guide, one frame a "
                "character: " + CAP_CHARS)
    A.write("sprUIInputGuidePad", pad_glyphs(), (0, 6), (0, 0, GW - 1, GH - 1), group=g,
            use="input guide, pad: 0 separator, 2g+1 glyph g (0 d-pad, 2 B, 3 A), 2g+2 held")
    A.write("sprUIInputGuideConsole", console_glyphs(), (0, 6), (0, 0, GW - 1, GH - 1),
            group=g,
            use="input guide, console: 0 separator, 2g+1 glyph g (0 d-pad, 2 A east, "
                "3 B south), 2g+2 held")
    A.write("sprLine8", [line8()], (0, 0), (0, 0, 7, 0), group=g,
            use="8 x 1 white line, stretched by the shadowed lines")


if __name__ == "__main__":
    build()
