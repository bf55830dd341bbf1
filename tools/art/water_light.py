"""Water and light: each floor's water surface and body, the splash drop and
the bubble, and the three light shapes the room light paints with.

The water art has one frame per tile set (frame = set - 1), in the floor's
own colours: the body is one palette colour whose alpha deepens downward,
the surface a row of glints in a lighter colour above a fading line. Lights
are white with a falling alpha (the game tints them).
"""
import math

import numpy as np

import zkart as A

# Tile set -> (body colour, glint colour), sets 1 to 13 in the tower's order.
FLOORS = [
    ("castle entrance", "C", "7"),           # moat blue under moonlight
    ("banquet hall ruins", "v", "V"),        # spilt wine and violet marble
    ("observatory", "c", "7"),               # deep night sky in the basin
    ("armory", "5", "6"),                    # grey iron-stained water
    ("supply storage", "n", "z"),            # muddy cellar water
    ("special management area", "g", "h"),   # green sluice
    ("alchemist's laboratory", "G", "H"),    # glowing brew
    ("wizards' quarters", "M", "F"),         # enchanted magenta pool
    ("prison security", "4", "6"),           # cold cistern
    ("darkest prison", "2", "5"),            # black water
    ("aquarium", "l", "W"),                  # clear bright tank
    ("restricted area", "r", "R"),           # blood-dark flood
    ("rooftop", "6", "W"),                   # rain under the open sky
]

SURFACE_W, SURFACE_H = 32, 5
BODY_W, BODY_H = 8, 48


def water_surface(body, glint, seed):
    """32 x 5, origin (0, 1): row 1 lies on the surface line. Glints above
    it, the line itself broken into dashes, then the colour fading down."""
    img = A.canvas(SURFACE_W, SURFACE_H)
    r = A.rng(seed)
    # the line: dashes of the glint colour, the gaps in the body colour
    x = 0
    while x < SURFACE_W:
        run = int(r.integers(3, 8))
        gap = int(r.integers(2, 5))
        for i in range(run):
            if x + i < SURFACE_W:
                A.put(img, x + i, 1, glint, 200)
        for i in range(gap):
            if x + run + i < SURFACE_W:
                A.put(img, x + run + i, 1, body, 170)
        x += run + gap
    # sparkles one row up, over the dashes only
    for gx in r.choice(np.arange(1, SURFACE_W - 1), size=4, replace=False):
        if img[1, gx, 3] == 200:
            A.put(img, int(gx), 0, glint, 140)
    # the fading band under the line; it tiles because every column is alike
    for y, a in ((2, 120), (3, 70), (4, 30)):
        for x in range(SURFACE_W):
            A.put(img, x, y, body, a)
    return img


def water_body(body, depth_peak):
    """8 x 48, stretched across the view and by 4 down from the surface: the
    floor's colour, its alpha growing with depth, a little lighter band of
    caustics near the top."""
    img = A.canvas(BODY_W, BODY_H)
    for y in range(BODY_H):
        t = y / (BODY_H - 1)
        a = 20 + (depth_peak - 20) * t ** 0.9
        if 3 <= y <= 6:
            a *= 0.7  # the caustic band: the light reaching in from above
        for x in range(BODY_W):
            img[y, x] = A.rgba(body, int(round(a)))
    return img


def splash():
    """The drop thrown up by a splash: four sizes, 5 x 5, origin at the middle."""
    maps = [
        [".....", ".....", "..L..", ".....", "....."],
        [".....", "..L..", ".LWl.", "..l..", "....."],
        [".....", ".LL..", ".LWl.", "..ll.", "....."],
        ["..L..", ".LWL.", "LWWll", ".lll.", "..l.."],
    ]
    return [A.from_map(m) for m in maps]


def bubble():
    """Rising bubbles, 9 x 9, origin at the middle: four sizes (the game
    draws them at half opacity), each a ring with a glint at its top left."""
    frames = []
    for r in (1.0, 2.0, 3.0, 4.0):
        img = A.canvas(9, 9)
        yy, xx = np.mgrid[0:9, 0:9]
        d = np.sqrt((xx - 4) ** 2 + (yy - 4) ** 2)
        ring = (d <= r + 0.45) & (d > r - 0.6)
        inside = d <= r - 0.6
        img[inside] = A.rgba("l", 90)
        img[ring] = A.rgba("L")
        gx = int(round(4 - r * 0.5))
        A.put(img, gx, gx, "W")
        frames.append(img)
    return frames


def soft_light():
    """32 x 32, origin at the middle: the round light; scale 4 is 128 px."""
    return A.glow(32, 32, 16, 16, 16, "W", peak=255, power=1.4)


def band_light(power):
    """32 x 32: a long light, soft across and at both ends; the higher the
    power, the narrower its bright middle."""
    w, h = 32, 32
    img = A.canvas(w, h)
    for y in range(h):
        across = max(0.0, 1 - abs(y + 0.5 - h / 2) / (h / 2)) ** power
        for x in range(w):
            along = min(1.0, (w - x - 0.5) / 8.0, (x + 0.5) / 8.0)
            a = across * max(0.0, along)
            if a > 0.01:
                img[y, x] = A.rgba("W", int(round(255 * a)))
    return img


def build():
    g = "water and light"
    surfaces = [water_surface(b, s, 40 + i) for i, (_, b, s) in enumerate(FLOORS)]
    bodies = [water_body(b, 120 if b in "2cn" else 100) for _, b, _ in FLOORS]
    sets = ", ".join(f"{i + 1} {name}" for i, (name, _, _) in enumerate(FLOORS))
    A.write("sprWaterSurface", surfaces, (0, 1), (0, 0, SURFACE_W - 1, SURFACE_H - 1), group=g,
            use=f"water surface glints, tiled along the line and drifting; frame = tile set - 1 ({sets})")
    A.write("sprWaterBody", bodies, (0, 0), (0, 0, BODY_W - 1, BODY_H - 1), group=g,
            use="water body wash, deepening downward; stretched across the view, 4 px a row; "
                "frame = tile set - 1")
    A.write("sprWaterParticle", splash(), (2, 2), (1, 1, 3, 3), group=g,
            use="splash drop (objWaterParticle): four sizes, one fixed per drop")
    A.write("sprWaterBubble", bubble(), (4, 4), (3, 3, 5, 5), group=g,
            use="rising bubble (objWaterBubble): four sizes, drawn at half opacity")
    A.write("sprLight", [soft_light()], (16, 16), (0, 0, 31, 31), group=g,
            use="the room light's round light, white, tinted and added into the light map")
    A.write("sprLaserLight", [band_light(1.4)], (0, 16), (0, 0, 31, 31), group=g,
            use="long light along a beam or laser, origin at its start; x scale = length / 32")
    A.write("sprLaserLightCenter", [band_light(2.2)], (16, 16), (0, 0, 31, 31), group=g,
            use="long narrow light centred on its point (lightning); x scale = length / 32")


if __name__ == "__main__":
    build()
