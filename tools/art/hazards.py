"""Hazards: the castle's iron spikes, the spiked ball, the shade of the rising
spikes' stop line, and the arrow trap (floor switch, charger, arrow).

Every piece is one 20 x 20 cell with origin 0 0 unless noted. Iron is the
stone ramp lit from the upper left with a moonlit edge, and the points of
every spike are the palest stone, so they read against the dark back wall;
the arrow trap is brass and wood with a torch-gold light that marks what is
waiting for the hero.

- sprSpike: three iron spikes pointing up on a riveted plate. 6 frames: 0 out,
  then the spikes sink into the plate, 5 only the plate with its slots. The
  game picks the frame from the spike's opacity, and the rising spikes draw
  frame 0 in a row. Box 1 8 18 19: the points and the plate.
- sprSpike2: the same, hanging from the ceiling, pointing down. Box 1 0 18 11.
- sprSpikyBall: an iron ball with eight spikes, 4 frames at 0.2 turning it by
  an eighth of a turn in all (the spikes repeat every 45 degrees). Box = the
  ball and the roots of its spikes.
- sprSpikeShade: the stop line's shade, stretched across the view: 0 dark
  above fading out downward, 1 clear above darkening downward.
- sprArrowSwitch: a brass pressure plate set in the floor: 0 lit (the arrow
  mark glows gold), 1 off, 2 pressed (the plate sunk, the mark dark green).
- sprArrowCharger: the launcher, a brass-bound box with a bolt slot facing
  right; frame = the presses so far, 0 to 4, one lamp lit for each.
- sprArrowBullet: 20 x 8, origin 10 4 (its middle, which is where it is
  spawned: the charger's centre), flying right. 0 the arrow, 1-5 it breaks
  (shaft splinters, the point falls, dust), played at 0.25.
"""
import math

import numpy as np

import zkart as A

CELL = 20
GROUP = "hazards"


def iron_spike(img, x0, x1, tip_y, base_y):
    """One spike, a triangle from the base (x0..x1 at base_y) to the tip at
    tip_y (tip_y < base_y points up, > points down). Lit on its left flank."""
    up = tip_y < base_y
    height = abs(base_y - tip_y)
    cx = (x0 + x1) / 2.0
    half = (x1 - x0 + 1) / 2.0
    step = -1 if up else 1
    for i in range(height + 1):
        y = base_y + step * i
        w = half * (1 - i / (height + 1))
        left = int(math.floor(cx - w + 0.5))
        right = int(math.ceil(cx + w - 0.5)) - 1
        if right < left:
            left = right = int(cx)
        for x in range(left, right + 1):
            if x == left and right - left >= 2:
                c = "7"
            elif x <= cx - 0.5:
                c = "6"
            elif x <= cx + 0.5:
                c = "5"
            else:
                c = "4"
            A.put(img, x, y, c)
        if i >= height - 1:
            # the point catches the moon
            A.put(img, int(cx) - (0 if right == left else 1), y, "7")


