"""The shooting regular enemies objEn1 .. objEn45 (there is no objEn24 and no
objEn27). Each is 40 x 40, origin 0 0, with its eye, shot point and light at
+20, +20, like objEn0 (tools/art/enemies.py).

sprEnN: 0 alive, 1 defeated (the game writes these frames and stops the
animation). sprEnNIdle, for the kinds whose motion helps reading their
pattern: the alive loop, its frame 0 equal to sprEnN frame 0.

How the drawing works: every enemy is a function draw(img, t, lit) that
builds its body from masks (discs, polygons, thick strokes) and shades each
mask with a ramp of palette letters lit from the upper left (shade()). t is
the phase of the idle loop, 0 <= t < 1; lit False draws the defeated look,
which then goes through defeat(): every colour one or two steps darker (the
magic and the lights go out to stone), the eye knocked out to a hollow, a
crack and a chipped edge, the whole husk sunk two rows. The 1-px outline goes
round last.

Families (body plans) are listed in ART.md.
"""
import math

import numpy as np

import zkart as A

S = 40
CX, CY = 20.0, 20.0
YY, XX = np.mgrid[0:S, 0:S]
PX, PY = XX + 0.5, YY + 0.5  # pixel centres
BOX = (8, 8, 31, 31)

# light from the upper left and in front, as objEn0's
_L = np.array([-0.45, -0.65, 0.62])
_L = _L / np.linalg.norm(_L)

# material ramps, dark to light
VIOLET = "pqvV"
STONE = "2345"
STONE_HI = "3456"
BONE = "dsb"
BONE_W = "dsbW"
WOOD = "oOw"
IRON = "1234"
GOLD = "nNzZ"
BRASS = "nNz"
WINE = "xrR"
GREEN = "jgGh"
BLUE = "cClL"
MAGENTA = "mMfF"
TORCH = "tTyY"
GHOST = "4567"

# the defeated husk: materials one or two steps down their own ramp, the
# lights and the magic down to cold stone
DIM = {
    "k": "k", "1": "k", "2": "1", "3": "2", "4": "2", "5": "3", "6": "4", "7": "4", "u": "2",
    "p": "k", "q": "p", "v": "q", "V": "q",
    "o": "k", "O": "o", "w": "O",
    "t": "o", "T": "O", "y": "O", "Y": "w",
    "x": "k", "r": "x", "R": "r",
    "j": "1", "g": "1", "G": "2", "h": "2", "H": "3",
    "c": "1", "C": "2", "l": "2", "L": "3",
    "n": "o", "N": "n", "z": "n", "Z": "N",
    "m": "p", "M": "m", "f": "m", "F": "q",
    "d": "2", "s": "3", "b": "4", "W": "4",
}


# ---------------------------------------------------------------- masks

def disc(cx, cy, rx, ry=None):
    ry = rx if ry is None else ry
    return ((PX - cx) / rx) ** 2 + ((PY - cy) / ry) ** 2 <= 1.0


def ring(cx, cy, r0, r1):
    d = np.hypot(PX - cx, PY - cy)
    return (d >= r0) & (d <= r1)


def box(x0, y0, x1, y1):
    """Pixels x0..x1, y0..y1 inclusive."""
    return (XX >= x0) & (XX <= x1) & (YY >= y0) & (YY <= y1)


def poly(pts):
    """Even-odd fill of a polygon given in pixel-corner coordinates."""
    inside = np.zeros((S, S), dtype=bool)
    n = len(pts)
    for i in range(n):
        x0, y0 = pts[i]
        x1, y1 = pts[(i + 1) % n]
        if y0 == y1:
            continue
        cond = (PY >= min(y0, y1)) & (PY < max(y0, y1))
        xint = x0 + (PY - y0) * (x1 - x0) / (y1 - y0)
        inside ^= cond & (PX < xint)
    return inside


def stroke(x0, y0, x1, y1, w):
    """A capsule: every pixel within w / 2 of the segment."""
    dx, dy = x1 - x0, y1 - y0
    L2 = dx * dx + dy * dy or 1e-9
    u = np.clip(((PX - x0) * dx + (PY - y0) * dy) / L2, 0, 1)
    return np.hypot(PX - (x0 + u * dx), PY - (y0 + u * dy)) <= w / 2.0


def polar(a, r, cx=CX, cy=CY):
    """A point at angle a (degrees, 0 right, 90 up, as the game) and radius r."""
    return cx + r * math.cos(math.radians(a)), cy - r * math.sin(math.radians(a))


def spoke(a, r0, r1, w, cx=CX, cy=CY):
    x0, y0 = polar(a, r0, cx, cy)
    x1, y1 = polar(a, r1, cx, cy)
    return stroke(x0, y0, x1, y1, w)


def wedge(a, r0, r1, w0, w1, cx=CX, cy=CY):
    """A tapering blade along angle a: width w0 at r0, w1 at r1."""
    ca, sa = math.cos(math.radians(a)), -math.sin(math.radians(a))
    nx, ny = -sa, ca
    p = []
    for r, w in ((r0, w0), (r1, w1)):
        p.append((cx + ca * r, cy + sa * r, w))
    (x0, y0, w0_), (x1, y1, w1_) = p
    return poly([(x0 + nx * w0_ / 2, y0 + ny * w0_ / 2), (x1 + nx * w1_ / 2, y1 + ny * w1_ / 2),
                 (x1 - nx * w1_ / 2, y1 - ny * w1_ / 2), (x0 - nx * w0_ / 2, y0 - ny * w0_ / 2)])


def sector(a0, a1, r, cx=CX, cy=CY):
    ang = np.degrees(np.arctan2(-(PY - cy), PX - cx)) % 360
    a0, a1 = a0 % 360, a1 % 360
    within = (ang >= a0) & (ang <= a1) if a0 <= a1 else (ang >= a0) | (ang <= a1)
    return within & (np.hypot(PX - cx, PY - cy) <= r)


def mirror(m):
    return m | m[:, ::-1]


# ---------------------------------------------------------------- shading

def _erode(m):
    e = m.copy()
    e[1:, :] &= m[:-1, :]
    e[:-1, :] &= m[1:, :]
    e[:, 1:] &= m[:, :-1]
    e[:, :-1] &= m[:, 1:]
    e[0, :] = e[-1, :] = False
    e[:, 0] = e[:, -1] = False
    return e


def _blur(h):
    p = np.pad(h, 1, mode="edge")
    return (p[:-2, :-2] + p[:-2, 1:-1] + p[:-2, 2:] + p[1:-1, :-2] + p[1:-1, 1:-1] + p[1:-1, 2:]
            + p[2:, :-2] + p[2:, 1:-1] + p[2:, 2:]) / 9.0


def relief(m, depth):
    """A height field over the mask: a rounded dome `depth` pixels deep."""
    d = np.zeros((S, S))
    cur = m.copy()
    for _ in range(max(1, int(depth))):
        d += cur
        cur = _erode(cur)
        if not cur.any():
            break
    dd = np.clip(d / depth, 0, 1)
    h = depth * np.sqrt(1 - (1 - dd) ** 2)
    h = _blur(_blur(h * m)) * m
    return h


def shade(img, m, ramp, depth=6, bias=0.0, glint=None):
    """Fills mask m with ramp letters (dark to light), lit from the upper left.
    depth: how rounded (a big value is a ball, 1 or 2 a bevelled plate).
    bias: shifts every pixel lighter (+) or darker (-). glint: a letter for
    the brightest spots."""
    if not m.any():
        return
    h = relief(m, depth)
    gy, gx = np.gradient(h)
    nx, ny, nz = -gx, -gy, np.ones_like(h) * 0.9
    nrm = np.sqrt(nx * nx + ny * ny + nz * nz)
    lam = (nx * _L[0] + ny * _L[1] + nz * _L[2]) / nrm + bias
    n = len(ramp)
    # flat faces land on the second lightest tone, the lit rims one above
    cuts = np.linspace(0.2, 0.95, n)[1:] if n > 2 else [0.45]
    idx = np.zeros((S, S), dtype=int)
    for c in cuts:
        idx += lam > c
    for i, letter in enumerate(ramp):
        sel = m & (idx == i)
        img[sel] = A.rgba(letter)
    if glint:
        sel = m & (lam > 1.08)
        img[sel] = A.rgba(glint)


def cylinder(img, m, a, ramp, cx=CX, cy=CY, w=8.0):
    """Fills mask m as a round bar lying along angle a: tones run across it,
    light on the upper-left side, a highlight line a third of the way in."""
    ca, sa = math.cos(math.radians(a)), -math.sin(math.radians(a))
    v = -(PX - cx) * sa + (PY - cy) * ca  # across the bar
    # which side faces the light
    if (-sa) * _L[0] + ca * _L[1] > 0:
        v = -v
    f = np.clip(v / (w / 2), -1, 1)  # -1 lit side .. 1 shadow side
    n = len(ramp)
    idx = np.where(f > 0.45, 0, np.where(f > -0.1, 1, np.where(f > -0.55, n - 1, n - 2 if n > 2 else 1)))
    for i, letter in enumerate(ramp):
        img[m & (idx == i)] = A.rgba(letter)


def fill(img, m, letter):
    img[m] = A.rgba(letter)


def sphere(img, cx, cy, rx, ry, ramp, glint=None, bias=0.0):
    """A ball shaded as objEn0's body."""
    ry = ry or rx
    dx, dy = (PX - cx) / rx, (PY - cy) / ry
    d2 = dx * dx + dy * dy
    m = d2 <= 1
    nz = np.sqrt(np.clip(1 - d2, 0, 1))
    lam = dx * _L[0] + dy * _L[1] + nz * _L[2] + bias
    n = len(ramp)
    cuts = np.linspace(0.1, 0.9, n)[1:]
    idx = np.zeros((S, S), dtype=int)
    for c in cuts:
        idx += lam > c
    for i, letter in enumerate(ramp):
        img[m & (idx == i)] = A.rgba(letter)
    if glint:
        img[m & (lam > 0.97)] = A.rgba(glint)
    return m


