#!/usr/bin/env python3
"""Draws a room's decoration into its layout and reports pieces that break the
dressing rules.

    python3 tools/rooms/check_decoration.py assets/rooms/rm1FStage03.room [...]

The grid shows terrain, then the entities' cells in upper case (P hero, C core,
D door, E enemy), then each decoration cell as a lower-case letter of its kind
(b banner, w window, t torch bracket, c chain, s cobweb, r skull and rubble,
h shield, k barrel, g portcullis; the letters of the later sets are listed
with their rules in LATER_SETS). Reports, one a line:

- a piece off the 20 px grid, on terrain, or on a cell another piece holds;
- a piece over the cells of a core, the door (with its arch), the hero's
  start or an enemy;
- the top of a two-cell piece without its lower frame one cell down;
- rubble or a barrel that does not stand on a wall or a one-way floor;
- a cobweb not tucked into a top-left corner, a chain not hanging from
  something;
- in the later sets, the same for their tall pieces, the pieces that stand
  on a floor and those that hang from a ceiling;
- a piece over an arrow slit of the castle entrance's back wall (the slit
  would show round its edges);
- a sprite that does not exist or a frame past its last.

The exit status is 1 when anything was reported.
"""
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), '..', '..'))
CELL = 20

# Frame meanings of the castle entrance decorations (sprDeco1).
DECO1 = {0: 'b', 1: 'b', 2: 'w', 3: 'w', 4: 't', 5: 'c', 6: 's', 7: 'r', 8: 'h', 9: 'k', 10: 'g', 11: 'g'}
TWO_CELL_TOPS = {0, 2, 10}  # the lower frame is the next one, one cell down
STANDS_ON_FLOOR = {7, 9}
SOLID = {'#', '-'}

