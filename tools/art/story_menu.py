"""The story screens' own pieces: the bin on a slot's delete button, the
wipe a deleted slot leaves, the stage-select corner marks and the divider of
the mode buttons.

sprUIDeleteIcon        the bin, white with a dark outline so the button's
                       tint greys it; origin in its middle.
sprDeleteEffect        the slot-sized wipe (176 x 46, the slot's panel): a
                       pale bar with slanted streaks. Holding delete fills the
                       slot with it from the left; the deleted slot's flash
                       draws it black (a fading shadow) and whole (a bar
                       snapping away to the right).
sprUIStageClear        a cleared floor's corner mark: a green tick.
sprUIStagePerfect      a perfect floor's corner mark: a gold star with a
                       magenta heart (the Perfect staff's gem).
sprButtonVerticalLine  the engraved rule between a mode's name and its
                       description, 32 px wide, stretched along the button.

    /usr/bin/python3 tools/art/story_menu.py
"""
import numpy as np

import zkart as A

# [SECTION] The bin

def delete_icon():
    """A lidded bin with fluted sides, 14 x 16. The lid's handle stands
    above it; the right-hand column and the lid's underside are one step
    darker, so the bin reads as lit from the upper left like the panels."""
    rows = [
        ".....kkkk.....",
        "....kW77Wk....",
        ".kkkkkkkkkkkk.",
        "kWWWWWWWWWWW7k",
        "k777777777777k",
        ".kkkkkkkkkkkk.",
        "..kWWWWWWW7k..",
        "..kW6W6W6W7k..",
        "..kW6W6W6W7k..",
        "..kW6W6W6W7k..",
        "..kW6W6W6W7k..",
        "..kW6W6W6W7k..",
        "..kW6W6W6W7k..",
        "..kWWWWWWW7k..",
        "..k7777777kk..",
        "...kkkkkkkk...",
    ]
    return A.from_map(rows, 14, 16)


# [SECTION] The wipe

SLOT_W, SLOT_H = 176, 46


def delete_effect():
    """A bar the size of a slot with the panels' rounded corners: white,
    streaked with slanted moonlit bands that lean forward like the motion of
    the wipe, a cold blue lip along the foot."""
    img = A.canvas(SLOT_W, SLOT_H)
    A.rect(img, 1, 1, SLOT_W - 2, SLOT_H - 2, "W")
    A.hline(img, 1, SLOT_W - 2, 0, "W")
    A.hline(img, 1, SLOT_W - 2, SLOT_H - 1, "L")
    A.vline(img, 0, 1, SLOT_H - 2, "W")
    A.vline(img, SLOT_W - 1, 1, SLOT_H - 2, "L")
    # slanted streaks: 3 px wide, 12 px apart, leaning right
    for y in range(2, SLOT_H - 2):
        for x in range(2, SLOT_W - 2):
            if (x - y // 2) % 12 in (0, 1, 2):
                img[y, x] = A.rgba("L")
            elif (x - y // 2) % 12 == 3:
                img[y, x] = A.rgba("7")
    A.hline(img, 2, SLOT_W - 3, SLOT_H - 2, "7")
    A.hline(img, 2, SLOT_W - 3, 1, "W")
    return img


# [SECTION] The corner marks

def clear_mark():
    """9 x 9: a green tick, outlined."""
    rows = [
        ".......kk",
        "......kGk",
        ".....kGhk",
        "kk..kGhk.",
        "kGkkGhk..",
        "khGGhk...",
        ".khhk....",
        "..kk.....",
        ".........",
    ]
    return A.from_map(rows, 9, 9)


def perfect_mark():
    """9 x 9: a five-pointed gold star with a magenta heart, lit from the
    upper left, outlined."""
    rows = [
        ".........",
        "....Z....",
        "...ZZz...",
        ".ZZZfzzn.",
        "..zzzzn..",
        "..zzznn..",
        ".zzn.nzn.",
        ".zn...nn.",
        ".........",
    ]
    return A.outline(A.from_map(rows, 9, 9))


# [SECTION] The divider

def divider():
    """32 x 2: a lit groove, dark below light, the two ends a shade darker
    so the stretched rule fades off at both tips."""
    img = A.canvas(32, 2)
    A.hline(img, 0, 31, 0, "5")
    A.hline(img, 2, 29, 0, "7")
    A.hline(img, 0, 31, 1, "1")
    A.hline(img, 2, 29, 1, "2")
    return img


def build():
    g = "story menu"
    A.write("sprUIDeleteIcon", [delete_icon()], (7, 8), None, group=g,
            use="a slot's delete button: the bin, white, tinted by the button; origin in its middle")
    A.write("sprDeleteEffect", [delete_effect()], (0, 0), (0, 0, SLOT_W - 1, SLOT_H - 1),
            group=g,
            use="the slot-sized wipe: fills the slot while delete is held, and the deleted "
                "slot's flash draws it black and snaps it away")
    A.write("sprUIStageClear", [clear_mark()], (5, 5), None, group=g,
            use="stage select: a cleared floor's corner mark (green tick), its origin at the "
                "button's x + 7, y + 7")
    A.write("sprUIStagePerfect", [perfect_mark()], (5, 5), None, group=g,
            use="stage select: a perfect floor's corner mark (gold star, magenta heart)")
    A.write("sprButtonVerticalLine", [divider()], (16, 1), (0, 0, 31, 1), group=g,
            use="the rule between a mode's name and its description; 32 px, stretched")


if __name__ == "__main__":
    build()
