"""The hero: a small hooded keeper in a bone-white cloak with a wine scarf,
eyes glowing in the dark of his hood, and the staff he carries.

Body frames are 24 x 32 with his feet on the last row. The origin (12, 32)
puts column 12 on his centre line x + 10 and the row under his feet on y,
so his 20 x 30 box (frame columns 2..21, rows 2..31) spans x .. x + 19 and
y - 30 .. y - 1, centred on x + 10, y - 15. He faces right; the game
mirrors him about his centre line to face left.
"""
import numpy as np

import zkart as A

W, H = 24, 32
ORIGIN = (12, 32)
BOX = (2, 2, 21, 31)

# Idle, facing right. Cloak lit from the upper right: b light, s shade,
# d deep fold; the face is the dark of the hood with two warm eyes.
IDLE = [
    "........................",
    "........................",
    "........................",
    "...........bbbb.........",
    ".........bbbbbbbbW......",
    ".......sbbbbbbbbbbW.....",
    ".....sssbbbbbbbbbbbW....",
    "...sssssbbbbbbbbbbbb....",
    "..ssd.ssbbbbbb11111bb...",
    "..sd..sbbbbbd1111111b...",
    "..d..ssbbbbd11Y111Y1b...",
    ".....ssbbbbd11Y111Y1b...",
    ".....ssbbbbd11111111b...",
    ".....ssbbbbbd111111bb...",
    ".....sssbbbbbbbbbbbb....",
    "......ssbbbbbbbbbbb.....",
    ".....rRRRRRRRRRRRRRr....",
    "...RRRRrrRRRRRRRRRRR....",
    "..RRrr.ssrrrrrrrrrr.....",
    "..Rr...ssbbbbbbbbbbb....",
    "..r....ssbbbbbbbbbbb....",
    "......sssbbbbdbbbbbb....",
    "......sssbbbbdbbbbbbb...",
    "......ssssbbbdbbbbbbb...",
    ".....sssssbbbsdbbbbbb...",
    ".....dsssssbbsdbbbbbbb..",
    "....ddssssssbsddbbbbbb..",
    "....ddddsdssdsdsdsbsss..",
    "........qqv...qqv.......",
    "........qqv...qqv.......",
    ".......qqqv..qqqqv......",
    ".......pppq..ppppq......",
]
assert all(len(r) == 24 for r in IDLE)

# Hurt: eyes squeezed shut, scarf thrown up.
HURT_EYES = {(14, 10): "1", (14, 11): "1", (18, 10): "1", (18, 11): "1",
             (13, 9): "W", (14, 10): "W", (13, 11): "W",
             (19, 9): "W", (18, 10): "W", (19, 11): "W"}


def body(rows):
    return A.from_map(rows, W, H)


def squash(img, rows_out=(19, 23)):
    """The landing frame: two cloak rows taken out, everything above sinks."""
    keep = [r for r in range(H) if r not in rows_out]
    out = A.canvas(W, H)
    out[H - len(keep):] = img[keep]
    # the cloak spreads a pixel each way as he lands
    for y in range(22, 28):
        xs = np.nonzero(out[y, :, 3])[0]
        if len(xs) == 0:
            continue
        l, r = xs.min(), xs.max()
        if l > 0:
            out[y, l - 1] = out[y, l]
        if r < W - 2:
            out[y, r + 1] = out[y, r]
    return out


def hurt(img):
    out = img.copy()
    for (x, y), c in HURT_EYES.items():
        A.put(out, x, y, c)
    return out


