"""The Challenge menu's and the achievements' pictures.

    /usr/bin/python3 tools/art/challenge_menu.py

sprWindowTitleCursor  the page arrows beside a window's title (0 left, 1 right)
sprWindowFrame        the window panel's rim alone, drawn over a list's rows
sprAchievementToast   the card an unlocked achievement shows on
sprAchievementIcons   the 15 achievements' icons, on medallions of their tier
"""
import os
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(__file__))
import zkart as A  # noqa: E402

G = "challenge"


def title_cursor():
    # A gold chevron with a darker inner step, pointing left; the right one
    # is its mirror.
    left = A.from_map([
        "....zk",
        "...zZk",
        "..zZNk",
        ".zZNk.",
        "zZNk..",
        ".zZNk.",
        "..zZNk",
        "...zZk",
        "....zk",
    ])
    left = A.outline(left)
    pad = A.canvas(9, 11)
    A.paste(pad, left, 1, 0)
    return [pad, pad[:, ::-1].copy()]


def window_frame():
    panel = np.array(Image.open(os.path.join(A.SPRITES, "sprWindowPanel.png")).convert("RGBA"))
    out = panel.copy()
    ground = np.all(panel[:, :, :3] == panel[16, 16, :3], axis=2)
    inner = np.zeros(ground.shape, dtype=bool)
    inner[4:28, 4:28] = True
    out[ground & inner] = 0
    return out


def toast_card(w=168, h=36):
    img = A.canvas(w, h)
    A.rect(img, 1, 0, w - 2, h - 1, "k")
    A.rect(img, 0, 1, w - 1, h - 2, "k")
    A.rect(img, 1, 1, w - 2, h - 2, "N")   # gold rim
    A.rect(img, 2, 2, w - 3, h - 3, "n")
    A.rect(img, 3, 3, w - 4, h - 4, "p")   # violet ground
    A.hline(img, 3, w - 4, 3, "q")         # a lit top edge
    A.hline(img, 2, w - 3, 1, "z")
    # the icon's seat
    A.rect(img, 5, 5, 30, 30, "k")
    A.rect(img, 6, 6, 29, 29, "1")
    # a thin gold rule between the heading and the name
    A.hline(img, 35, w - 8, 18, "n")
    # gilt studs in the corners, as on the window panel
    for cx, cy in ((3, 3), (w - 4, 3), (3, h - 4), (w - 4, h - 4)):
        A.put(img, cx, cy, "Z")
    return img


# [SECTION] The icons

TIER = {  # rim, rim light, ground
    "bronze": ("O", "w", "2"),
    "silver": ("4", "6", "2"),
    "gold": ("N", "z", "2"),
}


def medallion(tier):
    rim, light, ground = TIER[tier]
    img = A.canvas(24, 24)
    A.disc(img, 11.5, 11.5, 11.6, "k")
    A.disc(img, 11.5, 11.5, 10.6, rim)
    # the rim catches the light on its upper left
    yy, xx = np.mgrid[0:24, 0:24]
    d = np.sqrt((xx - 11.5) ** 2 + (yy - 11.5) ** 2)
    lit = (d > 8.6) & (d <= 10.6) & ((xx - 11.5) + (yy - 11.5) < -4)
    img[lit] = A.rgba(light)
    A.disc(img, 11.5, 11.5, 8.6, "k")
    A.disc(img, 11.5, 11.5, 7.6, ground)
    shade = (d <= 7.6) & ((xx - 11.5) + (yy - 11.5) > 5)
    img[shade] = A.rgba("1")
    return img


def motif(rows):
    return A.outline(A.from_map(rows))


