"""The beam, the hurt overlay, the short-lived effects and the broken pieces.

Lights and glows are the one place soft edges are allowed: they are drawn in
a single palette colour whose alpha falls off.
"""
import math

import numpy as np

import zkart as A


def beam():
    """48 x 8, origin at the left middle: the beam starts at the core and is
    stretched along its angle. 0 the soft glow, 1 the hot core line."""
    w, h = 48, 8
    glow = A.canvas(w, h)
    core = A.canvas(w, h)
    for x in range(w):
        # the far end rounds off so a stretched beam does not end in a cut
        end = min(1.0, (w - x) / 4.0, (x + 1) / 2.0)
        for y in range(h):
            d = abs(y + 0.5 - h / 2) / (h / 2)
            a = max(0.0, 1 - d) ** 1.5 * end
            if a > 0.02:
                glow[y, x] = A.rgba("R", int(255 * a))
        for y, c in ((3, "W"), (4, "W"), (2, "F"), (5, "F")):
            if end > 0.3:
                core[y, x] = A.rgba(c, int(255 * min(1.0, end * 1.2)))
    return [glow, core]


def hurt_overlay():
    """Red creeping in from the edges; stretched over the whole view."""
    w, h = 144, 180  # half the view: stretched 2x, the falloff shows no steps
    img = A.canvas(w, h)
    for y in range(h):
        for x in range(w):
            dx = (x + 0.5 - w / 2) / (w / 2)
            dy = (y + 0.5 - h / 2) / (h / 2)
            d = math.sqrt(dx * dx * 0.9 + dy * dy)
            a = min(1.0, max(0.0, (d - 0.45) / 0.75)) ** 1.6
            img[y, x] = A.rgba("R", int(255 * a))
    return img


def twinkle(n=6, s=9):
    frames = []
    sizes = [1, 2, 4, 3, 2, 1]
    for i in range(n):
        img = A.canvas(s, s)
        r = sizes[i]
        c = s // 2
        for k in range(-r, r + 1):
            col = "W" if abs(k) <= max(0, r - 2) else ("Y" if abs(k) < r else "y")
            A.put(img, c + k, c, col)
            A.put(img, c, c + k, col)
        if r >= 3:
            for (dx, dy) in [(1, 1), (-1, 1), (1, -1), (-1, -1)]:
                A.put(img, c + dx, c + dy, "Y")
        if i >= 4:
            A.put(img, c, c, "Y")
        frames.append(img)
    return frames


def puff(s, radius, cx, cy, pal, erode, seed, hi_offset=(-1, -1)):
    """One cloud blob: a disc shaded light above, eaten away by `erode`."""
    rnd = A.rng(seed)
    img = A.canvas(s, s)
    noise = rnd.random((s, s))
    for y in range(s):
        for x in range(s):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if d > radius:
                continue
            if noise[y, x] < erode * (0.4 + 0.6 * d / max(radius, 0.1)):
                continue
            hd = math.hypot(x + 0.5 - cx - hi_offset[0] * radius * 0.35,
                            y + 0.5 - cy - hi_offset[1] * radius * 0.35)
            t = hd / max(radius, 0.1)
            c = pal[0] if t < 0.45 else (pal[1] if t < 0.85 else pal[2])
            A.put(img, x, y, c)
    return img


def dust(n=5):
    """Landing puff, 12 x 8, origin at its bottom middle; rolls to the left."""
    frames = []
    w, h = 12, 8
    rings = [(2.0, 0.0), (3.0, 0.0), (3.6, 0.15), (3.4, 0.45), (2.6, 0.75)]
    for i, (r, er) in enumerate(rings):
        img = A.canvas(w, h)
        big = puff(w, r, 5.0 + i * 0.2, h - r + 0.3, ["7", "6", "5"], er, 40 + i)
        img[:, :] = big[:h, :w]
        small = puff(w, r * 0.6, 8.5 + i * 0.5, h - r * 0.6 + 0.2, ["6", "5", "4"], er, 50 + i)
        img = A.paste(img, small[:h, :w], 0, 0)
        frames.append(img)
    return frames


def dust2(n=6):
    frames = []
    rings = [(3.0, 0.0), (4.5, 0.0), (5.5, 0.1), (6.0, 0.3), (6.0, 0.55), (5.5, 0.8)]
    for i, (r, er) in enumerate(rings):
        img = puff(16, r, 8, 8, ["7", "6", "5"], er, 60 + i)
        frames.append(A.outline(img, "3") if i < 3 else img)
    return frames


def dust3(n=6):
    frames = []
    rings = [(4.0, 0.0), (6.0, 0.0), (7.5, 0.1), (8.5, 0.3), (8.5, 0.55), (8.0, 0.8)]
    for i, (r, er) in enumerate(rings):
        img = puff(20, r, 10, 10, ["5", "4", "3"], er, 70 + i)
        # a second lobe makes it a billow, not a ball
        lobe = puff(20, r * 0.55, 10 + r * 0.45, 10 - r * 0.4, ["6", "5", "4"], er, 80 + i)
        img = A.paste(img, lobe, 0, 0)
        frames.append(A.outline(img, "2") if i < 3 else img)
    return frames


