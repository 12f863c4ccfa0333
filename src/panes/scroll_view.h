// The look every pane gives its lists, list boxes, trees and edits, and the
// look of a tree item made from the item template "LibsTreeItem.xml".
#pragma once

#include <xcgui.h>

// No border, room for the vertical scroll bar on the right, scroll bars of
// the system's width shown when needed (the horizontal one only for an edit).
void styleScrollView(HELE view);

// Tree event 122 (an item's template objects were made): its expand button
// (object 0) and its text (object 2) get the dark look.
int CALLBACK onTreeItemObjectsMade(HELE tree, int item, BOOL* handled);