SIGN = [
    "oooooooooo",
    "owwwwwwwwo",
    "owbbbbbbwo",
    "owwwwwwwwo",
    "owbbbbwwwo",
    "owwwwwwwwo",
    "oooooooooo",
    "....Oo....",
    "....Oo....",
    "....Oo....",
]
BOOK = [
    "ooooo.ooooo",
    "obbbbobbbbo",
    "obddbobddbo",
    "obbbbobbbbo",
    "obddbobddbo",
    "obbbbobbbbo",
    "obddbobbbbo",
    "obbbbobbbbo",
    "ooooooooooo",
    ".rrrrrrrrr.",
]
DROP = [
    "....L....",
    "....l....",
    "...llL...",
    "..llllL..",
    ".lCllllL.",
    ".CCllllL.",
    "cCCCllll.",
    "cCCCCCll.",
    ".cCCCCC..",
    "..ccccc..",
]
FOUNTAIN = [
    "....L....",
    "...lLl...",
    "..l.L.l..",
    ".l..L..l.",
    "....s....",
    "sssssssss",
    "dsbbbbbsd",
    ".ddsssdd.",
    "...dsd...",
    "..ddddd..",
]
CORE = [
    "...kkkk...",
    "..kGGGGk..",
    ".kGhHhGGk.",
    "kGhHHhGGgk",
    "kGhhhGGGgk",
    "kGGGGGGggk",
    "kGGGGGgggk",
    ".kgGGgggk.",
    "..kggggk..",
    "...kkkk...",
]
HEART = [
    ".RRR.RRR.",
    "RFFRRRRRR",
    "RFRRRRRRr",
    "RRRRRRRRr",
    ".RRRRRRr.",
    "..RRRRr..",
    "...RRr...",
    "....r....",
]
CRACKED = [
    "ssssssssss",
    "sbbbbkbbbs",
    "sbbbkbbbbs",
    "sbbbbkbbbs",
    ".sbbkbbbs.",
    ".sbbbkbbs.",
    "..sbkbbs..",
    "...sbbs...",
    "....ss....",
]
HAT = [
    "......vV..",
    ".....vvV..",
    "....vvvk..",
    "...vvvv...",
    "...vVvv...",
    "..vvVvvv..",
    "..zzzzzz..",
    ".vvvvvvvv.",
    "vvvvvvvvvv",
]
STAR = [
    "....Z....",
    "....Z....",
    "...ZyZ...",
    "ZZZZyZZZZ",
    ".ZyyyyyZ.",
    "..ZyyyZ..",
    "..ZyZyZ..",
    ".ZZ...ZZ.",
    ".Z.....Z.",
]
CROWN = [
    "Z...Z...Z",
    "ZZ.ZZZ.ZZ",
    "ZzZZzZZzZ",
    "ZzzzzzzzZ",
    "ZzRzzzLzZ",
    "ZzzzzzzzZ",
    "NNNNNNNNN",
]


def icon(tier, rows, badge=None, dx=0, dy=0):
    img = medallion(tier)
    m = motif(rows)
    h, w = m.shape[:2]
    A.paste(img, m, 12 - (w + 1) // 2 + dx, 12 - (h + 1) // 2 + dy)
    if badge is not None:
        A.paste(img, badge, 24 - badge.shape[1], 24 - badge.shape[0])
    return img


def count_badge(n):
    # A small plate with one to three pips: how far up its series it is.
    w = 2 + 3 * n
    b = A.canvas(w + 2, 6)
    A.rect(b, 0, 0, w + 1, 5, "k")
    A.rect(b, 1, 1, w, 4, "3")
    for i in range(n):
        A.rect(b, 2 + 3 * i, 2, 3 + 3 * i, 3, "Z")
    return b


def icons():
    one, two, three = count_badge(1), count_badge(2), count_badge(3)
    return [
        icon("bronze", SIGN),                  # 1 a sign read
        icon("gold", BOOK),                    # 2 twenty signs
        icon("bronze", DROP),                  # 3 a fountain
        icon("silver", FOUNTAIN),              # 4 five floors' fountains
        icon("bronze", CORE, one),             # 5 50 cores
        icon("silver", CORE, two),             # 6 250 cores
        icon("gold", CORE, three),             # 7 1000 cores
        icon("bronze", HEART, one, dy=1),      # 8 5 hit points
        icon("silver", HEART, two, dy=1),      # 9 25
        icon("gold", HEART, three, dy=1),      # 10 125
        icon("silver", CRACKED),               # 11 a clear after four hits
        icon("gold", HAT),                     # 12 the final boss
        icon("bronze", STAR),                  # 13 a perfect clear
        icon("silver", STAR, two),             # 14 five perfect floors
        icon("gold", CROWN),                   # 15 all thirteen
    ]


def build():
    A.write("sprWindowTitleCursor", title_cursor(), (4, 5), group=G,
            use="page arrows beside a window's title: 0 left, 1 right (origin in the middle)")
    A.write("sprWindowFrame", [window_frame()], (0, 0), (0, 0, 31, 31), group=G,
            use="the window panel's rim alone, nine-slice, drawn over the leaderboard's rows")
    A.write("sprAchievementToast", [toast_card()], (0, 0), group=G,
            use="the card an unlocked achievement shows on (desktop), icon seat at 6, 6")
    A.write("sprAchievementIcons", icons(), (0, 0), (0, 0, 23, 23), group=G,
            use="achievement icons, frame n - 1 for achievement n: signs, fountains, cores, "
                "hit points, clear after hits, final boss, perfect floors")


if __name__ == "__main__":
    build()
