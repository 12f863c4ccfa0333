#!/usr/bin/env python3
"""Draws the two pictures the plug-in carries for the host's start page: the
24 x 24 RGBA badge behind the numbers of the page's link list
(start_page_badge.png) and the 680 x 420 RGB picture that covers the host's
400 x 280 window once enlarged (picture_panel.png).

Run once: python3 resources/make_start_page_images.py"""
import math
import os
import struct
import zlib

from make_host_bitmap import ACCENT, ACCENT_2, mix, segment_distance  # the host bitmap's palette and drawing

HERE = os.path.dirname(__file__)


def write_png(path, width, height, pixel, alpha):
    """pixel(x, y) -> (r, g, b, a) in 0..255 floats; sampled 2 x 2 per pixel."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            total = [0.0, 0.0, 0.0, 0.0]
            for sy in range(2):
                for sx in range(2):
                    r, g, b, a = pixel(x + (sx + 0.5) / 2, y + (sy + 0.5) / 2)
                    total = [total[0] + r * a, total[1] + g * a, total[2] + b * a, total[3] + a]
            colour = [max(0, min(255, round(c / total[3]))) if total[3] else 0 for c in total[:3]]
            rows += bytes(colour + ([round(total[3] / 4)] if alpha else []))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def badge(x, y):
    """A rounded square in the theme's blue with a lighter rim."""
    dx, dy = max(abs(x - 12) - 7, 0), max(abs(y - 12) - 7, 0)
    d = math.hypot(dx, dy) - 4  # distance to the rounded square's edge
    cover = max(0.0, min(1.0, 0.5 - d))
    colour = mix(ACCENT, (60, 160, 230), max(0.0, d + 2.0))
    return colour + (cover * 255,)


STROKES = [
    ((300, 150), (250, 200)), ((250, 200), (300, 250)),  # <
    ((368, 136), (324, 264)),                             # /
    ((392, 150), (442, 200)), ((442, 200), (392, 250)),  # >
]


def panel(x, y):
    colour = mix((45, 45, 48), (30, 30, 32), y / 419)
    glow = math.exp(-(((x - 340) / 220.0) ** 2 + ((y - 200) / 150.0) ** 2))
    colour = mix(colour, (38, 52, 70), glow * 0.8)
    if x % 24 == 12 and y % 24 == 12:
        colour = mix(colour, (90, 90, 96), 0.35)
    d = min(segment_distance(x, y, *a, *b) for a, b in STROKES)
    cover = max(0.0, min(1.0, 5.0 - d))
    if cover:
        colour = mix(colour, mix(ACCENT, ACCENT_2, (x - 250) / 192.0), cover)
    if 300 <= y < 302 and 220 <= x < 460:
        colour = mix(colour, ACCENT, 0.7)
    return colour + (255.0,)


write_png(os.path.join(HERE, "start_page_badge.png"), 24, 24, badge, True)
write_png(os.path.join(HERE, "picture_panel.png"), 680, 420, panel, False)
