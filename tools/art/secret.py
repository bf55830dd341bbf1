"""The secret's cracked stones: the blocks that seal the hidden passage to the
secret floor's key. They stand in a room's wall as ordinary solids that draw
themselves (the tile layer paints only plain walls), so when the secret
trigger removes them the back wall shows where they stood.

    /usr/bin/python3 tools/art/secret.py

Two frames that stack: frame 0's crack leaves its bottom edge where frame 1's
enters at the top, so a passage two cells high reads as one split stone. A
violet light leaks through the crack: the rift behind the wall.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import zkart as A  # noqa: E402

C = 20
G = "gimmicks"

# The crack's path, one x per row from top to bottom, for frame 0; frame 1
# runs from frame 0's last x back to its first.
CRACK = [9, 9, 10, 10, 11, 11, 10, 10, 9, 9, 10, 11, 12, 12, 11, 11, 12, 12, 11, 11]


def stone(crack):
    img = A.canvas(C, C)
    # two courses of masonry, offset by half a block
    A.rect(img, 0, 0, C - 1, C - 1, "3")
    for y0, y1, joints in ((1, 8, (6, 15)), (10, 18, (2, 11))):
        A.rect(img, 1, y0, C - 2, y1, "3")
        A.hline(img, 1, C - 2, y0, "4")  # the lit top of each course
        for jx in joints:
            A.vline(img, jx, y0, y1, "2")
            A.vline(img, jx + 1, y0 + 1, y1, "4")
    A.hline(img, 1, C - 2, 9, "2")  # the mortar between the courses
    A.hline(img, 1, C - 2, C - 2, "2")
    # worn pits in the face
    for x, y in ((3, 4), (13, 6), (7, 14), (16, 13), (4, 16)):
        A.put(img, x, y, "2")
    # the crack: dark, with the rift's violet light leaking along it
    for y, x in enumerate(crack):
        A.put(img, x, y, "k")
        A.put(img, x + 1, y, "v" if y % 3 else "V")
        if y % 4 == 1:
            A.put(img, x - 1, y, "q")
    # a hairline branching off the crack
    for i in range(4):
        A.put(img, crack[6] - 1 - i, 6 + (i + 1) // 2, "2")
    # the block's own rim: it is set into the wall, not part of its tiles
    A.rect(img, 0, 0, C - 1, 0, "k")
    A.rect(img, 0, C - 1, C - 1, C - 1, "k")
    A.rect(img, 0, 0, 0, C - 1, "k")
    A.rect(img, C - 1, 0, C - 1, C - 1, "k")
    for y in (0, C - 1):
        A.put(img, crack[y], y, "p")
    return img


def build():
    A.write("sprSecretWall", [stone(CRACK), stone(list(reversed(CRACK)))], (0, 0),
            (0, 0, 19, 19), group=G,
            use="cracked stone sealing the secret passage: 0 upper, 1 lower (they stack); "
                "violet rift light leaks through the crack; the secret trigger removes it")


if __name__ == "__main__":
    build()
