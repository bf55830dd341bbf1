"""Emitters (the castle's guns, laser, turret and lightning posts) and the
warning marks drawn before a hazard fires.

All emitters are one 20 x 20 cell. Iron is the stone ramp, lit from the upper
left like everything else; the witch's charge shows as a magenta gem, which
lights up when the device fires. The warnings are white so the game can tint
and fade them.

- sprGun, spr3wayGun: swivel guns. The game turns them by their angle, so they
  are drawn facing right (0 degrees) with origin 10 10, the middle of the
  housing: the code draws them at the cell's centre (x + 10, y + 10), which is
  also their shot point. Frame 0 idle, 1-4 the shot (recoil, muzzle flash,
  smoke), played at 0.5, then back to 0.
- sprLaserGun: bolted to the ceiling, the lens at the bottom middle, so the
  beam starts at x + 10, y + 20. Origin 0 0.
- sprLaser: the beam, 20 x 20, origin 10 0 (top middle): drawn at the beam's
  start and stretched down by its length in 20-px units; every row is the
  same, so a stretch shows no seams, and its width may be scaled about the
  middle.
- sprTurret (rotating cog ring, 4 frames at 0.25) and sprTurretCore (drawn
  over it, same cell: 0 dormant, 1 active, 2 destroyed). Origin 0 0.
- sprLightning: the post at each end of a lightning bolt, origin 10 10 (the
  bolt leaves from its middle): 0 dormant, 1 charged.
"""
import math

import numpy as np

import zkart as A
from missiles import over

CELL = 20


def iron(img, cx, cy, r, dark=False):
    """A shaded iron disc (stone ramp), lit from the upper left."""
    ramp = ["2", "3", "4", "5", "6"] if not dark else ["1", "2", "3", "4", "5"]
    for y in range(img.shape[0]):
        for x in range(img.shape[1]):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d = math.hypot(dx, dy)
            if d > r:
                continue
            lit = (-dx * 0.6 - dy * 0.8) / r
            edge = d / r
            v = 2.0 + lit * 2.2 - max(0.0, edge - 0.75) * 3.0
            A.put(img, x, y, ramp[int(max(0, min(4, round(v))))])


def thick_line(img, x0, y0, x1, y1, half, colour_of):
    """Pixels within `half` of the segment; colour_of(t, side) picks the
    colour (t along the segment 0..1, side -1..1 across it)."""
    h, w = img.shape[:2]
    dx, dy = x1 - x0, y1 - y0
    L2 = dx * dx + dy * dy
    L = math.sqrt(L2)
    for y in range(h):
        for x in range(w):
            px, py = x + 0.5 - x0, y + 0.5 - y0
            t = (px * dx + py * dy) / L2
            if t < 0 or t > 1:
                continue
            side = (px * dy - py * dx) / L  # + below the line when facing right
            if abs(side) <= half:
                c = colour_of(t, side / half)
                if c:
                    A.put(img, x, y, c)


def barrel_colour(t, side):
    # bronze, lit from above: the upper side of a barrel is lighter
    if side < -0.5:
        return "z"
    if side < 0.5:
        return "N"
    return "n"


def muzzle_flash(img, x, y, size, ang=0.0):
    """A star of light at (x, y), pointing along ang."""
    ux, uy = math.cos(ang), math.sin(ang)
    if size >= 3:
        pts = [(0, 0, "W"), (1, 0, "W"), (2, 0, "F"), (0, -1, "F"), (0, 1, "F"), (1, -1, "f"),
               (1, 1, "f"), (3, 0, "f"), (0, -2, "f"), (0, 2, "f")]
    elif size == 2:
        pts = [(0, 0, "W"), (1, 0, "F"), (0, -1, "f"), (0, 1, "f"), (2, 0, "f")]
    else:
        pts = [(0, 0, "F"), (1, 0, "f")]
    for (a, b, c) in pts:
        px = x + a * ux - b * uy
        py = y + a * uy + b * ux
        A.put(img, int(round(px)), int(round(py)), c)


