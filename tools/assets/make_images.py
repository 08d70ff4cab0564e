#!/usr/bin/env python3
"""Draws every bitmap and icon of the gadget and writes them under res/.

Usage: make_images.py RES_DIR [--contact SHEET.png] [--preview DIR]

Shapes, gradients and the pixel work are done here (a small anti-aliased
rasteriser, standard library only); ImageMagick renders the text labels
(IPA P Gothic for Japanese, DejaVu Sans for Latin). Bitmaps are written as
24-bit bottom-up BMP without colour-space data, icons as 32-bit .ico with an
AND mask. Nothing depends on the clock or on randomness, so a rerun gives
byte-identical files.

Skins: pure white (255, 255, 255) is the window-region key. Everything outside
the rounded outline is exactly white and the face holds no pure white pixel
(white text and highlights use #FEFEFE). The outline is binary, with a dark
outer ring and a lighter inner ring, so no light fringe appears at the edge.

Buttons are opaque child windows, so each frame is drawn over a copy of the
skin pixels that lie under the button; they blend into the face seamlessly.
Button frames are stacked vertically (frame k starts at y = k x frame height).
"""
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile

CONVERT = "/usr/bin/convert"  # /usr/local/bin/convert may be a stand-in
IPA_P_GOTHIC = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"
DEJAVU_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
PACKAGES = ["imagemagick", "fonts-ipafont-gothic", "fonts-dejavu-core"]

ENV = dict(os.environ, MAGICK_THREAD_LIMIT="1", LC_ALL="C.UTF-8")
WORK = None  # temporary folder, set in main()


# ---------------------------------------------------------------------------
# Tools

def ensure_packages():
    installer = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                             "ensure-packages.sh")
    subprocess.run([installer] + PACKAGES, check=True)


def magick(args, capture=False):
    result = subprocess.run([CONVERT] + args, check=True, env=ENV,
                            stdout=subprocess.PIPE if capture else None)
    return result.stdout if capture else None


def hexc(value, alpha=1.0):
    value = value.lstrip("#")
    return (int(value[0:2], 16), int(value[2:4], 16), int(value[4:6], 16), alpha)


def mix(c1, c2, t):
    return tuple(c1[i] + (c2[i] - c1[i]) * t for i in range(4))


def vgrad(top, bottom, y0, y1):
    """Paint function: vertical gradient from y0 (top colour) to y1."""
    span = max(1e-6, y1 - y0)

    def paint(x, y):
        return mix(top, bottom, min(1.0, max(0.0, (y - y0) / span)))
    return paint


def hgrad(left, right, x0, x1):
    span = max(1e-6, x1 - x0)

    def paint(x, y):
        return mix(left, right, min(1.0, max(0.0, (x - x0) / span)))
    return paint


# ---------------------------------------------------------------------------
# Shapes. Coordinates are in pixels; pixel (i, j) covers [i, i+1) x [j, j+1).

SUB = 6  # subsamples per axis on edge pixels


class Shape:
    def bbox(self):
        raise NotImplementedError

    def contains(self, x, y):
        raise NotImplementedError

    def quick(self, px, py):
        return None

    def coverage(self, px, py):
        c = self.quick(px, py)
        if c is not None:
            return c
        hits = 0
        for i in range(SUB):
            y = py + (i + 0.5) / SUB
            for j in range(SUB):
                if self.contains(px + (j + 0.5) / SUB, y):
                    hits += 1
        return hits / (SUB * SUB)


class Rect(Shape):
    def __init__(self, x0, y0, x1, y1):
        self.x0, self.y0, self.x1, self.y1 = x0, y0, x1, y1

    def bbox(self):
        return self.x0, self.y0, self.x1, self.y1

    def contains(self, x, y):
        return self.x0 <= x < self.x1 and self.y0 <= y < self.y1

    def coverage(self, px, py):
        w = min(px + 1, self.x1) - max(px, self.x0)
        h = min(py + 1, self.y1) - max(py, self.y0)
        return w * h if w > 0 and h > 0 else 0.0

    def quick(self, px, py):
        cov = self.coverage(px, py)
        return cov if cov in (0.0, 1.0) else None


class Circle(Shape):
    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r = cx, cy, r

    def bbox(self):
        return self.cx - self.r, self.cy - self.r, self.cx + self.r, self.cy + self.r

    def contains(self, x, y):
        return (x - self.cx) ** 2 + (y - self.cy) ** 2 <= self.r * self.r

    def quick(self, px, py):
        d = math.hypot(px + 0.5 - self.cx, py + 0.5 - self.cy)
        if d <= self.r - 0.71:
            return 1.0
        if d >= self.r + 0.71:
            return 0.0
        return None


class Ellipse(Shape):
    def __init__(self, cx, cy, a, b, angle_deg):
        self.cx, self.cy, self.a, self.b = cx, cy, a, b
        t = math.radians(angle_deg)
        self.c, self.s = math.cos(t), math.sin(t)

    def bbox(self):
        r = max(self.a, self.b)
        return self.cx - r, self.cy - r, self.cx + r, self.cy + r

    def contains(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        u = dx * self.c + dy * self.s
        v = -dx * self.s + dy * self.c
        return (u / self.a) ** 2 + (v / self.b) ** 2 <= 1.0


class RoundRect(Shape):
    def __init__(self, x0, y0, x1, y1, r):
        self.x0, self.y0, self.x1, self.y1 = x0, y0, x1, y1
        self.r = max(0.0, min(r, (x1 - x0) / 2, (y1 - y0) / 2))

    def bbox(self):
        return self.x0, self.y0, self.x1, self.y1

    def contains(self, x, y):
        if not (self.x0 <= x < self.x1 and self.y0 <= y < self.y1):
            return False
        r = self.r
        cx = min(max(x, self.x0 + r), self.x1 - r)
        cy = min(max(y, self.y0 + r), self.y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r

    def quick(self, px, py):
        r = self.r
        if px + 1 <= self.x0 or px >= self.x1 or py + 1 <= self.y0 or py >= self.y1:
            return 0.0
        inside_x = px >= self.x0 + r and px + 1 <= self.x1 - r
        inside_y = py >= self.y0 + r and py + 1 <= self.y1 - r
        if (inside_x and self.y0 <= py and py + 1 <= self.y1) or \
           (inside_y and self.x0 <= px and px + 1 <= self.x1):
            return 1.0
        if inside_x or inside_y:  # straight edge crossing the pixel
            return Rect(self.x0, self.y0, self.x1, self.y1).coverage(px, py)
        return None


class Poly(Shape):
    def __init__(self, points):
        self.p = points

    def bbox(self):
        xs = [p[0] for p in self.p]
        ys = [p[1] for p in self.p]
        return min(xs), min(ys), max(xs), max(ys)

    def quick(self, px, py):
        x0, y0, x1, y1 = self.bbox()
        if px + 1 <= x0 or px >= x1 or py + 1 <= y0 or py >= y1:
            return 0.0
        return None

    def contains(self, x, y):
        inside = False
        n = len(self.p)
        for i in range(n):
            x1, y1 = self.p[i]
            x2, y2 = self.p[(i + 1) % n]
            if (y1 > y) != (y2 > y):
                if x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                    inside = not inside
        return inside


class Capsule(Shape):
    """A segment with a width and round ends."""

    def __init__(self, p0, p1, width):
        self.p0, self.p1, self.h = p0, p1, width / 2

    def bbox(self):
        return (min(self.p0[0], self.p1[0]) - self.h, min(self.p0[1], self.p1[1]) - self.h,
                max(self.p0[0], self.p1[0]) + self.h, max(self.p0[1], self.p1[1]) + self.h)

    def dist(self, x, y):
        (ax, ay), (bx, by) = self.p0, self.p1
        dx, dy = bx - ax, by - ay
        ll = dx * dx + dy * dy
        t = 0.0 if ll == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / ll))
        return math.hypot(x - ax - t * dx, y - ay - t * dy)

    def contains(self, x, y):
        return self.dist(x, y) <= self.h

    def quick(self, px, py):
        d = self.dist(px + 0.5, py + 0.5)
        if d <= self.h - 0.71:
            return 1.0
        if d >= self.h + 0.71:
            return 0.0
        return None