# The staff, held upright in front of him; the hand overlay grips it.
def staff(wood, wood_dark, gem, gem_light, gem_dark, band):
    img = A.canvas(W, H)
    A.vline(img, 20, 9, 30, wood)
    A.vline(img, 21, 9, 30, wood_dark)
    A.put(img, 20, 30, wood_dark)
    # the head: a ring cradling the gem
    A.rect(img, 19, 7, 22, 8, band)
    A.put(img, 22, 8, wood_dark)
    gemmap = ["..ll..",
              ".lLLl.",
              "lLLlld",
              "lLllld",
              ".llldd",
              "..dd.."]
    for j, row in enumerate(gemmap):
        for i, ch in enumerate(row):
            if ch == ".":
                continue
            A.put(img, 18 + i, 1 + j, {"l": gem, "L": gem_light, "d": gem_dark}[ch])
    A.put(img, 20, 3, "W")
    return A.outline(img)


def stick_normal():
    return staff("w", "O", "G", "h", "g", "N")


def stick_perfect():
    return staff("z", "N", "f", "F", "M", "Z")


def hand(frame):
    """Mitten over the staff. Frame 1 sits two rows lower (landing squash)."""
    img = A.canvas(W, H)
    y = 20 + (2 if frame else 0)
    A.rect(img, 19, y, 22, y + 2, "b")
    A.hline(img, 19, 22, y + 2, "s")
    A.put(img, 22, y, "s")
    A.put(img, 19, y, "W")
    A.put(img, 20, y, "W")
    out = A.outline(img)
    return out


def idle_frames():
    f0 = body(IDLE)
    f1 = squash(f0)
    f2 = hurt(f0)
    f2 = scarf_up(f2)
    f3 = squash(f2)
    return [A.outline(f) for f in (f0, f1, f2, f3)]


def scarf_up(img):
    """The scarf tail flies upward when he is hit."""
    out = img.copy()
    reds = (A.COLOR["R"], A.COLOR["r"])
    for y in range(17, 22):
        for x in range(0, 7):
            if out[y, x, 3] and tuple(out[y, x, :3]) in reds:
                out[y, x] = 0
    for (x, y, c) in [(5, 16, "R"), (4, 16, "R"), (4, 15, "R"), (3, 15, "r"), (3, 14, "R"),
                      (2, 14, "r"), (2, 13, "R"), (1, 12, "R"), (2, 12, "r"), (1, 11, "r")]:
        A.put(out, x, y, c)
    return out


# Seen from behind, walking into the doorway: hood, scarf knot, no face.
BACK = [
    "........................",
    "........................",
    "........................",
    "..........bbbb..........",
    "........sbbbbbbs........",
    ".......sbbbbbbbbs.......",
    "......ssbbbbbbbbss......",
    ".....ssbbbbbbbbbbss.....",
    ".....ssbbbbbbbbbbss.....",
    ".....sbbbbbbbbbbbbs.....",
    ".....sbbbbbbbbbbbbs.....",
    ".....sbbbbbbbbbbbbs.....",
    ".....ssbbbbbbbbbbss.....",
    "......ssbbbbbbbbss......",
    "......ssssbbbbssss......",
    "......RRRRRRRRRRRR......",
    "......rRRRRRRRRRRr......",
    ".......rrrrRRrrrr.......",
    ".......ssbbRrbbss.......",
    "......sssbbRrbbsss......",
    "......sssbbrRbbsss......",
    "......sssbbbrbbbss......",
    "......ssbbbbbbbbss......",
    ".....sssbbbbbbbbsss.....",
    ".....sssbbbbbbbbsss.....",
    ".....ssbbbbbbbbbbss.....",
    ".....dssbbbbbbbbssd.....",
    ".....ddsdssbbssdsdd.....",
]

# (left boot lift, right boot lift, scarf sway) per frame: a six-step cycle
WALK = [(0, 0, 0), (2, 0, -1), (1, 0, -1), (0, 0, 0), (0, 2, 1), (0, 1, 1)]


def boot(img, x, lift):
    """One boot seen from behind, its sole `lift` px off the ground."""
    y1 = 31 - lift
    for y in range(28 - (1 if lift else 0), y1 + 1):
        A.put(img, x, y, "q")
        A.put(img, x + 1, y, "q")
        A.put(img, x + 2, y, "v" if y < y1 else "q")
    A.hline(img, x, x + 1, y1, "p")
    if lift:
        # the sole shows as the boot lifts
        A.hline(img, x, x + 2, y1, "p")


