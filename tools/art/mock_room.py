"""A still of a made-up room in one tile set, lit roughly as the game lights
rooms (ambient colour times the picture, plus soft lights), to judge how the
sprites read together and in the dark.

    /usr/bin/python3 tools/art/mock_room.py SET out.png [--unlit] [--scale N]

SET is 1 (castle entrance), 2 (banquet hall ruins), 3 (observatory) or
4 (armory). This is a review aid, not the game's renderer.
"""
import argparse
import colorsys
import math
import os
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(__file__))
import zkart as A  # noqa: E402

VW, VH = 288, 360

# 14 x 18 cells. # wall, = one-way floor, C core, B blue core, D door,
# E enemy, P hero, X breakable, b/w/t/c decorations (banner, window, torch,
# chains), k table
ROOM = [
    "##############",
    "#............#",
    "#..w.....b...#",
    "#..w..C..b.E.#",
    "#............#",
    "#.===....===.#",
    "#.....t......#",
    "#.C.......B..#",
    "#...######...#",
    "#...#..c.#...#",
    "#........#..C#",
    "#.=XX=...#===#",
    "#....E.......#",
    "#..t.....D...#",
    "#......P.....#",
    "###..#########",
    "###..#########",
    "##############",
]


# Sets 3 and 4 dress the same room from a list: (frame, column, row); the
# torch letter t takes the set's bracket and a lit torch over it.
DRESSING = {
    3: [(4, 3, 2), (5, 3, 3), (0, 9, 3), (1, 9, 4), (10, 12, 1), (9, 4, 1), (3, 2, 4),
        (2, 7, 9), (6, 2, 9), (7, 11, 14), (8, 4, 14), (11, 1, 1), (11, 1, 2), (11, 1, 3),
        (11, 1, 4)],
    4: [(0, 3, 3), (1, 3, 4), (3, 9, 2), (4, 9, 3), (5, 7, 1), (2, 2, 9), (11, 7, 9),
        (6, 12, 13), (7, 12, 14), (9, 4, 14), (10, 1, 14)],
}
BRACKET = {1: ("sprDeco1", 4), 2: ("sprDeco1", 4), 3: ("sprDeco1", 4), 4: ("sprDeco4", 8)}
AMBIENT_HUE = {1: 140, 2: 220, 3: 140, 4: 180}


def back_frame(c, r, n, frames):
    """The back-wall variant the game's tile layer scatters on a cell."""
    m = 0xFFFFFFFF
    h = ((c * 73856093) & m) ^ ((r * 19349663) & m) ^ ((n * 83492791) & m)
    h ^= h >> 13
    h = (h * 0x5BD1E995) & m
    h ^= h >> 15
    if frames > 1 and h % 100 < 18:
        return 1 + (h >> 8) % (frames - 1)
    return 0


def load(name):
    p = os.path.join(A.SPRITES, name + ".png")
    img = np.array(Image.open(p).convert("RGBA"))
    info = {"frames": 1, "origin": (0, 0)}
    for raw in open(p[:-4] + ".sprite"):
        line = raw.split("#", 1)[0].strip()
        if "=" in line:
            k, v = [s.strip() for s in line.split("=", 1)]
            nums = [int(t) for t in v.split()]
            info[k] = nums[0] if k == "frames" else tuple(nums)
    fw = img.shape[1] // info["frames"]
    frames = [img[:, i * fw:(i + 1) * fw] for i in range(info["frames"])]
    return frames, info["origin"]


def blit(dst, src, x, y, alpha=1.0, additive=False):
    h, w = src.shape[:2]
    H, W = dst.shape[:2]
    x0, y0 = max(0, x), max(0, y)
    x1, y1 = min(W, x + w), min(H, y + h)
    if x0 >= x1 or y0 >= y1:
        return
    s = src[y0 - y:y1 - y, x0 - x:x1 - x].astype(np.float32) / 255
    d = dst[y0:y1, x0:x1]
    a = s[:, :, 3:4] * alpha
    if additive:
        d[:, :, :3] = np.clip(d[:, :, :3] + s[:, :, :3] * a, 0, 1)
    else:
        d[:, :, :3] = d[:, :, :3] * (1 - a) + s[:, :, :3] * a


