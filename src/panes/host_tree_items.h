// Reading the host's tree views, for the views that copy them.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <vector>

// Every item of a host tree in pre-order (an item, then its children, then
// its next sibling), at most as many as the tree counts.
std::vector<HTREEITEM> listHostTreeItems(HWND tree);
// The image index the host gave an item.
int hostTreeItemImage(HWND tree, HTREEITEM item);