class Band(Shape):
    """An infinite straight band (segment extended), for flag diagonals."""

    def __init__(self, p0, p1, width, offset=0.0):
        (ax, ay), (bx, by) = p0, p1
        length = math.hypot(bx - ax, by - ay)
        self.nx, self.ny = -(by - ay) / length, (bx - ax) / length
        self.c = self.nx * ax + self.ny * ay + offset
        self.h = width / 2

    def bbox(self):
        return -1e4, -1e4, 1e4, 1e4

    def contains(self, x, y):
        return abs(self.nx * x + self.ny * y - self.c) <= self.h

    def quick(self, px, py):
        d = abs(self.nx * (px + 0.5) + self.ny * (py + 0.5) - self.c)
        if d <= self.h - 0.71:
            return 1.0
        if d >= self.h + 0.71:
            return 0.0
        return None


class Union(Shape):
    def __init__(self, *shapes):
        self.s = shapes

    def bbox(self):
        boxes = [s.bbox() for s in self.s]
        return (min(b[0] for b in boxes), min(b[1] for b in boxes),
                max(b[2] for b in boxes), max(b[3] for b in boxes))

    def contains(self, x, y):
        return any(s.contains(x, y) for s in self.s)

    def quick(self, px, py):
        undecided = False
        for s in self.s:
            q = s.quick(px, py)
            if q == 1.0:
                return 1.0
            if q != 0.0:
                undecided = True
        return None if undecided else 0.0


class Inter(Shape):
    def __init__(self, *shapes):
        self.s = shapes

    def bbox(self):
        boxes = [s.bbox() for s in self.s]
        return (max(b[0] for b in boxes), max(b[1] for b in boxes),
                min(b[2] for b in boxes), min(b[3] for b in boxes))

    def contains(self, x, y):
        return all(s.contains(x, y) for s in self.s)

    def quick(self, px, py):
        undecided = False
        for s in self.s:
            q = s.quick(px, py)
            if q == 0.0:
                return 0.0
            if q != 1.0:
                undecided = True
        return None if undecided else 1.0