def walk_frames():
    frames = []
    for i, (ll, rl, sway) in enumerate(WALK):
        img = body(BACK)
        # the scarf's tail swings with his stride
        if sway:
            tail = img[17:23, 9:15].copy()
            img[17:23, 9:15] = A.from_map(BACK[17:23])[:, 9:15]
            for y in range(17, 23):
                for x in range(9, 15):
                    if tuple(img[y, x, :3]) in (A.COLOR["R"], A.COLOR["r"]):
                        img[y, x] = A.rgba("b")
            shifted = A.shift(tail, sway, 0)
            for y in range(6):
                for x in range(6):
                    if shifted[y, x, 3] and tuple(shifted[y, x, :3]) in (A.COLOR["R"], A.COLOR["r"]):
                        img[17 + y, 9 + x] = shifted[y, x]
        bob = 1 if (ll or rl) else 0
        if bob:
            img = A.shift(img, 0, -1)
        boot(img, 8, ll)
        boot(img, 13, rl)
        # the staff over his shoulder, seen from behind
        st = A.canvas(W, H)
        A.line(st, 16, 22 - bob, 21, 6 - bob, "w")
        A.line(st, 17, 22 - bob, 22, 6 - bob, "O")
        A.disc(st, 21.5, 5 - bob, 1.6, "G")
        A.put(st, 21, 4 - bob, "h")
        img = A.paste(img, st, 0, 0)
        # his hand on the staff
        hy = 16 - bob
        A.rect(img, 17, hy, 19, hy + 1, "b")
        A.hline(img, 17, 19, hy + 2, "s")
        frames.append(A.outline(img))
    return frames


# Facing us, after the orb: arms up in joy is not possible with the staff in
# hand, so he stands tall with the scarf lifted by the wind, eyes closed and
# smiling.
FRONT = [
    "........................",
    "........................",
    "........................",
    "..........bbbb..........",
    "........sbbbbbbb........",
    ".......sbbbbbbbbb.......",
    "......ssbbbbbbbbbb......",
    ".....ssbbb111111bbb.....",
    ".....sbb1111111111bb....",
    ".....sb111111111111b....",
    ".....sb11YY1111YY11b....",
    ".....sb1Y11Y11Y11Y1b....",
    ".....sbb1111111111bb....",
    ".....ssbbb111111bbbb....",
    "......ssbbbbbbbbbbb.....",
    "...rRRRRRRRRRRRRRRR.....",
    "..RRrrrrRRRRRRRRRRRr....",
    ".Rr...ssrrrrrrrrrbb.....",
    ".r....ssbbbbbbbbbbb.....",
    "......ssbbbbbbbbbbbb....",
    "......ssbbbbdbbbbbbb....",
    ".....sssbbbbdbbbbbbb....",
    ".....sssbbbbdbbbbbbbb...",
    ".....ssbbbbsdbbbbbbbb...",
    ".....ssbbbbsdbbbbbbbb...",
    "....sssbbbbsdbbbbbbbbb..",
    "....dsssbbbssdbbbbbbbb..",
    "....ddsdssdssdsdssdsbs..",
    "........qqv...qqv.......",
    "........qqv...qqv.......",
    ".......qqqv...qqqv......",
    ".......pppq...pppq......",
]


FRONT_HURT = {(9, 10): "1", (10, 10): "1", (9, 11): "W", (10, 11): "W", (8, 10): "W", (11, 10): "W",
              (15, 10): "1", (16, 10): "1", (15, 11): "W", (16, 11): "W", (14, 10): "W",
              (17, 10): "W", (11, 11): "1", (14, 11): "1", (8, 11): "1", (17, 11): "1"}


