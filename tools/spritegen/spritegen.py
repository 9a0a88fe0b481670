#!/usr/bin/env python3
"""Draws the jumper's sprites as RGBA PNG files.

Every picture is built from signed-distance shapes (circles, ellipses, rounded boxes, polygons,
capsules) filled with flat colours or gradients, anti-aliased by the distance to the edge, and
composed back to front in straight (not premultiplied) alpha. Fully transparent pixels take the
colour of their opaque neighbours, so that the renderer's linear filtering does not pull dark
fringes into the edges.

Only the Python standard library is used: PNG files are written with zlib and struct. The output
is deterministic (no clock, any noise comes from fixed seeds). The game never runs this; the
files it writes are committed under assets/resources/Sprites/. See README.md for the catalogue.
"""

import argparse
import math
import os
import random
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "resources", "Sprites"))
SIZE_LIMIT = 1024 * 1024  # the whole Sprites folder stays under this


# ---------------------------------------------------------------------------------------------
# Colours: (r, g, b, a) floats in 0..1.
# ---------------------------------------------------------------------------------------------

def hexc(text, a=1.0):
    text = text.lstrip("#")
    return (int(text[0:2], 16) / 255.0, int(text[2:4], 16) / 255.0, int(text[4:6], 16) / 255.0, a)


def mix(c1, c2, t):
    t = 0.0 if t < 0 else 1.0 if t > 1 else t
    return tuple(c1[i] + (c2[i] - c1[i]) * t for i in range(4))


def with_alpha(c, a):
    return (c[0], c[1], c[2], a)


OUTLINE = hexc("3B2418")
WHITE = hexc("FFFFFF")


# ---------------------------------------------------------------------------------------------
# Signed distances, in pixels, negative inside. Image coordinates: x right, y down.
# ---------------------------------------------------------------------------------------------

def circle(cx, cy, r):
    def d(x, y):
        return math.hypot(x - cx, y - cy) - r
    d.box = (cx - r, cy - r, cx + r, cy + r)
    return d


def ellipse(cx, cy, rx, ry, angle=0.0):
    """An ellipse turned by `angle` degrees (clockwise on the image, since y points down)."""
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def d(x, y):
        px, py = x - cx, y - cy
        u = px * ca + py * sa
        v = -px * sa + py * ca
        k = math.hypot(u / rx, v / ry)
        if k < 1e-9:
            return -min(rx, ry)
        gu, gv = u / (rx * rx * k), v / (ry * ry * k)
        g = math.hypot(gu, gv)
        return (k - 1.0) / g if g > 1e-9 else -min(rx, ry)
    r = max(rx, ry)
    d.box = (cx - r, cy - r, cx + r, cy + r)
    return d


