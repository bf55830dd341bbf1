"""HUD marks: hearts, the room strip and the door guide arrow.

The room-strip marks and the arrow are drawn tinted by the HUD (grey blue,
white, or the arrow's dark-blue shadow), so they are white shapes; only the
hearts carry their own colours.
"""
import math

import numpy as np

import zkart as A

# Hearts are 18 x 13. Frame 0 the empty socket, 1 the full heart laid over
# it, 2 the healing charge (drawn from the bottom up, a row per step), 3 the
# white flash of a heart just gained.
HEART_SHAPE = [
    "..XXXX....XXXX....",
    ".XXXXXX..XXXXXX...",
    "XXXXXXXXXXXXXXXX..",
    "XXXXXXXXXXXXXXXX..",
    "XXXXXXXXXXXXXXXX..",
    "XXXXXXXXXXXXXXXX..",
    ".XXXXXXXXXXXXXX...",
    "..XXXXXXXXXXXX....",
    "...XXXXXXXXXX.....",
    "....XXXXXXXX......",
    ".....XXXXXX.......",
    "......XXXX........",
    ".......XX.........",
]


def heart_mask():
    m = np.zeros((13, 18), dtype=bool)
    for y, row in enumerate(HEART_SHAPE):
        for x, ch in enumerate(row):
            m[y, x] = ch == "X"
    return m


def inner(m):
    """The shape less its outer ring of pixels."""
    i = m.copy()
    i[1:, :] &= m[:-1, :]
    i[:-1, :] &= m[1:, :]
    i[:, 1:] &= m[:, :-1]
    i[:, :-1] &= m[:, 1:]
    return i


def heart_frames():
    m = heart_mask()
    core = inner(m)
    empty = A.canvas(18, 13)
    empty[m] = A.rgba("k")
    empty[core] = A.rgba("2")
    # a faint rim inside the socket so an empty heart still reads as a heart
    rim = core & ~inner(core)
    empty[rim] = A.rgba("3")

    full = A.canvas(18, 13)
    full[core] = A.rgba("R")
    sh = core & ~inner(core)
    lower = np.zeros_like(core)
    lower[7:, :] = True
    right = np.zeros_like(core)
    right[:, 10:] = True
    full[core & (lower | right) & ~inner(inner(core))] = A.rgba("r")
    full[core & lower & right] = A.rgba("r")
    # the shine on the left lobe
    for (x, y) in [(3, 2), (4, 2), (2, 3), (2, 4), (3, 3)]:
        A.put(full, x, y, "F")
    A.put(full, 11, 2, "F")
    A.put(full, 3, 2, "W")

    charge = A.canvas(18, 13)
    charge[core] = A.rgba("G")
    charge[core & right] = A.rgba("g")
    for y in range(13):
        for x in range(18):
            if core[y, x] and (x + y) % 4 == 0 and not right[y, x]:
                A.put(charge, x, y, "h")
    for (x, y) in [(3, 2), (4, 2), (2, 3)]:
        A.put(charge, x, y, "H")

    flash = A.canvas(18, 13)
    flash[core] = A.rgba("W")
    return [empty, full, charge, flash]


def room_marks():
    """9 x 9 frames; origin (3, 4) puts the mark's middle one pixel right of x.
    White with a dark outline: the HUD's tint colours the white and leaves the
    outline dark, so a mark reads over bright and dark walls alike."""
    plain = A.canvas(9, 9)
    # a small lozenge: one room
    for y in range(9):
        for x in range(9):
            if abs(x - 4) + abs(y - 4) <= 3:
                A.put(plain, x, y, "W")
    # a horned skull: the boss room
    skull = [
        ".........",
        ".W.....W.",
        "..WWWWW..",
        ".WWWWWWW.",
        ".W..W..W.",
        ".WWWWWWW.",
        "..W.W.W..",
        "..WWWWW..",
        ".........",
    ]
    boss = A.from_map(skull, 9, 9)
    return [A.outline(plain), A.outline(boss)]


def room_line():
    img = A.canvas(3, 1)
    A.hline(img, 0, 2, 0, "W")
    return img


def door_guide():
    """The arrow over the open door, pointing down; drawn at half scale."""
    s = 24
    img = A.canvas(s, s)
    for y in range(s):
        for x in range(s):
            cx = x + 0.5 - 12
            # shaft
            if abs(cx) <= 3 and 2 <= y <= 11:
                A.put(img, x, y, "W")
            # head: a wide chevron
            if 11 <= y <= 21 and abs(cx) <= (21 - y) * 0.95 + 0.5:
                A.put(img, x, y, "W")
    return img


def build():
    g = "hud"
    A.write("sprUIHeart", heart_frames(), (0, 0), (0, 0, 17, 12), group=g,
            use="HUD heart: 0 empty, 1 full, 2 healing charge (drawn bottom-up), 3 flash")
    A.write("sprUIRoomInfo", room_marks(), (3, 4), (0, 0, 8, 8), group=g,
            use="room strip mark, tinted by the HUD: 0 a room, 1 the boss room")
    A.write("sprUIRoomInfoLine", [room_line()], (0, 0), (0, 0, 2, 0), group=g,
            use="the dash between two room marks (drawn at mark x + 6)")
    A.write("sprDoorGuide", [door_guide()], (12, 12), (0, 0, 23, 23), group=g,
            use="door guide arrow, points down; drawn at half scale, tinted")


if __name__ == "__main__":
    build()