def smoke(img, x, y, k):
    """A little puff of smoke drifting off the muzzle (k 0 thick .. 1 thin)."""
    a = int(200 * (1 - k)) + 40
    for (dx, dy) in [(0, 0), (1, 0), (0, -1), (1, -1)] if k < 0.5 else [(0, 0), (1, -1)]:
        px, py = int(x + dx), int(y + dy)
        if 0 <= px < CELL and 0 <= py < CELL and img[py, px, 3] == 0:
            img[py, px] = A.rgba("5", a)


def housing(gem):
    """The swivel base of a gun, seen from the front: a dark iron disc with
    four rivets (the barrels lie over it)."""
    img = A.canvas(CELL, CELL)
    iron(img, 10.0, 10.0, 6.6)
    for y in range(CELL):
        for x in range(CELL):
            d = math.hypot(x + 0.5 - 10, y + 0.5 - 10)
            if 5.6 < d <= 6.6 and img[y, x, 3]:
                lit = (-(x + 0.5 - 10) * 0.6 - (y + 0.5 - 10) * 0.8) / d
                A.put(img, x, y, "5" if lit > 0.3 else ("3" if lit > -0.4 else "2"))
    for (x, y) in [(5, 5), (14, 5), (5, 14), (14, 14)]:
        A.put(img, x, y, "7" if (x, y) == (5, 5) else "6")
    return A.outline(img)


def breech(gem):
    """The cap over the barrels' root, holding the magenta charge gem."""
    img = A.canvas(CELL, CELL)
    for y in range(CELL):
        for x in range(CELL):
            dx, dy = x + 0.5 - 10, y + 0.5 - 10
            d = math.hypot(dx, dy)
            if d <= 3.2:
                lit = (-dx * 0.6 - dy * 0.8) / max(d, 0.01)
                A.put(img, x, y, "Z" if lit > 0.6 and d > 1.8 else ("z" if lit > -0.3 else "N"))
    for (x, y) in [(9, 9), (10, 9), (9, 10), (10, 10)]:
        A.put(img, x, y, gem)
    A.put(img, 9, 9, "W" if gem in ("F", "W") else ("F" if gem == "f" else "f"))
    return A.outline(img)


def barrel(ang, length, half=2.0):
    """One barrel from the middle out along ang, with a muzzle band behind a
    dark ring, outlined on its own so fanned barrels stay apart."""
    img = A.canvas(CELL, CELL)
    ux, uy = math.cos(ang), math.sin(ang)
    x1, y1 = 10 + ux * length, 10 + uy * length
    thick_line(img, 10, 10, x1, y1, half, barrel_colour)
    mx0, my0 = 10 + ux * (length - 2.0), 10 + uy * (length - 2.0)
    thick_line(img, mx0, my0, x1, y1, half + 0.7,
               lambda t, s: "Z" if s < -0.4 else ("z" if s < 0.3 else "n"))
    rx, ry = 10 + ux * (length - 2.6), 10 + uy * (length - 2.6)
    thick_line(img, rx, ry, mx0, my0, half, lambda t, s: "o")
    return A.outline(img)


def gun_frames(angles, length=9.2, half=2.0, n_fire=4):
    """Frame 0 idle, then the shot: recoil 2, 1, 0, 0 px, flash, smoke."""
    recoil = [0, 2, 1, 0, 0]
    gems = ["M", "W", "F", "f", "M"]
    frames = []
    for i in range(n_fire + 1):
        img = housing(gems[i])
        for a in sorted(angles, key=abs, reverse=True):
            img = A.paste(img, barrel(a, length - recoil[i], half), 0, 0)
        img = A.paste(img, breech(gems[i]), 0, 0)
        for a in angles:
            ux, uy = math.cos(a), math.sin(a)
            tip = length - recoil[i] + 1.0
            fx, fy = 10 + ux * tip - 0.5, 10 + uy * tip - 0.5
            if i == 1:
                muzzle_flash(img, fx, fy, 3 if len(angles) == 1 else 2, a)
            elif i == 2:
                muzzle_flash(img, fx, fy, 2 if len(angles) == 1 else 1, a)
            elif i >= 3:
                smoke(img, fx + (i - 3), fy - 1 - (i - 3), (i - 3) / 1.5)
        frames.append(img)
    return frames