def stand_frames():
    """Frames follow the body's numbering (0 normal, 1 landing, 2 hurt, 3 hurt
    and landing), since the hero shows this body with his current frame once
    he holds the orb."""
    frames = []
    for f in range(4):
        img = body(FRONT)
        if f >= 2:
            for (x, y), c in FRONT_HURT.items():
                A.put(img, x, y, c)
        if f % 2:
            img = squash(img)
        # The game draws this body one row up while the staff and hand
        # overlays stay on y; baking them one row low here makes both agree.
        img = A.paste(img, A.shift(stick_normal(), 0, 1), 0, 0)
        img = A.paste(img, A.shift(hand(f % 2), 0, 1), 0, 0)
        frames.append(A.outline(img))
    return frames


# Lying on his back, head to the left, the face of his hood turned to the
# sky with its eyes crossed out; the scarf spills onto the floor.
LYING = ["................................"] * 21 + [
    "......bbbbb.....................",
    "....bbbbbbbbb...................",
    "...bbb11111bbb..................",
    "..bbW1W1W1WbbbRR................",
    "..bb1W111W1bbbRrbbbbbbbb........",
    ".sbbW1W1W1WbbbRrbbbbbbbbbbb.qq..",
    ".sbbb11111bbbbRrbbbbbbbbbbbbqqq.",
    ".ssbbbbbbbbbbsRrbbbbsbbbbbbbqqqv",
    "..ssssbbbssssRRrssssssssssssqqv.",
    "...dddsdsdsdRRrsdsdsdsdsdsdsdd..",
    "...........rRR..................",
]
assert len(LYING) == 32 and all(len(r) == 32 for r in LYING)


def dead_frames():
    hurt_body = hurt(body(IDLE))
    # Tumbling: the hurt body turned on its side, in a 32 x 32 frame.
    t = np.rot90(hurt_body, k=-1)  # 32 wide, 24 tall, head to the right
    t = np.ascontiguousarray(t)
    f0 = A.canvas(32, 32)
    f0[32 - 24 - 3:32 - 3, 0:32] = t
    f1 = A.from_map(LYING, 32, 32)
    return [A.outline(f0), A.outline(f1)]


def bullet_mask():
    """His hit box against missiles: 8 x 12 around his centre."""
    img = A.canvas(W, H)
    A.rect(img, 8, 11, 15, 22, "f")
    return img


def build():
    g = "hero"
    A.write("sprPlayerIdle", idle_frames(), ORIGIN, BOX, group=g,
            use="the hero in play: 0 normal, 1 landing, 2 hurt, 3 hurt and landing")
    A.write("sprPlayerHand", [hand(0), hand(1)], ORIGIN, BOX, group=g,
            use="hand over the staff, frame = the body's shown frame (0 normal, 1 landing)")
    A.write("sprPlayerStand", stand_frames(), ORIGIN, BOX, group=g,
            use="standing after a clear, facing us; frames numbered as sprPlayerIdle's")
    A.write("sprPlayerWalk", walk_frames(), ORIGIN, BOX, group=g, speed=0.1,
            use="walking away into the doorway, 6-frame loop")
    A.write("sprPlayerDead", dead_frames(), (16, 32), (8, 20, 23, 31), group=g,
            use="the fallen body: 0 tumbling, 1 lying")
    A.write("sprPlayerStickNormal", [stick_normal()], ORIGIN, BOX, group=g,
            use="his staff in Normal mode (wood, green gem)")
    A.write("sprPlayerStickPerfect", [stick_perfect()], ORIGIN, BOX, group=g,
            use="his staff in Perfect mode (gold, magenta gem)")
    A.write("sprPlayerStick1", [stick_normal()], ORIGIN, BOX, group=g,
            use="the staff the staff-roll runner carries")
    A.write("sprPlayerBulletMask", [bullet_mask()], ORIGIN, (8, 11, 15, 22), group=g,
            use="collision mask only (never drawn): his 8 x 12 hit box against missiles")


if __name__ == "__main__":
    build()