# The observatory (sprDeco3) and the armory (sprDeco4): each frame's letter
# in the grid, the tops of two-cell pieces, the pieces that stand on a wall
# or a one-way floor, and those that hang from the terrain above them (or
# from a piece of the same frame, for the pieces that stack).
LATER_SETS = {
    # t telescope, a astrolabe, m armillary sphere, s star chart, o mosaic,
    # g globe, k atlases, y orrery, n moon, i dome rib
    'sprDeco3': dict(letters={0: 't', 1: 't', 2: 'a', 3: 'm', 4: 's', 5: 's', 6: 'o', 7: 'g',
                              8: 'k', 9: 'y', 10: 'n', 11: 'i'},
                     tops={0, 4}, stands={1, 3, 7, 8}, hangs={9: False, 11: True}),
    # r weapon rack, h round shield, x crossed halberds, s kite shield,
    # a armour stand, t torch bracket, k barrel of arrows, c cannonballs,
    # m helmet on a peg
    'sprDeco4': dict(letters={0: 'r', 1: 'r', 2: 'h', 3: 'x', 4: 'x', 5: 's', 6: 'a', 7: 'a',
                              8: 't', 9: 'k', 10: 'c', 11: 'm'},
                     tops={0, 3, 6}, stands={1, 7, 9, 10}, hangs={}),
    # c hanging cage, w warning plate, h chain and hook, s shackles, l caged
    # lamp, f feeding trough, p caution post, t torch bracket, v valve
    # wheel, n pen number, k keys
    'sprDeco6': dict(letters={0: 'c', 1: 'c', 2: 'w', 3: 'h', 4: 's', 5: 'l', 6: 'f', 7: 'p',
                              8: 't', 9: 'v', 10: 'n', 11: 'k'},
                     tops={0}, stands={6, 7}, hangs={0: False, 3: False}),
    # a alembic, f flasks, h herbs, c cabinet, u cauldron, b grimoires,
    # t torch bracket, p pipe, g glow jar, s scroll
    'sprDeco7': dict(letters={0: 'a', 1: 'a', 2: 'f', 3: 'h', 4: 'c', 5: 'c', 6: 'u', 7: 'b',
                              8: 't', 9: 'p', 10: 'g', 11: 's'},
                     tops={0, 4}, stands={1, 5, 6, 7}, hangs={}),
    # x crate, s grain sack, k barrel, h shelving, l lantern, r rope coil,
    # b small boxes, i inventory board, a stacked sacks, m broom and bucket,
    # p pulley hook
    'sprDeco5': dict(letters={0: 'x', 1: 's', 2: 'k', 3: 'h', 4: 'h', 5: 'l', 6: 'r', 7: 'b',
                              8: 'i', 9: 'a', 10: 'm', 11: 'p'},
                     tops={3}, stands={0, 1, 2, 4, 7, 9, 10}, hangs={5: False, 11: False}),
    # b bookshelf, l star lantern, c canopied bed, o arcane circle, x crystal
    # ball, p portrait, t torch sconce, k spellbooks, n star banner, v potions
    'sprDeco8': dict(letters={0: 'b', 1: 'b', 2: 'l', 3: 'c', 4: 'c', 5: 'o', 6: 'x', 7: 'p',
                              8: 't', 9: 'k', 10: 'n', 11: 'v'},
                     tops={0, 3}, stands={1, 4, 6, 9}, hangs={2: False, 10: True}),
    # g guard post, s wall searchlight, l hanging searchlight, w barred
    # window, a alarm bell, p warning plate, t torch bracket, x barrier,
    # i cell bars, o ball and chain
    'sprDeco9': dict(letters={0: 'g', 1: 'g', 2: 's', 3: 'l', 4: 'w', 5: 'w', 6: 'a', 7: 'p',
                              8: 't', 9: 'x', 10: 'i', 11: 'o'},
                     tops={0, 4}, stands={1, 9, 11}, hangs={3: False, 10: True}),
    # d cell door, c chain, e chain's end and shackle, s wall shackles,
    # t torch bracket, k slumped skeleton, u slop bucket, r rubble and skull,
    # w high window, i cell bars, m slime drain. The chain's end hangs from
    # the terrain or from the bottom of a chain (hangs_under).
    'sprDeco10': dict(letters={0: 'd', 1: 'd', 2: 'c', 3: 'e', 4: 's', 5: 't', 6: 'k', 7: 'u',
                               8: 'r', 9: 'w', 10: 'i', 11: 'm'},
                      tops={0}, stands={1, 6, 7, 8}, hangs={2: True, 3: False},
                      hangs_under={3: {2}}),
    # v vault door, o seal circle, c seal chain, l ward lantern, n no-entry
    # plate, k chained chest, b rune obelisk, t torch bracket, x caged
    # crystal, g chained grimoire, e warding eye
    'sprDeco12': dict(letters={0: 'v', 1: 'v', 2: 'o', 3: 'c', 4: 'l', 5: 'n', 6: 'k', 7: 'b',
                               8: 't', 9: 'x', 10: 'g', 11: 'e'},
                      tops={0}, stands={1, 6, 7, 9, 10}, hangs={3: True, 4: False}),
    # k kelp, o porthole, h diving helmet, c coral, m clams, s starfish,
    # a anchor, l lamp on a chain, g pressure gauge, p pipes, t torch sconce
    'sprDeco11': dict(letters={0: 'k', 1: 'k', 2: 'o', 3: 'h', 4: 'c', 5: 'm', 6: 's', 7: 'a',
                               8: 'l', 9: 'g', 10: 'p', 11: 't'},
                      tops={0}, stands={1, 3, 4, 5}, hangs={8: False}),
    # m toadstool, h haystack, f fence, w wild flowers, u milk churn,
    # b bellflower, s signpost, t torch holder, e sheep, r rainbow, o moon
    'sprDeco14': dict(letters={0: 'm', 1: 'm', 2: 'h', 3: 'f', 4: 'w', 5: 'u', 6: 'b', 7: 's',
                               8: 't', 9: 'e', 10: 'r', 11: 'o'},
                      tops={0}, stands={1, 2, 3, 4, 5, 7, 9}, hangs={6: False}),
}


