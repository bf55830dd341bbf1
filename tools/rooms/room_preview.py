#!/usr/bin/env python3
"""Prints a room layout with its placed entities drawn into the grid.

    python3 tools/rooms/room_preview.py assets/rooms/rm1FStage03.room [--full]

Each entity is drawn at the cell of its reference point: the hero by his feet
(the cell he stands in), the door by the cell right of its centre line, every
other kind by its top-left corner. Without --full the solid outer wall the
camera needs around the play area is trimmed to one cell. Entities that share
a cell show the last one listed.
"""
import sys

MARKS = {
    'objPlayer': 'P', 'objCore': 'C', 'objBlueCore': 'B', 'objYellowCore': 'Y',
    'objRedCore': 'R', 'objEn0': 'E', 'objDoor': 'D', 'objSign': 'S',
}


def read_room(path):
    section, terrain, entities = None, [], []
    for raw in open(path, encoding='utf-8'):
        line = raw.rstrip('\n')
        if line.startswith('[') and line.rstrip().endswith(']'):
            section = line.strip()[1:-1]
            continue
        if section == 'terrain':
            if line.startswith(';') or not line.strip():
                continue
            if line.startswith('|') and line.endswith('|'):
                line = line[1:-1]
            terrain.append(list(line))
        elif section == 'entities':
            body = line.split('#', 1)[0].split()
            if len(body) >= 3:
                entities.append((body[0], float(body[1]), float(body[2]), ' '.join(body[3:])))
    return terrain, entities


def main(argv):
    paths = [a for a in argv[1:] if not a.startswith('--')]
    if not paths:
        print(__doc__.strip())
        return 2
    full = '--full' in argv
    terrain, entities = read_room(paths[0])
    width = max((len(r) for r in terrain), default=0)
    grid = [r + ['.'] * (width - len(r)) for r in terrain]
    for kind, x, y, settings in entities:
        col, row = int(x // 20), int(y // 20)
        if kind == 'objPlayer':
            row = int((y - 1) // 20)
        mark = MARKS.get(kind, '?')
        if 'hspeed' in settings or 'vspeed' in settings:
            mark = mark.lower()  # a moving entity
        if 0 <= row < len(grid) and 0 <= col < width:
            grid[row][col] = mark
    if not full:
        open_rows = [i for i, r in enumerate(grid) if any(c != '#' for c in r)]
        open_cols = [j for j in range(width) if any(r[j] != '#' for r in grid)]
        if open_rows and open_cols:
            top, bottom = max(open_rows[0] - 1, 0), min(open_rows[-1] + 1, len(grid) - 1)
            left, right = max(open_cols[0] - 1, 0), min(open_cols[-1] + 1, width - 1)
            grid = [r[left:right + 1] for r in grid[top:bottom + 1]]
    for r in grid:
        print(''.join(r))
    print('P hero  C core  B/Y/R blue/yellow/red core  E enemy  D door  lower case: moving')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