def gun():
    return gun_frames([0.0], length=8.5, half=2.0)


def gun3():
    a = math.radians(40)
    return gun_frames([-a, 0.0, a], length=8.6, half=1.25)


# [SECTION] laser gun and beam --------------------------------------------------
def laser_gun():
    """Ceiling mount: a bolted plate, a tapered iron housing and the lens at
    the bottom middle (columns 8..11, symmetric about x + 10)."""
    img = A.canvas(CELL, CELL)
    # the plate against the ceiling
    A.rect(img, 1, 0, 18, 3, "4")
    A.hline(img, 1, 18, 0, "3")
    A.hline(img, 1, 18, 3, "2")
    A.hline(img, 2, 17, 1, "5")
    for x in (3, 16):
        A.put(img, x, 2, "6")
        A.put(img, x, 1, "6")
    # the housing: a trapezoid, lit on its left
    for y in range(4, 14):
        half = 6 - (y - 4) * 0.3
        x0, x1 = int(round(10 - half)), int(round(10 + half)) - 1
        for x in range(x0, x1 + 1):
            u = (x + 0.5 - 10) / half
            c = "5" if u < -0.55 else ("4" if u < 0.2 else ("3" if u < 0.7 else "2"))
            A.put(img, x, y, c)
    # a band and a magenta rune on the housing
    A.hline(img, 5, 14, 7, "2")
    A.hline(img, 5, 14, 6, "6")
    for (x, y) in [(9, 9), (10, 9), (9, 11), (10, 11), (8, 10), (11, 10)]:
        A.put(img, x, y, "M")
    A.put(img, 9, 10, "f")
    A.put(img, 10, 10, "f")
    # the lens collar and the lens
    A.rect(img, 6, 14, 13, 15, "3")
    A.hline(img, 6, 13, 14, "5")
    A.rect(img, 7, 16, 12, 17, "2")
    A.rect(img, 8, 16, 11, 18, "F")
    A.hline(img, 9, 10, 18, "W")
    A.hline(img, 9, 10, 17, "W")
    A.put(img, 8, 16, "f")
    A.put(img, 11, 16, "f")
    A.put(img, 8, 18, "f")
    A.put(img, 11, 18, "f")
    img = A.outline(img)
    return img


def laser(n=3):
    """20 x 20, every row alike: white core, magenta rim, glow falling off."""
    frames = []
    cores = [1.0, 1.5, 1.0]
    glows = [9.0, 10.0, 8.0]
    peaks = [200, 235, 170]
    for i in range(n):
        img = A.canvas(CELL, CELL)
        for x in range(CELL):
            d = abs(x + 0.5 - 10)
            if d < cores[i]:
                px = A.rgba("W")
            elif d < cores[i] + 1.0:
                px = A.rgba("F")
            else:
                a = max(0.0, 1 - (d - cores[i] - 1.0) / (glows[i] - cores[i] - 1.0)) ** 1.5
                a = int(peaks[i] * a)
                if a <= 3:
                    continue
                px = A.rgba("f", a)
            img[:, x] = px
        frames.append(img)
    return frames


# [SECTION] turret ---------------------------------------------------------------
def turret(n=4):
    """A cog ring round a socket, turning a quarter of a tooth a frame (eight
    teeth: the loop of 4 frames is seamless). Light stays fixed above."""
    frames = []
    teeth = 8
    for i in range(n):
        img = A.canvas(CELL, CELL)
        rot = i * (2 * math.pi / teeth) / n
        for y in range(CELL):
            for x in range(CELL):
                dx, dy = x + 0.5 - 10, y + 0.5 - 10
                d = math.hypot(dx, dy)
                ang = math.atan2(dy, dx) - rot
                tooth = math.cos(teeth * ang) > 0.05
                lit = (-dx * 0.6 - dy * 0.8) / max(d, 0.01)
                if d <= 7.2 or (d <= 9.0 and tooth):
                    if d > 7.2:
                        c = "z" if lit > 0.3 else ("N" if lit > -0.4 else "n")
                    elif d > 6.2:
                        c = "N" if lit > -0.2 else "n"
                    elif d > 4.6:
                        # holes in the wheel, turning with it
                        hole = math.cos(4 * ang) > 0.6 and 5.0 < d < 6.0
                        c = "1" if hole else ("5" if lit > 0.3 else ("4" if lit > -0.4 else "3"))
                    elif d > 3.6:
                        c = "k"  # the socket the core sits in
                    else:
                        c = "2"
                    A.put(img, x, y, c)
        frames.append(A.outline(img))
    return frames


