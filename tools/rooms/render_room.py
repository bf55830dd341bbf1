#!/usr/bin/env python3
"""Renders a whole room, terrain, decoration and the main entities, to a PNG,
so its dressing can be judged at a glance without walking the camera round.

    /usr/bin/python3 tools/rooms/render_room.py assets/rooms/rm1FStage03.room out.png [--scale 2] [--full]

An approximation of the game's picture, not the game's renderer: the back wall
scatters its variants as the game does, walls take their neighbour
frame, one-way floors their end pieces, and cores, the door, enemies and the
hero are drawn with their first frame. Without --full the solid outer wall is
trimmed to one cell. Terrain kinds that draw themselves (breakables, gates,
markers) show as a dim box.
"""
import argparse
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(__file__))
import check_decoration as deco  # noqa: E402

CELL = 20
SPRITES = os.path.join(deco.ROOT, 'assets', 'sprites')
ENTITY_SPRITES = {
    'objCore': 'sprCore', 'objBlueCore': 'sprCoreBlue', 'objYellowCore': 'sprCoreYellow',
    'objRedCore': 'sprCoreRed', 'objDoor': 'sprDoor', 'objEn0': 'sprEn0', 'objPlayer': 'sprPlayerIdle',
}


class Sheet:
    """One sprite strip: frames side by side, with the origin from its .sprite file."""

    def __init__(self, name):
        self.image = Image.open(os.path.join(SPRITES, name + '.png')).convert('RGBA')
        self.frames, self.origin = 1, (0, 0)
        for raw in open(os.path.join(SPRITES, name + '.sprite'), encoding='utf-8'):
            key, _, value = raw.split('#', 1)[0].partition('=')
            nums = [int(t) for t in value.split()]
            if key.strip() == 'frames':
                self.frames = nums[0]
            elif key.strip() == 'origin':
                self.origin = (nums[0], nums[1])
        self.w = self.image.width // self.frames

    def frame(self, n):
        n = max(0, min(n, self.frames - 1))
        return self.image.crop((n * self.w, 0, (n + 1) * self.w, self.image.height))


def render(path, full=False):
    terrain, entities, decoration = deco.read_room(path)
    width = max((len(r) for r in terrain), default=0)
    grid = [r + ['.'] * (width - len(r)) for r in terrain]
    sheets = {}

    def sheet(name):
        if name not in sheets:
            sheets[name] = Sheet(name)
        return sheets[name]

    def wall(r, c):
        return not (0 <= r < len(grid) and 0 <= c < width) or grid[r][c] == '#'

    out = Image.new('RGBA', (width * CELL, len(grid) * CELL), (0, 0, 0, 255))
    tileset = deco.tileset_of(path)
    back, walls, floors = sheet(f'sprBack{tileset}'), sheet(f'sprWall{tileset}'), sheet(f'sprFloor{tileset}')
    for r, row in enumerate(grid):
        for c, ch in enumerate(row):
            out.alpha_composite(back.frame(deco.back_frame(c, r, tileset, back.frames)), (c * CELL, r * CELL))
    for _, body in decoration:
        if len(body) == 4 and deco.sprite_frames(body[0]):
            out.alpha_composite(sheet(body[0]).frame(int(body[1])), (int(float(body[2])), int(float(body[3]))))
    draw = ImageDraw.Draw(out)
    for r, row in enumerate(grid):
        for c, ch in enumerate(row):
            at = (c * CELL, r * CELL)
            if ch == '#':
                mask = wall(r - 1, c) * 1 + wall(r, c + 1) * 2 + wall(r + 1, c) * 4 + wall(r, c - 1) * 8
                out.alpha_composite(walls.frame(mask), at)
            elif ch == '-':
                left = c > 0 and grid[r][c - 1] == '-'
                right = c + 1 < width and grid[r][c + 1] == '-'
                out.alpha_composite(floors.frame({(False, True): 0, (True, True): 1, (True, False): 2}.get((left, right), 3)), at)
            elif ch not in '. ':
                draw.rectangle([at[0] + 1, at[1] + 1, at[0] + CELL - 2, at[1] + CELL - 2], outline=(120, 130, 170, 255))
    for kind, x, y in entities:
        if kind in ENTITY_SPRITES:
            s = sheet(ENTITY_SPRITES[kind])
            out.alpha_composite(s.frame(0), (int(x) - s.origin[0], int(y) - s.origin[1]))
    if not full:
        open_rows = [i for i, row in enumerate(grid) if any(ch != '#' for ch in row)]
        open_cols = [j for j in range(width) if any(row[j] != '#' for row in grid)]
        if open_rows and open_cols:
            out = out.crop(((open_cols[0] - 1) * CELL, (open_rows[0] - 1) * CELL,
                            (open_cols[-1] + 2) * CELL, (open_rows[-1] + 2) * CELL))
    return out


def main(argv):
    parser = argparse.ArgumentParser(description='Renders a room to a PNG.')
    parser.add_argument('room')
    parser.add_argument('out')
    parser.add_argument('--scale', type=int, default=1)
    parser.add_argument('--full', action='store_true')
    args = parser.parse_args(argv[1:])
    image = render(args.room, args.full)
    if args.scale > 1:
        image = image.resize((image.width * args.scale, image.height * args.scale), Image.NEAREST)
    image.save(args.out)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