def read_room(path):
    section, terrain, entities, decoration = None, [], [], []
    for number, raw in enumerate(open(path, encoding='utf-8'), 1):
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
            continue
        body = line.split('#', 1)[0].split()
        if section == 'entities' and len(body) >= 3:
            entities.append((body[0], float(body[1]), float(body[2])))
        elif section == 'decoration' and body:
            decoration.append((number, body))
    return terrain, entities, decoration


def sprite_frames(name):
    path = os.path.join(ROOT, 'assets', 'sprites', name + '.sprite')
    if not os.path.exists(path):
        return None
    for raw in open(path, encoding='utf-8'):
        key, _, value = raw.split('#', 1)[0].partition('=')
        if key.strip() == 'frames':
            return int(value.split()[0])
    return 1


def back_frame(col, row, tileset, frames):
    """The back-wall frame the tile layer scatters on a cell: frame 0 on most,
    a variant on about one in six, picked by the same hash as the game's."""
    m = 0xFFFFFFFF
    h = ((col * 73856093) & m) ^ ((row * 19349663) & m) ^ ((tileset * 83492791) & m)
    h ^= h >> 13
    h = (h * 0x5BD1E995) & m
    h ^= h >> 15
    if frames > 1 and h % 100 < 18:
        return 1 + (h >> 8) % (frames - 1)
    return 0


def tileset_of(path):
    for raw in open(path, encoding='utf-8'):
        key, _, value = raw.split('#', 1)[0].partition('=')
        if key.strip() == 'tileset':
            return max(1, int(value.split()[0]))
        if raw.startswith('['):
            break
    return 1