def dots(img, pts, letter):
    for x, y in pts:
        A.put(img, int(x), int(y), letter)


def inline(img, m, letter="k"):
    """A dark line where mask m meets what is already drawn (a seam inside the
    body, so overlapping parts read apart): the pixels of m next to the
    outside of m."""
    e = _erode(m)
    edge = m & ~e
    img[edge & (img[:, :, 3] > 0)] = A.rgba(letter)


# ---------------------------------------------------------------- eyes

def eye(img, lit, r=4.5, ry=None, iris="R", pupil="x", white="W", lower="b", lid=None,
        look=(0, 0), blink=0.0, slit=False):
    """The eye at (20, 20): a white with an iris; lit False leaves it out
    (defeat() knocks a hollow there)."""
    if not lit:
        return
    ry = (r if ry is None else ry) * (1 - blink) + 0.6 * blink
    m = disc(CX, CY, r, ry)
    fill(img, m, white)
    fill(img, m & (PY > CY + ry * 0.45), lower)
    if blink < 0.5:
        ix, iy = CX + look[0], CY + look[1]
        if slit:
            fill(img, disc(ix, iy, 1.2, min(ry, 3.2)) & m, iris)
            fill(img, disc(ix, iy, 0.6, min(ry, 2.6)) & m, pupil)
        else:
            ri = max(1.5, min(r, ry) * 0.5)
            fill(img, disc(ix, iy, ri) & m, iris)
            fill(img, disc(ix, iy, ri * 0.55) & m, pupil)
            A.put(img, int(ix - ri + 0.5), int(iy - ri + 0.5), "F" if iris in "Rr" else "W")
    if lid:
        top = int(CY - ry - 0.5)
        for x in range(int(CX - r), int(CX + r)):
            A.put(img, x, top, lid)


def light(img, lit, r, ramp="tTyY"):
    """A round light at (20, 20), brightest in the middle (a lamp, a gem)."""
    if not lit:
        return
    n = len(ramp)
    for i, letter in enumerate(ramp):
        rr = r * (1 - i / n)
        fill(img, disc(CX, CY, rr), letter)


# ---------------------------------------------------------------- defeat

def chip(img, seed):
    """Knocks a bite out of the silhouette's edge."""
    g = A.rng(seed)
    a = opaque_mask(img)
    ys, xs = np.nonzero(a & ~_erode(a))
    if len(xs) == 0:
        return
    # a rim pixel on the right or lower half, chosen by seed
    cand = [(x, y) for x, y in zip(xs, ys) if (x - 20) + (y - 20) * 0.3 > 4]
    if not cand:
        cand = list(zip(xs, ys))
    x, y = cand[int(g.integers(len(cand)))]
    r = 1.6 + g.random() * 1.2
    img[disc(x + 0.5, y + 0.5, r)] = 0


def opaque_mask(img):
    return img[:, :, 3] > 0


def crack(img, seed, start=None):
    g = A.rng(seed + 101)
    a = opaque_mask(img)
    ang = g.random() * 2 * math.pi if start is None else math.radians(start)
    x, y = 20 + math.cos(ang) * 4, 20 - math.sin(ang) * 4
    steps = 9
    for _ in range(steps):
        ang += (g.random() - 0.5) * 1.2
        x += math.cos(ang) * 1.2
        y -= math.sin(ang) * 1.2
        xi, yi = int(x), int(y)
        if 0 <= xi < S and 0 <= yi < S and a[yi, xi]:
            img[yi, xi] = A.rgba("k")


def socket(img, r=3.0, ry=None):
    ry = ry or r
    m = disc(CX, CY, r, ry) & opaque_mask(img)
    fill(img, m, "k")
    fill(img, m & disc(CX + 0.8, CY + 0.8, r * 0.6, ry * 0.6), "1")


def defeat(img, seed, eye_r=3.0, eye_ry=None, sink=2):
    img = A.recolor(img, DIM)
    socket(img, eye_r, eye_ry)
    crack(img, seed)
    crack(img, seed + 7)
    chip(img, seed)
    return A.shift(img, 0, sink)


# ---------------------------------------------------------------- the kinds

KINDS = {}


def kind(n, use, idle=0, eye_r=3.0, eye_ry=None, speed=0.2):
    def reg(fn):
        KINDS[n] = dict(fn=fn, use=use, idle=idle, eye_r=eye_r, eye_ry=eye_ry, speed=speed)
        return fn
    return reg


def render(n, t=0.0, lit=True):
    k = KINDS[n]
    img = A.canvas(S, S)
    k["fn"](img, t, lit)
    if not lit:
        img = defeat(img, n * 13, k["eye_r"], k["eye_ry"])
    return A.outline(img)


# 1: armoured turret, four barrels in a plus that turns
@kind(1, "objEn1: four-barrelled stone turret (a turning plus of wall shots)", idle=8, eye_r=3.5)
def en1(img, t, lit):
    a0 = t * 90
    for k in range(4):
        a = a0 + 90 * k
        shade(img, spoke(a, 6, 16, 6), IRON, depth=2)
        shade(img, spoke(a, 14.5, 17.5, 7), "2345", depth=1)
        x, y = polar(a, 17.2)
        fill(img, disc(x, y, 1.4), "k")
    sphere(img, CX, CY, 9.5, 9.5, STONE, glint="6")
    inline(img, ring(CX, CY, 5.5, 6.5) & disc(CX, CY, 9.5), "3")
    for k in range(4):
        x, y = polar(a0 + 45 + 90 * k, 7.6)
        A.put(img, int(x), int(y), "6" if k in (1, 2) else "2")
    fill(img, disc(CX, CY, 4.5), "k")
    light(img, lit, 3.5, "tTyY")


# 2: the choir bell; all of a room ring together
def _bell_pts(sw):
    piv = (20.0, 6.0)
    pts = [(17, 7), (23, 7), (24, 10), (28, 12), (29.5, 18), (30, 25), (33, 29), (33, 31),
           (7, 31), (7, 29), (10, 25), (10.5, 18), (12, 12), (16, 10)]
    ca, sa = math.cos(sw), math.sin(sw)
    return [(piv[0] + (x - piv[0]) * ca - (y - piv[1]) * sa,
             piv[1] + (x - piv[0]) * sa + (y - piv[1]) * ca) for x, y in pts]


@kind(2, "objEn2: the choir bell, one of a linked choir (three turning wall notes and an aimed plain one)",
      idle=8, eye_r=3.5)
def en2(img, t, lit):
    sw = math.radians(7) * math.cos(t * 2 * math.pi)
    # clapper under the lip, swinging the other way
    cx = 20 - 9 * math.sin(sw * 1.6)
    shade(img, stroke(20, 26, cx, 34, 2), IRON, depth=1)
    sphere(img, cx, 34.5, 2.6, 2.6, "234", glint="5")
    # hanger loop
    fill(img, ring(20, 5.5, 1.5, 3.0) & (PY < 7), "N")
    body = poly(_bell_pts(sw))
    shade(img, body, GOLD, depth=5)
    # the lip band and a rim of three sound notches
    band = body & (PY > 27.5 + (PX - 20) * math.sin(sw) * 0.9)
    shade(img, band, "nNz", depth=1)
    for x in (13, 20, 27):
        dx = (x - 20) * math.cos(sw) - (29.5 - 6) * math.sin(sw) + 20
        dy = (x - 20) * math.sin(sw) + (29.5 - 6) * math.cos(sw) + 6
        fill(img, disc(dx, dy, 1.2, 1.0) & body, "x")
    # choir sash: a wine ribbon over the shoulder
    sash = body & (np.abs((PY - 12) - (PX - 12) * 0.25) < 1.2) & (PY < 16)
    fill(img, sash, "R")
    fill(img, disc(CX, CY, 5.5, 5.0) & body, "n")
    eye(img, lit, 4.5, 3.8, iris="C", pupil="c", lid="n")


# 3: gargoyle head spitting from two side spouts
@kind(3, "objEn3: gargoyle head with two drain spouts (wall shots left and right)", eye_r=3.0)
def en3(img, t, lit):
    for s in (-1, 1):
        # ears swept up and back
        shade(img, poly([(20 + s * 6, 13), (20 + s * 15, 5), (20 + s * 10, 16)]), STONE, depth=2)
        # spout pipes
        shade(img, stroke(20 + s * 6, 24, 20 + s * 17, 24, 6), "nNz", depth=2)
        shade(img, stroke(20 + s * 16, 24, 20 + s * 18, 24, 7), "nNz", depth=1)
        fill(img, disc(20 + s * 18.3, 24, 1.1, 1.8), "k")
    head = disc(CX, 21, 9, 10) | box(13, 26, 26, 31)
    shade(img, head, STONE_HI, depth=6)
    # moss in the brow's cracks
    fill(img, head & (PY >= 12) & (PY <= 13) & (np.abs(PX - 20) < 6), "g")
    dots(img, [(14, 13), (25, 14), (15, 29), (24, 30)], "g")
    # heavy brow over the eye
    brow = poly([(11, 15), (20, 18.5), (29, 15), (29, 17), (20, 20), (11, 17)])
    shade(img, brow, "345", depth=1)
    # snout and fangs
    fill(img, box(16, 27, 23, 28), "k")
    dots(img, [(17, 27), (22, 27)], "b")
    fill(img, disc(18.2, 25, 0.9), "2")
    fill(img, disc(21.8, 25, 0.9), "2")
    if lit:
        fill(img, disc(CX, 21.5, 3.5, 2.8), "k")
        light(img, lit, 2.6, "gGhH")


