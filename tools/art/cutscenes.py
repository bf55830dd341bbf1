"""The five story pictures shown before 1F, 4F, 7F, 10F and 13F, and the
ending's beam of light over the title backdrop.

sprCutscene1   the gate: the castle on its crag under the moon, the road up
               to the lit gatehouse, the hero small at its foot
               (0 scene, 1 torch and gate glow, 2 the frame)
sprCutscene2   the halls: a long moonlit gallery, banners, racks of guns
               (0 scene, 1 moonlight shafts and torches, 2 the frame)
sprCutscene3   the laboratory: shelves of flasks round a great alembic
               glowing green (0 scene, 1 the glow, 2 the frame)
sprCutscene4   the dark prison: a row of barred cells and one small window
               (0 scene, 1 bars, chains and the frame, 2 the cold glow of
               the window, drawn rippling by the game)
sprCutscene5   the rooftop: slates and chimneys climbing to the witch's
               spire under a full moon (0 sky and moon, 1 clouds, 2 the
               spire's magenta aura, drawn rippling, 3 the roof and the
               hero, 4 the frame)
sprTitieBackgroundEndingLight
               the ending's pillar of light rising from the tower's top;
               origin 54 px left of its middle at its foot (the ending draws
               it 54 px left of the tower's axis)
sprTitleBackground frame 10
               the witch's tower as the ending finds it: windows dark, the
               hat of its roof broken off (menu.py appends it)

Every picture is 240 x 184 with its origin in the middle; the game draws all
frames on one spot. Glows are one palette colour with falling alpha, the
only soft edges.
"""
import numpy as np

import zkart as A

W, H = 240, 184


def blank():
    return A.canvas(W, H)


def sky(img, bands, y0=0, y1=H):
    """Dithered bands of night sky from top to bottom."""
    bayer = [[0, 2], [3, 1]]
    band_h = (y1 - y0) / len(bands)
    for y in range(y0, y1):
        f = (y - y0) / band_h
        i = min(len(bands) - 1, int(f))
        frac = f - i
        for x in range(W):
            c = bands[i]
            if i + 1 < len(bands) and frac > 0.6 and (bayer[y % 2][x % 2] + 0.5) / 4 < (frac - 0.6) / 0.4:
                c = bands[i + 1]
            A.put(img, x, y, c)


