#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draw Selvaro's images: the logo, the application icon and their variants.

Everything is generated from the two scene descriptions below (LOGO and
ICON), so the BMP logo, the high-DPI logo, the palette icon, the SVG and the
hicolor theme icons always show the same picture.  Only the Python standard
library is used; PNG and BMP are written by hand.

    python3 resources/make_images.py              # rewrite all images

The output is deterministic: with the same zlib, every run writes the same
bytes.
"""

import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# ---------------------------------------------------------------------------
# Colours
# ---------------------------------------------------------------------------

WHITE = (255, 255, 255)

# Logo (flat colours on a white ground; the program keys out the colour of
# the bottom-left pixel, so the ground must be pure white and everything
# that should stay visible must differ from it, if only by a little).
LOGO_EARTH = (0, 0, 255)
LOGO_MOON = (255, 128, 0)
LOGO_ORBIT = (150, 160, 190)
LOGO_HALO_INNER = (250, 250, 255)
LOGO_HALO_OUTER = (254, 254, 254)

# Icon (pixel-art palette; at most 15 colours plus the transparent index 0).
SUN_RIM = (240, 150, 20)
SUN = (255, 214, 60)
SUN_CORE = (255, 240, 150)
ORBIT = (150, 170, 210)
EARTH_RIM = (16, 28, 90)
EARTH_NIGHT = (20, 60, 170)
EARTH_DAY = (40, 110, 240)
LAND_NIGHT = (30, 110, 60)
LAND_DAY = (70, 180, 80)
MOON_RIM = (130, 60, 10)
MOON_NIGHT = (205, 95, 0)
MOON_DAY = (255, 128, 0)
MOON_CRATER = (255, 185, 110)


# ---------------------------------------------------------------------------
# Scene description
#
# A scene is drawn back to front.  Each shape is a dict:
#   kind   "disc" (cx, cy, r) or "arc" (cx, cy, r, width, start, sweep)
#   colour RGB tuple
#   clip   optional list of (cx, cy, r) discs the shape is confined to
# Angles are in degrees, 0 pointing right and growing clockwise (screen
# coordinates, y downwards), exactly as SVG measures them.
# ---------------------------------------------------------------------------


def disc(cx, cy, r, colour, clip=()):
    return {"kind": "disc", "cx": cx, "cy": cy, "r": r,
            "colour": colour, "clip": tuple(clip)}


def arc(cx, cy, r, width, start, sweep, colour, clip=()):
    return {"kind": "arc", "cx": cx, "cy": cy, "r": r, "width": width,
            "start": start, "sweep": sweep, "colour": colour,
            "clip": tuple(clip)}


def on_circle(cx, cy, r, angle):
    a = math.radians(angle)
    return cx + r * math.cos(a), cy + r * math.sin(a)


# --- Icon: 32 x 32 units, transparent ground --------------------------------
ICON_SIZE = 32

_E = (16.0, 17.0, 6.9)            # Earth
_E_LIT = (_E[0] - 2.0, _E[1] - 2.0, 7.0)   # sunlit part (sun at top left)
_ORBIT_R = 13.0                   # Moon's orbit around the Earth
_MOON_ANGLE = -42.0
_MX, _MY = on_circle(_E[0], _E[1], _ORBIT_R, _MOON_ANGLE)
_M = (float(round(_MX)), float(round(_MY)), 3.0)
_M_LIT = (_M[0] - 0.8, _M[1] - 0.8, 2.9)
_LAND_A = (_E[0] - 3.5, _E[1] + 3.5, 3.6)
_LAND_B = (_E[0] + 4.0, _E[1] - 5.0, 2.6)

ICON = [
    # Sun peeking in at the top-left corner.
    disc(0.0, 0.0, 8.5, SUN_RIM),
    disc(0.0, 0.0, 7.5, SUN),
    disc(0.0, 0.0, 4.5, SUN_CORE),
    # The Moon's orbit, left open where the Moon sits.
    arc(_E[0], _E[1], _ORBIT_R, 1.0, _MOON_ANGLE + 22.0, 316.0, ORBIT),
    # Earth with dark rim, night side, day side and two continents.
    disc(_E[0], _E[1], _E[2] + 1.0, EARTH_RIM),
    disc(*_E, EARTH_NIGHT),
    disc(*_E_LIT, EARTH_DAY, clip=[_E]),
    disc(*_LAND_A, LAND_NIGHT, clip=[_E]),
    disc(*_LAND_B, LAND_NIGHT, clip=[_E]),
    disc(*_LAND_A, LAND_DAY, clip=[_E, _E_LIT]),
    disc(*_LAND_B, LAND_DAY, clip=[_E, _E_LIT]),
    # Moon with rim, night side, day side and a crater.
    disc(_M[0], _M[1], _M[2] + 1.0, MOON_RIM),
    disc(*_M, MOON_NIGHT),
    disc(*_M_LIT, MOON_DAY, clip=[_M]),
    disc(_M[0] - 1.0, _M[1] - 1.0, 1.0, MOON_CRATER),
]

# --- Logo: 30 x 30 units, pure white ground ---------------------------------
LOGO_SIZE = 30

_LE = (13.0, 15.0, 6.7)           # Earth
_L_ORBIT_R = 11.0
_L_MOON_ANGLE = -40.0
_LMX, _LMY = on_circle(_LE[0], _LE[1], _L_ORBIT_R, _L_MOON_ANGLE)
_LM = (float(round(_LMX)), float(round(_LMY)), 3.0)

LOGO = [
    arc(_LE[0], _LE[1], _L_ORBIT_R, 1.0, _L_MOON_ANGLE + 22.0, 316.0,
        LOGO_ORBIT),
    # Faint halo around the Earth: two near-white rings the program keeps.
    disc(_LE[0], _LE[1], _LE[2] + 2.6, LOGO_HALO_OUTER),
    disc(_LE[0], _LE[1], _LE[2] + 1.3, LOGO_HALO_INNER),
    disc(*_LE, LOGO_EARTH),
    disc(*_LM, LOGO_MOON),
]

# Probe pixels of logo.bmp (x, y from the top-left corner).  They are
# checked against the rendered picture every time the script runs.
LOGO_PIXEL_WHITE = (0, 29)                      # bottom-left: the key colour
LOGO_PIXEL_NEAR_WHITE = (13, 6, LOGO_HALO_OUTER)
LOGO_PIXEL_BODY = (13, 15, LOGO_EARTH)

HICOLOR_SIZES = (16, 32, 48, 64, 128, 256)


# ---------------------------------------------------------------------------
# Rasterising
# ---------------------------------------------------------------------------


def _inside_disc(d, x, y):
    dx, dy = x - d[0], y - d[1]
    return dx * dx + dy * dy <= d[2] * d[2]


def _shape_bbox(shape):
    if shape["kind"] == "disc":
        e = shape["r"]
    else:
        e = shape["r"] + shape["width"] / 2.0
    return shape["cx"] - e, shape["cy"] - e, shape["cx"] + e, shape["cy"] + e


def _shape_test(shape, min_width):
    """Return a point-in-shape predicate working in scene units."""
    clip = shape["clip"]
    cx, cy = shape["cx"], shape["cy"]
    if shape["kind"] == "disc":
        rr = shape["r"] ** 2

        def inside(x, y):
            dx, dy = x - cx, y - cy
            return dx * dx + dy * dy <= rr
    else:
        half = max(shape["width"], min_width) / 2.0
        r_in, r_out = (shape["r"] - half) ** 2, (shape["r"] + half) ** 2
        start, sweep = shape["start"], shape["sweep"]

        def inside(x, y):
            dx, dy = x - cx, y - cy
            d2 = dx * dx + dy * dy
            if d2 < r_in or d2 > r_out:
                return False
            a = math.degrees(math.atan2(dy, dx))
            return (a - start) % 360.0 <= sweep

    if not clip:
        return inside
    return lambda x, y: inside(x, y) and all(_inside_disc(c, x, y)
                                             for c in clip)


def _pixel_arc(shape, step, pixels):
    """Pixels of a one-pixel-thin, gap-free arc (pixel-art line drawing).

    Every column in the steep parts and every row in the flat parts gets
    exactly the pixel nearest to the circle, so the line has neither holes
    nor doubled stair steps.  Pixels are then kept by the angle of their
    centre.
    """
    cx, cy, r = shape["cx"] / step, shape["cy"] / step, shape["r"] / step
    start, sweep = shape["start"], shape["sweep"]
    limit = r / math.sqrt(2.0) + 0.5
    found = set()
    for k in range(pixels):
        u = k + 0.5
        for centre, other, horizontal in ((cx, cy, True), (cy, cx, False)):
            off = u - centre
            if abs(off) > limit or abs(off) > r:
                continue
            h = math.sqrt(r * r - off * off)
            for v in (other - h, other + h):
                m = int(math.floor(v))
                if 0 <= m < pixels:
                    found.add((k, m) if horizontal else (m, k))
    kept = []
    for i, j in sorted(found):
        dx, dy = i + 0.5 - cx, j + 0.5 - cy
        if abs(math.hypot(dx, dy) - r) > 0.75:
            continue
        a = math.degrees(math.atan2(dy, dx))
        if (a - start) % 360.0 <= sweep:
            kept.append((i, j))
    return kept


def rasterise(scene, units, pixels, samples=1, min_stroke_px=0.0):
    """Paint the scene into a grid of (pixels*samples)^2 sample points.

    Returns a flat list, row by row, holding for every sample point the
    colour of the topmost shape covering it, or None where nothing is.
    With samples == 1 each pixel is sampled at its centre, which gives the
    crisp, outline-true look wanted for pixel art.
    """
    n = pixels * samples
    step = units / n
    grid = [None] * (n * n)
    min_width = min_stroke_px * units / pixels
    for shape in scene:
        if samples == 1 and shape["kind"] == "arc" and not shape["clip"]:
            for i, j in _pixel_arc(shape, units / pixels, pixels):
                grid[j * n + i] = shape["colour"]
            continue
        test = _shape_test(shape, min_width)
        x0, y0, x1, y1 = _shape_bbox(shape)
        i0 = max(0, int(math.floor(x0 / step)) - 1)
        i1 = min(n - 1, int(math.ceil(x1 / step)) + 1)
        j0 = max(0, int(math.floor(y0 / step)) - 1)
        j1 = min(n - 1, int(math.ceil(y1 / step)) + 1)
        colour = shape["colour"]
        for j in range(j0, j1 + 1):
            y = (j + 0.5) * step
            row = j * n
            for i in range(i0, i1 + 1):
                if test((i + 0.5) * step, y):
                    grid[row + i] = colour
    return grid


def render_rgba(scene, units, pixels, samples=4, min_stroke_px=0.0):
    """Anti-aliased RGBA rendering by averaging samples x samples points."""
    grid = rasterise(scene, units, pixels, samples, min_stroke_px)
    n = pixels * samples
    total = samples * samples
    out = []
    for py in range(pixels):
        row = []
        for px in range(pixels):
            r = g = b = a = 0
            for sy in range(samples):
                base = (py * samples + sy) * n + px * samples
                for c in grid[base:base + samples]:
                    if c is not None:
                        r += c[0]
                        g += c[1]
                        b += c[2]
                        a += 1
            if a == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((int(r / a + 0.5), int(g / a + 0.5),
                            int(b / a + 0.5), int(255 * a / total + 0.5)))
        out.append(row)
    return out


def render_on_white(scene, units, pixels, samples=1):
    """RGB rendering on the pure white logo ground."""
    rgba = render_rgba(scene, units, pixels, samples)
    out = []
    for row in rgba:
        line = []
        for r, g, b, a in row:
            line.append(tuple(int((c * a + 255 * (255 - a)) / 255 + 0.5)
                              for c in (r, g, b)))
        out.append(line)
    return out


# ---------------------------------------------------------------------------
# File formats
# ---------------------------------------------------------------------------


def _png_chunk(kind, data):
    body = kind + data
    return (struct.pack(">I", len(data)) + body
            + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF))


def png_bytes(width, height, colour_type, bit_depth, rows,
              palette=None, trns=None):
    """Assemble a PNG from already packed scanlines (filter type 0)."""
    raw = b"".join(b"\x00" + row for row in rows)
    out = [b"\x89PNG\r\n\x1a\n",
           _png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height,
                                           bit_depth, colour_type, 0, 0, 0))]
    if palette is not None:
        out.append(_png_chunk(b"PLTE", b"".join(bytes(c) for c in palette)))
    if trns is not None:
        out.append(_png_chunk(b"tRNS", bytes(trns)))
    out.append(_png_chunk(b"IDAT", zlib.compress(raw, 9)))
    out.append(_png_chunk(b"IEND", b""))
    return b"".join(out)


def png_rgba(pixels):
    rows = [b"".join(bytes(p) for p in row) for row in pixels]
    return png_bytes(len(pixels[0]), len(pixels), 6, 8, rows)


def png_rgb(pixels):
    rows = [b"".join(bytes(p) for p in row) for row in pixels]
    return png_bytes(len(pixels[0]), len(pixels), 2, 8, rows)


def png_indexed(indices, palette):
    """4-bit palette PNG; index 0 is the fully transparent entry."""
    assert len(palette) <= 16
    rows = []
    for row in indices:
        padded = list(row) + [0] * (len(row) % 2)
        rows.append(bytes((padded[i] << 4) | padded[i + 1]
                          for i in range(0, len(padded), 2)))
    return png_bytes(len(indices[0]), len(indices), 3, 4, rows,
                     palette=palette, trns=[0])


def bmp_24(pixels):
    """Uncompressed bottom-up 24-bit BMP with a BITMAPINFOHEADER."""
    height, width = len(pixels), len(pixels[0])
    stride = (width * 3 + 3) & ~3
    image = bytearray()
    for row in reversed(pixels):
        line = b"".join(bytes((b, g, r)) for r, g, b in row)
        image += line + b"\x00" * (stride - len(line))
    offset = 14 + 40
    header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0,
                       len(image), 2835, 2835, 0, 0)
    return header + info + bytes(image)


# ---------------------------------------------------------------------------
# SVG
# ---------------------------------------------------------------------------


def _num(v):
    s = ("%.3f" % v).rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def _hex(c):
    return "#%02x%02x%02x" % c


def _disc_intersection(discs):
    """Outline of the intersection of several discs as circular arcs.

    Returns None for an empty intersection, a single disc when one disc
    lies inside all the others, or else a list of (disc, start, sweep)
    arcs that follow the convex outline clockwise, each one starting where
    the previous one ends.
    """
    eps = 1e-9
    discs = list(dict.fromkeys(discs))
    for d in discs:
        if all(math.hypot(d[0] - o[0], d[1] - o[1]) + d[2] <= o[2] + eps
               for o in discs if o is not d):
            return d
    arcs = []
    for d in discs:
        cuts = []
        for o in discs:
            if o is d:
                continue
            dist = math.hypot(o[0] - d[0], o[1] - d[1])
            if dist >= d[2] + o[2] or dist <= abs(d[2] - o[2]):
                continue
            # Angle towards the other centre, and half the opening of the
            # chord where the two circles cross.
            base = math.degrees(math.atan2(o[1] - d[1], o[0] - d[0]))
            cos_half = (d[2] ** 2 + dist ** 2 - o[2] ** 2) / (2 * d[2] * dist)
            half = math.degrees(math.acos(max(-1.0, min(1.0, cos_half))))
            cuts += [(base - half) % 360.0, (base + half) % 360.0]
        cuts.sort()
        for k, a in enumerate(cuts):
            b = cuts[(k + 1) % len(cuts)]
            sweep = (b - a) % 360.0
            mx, my = on_circle(d[0], d[1], d[2], a + sweep / 2.0)
            if all(_inside_disc((o[0], o[1], o[2] + eps), mx, my)
                   for o in discs if o is not d):
                arcs.append((d, a, sweep))
    if not arcs:
        return None
    # The region is convex: order the arcs by the direction of their middle
    # as seen from a point inside it.
    mids = [on_circle(d[0], d[1], d[2], a + w / 2.0) for d, a, w in arcs]
    px = sum(m[0] for m in mids) / len(mids)
    py = sum(m[1] for m in mids) / len(mids)
    order = sorted(range(len(arcs)), key=lambda k: math.atan2(
        mids[k][1] - py, mids[k][0] - px))
    return [arcs[k] for k in order]


def _arc_path(arcs):
    d0, a0, _ = arcs[0]
    x, y = on_circle(d0[0], d0[1], d0[2], a0)
    parts = ["M%s %s" % (_num(x), _num(y))]
    for d, a, sweep in arcs:
        x, y = on_circle(d[0], d[1], d[2], a + sweep)
        parts.append("A%s %s 0 %d 1 %s %s" % (
            _num(d[2]), _num(d[2]), 1 if sweep > 180.0 else 0,
            _num(x), _num(y)))
    return "".join(parts) + "Z"


def _svg_element(shape):
    colour = _hex(shape["colour"])
    cx, cy, r = shape["cx"], shape["cy"], shape["r"]
    if shape["kind"] == "disc":
        region = _disc_intersection([(cx, cy, r)] + list(shape["clip"]))
        if region is None:
            return None
        if isinstance(region, tuple):
            return '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (
                _num(region[0]), _num(region[1]), _num(region[2]), colour)
        return '<path d="%s" fill="%s"/>' % (_arc_path(region), colour)
    assert not shape["clip"], "clipped arcs are not drawn in SVG"
    stroke = 'fill="none" stroke="%s" stroke-width="%s"' % (
        colour, _num(shape["width"]))
    if shape["sweep"] >= 360.0:
        return '<circle cx="%s" cy="%s" r="%s" %s/>' % (
            _num(cx), _num(cy), _num(r), stroke)
    x0, y0 = on_circle(cx, cy, r, shape["start"])
    x1, y1 = on_circle(cx, cy, r, shape["start"] + shape["sweep"])
    large = 1 if shape["sweep"] > 180.0 else 0
    return '<path d="M%s %sA%s %s 0 %d 1 %s %s" %s/>' % (
        _num(x0), _num(y0), _num(r), _num(r), large, _num(x1), _num(y1),
        stroke)


def svg_text(scene, units, title):
    """Plain SVG 1.1 using only circles and arc paths (no clipping, so
    even small SVG renderers show it correctly)."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!-- SPDX-License-Identifier: GPL-3.0-or-later -->',
             '<svg xmlns="http://www.w3.org/2000/svg" version="1.1" '
             'width="%d" height="%d" viewBox="0 0 %d %d">'
             % (units, units, units, units),
             '  <title>%s</title>' % title]
    for shape in scene:
        element = _svg_element(shape)
        if element is not None:
            lines.append('  ' + element)
    lines.append('</svg>')
    return "\n".join(lines) + "\n"