# 4: the plain eyeball that follows the hero
_LOOK4 = [(0, 0), (2, 0), (2, 1), (0, 1), (-2, 1), (-2, 0), (0, 0), (0, -1)]


@kind(4, "objEn4: floating eyeball that follows the hero (one aimed plain shot)", idle=8, eye_r=4.0)
def en4(img, t, lit):
    i = int(t * 8) % 8
    lx, ly = _LOOK4[i]
    # optic nerve trailing under it
    for k in range(8):
        x = 20 + 2.0 * math.sin(t * 2 * math.pi + k * 0.8)
        fill(img, disc(x, 30 + k * 1.2, 1.8 - k * 0.12), "r" if k % 3 else "R")
    sphere(img, CX, CY, 11, 11, "dsbW")
    # veins
    for (x0, y0, x1, y1) in [(10, 18, 14, 20), (30, 23, 26, 21), (14, 28, 16, 25), (27, 12, 25, 15)]:
        A.line(img, x0, y0, x1, y1, "R")
    # violet lids
    lid = disc(CX, CY, 11, 11) & ~disc(CX, CY + 1.5, 11.5, 8.3)
    shade(img, lid & (PY < CY), VIOLET, depth=2)
    shade(img, lid & (PY >= CY), "pqv", depth=1)
    if lit:
        bl = 1.0 if i == 6 else 0.0
        if bl:
            fill(img, disc(CX, CY, 11, 11) & (np.abs(PY - 21) < 1), "k")
            fill(img, disc(CX, CY, 11, 11) & ~(np.abs(PY - 21) < 1) & (PY > 11) & (PY < 30), "v")
        else:
            ix, iy = CX + lx, CY + ly
            fill(img, disc(ix, iy, 5), "c")
            fill(img, disc(ix, iy, 4), "C")
            fill(img, disc(ix - 0.5, iy - 0.5, 2.6), "l")
            fill(img, disc(ix, iy, 2), "k")
            fill(img, box(int(ix) - 3, int(iy) - 3, int(ix) - 2, int(iy) - 2), "W")


# 5: armoured drum with one bore, two muzzles, turning
@kind(5, "objEn5: riveted drum turret with one bore through it (two opposite turning wall shots)",
      idle=8, eye_r=3.0)
def en5(img, t, lit):
    a = 30 + t * 180
    shade(img, spoke(a, -17, 17, 5.5), IRON, depth=2)
    for s in (0, 180):
        shade(img, spoke(a + s, 14, 17.5, 7.5), "234", depth=1)
        x, y = polar(a + s, 17.3)
        fill(img, disc(x, y, 1.5), "k")
    octo = poly([(13, 10), (27, 10), (31, 14), (31, 26), (27, 30), (13, 30), (9, 26), (9, 14)])
    shade(img, octo, WINE, depth=3)
    shade(img, octo & (np.abs(PY - 20) > 7.5), "x12", depth=1)
    dots(img, [(12, 12), (27, 12), (12, 27), (27, 27), (10, 20), (29, 20)], "s")
    fill(img, disc(CX, CY, 5), "2")
    fill(img, ring(CX, CY, 4.2, 5.0), "4")
    fill(img, disc(CX, CY, 3.6), "k")
    light(img, lit, 3.0, "tTyY")


# 6: hanging lantern with a three-mouthed funnel below
@kind(6, "objEn6: hanging iron lantern, funnel of three mouths (a wall shot in a downward fan)",
      idle=4, eye_r=3.0)
def en6(img, t, lit):
    # chain
    for y in range(0, 7, 2):
        fill(img, box(19, y, 20, y), "4")
    fill(img, ring(20, 8, 1.2, 2.3), "4")
    roof = poly([(20, 9), (30, 15), (10, 15)])
    shade(img, roof, IRON, depth=2)
    fill(img, box(9, 15, 30, 16), "3")
    # glass cage with the flame
    cage = box(11, 17, 28, 27)
    fill(img, cage, "t" if lit else "2")
    if lit:
        f = int(t * 4) % 4
        dx = [0, 1, 0, -1][f]
        fill(img, disc(CX, 21.5, 6.5, 5.5) & cage, "T")
        fill(img, poly([(20 + dx, 16 + f % 2), (24, 22), (20, 26), (16, 22)]) & cage, "y")
        fill(img, disc(CX + dx * 0.5, 22.5, 2.2, 3.0 - f % 2), "Y")
    for x in (11, 16, 23, 28):
        fill(img, box(x, 17, x + 1, 27), "2")
    fill(img, box(9, 27, 30, 28), "3")
    funnel = poly([(10, 29), (30, 29), (24, 34), (16, 34)])
    shade(img, funnel, IRON, depth=2)
    for a in (250, 270, 290):
        shade(img, spoke(a, 13, 19, 3), IRON, depth=1, bias=0.1)
        x, y = polar(a, 19.5)
        A.put(img, int(x), int(y), "k")
    fill(img, box(9, 15, 30, 16) & (XX % 4 == 1), "5")


# 7: the cyclops mask
@kind(7, "objEn7: bone cyclops mask, one burning eyehole (one aimed wall shot)", eye_r=3.5)
def en7(img, t, lit):
    for s in (-1, 1):
        # ribbons
        shade(img, stroke(20 + s * 10, 17, 20 + s * 17, 23, 3), WINE, depth=1)
        shade(img, stroke(20 + s * 17, 23, 20 + s * 15, 30, 3), WINE, depth=1)
    mask = disc(CX, 19, 10, 12) & ~disc(CX, 37, 6, 5)
    shade(img, mask, BONE_W, depth=5)
    # carved brow and cheek grooves
    A.line(img, 13, 15, 17, 14, "d")
    A.line(img, 27, 15, 23, 14, "d")
    A.line(img, 14, 25, 16, 29, "d")
    A.line(img, 26, 25, 24, 29, "d")
    # the wine tear under the eye
    fill(img, box(20, 25, 20, 29), "R")
    fill(img, box(20, 29, 20, 29), "r")
    fill(img, disc(CX, CY, 4.2, 3.6), "k")
    dots(img, [(17, 9), (20, 8), (23, 9)], "R")
    if lit:
        fill(img, disc(CX, CY, 3.0, 2.4), "t")
        fill(img, disc(CX, CY, 1.8, 1.4), "y")
        A.put(img, 19, 19, "Y")


# 8: the shell turret that sweeps its quarter
_SWEEP8 = [180, 198, 216, 234, 252, 270, 240, 210]


@kind(8, "objEn8: hooded shell turret, its barrel sweeping the lower left quarter (a wall stream)",
      idle=8, eye_r=3.0)
def en8(img, t, lit):
    a = _SWEEP8[int(t * 8) % 8]
    shade(img, spoke(a, 4, 17, 5), "1234", depth=2)
    x, y = polar(a, 16.5)
    fill(img, disc(x, y, 2.6), "2")
    fill(img, disc(x, y, 1.4), "k")
    sphere(img, CX, CY, 8.5, 8.5, "2345")
    # the hood over the upper right, a thick plate with a lip
    hood = sector(350, 100, 12.5) & ~disc(CX, CY, 7.5)
    shade(img, hood, "cClL"[:3] + "6", depth=3)
    shade(img, sector(-10, 100, 13.5) & ~disc(CX, CY, 12.3), "3456", depth=1)
    fill(img, disc(CX, CY, 3.8), "k")
    light(img, lit, 2.8, "tTy")


# 9: the trident imp, three horns in a fan
@kind(9, "objEn9: wine-red imp with three fanned horns (three aimed wall shots, 30 degrees apart)",
      eye_r=3.5)
def en9(img, t, lit):
    for a in (60, 90, 120):
        shade(img, wedge(a, 7, 18, 4, 1), BONE_W, depth=1)
    for s in (-1, 1):
        # little clawed arms
        shade(img, stroke(20 + s * 8, 24, 20 + s * 14, 28, 3), WINE, depth=1)
        dots(img, [(20 + s * 14 - (s < 0), 29), (20 + s * 15 - (s < 0), 28)], "b")
        # pointed ears
        shade(img, poly([(20 + s * 8, 15), (20 + s * 16, 13), (20 + s * 9, 20)]), WINE, depth=1)
    for k in range(6):
        fill(img, disc(20 + 2 * math.sin(k * 0.9), 30 + k, 1.0), "r")
    fill(img, poly([(18, 36), (22, 36), (20, 39)]), "R")
    sphere(img, CX, CY + 1, 9.5, 9.0, "xrRR", glint="F")
    # fangs and a grin
    A.hline(img, 16, 23, 26, "k")
    dots(img, [(17, 27), (22, 27)], "b")
    eye(img, lit, 4.0, 3.5, iris="z", pupil="k", lid="x", slit=True)


