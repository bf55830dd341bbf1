"""The Daily run's icon on the Challenge menu.

    /usr/bin/python3 tools/art/daily_icon.py

sprUIDailyIcon  a calendar leaf with its two rings and the day's star, white
                with a dark outline like the other menu icons (the buttons'
                tint greys the face and leaves the outline)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import zkart as A  # noqa: E402

DAILY = [
    "................",
    "...W......W.....",
    "..WWW....WWW....",
    ".WWWWWWWWWWWWW..",
    ".WWWWWWWWWWWWW..",
    ".W...........W..",
    ".W.....W.....W..",
    ".W.....W.....W..",
    ".W...WWWWW...W..",
    ".W....WWW....W..",
    ".W....W.W....W..",
    ".W...........W..",
    ".W...........W..",
    ".WWWWWWWWWWWWW..",
    "................",
    "................",
]


def main():
    icon = A.outline(A.from_map(DAILY, 16, 16))
    A.write("sprUIDailyIcon", [icon], (8, 8), (0, 0, 15, 15), group="challenge",
            use="the Daily run's icon on the Challenge menu: a calendar leaf with the day's star, "
                "white, origin in the middle")


if __name__ == "__main__":
    main()