def missile_vanish(n=4):
    """The flash a removed missile leaves: a ring that opens and thins."""
    frames = []
    s = 12
    for i in range(n):
        img = A.canvas(s, s)
        r = 1.5 + i * 1.4
        for y in range(s):
            for x in range(s):
                d = math.hypot(x + 0.5 - 6, y + 0.5 - 6)
                if abs(d - r) < (1.0 if i < 3 else 0.6):
                    A.put(img, x, y, "W" if i < 2 else "L")
                elif d < r - 1 and i == 0:
                    A.put(img, x, y, "W")
        frames.append(img)
    return frames


def light_piece(n=8):
    """A spinning glint of light: a lozenge turning edge-on and round again,
    its far face a shade warmer, so every frame differs from the next."""
    frames = []
    s = 8
    widths = [3.5, 2.6, 1.8, 1.0, 1.0, 1.8, 2.6, 3.5]
    for i in range(n):
        img = A.canvas(s, s)
        wx = widths[i]
        front = i < 4
        for y in range(s):
            for x in range(s):
                dx, dy = x + 0.5 - 4, y + 0.5 - 4
                t = abs(dx) / wx + abs(dy) / 3.5
                if t <= 1:
                    if front:
                        c = "Y" if t < 0.35 else ("y" if t < 0.7 else "T")
                    else:
                        c = "y" if t < 0.35 else ("T" if t < 0.7 else "t")
                    A.put(img, x, y, c)
        frames.append(img)
    return frames


def panel_base():
    """Plain white, stretched over the view for flashes and fades; tinted."""
    img = A.canvas(32, 32)
    img[:, :] = A.rgba("W")
    return img


def chunk_frames(pal, seed, n=8, s=8):
    """A broken chunk tumbling through a full turn, lit from above."""
    rnd = A.rng(seed)
    pts = [(-2.6, -1.8), (0.4, -3.0), (2.8, -1.0), (2.2, 2.2), (-0.6, 2.8), (-2.8, 1.0)]
    pts = [(x + rnd.uniform(-0.3, 0.3), y + rnd.uniform(-0.3, 0.3)) for x, y in pts]
    frames = []
    for i in range(n):
        a = i / n * 2 * math.pi
        ca, sa = math.cos(a), math.sin(a)
        poly = [(x * ca - y * sa, x * sa + y * ca) for x, y in pts]
        img = A.canvas(s, s)
        for y in range(s):
            for x in range(s):
                px, py = x + 0.5 - s / 2, y + 0.5 - s / 2
                if inside(poly, px, py):
                    # light from above: the upper part of the chunk is lit
                    edge = min_edge_dist(poly, px, py)
                    c = pal[1]
                    if py < -0.8 and edge < 1.3:
                        c = pal[2]
                    elif py > 0.8 and edge < 1.3:
                        c = pal[0]
                    A.put(img, x, y, c)
        frames.append(A.outline(img))
    return frames


def inside(poly, x, y):
    c = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            c = not c
        j = i
    return c


def min_edge_dist(poly, x, y):
    best = 1e9
    for i in range(len(poly)):
        x0, y0 = poly[i]
        x1, y1 = poly[(i + 1) % len(poly)]
        dx, dy = x1 - x0, y1 - y0
        t = max(0, min(1, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(x - x0 - t * dx, y - y0 - t * dy))
    return best


def build():
    g = "effects"
    A.write("sprPlAtk", beam(), (0, 4), (0, 0, 47, 7), group=g,
            use="the beam from a struck core: 0 soft glow, 1 core line; 48 px long, origin at its start")
    A.write("sprPlayerHurtEffect", [hurt_overlay()], (0, 0), (0, 0, 143, 179), group=g,
            use="hurt overlay: red edges, stretched over the view and drawn additively")
    A.write("sprTwinkle", twinkle(), (4, 4), (0, 0, 8, 8), group=g, speed=0.5,
            use="sparkle: flares up and dies")
    A.write("sprDust", dust(), (6, 8), (0, 0, 11, 7), group=g, speed=1 / 3,
            use="landing puff at his feet, rolling left (mirrored for the right-hand puff)")
    A.write("sprDust2", dust2(), (8, 8), (0, 0, 15, 15), group=g, speed=0.3,
            use="small round dust puff")
    A.write("sprDust3", dust3(), (10, 10), (0, 0, 19, 19), group=g, speed=0.3,
            use="large billow of dark smoke")
    A.write("sprEnemyMissileEffect", missile_vanish(), (6, 6), (0, 0, 11, 11), group=g, speed=0.5,
            use="the ring a removed missile leaves (for missiles with no vanish sprite of their own)")
    A.write("sprLightPiece", light_piece(), (4, 4), (0, 0, 7, 7), group=g, speed=0.5,
            use="a spinning glint of light")
    A.write("sprPanelBase", [panel_base()], (0, 0), (0, 0, 31, 31), group=g,
            use="plain white panel, stretched for flashes, fades and dimmers")
    A.write("sprEnemyParticle", chunk_frames(["q", "v", "V"], 3), (4, 4), (1, 1, 6, 6), group=g,
            speed=0.15, use="broken piece of an enemy, tumbling (8 frames, one full turn)")
    A.write("sprEnemyParticleBlack", chunk_frames(["1", "2", "4"], 4), (4, 4), (1, 1, 6, 6),
            group=g, speed=0.15, use="dark broken piece (rubble, story bosses), tumbling")


if __name__ == "__main__":
    build()