# ---------------------------------------------------------------------------
# Outputs
# ---------------------------------------------------------------------------


def rasterise_rgb_logo():
    return render_on_white(LOGO, LOGO_SIZE, LOGO_SIZE, samples=1)


def check_logo(pixels, probes=True):
    """Guard the properties the program relies on."""
    size = len(pixels)
    assert pixels[size - 1][0] == WHITE, "bottom-left pixel must be white"
    colours = {c for row in pixels for c in row}
    near = [c for c in colours if c != WHITE and min(c) >= 245]
    assert near, "logo needs near-white halo pixels"
    if probes:
        x, y = LOGO_PIXEL_WHITE
        assert pixels[y][x] == WHITE
        x, y, c = LOGO_PIXEL_NEAR_WHITE
        assert pixels[y][x] == c, (pixels[y][x], c)
        x, y, c = LOGO_PIXEL_BODY
        assert pixels[y][x] == c, (pixels[y][x], c)
        assert {LOGO_HALO_INNER, LOGO_HALO_OUTER} <= colours


def icon_indexed():
    grid = rasterise(ICON, ICON_SIZE, ICON_SIZE, samples=1)
    palette = [(0, 0, 0)]
    for shape in ICON:
        if shape["colour"] not in palette:
            palette.append(shape["colour"])
    index = {c: i for i, c in enumerate(palette)}
    index[None] = 0
    used = {c for c in grid}
    assert len(palette) <= 16, len(palette)
    assert used - {None} == set(palette[1:]), "unused palette entry"
    rows = [[index[grid[y * ICON_SIZE + x]] for x in range(ICON_SIZE)]
            for y in range(ICON_SIZE)]
    return rows, palette


def write(rel, data):
    path = os.path.join(HERE, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    mode = "w" if isinstance(data, str) else "wb"
    kwargs = {"encoding": "utf-8", "newline": "\n"} if mode == "w" else {}
    with open(path, mode, **kwargs) as f:
        f.write(data)
    print("wrote", os.path.relpath(path, os.getcwd()))


def main():
    logo = rasterise_rgb_logo()
    check_logo(logo)
    write("logo.bmp", bmp_24(logo))

    logo2 = render_on_white(LOGO, LOGO_SIZE, 2 * LOGO_SIZE, samples=4)
    check_logo(logo2, probes=False)
    write("logo@2x.png", png_rgb(logo2))

    rows, palette = icon_indexed()
    write("selvaro.png", png_indexed(rows, palette))
    write("selvaro.svg", svg_text(ICON, ICON_SIZE, "Selvaro"))

    for n in HICOLOR_SIZES:
        # Keep the thin orbit at least one pixel wide at small sizes.
        pixels = render_rgba(ICON, ICON_SIZE, n, samples=4, min_stroke_px=1.0)
        write("icons/hicolor/%dx%d/apps/selvaro.png" % (n, n),
              png_rgba(pixels))
    return 0


if __name__ == "__main__":
    sys.exit(main())
