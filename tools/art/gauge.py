"""The boss gauge, sprUIBossGauge: five 8 x 18 frames, origin 0 0.

The game draws frame 0 (left cap) at the bar's left x, frame 1 (body)
stretched over the width, frame 2 (right cap) just past the right end, then
frame 4 (the white trail) and frame 3 (the fill) from the left x, stretched to
their lengths, and the boss's name in white over the fill 7 px down. So the
fill and the trail are flat columns (any column stretched reads the same) and
keep to the groove rows 3..14; the frame around them is in the caps and the
body. The fill is wine, dark at the bottom where the name sits, so white
letters read on it.
"""
import zkart as A

W, H = 8, 18
GROOVE_TOP, GROOVE_BOTTOM = 3, 14


def body():
    img = A.canvas(W, H)
    A.hline(img, 0, W - 1, 0, "k")
    A.hline(img, 0, W - 1, 1, "5")
    A.hline(img, 0, W - 1, 2, "3")
    A.rect(img, 0, GROOVE_TOP, W - 1, GROOVE_BOTTOM, "1")
    A.hline(img, 0, W - 1, GROOVE_TOP, "k")
    A.hline(img, 0, W - 1, 15, "4")
    A.hline(img, 0, W - 1, 16, "2")
    A.hline(img, 0, W - 1, 17, "k")
    return img


def left_cap():
    img = body()
    # a rounded stone end with a gold stud
    for y in range(H):
        for x in range(W):
            if x < 3 and (y < 3 - x or y > H - 4 + x):
                img[y, x] = 0
    A.vline(img, 0, 3, H - 4, "k")
    A.vline(img, 1, 2, H - 3, "4")
    A.put(img, 1, 2, "k")
    A.put(img, 1, H - 3, "k")
    A.put(img, 2, 1, "k")
    A.put(img, 2, H - 2, "k")
    A.vline(img, 2, 4, H - 5, "3")
    A.put(img, 2, 8, "z")
    A.put(img, 2, 9, "n")
    return img


def right_cap():
    return left_cap()[:, ::-1].copy()


def fill():
    img = A.canvas(W, H)
    A.hline(img, 0, W - 1, GROOVE_TOP + 1, "F")
    for y in range(GROOVE_TOP + 2, GROOVE_TOP + 4):
        A.hline(img, 0, W - 1, y, "R")
    for y in range(GROOVE_TOP + 4, GROOVE_BOTTOM):
        A.hline(img, 0, W - 1, y, "r")
    A.hline(img, 0, W - 1, GROOVE_BOTTOM, "x")
    return img


def trail():
    img = A.canvas(W, H)
    A.rect(img, 0, GROOVE_TOP + 1, W - 1, GROOVE_BOTTOM, "W")
    return img


def build():
    A.write("sprUIBossGauge", [left_cap(), body(), right_cap(), fill(), trail()], origin=(0, 0),
            bbox=(0, 0, W - 1, H - 1),
            use="boss gauge: 0 left cap, 1 body (stretched), 2 right cap, 3 fill, 4 white trail",
            group="hud")


if __name__ == "__main__":
    build()