def turret_core():
    """0 dormant (a dark gem), 1 active (lit magenta, glowing), 2 destroyed
    (spent grey, cracked)."""
    out = []
    for state in range(3):
        img = A.canvas(CELL, CELL)
        body = A.canvas(CELL, CELL)
        if state == 0:
            ramp = ["x", "m", "m", "M", "M"]
        elif state == 1:
            ramp = ["M", "f", "f", "F", "W"]
        else:
            ramp = ["1", "2", "3", "3", "4"]
        for y in range(CELL):
            for x in range(CELL):
                dx, dy = x + 0.5 - 10, y + 0.5 - 10
                d2 = dx * dx + dy * dy
                r = 3.6
                if d2 > r * r:
                    continue
                nz = math.sqrt(max(0.0, 1 - d2 / (r * r)))
                lam = max(0.0, (-dx * 0.55 - dy * 0.65) / r + nz * 0.75)
                A.put(body, x, y, ramp[int(max(0, min(4, round(lam * 2.6))))])
        if state == 0:
            A.put(body, 8, 8, "R")
        elif state == 1:
            A.put(body, 8, 8, "W")
            A.put(body, 9, 8, "W")
            # the pupil: a slit, the turret's eye
            A.vline(body, 10, 9, 11, "m")
        else:
            for (x, y) in [(8, 7), (9, 8), (9, 9), (10, 10), (11, 10), (12, 11), (10, 11), (9, 12)]:
                A.put(body, x, y, "k")
            A.put(body, 11, 7, "k")
            A.put(body, 12, 8, "k")
            A.put(body, 8, 9, "5")
        body = A.outline(body)
        if state == 1:
            img = A.glow(CELL, CELL, 10, 10, 7.0, "f", peak=170, power=1.4)
        elif state == 2:
            # a wisp of smoke off the dead core
            for (x, y, a) in [(12, 5, 120), (13, 4, 90), (12, 3, 60), (13, 2, 40)]:
                img[y, x] = A.rgba("5", a)
        out.append(over(img, body))
    return out


# [SECTION] lightning post ----------------------------------------------------------
def lightning():
    """An iron collar with four clamps round a glass bulb: 0 dormant (the bulb
    dark blue), 1 charged (white-hot, sparks, a blue glow)."""
    out = []
    for state in range(2):
        body = A.canvas(CELL, CELL)
        for y in range(CELL):
            for x in range(CELL):
                dx, dy = x + 0.5 - 10, y + 0.5 - 10
                d = math.hypot(dx, dy)
                lit = (-dx * 0.6 - dy * 0.8) / max(d, 0.01)
                clamp = (abs(dx) < 1.5 or abs(dy) < 1.5) and d <= 8.0
                if 4.2 < d <= 6.4 or (clamp and d > 4.2):
                    c = "5" if lit > 0.35 else ("4" if lit > -0.35 else "3")
                    if clamp and d > 6.4:
                        c = "6" if lit > 0.3 else "4"
                    A.put(body, x, y, c)
                elif d <= 4.2:
                    if state == 0:
                        c = "l" if (d < 1.2) else ("C" if d < 2.6 and lit > -0.3 else "c")
                    else:
                        c = "W" if d < 2.0 else ("L" if d < 3.2 else "l")
                    A.put(body, x, y, c)
        A.put(body, 8, 8, "L" if state == 0 else "W")
        body = A.outline(body)
        if state == 1:
            img = A.glow(CELL, CELL, 10, 10, 10.0, "l", peak=150, power=1.3)
            img = over(img, body)
            # sparks jumping off the clamps
            for (x, y) in [(3, 4), (2, 5), (16, 3), (17, 2), (15, 17), (16, 16), (4, 16), (3, 17)]:
                A.put(img, x, y, "L")
            for (x, y) in [(2, 3), (18, 3), (15, 18), (2, 17)]:
                A.put(img, x, y, "W")
        else:
            img = body
        out.append(img)
    return out


