#!/usr/bin/env python3
"""Writes a placeholder layout for every play room of the room order that has
no room file yet, so the whole order can be walked before the real rooms are
built. Never overwrites an existing file.

    python3 tools/rooms/make_placeholders.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOMS = os.path.join(HERE, "..", "..", "assets", "rooms")

# Rooms that are screens, not play rooms: they need no layout.
SCREENS = {"rmInit", "rmStartup", "rmLogo", "rmMenu", "rmEnding", "rmStaffRoll", "rmCutscene"}

GRID = [
    "###############",
    "#.............#",
    "#.............#",
    "#.............#",
    "#.............#",
    "#.....---.....#",
    "#.............#",
    "#.............#",
    "#.............#",
    "#..---...---..#",
    "#.............#",
    "#.............#",
    "#.............#",
    "#.....---.....#",
    "#.............#",
    "#.............#",
    "#.............#",
    "###############",
]


def main():
    with open(os.path.join(ROOMS, "order.txt"), encoding="utf-8") as f:
        names = [l.strip() for l in f if l.strip() and not l.startswith("#")]
    made = 0
    for name in names:
        if name in SCREENS:
            continue
        path = os.path.join(ROOMS, name + ".room")
        if os.path.exists(path):
            continue
        with open(path, "w", encoding="utf-8") as f:
            f.write("# Placeholder layout: a walled box with three tiers of one-way floors.\n")
            f.write("placeholder = 1\n")
            f.write("tileset = 1\n\n[terrain]\n")
            for row in GRID:
                f.write(row + "\n")
            f.write("\n[entities]\n")
        made += 1
    print(f"wrote {made} placeholder rooms", file=sys.stderr)


if __name__ == "__main__":
    main()
