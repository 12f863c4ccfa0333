#!/usr/bin/env python3
"""Draws the theme's small images that background strings name and no icon
set provides: the pane caption grips, the drop-down arrows, the tree's
expand and collapse marks, the disabled breakpoint and the event list's
event mark. RGBA PNG files below
theme/lib/Tarvolin/Dark/Images/.

Run once: python3 resources/make_theme_images.py"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(__file__), "..", "theme", "lib", "Tarvolin", "Dark", "Images")


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a); the image is sampled 4 x 4 per pixel."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            total = [0.0, 0.0, 0.0, 0.0]
            for sy in range(4):
                for sx in range(4):
                    r, g, b, a = pixel(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4)
                    total[0] += r * a
                    total[1] += g * a
                    total[2] += b * a
                    total[3] += a
            alpha = total[3] / 16
            colour = [round(c / total[3]) if total[3] else 0 for c in total[:3]]
            rows += bytes(colour + [round(alpha)])

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(png)


def inside_polygon(x, y, points):
    inside = False
    for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
            inside = not inside
    return inside


def grip(colour):
    """A pane caption's grip: a column of two-by-two dots, 6 x 16."""
    def pixel(x, y):
        on = int(x) % 3 < 2 and int(y) % 3 < 2 and 1 <= y < 15
        return colour + (255 if on else 0,)
    return pixel


def arrow(colour):
    """A drop-down arrow pointing down, 9 x 5."""
    def pixel(x, y):
        return colour + (255 if inside_polygon(x, y, [(0, 0), (9, 0), (4.5, 5)]) else 0,)
    return pixel


def expand_mark(points, filled, colour):
    """A tree's 16 x 16 mark: a triangle, outlined or filled."""
    def pixel(x, y):
        if filled:
            return colour + (255 if inside_polygon(x, y, points) else 0,)
        edge = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
            edge = edge or math.hypot(x - ax - t * dx, y - ay - t * dy) <= 0.6
        return colour + (255 if edge else 0,)
    return pixel


def ring(colour):
    """A disabled breakpoint: a ring, 16 x 16."""
    def pixel(x, y):
        distance = math.hypot(x - 8, y - 8)
        return colour + (255 if 4.2 <= distance <= 5.8 else 0,)
    return pixel


def disc(colour):
    """An enabled breakpoint: a filled circle, 16 x 16."""
    def pixel(x, y):
        return colour + (255 if math.hypot(x - 8, y - 8) <= 5.8 else 0,)
    return pixel


def bolt(colour):
    """An event: a lightning bolt, 16 x 16."""
    points = [(9, 1), (3, 9), (7.5, 9), (6, 15), (13, 6.5), (8.5, 6.5), (10.5, 1)]

    def pixel(x, y):
        return colour + (255 if inside_polygon(x, y, points) else 0,)
    return pixel


if __name__ == "__main__":
    GREY, BLUE, LIGHT, WHITE, RED = (104, 104, 104), (0, 122, 204), (153, 153, 153), (220, 220, 220), (229, 20, 0)

    write_png(os.path.join(ROOT, "panes", "paneSP.png"), 6, 16, grip(GREY))
    write_png(os.path.join(ROOT, "panes", "paneSP1.png"), 6, 16, grip(BLUE))
    write_png(os.path.join(ROOT, "wintools", "cd.png"), 9, 5, arrow(LIGHT))
    write_png(os.path.join(ROOT, "wintools", "cd2.png"), 9, 5, arrow(BLUE))
    write_png(os.path.join(ROOT, "panes", "CollapseRgnWhite.png"), 16, 16,
              expand_mark([(6, 4), (10.5, 8), (6, 12)], False, WHITE))
    write_png(os.path.join(ROOT, "panes", "CollapseRgn_xWhite.png"), 16, 16,
              expand_mark([(11, 5), (11, 11), (5, 11)], True, WHITE))
    write_png(os.path.join(ROOT, "panes", "BreakpointDisable_16x.png"), 16, 16, ring(RED))
    write_png(os.path.join(ROOT, "panes", "BreakpointEnable_16x.png"), 16, 16, disc(RED))
    write_png(os.path.join(ROOT, "selectors", "Event_left_16x.png"), 16, 16, bolt((232, 166, 36)))
