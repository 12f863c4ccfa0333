#!/usr/bin/env python3
"""Draws the icons the project tree view names in src/panes/project_tree_view.cpp
that the theme has no other image for, below
theme/lib/Tarvolin/Dark/Images/projectTree/, as tiles like the menu icons.

Run once: python3 resources/make_project_tree_icons.py"""
import os
import re

from make_menu_icons import icon
from make_theme_images import ROOT, write_png

SOURCE = os.path.join(os.path.dirname(__file__), "..", "src", "panes", "project_tree_view.cpp")
RESOURCE = os.path.join(ROOT, "..", "resource.res")


def icon_names():
    with open(SOURCE, encoding="utf-8") as source:
        return sorted(set(re.findall(r'"([A-Za-z0-9_.]+\.png)"', source.read())))


if __name__ == "__main__":
    with open(RESOURCE, encoding="utf-8") as resource:
        known = set(re.findall(r'<image name="([^"]+)"', resource.read()))
    for name in icon_names():
        if name not in known:
            write_png(os.path.join(ROOT, "projectTree", name), 16, 16, icon(name))
            print(f'  <image name="{name}" file="Images/projectTree/{name}"/>')
