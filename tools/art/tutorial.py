"""The tutorial's steering hint: the glow that marks each touch zone and
the arrow button drawn in it.

sprTutorialKeyBorder is a 2 x 64 column, origin at its bottom-left, that the
hint stretches over half the view (about 72 x 4 times): a bright rim along
the zone's top, a faint wash below it that thickens toward the bottom of the
view. sprTutorialKeyButton is a 32 x 32 key cap, origin at its centre,
frame 0 pointing left and frame 1 right. Both are drawn additively and
tinted (white, or red while the direction is held), so they are pale greys
on nothing: black adds nothing.
"""
import numpy as np

import zkart as A


def border():
    img = A.canvas(2, 64)
    for y in range(64):
        if y == 0:
            letter, alpha = "W", 255
        elif y == 1:
            letter, alpha = "b", 200
        elif y == 2:
            letter, alpha = "6", 120
        else:
            # the wash: faint under the rim, a little stronger low down
            letter, alpha = "5", int(28 + 52 * ((y - 3) / 60.0) ** 1.5)
        for x in range(2):
            A.put(img, x, y, letter, alpha)
    return img


def button(right):
    img = A.canvas(32, 32)
    # the cap: a rounded square, lit from the top
    for y in range(2, 30):
        for x in range(2, 30):
            cx = min(max(x, 7), 24)
            cy = min(max(y, 7), 24)
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if d <= 5.5:
                edge = d > 4.5 or x in (2, 29) or y in (2, 29)
                A.put(img, x, y, "6" if edge else ("4" if y > 20 else "5"))
    A.hline(img, 8, 23, 3, "b")
    A.hline(img, 8, 23, 28, "3")
    # the arrow, pointing left; frame 1 mirrors it
    arrow = [
        "......WW....",
        ".....WWb....",
        "....WWb.....",
        "...WWbbbbbbb",
        "..WWWWWWWWWW",
        "..WWWWWWWWWW",
        "...WWbbbbbbb",
        "....WWb.....",
        ".....WWb....",
        "......WW....",
    ]
    A.paste(img, A.from_map(arrow), 9, 11)
    img = A.outline(img)
    if right:
        img = np.ascontiguousarray(img[:, ::-1])
    return img


def build():
    g = "tutorial"
    A.write("sprTutorialKeyBorder", [border()], (0, 64), (0, 0, 1, 63), group=g,
            use="tutorial steering hint: a touch zone's rim and wash, stretched over half the view")
    A.write("sprTutorialKeyButton", [button(False), button(True)], (16, 16), (0, 0, 31, 31),
            group=g, use="tutorial steering hint: the arrow key of a touch zone, 0 left, 1 right")


if __name__ == "__main__":
    build()
