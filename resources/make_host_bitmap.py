#!/usr/bin/env python3
"""Writes host_bitmap_620.bmp: the dark 500 x 300 picture the plug-in gives
the host in place of its bitmap 620. A 24-bit Windows bitmap of 450,056
bytes: the two headers, the rows bottom-up, and two bytes of padding at the
end, as common painting programs write it.

Run once: python3 resources/make_host_bitmap.py"""
import math
import os
import struct

WIDTH, HEIGHT = 500, 300


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


# The motif: an angle bracket pair with a slash between them, "< / >".
STROKES = [
    ((200, 110), (160, 150)), ((160, 150), (200, 190)),  # <
    ((268, 96), (232, 204)),                              # /
    ((300, 110), (340, 150)), ((340, 150), (300, 190)),  # >
]
ACCENT = (0, 122, 204)      # the theme's blue
ACCENT_2 = (78, 201, 176)   # the theme's teal
TOP, BOTTOM = (45, 45, 48), (30, 30, 32)


def pixel(x, y):
    colour = mix(TOP, BOTTOM, y / (HEIGHT - 1))
    # A soft glow behind the motif.
    glow = math.exp(-(((x - 250) / 170.0) ** 2 + ((y - 150) / 110.0) ** 2))
    colour = mix(colour, (38, 52, 70), glow * 0.8)
    # A faint grid of dots.
    if x % 20 == 10 and y % 20 == 10:
        colour = mix(colour, (90, 90, 96), 0.35)
    # The strokes, anti-aliased, shading from blue to teal left to right.
    d = min(segment_distance(x + 0.5, y + 0.5, *a, *b) for a, b in STROKES)
    cover = max(0.0, min(1.0, 4.0 - d))
    if cover:
        colour = mix(colour, mix(ACCENT, ACCENT_2, (x - 160) / 180.0), cover)
    # A thin rule under the motif.
    if y in (236, 237) and 150 <= x < 350:
        fade = 1.0 - abs(x - 250) / 100.0
        colour = mix(colour, ACCENT, 0.6 * fade)
    return tuple(int(round(c)) for c in colour)


def main():
    rows = bytearray()
    for y in range(HEIGHT - 1, -1, -1):  # bottom-up
        for x in range(WIDTH):
            r, g, b = pixel(x, y)
            rows += bytes((b, g, r))
    padding = b"\0\0"
    image_size = len(rows) + len(padding)
    offset = 14 + 40
    file_header = struct.pack("<2sIHHI", b"BM", offset + image_size, 0, 0, offset)
    info_header = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, image_size, 2835, 2835, 0, 0)
    data = file_header + info_header + rows + padding
    assert len(data) == 450056
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "host_bitmap_620.bmp")
    with open(path, "wb") as out:
        out.write(data)


if __name__ == "__main__":
    main()
