#!/usr/bin/env python3
"""Draws, as tiles like the menu icons, the icons that the library tree view
(src/panes/library_tree_view.cpp) names and the theme has no image for, below
theme/lib/Tarvolin/Dark/Images/libraryTree/ (printing the resource file lines
to add), and every component icon of theme/lib/Tarvolin/Control/icon.json
that is missing below theme/lib/Tarvolin/Control/DarkIcons/.

Run once: python3 resources/make_library_and_component_icons.py"""
import json
import os
import re

from make_menu_icons import icon
from make_theme_images import ROOT, write_png

HERE = os.path.dirname(__file__)
SOURCE = os.path.join(HERE, "..", "src", "panes", "library_tree_view.cpp")
RESOURCE = os.path.join(ROOT, "..", "resource.res")
CONTROL = os.path.join(HERE, "..", "theme", "lib", "Tarvolin", "Control")

if __name__ == "__main__":
    with open(RESOURCE, encoding="utf-8") as resource:
        known = set(re.findall(r'<image name="([^"]+)"', resource.read()))
    with open(SOURCE, encoding="utf-8") as source:
        named = sorted(set(re.findall(r'"([A-Za-z0-9_.]+\.png)"', source.read())))
    for name in named:
        if name not in known:
            write_png(os.path.join(ROOT, "libraryTree", name), 16, 16, icon(name))
            print(f'  <image name="{name}" file="Images/libraryTree/{name}"/>')
    with open(os.path.join(CONTROL, "icon.json"), encoding="utf-8") as table:
        for entry in json.load(table):
            path = os.path.join(CONTROL, "DarkIcons", entry["iCons"])
            if not os.path.exists(path):
                write_png(path, 16, 16, icon(entry["iCons"]))
