#!/usr/bin/env python3
"""Draws our own 16 x 16 icons for the menu bar's entries: one RGBA PNG for
every icon file the menu tables of src/commands/menu_bar.cpp name, below
theme/lib/Tarvolin/Dark/Images/winMenu/. Each is a rounded tile in a colour
and with a mark both chosen from the file name, so entries tell apart.

Run once: python3 resources/make_menu_icons.py"""
import colorsys
import math
import os
import re
import zlib

from make_theme_images import ROOT, inside_polygon, write_png

SOURCE = os.path.join(os.path.dirname(__file__), "..", "src", "commands", "menu_bar.cpp")


def icon_names():
    with open(SOURCE, encoding="utf-8") as source:
        return sorted(set(re.findall(r'\|([A-Za-z0-9_]+\.png)"', source.read())))


def icon(name):
    seed = zlib.crc32(name.encode())
    r, g, b = colorsys.hsv_to_rgb((seed % 360) / 360, 0.55, 0.85)
    tile = (round(r * 255), round(g * 255), round(b * 255))
    light = (240, 240, 240)
    marks = [
        lambda x, y: math.hypot(x - 8, y - 8) <= 3.2,                               # dot
        lambda x, y: (6.5 <= x <= 9.5 and 4 <= y <= 12) or (4 <= x <= 12 and 6.5 <= y <= 9.5),  # plus
        lambda x, y: inside_polygon(x, y, [(5, 4), (12, 8), (5, 12)]),             # arrow
        lambda x, y: 4 <= x <= 12 and (4 <= y <= 6 or 7 <= y <= 9 or 10 <= y <= 12),  # lines
    ]
    mark = marks[(seed >> 16) % len(marks)]

    def pixel(x, y):
        # a tile from 1 to 15 with corners rounded by 2.5
        cx, cy = min(max(x, 3.5), 12.5), min(max(y, 3.5), 12.5)
        if math.hypot(x - cx, y - cy) > 2.5:
            return (0, 0, 0, 0)
        return light + (255,) if mark(x, y) else tile + (255,)
    return pixel


if __name__ == "__main__":
    for name in icon_names():
        write_png(os.path.join(ROOT, "winMenu", name), 16, 16, icon(name))