def draw(dst, name, frame, x, y, **kw):
    frames, (ox, oy) = load(name)
    blit(dst, frames[frame % len(frames)], x - ox, y - oy, **kw)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("set", type=int)
    ap.add_argument("out")
    ap.add_argument("--unlit", action="store_true")
    ap.add_argument("--scale", type=int, default=2)
    ap.add_argument("--frame", type=int, default=0)
    args = ap.parse_args()
    n = args.set
    t = args.frame
    pic = np.zeros((VH, VW, 4), dtype=np.float32)
    pic[:, :, 3] = 1
    rows = len(ROOM)
    cols = len(ROOM[0])
    ox, oy = (VW - cols * 20) // 2, 0

    def wall(r, c):
        if r < 0 or r >= rows or c < 0 or c >= cols:
            return True
        return ROOM[r][c] == "#"

    lights = []  # (x, y, radius px, rgb)
    glows = []
    # back wall
    back, _ = load(f"sprBack{n}")
    rnd = A.rng(5)
    for r in range(rows):
        for c in range(cols):
            if n >= 3:
                v = back_frame(c, r, n, len(back))
            else:
                v = int(rnd.choice([0, 0, 0, 1, 2, 3])) if n == 1 else (1 if r >= 13 else int(rnd.choice([0, 0, 0, 2, 3])))
            blit(pic, back[v], ox + c * 20, oy + r * 20)
    for r in range(rows):
        for c in range(cols):
            ch = ROOM[r][c]
            x, y = ox + c * 20, oy + r * 20
            if n >= 3 and ch in "wbc":
                continue
            if ch == "w":
                draw(pic, f"sprDeco{n}", 2 if n == 1 else 3, x, y)
                draw(pic, f"sprDeco{n}", 3 if n == 1 else 4, x, y + 20)
            elif ch == "b":
                draw(pic, f"sprDeco{n}", 0 if n == 1 else 9, x, y)
                draw(pic, f"sprDeco{n}", 1 if n == 1 else 10, x, y + 20)
            elif ch == "c":
                draw(pic, f"sprDeco{n}", 5 if n == 1 else 8, x, y)
            elif ch == "t":
                draw(pic, *BRACKET[n], x, y)
                if n >= 3:
                    draw(pic, "sprTorch", t, x, y)
                lights.append((x + 10, y + 6, 90, (1.0, 0.69, 0.5)))
                glows.append((x + 10, y + 8, 14, (0.16, 0.08, 0.0)))
    if n == 2:
        draw(pic, "sprDeco2", 0, ox + 5 * 20, oy + 14 * 20 - 20 + 0)
        draw(pic, "sprDeco2", 1, ox + 6 * 20, oy + 14 * 20 - 20 + 0)
        draw(pic, "sprDeco2", 7, ox + 10 * 20, oy + 14 * 20)
        draw(pic, "sprDeco2", 2, ox + 11 * 20, oy + 10 * 20)
    elif n >= 3:
        for (f, c, r) in DRESSING[n]:
            draw(pic, f"sprDeco{n}", f, ox + c * 20, oy + r * 20)
    else:
        draw(pic, "sprDeco1", 7, ox + 11 * 20, oy + 14 * 20)
        draw(pic, "sprDeco1", 6, ox + 20, oy + 20)
    walls, _ = load(f"sprWall{n}")
    floors, _ = load(f"sprFloor{n}")
    for r in range(rows):
        for c in range(cols):
            ch = ROOM[r][c]
            x, y = ox + c * 20, oy + r * 20
            if ch == "#":
                m = (wall(r - 1, c) * 1) | (wall(r, c + 1) * 2) | (wall(r + 1, c) * 4) | (wall(r, c - 1) * 8)
                blit(pic, walls[m], x, y)
            elif ch == "=":
                lft = ROOM[r][c - 1] in "=X"
                rgt = ROOM[r][c + 1] in "=X"
                k = 1 if lft and rgt else (0 if rgt else (2 if lft else 3))
                blit(pic, floors[k], x, y)
            elif ch == "X":
                draw(pic, f"sprBreakableFloor{n}" if n >= 3 else "sprBreakableWall1", 0, x, y)
    for r in range(rows):
        for c in range(cols):
            ch = ROOM[r][c]
            x, y = ox + c * 20, oy + r * 20
            if ch == "C":
                lit = not (r == 10)
                draw(pic, "sprCore" if lit else "sprCoreOff", t, x, y)
                if lit:
                    lights.append((x + 10, y + 10, 48, (0, 0.73, 0)))
                    glows.append((x + 10, y + 10, 16, (0.125 * 0.4, 0.73 * 0.4, 0.125 * 0.4)))
            elif ch == "B":
                draw(pic, "sprCoreBlue", t, x, y)
                lights.append((x + 10, y + 10, 48, (0, 0.19, 0.81)))
            elif ch == "E":
                draw(pic, "sprEn0Idle", t, x - 10, y - 10)
                lights.append((x + 10, y + 10, 96, (1.0, 0.56, 0.56)))
                glows.append((x + 10, y + 10, 30, (0.25, 0, 0)))
            elif ch == "D":
                draw(pic, "sprDoor", 1, x + 10, y)
                lights.append((x + 10, y + 5, 80, (0.5, 0.5, 0.5)))
            elif ch == "P":
                hx, hy = x, y + 20
                draw(pic, "sprPlayerIdle", 0, hx + 10, hy)
                draw(pic, "sprPlayerStickNormal", 0, hx + 10, hy)
                draw(pic, "sprPlayerHand", 0, hx + 10, hy)
                lights.append((hx + 10, hy - 4, 64, (0.5, 0.5, 0.5)))
    # the beam from the struck core to the lower enemy
    bx, by = ox + 12 * 20 + 10, oy + 10 * 20 + 10
    ex, ey = ox + 5 * 20 + 10, oy + 12 * 20 + 10
    beam, _ = load("sprPlAtk")
    ang = math.atan2(ey - by, ex - bx)
    length = math.hypot(ex - bx, ey - by)
    for k in range(int(length)):
        px, py = bx + math.cos(ang) * k, by + math.sin(ang) * k
        for j in range(-5, 6):
            qx, qy = int(px - math.sin(ang) * j), int(py + math.cos(ang) * j)
            if 0 <= qx < VW and 0 <= qy < VH:
                a = max(0, 1 - abs(j) / 5.5) ** 1.5 * 0.35
                pic[qy, qx, :3] = np.clip(pic[qy, qx, :3] + np.array([0.66, 0.17, 0.25]) * a, 0, 1)
                if abs(j) <= 1:
                    pic[qy, qx, :3] = np.clip(pic[qy, qx, :3] + 0.45, 0, 1)
    lights.append(((bx + ex) / 2, (by + ey) / 2, 70, (1.0, 0.25, 0.25)))
    draw(pic, "sprCircleOn", 0, bx, by, additive=True, alpha=0.4)

    if not args.unlit:
        hue = AMBIENT_HUE.get(n, 160)
        amb = colorsys.hsv_to_rgb(hue / 255, 66 / 255, 236 / 255)
        light = np.zeros((VH, VW, 3), dtype=np.float32) + np.array(amb, dtype=np.float32)
        yy, xx = np.mgrid[0:VH, 0:VW]
        for (lx, ly, rad, col) in lights:
            d = np.sqrt((xx - lx) ** 2 + (yy - ly) ** 2) / rad
            f = np.clip(1 - d, 0, 1) ** 1.5
            light += f[:, :, None] * np.array(col, dtype=np.float32)
        light = np.clip(light, 0, 1)
        # the game's ambient is set per floor; here it is darkened a little more
        # so a still shows the worst case
        pic[:, :, :3] *= light * 0.85
        for (gx, gy, rad, col) in glows:
            d = np.sqrt((xx - gx) ** 2 + (yy - gy) ** 2) / rad
            f = np.clip(1 - d, 0, 1) ** 1.5
            pic[:, :, :3] = np.clip(pic[:, :, :3] + f[:, :, None] * np.array(col), 0, 1)
    # HUD over everything
    hud = pic
    draw(hud, "sprUIHeart", 0, 10, 10)
    draw(hud, "sprUIHeart", 1, 10, 10)
    draw(hud, "sprUIHeart", 0, 26, 10)
    draw(hud, "sprUIHeart", 1, 26, 10)
    draw(hud, "sprUIHeart", 0, 42, 10)
    frames, _ = load("sprUIHeart")
    fill = frames[2].copy()
    fill[:6] = 0
    blit(hud, fill, 42, 10)
    marks, _ = load("sprUIRoomInfo")
    line, _ = load("sprUIRoomInfoLine")
    cx = VW // 2
    nmarks = 6
    for i in range(nmarks):
        mx = cx - (nmarks - 1) * 6 + 12 * i - 1
        my = VH - 29
        m = marks[1 if i == nmarks - 1 else 0].copy()
        col = (255, 255, 255) if i == 2 else (96, 112, 160)
        m[:, :, :3] = (m[:, :, :3].astype(np.int32) * np.array(col) // 255).astype(np.uint8)
        blit(hud, m, mx - 3, my - 4)
        if i < nmarks - 1:
            l = line[0].copy()
            l[:, :, :3] = (l[:, :, :3].astype(np.int32) * np.array((96, 112, 160)) // 255).astype(np.uint8)
            blit(hud, l, mx + 6, my)
    # door arrow at half scale
    arrow, _ = load("sprDoorGuide")
    small = np.array(Image.fromarray(arrow[0]).resize((12, 12), Image.NEAREST))
    dx, dy = ox + 9 * 20 + 10, oy + 13 * 20 - 17
    sh = small.copy()
    sh[:, :, :3] = (sh[:, :, :3].astype(np.int32) * np.array((36, 53, 87)) // 255).astype(np.uint8)
    blit(hud, sh, dx - 6 + 1, dy - 6 + 1)
    blit(hud, small, dx - 6, dy - 6)

    out = (np.clip(pic, 0, 1) * 255).astype(np.uint8)
    im = Image.fromarray(out, "RGBA")
    im = im.resize((VW * args.scale, VH * args.scale), Image.NEAREST)
    im.save(args.out)


if __name__ == "__main__":
    main()
