// The look every pane gives its lists, list boxes, trees and edits, and the
// look of a tree item made from the item template "LibsTreeItem.xml".
#pragma once

#include <xcgui.h>

// No border, room for the vertical scroll bar on the right, scroll bars of
// the system's width shown when needed (the horizontal one only for an edit).
void styleScrollView(HELE view);

// A tree of items made from "LibsTreeItem.xml": rows 20 high, no connecting
// lines, indentation 10, a data adapter, and each item's expand button and
// text in the dark look once made.
void setUpItemTree(HELE tree);