def spike_plate(img, y0, y1, slots):
    """The riveted plate the spikes stand in; slots where they sink."""
    A.rect(img, 1, y0, 18, y1, "3")
    A.hline(img, 1, 18, y0, "4")
    A.hline(img, 1, 18, y1, "2")
    for x in (3, 16):
        A.put(img, x, (y0 + y1) // 2, "6")
    if slots:
        for x0 in (2, 8, 14):
            A.hline(img, x0 + 1, x0 + 3, y0, "1")


def spike_frames():
    frames = []
    sink = [0, 2, 4, 6, 8, 11]  # rows the spikes have gone down by
    for s in sink:
        img = A.canvas(CELL, CELL)
        tip = 7 + s
        if tip < 16:
            for x0 in (2, 8, 14):
                iron_spike(img, x0, x0 + 4, tip, 16)
        spike_plate(img, 16, 19, slots=True)
        frames.append(A.outline(img))
    return frames


def spiky_ball_frames(n=4):
    frames = []
    cx = cy = 10.0
    for f in range(n):
        img = A.canvas(CELL, CELL)
        turn = f * (45.0 / n)
        # eight spikes, long and short by turns: tapering wedges, lit on the
        # flank that faces the upper left, pale at the point
        for y in range(CELL):
            for x in range(CELL):
                px, py = x + 0.5 - cx, cy - (y + 0.5)
                for k in range(8):
                    a = math.radians(turn + k * 45)
                    ux, uy = math.cos(a), math.sin(a)
                    along = px * ux + py * uy
                    across = -px * uy + py * ux
                    length = 9.6 if k % 2 == 0 else 8.2
                    if along < 4.5 or along > length:
                        continue
                    half = 1.7 * (length - along) / (length - 4.5)
                    if abs(across) > max(half, 0.5):
                        continue
                    if along > length - 1.6:
                        c = "7"
                    else:
                        # the flank nearer the light
                        lx, ly = -0.6, 0.8
                        side = (-uy * lx + ux * ly) * (1 if across > 0 else -1)
                        c = "6" if side > 0.1 else ("4" if side > -0.4 else "3")
                    A.put(img, x, y, c)
                    break
        # the ball, shaded iron with a moonlit rim at the upper left
        for y in range(CELL):
            for x in range(CELL):
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                d = math.hypot(dx, dy)
                if d > 5.6:
                    continue
                lit = (-dx * 0.6 - dy * 0.8) / 5.6
                v = 2.0 + lit * 2.0 - max(0.0, d / 5.6 - 0.8) * 3.0
                A.put(img, x, y, ["2", "3", "4", "5", "6"][int(max(0, min(4, round(v))))])
        # two rivets turn with the spikes, so the motion shows
        a = math.radians(turn + 22.5)
        for t in (-2.6, 2.6):
            A.put(img, int(math.floor(cx + math.cos(a) * t)),
                  int(math.floor(cy - math.sin(a) * t)), "1")
        A.put(img, 8, 7, "7")
        frames.append(A.outline(img))
    return frames


def shade_frames():
    """Only the alpha varies: dark above fading out, then the reverse."""
    out = []
    for flip in (False, True):
        img = A.canvas(CELL, CELL)
        for y in range(CELL):
            t = (y + 0.5) / CELL
            a = t if flip else 1 - t
            alpha = int(round(255 * a ** 1.4))
            if alpha > 0:
                img[y, :] = A.rgba("k", alpha)
        out.append(img)
    return out


def arrow_mark(img, cx, y, colour, dark):
    """A small arrow pointing right, the trap's sign: a shaft and a head."""
    A.hline(img, cx - 5, cx + 2, y, colour)
    A.vline(img, cx + 1, y - 1, y + 1, colour)
    A.put(img, cx + 3, y, colour)
    # the fletching at the tail
    A.put(img, cx - 5, y - 1, colour)
    A.put(img, cx - 5, y + 1, colour)
    A.put(img, cx - 4, y - 1, dark)
    A.put(img, cx - 4, y + 1, dark)


def switch_frames():
    frames = []
    for state in ("lit", "off", "pressed"):
        img = A.canvas(CELL, CELL)
        # the frame set in the floor
        A.rect(img, 0, 17, 19, 19, "2")
        A.hline(img, 0, 19, 17, "3")
        drop = 2 if state == "pressed" else 0
        top = 13 + drop
        plate = "N" if state != "off" else "4"
        plate_hi = "z" if state == "lit" else ("5" if state == "off" else "N")
        plate_lo = "n" if state != "off" else "3"
        A.rect(img, 2, top, 17, 16 if drop == 0 else 17, plate)
        A.hline(img, 2, 17, top, plate_hi)
        A.hline(img, 2, 17, 16 if drop == 0 else 17, plate_lo)
        mark = {"lit": "Y", "off": "2", "pressed": "j"}[state]
        arrow_mark(img, 9, top + 2 if drop == 0 else top + 1, mark, plate_lo)
        if state == "lit":
            # the light spills up from the plate
            for x in range(3, 17, 3):
                A.put(img, x, top - 2, "T")
            A.put(img, 9, top - 3, "y")
        frames.append(A.outline(img))
    return frames


def charger_frames():
    frames = []
    for lit in range(5):
        img = A.canvas(CELL, CELL)
        # brass-bound wooden box
        A.rect(img, 1, 2, 17, 17, "O")
        A.hline(img, 1, 17, 2, "w")
        A.vline(img, 1, 3, 16, "w")
        A.hline(img, 1, 17, 17, "o")
        for y in (4, 15):
            A.hline(img, 1, 17, y, "N")
        A.hline(img, 1, 17, 4, "z")
        # the muzzle: a bolt slot on the right, at the centre row
        A.rect(img, 12, 8, 19, 11, "n")
        A.hline(img, 12, 19, 8, "z")
        A.rect(img, 15, 9, 19, 10, "1")
        A.put(img, 19, 9, "k")
        # the bolt waiting in the slot
        A.hline(img, 13, 18, 10, "s")
        A.put(img, 18, 9, "6")
        # four lamps, one for each press
        for i in range(4):
            x = 3 + i * 2
            on = i < lit
            A.put(img, x, 7, "T" if on else "o")
            A.put(img, x, 8, "Y" if on else "o")
            A.put(img, x, 12, "y" if on else "o")
        if lit == 4:
            A.rect(img, 3, 9, 9, 11, "t")
            A.hline(img, 3, 9, 10, "y")
        frames.append(A.outline(img))
    return frames


def arrow_frames():
    frames = []
    w, h = 20, 8
    # 0: the arrow in flight
    img = A.canvas(w, h)
    A.hline(img, 4, 15, 4, "w")
    A.hline(img, 4, 15, 3, "O")
    for x in (1, 2, 3):
        A.put(img, x, 2, "R")
        A.put(img, x, 5, "r")
        A.put(img, x + 1, 3, "R")
    A.rect(img, 16, 2, 17, 5, "6")
    A.put(img, 18, 3, "7")
    A.put(img, 18, 4, "5")
    A.put(img, 16, 2, "7")
    frames.append(A.outline(img))
    # 1-5: the point bites, the shaft splinters and falls apart
    for s in range(1, 6):
        img = A.canvas(w, h)
        gap = s
        # point, dropping and dimming
        if s <= 3:
            py = 3 + (s - 1) // 2
            A.rect(img, 16, py, 17, py + 1, "5" if s < 3 else "4")
            A.put(img, 18, py, "6" if s < 2 else "4")
        # two halves of the shaft drifting apart
        if s <= 4:
            yl = 3 + (s // 2)
            A.hline(img, max(0, 4 - gap), 9 - gap, yl, "O" if s < 3 else "o")
            A.hline(img, 10 + gap // 2, 15 - gap // 2, 3 + (s + 1) // 2, "w" if s < 3 else "O")
        if s <= 2:
            A.put(img, 1, 2, "R")
            A.put(img, 1, 5, "r")
        # splinters
        rnd = A.rng(30 + s)
        for _ in range(3 + s):
            x = int(rnd.integers(4, 19))
            y = int(rnd.integers(0, h))
            A.put(img, x, y, "s" if s < 4 else "d")
        frames.append(A.outline(img) if s < 5 else img)
    return frames


def build():
    g = GROUP
    spikes = spike_frames()
    A.write("sprSpike", spikes, (0, 0), (1, 8, 18, 19), group=g,
            use="iron spikes pointing up: 0 out, 1-5 sinking into the plate (frame from opacity)")
    A.write("sprSpike2", [f[::-1].copy() for f in spikes], (0, 0), (1, 0, 18, 11), group=g,
            use="iron spikes hanging from the ceiling, pointing down; frames as sprSpike")
    A.write("sprSpikyBall", spiky_ball_frames(), (0, 0), (3, 3, 16, 16), group=g, speed=0.2,
            use="spiked iron ball, turning; box = the ball and the roots of its spikes")
    A.write("sprSpikeShade", shade_frames(), (0, 0), (0, 0, 19, 19), group=g,
            use="stop line shade, stretched across the view: 0 dark above fading down, 1 the reverse")
    A.write("sprArrowSwitch", switch_frames(), (0, 0), (1, 12, 18, 19), group=g,
            use="arrow trap floor switch: 0 lit (gold arrow), 1 off, 2 pressed")
    A.write("sprArrowCharger", charger_frames(), (0, 0), (0, 1, 19, 18), group=g,
            use="arrow trap launcher facing right: frame = presses so far (0-4 lamps lit)")
    A.write("sprArrowBullet", arrow_frames(), (10, 4), (1, 2, 18, 5), group=g, speed=0.25,
            use="the trap's arrow flying right, origin at its middle: 0 flying, 1-5 breaking")


if __name__ == "__main__":
    build()
