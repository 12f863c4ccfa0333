// The pane "易支持库": a themed copy of the host's support-library tree, with
// the direct children of the selected entry in a list beside it and the
// entry's help text, which the host writes when its own tree selects the
// entry, below that list. A find box selects entries by their text.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

void buildLibraryTreeView();
// The host inserted an item into its library tree; `parent` is 0 for a top item.
void onLibraryItemInserted(const std::string& text, HTREEITEM parent, int image, HTREEITEM item);
// The host deleted an item of its library tree, any item: the copy is emptied.
void onLibraryTreeCleared();
