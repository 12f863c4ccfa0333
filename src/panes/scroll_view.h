// The look every pane gives its lists, list boxes, trees and edits.
#pragma once

#include <xcgui.h>

// No border, room for the vertical scroll bar on the right, scroll bars of
// the system's width shown when needed (the horizontal one only for an edit).
void styleScrollView(HELE view);