# 10: blue wisp trailing two opposite flames
def _tail(img, a0, t, ramp, n=9, r0=3.2, curl=32, reach=2.0):
    for k in range(n):
        a = a0 + k * curl / n * 3
        r = 5 + k * reach
        x, y = polar(a, r)
        rr = max(0.7, r0 * (1 - k / (n + 1)))
        fill(img, disc(x, y, rr), ramp[min(len(ramp) - 1, k * len(ramp) // n)])


@kind(10, "objEn10: blue wisp whirling two opposite tails (two turning plain shots)", idle=8, eye_r=3.0)
def en10(img, t, lit):
    a0 = t * 180
    for s in (0, 180):
        _tail(img, a0 + s, t, "lCc", n=14, r0=3.8, curl=34, reach=0.85)
    fill(img, disc(CX, CY, 8.2), "c")
    sphere(img, CX, CY, 7.5, 7.5, "ClLW")
    fill(img, disc(CX, CY, 3.8, 3.2), "c")
    eye(img, lit, 2.8, 2.2, iris="C", pupil="c", white="W", lower="L")


# 11: chalice with two flames leaning into a V
@kind(11, "objEn11: gilt chalice burning two leaning flames (two plain shots in a narrowing V, upward)",
      idle=4, eye_r=3.0)
def en11(img, t, lit):
    f = [0, 1, 2, 1][int(t * 4) % 4]
    if lit:
        for s in (-1, 1):
            base = (20 + s * 7.5, 17)
            tip = (20 + s * (3 - f * 0.5), 3 + f)
            flame = poly([(base[0] - 3.5, base[1]), tip, (base[0] + 3.5, base[1]), (base[0], base[1] + 2)])
            fill(img, flame, "M")
            fill(img, poly([(base[0] - 2, base[1]), ((base[0] + tip[0]) / 2, (base[1] + tip[1]) / 2 + 1),
                            (base[0] + 2, base[1])]), "f")
            fill(img, disc(base[0], base[1] - 0.5, 1.3), "F")
    bowl = disc(CX, 17, 11, 11) & (PY >= 17)
    shade(img, bowl, GOLD, depth=5)
    fill(img, box(9, 16, 30, 17), "N")
    fill(img, box(11, 16, 28, 16), "m" if lit else "2")
    shade(img, box(18, 27, 21, 32), GOLD, depth=1)
    shade(img, disc(CX, 34, 7, 2.5), GOLD, depth=2)
    # three gems on the bowl
    fill(img, disc(13.5, 21, 1.2), "R")
    fill(img, disc(26.5, 21, 1.2), "R")
    fill(img, disc(CX, CY + 1, 4.3, 3.6), "n")
    eye(img, lit, 3.5, 2.8, iris="M", pupil="m")


# 12: jumping spider, one big eye ringed by three small ones
@kind(12, "objEn12: black jumping spider, four eyes (a burst of four aimed shots)", idle=4, eye_r=3.5)
def en12(img, t, lit):
    tw = [0, 1, 0, -1][int(t * 4) % 4]
    for s in (-1, 1):
        for k, (ay, ky, fy) in enumerate([(14, 6, 2), (18, 11, 12), (22, 19, 26), (25, 27, 35)]):
            d = tw * (1 if k % 2 else -1)
            kx = 20 + s * (13 + (k in (1, 2)) * 3)
            fx = 20 + s * (17 + k % 2 * 2)
            fill(img, stroke(20 + s * 6, ay, kx, ky + d, 2.2), "v")
            fill(img, stroke(kx, ky + d, fx, fy + d * 0.5, 1.6), "q")
            A.put(img, int(kx), int(ky + d), "V")
    shade(img, disc(CX, 10, 7, 5), "pqv", depth=3)
    shade(img, disc(CX, 21, 9, 8.5), "pqvV", depth=5)
    # hair tufts and a pale chevron
    fill(img, poly([(15, 8), (20, 12), (25, 8), (20, 10)]), "s")
    dots(img, [(12, 16), (27, 16), (12, 25), (27, 25)], "v")
    # fangs
    fill(img, box(17, 28, 18, 30), "b")
    fill(img, box(21, 28, 22, 30), "b")
    if lit:
        for x, y in ((13.5, 16.5), (26.5, 16.5), (20, 13)):
            fill(img, disc(x, y, 1.6), "R")
            A.put(img, int(x - 1), int(y - 1), "F")
        eye(img, lit, 4.0, 4.0, iris="R", pupil="x", white="k", lower="k")
        fill(img, disc(CX, CY, 3.0), "r")
        fill(img, disc(CX, CY, 2.2), "R")
        fill(img, box(18, 18, 19, 18), "F")


def oval(cx, cy, a, rx, ry):
    """An ellipse whose long axis rx lies along angle a (degrees)."""
    ca, sa = math.cos(math.radians(a)), -math.sin(math.radians(a))
    u = (PX - cx) * ca + (PY - cy) * sa
    v = -(PX - cx) * sa + (PY - cy) * ca
    return (u / rx) ** 2 + (v / ry) ** 2 <= 1


# 13: the witch's bloom, four slow petals
@kind(13, "objEn13: witch's bloom, four magenta petals turning slowly (a turning plus of slow plain shots)",
      idle=8, eye_r=3.5)
def en13(img, t, lit):
    a0 = t * 90
    for k in range(4):
        a = a0 + 45 + 90 * k
        x, y = polar(a, 9)
        shade(img, oval(x, y, a, 6, 2.6), "jgG", depth=2)
    for k in range(4):
        a = a0 + 90 * k
        x, y = polar(a, 10)
        p = oval(x, y, a, 9, 5)
        shade(img, p, "mMfF", depth=3)
        x2, y2 = polar(a, 12)
        fill(img, oval(x2, y2, a, 4, 1.0), "M")
    fill(img, disc(CX, CY, 6), "N")
    fill(img, ring(CX, CY, 5, 6), "z")
    for k in range(8):
        x, y = polar(a0 * 2 + 45 * k, 5.5)
        A.put(img, int(x), int(y), "Z")
    fill(img, disc(CX, CY, 4.2), "n")
    eye(img, lit, 3.5, 3.2, iris="g", pupil="j")


# 14: the buzzsaw gear, red hot in its hub
@kind(14, "objEn14: brass buzzsaw gear, red-hot hub (a fast turning stream; very dangerous)",
      idle=4, eye_r=3.5)
def en14(img, t, lit):
    a0 = t * 36
    teeth = np.zeros((S, S), dtype=bool)
    for k in range(10):
        a = a0 + 36 * k
        teeth |= poly([polar(a - 9, 12), polar(a - 2, 17.5), polar(a + 5, 16), polar(a + 10, 12)])
    rim = disc(CX, CY, 13) | teeth
    shade(img, rim, GOLD, depth=2)
    fill(img, ring(CX, CY, 8.5, 10.2), "n")
    for k in range(5):
        fill(img, spoke(a0 * 2 + 72 * k, 4, 9.5, 2.6), "N")
    for k in range(5):
        x, y = polar(a0 * 2 + 72 * k + 36, 7.5)
        fill(img, disc(x, y, 1.2), "k")
    fill(img, disc(CX, CY, 5.2), "x")
    if lit:
        fill(img, disc(CX, CY, 4.4), "R")
        fill(img, disc(CX, CY, 3.0), "t")
        fill(img, disc(CX, CY, 1.8), "y")
    # motion sparks off the teeth
    if lit:
        for k in range(3):
            a = a0 * 3 + 120 * k + 20
            x, y = polar(a, 18.5)
            A.put(img, int(x), int(y), "T")


# 15: the star shard, plus and cross lit by turns
@kind(15, "objEn15: eight-pointed crystal star, lighting its plus and its cross by turns (alternating fours)",
      idle=4, eye_r=3.0)
def en15(img, t, lit):
    ph = int(t * 4) % 4
    for k in range(4):
        a = 45 + 90 * k
        on = lit and ph == 2
        half = lit and ph in (1, 3)
        shade(img, wedge(a, 4, 15, 7, 0.5), ("lLW" if on else ("ClL" if half else "cCl")), depth=1)
    for k in range(4):
        a = 90 * k
        on = lit and ph == 0
        half = lit and ph in (1, 3)
        shade(img, wedge(a, 4, 19.5, 8, 0.5), ("lLW" if on else ("ClL" if half else "cCl")), depth=1)
    sphere(img, CX, CY, 6.5, 6.5, "cClL")
    fill(img, ring(CX, CY, 5.5, 6.6), "c")
    light(img, lit, 3.4, "lLW")


# 16: the metronome, its arm beating over the top
_SWEEP16 = [0, 40, 90, 140, 180, 140, 90, 40]


@kind(16, "objEn16: wooden metronome, its arm beating from right to left over the top (a sweeping stream)",
      idle=8, eye_r=3.0)
def en16(img, t, lit):
    a = _SWEEP16[int(t * 8) % 8]
    body = poly([(14, 8), (26, 8), (32, 37), (8, 37)])
    shade(img, body, WOOD, depth=3)
    fill(img, poly([(17, 12), (23, 12), (26, 30), (14, 30)]) & body, "o")
    # scale ticks on the face
    for y in range(14, 30, 3):
        A.hline(img, 19, 21, y, "n")
    fill(img, box(8, 34, 31, 37), "O")
    fill(img, box(9, 34, 30, 34), "w")
    dots(img, [(10, 36), (29, 36)], "z")
    # the arm, on top of everything, from the pivot
    shade(img, spoke(a, 0, 18, 2.5), "nNz", depth=1)
    x, y = polar(a, 12)
    shade(img, oval(x, y, a, 2.5, 3.4), GOLD, depth=2)
    x, y = polar(a, 18)
    fill(img, disc(x, y, 1.3), "Z")
    fill(img, disc(CX, CY, 4.2), "N")
    fill(img, disc(CX, CY, 3.4), "n")
    light(img, lit, 2.6, "RtT")


# 17: the lodestone on its rod, which the cores strike
@kind(17, "objEn17: lodestone on a copper lightning rod; it draws the cores' fire", idle=4, eye_r=3.5)
def en17(img, t, lit):
    ph = int(t * 4) % 4
    # the rod and its ball
    shade(img, box(19, 1, 20, 12), "nNz", depth=1)
    fill(img, disc(CX, 2.5, 2.0), "z")
    A.put(img, 19, 1, "Z")
    for y in (6, 9):
        fill(img, box(17, y, 22, y), "N")
    rock = poly([(12, 12), (19, 9), (28, 11), (32, 19), (30, 28), (23, 33), (14, 32), (8, 25), (9, 17)])
    shade(img, rock, "1234", depth=4)
    # magnetite veins
    A.line(img, 12, 18, 16, 21, "4")
    A.line(img, 26, 29, 29, 24, "4")
    A.line(img, 23, 12, 26, 15, "4")
    # copper coil round its waist
    for x in range(9, 32, 3):
        fill(img, box(x, 26, x + 1, 27) & rock, "N")
    fill(img, disc(CX, CY, 4.5), "k")
    if lit:
        fill(img, disc(CX, CY, 3.5), "g")
        fill(img, disc(CX, CY, 2.4), "G")
        fill(img, disc(CX, CY, 1.3), "H")
        # green crackle that jumps about
        arcs = [[(7, 13), (5, 11), (4, 13), (2, 10)], [(33, 15), (35, 13), (36, 16), (38, 14)],
                [(31, 30), (33, 32), (32, 34), (35, 35)], [(9, 29), (6, 31), (7, 33), (4, 34)]]
        for k in (ph, (ph + 2) % 4):
            pts = arcs[k]
            for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
                A.line(img, x0, y0, x1, y1, "h")
        A.put(img, [21, 18, 22, 17][ph], [0, 1, 0, 1][ph], "H")


# 18: the sea mine, eight horns
@kind(18, "objEn18: iron mine with eight fuse horns (eight-way rings)", idle=4, eye_r=3.5)
def en18(img, t, lit):
    ph = int(t * 4) % 4
    for k in range(8):
        a = 22.5 + 45 * k
        shade(img, spoke(a, 7, 14, 3.6), "234", depth=1)
        x, y = polar(a, 14.5)
        on = lit and (k % 2 == ph % 2)
        fill(img, disc(x, y, 2.4), "n")
        fill(img, disc(x, y, 1.5), ("T" if ph < 2 else "y") if on else "N")
    sphere(img, CX, CY, 10, 10, IRON, glint="5")
    fill(img, ring(CX, CY, 6.5, 7.5) & (PY < 23), "1")
    for k in range(8):
        x, y = polar(45 * k, 8.5)
        A.put(img, int(x), int(y), "5")
    fill(img, disc(CX, CY, 4.6), "k")
    light(img, lit, 3.6, "RtTy")


# 19: the snowflake whose six arms carry spinners
@kind(19, "objEn19: frost crystal with six spinner-tipped arms (a growing ring of six spinners)",
      idle=6, eye_r=3.0)
def en19(img, t, lit):
    a0 = t * 60
    for k in range(6):
        a = a0 + 30 + 60 * k
        shade(img, spoke(a, 3, 14, 2.6), "ClL", depth=1)
        for side in (-40, 40):
            x, y = polar(a, 9)
            x2, y2 = polar(a + side, 4, x, y)
            fill(img, stroke(x, y, x2, y2, 1.6), "l")
        # the spinner: a little two-bladed star at the tip, turning
        x, y = polar(a, 15)
        spin = t * 180 + k * 30
        for b in (0, 90):
            fill(img, oval(x, y, spin + b, 3.2, 1.1), "L")
        fill(img, disc(x, y, 1.2), "W" if lit else "L")
    sphere(img, CX, CY, 6, 6, "cClL")
    fill(img, poly([polar(a0 + 60 * k, 5.5) for k in range(6)]) & ~disc(CX, CY, 4), "l")
    light(img, lit, 3.2, "ClLW")


# 20: the owl with the one quick eye
@kind(20, "objEn20: one-eyed tower owl (a quick aimed plain shot)", eye_r=4.0)
def en20(img, t, lit):
    for s in (-1, 1):
        # ear tufts
        shade(img, poly([(20 + s * 3, 10), (20 + s * 12, 1), (20 + s * 10, 12)]), WOOD, depth=1)
        # wings folded to the sides
        shade(img, oval(20 + s * 9.5, 24, 90 - s * 15, 9, 4), "oOw", depth=2)
        for k in range(3):
            A.put(img, int(20 + s * (8 + k)), 27 + k * 2, "o")
    body = disc(CX, 22, 9, 12)
    shade(img, body, "Ows", depth=4)
    # pale breast with chevron feathers
    fill(img, disc(CX, 28, 5, 5) & body, "s")
    for y in (26, 29, 32):
        dots(img, [(18, y), (21, y + 1), (20, y + 1), (22, y)], "d")
    # talons on a perch bar
    fill(img, box(12, 35, 27, 36), "O")
    for x in (16, 23):
        dots(img, [(x - 1, 34), (x, 34), (x + 1, 34), (x - 1, 35), (x + 1, 35)], "z")
    # facial disc and the beak
    fill(img, disc(CX, CY, 7, 6.5), "s")
    fill(img, ring(CX, CY, 6.2, 7.0), "d")
    eye(img, lit, 5, 4.8, iris="z", pupil="k", white="T", lower="t", lid="O")
    fill(img, poly([(18.5, 25), (21.5, 25), (20, 28.5)]), "N")


# 21: four green orbs on their orbit
@kind(21, "objEn21: emerald heart circled by four orbiting orbs (a ring of four spinners)",
      idle=8, eye_r=3.5)
def en21(img, t, lit):
    a0 = 45 + t * 90
    for k in range(4):
        x, y = polar(a0 + 90 * k, 13)
        sphere(img, x, y, 3.6, 3.6, GREEN, glint="H")
    # a bronze cage round the heart gem
    for k in range(4):
        shade(img, spoke(90 * k, 6, 9.5, 3), "nNz", depth=1)
    sphere(img, CX, CY, 7.5, 7.5, "jgGh", glint="H")
    fill(img, ring(CX, CY, 6.6, 7.6), "N")
    fill(img, disc(CX, CY, 4.4), "j")
    eye(img, lit, 3.6, 3.2, iris="G", pupil="j", white="H", lower="h")


# 22: the hourglass that stops time
@kind(22, "objEn22: hourglass with an eye in its waist; it stops every missile in time", idle=8, eye_r=2.5)
def en22(img, t, lit):
    i = int(t * 8) % 8
    glass = poly([(11, 7), (29, 7), (29, 10), (22, 19), (22, 21), (29, 30), (29, 33), (11, 33),
                  (11, 30), (18, 21), (18, 19), (11, 10)])
    fill(img, glass, "c")
    fill(img, glass & (PX < 16), "C")
    # sand: blue time above and below
    top = glass & (PY > 12) & (PY < 19)
    fill(img, top, "l")
    fill(img, top & (PY < 13), "L")
    bot = glass & (PY > 26) & (PY > 33 - (PX - 20) ** 2 * 0.0 - 7 + np.abs(PX - 20) * 0.6)
    fill(img, bot, "l")
    fill(img, bot & (PY < 28 + np.abs(PX - 20) * 0.6), "L")
    if lit:
        for y in range(22, 27):
            if (y + i) % 3:
                A.put(img, 20 if (y + i) % 2 else 19, y, "L")
        # a glint running round the glass
        gx = [12, 13, 14, 15, 26, 27, 25, 24][i]
        gy = [11, 10, 30, 31, 11, 10, 30, 31][i]
        A.put(img, gx, gy, "W")
    # frame: caps and posts
    for y0 in (3, 33):
        shade(img, box(8, y0, 31, y0 + 3), GOLD, depth=1)
        fill(img, box(7, y0 + 1, 32, y0 + 2), "N")
    for x0 in (8, 30):
        shade(img, box(x0, 7, x0 + 1, 32), WOOD, depth=1)
    fill(img, box(8, 19, 9, 20), "z")
    fill(img, box(30, 19, 31, 20), "z")
    fill(img, disc(CX, CY, 3.4), "n")
    eye(img, lit, 2.8, 2.6, iris="C", pupil="c", slit=True)


# 23: the clock face, one hand turning, one pointing
@kind(23, "objEn23: clock face, a turning minute hand and a pointing hour hand (two streams, turning and aimed)",
      idle=8, eye_r=2.5)
def en23(img, t, lit):
    shade(img, disc(CX, CY, 14), BRASS, depth=3)
    shade(img, disc(CX, CY, 11.5), "sbW"[:2] + "b", depth=4)
    for k in range(12):
        x0, y0 = polar(30 * k, 10.5)
        x1, y1 = polar(30 * k, 8.5 if k % 3 else 7.5)
        A.line(img, int(x0), int(y0), int(x1), int(y1), "d" if k % 3 else "x")
    # little bell knob and feet
    shade(img, disc(CX, 4, 2.5), BRASS, depth=1)
    for s in (-1, 1):
        shade(img, stroke(20 + s * 9, 31, 20 + s * 12, 36, 3), BRASS, depth=1)
    # hour hand: the aimed one, thick, wine red
    shade(img, wedge(225, -2, 8, 3.5, 1), WINE, depth=1)
    # minute hand, turning
    a = 90 - t * 360
    shade(img, wedge(a, -2, 10.5, 2.5, 0.6), "12", depth=1)
    fill(img, disc(CX, CY, 3.0), "N")
    eye(img, lit, 2.2, 2.2, iris="R", pupil="x", white="R", lower="r")


# 25: green ghost with three swirling tails
@kind(25, "objEn25: marsh ghost swirling three tails (three slow turning plain shots)", idle=6, eye_r=3.0)
def en25(img, t, lit):
    a0 = t * 120
    for s in (0, 120, 240):
        _tail(img, a0 + s + 90, t, "hGg", n=13, r0=3.4, curl=30, reach=0.9)
    fill(img, disc(CX, CY, 8.4), "g")
    sphere(img, CX, CY, 7.8, 7.8, "gGhH")
    # a hollow little face: two dark dots under the eye
    fill(img, disc(CX, CY, 3.6, 3.0), "j")
    eye(img, lit, 2.8, 2.2, iris="g", pupil="j", white="H", lower="h")
    dots(img, [(17, 25), (22, 25)], "g")


# 26: the wound box, six shots slow then sudden
_KEY26 = [4.5, 2.5, 0.8, 2.5]


@kind(26, "objEn26: wind-up music box, a big brass key in its back (six slow shots that suddenly speed up)",
      idle=4, eye_r=3.0)
def en26(img, t, lit):
    kw = _KEY26[int(t * 4) % 4]
    # the key on top: stem and a bow that turns
    shade(img, box(19, 4, 20, 11), "nNz", depth=1)
    for s in (-1, 1):
        fill(img, disc(20 + s * kw * 0.9, 4, max(0.8, kw * 0.8), 2.6), "N")
        fill(img, disc(20 + s * kw * 0.9, 4, max(0.5, kw * 0.35), 1.2), "k" if kw > 1 else "N")
    A.put(img, 19, 2, "z")
    body = box(8, 11, 31, 34)
    shade(img, body, "xrR", depth=2)
    fill(img, box(8, 11, 31, 13), "r")
    fill(img, box(8, 13, 31, 13), "x")
    # gilt corners and a wavy band of the tune
    for x, y in ((8, 11), (29, 11), (8, 32), (29, 32)):
        fill(img, box(x, y, x + 2, y + 2), "z")
    for x in range(10, 30):
        A.put(img, x, 29 + int(round(math.sin(x * 0.9))), "z")
    # six studs in a row over the band: the six notes
    for k in range(6):
        A.put(img, 10 + k * 4, 26, "Z" if lit else "N")
    fill(img, disc(CX, CY, 4.5, 3.8), "n")
    eye(img, lit, 3.6, 3.0, iris="x", pupil="k", white="b", lower="s", lid="x")
    for x in (11, 28):
        fill(img, box(x, 35, x + 1, 36), "n")


# 28: the cauldron that lobs its brew
_BUB28 = [[(14, 15), (26, 14)], [(15, 14), (25, 13), (22, 15)], [(13, 13), (24, 15)], [(16, 15), (27, 13)]]


@kind(28, "objEn28: witch's cauldron with an eye in its brew (lobs four falling missiles)", idle=4, eye_r=3.0)
def en28(img, t, lit):
    i = int(t * 4) % 4
    # three stubby feet
    for x in (12, 20, 28):
        shade(img, box(x - 1, 32, x + 1, 36), "123", depth=1)
    pot = disc(CX, 24, 13, 11) & (PY > 15)
    shade(img, pot, IRON, depth=6)
    # ears of the handle
    for s in (-1, 1):
        fill(img, ring(20 + s * 13, 19, 1.4, 2.6), "4")
    # the rim and the brew
    shade(img, disc(CX, 16, 13, 3), "345", depth=1)
    brew = disc(CX, 16.5, 11, 2.2)
    fill(img, brew, "G" if lit else "2")
    fill(img, brew & (PY < 16), "h" if lit else "3")
    if lit:
        for (x, y) in _BUB28[i]:
            fill(img, disc(x, y, 1.6), "G")
            A.put(img, x, y - 1, "H")
        # drips running down the side
        fill(img, box(13, 18, 13, 21), "G")
        fill(img, box(26, 18, 26, 23), "G")
        fill(img, box(26, 23, 26, 23), "g")
    # the eye floats up out of the brew
    fill(img, disc(CX, CY, 4.6, 4.0), "j")
    eye(img, lit, 3.8, 3.2, iris="G", pupil="j", white="H", lower="h")
    fill(img, box(10, 27, 30, 28) & pot, "1")


# 29: the cannon aimed down and right
@kind(29, "objEn29: bronze cannon on a round iron breech, aimed down and to the right", eye_r=3.5)
def en29(img, t, lit):
    # the cascabel knob behind, to the upper left
    shade(img, spoke(135, 6, 14, 4), "nNz", depth=1)
    fill(img, disc(*polar(135, 14.5), 2.6), "N")
    cylinder(img, wedge(-45, 2, 16, 11, 8), -45, "1234", w=10)
    for r in (8.5, 12.5):
        cylinder(img, wedge(-45, r - 0.9, r + 0.9, 12 - r * 0.2, 12 - r * 0.2), -45, "nNz", w=10)
    cylinder(img, wedge(-45, 15, 18.5, 11.5, 11.5), -45, "nNz", w=11)
    x, y = polar(-45, 18.2)
    fill(img, disc(x, y, 3.4), "k")
    fill(img, disc(x - 0.6, y - 0.6, 2.2), "1")
    sphere(img, CX, CY, 8.5, 8.5, IRON, glint="5")
    fill(img, disc(CX, CY, 4.3), "k")
    light(img, lit, 3.3, "RtTy")


# 30: the jester mask, three belled points
@kind(30, "objEn30: harlequin jester mask with a three-pointed belled hat (three aimed plain shots, 30 apart)",
      idle=4, eye_r=3.5)
def en30(img, t, lit):
    sw = [0, 1, 0, -1][int(t * 4) % 4]
    for k, a in enumerate((60, 90, 120)):
        cap = wedge(a, 6, 16, 9, 2)
        shade(img, cap, "mMf" if k != 1 else "nNz", depth=1)
        x, y = polar(a, 17)
        fill(img, disc(x + sw, y + 0.5, 2.2), "z")
        A.put(img, int(x + sw), int(y + 1.5), "n")
        A.put(img, int(x + sw - 1), int(y - 0.5), "Z")
    face = disc(CX, 21, 9.5, 10)
    shade(img, face, "sbW", depth=4)
    # harlequin diamonds over the left cheek, gold over the right
    for (x, y, c) in ((14, 25, "M"), (26, 25, "z"), (13, 19, "M"), (27, 19, "z")):
        fill(img, poly([(x, y - 3), (x + 2, y), (x, y + 3), (x - 2, y)]) & face, c)
    # grin
    A.line(img, 15, 27, 20, 29, "k")
    A.line(img, 20, 29, 25, 27, "k")
    fill(img, box(8, 12, 31, 14), "M")
    fill(img, box(8, 14, 31, 14), "m")
    for x in range(10, 31, 4):
        A.put(img, x, 13, "z")
    fill(img, disc(CX, CY, 4.0, 3.2), "k")
    eye(img, lit, 3.0, 2.4, iris="f", pupil="m", white="F", lower="f")


# 31: the ram skull, horns curled to both sides
def _curl(img, cx, cy, s, ramp, w0=3.6):
    for k in range(22):
        a = k * 0.38
        r = 6.2 - k * 0.22
        x = cx + s * r * math.cos(a + 0.9)
        y = cy - r * math.sin(a + 0.9)
        x2 = cx + s * (r - 0.2) * math.cos(a + 1.28)
        y2 = cy - (r - 0.2) * math.sin(a + 1.28)
        m = stroke(x, y, x2, y2, max(1.2, w0 - k * 0.12))
        fill(img, m, ramp[(k // 3) % len(ramp)])


@kind(31, "objEn31: ram skull, horns curled out to both sides (plain shots at the hero and at 90 either way)",
      eye_r=3.5)
def en31(img, t, lit):
    for s in (-1, 1):
        _curl(img, 20 + s * 11.5, 18, s, "sbds")
    skull = disc(CX, 17, 8.5, 8) | poly([(14, 20), (26, 20), (24, 34), (16, 34)])
    shade(img, skull, BONE_W, depth=4)
    # long snout with nostrils and teeth
    fill(img, box(18, 27, 18, 28), "k")
    fill(img, box(21, 27, 21, 28), "k")
    for x in range(17, 24, 2):
        A.put(img, x, 33, "d")
    A.line(img, 14, 13, 18, 15, "d")
    A.line(img, 26, 13, 22, 15, "d")
    fill(img, disc(CX, CY, 4.2, 4.0), "k")
    if lit:
        fill(img, disc(CX, CY, 2.8), "C")
        fill(img, disc(CX, CY, 1.8), "l")
        A.put(img, 19, 19, "L")


# 32: the charging lens and its warning line
@kind(32, "objEn32: brass lens eye with a gunsight; it charges, then fires a line of twenty", idle=6, eye_r=5.0)
def en32(img, t, lit):
    i = int(t * 6) % 6
    # sight ticks on four sides
    for a in (0, 90, 180, 270):
        shade(img, spoke(a, 13, 18.5, 2.5), "nNz", depth=1)
    shade(img, disc(CX, CY, 13.5), "nNzZ", depth=3)
    fill(img, ring(CX, CY, 10.0, 10.8), "n")
    for k in range(12):
        x, y = polar(30 * k + 15, 12.2)
        A.put(img, int(x), int(y), "n")
    lens = disc(CX, CY, 9.6)
    fill(img, lens, "m" if lit else "1")
    if lit:
        # the charge: a bright ring closing in on the pupil, then full
        r = [8.5, 7.0, 5.5, 4.0, 2.5, 9.2][i]
        fill(img, ring(CX, CY, r - 0.9, r) & lens, "f")
        fill(img, disc(CX, CY, 3.5), "M")
        fill(img, disc(CX, CY, 2.2), "F" if i == 5 else "f")
        fill(img, disc(CX, CY, 1.0), "W")
        # the crosshair over the glass
        fill(img, lens & ((np.abs(PX - CX) < 0.6) | (np.abs(PY - CY) < 0.6)) & ~disc(CX, CY, 4), "F")
        # glass highlight
        fill(img, disc(15, 15, 2.0, 1.4), "F")
        A.put(img, 14, 14, "W")
    else:
        fill(img, lens & ((np.abs(PX - CX) < 0.6) | (np.abs(PY - CY) < 0.6)), "2")


# 33: the vacuum maw
@kind(33, "objEn33: toothed vacuum maw; it swallows every missile, then spits three aimed", idle=4, eye_r=5.0)
def en33(img, t, lit):
    op = [0, 1, 2, 1][int(t * 4) % 4]
    lips = disc(CX, CY, 14, 13.5)
    shade(img, lips, VIOLET, depth=5)
    for k in range(8):
        x, y = polar(22.5 + 45 * k, 11.8)
        fill(img, disc(x, y, 1.3), "q")
    r = 8.8 + op * 0.7
    fill(img, disc(CX, CY, r + 0.8), "r")
    fill(img, disc(CX, CY, r), "x")
    # a ring of inward teeth, and a second smaller ring
    for k in range(12):
        a = 30 * k + 15
        fill(img, wedge(a, r + 0.6, r - 3.8, 3.6, 0.3), "b" if 45 < a < 225 else "s")
        A.put(img, *[int(v) for v in polar(a, r - 0.2)], "d")
    fill(img, disc(CX, CY, 3.2), "k")
    if lit:
        fill(img, disc(CX, CY, 2.0), "R")
        fill(img, disc(CX, CY, 1.0), "F")


# 34: the alembic with two spouts
_BUB34 = [[(17, 27), (22, 23)], [(18, 25), (23, 28)], [(16, 23), (21, 26)], [(19, 28), (24, 24)]]


@kind(34, "objEn34: two-necked alembic of green brew (lobs two in a fan)", idle=4, eye_r=3.0)
def en34(img, t, lit):
    i = int(t * 4) % 4
    for s in (-1, 1):
        neck = stroke(20 + s * 4, 15, 20 + s * 12, 5, 4.2)
        fill(img, neck, "c")
        fill(img, stroke(20 + s * 4, 15, 20 + s * 12, 5, 1.4), "l")
        shade(img, disc(20 + s * 12.5, 4.5, 2.6, 2.0), WOOD, depth=1)
    flask = disc(CX, 24, 11, 11)
    fill(img, flask, "c")
    fill(img, flask & disc(CX - 1, 23, 10, 10), "C")
    liquid = flask & (PY > 19)
    shade(img, liquid, "jgGh" if lit else "123", depth=4)
    fill(img, flask & (np.abs(PY - 19.5) < 0.6), "h" if lit else "3")
    if lit:
        for (x, y) in _BUB34[i]:
            fill(img, disc(x, y, 1.1), "H")
    # glass gleam and a paper label
    fill(img, poly([(11, 21), (13, 16), (15, 15), (13, 21)]), "L")
    fill(img, box(24, 27, 29, 31) & flask, "s")
    A.hline(img, 25, 28, 29, "d")
    fill(img, disc(CX, CY, 4.2, 3.8), "j")
    eye(img, lit, 3.4, 3.0, iris="G", pupil="j", white="H", lower="h")


# 35: the jellyfish that moves the water
@kind(35, "objEn35: moat jellyfish with a glowing heart (a sweeping stream; it raises and lowers the room's water)",
      idle=6, eye_r=3.5)
def en35(img, t, lit):
    ph = t * 2 * math.pi
    for k, x0 in enumerate((11, 15, 20, 25, 29)):
        for j in range(12):
            x = x0 + 1.6 * math.sin(ph + j * 0.55 + k * 1.3)
            y = 22 + j * 1.3
            fill(img, disc(x, y, 1.0 if j < 9 else 0.7), "l" if j % 4 else "L")
    sq = 0.7 * math.sin(ph)
    bell = disc(CX, 19, 13 + sq, 11 - sq) & (PY < 24)
    shade(img, bell, "cClL", depth=4)
    # a frilled rim
    for x in range(7, 34, 3):
        fill(img, disc(x + 0.5, 23.5, 1.5) & disc(CX, 20, 14 + sq, 13), "C")
    # the inner bell, see-through
    fill(img, disc(CX, 19, 8, 6.5) & (PY < 24), "C")
    dots(img, [(12, 15), (14, 12), (27, 15)], "L")
    fill(img, disc(CX, CY, 4.4), "c")
    eye(img, lit, 3.6, 3.2, iris="h", pupil="j", white="H", lower="L")


# 36: the bat asleep upside down
@kind(36, "objEn36: stone-grey bat hanging head down (a stream sweeping the lower half)", idle=4, eye_r=3.0)
def en36(img, t, lit):
    sw = [0, 1, 0, -1][int(t * 4) % 4]
    # the perch bar and the gripping feet
    fill(img, box(8, 1, 31, 2), "O")
    fill(img, box(8, 1, 31, 1), "w")
    for x in (16, 23):
        fill(img, box(x, 3, x + 1, 7), "3")
        dots(img, [(x - 1, 3), (x + 2, 3)], "d")
    body = disc(CX + sw * 0.5, 21, 8, 12)
    # wrapped wings over the body, ribbed
    shade(img, disc(CX + sw * 0.5, 21, 11, 13) & (PY > 7), STONE, depth=4)
    for s in (-1, 1):
        for k in range(3):
            A.line(img, int(20 + s * (4 + k * 2)), 9, int(20 + s * (6 + k * 2) + sw), 29, "3")
    fill(img, body & (PY > 10) & (PY < 32), "4")
    fill(img, disc(CX + sw * 0.5, 21, 6, 11) & (PY > 11) & (PY < 31), "r")
    # wing thumbs hooked out at the shoulders, and the scalloped wing edge
    for s in (-1, 1):
        fill(img, poly([(20 + s * 9, 9), (20 + s * 15, 6), (20 + s * 11, 13)]), "4")
        A.put(img, int(20 + s * 15 - (s < 0)), 5, "b")
        fill(img, poly([(20 + s * 8 + sw, 28), (20 + s * 12 + sw, 31), (20 + s * 10 + sw, 25)]), "3")
    # its face at the bottom, upside down, ears downward
    for s in (-1, 1):
        fill(img, poly([(20 + s * 1.5 + sw, 31), (20 + s * 7 + sw, 39), (20 + s * 5.5 + sw, 30)]), "4")
        A.put(img, int(20 + s * 5 + sw - (s < 0)), 34, "r")
    shade(img, disc(CX + sw, 31, 5, 3.5), STONE, depth=2)
    dots(img, [(18 + sw, 30), (21 + sw, 30)], "b")
    fill(img, disc(CX, CY, 4.0, 3.4), "x")
    eye(img, lit, 3.0, 2.6, iris="T", pupil="k", white="y", lower="T")


# 37: the crystal ball that bursts in three
@kind(37, "objEn37: witch's crystal ball on a claw stand (an orb that bursts into three)", idle=8, eye_r=4.0)
def en37(img, t, lit):
    a0 = t * 360
    # the gilt claw stand
    shade(img, poly([(13, 30), (27, 30), (29, 36), (11, 36)]), GOLD, depth=2)
    for s in (-1, 0, 1):
        shade(img, stroke(20 + s * 8, 33, 20 + s * 11, 24, 2.6), GOLD, depth=1)
    sphere(img, CX, CY, 12, 12, "mvVF" if lit else "pqv2")
    if lit:
        # mist swirling inside: three arms (the three pieces it breaks in)
        for k in range(3):
            for j in range(8):
                x, y = polar(a0 + 120 * k + j * 14, 2 + j * 1.1)
                fill(img, disc(x, y, 1.2), "F" if j < 4 else "V")
        fill(img, disc(CX, CY, 2.5), "W")
        fill(img, disc(14.5, 14, 2.2, 1.6), "W")
    # three fault lines
    for a in (90, 210, 330):
        x, y = polar(a, 11.5)
        x2, y2 = polar(a + 10, 8.5)
        A.line(img, int(x), int(y), int(x2), int(y2), "m" if lit else "k")
    fill(img, box(11, 30, 28, 30) & disc(CX, CY, 12), "n")


# 38: the dragon gargoyle, five-spined frill
@kind(38, "objEn38: mossy dragon gargoyle with a five-spined frill (five aimed wall shots in a fan)", eye_r=3.0)
def en38(img, t, lit):
    for a in (30, 60, 90, 120, 150):
        shade(img, wedge(a, 6, 19.5 if a == 90 else 18, 6, 0.5), "jgGh", depth=1)
    fill(img, sector(25, 155, 14) & ~disc(CX, CY, 6), "g")
    for a in (45, 75, 105, 135):
        x0, y0 = polar(a, 13.5)
        A.put(img, int(x0), int(y0), "j")
    head = disc(CX, 21, 8.5, 9) | poly([(14, 24), (26, 24), (25, 35), (15, 35)])
    shade(img, head, STONE_HI, depth=4)
    # jaws ajar with torchlight inside
    fill(img, box(16, 30, 23, 32), "k")
    if lit:
        fill(img, box(17, 31, 22, 31), "t")
    dots(img, [(16, 30), (23, 30), (18, 33), (21, 33)], "b")
    dots(img, [(17, 27), (22, 27)], "2")
    brow = poly([(11, 16), (20, 19), (29, 16), (29, 18), (20, 21), (11, 18)])
    shade(img, brow, "345", depth=1)
    dots(img, [(13, 23), (26, 24), (15, 34)], "g")
    fill(img, disc(CX, 22, 3.4, 2.6), "k")
    if lit:
        fill(img, disc(CX, 22, 2.4, 1.8), "t")
        fill(img, disc(CX, 22, 1.2, 1.0), "y")


# 39: the witch's hand, an eye in its palm
_CURL39 = [0, 1, 2, 1]


@kind(39, "objEn39: green witch's hand, an eye in its palm, five fingers spread (five aimed plain shots in a fan)",
      idle=4, eye_r=3.5)
def en39(img, t, lit):
    c = _CURL39[int(t * 4) % 4]
    for k, a in enumerate((150, 118, 90, 62, 30)):
        ln = [8, 11, 12.5, 11, 8][k] - c * 0.6
        r0 = 7 if k in (0, 4) else 8
        x0, y0 = polar(a, r0, CX, 21)
        x1, y1 = polar(a, r0 + ln, CX, 21)
        shade(img, stroke(x0, y0, x1, y1, 3.6), "jgG", depth=1)
        xn, yn = polar(a, r0 + ln + 1.6, CX, 21)
        fill(img, stroke(x1, y1, xn, yn, 2.0), "k")
        A.put(img, int(xn), int(yn), "m")
    palm = disc(CX, 22, 9, 8.5)
    shade(img, palm, GREEN, depth=4)
    shade(img, box(15, 28, 24, 34), "jgG", depth=1)
    fill(img, box(14, 32, 25, 35), "N")
    fill(img, box(14, 33, 25, 33), "z")
    A.put(img, 19, 34, "R")
    fill(img, disc(CX, CY, 4.0, 3.4), "j")
    eye(img, lit, 3.4, 2.9, iris="M", pupil="m", lid="j")


# 40: the skull crowned with three candles
@kind(40, "objEn40: skull crowned with three candles (three turning plain shots and an aimed wall one)",
      idle=4, eye_r=3.5)
def en40(img, t, lit):
    f = int(t * 4) % 4
    for k, x in enumerate((11, 20, 29)):
        top = 9 if k == 1 else 11
        shade(img, box(x - 2, top, x + 1, 16), "sbW", depth=1)
        fill(img, box(x - 2, top, x - 2, top + 2), "b")
        A.put(img, x + 1, top + 2, "b")
        if lit:
            dx = [0, 1, 0, -1][(f + k) % 4]
            fill(img, poly([(x - 2, top), (x - 0.5 + dx, top - 6), (x + 1.5, top)]), "T")
            fill(img, disc(x - 0.5, top - 1.5, 1.0, 1.6), "Y")
        else:
            A.put(img, x - 1, top - 1, "k")
    fill(img, box(7, 15, 32, 17), "N")
    skull = disc(CX, 22, 10, 8.5) | box(14, 26, 25, 33)
    shade(img, skull, BONE_W, depth=4)
    fill(img, box(15, 29, 24, 30), "k")
    for x in range(15, 25, 2):
        A.put(img, x, 29, "s")
        A.put(img, x + 1, 30, "s")
    fill(img, poly([(19, 25), (21, 25), (20, 27)]), "k")
    fill(img, box(7, 15, 32, 16), "z")
    fill(img, disc(CX, CY, 4.0, 3.6), "k")
    if lit:
        fill(img, disc(CX, CY, 2.6, 2.2), "t")
        fill(img, disc(CX, CY, 1.5, 1.2), "y")


# 41: the astrolabe, eight-pointed rete and a pointer
@kind(41, "objEn41: gilt astrolabe, its rete turning (an aimed wall shot and an eight-way plain ring)",
      idle=8, eye_r=3.0)
def en41(img, t, lit):
    a0 = t * 45
    for k in range(8):
        a = 45 * k
        shade(img, wedge(a, 12, 18 if k % 2 == 0 else 16, 3.4, 0.4), "nNz", depth=1)
    shade(img, ring(CX, CY, 10, 13.5), GOLD, depth=2)
    for k in range(16):
        x, y = polar(22.5 * k, 11.8)
        A.put(img, int(x), int(y), "n")
    fill(img, disc(CX, CY, 9.9), "c")
    # star pins on the dark plate
    if lit:
        for (x, y) in ((14, 15), (26, 17), (16, 26), (25, 25), (20, 12)):
            A.put(img, x, y, "L")
    # the rete: an open ring off centre and a pointer, both turning
    cx, cy = polar(a0, 2.5)
    fill(img, ring(cx, cy, 5.4, 6.4) & disc(CX, CY, 9.9), "z")
    shade(img, wedge(a0 + 180, -3, 9.5, 2.6, 0.5), "nNz", depth=1)
    fill(img, disc(CX, CY, 3.6), "N")
    light(img, lit, 2.8, "ClLW")


# 42: the spindle with two long sails
@kind(42, "objEn42: windmill spindle with two long canvas arms (two long turning arms of bullets)",
      idle=8, eye_r=3.0)
def en42(img, t, lit):
    a0 = 20 + t * 180
    for s in (0, 180):
        a = a0 + s
        shade(img, spoke(a, 2, 19, 2.4), WOOD, depth=1)
        # the canvas on one side of the spar, latticed
        x0, y0 = polar(a, 6)
        x1, y1 = polar(a, 18.5)
        x2, y2 = polar(a + 90, 7, x1, y1)
        x3, y3 = polar(a + 90, 5, x0, y0)
        sail = poly([(x0, y0), (x1, y1), (x2, y2), (x3, y3)])
        shade(img, sail, "sbW" if lit else "ds", depth=1)
        xa, ya = polar(a + 90, 4, x0, y0)
        xb, yb = polar(a + 90, 5, x1, y1)
        A.line(img, int(xa), int(ya), int(xb), int(yb), "d")
        shade(img, spoke(a, 2, 19, 2.4), WOOD, depth=1)
    sphere(img, CX, CY, 5, 5, WOOD)
    fill(img, ring(CX, CY, 4, 5), "N")
    fill(img, disc(CX, CY, 3.4), "k")
    light(img, lit, 2.6, "RtT")


# 43: the crossbow, cocked and sighted
@kind(43, "objEn43: cocked crossbow with a red sighting gem (a fast aimed plain shot)", eye_r=3.0)
def en43(img, t, lit):
    # the bow, bent downward at the tips
    for s in (-1, 1):
        pts = [(20, 25), (20 + s * 8, 24), (20 + s * 14, 25.5), (20 + s * 17.5, 28.5)]
        for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
            shade(img, stroke(xa, ya, xb, yb, 3.2), "nNz", depth=1)
        # the string back to the nut
        A.line(img, int(20 + s * 17), 29, 20, 15, "s")
    # stock, from the butt at the top to the nose
    shade(img, box(17, 2, 22, 29), WOOD, depth=2)
    shade(img, box(16, 2, 23, 6), "oOw", depth=1)
    fill(img, box(18, 8, 21, 9), "n")
    # the bolt, pointing down, shining tip
    fill(img, box(19, 14, 20, 36), "s")
    fill(img, poly([(17, 34), (23, 34), (20, 39)]), "5")
    fill(img, poly([(18.5, 34), (20, 38), (20, 34)]), "6")
    dots(img, [(18, 14), (21, 14), (18, 15), (21, 15)], "R")
    fill(img, disc(CX, CY, 3.8), "n")
    eye(img, lit, 3.0, 3.0, iris="R", pupil="x", white="F", lower="R")


# 44: the sun face, ten rays
@kind(44, "objEn44: gilt sun face with ten rays (ten-way rings)", idle=4, eye_r=3.5)
def en44(img, t, lit):
    ph = int(t * 4) % 4
    for k in range(10):
        a = 90 + 36 * k
        long = (k % 2 == 0) == (ph < 2)
        ln = 18 if long else 15
        if ph % 2:
            ln -= 1
        shade(img, wedge(a, 8, ln, 6, 0.5), "tTy" if long else "nNz", depth=1)
    sphere(img, CX, CY, 10, 10, "NzZY", glint="Y")
    # cheeks and a calm mouth
    fill(img, disc(14.5, 24, 1.8, 1.2), "t")
    fill(img, disc(25.5, 24, 1.8, 1.2), "t")
    A.hline(img, 18, 21, 27, "n")
    dots(img, [(17, 26), (22, 26)], "n")
    fill(img, disc(CX, CY, 4.2, 3.6), "n")
    eye(img, lit, 3.4, 3.0, iris="t", pupil="o", white="Y", lower="y", lid="n")


# 45: the ammonite, a three-ribbed spiral
@kind(45, "objEn45: fossil ammonite turning its spiral (a three-way turning wall spiral)", idle=6, eye_r=3.0)
def en45(img, t, lit):
    rot = t * 120
    shell = disc(CX, CY, 14)
    shade(img, shell, "dsb", depth=5)
    ang = (np.degrees(np.arctan2(-(PY - CY), PX - CX)) - rot) % 360
    d = np.hypot(PX - CX, PY - CY)
    # the whorls: the seam of a spiral r = 14 * (theta / 360) per turn
    u = (d / 4.6 - ang / 360.0) % 1.0
    fill(img, shell & (u < 0.2) & (d > 4), "d")
    # three torch-red ribs spiralling out from the eye
    for k in range(3):
        pts = [polar(rot + 120 * k + j * 18, 4 + j * 0.8) for j in range(13)]
        for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
            fill(img, stroke(xa, ya, xb, yb, 1.8) & shell, "R" if lit else "r")
    fill(img, ring(CX, CY, 13.2, 14.2), "w")
    fill(img, disc(CX, CY, 4.2), "O")
    eye(img, lit, 3.2, 3.0, iris="t", pupil="o", white="b", lower="s")


def build():
    for n in sorted(KINDS):
        k = KINDS[n]
        count = k["idle"] or 1
        loop = [render(n, i / count, True) for i in range(count)]
        A.write(f"sprEn{n}", [loop[0], render(n, 0.0, False)], (0, 0), BOX, group="enemies",
                use=k["use"] + ": 0 alive, 1 defeated")
        if k["idle"]:
            A.write(f"sprEn{n}Idle", loop, (0, 0), BOX, group="enemies", speed=k["speed"],
                    use=f"objEn{n}'s alive loop; frame 0 = sprEn{n} frame 0")


if __name__ == "__main__":
    build()