class Diff(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b

    def bbox(self):
        return self.a.bbox()

    def contains(self, x, y):
        return self.a.contains(x, y) and not self.b.contains(x, y)

    def quick(self, px, py):
        qa = self.a.quick(px, py)
        if qa == 0.0:
            return 0.0
        qb = self.b.quick(px, py)
        if qb == 1.0:
            return 0.0
        if qa == 1.0 and qb == 0.0:
            return 1.0
        return None


def star(cx, cy, outer, inner, points=5, rotation=-90.0):
    pts = []
    for k in range(points * 2):
        r = outer if k % 2 == 0 else inner
        a = math.radians(rotation + k * 180.0 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return Poly(pts)


def polyline(points, width):
    return Union(*[Capsule(points[i], points[i + 1], width) for i in range(len(points) - 1)])


# ---------------------------------------------------------------------------
# Canvas: premultiplied RGBA, colour 0-255, alpha 0-1.

class Canvas:
    def __init__(self, w, h, bg=(0, 0, 0, 0.0)):
        self.w, self.h = w, h
        a = bg[3]
        self.px = [[bg[0] * a, bg[1] * a, bg[2] * a, a] for _ in range(w * h)]

    def paint(self, shape, colour, clip=None):
        x0, y0, x1, y1 = shape.bbox()
        if clip:
            x0, y0 = max(x0, clip[0]), max(y0, clip[1])
            x1, y1 = min(x1, clip[2]), min(y1, clip[3])
        ix0, iy0 = max(0, int(math.floor(x0))), max(0, int(math.floor(y0)))
        ix1, iy1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        fixed = None if callable(colour) else colour
        for py in range(iy0, iy1):
            row = py * self.w
            for px in range(ix0, ix1):
                cov = shape.coverage(px, py)
                if cov <= 0:
                    continue
                c = fixed or colour(px + 0.5, py + 0.5)
                a = c[3] * min(1.0, cov)
                p = self.px[row + px]
                k = 1.0 - a
                p[0] = c[0] * a + p[0] * k
                p[1] = c[1] * a + p[1] * k
                p[2] = c[2] * a + p[2] * k
                p[3] = a + p[3] * k

    def fill(self, colour):
        self.paint(Rect(0, 0, self.w, self.h), colour)

    def put(self, x, y, colour):
        a = colour[3]
        self.px[y * self.w + x] = [colour[0] * a, colour[1] * a, colour[2] * a, a]

    def get(self, x, y):
        p = self.px[y * self.w + x]
        if p[3] <= 0:
            return (0, 0, 0, 0.0)
        return (p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3])

    def blit_rgba(self, data, w, h, dx=0, dy=0):
        """Composites straight-alpha RGBA bytes (w x h) over the canvas."""
        for y in range(h):
            ty = y + dy
            if not 0 <= ty < self.h:
                continue
            for x in range(w):
                tx = x + dx
                if not 0 <= tx < self.w:
                    continue
                i = (y * w + x) * 4
                a = data[i + 3] / 255.0
                if a <= 0:
                    continue
                p = self.px[ty * self.w + tx]
                k = 1.0 - a
                p[0] = data[i] * a + p[0] * k
                p[1] = data[i + 1] * a + p[1] * k
                p[2] = data[i + 2] * a + p[2] * k
                p[3] = a + p[3] * k

    def crop(self, x, y, w, h):
        c = Canvas(w, h)
        for j in range(h):
            for i in range(w):
                c.px[j * w + i] = list(self.px[(y + j) * self.w + x + i])
        return c

    def paste(self, other, dx, dy):
        for j in range(other.h):
            for i in range(other.w):
                self.px[(dy + j) * self.w + dx + i] = list(other.px[j * other.w + i])

    def copy(self):
        return self.crop(0, 0, self.w, self.h)

    def rgb_bytes(self, no_white=True):
        """Opaque RGB; pure white becomes #FEFEFE unless no_white is False."""
        out = bytearray()
        for p in self.px:
            a = p[3]
            r, g, b = (0, 0, 0) if a <= 0 else (p[0] / a, p[1] / a, p[2] / a)
            v = [max(0, min(255, int(round(c)))) for c in (r, g, b)]
            if no_white and v == [255, 255, 255]:
                v = [254, 254, 254]
            out += bytes(v)
        return out

    def rgba_bytes(self):
        out = bytearray()
        for p in self.px:
            a = p[3]
            if a <= 0.002:
                out += b"\0\0\0\0"
                continue
            out += bytes([max(0, min(255, int(round(p[0] / a)))), max(0, min(255, int(round(p[1] / a)))),
                          max(0, min(255, int(round(p[2] / a)))), max(0, min(255, int(round(a * 255))))])
        return out


# ---------------------------------------------------------------------------
# Text through ImageMagick

_text_cache = {}


def text_layer(w, h, text, size, colour, font=IPA_P_GOTHIC, gravity="Center", dx=0, dy=0, weight=0.0):
    """Renders text into a transparent w x h RGBA layer (straight alpha)."""
    key = (w, h, text, size, colour, font, gravity, dx, dy, weight)
    if key in _text_cache:
        return _text_cache[key]
    args = ["-size", f"{w}x{h}", "xc:none", "-font", font, "-pointsize", str(size), "-fill", colour]
    if weight > 0:
        args += ["-stroke", colour, "-strokewidth", str(weight)]
    args += ["-gravity", gravity, "-annotate", f"{dx:+d}{dy:+d}", text, "-depth", "8", "rgba:-"]
    data = magick(args, capture=True)
    assert len(data) == w * h * 4, (text, len(data))
    _text_cache[key] = data
    return data


def draw_text(canvas, x, y, w, h, text, size, colour, **kw):
    layer = text_layer(w, h, text, size, colour, **kw)
    canvas.blit_rgba(layer, w, h, x, y)


# ---------------------------------------------------------------------------
# File writers

def write_bmp(path, canvas, no_white=True):
    w, h = canvas.w, canvas.h
    rgb = canvas.rgb_bytes(no_white)
    row, pad = w * 3, (-(w * 3)) % 4
    data = bytearray()
    for y in range(h - 1, -1, -1):
        line = rgb[y * row:(y + 1) * row]
        bgr = bytearray(row)
        bgr[0::3], bgr[1::3], bgr[2::3] = line[2::3], line[1::3], line[0::3]
        data += bgr + b"\0" * pad
    file_header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(file_header + info + data)


def write_ico(path, canvases):
    """32-bit icon images (BGRA, bottom-up) with their AND masks."""
    images = []
    for c in canvases:
        w, h = c.w, c.h
        rgba = c.rgba_bytes()
        xor = bytearray()
        mask_row = ((w + 31) // 32) * 4
        mask = bytearray()
        for y in range(h - 1, -1, -1):
            bits = bytearray(mask_row)
            for x in range(w):
                i = (y * w + x) * 4
                xor += bytes([rgba[i + 2], rgba[i + 1], rgba[i], rgba[i + 3]])
                if rgba[i + 3] == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bits
        header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        images.append((w, h, header + xor + mask))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for w, h, blob in images:
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    for _, _, blob in images:
        out += blob
    with open(path, "wb") as f:
        f.write(out)


def save_png(path, canvas, opaque=True):
    """Work copy for the contact sheet and the previews."""
    raw, fmt = (canvas.rgb_bytes(no_white=False), "rgb") if opaque else (canvas.rgba_bytes(), "rgba")
    subprocess.run([CONVERT, "-size", f"{canvas.w}x{canvas.h}", "-depth", "8", f"{fmt}:-", "-strip", path],
                   input=bytes(raw), check=True, env=ENV)


def text_width(text, size, font=IPA_P_GOTHIC):
    out = magick(["-font", font, "-pointsize", str(size), f"label:{text}", "-format", "%w", "info:"], capture=True)
    return int(out.decode().strip())


# ---------------------------------------------------------------------------
# Palette

KEY = (255, 255, 255, 1.0)
OUT_RING = hexc("#05070b")
RIM_TOP, RIM_BOTTOM = hexc("#5d6f8c"), hexc("#2a3445")
FACE_TOP, FACE_BOTTOM = hexc("#222a37"), hexc("#12171e")
HEAD_TOP, HEAD_BOTTOM = hexc("#2e3a4e"), hexc("#1e2633")
PANEL = hexc("#1b2129")          # the page background tile has the same base colour
PANEL_EDGE = hexc("#2f3a4b")
CARD_TOP, CARD_BOTTOM, CARD_EDGE = hexc("#242d3a"), hexc("#1d242e"), hexc("#313d4f")
GRID = hexc("#242c38")
GOLD, GOLD_DARK = hexc("#f0b429"), hexc("#b8860b")
TEAL = hexc("#2bb3c0")
KHAKI = hexc("#c8c88d")          # the calendar's text colour
CAPTION = hexc("#a9b1bf")
TEXT = "#dfe6ee"
TEXT_WHITE = "#fefefe"

SKIN_SIZES = {129: (240, 534), 130: (240, 342), 156: (240, 534), 159: (240, 534), 200: (240, 535)}
VIEW_OF_SKIN = {129: 0, 130: 1, 156: 2, 159: 3, 200: 4}
CORNER = 9


def card(c, x0, y0, x1, y1, r=5, top=CARD_TOP, bottom=CARD_BOTTOM, edge=CARD_EDGE):
    c.paint(RoundRect(x0, y0, x1, y1, r), edge)
    c.paint(RoundRect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, r - 1), vgrad(top, bottom, y0, y1))


def frame_lines(c, x0, y0, x1, y1, colour):
    """1-pixel rectangle outline; (x1, y1) exclusive."""
    c.paint(Rect(x0, y0, x1, y0 + 1), colour)
    c.paint(Rect(x0, y1 - 1, x1, y1), colour)
    c.paint(Rect(x0, y0, x0 + 1, y1), colour)
    c.paint(Rect(x1 - 1, y0, x1, y1), colour)


def caption(c, x, y, text, right=232):
    """Section caption drawn into a skin: gold tick, dim text, hairline to the right."""
    c.paint(RoundRect(x, y + 4, x + 3, y + 14, 1), GOLD)
    draw_text(c, x + 7, y, 120, 18, text, 11, "#b7bfcb", gravity="West", weight=0.15)
    tx = x + 7 + text_width(text, 11) + 6
    c.paint(Rect(tx, y + 9, right, y + 10), hexc("#2c3646"))


def chart_watermark(c, x0, y0, x1, y1, alpha=0.07):
    """A faint candlestick chart, used where a view has room to spare."""
    colour = hexc("#9fb6d8", alpha)
    w, h = x1 - x0, y1 - y0
    for k in range(1, 4):
        c.paint(Rect(x0, y0 + h * k // 4, x1, y0 + h * k // 4 + 1), hexc("#9fb6d8", alpha * 0.5))
    levels = [0.62, 0.55, 0.66, 0.48, 0.52, 0.40, 0.45, 0.33, 0.38, 0.26, 0.30, 0.22]
    step = w / (len(levels) + 1)
    pts = []
    for i, lv in enumerate(levels):
        cx = x0 + step * (i + 1)
        cy = y0 + h * lv
        body = h * (0.10 + 0.05 * (i % 3))
        up = i % 4 != 2
        c.paint(Rect(cx - 0.5, cy - body * 0.9, cx + 0.5, cy + body * 0.9), colour)
        c.paint(Rect(cx - 3, cy - body / 2, cx + 3, cy + body / 2),
                hexc("#35c48b" if up else "#e5534b", alpha * 1.6))
        pts.append((cx, cy - body * 0.8))
    c.paint(polyline(pts, 1.6), hexc("#f0b429", alpha * 1.8))


# ---------------------------------------------------------------------------
# Icons drawn as vectors (used for the program icon and the header mark)

def app_mark(size):
    """The program's mark: a navy tile with candles and a rising gold price line."""
    c = Canvas(size, size)
    if size <= 16:
        s = size / 16.0
        c.paint(RoundRect(0, 0, 16 * s, 16 * s, 3.2 * s), hexc("#6b80a3"))
        c.paint(RoundRect(1 * s, 1 * s, 15 * s, 15 * s, 2.4 * s), vgrad(hexc("#2c3d58"), hexc("#121a27"), 0, 16 * s))
        c.paint(Rect(4 * s, 9 * s, 6 * s, 13 * s), hexc("#e5534b"))
        c.paint(Rect(7.5 * s, 7 * s, 9.5 * s, 13 * s), hexc("#35c48b"))
        c.paint(Rect(11 * s, 5 * s, 13 * s, 13 * s), hexc("#35c48b"))
        line = [(2.6 * s, 9.6 * s), (5.6 * s, 6.4 * s), (8.4 * s, 8.0 * s), (12.6 * s, 3.2 * s)]
        c.paint(polyline(line, 3.2 * s), hexc("#0b1019", 0.8))
        c.paint(polyline(line, 1.7 * s), GOLD)
        return c
    s = size / 48.0
    c.paint(RoundRect(1 * s, 1 * s, 47 * s, 47 * s, 9 * s), hexc("#6b80a3"))
    c.paint(RoundRect(2.5 * s, 2.5 * s, 45.5 * s, 45.5 * s, 7.6 * s),
            vgrad(hexc("#2e405d"), hexc("#101722"), 2 * s, 46 * s))
    for gy in (15, 25, 35):
        c.paint(Rect(6 * s, gy * s, 42 * s, gy * s + max(1.0, s * 0.8)), hexc("#8fa6c8", 0.12))
    candles = [(12, 28, 38, 24, 41, "#e5534b"), (21, 24, 36, 20, 39, "#35c48b"),
               (30, 27, 34, 23, 38, "#e5534b"), (38, 15, 32, 11, 36, "#35c48b")]
    for cx, top, bottom, wick_top, wick_bottom, col in candles:
        c.paint(Rect((cx - 0.7) * s, wick_top * s, (cx + 0.7) * s, wick_bottom * s), hexc(col))
        c.paint(RoundRect((cx - 3) * s, top * s, (cx + 3) * s, bottom * s, 0.8 * s), hexc(col))
    line = [(7 * s, 27 * s), (16 * s, 17 * s), (25 * s, 22 * s), (40 * s, 8 * s)]
    c.paint(polyline(line, 7.0 * s), hexc("#0b1019", 0.8))
    c.paint(polyline(line, 3.8 * s), vgrad(hexc("#ffd35a"), hexc("#e09b12"), 8 * s, 27 * s))
    c.paint(Circle(40 * s, 8 * s, 3.6 * s), hexc("#ffd35a"))
    return c


def marker(kind):
    """24 x 24 day-cell markers of the calendar."""
    c = Canvas(24, 24)
    outer, inner = RoundRect(1, 1, 23, 23, 6), RoundRect(2.5, 2.5, 21.5, 21.5, 4.6)
    if kind == "selected":
        c.paint(inner, hexc("#f0b429", 0.14))
        c.paint(Diff(outer, inner), GOLD)
    elif kind == "hover":
        inner = RoundRect(2, 2, 22, 22, 5)
        c.paint(inner, hexc("#9db4da", 0.13))
        c.paint(Diff(outer, inner), hexc("#8196b8", 0.95))
    else:  # pressed and hovered
        inner = RoundRect(2, 2, 22, 22, 5)
        c.paint(inner, hexc("#06090e", 0.55))
        c.paint(Diff(outer, inner), TEAL)
    return c


def video_icon(size):
    s = size / 16.0
    c = Canvas(size, size)
    c.paint(RoundRect(0.5 * s, 2.5 * s, 15.5 * s, 13.5 * s, 3.2 * s), hexc("#7a1410"))
    c.paint(RoundRect(1.2 * s, 3.2 * s, 14.8 * s, 12.8 * s, 2.6 * s), vgrad(hexc("#f0574e"), hexc("#c0261d"), 3 * s, 13 * s))
    c.paint(Poly([(6.2 * s, 5.0 * s), (6.2 * s, 11.0 * s), (11.2 * s, 8.0 * s)]), hexc("#fefefe"))
    return c


# ---------------------------------------------------------------------------
# Skins

def header_logo(c):
    """Product mark and name in the header; the home-page button (134) is cut from here."""
    mark = app_mark(14)
    c.blit_rgba(mark.rgba_bytes(), 14, 14, 7, 17)
    draw_text(c, 25, 15, 100, 18, "ティックラーク", 13, "#d9e0ea", gravity="West", weight=0.2)
    x = 25 + text_width("ティックラーク", 13) + 5
    draw_text(c, x, 16, 60, 16, "Ticklark", 8, "#6f87a8", font=DEJAVU_BOLD, gravity="West", dy=1)


def skin_base(w, h):
    c = Canvas(w, h, FACE_BOTTOM)
    c.paint(Rect(0, 42, w, h), vgrad(FACE_TOP, FACE_BOTTOM, 42, h))
    c.paint(Rect(0, 0, w, 40), vgrad(HEAD_TOP, HEAD_BOTTOM, 0, 40))
    # a faint teal-to-gold sheen along the top of the header
    c.paint(Rect(10, 2, w - 10, 3), hgrad(hexc("#2bb3c0", 0.55), hexc("#f0b429", 0.55), 10, w - 10))
    c.paint(Rect(0, 40, w, 41), hexc("#0c1016"))
    c.paint(Rect(0, 41, w, 42), hexc("#2a3444"))
    # the content panel; its top edge (y = 66) runs under the tab buttons
    # (its left edge continues the left edge of the first tab at x = 4; square top, round bottom)
    c.paint(Union(RoundRect(4, 66, w - 4, h - 3, 6), Rect(4, 66, w - 4, 80)), PANEL_EDGE)
    c.paint(Union(RoundRect(5, 67, w - 5, h - 4, 5), Rect(5, 67, w - 5, 80)), PANEL)
    header_logo(c)
    return c


def title_band(c, y):
    """Band behind the red title of the indicator pane (title drawn at y .. y + 18)."""
    c.paint(Rect(5, y - 2, 235, y + 17), vgrad(hexc("#232b37"), hexc("#1d232d"), y - 2, y + 17))
    c.paint(Rect(5, y + 17, 235, y + 18), PANEL_EDGE)


def calendar_block(c):
    # header: previous arrow, year, month number, month name, next arrow
    card(c, 8, 74, 232, 103, r=6)
    # weekday labels: cells 30 x 16 at (16 + 30k, 105)
    c.paint(Rect(16, 105, 226, 120), hexc("#151a21"))
    c.paint(Rect(16, 105, 46, 120), hexc("#231a20"))
    c.paint(Rect(196, 105, 226, 120), hexc("#1a1d2c"))
    # day grid: 7 x 6 cells of 30 x 24 at (16, 120)
    c.paint(Rect(16, 120, 46, 264), hexc("#1e1f27"))
    c.paint(Rect(196, 120, 226, 264), hexc("#1b1f2b"))
    for r in range(7):
        c.paint(Rect(16, 120 + 24 * r, 227, 121 + 24 * r), GRID)
    for k in range(8):
        c.paint(Rect(16 + 30 * k, 120, 17 + 30 * k, 265), GRID)


def skin_image(rid):
    w, h = SKIN_SIZES[rid]
    c = skin_base(w, h)
    if rid == 129:      # calendar and indicator list
        calendar_block(c)
        title_band(c, 276)
        card(c, 6, 448, 234, 529)
    elif rid == 130:    # indicator list only
        title_band(c, 86)
        card(c, 6, 258, 234, 338)
    elif rid == 156:    # news
        chart_watermark(c, 14, 454, 226, 522, alpha=0.05)
    elif rid == 159:    # notices
        card(c, 8, 77, 232, 100, r=5)
        frame_lines(c, 11, 139, 233, 291, hexc("#323e50"))
        card(c, 8, 320, 232, 526, r=6, top=hexc("#1e252f"), bottom=hexc("#191f27"))
        chart_watermark(c, 18, 338, 222, 470, alpha=0.09)
        mark = app_mark(48)
        ghost = Canvas(48, 48)
        ghost.blit_rgba(mark.rgba_bytes(), 48, 48)
        data = bytearray(ghost.rgba_bytes())
        for i in range(3, len(data), 4):
            data[i] = data[i] * 30 // 255
        c.blit_rgba(data, 48, 48, 36, 474)
        draw_text(c, 90, 478, 140, 40, "ティックラーク", 18, "#2c3646", gravity="West")
    elif rid == 200:    # trade signals
        caption(c, 10, 76, "最新シグナル")
        card(c, 8, 100, 232, 173, r=6, top=hexc("#263042"), bottom=hexc("#1e2633"), edge=hexc("#354259"))
        caption(c, 10, 186, "メッセージ")
        frame_lines(c, 9, 207, 231, 329, hexc("#323e50"))
        caption(c, 10, 338, "シグナル履歴")
        for k in range(0, 6, 2):
            c.paint(Rect(6, 362 + 28 * k, 234, 390 + 28 * k), hexc("#1f262f"))
    return finish_skin(c)


def finish_skin(c):
    """Binary rounded outline: white outside, a dark ring, a lighter ring, no white inside."""
    w, h = c.w, c.h
    r = CORNER

    def inside(x, y):
        if not (0 <= x < w and 0 <= y < h):
            return False
        cx = min(max(x + 0.5, r), w - r)
        cy = min(max(y + 0.5, r), h - r)
        return (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r

    grid = [[inside(x, y) for x in range(w)] for y in range(h)]
    depth = [[0] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            if not grid[y][x]:
                continue
            near = False
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    yy, xx = y + dy, x + dx
                    if not (0 <= yy < h and 0 <= xx < w) or not grid[yy][xx]:
                        near = True
            depth[y][x] = 1 if near else 0
    for y in range(h):
        for x in range(w):
            if grid[y][x] and depth[y][x] == 0:
                if any(0 <= y + dy < h and 0 <= x + dx < w and depth[y + dy][x + dx] == 1
                       for dy in (-1, 0, 1) for dx in (-1, 0, 1)):
                    depth[y][x] = 2
    rim = vgrad(RIM_TOP, RIM_BOTTOM, 0, h)
    for y in range(h):
        for x in range(w):
            if not grid[y][x]:
                c.put(x, y, KEY)
            elif depth[y][x] == 1:
                c.put(x, y, OUT_RING)
            elif depth[y][x] == 2:
                c.put(x, y, rim(x, y))
            else:
                p = c.get(x, y)
                if all(round(v) >= 255 for v in p[:3]):
                    c.put(x, y, (254, 254, 254, 1.0))
    return c


# ---------------------------------------------------------------------------
# Buttons. Frames are stacked vertically: 0 normal, 1 hovered (also pressed with
# the pointer outside), 2 pressed with the pointer inside, 3 (four-frame buttons)
# the selected view tab; for the push buttons that are never selected, frame 3
# is a dimmed, inactive look.

# id: (skin it sits on, x, y, frame width, frame height, frames, kind, label)
BUTTONS = {
    131: (129, 216, 17, 12, 12, 3, "hide", None),
    134: (129, 5, 16, 153, 16, 1, "logo", None),
    135: (129, 4, 44, 55, 23, 4, "tab", "指標"),
    136: (129, 61, 44, 55, 23, 4, "tab", "ニュース"),
    160: (129, 119, 44, 55, 23, 4, "tab", "その他"),
    199: (200, 177, 44, 55, 23, 4, "tab", "シグナル"),   # drawn for (177, 44), right of the other tabs
    141: (129, 42, 87, 14, 9, 3, "left", None),
    140: (129, 188, 87, 14, 9, 3, "right", None),
    154: (129, 220, 275, 12, 14, 3, "up", None),
    155: (130, 220, 87, 12, 14, 3, "down", None),
    179: (159, 187, 294, 45, 19, 4, "push", "次へ>"),
    182: (159, 97, 294, 89, 19, 4, "push", "未読を既読へ"),
    181: (159, 56, 294, 40, 19, 4, "push", "未読"),
    180: (159, 10, 294, 45, 19, 4, "push", "<前へ"),
    186: (156, 187, 424, 45, 19, 4, "push", "次へ>"),
    185: (156, 10, 424, 45, 19, 4, "push", "<前へ"),
}

TAB_STATES = [  # edge, fill top, fill bottom, label colour
    (hexc("#34405a"), hexc("#232c3a"), hexc("#1c232e"), "#8e9bb0"),
    (hexc("#4d5f7d"), hexc("#2f3b4f"), hexc("#252f3e"), "#e6ecf3"),
    (hexc("#3a4760"), hexc("#161c25"), hexc("#1a2029"), "#b9c4d2"),
    (hexc("#44536d"), hexc("#2b3647"), PANEL, TEXT_WHITE),
]

PUSH_STATES = [  # edge, fill top, fill bottom, label colour
    (hexc("#415069"), hexc("#2d3849"), hexc("#222a37"), "#d3dbe5"),
    (TEAL, hexc("#364560"), hexc("#29354a"), TEXT_WHITE),
    (TEAL, hexc("#141a22"), hexc("#1b222c"), "#c3cdd9"),
    (hexc("#2a3340"), hexc("#1e252f"), hexc("#1c222b"), "#5b6676"),
]

SMALL_STATES = [  # edge, fill, glyph
    (hexc("#4a586e"), hexc("#263040"), hexc("#b5c0ce")),
    (hexc("#7086a8"), hexc("#34425a"), hexc("#fefefe")),
    (hexc("#2bb3c0"), hexc("#10151c"), hexc("#d0d8e2")),
]

ARROW_COLOURS = [hexc("#9aa6b8"), GOLD, GOLD_DARK]


def tab_frame(bg, k, label):
    c = bg.copy()
    edge, top, bottom, ink = TAB_STATES[k]
    w, h = c.w, c.h
    clip = (0, 0, w, h)
    c.paint(RoundRect(0, 0, w, h + 8, 5), edge, clip)
    c.paint(RoundRect(1, 1, w - 1, h + 8, 4), vgrad(top, bottom, 1, h), clip)
    if k == 3:
        c.paint(Rect(3, 1, w - 3, 3), hgrad(hexc("#f5c242"), hexc("#e0a21a"), 3, w - 3))
        c.paint(Rect(1, h - 1, w - 1, h), PANEL)
    else:
        c.paint(Rect(0, h - 1, w, h), PANEL_EDGE)
    draw_text(c, 0, 0, w, h, label, 12, ink, gravity="Center", dy=(2 if k == 2 else 1),
              weight=(0.35 if k == 3 else 0.15))
    return c


def push_frame(bg, k, label):
    c = bg.copy()
    edge, top, bottom, ink = PUSH_STATES[k]
    w, h = c.w, c.h
    c.paint(RoundRect(0, 0, w, h, 4), edge)
    c.paint(RoundRect(1, 1, w - 1, h - 1, 3), vgrad(top, bottom, 1, h - 1))
    if k != 2:
        c.paint(Rect(3, 1, w - 3, 2), hexc("#ffffff", 0.07))
    prev_arrow, next_arrow = label.startswith("<"), label.endswith(">")
    text = label.strip("<>")
    size = 11
    tw = text_width(text, size)
    gw = 5 if (prev_arrow or next_arrow) else 0
    total = tw + (gw + 3 if gw else 0)
    x = (w - total) // 2
    dy = 1 if k == 2 else 0
    ink_c = hexc(ink)
    if prev_arrow:
        c.paint(Poly([(x, 9.5 + dy), (x + gw, 6.5 + dy), (x + gw, 12.5 + dy)]), ink_c)
        x += gw + 3
    draw_text(c, x, dy, tw + 2, h, text, size, ink, gravity="West", weight=0.1)
    if next_arrow:
        x += tw + 3
        c.paint(Poly([(x + gw, 9.5 + dy), (x, 6.5 + dy), (x, 12.5 + dy)]), ink_c)
    return c


def small_frame(bg, k, kind):
    c = bg.copy()
    w, h = c.w, c.h
    if kind in ("left", "right"):
        col = ARROW_COLOURS[k]
        s = 1 if k == 2 else 0
        if kind == "left":
            c.paint(Poly([(3 - s, 4.5), (10 - s, 0.6), (10 - s, 8.4)]), col)
        else:
            c.paint(Poly([(11 + s, 4.5), (4 + s, 0.6), (4 + s, 8.4)]), col)
        return c
    edge, fill, glyph = SMALL_STATES[k]
    c.paint(RoundRect(0, 0, w, h, 3), edge)
    c.paint(RoundRect(1, 1, w - 1, h - 1, 2), fill)
    s = 1 if k == 2 else 0
    if kind == "hide":
        c.paint(Rect(3, 5 + s, 9, 7 + s), glyph)
    elif kind == "up":
        c.paint(Poly([(2.5, 9 + s), (9.5, 9 + s), (6, 4.5 + s)]), glyph)
    elif kind == "down":
        c.paint(Poly([(2.5, 5.5 + s), (9.5, 5.5 + s), (6, 10 + s)]), glyph)
    return c


def button_image(rid, skins):
    skin, x, y, w, h, frames, kind, label = BUTTONS[rid]
    bg = skins[skin].crop(x, y, w, h)
    out = Canvas(w, h * frames)
    for k in range(frames):
        if kind == "logo":
            f = bg.copy()
        elif kind == "tab":
            f = tab_frame(bg, k, label)
        elif kind == "push":
            f = push_frame(bg, k, label)
        else:
            f = small_frame(bg, k, kind)
        out.paste(f, 0, k * h)
    return out


# ---------------------------------------------------------------------------
# Indicator list: background tile, alert check box

def list_tile():
    """20 x 20 tile: the page background colour with a sparse dot lattice (period 10)."""
    c = Canvas(20, 20, PANEL)
    for y in range(0, 20, 5):
        for x in range(0, 20, 5):
            c.put(x, y, hexc("#20272f") if (x // 5 + y // 5) % 2 == 0 else hexc("#181d24"))
    return c


def check_box():
    """13 x 26: empty box above, ticked box below."""
    c = Canvas(13, 26, PANEL)
    c.paint(RoundRect(0.5, 0.5, 12.5, 12.5, 2.5), hexc("#6b7a90"))
    c.paint(RoundRect(1.5, 1.5, 11.5, 11.5, 1.6), vgrad(hexc("#0e1218"), hexc("#171d26"), 1, 12))
    c.paint(RoundRect(0.5, 13.5, 12.5, 25.5, 2.5), hexc("#c98f12"))
    c.paint(RoundRect(1.5, 14.5, 11.5, 24.5, 1.6), vgrad(hexc("#ffd25c"), hexc("#e8a61c"), 14, 25))
    c.paint(polyline([(3.3, 19.4), (5.6, 21.8), (9.8, 16.6)], 1.9), hexc("#1b2129"))
    return c


# ---------------------------------------------------------------------------
# Flags, 21 x 15. Stripes sit on whole pixels; curves and diagonals are anti-aliased.

FW, FH = 21, 15
WHITE = hexc("#fefefe")


def union_jack(c, w, h, cross_white, cross_red, diag_white, diag_red):
    """Union flag in the rectangle (0, 0, w, h) of canvas c."""
    c.paint(Rect(0, 0, w, h), hexc("#012169"))
    box = Rect(0, 0, w, h)
    for p0, p1 in (((0, 0), (w, h)), ((0, h), (w, 0))):
        c.paint(Inter(box, Band(p0, p1, diag_white)), WHITE)
    # red diagonals, counterchanged like a pinwheel: at the hoist the broad white is uppermost
    cx, cy = w / 2, h / 2
    quads = [((0, 0), Rect(0, 0, cx, cy)), ((w, 0), Rect(cx, 0, w, cy)),
             ((w, h), Rect(cx, cy, w, h)), ((0, h), Rect(0, cy, cx, h))]
    for corner, quad in quads:
        band = Band(corner, (cx, cy), diag_red, offset=(diag_white - diag_red) / 2 * 0.9)
        c.paint(Inter(quad, band), hexc("#c8102e"))
    c.paint(Rect((w - cross_white) / 2, 0, (w + cross_white) / 2, h), WHITE)
    c.paint(Rect(0, (h - cross_white) / 2, w, (h + cross_white) / 2), WHITE)
    c.paint(Rect((w - cross_red) / 2, 0, (w + cross_red) / 2, h), hexc("#c8102e"))
    c.paint(Rect(0, (h - cross_red) / 2, w, (h + cross_red) / 2), hexc("#c8102e"))


def flag(code):
    c = Canvas(FW, FH, WHITE)
    if code == "ca":
        red = hexc("#d52b1e")
        c.paint(Rect(0, 0, 5, FH), red)
        c.paint(Rect(16, 0, FW, FH), red)
        leaf = [(0, -1.0), (0.18, -0.66), (0.40, -0.78), (0.32, -0.28), (0.64, -0.55), (0.70, -0.38),
                (0.98, -0.44), (0.86, -0.10), (1.0, 0.0), (0.55, 0.34), (0.62, 0.52), (0.08, 0.44),
                (0.10, 0.98), (-0.10, 0.98), (-0.08, 0.44), (-0.62, 0.52), (-0.55, 0.34), (-1.0, 0.0),
                (-0.86, -0.10), (-0.98, -0.44), (-0.70, -0.38), (-0.64, -0.55), (-0.32, -0.28),
                (-0.40, -0.78), (-0.18, -0.66)]
        c.paint(Poly([(10.5 + 4.3 * x, 7.3 + 5.0 * y) for x, y in leaf]), red)
    elif code == "ch":
        c.fill(hexc("#da291c"))
        c.paint(Rect(9, 3, 12, 12), WHITE)
        c.paint(Rect(6, 6, 15, 9), WHITE)
    elif code == "eu":
        c.fill(hexc("#003399"))
        for k in range(12):
            a = math.radians(k * 30)
            c.paint(star(10.5 + 4.7 * math.sin(a), 7.5 - 4.7 * math.cos(a), 1.25, 0.55), hexc("#ffcc00"))
    elif code == "fr":
        c.paint(Rect(0, 0, 7, FH), hexc("#0055a4"))
        c.paint(Rect(14, 0, FW, FH), hexc("#ef4135"))
    elif code == "gb":
        union_jack(c, FW, FH, cross_white=5, cross_red=3, diag_white=3.2, diag_red=1.3)
    elif code == "de":
        c.paint(Rect(0, 0, FW, 5), hexc("#000000"))
        c.paint(Rect(0, 5, FW, 10), hexc("#dd0000"))
        c.paint(Rect(0, 10, FW, FH), hexc("#ffce00"))
    elif code == "hk":
        c.fill(hexc("#de2910"))
        for k in range(5):
            a = -90 + k * 72
            t = math.radians(a + 16)
            c.paint(Ellipse(10.5 + 2.5 * math.cos(t), 7.5 + 2.5 * math.sin(t), 2.8, 1.55, a + 16), WHITE)
        c.paint(Circle(10.5, 7.5, 0.7), hexc("#de2910"))
    elif code == "jp":
        c.paint(Circle(10.5, 7.5, 4.5), hexc("#bc002d"))
    elif code == "nz":
        c.fill(hexc("#012169"))
        jack = Canvas(11, 7)
        union_jack(jack, 11, 7, cross_white=3, cross_red=1, diag_white=1.8, diag_red=0.8)
        c.paste(jack, 0, 0)
        for x, y, r in ((15.8, 3.0, 1.7), (13.0, 7.2, 1.6), (18.6, 6.4, 1.6), (15.8, 11.8, 1.9)):
            c.paint(star(x, y, r + 0.75, (r + 0.75) * 0.5), WHITE)
            c.paint(star(x, y, r, r * 0.45), hexc("#c8102e"))
    elif code == "za":
        c.paint(Rect(0, 0, FW, 7.5), hexc("#e03c31"))
        c.paint(Rect(0, 7.5, FW, FH), hexc("#001489"))
        y_band = [(-1, -1), (7.5, 7.5), (FW + 1, 7.5)]
        y_low = [(-1, FH + 1), (7.5, 7.5)]
        c.paint(Union(polyline(y_band, 5.2), polyline(y_low, 5.2)), WHITE)
        c.paint(Union(polyline(y_band, 3.0), polyline(y_low, 3.0)), hexc("#007a4d"))
        c.paint(Poly([(0, 2.2), (5.4, 7.5), (0, 12.8)]), hexc("#ffb612"))
        c.paint(Poly([(0, 3.7), (3.9, 7.5), (0, 11.3)]), hexc("#000000"))
    elif code == "us":
        for y in range(FH):
            c.paint(Rect(0, y, FW, y + 1), hexc("#b22234") if y % 2 == 0 else WHITE)
        c.paint(Rect(0, 0, 9, 8), hexc("#3c3b6e"))
        for y in range(1, 7):
            for x in range(1 + (y + 1) % 2, 8, 2):
                c.put(x, y, hexc("#dfe3ef"))
    elif code == "se":
        c.fill(hexc("#006aa7"))
        c.paint(Rect(6, 0, 9, FH), hexc("#fecc00"))
        c.paint(Rect(0, 6, FW, 9), hexc("#fecc00"))
    elif code == "au":
        c.fill(hexc("#012169"))
        jack = Canvas(11, 7)
        union_jack(jack, 11, 7, cross_white=3, cross_red=1, diag_white=1.8, diag_red=0.8)
        c.paste(jack, 0, 0)
        c.paint(star(5.5, 11.2, 2.5, 1.15, points=7), WHITE)
        for x, y, r in ((15.8, 12.4, 1.45), (13.1, 7.0, 1.35), (15.8, 2.6, 1.35), (18.6, 6.0, 1.35),
                        (17.1, 8.9, 0.9)):
            c.paint(star(x, y, r, r * 0.45, points=7), WHITE)
    elif code == "no":
        c.fill(hexc("#ba0c2f"))
        c.paint(Rect(5, 0, 10, FH), WHITE)
        c.paint(Rect(0, 5, FW, 10), WHITE)
        c.paint(Rect(6, 0, 9, FH), hexc("#00205b"))
        c.paint(Rect(0, 6, FW, 9), hexc("#00205b"))
    elif code == "sg":
        c.paint(Rect(0, 0, FW, 7), hexc("#ef3340"))
        c.paint(Diff(Circle(4.4, 3.5, 2.8), Circle(5.6, 3.5, 2.6)), WHITE)
        for k in range(5):
            a = math.radians(-90 + k * 72)
            c.paint(star(7.0 + 1.5 * math.cos(a), 3.6 + 1.5 * math.sin(a), 0.8, 0.34), WHITE)
    elif code == "cn":
        c.fill(hexc("#ee1c25"))
        yellow = hexc("#ffde00")
        c.paint(star(3.7, 3.9, 2.7, 1.05), yellow)
        for x, y in ((7.4, 1.5), (8.9, 3.1), (8.9, 5.4), (7.4, 7.0)):
            c.paint(star(x, y, 0.95, 0.4, rotation=-90 + math.degrees(math.atan2(3.9 - y, 3.7 - x))), yellow)
    return c


# flag index -> (bitmap id, code, file name)
FLAGS = [(144, "ca"), (145, "ch"), (146, "eu"), (147, "fr"), (148, "gb"), (149, "de"), (150, "hk"),
         (151, "jp"), (152, "nz"), (153, "za"), (166, "us"), (167, "se"), (168, "au"), (169, "no"),
         (170, "sg"), (178, "cn")]


# ---------------------------------------------------------------------------
# Output

def bitmap_table():
    """(id, file name) of every bitmap, in id order."""
    names = {129: "skin_calendar", 130: "skin_list_only", 156: "skin_news", 159: "skin_notices",
             200: "skin_signals", 131: "button_hide", 134: "button_home", 135: "tab_calendar",
             136: "tab_news", 160: "tab_notices", 199: "tab_signals", 141: "button_month_prev",
             140: "button_month_next", 154: "button_collapse", 155: "button_expand",
             179: "button_notice_next", 180: "button_notice_prev", 181: "button_notice_unread",
             182: "button_notice_mark_read", 185: "button_news_prev", 186: "button_news_next",
             142: "list_background", 143: "alert_check"}
    for rid, code in FLAGS:
        names[rid] = "flag_" + code
    return sorted(names.items())


ICONS = [(128, "ticklark"), (163, "day_selected"), (164, "day_hover"), (165, "day_pressed"), (187, "video")]


def build_all():
    """Returns ({id: Canvas} of bitmaps, {id: [Canvas, ...]} of icon images)."""
    bitmaps = {}
    for rid in SKIN_SIZES:
        bitmaps[rid] = skin_image(rid)
    for rid in BUTTONS:
        bitmaps[rid] = button_image(rid, bitmaps)
    bitmaps[142] = list_tile()
    bitmaps[143] = check_box()
    for rid, code in FLAGS:
        bitmaps[rid] = flag(code)
    icons = {
        128: [app_mark(16), app_mark(32), app_mark(48)],
        163: [marker("selected")],
        164: [marker("hover")],
        165: [marker("pressed")],
        187: [video_icon(16), video_icon(32)],
    }
    return bitmaps, icons


def check_skin(rid, c):
    """The outline is white outside and the face has no white pixel."""
    w, h = c.w, c.h
    raw = c.rgb_bytes(no_white=False)
    white = [raw[i * 3:i * 3 + 3] == b"\xff\xff\xff" for i in range(w * h)]
    corners = [white[0], white[w - 1], white[(h - 1) * w], white[h * w - 1]]
    centre = white[(h // 2) * w + w // 2]
    assert all(corners) and not centre, rid
    for y in range(h):  # each row: white only as one run at each end
        row = white[y * w:(y + 1) * w]
        left = next((i for i, v in enumerate(row) if not v), w)
        right = w - next((i for i, v in enumerate(reversed(row)) if not v), w)
        assert not any(row[left:right]), (rid, y)


def write_rc(path):
    lines = ["// Bitmaps and icons of the gadget, generated by tools/assets/make_images.py.",
             "// Paths are relative to res/. Cursor 179 is declared in ticklark.rc.", ""]
    for rid, name in bitmap_table():
        lines.append(f'{rid} BITMAP "bitmaps/{name}.bmp"')
    lines.append("")
    for rid, name in ICONS:
        lines.append(f'{rid} ICON "icons/{name}.ico"')
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    global WORK
    args = sys.argv[1:]
    contact = preview = None
    if "--contact" in args:
        i = args.index("--contact")
        contact = args[i + 1]
        del args[i:i + 2]
    if "--preview" in args:
        i = args.index("--preview")
        preview = args[i + 1]
        del args[i:i + 2]
    if len(args) != 1:
        sys.exit(__doc__)
    res = args[0]
    ensure_packages()
    WORK = tempfile.mkdtemp(prefix="ticklark-images-")
    try:
        bitmaps, icons = build_all()
        for rid in SKIN_SIZES:
            check_skin(rid, bitmaps[rid])
        os.makedirs(os.path.join(res, "bitmaps"), exist_ok=True)
        os.makedirs(os.path.join(res, "icons"), exist_ok=True)
        for rid, name in bitmap_table():
            write_bmp(os.path.join(res, "bitmaps", name + ".bmp"), bitmaps[rid],
                      no_white=rid not in SKIN_SIZES)
        for rid, name in ICONS:
            write_ico(os.path.join(res, "icons", name + ".ico"), icons[rid])
        write_rc(os.path.join(res, "gadget_assets.rc"))
        if contact:
            contact_sheet(contact, bitmaps, icons)
        if preview:
            write_previews(preview, bitmaps, icons)
    finally:
        shutil.rmtree(WORK, ignore_errors=True)


# ---------------------------------------------------------------------------
# Looking at the result: contact sheet and mock-ups of the five views

MINCHO = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf"
SERIF_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"


def over(c, icon, x, y):
    c.blit_rgba(icon.rgba_bytes(), icon.w, icon.h, x, y)


def frame_of(bitmaps, rid, k):
    _, _, _, w, h, frames, _, _ = BUTTONS[rid]
    return bitmaps[rid].crop(0, k * h, w, h)


def mock_view(view, bitmaps, icons):
    skin = {0: 129, 1: 130, 2: 156, 3: 159, 4: 200}[view]
    c = bitmaps[skin].copy()
    tab = {0: 135, 1: 135, 2: 136, 3: 160, 4: 199}[view]
    places = [131, 134, 135, 136, 160, 199]
    places += {0: [141, 140, 154], 1: [155], 2: [185, 186], 3: [179, 182, 181, 180], 4: []}[view]
    for rid in places:
        _, x, y, w, h, frames, _, _ = BUTTONS[rid]
        k = 3 if rid == tab else (1 if rid in (136, 182) and rid != tab else 0)
        c.paste(frame_of(bitmaps, rid, min(k, frames - 1)), x, y)
    mincho = MINCHO if os.path.exists(MINCHO) else IPA_P_GOTHIC
    khaki, white = "#c8c88d", "#fefefe"
    if view in (0, 1):
        if view == 0:
            ox, oy = 2, 70
            draw_text(c, ox + 62, oy + 12, 40, 20, "2025", 16, khaki, font=SERIF_BOLD)
            draw_text(c, ox + 104, oy + 7, 34, 24, "6", 24, khaki, font=SERIF_BOLD)
            draw_text(c, ox + 140, oy + 12, 40, 20, "Jun", 16, khaki, font=SERIF_BOLD)
            colours = ["#ff4040"] + [khaki] * 5 + ["#8080ff"]
            for k, name in enumerate(["SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"]):
                draw_text(c, ox + 14 + 30 * k, oy + 35, 30, 16, name, 12, colours[k], font=mincho, weight=0.4)
            for day in range(1, 31):
                pos = day - 1  # June 2025 starts on a Sunday
                col, row = pos % 7, pos // 7
                x, y = ox + 14 + 30 * col, oy + 50 + 24 * row
                mark = {14: 163, 18: 164, 20: 165}.get(day)
                if mark:
                    over(c, icons[mark][0], x + 3, y)
                draw_text(c, x, y + 5, 30, 19, str(day), 13, colours[col], font=mincho,
                          gravity="North", weight=0.4)
        iy = 276 if view == 0 else 86
        ly = 294 if view == 0 else 104
        dy = iy + 184
        draw_text(c, 8, iy, 140, 20, "重要指標アラート", 13, "#ff0000", gravity="NorthWest", weight=0.45)
        draw_text(c, 68, iy + 2, 144, 20, "2025 6/14 21:05", 12, khaki, gravity="NorthEast")
        tile = bitmaps[142]
        for y in range(150):
            for x in range(220):
                c.px[(ly + y) * c.w + 8 + x] = list(tile.px[(y % 20) * 20 + x % 20])
        frame_lines(c, 8, ly, 228, ly + 150, hexc("#000000"))
        items = [("08:30", 151, "全国消費者物価指数", 1, 0), ("10:30", 168, "RBA政策金利発表", 1, 1),
                 ("15:00", 148, "英国内総生産(GDP)", 0, 0), ("18:00", 146, "ユーロ圏消費者物価", 0, 0),
                 ("21:30", 166, "米雇用統計(非農業部門)", 1, 1), ("23:00", 144, "カナダ住宅着工件数", 0, 0)]
        for i, (tm, fl, name, on, hi) in enumerate(items):
            x, y = 9, ly + 1 + 24 * i
            selected = i == 4
            c.paste(bitmaps[143].crop(0, 13 if on else 0, 13, 13), x + 4, y + 3)
            draw_text(c, x + 28, y + 4, 40, 16, tm, 13, white, gravity="NorthWest")
            if selected:
                c.paint(Rect(x + 62, y + 4, 227 - 4, y + 24 - 6), hexc("#efefef"))
            c.paste(bitmaps[fl], x + 62, y + 3)
            ink = "#000000" if selected else ("#ff0000" if hi else white)
            draw_text(c, x + 88, y + 4, 130, 16, name, 13, ink, gravity="NorthWest")
        draw_text(c, 8, dy, 226, 36, "米雇用統計(非農業部門雇用者数)", 12, white, gravity="NorthWest")
        draw_text(c, 8, dy + 34, 160, 18, "★★★★", 12, white, gravity="NorthWest")
        draw_text(c, 68, dy + 18, 160, 18, "予想:18.0万人", 12, white, gravity="NorthWest")
        draw_text(c, 68, dy + 34, 160, 18, "前回値:14.7万人", 12, white, gravity="NorthWest")
        draw_text(c, 68, dy + 50, 160, 18, "結果:", 12, white, gravity="NorthWest")
    elif view == 2:
        y = 86
        titles = ["ドル円、144円台前半で小動き　米雇用統計を控え様子見", "日経平均は続伸、半導体株に買い",
                  "ユーロ、ECB理事発言を受けて上昇", "豪ドル軟調、鉄鉱石価格の下落で"]
        for i, title in enumerate(titles):
            draw_text(c, 12, y, 220, 12, f"2025/06/14 2{i}：05：00", 11, khaki, gravity="NorthWest")
            draw_text(c, 12, y + 13, 220, 36, title[:16], 12, white, gravity="NorthWest",
                      weight=(0.35 if i == 0 else 0))
            y += 13 + 16
            if i == 0:
                page = bitmaps[142]
                for yy in range(140):
                    for xx in range(220):
                        c.px[(y + 6 + yy) * c.w + 12 + xx] = list(page.px[(yy % 20) * 20 + xx % 20])
                draw_text(c, 16, y + 10, 210, 16, "東京外為市場のドル円は…", 12, white, gravity="NorthWest")
                over(c, icons[187][0], 12 + 220 - 18, y + 6 + 140 + 2)
                y += 146 + 20
            y += 12
        c.paint(Rect(60, 424, 180, 443), hexc("#aeaeae"))
        c.paint(Rect(61, 425, 179, 442), hexc("#000000"))
        draw_text(c, 63, 427, 114, 14, "1/3", 12, white)
    elif view == 3:
        draw_text(c, 12, 80, 220, 24, "お知らせ", 13, khaki, gravity="NorthWest", weight=0.4)
        draw_text(c, 12, 102, 220, 24, "メンテナンスのお知らせ", 12, white, gravity="NorthWest")
        draw_text(c, 12, 124, 220, 18, "2025/06/10 12：00：00　1件目(4件中)", 11, khaki, gravity="NorthWest")
        page = bitmaps[142]
        for yy in range(150):
            for xx in range(220):
                c.px[(140 + yy) * c.w + 12 + xx] = list(page.px[(yy % 20) * 20 + xx % 20])
        draw_text(c, 16, 146, 210, 16, "6月15日 2:00～6:00 にサーバの…", 12, white, gravity="NorthWest")
    elif view == 4:
        draw_text(c, 18, 106, 220, 24, "06/14 21:03 受信", 16, white, gravity="NorthWest", weight=0.5)
        draw_text(c, 18, 126, 220, 24, "　　USDJPY 144.20", 16, white, gravity="NorthWest", weight=0.5)
        draw_text(c, 18, 126, 220, 24, "▲", 16, "#80ff80", gravity="NorthWest", weight=0.5)
        draw_text(c, 18, 146, 220, 24, "NEW(新規) 買い", 16, white, gravity="NorthWest", weight=0.5)
        page = bitmaps[142]
        for yy in range(120):
            for xx in range(220):
                c.px[(208 + yy) * c.w + 10 + xx] = list(page.px[(yy % 20) * 20 + xx % 20])
        draw_text(c, 14, 212, 210, 16, "　山田：本日は米指標に注意", 12, white, gravity="NorthWest")
        for k in range(12):
            draw_text(c, 18, 364 + 14 * k, 220, 12, ("06/14 21:03 USDJPY 買い" if k % 2 == 0 else
                                                      "　144.20 NEW(新規)"), 11, white, gravity="NorthWest")
    return c


def write_previews(folder, bitmaps, icons):
    os.makedirs(folder, exist_ok=True)
    for view in range(5):
        save_png(os.path.join(folder, f"view{view}.png"), mock_view(view, bitmaps, icons))


def contact_sheet(path, bitmaps, icons):
    """Every image at twice its size on a mid-grey sheet, grouped in rows, labelled by id."""
    def tile(rid, canvas, opaque=True):
        name = os.path.join(WORK, f"c{rid}_{canvas.w}.png")
        if opaque:
            save_png(name, canvas)
        else:
            flat = Canvas(canvas.w, canvas.h, hexc("#1b2129"))
            over(flat, canvas, 0, 0)
            save_png(name, flat)
        out = os.path.join(WORK, f"t{rid}_{canvas.w}.png")
        magick([name, "-filter", "point", "-resize", "200%", "-background", "#7f7f7f", "-fill", "#000000",
                "-font", DEJAVU_BOLD, "-pointsize", "11", f"label:{rid}", "-gravity", "center", "-append",
                "-bordercolor", "#7f7f7f", "-border", "6", out])
        return out

    rows = [
        [tile(rid, bitmaps[rid]) for rid in SKIN_SIZES],
        [tile(rid, bitmaps[rid]) for rid in (131, 134, 135, 136, 160, 199, 141, 140, 154, 155)],
        [tile(rid, bitmaps[rid]) for rid in (180, 181, 182, 179, 185, 186, 142, 143)],
        [tile(rid, bitmaps[rid]) for rid, _ in FLAGS],
        [tile(rid, img, opaque=False) for rid in (128, 163, 164, 165, 187) for img in icons[rid]],
    ]
    row_files = []
    for i, row in enumerate(rows):
        name = os.path.join(WORK, f"row{i}.png")
        magick(row + ["-background", "#7f7f7f", "-gravity", "north", "+append", name])
        row_files.append(name)
    magick(row_files + ["-background", "#7f7f7f", "-gravity", "northwest", "-append", "-strip", path])


if __name__ == "__main__":
    main()