# [SECTION] warnings ----------------------------------------------------------------
def warning_area():
    """20 x 20 white: a bright frame round diagonal hazard stripes. Meant to
    be stretched over the warned rectangle (not tiled), then tinted and faded."""
    img = A.canvas(CELL, CELL)
    for y in range(CELL):
        for x in range(CELL):
            edge = min(x, y, CELL - 1 - x, CELL - 1 - y)
            if edge == 0:
                a = 255
            elif edge == 1:
                a = 150
            else:
                stripe = ((x + y) // 5) % 2 == 0
                a = 110 if stripe else 45
            img[y, x] = A.rgba("W", a)
    return img


def warning_line():
    """20 x 3 white: a solid middle row between two soft rows; origin at its
    left middle, stretched along the warned direction."""
    img = A.canvas(20, 3)
    img[0, :] = A.rgba("W", 110)
    img[1, :] = A.rgba("W", 255)
    img[2, :] = A.rgba("W", 110)
    return img


def warning_line_tail():
    """The line where it runs on past a wall, fading to nothing at its end."""
    img = A.canvas(20, 3)
    for x in range(20):
        k = 1 - (x + 0.5) / 20
        k = k ** 1.3
        for y, a in ((0, 110), (1, 255), (2, 110)):
            v = int(round(a * k))
            if v > 0:
                img[y, x] = A.rgba("W", v)
    return img


def build():
    g = "emitters"
    A.write("sprGun", gun(), (10, 10), (0, 0, 19, 19), group=g, speed=0.5,
            use="swivel gun facing right, origin 10 10 (drawn at the cell's centre, turned by its "
                "angle): 0 idle, 1-4 the shot")
    A.write("spr3wayGun", gun3(), (10, 10), (0, 0, 19, 19), group=g, speed=0.5,
            use="three-way gun, three barrels fanned at 0 and 40 degrees either side; as sprGun")
    A.write("sprLaserGun", [laser_gun()], (0, 0), (0, 0, 19, 19), group=g,
            use="ceiling laser emitter; lens at the bottom middle, the beam starts at x + 10, y + 20")
    A.write("sprLaser", laser(), (10, 0), (0, 0, 19, 19), group=g,
            use="laser beam, origin at its top middle; stretched down by its length in 20-px units")
    A.write("sprTurret", turret(), (0, 0), (0, 0, 19, 19), group=g, speed=0.25,
            use="turret body: a turning cog ring round the core's socket")
    A.write("sprTurretCore", turret_core(), (0, 0), (0, 0, 19, 19), group=g,
            use="turret core, drawn over sprTurret: 0 dormant, 1 active, 2 destroyed")
    A.write("sprLightning", lightning(), (10, 10), (0, 0, 19, 19), group=g,
            use="lightning end post, origin at its middle where the bolt leaves: 0 dormant, 1 charged")
    A.write("sprWarningArea", [warning_area()], (0, 0), (0, 0, 19, 19), group=g,
            use="warned area: white stripes in a bright frame; stretched over the area, tinted, faded")
    A.write("sprWarningLine", [warning_line()], (0, 1), (0, 0, 19, 2), group=g,
            use="warned line, white, origin at its left middle; stretched along its direction")
    A.write("sprWarningLineTail", [warning_line_tail()], (0, 1), (0, 0, 19, 2), group=g,
            use="the warned line's tail past a wall, fading to nothing; as sprWarningLine")


if __name__ == "__main__":
    build()