def reserved_cells(entities):
    """Cells the dressing keeps clear, by what holds them."""
    held = {}

    def hold(c0, c1, r0, r1, what):
        for r in range(r0, r1 + 1):
            for c in range(c0, c1 + 1):
                held[(r, c)] = what

    for kind, x, y in entities:
        if kind == 'objPlayer':  # 24 x 32, origin at his feet
            hold(int((x - 12) // CELL), int((x + 11) // CELL), int((y - 32) // CELL), int((y - 1) // CELL), 'P')
        elif kind == 'objDoor':  # 24 x 32, origin (12, 12); the guide arrow hangs 17 px above
            hold(int((x - 12) // CELL), int((x + 11) // CELL), int((y - 17) // CELL), int((y + 19) // CELL), 'D')
        elif kind == 'objEn0':  # 40 x 40 from its top-left corner
            hold(int(x // CELL), int((x + 39) // CELL), int(y // CELL), int((y + 39) // CELL), 'E')
        elif kind.endswith('Core'):
            hold(int(x // CELL), int((x + 19) // CELL), int(y // CELL), int((y + 19) // CELL), 'C')
    return held


def check(path):
    terrain, entities, decoration = read_room(path)
    width = max((len(r) for r in terrain), default=0)
    grid = [r + ['.'] * (width - len(r)) for r in terrain]
    held = reserved_cells(entities)
    problems, pieces = [], {}
    tileset = tileset_of(path)
    back_frames = sprite_frames(f'sprBack{tileset}') or 1

    def at(r, c):
        return grid[r][c] if 0 <= r < len(grid) and 0 <= c < width else '#'

    for number, body in decoration:
        where = f'{os.path.basename(path)}:{number}'
        if len(body) != 4:
            problems.append(f'{where}: expected SPRITE FRAME X Y')
            continue
        sprite, frame, x, y = body[0], int(body[1]), float(body[2]), float(body[3])
        frames = sprite_frames(sprite)
        if frames is None:
            problems.append(f'{where}: no sprite {sprite}')
            continue
        if not 0 <= frame < frames:
            problems.append(f'{where}: {sprite} has no frame {frame}')
            continue
        if x % CELL or y % CELL:
            problems.append(f'{where}: off the grid at {x:g} {y:g}')
            continue
        r, c = int(y // CELL), int(x // CELL)
        if at(r, c) not in '. ':
            problems.append(f'{where}: on terrain {at(r, c)!r}')
        if (r, c) in held:
            problems.append(f'{where}: over {held[(r, c)]}')
        if (r, c) in pieces:
            problems.append(f'{where}: cell already dressed')
        if tileset == 1 and back_frame(c, r, tileset, back_frames) == 3:
            problems.append(f'{where}: over an arrow slit in the back wall')
        pieces[(r, c)] = (sprite, frame)
    for (r, c), (sprite, frame) in sorted(pieces.items()):
        if sprite != 'sprDeco1':
            continue
        where = f'{os.path.basename(path)}: {sprite} {frame} at {c * CELL} {r * CELL}'
        if frame in TWO_CELL_TOPS and pieces.get((r + 1, c)) != (sprite, frame + 1):
            problems.append(f'{where}: top without its lower half')
        if frame - 1 in TWO_CELL_TOPS and pieces.get((r - 1, c)) != (sprite, frame - 1):
            problems.append(f'{where}: lower half without its top')
        if frame in STANDS_ON_FLOOR and at(r + 1, c) not in SOLID:
            problems.append(f'{where}: floats (nothing to stand on)')
        if frame == 6 and not (at(r - 1, c) in SOLID and at(r, c - 1) in SOLID):
            problems.append(f'{where}: cobweb out of a top-left corner')
        if frame == 5 and at(r - 1, c) not in SOLID and pieces.get((r - 1, c)) != (sprite, 5):
            problems.append(f'{where}: chain hangs from nothing')
    for (r, c), (sprite, frame) in sorted(pieces.items()):
        rules = LATER_SETS.get(sprite)
        if not rules:
            continue
        where = f'{os.path.basename(path)}: {sprite} {frame} at {c * CELL} {r * CELL}'
        if frame in rules['tops'] and pieces.get((r + 1, c)) != (sprite, frame + 1):
            problems.append(f'{where}: top without its lower half')
        if frame - 1 in rules['tops'] and pieces.get((r - 1, c)) != (sprite, frame - 1):
            problems.append(f'{where}: lower half without its top')
        if frame in rules['stands'] and at(r + 1, c) not in SOLID:
            problems.append(f'{where}: floats (nothing to stand on)')
        above = pieces.get((r - 1, c))
        hung_from = ({frame} if rules['hangs'].get(frame) else set()) | rules.get(
            'hangs_under', {}).get(frame, set())
        if frame in rules['hangs'] and at(r - 1, c) not in SOLID and not (
                above and above[0] == sprite and above[1] in hung_from):
            problems.append(f'{where}: hangs from nothing')
    for (r, c), what in held.items():
        if 0 <= r < len(grid) and 0 <= c < width and grid[r][c] in '. ':
            grid[r][c] = what
    for (r, c), (sprite, frame) in pieces.items():
        if 0 <= r < len(grid) and 0 <= c < width:
            if sprite == 'sprDeco1':
                grid[r][c] = DECO1.get(frame, '?')
            else:
                grid[r][c] = LATER_SETS.get(sprite, {}).get('letters', {}).get(frame, '?')
    open_rows = [i for i, row in enumerate(grid) if any(ch != '#' for ch in row)]
    open_cols = [j for j in range(width) if any(row[j] != '#' for row in grid)]
    print(f'== {os.path.basename(path)}: {len(pieces)} pieces')
    if open_rows and open_cols:
        left, right = max(open_cols[0] - 1, 0), min(open_cols[-1] + 1, width - 1)
        for i in range(max(open_rows[0] - 1, 0), min(open_rows[-1] + 2, len(grid))):
            print(f'{i:3d} ' + ''.join(grid[i][left:right + 1]))
    for p in problems:
        print('  ' + p)
    return problems


def main(argv):
    paths = argv[1:]
    if not paths:
        print(__doc__.strip())
        return 2
    bad = 0
    for path in paths:
        bad += len(check(path))
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
