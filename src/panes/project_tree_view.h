// The pane "项目结构": a themed copy of the host's project tree, kept in step
// with every item the host inserts, deletes, expands or collapses. Each copy
// carries its host item's handle, which is how the view's actions find their
// way back to the host.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

void buildProjectTreeView();
// The host's project tree changed; `parent` is 0 (or TVI_ROOT) for a top item.
void onProjectItemInserted(const std::string& text, HTREEITEM parent, int image, HTREEITEM item);
// `item` may be TVI_ROOT: the host emptied its tree.
void onProjectItemDeleted(HTREEITEM item);
void onProjectItemExpanded(HTREEITEM item);
void onProjectItemCollapsed(HTREEITEM item);