def stars(img, seed, n, ymax):
    r = A.rng(seed)
    for _ in range(n):
        x, y = int(r.integers(0, W)), int(r.integers(0, ymax))
        A.put(img, x, y, ["4", "5", "6", "7"][int(r.integers(0, 4))])
    for _ in range(n // 12):
        x, y = int(r.integers(4, W - 4)), int(r.integers(4, ymax))
        A.put(img, x, y, "W")
        for dx, dy in [(1, 0), (-1, 0), (0, 1), (0, -1)]:
            A.put(img, x + dx, y + dy, "5")


def moon_halo(img, cx, cy, r, halo=2.4):
    """The moon's haze, for a layer drawn over the sky (a glow pasted into an
    opaque sky would cut a hole in it)."""
    A.paste(img, A.glow(W, H, cx, cy, r * halo, "7", peak=80), 0, 0)


def moon(img, cx, cy, r):
    A.disc(img, cx, cy, r, "7")
    A.disc(img, cx + r * 0.2, cy - r * 0.2, r * 0.8, "L")
    A.disc(img, cx + r * 0.3, cy - r * 0.3, r * 0.45, "W")
    for (mx, my, mr) in [(-0.4, 0.3, 0.22), (0.2, 0.45, 0.15), (-0.15, -0.35, 0.14)]:
        A.disc(img, cx + mx * r, cy + my * r, mr * r, "6")


def ridge(img, base, amp, seed, body, lit, step=30):
    rr = A.rng(seed)
    peaks = [(x, base - int(rr.integers(0, amp))) for x in range(-step, W + 2 * step, step)]
    for x in range(W):
        i = (x + step) // step
        (x0, y0), (x1, y1) = peaks[i], peaks[i + 1]
        t = (x - x0) / (x1 - x0)
        top = int(y0 + (y1 - y0) * t + 3 * np.sin(x * 0.5) * t * (1 - t))
        A.vline(img, x, top, H - 1, body)
        A.put(img, x, top, lit)


def masonry(img, x0, x1, y0, y1, face, mortar, lit=None, shade=None, course=6, brick=8):
    A.rect(img, x0, y0, x1, y1, face)
    for y in range(y0 + course - 1, y1, course):
        A.hline(img, x0, x1, y, mortar)
    for y in range(y0, y1, course):
        off = (y // course) % 2 * (brick // 2)
        for x in range(x0 + off, x1, brick):
            A.vline(img, x, y, min(y1, y + course - 2), mortar)
    if lit:
        A.vline(img, x0, y0, y1, lit)
    if shade:
        A.vline(img, x1, y0, y1, shade)


def crenels(img, x0, x1, y, face, lit, step=8, tooth=4, high=4):
    for x in range(x0, x1 - tooth + 2, step):
        A.rect(img, x, y - high, x + tooth - 1, y - 1, face)
        A.hline(img, x, x + tooth - 1, y - high, lit)


def hat(img, cx, base_y, half, height, bend=1, body="p", lit="q", dark="k", trim="n"):
    for dy in range(height):
        y = base_y - dy
        h = half * (height - dy) // height
        A.hline(img, cx - h, cx + h, y, body)
        A.hline(img, cx - h, cx - h + max(0, h // 3), y, lit)
        A.hline(img, cx + h - max(0, h // 4), cx + h, y, dark)
    tip = base_y - height
    for i in range(1, 5):
        A.put(img, cx + bend * i, tip - 1 + abs(i - 2) // 2, body)
    A.hline(img, cx - half - 1, cx + half + 1, base_y, trim)


def window(img, x, y, w=3, h=5, lit=True):
    A.rect(img, x, y, x + w - 1, y + h - 1, "T" if lit else "1")
    if lit and w > 2:
        A.rect(img, x + 1, y + 1, x + w - 2, y + h - 1, "y")
    A.put(img, x, y, "1")
    A.put(img, x + w - 1, y, "1")


def arch(img, x, y, w, h, letter):
    """An arched opening: a rectangle with a round head, top-left at (x, y)."""
    r = w / 2
    A.disc(img, x + r - 0.5, y + r, r, letter)
    A.rect(img, x, int(y + r), x + w - 1, y + h - 1, letter)


def torch(img, x, y):
    A.rect(img, x, y, x + 1, y + 5, "o")
    A.rect(img, x - 1, y - 3, x + 2, y - 1, "t")
    A.rect(img, x, y - 5, x + 1, y - 2, "T")
    A.put(img, x, y - 6, "y")
    A.put(img, x + 1, y - 3, "Y")


def hero(img, x, y, facing=1, lit="b", shade="s"):
    """The hero, small (7 x 12), feet on y, seen from behind with his stick."""
    rows = [
        "..kkk..",
        ".kbbbk.",
        ".kbbbk.",
        "..kbk..",
        ".kbbbk.",
        "kbbsbbk",
        "kbbsbbk",
        ".kbsbk.",
        ".kbbbk.",
        ".kb.bk.",
        ".kb.bk.",
        ".kk.kk.",
    ]
    for j, row in enumerate(rows):
        for i, ch in enumerate(row if facing > 0 else row[::-1]):
            if ch == "k":
                A.put(img, x + i, y - 12 + j, "k")
            elif ch == "b":
                A.put(img, x + i, y - 12 + j, lit)
            elif ch == "s":
                A.put(img, x + i, y - 12 + j, shade)
    # the stick over his shoulder
    for i in range(6):
        A.put(img, x + 6 + i * facing // 2 if facing > 0 else x - i // 2, y - 8 - i, "w")


def picture_frame(img=None):
    """The frame every picture sits in: a dark rim, a gold bead, stone."""
    img = blank() if img is None else img
    A.rect(img, 0, 0, W - 1, 3, "2")
    A.rect(img, 0, H - 4, W - 1, H - 1, "2")
    A.rect(img, 0, 0, 3, H - 1, "2")
    A.rect(img, W - 4, 0, W - 1, H - 1, "2")
    for (x0, y0, x1, y1, c) in [(0, 0, W - 1, H - 1, "k"), (1, 1, W - 2, H - 2, "4"),
                                (3, 3, W - 4, H - 4, "n"), (4, 4, W - 5, H - 5, "k")]:
        A.hline(img, x0, x1, y0, c)
        A.hline(img, x0, x1, y1, c)
        A.vline(img, x0, y0, y1, c)
        A.vline(img, x1, y0, y1, c)
    A.hline(img, 2, W - 3, 2, "3")
    for (cx, cy) in [(2, 2), (W - 3, 2), (2, H - 3), (W - 3, H - 3)]:
        A.rect(img, cx - 1, cy - 1, cx + 1, cy + 1, "z")
        A.put(img, cx - 1, cy - 1, "Z")
    return img


def clip_inside(img, margin=5):
    """Clears what would stand on the frame."""
    img[:margin, :] = 0
    img[-margin:, :] = 0
    img[:, :margin] = 0
    img[:, -margin:] = 0
    return img


# [SECTION] 1: the gate

def gate_scene():
    img = blank()
    sky(img, ["k", "p", "1", "2", "u", "3"], 0, 120)
    stars(img, 11, 110, 90)
    moon(img, 186, 36, 11)
    ridge(img, 104, 26, 21, "3", "4")
    ridge(img, 120, 18, 22, "2", "3")
    # the crag the castle stands on
    for x in range(W):
        top = int(112 + 20 * ((x - 120) / 120) ** 2 + 2 * np.sin(x * 0.7))
        A.vline(img, x, top, H - 1, "1")
        A.put(img, x, top, "2")
    # curtain wall and two flanking towers round the gatehouse
    masonry(img, 40, 200, 84, 124, "2", "1")
    A.hline(img, 40, 200, 84, "3")
    crenels(img, 40, 200, 84, "2", "3")
    for tx in (70, 170):
        masonry(img, tx - 12, tx + 12, 56, 126, "3", "2", lit="4", shade="2")
        A.rect(img, tx - 14, 52, tx + 14, 56, "3")
        A.hline(img, tx - 14, tx + 14, 52, "5")
        hat(img, tx, 51, 16, 30, bend=1 if tx < 120 else -1)
        window(img, tx - 1, 70)
        window(img, tx - 1, 96)
    # the keep behind, the witch's tower rising over all
    masonry(img, 108, 132, 22, 84, "3", "2", lit="4", shade="2")
    crenels(img, 106, 134, 22, "3", "5", step=6, tooth=3)
    hat(img, 120, 17, 18, 34, bend=1)
    for wy in (34, 52, 68):
        window(img, 119, wy, 3, 6)
    # the gatehouse and its open arch, lit from inside
    masonry(img, 100, 140, 70, 126, "3", "2", lit="4", shade="2")
    crenels(img, 100, 140, 70, "3", "5", step=7, tooth=4)
    arch(img, 109, 94, 22, 32, "k")
    arch(img, 111, 96, 18, 30, "t")
    arch(img, 113, 99, 14, 27, "T")
    A.rect(img, 115, 108, 124, 125, "y")
    # the portcullis drawn up: its teeth under the arch's head
    for x in range(111, 129, 3):
        A.vline(img, x, 96, 99, "1")
    # the road winding up to the gate
    for y in range(126, H):
        t = (y - 126) / (H - 126)
        cx = 120 + 30 * np.sin(t * 3.2)
        half = 7 + 26 * t
        A.hline(img, int(cx - half), int(cx + half), y, "2")
        A.put(img, int(cx - half), y, "3")
        if y % 5 == 0:
            A.hline(img, int(cx - half / 3), int(cx + half / 4), y, "3")
    hero(img, 132, 170)
    img = A.outline(img, "k")
    return clip_inside(img)


def gate_glow():
    img = blank()
    moon_halo(img, 186, 36, 11)
    A.paste(img, A.glow(W, H, 120, 112, 34, "T", peak=120), 0, 0)
    for tx in (98, 142):
        A.paste(img, A.glow(W, H, tx + 0.5, 104, 10, "y", peak=150), 0, 0)
    img = clip_inside(img)
    for tx in (98, 142):
        torch(img, tx, 110)
    return img


# [SECTION] 2: the halls

def hall_scene():
    img = blank()
    masonry(img, 0, W - 1, 0, H - 1, "2", "1", course=8, brick=14)
    # the vault's ribs and the gallery's far end
    for x in range(0, W, 60):
        A.rect(img, x, 0, x + 7, H - 1, "3")
        A.vline(img, x, 0, H - 1, "4")
        A.vline(img, x + 7, 0, H - 1, "1")
        A.rect(img, x - 2, 120, x + 9, 126, "4")
        A.hline(img, x - 2, x + 9, 120, "5")
    # tall arched windows between the pillars, the moon in one
    for x in range(18, W, 60):
        arch(img, x, 20, 26, 70, "k")
        arch(img, x + 2, 22, 22, 68, "c")
        sky(img_part := blank(), ["c", "1", "2"], 0, 90)
        m = np.zeros((H, W), dtype=bool)
        m[22:90, x + 2:x + 24] = (img[22:90, x + 2:x + 24, 0] == A.COLOR["c"][0])
        img[m] = img_part[m]
        A.vline(img, x + 12, 22, 89, "k")
        A.hline(img, x + 2, x + 23, 52, "k")
    stars(s := blank(), 31, 60, 90)
    m = (img[:, :, 0] != A.COLOR["2"][0]) & (img[:, :, 0] != A.COLOR["3"][0]) & (s[:, :, 3] > 0)
    m[:22, :] = False
    m[90:, :] = False
    win = np.zeros((H, W), dtype=bool)
    for x in range(18, W, 60):
        win[22:90, x + 2:x + 24] = True
    img[m & win] = s[m & win]
    A.disc(img, 148, 36, 6, "7")
    A.disc(img, 149, 35, 4, "L")
    # banners hanging from the ribs
    for x in (49, 169):
        A.rect(img, x - 6, 10, x + 6, 60, "r")
        A.vline(img, x - 6, 10, 60, "R")
        A.vline(img, x + 6, 10, 60, "x")
        for i in range(7):
            A.hline(img, x - 6 + i, x + 6 - i, 60 + i, "r")
        A.rect(img, x - 2, 24, x + 2, 32, "z")
        A.put(img, x, 28, "n")
        A.hline(img, x - 8, x + 8, 9, "N")
    # the floor: flagstones in perspective, lit down the middle
    for y in range(132, H):
        A.hline(img, 0, W - 1, y, "1" if y % 9 else "k")
    for x in range(-200, W + 200, 30):
        A.line(img, 120 + (x - 120) // 6, 132, x, H - 1, "k")
    A.hline(img, 0, W - 1, 131, "3")
    # racks of guns against the walls: the armory beyond
    for x0 in (8, 186):
        A.rect(img, x0, 100, x0 + 44, 104, "O")
        A.rect(img, x0, 126, x0 + 44, 130, "O")
        A.hline(img, x0, x0 + 44, 100, "w")
        for gx in range(x0 + 4, x0 + 44, 8):
            A.rect(img, gx, 86, gx + 2, 126, "4")
            A.vline(img, gx, 86, 126, "5")
            A.rect(img, gx - 1, 112, gx + 3, 124, "O")
            A.put(img, gx + 1, 85, "6")
    # a cannon on its carriage, trained on the door
    A.rect(img, 96, 120, 140, 128, "3")
    A.disc(img, 102, 126, 6, "3")
    A.rect(img, 96, 118, 140, 122, "4")
    A.hline(img, 96, 140, 118, "5")
    A.disc(img, 141, 124, 4, "k")
    for wx in (104, 132):
        A.disc(img, wx, 131, 5, "O")
        A.disc(img, wx, 131, 2, "n")
    hero(img, 60, 176)
    img = A.outline(img, "k")
    return clip_inside(img)


def hall_light():
    img = blank()
    # moonlight falling through the windows onto the floor
    for x in range(18, W, 60):
        for y in range(90, H):
            t = (y - 90) / (H - 90)
            x0 = int(x + 2 + 26 * t)
            x1 = int(x + 24 + 40 * t)
            a = int(60 * (1 - t * 0.6))
            for xx in range(max(0, x0), min(W, x1)):
                img[y, xx] = A.rgba("L", a)
    for tx in (30, 90, 150, 210):
        A.paste(img, A.glow(W, H, tx + 0.5, 66, 14, "T", peak=130), 0, 0)
    img = clip_inside(img)
    for tx in (30, 90, 150, 210):
        torch(img, tx, 72)
    return img


# [SECTION] 3: the laboratory

def lab_scene():
    img = blank()
    masonry(img, 0, W - 1, 0, H - 1, "p", "k", course=7, brick=12)
    # shelves of flasks on both walls
    r = A.rng(47)
    colours = [("g", "G"), ("C", "l"), ("M", "f"), ("z", "Z"), ("R", "F")]
    for (x0, x1) in ((8, 76), (164, 232)):
        for sy in (40, 74, 108):
            A.rect(img, x0, sy, x1, sy + 3, "O")
            A.hline(img, x0, x1, sy, "w")
            A.put(img, x0 + 2, sy + 4, "o")
            x = x0 + 3
            while x < x1 - 8:
                w = int(r.integers(4, 8))
                h = int(r.integers(8, 16))
                body, lit = colours[int(r.integers(0, len(colours)))]
                A.rect(img, x + 1, sy - 3, x + w - 1, sy - 1, body)
                A.rect(img, x, sy - h + 4, x + w, sy - 3, body)
                A.vline(img, x + 1, sy - h + 5, sy - 2, lit)
                A.rect(img, x + w // 2 - 1, sy - h, x + w // 2 + 1, sy - h + 3, "s")
                A.put(img, x + w // 2, sy - h - 1, "o")
                x += w + int(r.integers(2, 5))
    # the great alembic in the middle: a glass belly over a fire
    A.rect(img, 96, 150, 144, 166, "2")
    A.hline(img, 96, 144, 150, "4")
    for bx in range(100, 141, 8):
        A.rect(img, bx, 158, bx + 4, 162, "t")
        A.put(img, bx + 2, 157, "y")
    A.disc(img, 120, 122, 26, "j")
    A.disc(img, 120, 124, 23, "g")
    A.disc(img, 114, 116, 9, "G")
    A.disc(img, 112, 113, 3, "H")
    for (bx, by) in [(128, 110), (122, 130), (110, 128), (132, 124)]:
        A.disc(img, bx, by, 2, "h")
    A.rect(img, 114, 84, 126, 98, "j")
    A.rect(img, 116, 84, 118, 98, "g")
    A.rect(img, 110, 80, 130, 84, "4")
    # the glass pipe arching over to a flask on the right
    for i in range(50):
        t = i / 49
        px = int(128 + 44 * t)
        py = int(82 - 30 * np.sin(t * np.pi * 0.9))
        A.rect(img, px, py, px + 1, py + 1, "6")
    A.disc(img, 176, 140, 9, "j")
    A.disc(img, 176, 141, 7, "g")
    A.rect(img, 174, 120, 178, 132, "6")
    A.rect(img, 160, 150, 192, 166, "O")
    A.hline(img, 160, 192, 150, "w")
    # the floor
    A.rect(img, 5, 167, W - 6, H - 1, "1")
    for x in range(8, W, 16):
        A.vline(img, x, 167, H - 1, "k")
    A.hline(img, 5, W - 6, 167, "3")
    hero(img, 60, 178)
    img = A.outline(img, "k")
    return clip_inside(img)


def lab_glow():
    img = blank()
    A.paste(img, A.glow(W, H, 120, 122, 62, "G", peak=110), 0, 0)
    A.paste(img, A.glow(W, H, 176, 140, 20, "h", peak=120), 0, 0)
    A.paste(img, A.glow(W, H, 120, 160, 26, "T", peak=120), 0, 0)
    return clip_inside(img)


# [SECTION] 4: the dark prison

def prison_scene():
    img = blank()
    masonry(img, 0, W - 1, 0, H - 1, "1", "k", course=9, brick=16)
    # the small high window the cold light comes through
    A.rect(img, 108, 14, 132, 40, "k")
    A.rect(img, 110, 16, 130, 38, "c")
    A.disc(img, 124, 24, 4, "L")
    for x in (115, 120, 125):
        A.vline(img, x, 16, 38, "k")
    # the row of cells: deep dark behind, stone piers between
    for cx in (4, 84, 164):
        A.rect(img, cx, 64, cx + 71, 150, "k")
        A.rect(img, cx + 2, 66, cx + 69, 150, "p")
        for y in range(66, 150, 2):
            A.hline(img, cx + 2, cx + 69, y, "k")
        A.rect(img, cx - 6, 56, cx + 77, 63, "2")
        A.hline(img, cx - 6, cx + 77, 56, "3")
    # a pale pair of eyes in the middle cell
    A.rect(img, 112, 100, 113, 101, "V")
    A.rect(img, 124, 100, 125, 101, "V")
    # the wet floor
    A.rect(img, 5, 150, W - 6, H - 1, "1")
    for y in range(152, H, 5):
        A.hline(img, 5, W - 6, y, "k" if y % 10 else "2")
    A.hline(img, 5, W - 6, 150, "3")
    for (px, py, pw) in [(30, 164, 22), (150, 172, 30), (200, 160, 14)]:
        A.hline(img, px, px + pw, py, "c")
        A.hline(img, px + 3, px + pw - 4, py + 1, "u")
    hero(img, 92, 176)
    img = A.outline(img, "k")
    return clip_inside(img)


def prison_bars():
    img = blank()
    for cx in (4, 84, 164):
        for x in range(cx + 4, cx + 70, 8):
            A.rect(img, x, 66, x + 2, 150, "3")
            A.vline(img, x, 66, 150, "5")
            A.vline(img, x + 2, 66, 150, "2")
        for y in (72, 120):
            A.rect(img, cx + 2, y, cx + 69, y + 2, "3")
            A.hline(img, cx + 2, cx + 69, y, "4")
        # the lock
        A.rect(img, cx + 34, 104, cx + 39, 110, "N")
        A.put(img, cx + 36, 106, "k")
    # chains hanging from the ceiling in front
    for (x, n) in [(20, 10), (210, 14)]:
        for i in range(n):
            y = 5 + i * 4
            if i % 2:
                A.rect(img, x - 1, y, x + 1, y + 3, "4")
                A.put(img, x, y + 1, "k")
            else:
                A.vline(img, x, y, y + 3, "5")
        A.rect(img, x - 3, 5 + n * 4, x + 3, 9 + n * 4, "4")
        A.hline(img, x - 3, x + 3, 5 + n * 4, "6")
    img = A.outline(img, "k")
    return picture_frame(clip_inside(img))


def prison_glow():
    img = blank()
    # the window's cold light falling in a broad shaft onto the floor
    for y in range(38, 178):
        t = (y - 38) / 140
        x0, x1 = int(108 - 40 * t), int(132 + 50 * t)
        a = int(70 * (1 - t) ** 0.8)
        for x in range(max(5, x0), min(W - 5, x1)):
            img[y, x] = A.rgba("l", a)
    A.paste(img, A.glow(W, H, 120, 27, 26, "L", peak=150), 0, 0)
    return clip_inside(img)


# [SECTION] 5: the rooftop

def roof_sky():
    img = blank()
    sky(img, ["k", "p", "q", "p", "1", "2"], 0, H)
    stars(img, 61, 160, 150)
    moon(img, 168, 50, 24)
    return clip_inside(img)


def roof_clouds():
    img = blank()
    moon_halo(img, 168, 50, 24, halo=2.0)
    r = A.rng(62)
    yy, xx = np.mgrid[0:H, 0:W]
    for (base, n, body, lit) in [(92, 9, "2", "4"), (128, 11, "u", "3")]:
        m = np.zeros((H, W), dtype=bool)
        for _ in range(n):
            bx, br = float(r.integers(0, W)), float(r.integers(8, 16))
            by = base + float(r.integers(-6, 6))
            m |= ((xx - bx) / (br * 2.2)) ** 2 + ((yy - by) / br) ** 2 <= 1
        m &= yy < base + 8
        img[m] = A.rgba(body)
        top = np.zeros_like(m)
        top[2:, :] = m[2:, :] & ~m[:-2, :]
        img[top] = A.rgba(lit)
    return clip_inside(img)


def roof_aura():
    img = blank()
    A.paste(img, A.glow(W, H, 72, 40, 40, "f", peak=120), 0, 0)
    # sparks of the witch's magic round the spire
    r = A.rng(63)
    for _ in range(24):
        a = float(r.uniform(0, 2 * np.pi))
        d = float(r.uniform(12, 36))
        A.put(img, int(72 + d * np.cos(a)), int(40 + d * np.sin(a) * 0.8), "F")
    return clip_inside(img)


def roof_scene():
    img = blank()
    # the witch's spire on the left, at the roof's crown
    masonry(img, 60, 84, 46, 130, "3", "2", lit="4", shade="2")
    crenels(img, 58, 86, 46, "3", "5", step=6, tooth=3)
    hat(img, 72, 41, 18, 32, bend=1, body="q", lit="v", dark="p", trim="N")
    window(img, 70, 60, 4, 8)
    window(img, 70, 86, 4, 8)
    # the slate roof stepping down to the right, tier by tier
    for (x0, y0, x1) in [(40, 110, 140), (84, 132, 200), (120, 152, 240)]:
        for y in range(y0, H):
            A.hline(img, x0 - (y - y0) // 2, x1 + (y - y0), y, "2" if (y - y0) % 5 else "1")
        for y in range(y0, H, 5):
            for x in range(x0 - (y - y0) // 2, x1 + (y - y0), 7):
                A.vline(img, x + (y // 5) % 2 * 3, y + 1, y + 4, "1")
        A.hline(img, x0, x1, y0, "4")
        A.hline(img, x0, x1, y0 + 1, "3")
        crenels(img, x0, x1, y0, "3", "4", step=10, tooth=5, high=3)
    # chimney stacks
    for (cx, top, bottom) in [(112, 88, 110), (176, 112, 132), (214, 132, 152)]:
        masonry(img, cx - 6, cx + 6, top, bottom, "O", "o", lit="w", course=4, brick=6)
        A.rect(img, cx - 8, top - 3, cx + 8, top, "4")
        A.hline(img, cx - 8, cx + 8, top - 3, "5")
    hero(img, 150, 152)
    img = A.outline(img, "k")
    return clip_inside(img)


# [SECTION] The ending's light and tower

def ending_light():
    """A pillar of light 108 px wide rising 320 px from the tower's top."""
    w, h = 108 + 108, 330
    img = A.canvas(w, h)
    cx = 108 + 54
    for y in range(h):
        t = y / (h - 1)  # 0 top .. 1 foot
        half = 10 + 44 * (1 - t) ** 1.4
        for x in range(w):
            d = abs(x + 0.5 - cx) / half
            if d >= 1:
                continue
            a = min(255, (1 - d) ** 0.9 * (0.5 + 0.8 * t) * 255)
            img[y, x] = A.rgba("Y", int(a))
    # a bright core down the middle
    for y in range(h):
        t = y / (h - 1)
        a = int(255 * (0.3 + 0.7 * t))
        for x in (cx - 1, cx):
            img[y, x] = A.rgba("W", a)
    return img


def ending_tower(tower):
    """The witch's tower (menu.py's frame 2) as the ending finds it."""
    img = tower.copy()
    lit = [A.COLOR[c] for c in ("T", "y")]
    rgb = img[:, :, :3]
    for c in lit:
        m = np.all(rgb == np.array(c, dtype=np.uint8), axis=-1) & (img[:, :, 3] > 0)
        img[m] = A.rgba("1")
    # the hat broken off: everything above a jagged break line is gone
    h, w = img.shape[:2]
    cx = w // 2
    for x in range(w):
        brk = 214 + int(6 * abs(np.sin((x - cx) * 0.45))) + (x - cx) // 6
        img[:max(0, brk), x] = 0
    # the break's raw edge
    for x in range(w):
        col = np.nonzero(img[:, x, 3])[0]
        if len(col) and col[0] < 250:
            A.put(img, x, int(col[0]), "k")
            A.put(img, x, int(col[0]) + 1, "d")
    return img


def build():
    g = "cutscenes"
    pictures = [
        ("sprCutscene1", [gate_scene(), gate_glow(), picture_frame()],
         "before 1F: the gate (0 scene, 1 glow, 2 frame)"),
        ("sprCutscene2", [hall_scene(), hall_light(), picture_frame()],
         "before 4F: the halls (0 scene, 1 light, 2 frame)"),
        ("sprCutscene3", [lab_scene(), lab_glow(), picture_frame()],
         "before 7F: the laboratory (0 scene, 1 glow, 2 frame)"),
        ("sprCutscene4", [prison_scene(), prison_bars(), prison_glow()],
         "before 10F: the dark prison (0 scene, 1 bars and frame, 2 rippling glow)"),
        ("sprCutscene5", [roof_sky(), roof_clouds(), roof_aura(), roof_scene(), picture_frame()],
         "before 13F: the rooftop (0 sky, 1 clouds, 2 rippling aura, 3 roof, 4 frame)"),
    ]
    for name, frames, use in pictures:
        A.write(name, frames, origin=(W // 2, H // 2), bbox=(0, 0, W - 1, H - 1), use=use, group=g)
    light = ending_light()
    A.write("sprTitieBackgroundEndingLight", [light], origin=(108, light.shape[0] - 1),
            bbox=(0, 0, light.shape[1] - 1, light.shape[0] - 1),
            use="the ending's pillar of light over the tower (additive)", group=g)


if __name__ == "__main__":
    build()
    print("cutscene pictures written")