def rbox(cx, cy, hw, hh, r=0.0):
    def d(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r
    d.box = (cx - hw, cy - hh, cx + hw, cy + hh)
    return d


def capsule(x1, y1, x2, y2, r):
    dx, dy = x2 - x1, y2 - y1
    ll = dx * dx + dy * dy or 1e-9

    def d(x, y):
        t = ((x - x1) * dx + (y - y1) * dy) / ll
        t = 0.0 if t < 0 else 1.0 if t > 1 else t
        return math.hypot(x - x1 - dx * t, y - y1 - dy * t) - r
    d.box = (min(x1, x2) - r, min(y1, y2) - r, max(x1, x2) + r, max(y1, y2) + r)
    return d


def polygon(points):
    pts = list(points)
    n = len(pts)

    def d(x, y):
        best = float("inf")
        sign = 1.0
        j = n - 1
        for i in range(n):
            xi, yi = pts[i]
            xj, yj = pts[j]
            ex, ey = xj - xi, yj - yi
            wx, wy = x - xi, y - yi
            ll = ex * ex + ey * ey or 1e-9
            t = (wx * ex + wy * ey) / ll
            t = 0.0 if t < 0 else 1.0 if t > 1 else t
            bx, by = wx - ex * t, wy - ey * t
            best = min(best, bx * bx + by * by)
            c1 = y >= yi
            c2 = y < yj
            c3 = ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                sign = -sign
            j = i
        return sign * math.sqrt(best)
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    d.box = (min(xs), min(ys), max(xs), max(ys))
    return d


def union(*shapes):
    def d(x, y):
        return min(s(x, y) for s in shapes)
    d.box = (min(s.box[0] for s in shapes), min(s.box[1] for s in shapes),
             max(s.box[2] for s in shapes), max(s.box[3] for s in shapes))
    return d


def intersect(a, b):
    def d(x, y):
        return max(a(x, y), b(x, y))
    d.box = a.box
    return d


def subtract(a, b):
    def d(x, y):
        return max(a(x, y), -b(x, y))
    d.box = a.box
    return d


def grow(s, by):
    def d(x, y):
        return s(x, y) - by
    d.box = (s.box[0] - by, s.box[1] - by, s.box[2] + by, s.box[3] + by)
    return d


def ring(s, width):
    def d(x, y):
        return abs(s(x, y)) - width / 2.0
    h = width / 2.0
    d.box = (s.box[0] - h, s.box[1] - h, s.box[2] + h, s.box[3] + h)
    return d


# ---------------------------------------------------------------------------------------------
# Pictures.
# ---------------------------------------------------------------------------------------------

class Picture:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [0.0] * (w * h * 4)

    def put(self, x, y, c, cover=1.0):
        """Lays colour `c` (straight alpha) over pixel (x, y) with the given coverage."""
        a = c[3] * cover
        if a <= 0.0:
            return
        i = (y * self.w + x) * 4
        p = self.px
        da = p[i + 3]
        oa = a + da * (1.0 - a)
        if oa <= 0.0:
            return
        k = da * (1.0 - a)
        p[i] = (c[0] * a + p[i] * k) / oa
        p[i + 1] = (c[1] * a + p[i + 1] * k) / oa
        p[i + 2] = (c[2] * a + p[i + 2] * k) / oa
        p[i + 3] = oa

    def fill(self, shape, paint, clip=None, wrap_y=False):
        """Fills a shape. `paint` is a colour or a function (x, y) -> colour. `clip`, a shape,
        limits the fill to its inside. With wrap_y the shape is also drawn shifted by the
        picture's height up and down, so that the picture tiles vertically."""
        shifts = (0, -self.h, self.h) if wrap_y else (0,)
        for shift in shifts:
            x0, y0, x1, y1 = shape.box
            x0 = max(0, int(math.floor(x0 - 1)))
            x1 = min(self.w - 1, int(math.ceil(x1 + 1)))
            y0 = max(0, int(math.floor(y0 - 1 + shift)))
            y1 = min(self.h - 1, int(math.ceil(y1 + 1 + shift)))
            if x0 > x1 or y0 > y1:
                continue
            flat = not callable(paint)
            for y in range(y0, y1 + 1):
                sy = y + 0.5 - shift
                for x in range(x0, x1 + 1):
                    sx = x + 0.5
                    d = shape(sx, sy)
                    if d >= 0.5:
                        continue
                    cover = 1.0 if d <= -0.5 else 0.5 - d
                    if clip is not None:
                        dc = clip(sx, sy)
                        if dc >= 0.5:
                            continue
                        cover *= 1.0 if dc <= -0.5 else 0.5 - dc
                    self.put(x, y, paint if flat else paint(sx, sy), cover)

    def sticker(self, shape, paint, outline=OUTLINE, width=3.0, wrap_y=False):
        """A filled shape with a dark outline around it (the outline drawn first, below)."""
        self.fill(grow(shape, width), outline, wrap_y=wrap_y)
        self.fill(shape, paint, wrap_y=wrap_y)

    def bleed(self, passes=3):
        """Gives fully transparent pixels the mean colour of their coloured neighbours."""
        w, h, p = self.w, self.h, self.px
        known = [p[i * 4 + 3] > 0.0 for i in range(w * h)]
        for _ in range(passes):
            new = []
            for y in range(h):
                for x in range(w):
                    if known[y * w + x]:
                        continue
                    r = g = b = 0.0
                    n = 0
                    for dy in (-1, 0, 1):
                        yy = y + dy
                        if yy < 0 or yy >= h:
                            continue
                        for dx in (-1, 0, 1):
                            xx = x + dx
                            if xx < 0 or xx >= w or not known[yy * w + xx]:
                                continue
                            j = (yy * w + xx) * 4
                            r += p[j]
                            g += p[j + 1]
                            b += p[j + 2]
                            n += 1
                    if n:
                        new.append((y * w + x, r / n, g / n, b / n))
            if not new:
                break
            for i, r, g, b in new:
                j = i * 4
                p[j], p[j + 1], p[j + 2] = r, g, b
                known[i] = True

    def padded_wrap(self, pad):
        """The picture with `pad` rows added above and below, taken from the opposite edge, so
        that tiles laid one period apart overlap by matching rows instead of leaving a seam."""
        q = Picture(self.w, self.h + 2 * pad)
        row = self.w * 4
        for y in range(q.h):
            src = (y - pad) % self.h
            q.px[y * row:(y + 1) * row] = self.px[src * row:(src + 1) * row]
        return q

    def rgba_bytes(self):
        out = bytearray(self.w * self.h * 4)
        for i, v in enumerate(self.px):
            v = 0.0 if v < 0 else 1.0 if v > 1 else v
            out[i] = int(v * 255.0 + 0.5)
        # Fully transparent pixels keep their bled colour but are written with alpha 0.
        return bytes(out)


def write_png(path, w, h, rgba):
    """Writes 8-bit RGBA; each row takes the filter with the smallest sum of magnitudes."""
    stride = w * 4
    raw = bytearray()
    prev = bytes(stride)
    for y in range(h):
        row = rgba[y * stride:(y + 1) * stride]
        candidates = []
        # 0: none, 1: sub, 2: up, 4: Paeth.
        candidates.append((0, row))
        sub = bytearray(stride)
        up = bytearray(stride)
        paeth = bytearray(stride)
        for i in range(stride):
            a = row[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            sub[i] = (row[i] - a) & 0xFF
            up[i] = (row[i] - b) & 0xFF
            pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
            pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
            paeth[i] = (row[i] - pred) & 0xFF
        candidates += [(1, sub), (2, up), (4, paeth)]

        def cost(data):
            return sum(v if v < 128 else 256 - v for v in data)
        kind, data = min(candidates, key=lambda kd: cost(kd[1]))
        raw.append(kind)
        raw += data
        prev = row

    def chunk(tag, body):
        return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def read_png_header(path):
    with open(path, "rb") as f:
        head = f.read(33)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    w, h, depth, colour = struct.unpack(">IIBB", head[16:26])
    return w, h, depth, colour


# ---------------------------------------------------------------------------------------------
# The chicken. Drawn as it clings to the right wall: back and feet to the right, looking left
# across the shaft. The left wall shows it mirrored.
# ---------------------------------------------------------------------------------------------

CREAM = hexc("FFF7E3")
CREAM_SHADE = hexc("F1D9AE")
COMB = hexc("E8343B")
COMB_DARK = hexc("B81F2E")
BEAK = hexc("FFB21F")
BEAK_DARK = hexc("E2851A")
EYE = hexc("2A1A12")
CHEEK = hexc("FF8A8A", 0.55)


def body_paint(cx, cy, r):
    def paint(x, y):
        t = ((x - cx) * 0.35 + (y - cy)) / (2.0 * r) + 0.5
        return mix(hexc("FFFFFF"), CREAM_SHADE, t * t)
    return paint


def draw_chicken(flying):
    S = 144
    p = Picture(S, S)
    cx, cy, r = 74.0, 80.0, 42.0

    # Tail feathers (behind), up and to the right.
    tail = union(ellipse(112, 56, 9, 20, 28), ellipse(121, 66, 8, 17, 52), ellipse(104, 50, 8, 16, 8))
    p.sticker(tail, lambda x, y: mix(CREAM, CREAM_SHADE, (y - 36) / 44.0))

    # Back wing when flying (behind the body).
    if flying:
        back_wing = ellipse(98, 44, 13, 30, 38)
        p.sticker(back_wing, lambda x, y: mix(CREAM_SHADE, hexc("E3C18D"), (y - 16) / 56.0))

    # Feet: pressed to the wall when clinging, tucked back in flight.
    if flying:
        legs = [((86, 116), (104, 126)), ((76, 118), (92, 130))]
    else:
        legs = [((92, 114), (124, 118)), ((84, 118), (118, 128))]
    for (ax, ay), (bx, by) in legs:
        leg = capsule(ax, ay, bx, by, 3.2)
        p.sticker(leg, BEAK_DARK, width=2.0)
        for ang in (-35, 0, 35):
            a = math.radians(ang) + math.atan2(by - ay, bx - ax)
            toe = capsule(bx, by, bx + 8 * math.cos(a), by + 8 * math.sin(a), 2.4)
            p.sticker(toe, BEAK_DARK, width=2.0)

    # Comb on top.
    comb = union(circle(58, 40, 10), circle(70, 33, 11), circle(83, 38, 9.5))
    p.sticker(comb, lambda x, y: mix(COMB, COMB_DARK, (y - 24) / 26.0))

    # The round body with its head.
    body = circle(cx, cy, r)
    p.sticker(body, body_paint(cx, cy, r), width=3.5)
    # Belly shade on the lower right, toward the wall.
    shade = subtract(body, circle(cx - 8, cy - 8, r))
    p.fill(shade, with_alpha(CREAM_SHADE, 0.9))
    # A soft highlight on the upper left.
    p.fill(ellipse(cx - 16, cy - 20, 14, 9, -30), with_alpha(WHITE, 0.8))

    # Wattle under the beak.
    wattle = ellipse(40, 96, 6, 9, 10)
    p.sticker(wattle, COMB, width=2.5)

    # Beak, pointing left; open a little in flight.
    if flying:
        upper = polygon([(44, 74), (14, 80), (44, 86)])
        lower = polygon([(44, 86), (22, 92), (44, 94)])
        p.sticker(lower, BEAK_DARK, width=2.5)
        p.sticker(upper, BEAK, width=2.5)
    else:
        beak = polygon([(44, 74), (16, 84), (44, 93)])
        p.sticker(beak, lambda x, y: mix(BEAK, BEAK_DARK, (y - 74) / 19.0), width=2.5)
        p.fill(capsule(22, 84, 42, 84, 0.9), with_alpha(BEAK_DARK, 0.9))

    # Eye: round and cheerful; wide open with a brow in flight.
    if flying:
        p.fill(circle(56, 66, 10), OUTLINE)
        p.fill(circle(56, 66, 8), WHITE)
        p.fill(circle(53, 66, 5), EYE)
        p.fill(circle(51, 64, 1.8), WHITE)
        p.fill(capsule(46, 51, 64, 55, 2.2), OUTLINE)
    else:
        p.fill(circle(55, 68, 6.5), EYE)
        p.fill(circle(53, 65.5, 2.2), WHITE)
        p.fill(circle(57.5, 70.5, 1.0), WHITE)
    # Cheek.
    p.fill(ellipse(62, 86, 7, 4.5), CHEEK)

    # Front wing.
    if flying:
        wing = ellipse(96, 58, 14, 30, 48)
        p.sticker(wing, lambda x, y: mix(WHITE, CREAM_SHADE, (y - 30) / 50.0))
        for k in range(3):
            p.fill(capsule(88 + 7 * k, 70 - 5 * k, 104 + 6 * k, 44 - 4 * k, 0.9), with_alpha(hexc("D9B783"), 0.9))
    else:
        wing = ellipse(90, 90, 20, 13, -18)
        p.sticker(wing, lambda x, y: mix(WHITE, CREAM_SHADE, (y - 78) / 26.0))
        for k in range(3):
            p.fill(capsule(80 + 8 * k, 93 + 2 * k, 98 + 6 * k, 88 + 3 * k, 0.9), with_alpha(hexc("D9B783"), 0.9))
    p.bleed()
    return p


def draw_bubble():
    S = 160
    p = Picture(S, S)
    c, r = 80.0, 74.0
    ball = circle(c, c, r)

    def paint(x, y):
        d = math.hypot(x - c, y - c) / r
        a = 0.10 + 0.55 * (d ** 6)
        return (0.62, 0.90, 1.0, min(a, 0.75))
    p.fill(ball, paint)
    p.fill(ring(circle(c, c, r - 1.5), 3.0), (0.45, 0.80, 0.98, 0.85))
    # Highlights.
    arc = intersect(ring(circle(c, c, r - 14), 8.0), circle(c - 40, c - 44, 46))
    p.fill(arc, (1.0, 1.0, 1.0, 0.75))
    p.fill(circle(c + 42, c + 40, 6), (1.0, 1.0, 1.0, 0.6))
    p.fill(circle(c - 30, c - 52, 4), (1.0, 1.0, 1.0, 0.9))
    p.bleed()
    return p


def draw_feather(curl):
    W, H = 52, 26
    p = Picture(W, H)
    vane = ellipse(28, 13 + curl, 20, 8, -8 + curl * 3)
    p.sticker(vane, lambda x, y: mix(WHITE, hexc("EFE4CF"), (y - 4) / 18.0), outline=hexc("8C6A4A"), width=1.6)
    p.fill(capsule(5, 16 + curl, 44, 11, 0.9), hexc("C9A77E"))
    for k in range(4):
        x = 16 + 7 * k
        p.fill(capsule(x, 12, x + 5, 6, 0.7), with_alpha(hexc("D8C4A5"), 0.9))
    p.bleed()
    return p


# ---------------------------------------------------------------------------------------------
# Scenery.
# ---------------------------------------------------------------------------------------------

STEEL = hexc("6F95C6")
STEEL_LIGHT = hexc("A9CBEF")
STEEL_DARK = hexc("4A6690")


def draw_wall():
    """A steel strip 0.56 x 1.4 units (56 x 140 px a period, 2 rows of overlap above and below),
    tiling vertically. Its left edge is the screen's edge; the right edge is the face the chicken
    clings to."""
    W, H = 56, 140
    p = Picture(W, H)
    p.fill(rbox(W / 2, H / 2, W / 2, H / 2 + 4), lambda x, y: mix(STEEL_DARK, STEEL, x / W), wrap_y=True)
    # The face: a bright rim.
    p.fill(rbox(W - 5, H / 2, 5, H / 2 + 4), lambda x, y: mix(STEEL_LIGHT, hexc("C9DDF2"), (x - W + 10) / 10.0), wrap_y=True)
    p.fill(rbox(W - 1, H / 2, 1, H / 2 + 4), hexc("2B3B54"), wrap_y=True)
    # Panel seams and rivets, two panels per tile.
    for k in range(2):
        y = k * 70.0
        p.fill(rbox(W / 2 - 4, y, W / 2 - 4, 1.5), hexc("2F4463"), wrap_y=True)
        p.fill(rbox(W / 2 - 4, y + 2.5, W / 2 - 4, 1.0), with_alpha(STEEL_LIGHT, 0.6), wrap_y=True)
        for rx in (12.0, 34.0):
            ry = y + 35.0
            p.fill(circle(rx, ry, 4.2), hexc("2F4463"), wrap_y=True)
            p.fill(circle(rx - 0.6, ry - 0.6, 3.2), hexc("B9D0EA"), wrap_y=True)
    p.bleed()
    return p.padded_wrap(2)


def gear_shape(c, r_out, r_in, teeth, phase=0.0):
    pts = []
    steps = teeth * 4
    for i in range(steps):
        a = phase + 2 * math.pi * i / steps
        rr = r_out if i % 4 in (1, 2) else r_in
        pts.append((c + rr * math.cos(a), c + rr * math.sin(a)))
    return polygon(pts)


def draw_gear():
    S = 96
    p = Picture(S, S)
    c = S / 2
    g = gear_shape(c, 44, 35, 10)
    p.sticker(g, lambda x, y: mix(hexc("FFC83D"), hexc("F08A1C"), (x + y) / (2 * S)), width=2.5)
    p.fill(ring(circle(c, c, 24), 4), with_alpha(hexc("C96A12"), 0.9))
    for k in range(5):
        a = 2 * math.pi * k / 5 + 0.3
        p.fill(circle(c + 15 * math.cos(a), c + 15 * math.sin(a), 4.5), hexc("D9761A"))
    p.fill(circle(c, c, 9), OUTLINE)
    p.fill(circle(c, c, 6), hexc("6B4A2B"))
    p.fill(circle(c - 11, c - 16, 5), with_alpha(WHITE, 0.55))
    p.bleed()
    return p


SKY_TOP = hexc("8ED8F8")
SKY_LOW = hexc("BDEBFF")


def draw_background():
    """9 x 12.8 units at 40 px a unit (360 x 512 a period), with 2 rows of overlap above and
    below: a sky that tiles vertically, with clouds."""
    W, H = 360, 512
    p = Picture(W, H)
    p.fill(rbox(W / 2, H / 2, W / 2 + 2, H / 2 + 2), lambda x, y: mix(SKY_LOW, SKY_TOP, 0.5 + 0.5 * math.cos(2 * math.pi * y / H)))
    # Faint upright bands of light (upright, so that they tile).
    for k in range(4):
        x = 45 + 90 * k
        p.fill(rbox(x, H / 2, 16, H / 2 + 4), (1, 1, 1, 0.08))
    rng = random.Random(7)
    clouds = [(60, 60, 1.0), (280, 150, 0.8), (140, 270, 1.15), (320, 360, 0.9), (40, 430, 0.75), (210, 480, 0.7)]
    for cx, cy, s in clouds:
        puffs = []
        n = 5
        for i in range(n):
            px = cx + (i - (n - 1) / 2) * 16 * s
            py = cy - (8 if i in (1, 3) else 14 if i == 2 else 0) * s
            puffs.append(circle(px, py, (14 + rng.random() * 6) * s))
        puffs.append(rbox(cx, cy + 6 * s, 40 * s, 9 * s, 9 * s))
        cloud = union(*puffs)
        p.fill(grow(cloud, 2.0), (0.72, 0.88, 0.97, 0.6), wrap_y=True)
        p.fill(cloud, lambda x, y, cy=cy, s=s: mix(WHITE, hexc("E3F4FF"), (y - cy + 20 * s) / (34 * s)), wrap_y=True)
    p.bleed()
    return p.padded_wrap(2)


def draw_bg_chickens():
    """9 x 3.5 units (360 x 140): three pale chickens on a hay bale, seen far behind the shaft.
    Asymmetric, so its mirroring at every step shows."""
    W, H = 360, 140
    p = Picture(W, H)
    fade = 0.55

    def pale(c):
        return mix(c, SKY_LOW, fade)
    # Hay bales.
    for cx, cy, hw in ((120, 114, 70), (250, 120, 56)):
        bale = rbox(cx, cy, hw, 18, 10)
        p.sticker(bale, pale(hexc("F2C14E")), outline=pale(hexc("B7812A")), width=2.5)
        for k in range(-2, 3):
            p.fill(capsule(cx + k * hw / 3, cy - 12, cx + k * hw / 3 + 6, cy + 12, 1.2), pale(hexc("D39A35")))
    # Chickens: (x, y, size, facing) where facing -1 looks left.
    for cx, cy, s, face in ((86, 78, 1.0, 1), (150, 82, 0.8, -1), (262, 88, 0.9, 1)):
        r = 20 * s
        tail = ellipse(cx - face * 18 * s, cy - 10 * s, 6 * s, 12 * s, -face * 30)
        p.sticker(tail, pale(CREAM), outline=pale(OUTLINE), width=2.0)
        p.sticker(union(circle(cx + face * 4 * s, cy - 22 * s, 6 * s), circle(cx + face * 11 * s, cy - 20 * s, 5 * s)),
                  pale(COMB), outline=pale(OUTLINE), width=2.0)
        p.sticker(circle(cx, cy, r), pale(CREAM), outline=pale(OUTLINE), width=2.0)
        p.sticker(polygon([(cx + face * 16 * s, cy - 6 * s), (cx + face * 30 * s, cy - 1 * s), (cx + face * 16 * s, cy + 4 * s)]),
                  pale(BEAK), outline=pale(OUTLINE), width=1.5)
        p.fill(circle(cx + face * 9 * s, cy - 6 * s, 2.6 * s), pale(EYE))
        p.fill(ellipse(cx - face * 4 * s, cy + 5 * s, 9 * s, 6 * s), pale(CREAM_SHADE))
    # A little sun-bird in the sky, off to one side.
    p.fill(circle(326, 34, 14), with_alpha(hexc("FFE27A"), 0.7))
    p.bleed()
    return p


# ---------------------------------------------------------------------------------------------
# Hazards and pickup.
# ---------------------------------------------------------------------------------------------

def draw_emitter():
    """The hazard's base, 0.64 x 1.6 units (64 x 160): two striped clamps on the wall, each with an
    electrode. Drawn for the left wall: local +x points into the shaft."""
    W, H = 64, 160
    p = Picture(W, H)
    for ey in (15, H - 15):
        plate = rbox(22, ey, 20, 12, 4)
        p.sticker(plate, hexc("FFD23F"), width=2.5)
        stripes = intersect(union(*[polygon([(2 + 12 * k, ey - 13), (9 + 12 * k, ey - 13), (1 + 12 * k, ey + 13), (-6 + 12 * k, ey + 13)])
                                    for k in range(5)]), plate)
        p.fill(stripes, hexc("2F2A2A"))
        p.sticker(circle(46, ey, 9), lambda x, y, ey=ey: mix(hexc("F2F7FF"), hexc("7C8FB0"), (y - ey + 9) / 18.0), width=2.5)
        p.fill(circle(44, ey - 3, 3), WHITE)
    p.bleed()
    return p


def draw_spark(seed):
    """One frame of the arc between the two electrodes (64 x 160)."""
    W, H = 64, 160
    p = Picture(W, H)
    rng = random.Random(seed)
    pts = [(46.0, 20.0)]
    n = 9
    for i in range(1, n):
        y = 20.0 + (H - 40.0) * i / n
        pts.append((44.0 + rng.uniform(-12, 12), y))
    pts.append((46.0, H - 20.0))

    def bolt(width):
        return union(*[capsule(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], width) for i in range(len(pts) - 1)])
    p.fill(bolt(15), (0.35, 0.80, 1.0, 0.22))
    p.fill(bolt(9), (0.40, 0.85, 1.0, 0.45))
    p.fill(bolt(5), (0.55, 0.93, 1.0, 0.95))
    p.fill(bolt(2.4), (1.0, 1.0, 0.85, 1.0))
    # Side branches.
    for i in (2, 4, 6, 7):
        x, y = pts[i]
        bx, by = x + rng.uniform(9, 17) * rng.choice((-1, 1)), y + rng.uniform(-12, 12)
        bx = min(max(bx, 6.0), W - 6.0)
        p.fill(capsule(x, y, bx, by, 3.4), (0.55, 0.92, 1.0, 0.85))
        p.fill(capsule(x, y, bx, by, 1.4), (1.0, 1.0, 0.9, 1.0))
    p.bleed()
    return p


def draw_roll(frame, frames):
    """The roller, 9 x 1.4 units at 40 px a unit (360 x 56): a striped drum with spikes along its
    top. `frame` of `frames` shifts the stripes so that the frames in turn roll it."""
    W, H = 360, 56
    p = Picture(W, H)
    top, bottom = 14.0, 54.0
    drum = rbox(W / 2, (top + bottom) / 2, W / 2 - 2, (bottom - top) / 2, 8)
    # Spikes behind the drum's upper edge.
    for k in range(24):
        x = 7.5 + 15 * k + (frame / frames) * 15
        x = x % (W - 4) + 2
        sp = polygon([(x - 6, top + 6), (x, 1.5), (x + 6, top + 6)])
        p.sticker(sp, lambda xx, yy: mix(hexc("F4F7FB"), hexc("9AA8BC"), yy / (top + 6)), width=2.0)
    p.fill(grow(drum, 2.5), OUTLINE)

    def paint(x, y):
        v = (y - top) / (bottom - top)
        shade = 0.55 + 0.45 * math.sin(math.pi * min(max(v, 0.0), 1.0) * 0.95 + 0.1)
        phase = (x + (y - top) * 0.9 - (frame / frames) * 40.0) % 40.0
        base = hexc("E84A5F") if phase < 20 else hexc("FFD45C")
        c = mix(hexc("3A1D2A"), base, shade)
        return c
    p.fill(drum, paint)
    p.fill(rbox(W / 2, top + 8, W / 2 - 12, 2.5, 2.5), with_alpha(WHITE, 0.45))
    # End caps.
    for ex in (9.0, W - 9.0):
        p.sticker(rbox(ex, (top + bottom) / 2, 7, (bottom - top) / 2 + 2, 4),
                  lambda x, y: mix(hexc("C5D0DE"), hexc("6D7C92"), (y - top) / (bottom - top)), width=2.0)
    p.bleed()
    return p


def draw_corn():
    """The corn cob with its husk, 80 x 112 (0.73 x 1.02 units at 110 px a unit)."""
    W, H = 80, 112
    p = Picture(W, H)
    cob = ellipse(40, 46, 19, 38)
    p.sticker(cob, hexc("F6B81C"), width=3.0)
    # Kernels.
    for row in range(11):
        y = 14 + row * 6.5
        for col in range(-2, 3):
            x = 40 + col * 7.2 + (3.6 if row % 2 else 0)
            k = ellipse(x, y, 3.4, 3.0)
            if cob(x, y) < -2.5:
                p.fill(intersect(k, cob), lambda xx, yy, x=x, y=y: mix(hexc("FFF08A"), hexc("F2A40F"), (math.hypot(xx - x + 1, yy - y + 1)) / 4.5))
    p.fill(ellipse(32, 30, 4, 12, 10), with_alpha(WHITE, 0.5))
    # Husk leaves from the bottom.
    husk_l = polygon([(40, 104), (14, 84), (10, 44), (22, 62), (34, 82)])
    husk_r = polygon([(40, 104), (66, 84), (70, 40), (58, 62), (46, 82)])
    husk_m = polygon([(40, 108), (30, 92), (40, 70), (50, 92)])
    for h in (husk_l, husk_r, husk_m):
        p.sticker(h, lambda x, y: mix(hexc("8EDB4F"), hexc("3E9A34"), (y - 40) / 68.0), width=2.5)
    p.fill(capsule(22, 66, 36, 96, 1.0), with_alpha(hexc("C8F59A"), 0.8))
    p.fill(capsule(58, 66, 45, 96, 1.0), with_alpha(hexc("C8F59A"), 0.8))
    p.bleed()
    return p


def draw_glow():
    S = 96
    p = Picture(S, S)
    c = S / 2

    def paint(x, y):
        d = math.hypot(x - c, y - c) / (c - 1)
        return (1.0, 0.95, 0.55, max(0.0, 1.0 - d) ** 2 * 0.8)
    p.fill(circle(c, c, c - 1), paint)
    for k in range(8):
        a = 2 * math.pi * k / 8
        p.fill(capsule(c + 14 * math.cos(a), c + 14 * math.sin(a), c + 40 * math.cos(a), c + 40 * math.sin(a), 2.2),
               (1.0, 1.0, 0.8, 0.35))
    p.bleed()
    return p


def draw_poof():
    """A soft puff shown where the chicken meets its end (96 x 96)."""
    S = 96
    p = Picture(S, S)
    c = S / 2
    puffs = union(*[circle(c + 22 * math.cos(2 * math.pi * k / 7), c + 22 * math.sin(2 * math.pi * k / 7), 16) for k in range(7)],
                  circle(c, c, 24))
    p.fill(grow(puffs, 2.0), (0.8, 0.75, 0.7, 0.7))
    p.fill(puffs, lambda x, y: mix(WHITE, hexc("E8E0D6"), (y - 8) / 80.0))
    for k in range(5):
        a = 2 * math.pi * k / 5 - 0.4
        x, y = c + 38 * math.cos(a), c + 38 * math.sin(a)
        star = polygon([(x + 7 * math.cos(t * math.pi / 4) * (1 if t % 2 == 0 else 0.35),
                         y + 7 * math.sin(t * math.pi / 4) * (1 if t % 2 == 0 else 0.35)) for t in range(8)])
        p.fill(star, hexc("FFE066"))
    p.bleed()
    return p


# ---------------------------------------------------------------------------------------------
# Catalogue: file name (under the output folder, without ".png") -> builder.
# ---------------------------------------------------------------------------------------------

CATALOGUE = {
    "Chicken/Idle": lambda: draw_chicken(False),
    "Chicken/Fly": lambda: draw_chicken(True),
    "Chicken/Bubble": draw_bubble,
    "Chicken/Feather0": lambda: draw_feather(0),
    "Chicken/Feather1": lambda: draw_feather(2),
    "Chicken/Poof": draw_poof,
    "Level/Wall": draw_wall,
    "Level/Gear": draw_gear,
    "Level/Background": draw_background,
    "Level/BGChickens": draw_bg_chickens,
    "Level/Emitter": draw_emitter,
    "Level/Spark0": lambda: draw_spark(11),
    "Level/Spark1": lambda: draw_spark(23),
    "Level/Roll0": lambda: draw_roll(0, 4),
    "Level/Roll1": lambda: draw_roll(1, 4),
    "Level/Roll2": lambda: draw_roll(2, 4),
    "Level/Roll3": lambda: draw_roll(3, 4),
    "Level/Corn": draw_corn,
    "Level/Glow": draw_glow,
}


def check(out):
    """Every catalogued file exists as 8-bit RGBA; the folder stays under the size limit."""
    ok = True
    total = 0
    for root, _, files in os.walk(out):
        for f in files:
            total += os.path.getsize(os.path.join(root, f))
    for name in CATALOGUE:
        path = os.path.join(out, name + ".png")
        if not os.path.exists(path):
            print("missing: " + path)
            ok = False
            continue
        head = read_png_header(path)
        if head is None or head[2] != 8 or head[3] != 6:
            print("not 8-bit RGBA: " + path)
            ok = False
            continue
        print("%-20s %4d x %-4d %7d bytes" % (name, head[0], head[1], os.path.getsize(path)))
    print("total %d bytes (limit %d)" % (total, SIZE_LIMIT))
    if total > SIZE_LIMIT:
        print("the sprites folder is over its size limit")
        ok = False
    return ok


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=DEFAULT_OUT, help="output folder (default: assets/resources/Sprites)")
    ap.add_argument("--only", nargs="*", help="draw only these catalogue names")
    ap.add_argument("--check", action="store_true", help="only check the files already written")
    args = ap.parse_args(argv)
    if not args.check:
        names = args.only or list(CATALOGUE)
        for name in names:
            if name not in CATALOGUE:
                print("unknown sprite: " + name)
                return 2
            pic = CATALOGUE[name]()
            path = os.path.join(args.out, name + ".png")
            os.makedirs(os.path.dirname(path), exist_ok=True)
            write_png(path, pic.w, pic.h, pic.rgba_bytes())
    return 0 if check(args.out) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
