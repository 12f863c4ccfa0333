// The host's selectors (its navigation combo boxes above the code, its
// component and event combo boxes) and its trees, filled the way the host
// fills them: its own SendMessageA calls to its controls.
#include <windows.h>
#include <commctrl.h>

#include "sim_ide.h"

namespace trvsim {

namespace {

HTREEITEM nextItem(HWND tree, UINT relation, HTREEITEM item) {
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

// The item's text, image and expansion, asked of the tree.
SimIde::HostTreeItem readItem(HWND tree, HTREEITEM item, int depth) {
    char text[260] = "";
    TVITEMA record{};
    record.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_STATE;
    record.stateMask = TVIS_EXPANDED;
    record.hItem = item;
    record.pszText = text;
    record.cchTextMax = sizeof text;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&record));
    return {item, depth, text, record.iImage, (record.state & TVIS_EXPANDED) != 0};
}

// The child of `parent` (TVI_ROOT: a top item) with that text, or null.
HTREEITEM childNamed(HWND tree, HTREEITEM parent, const std::string& textGbk) {
    HTREEITEM item = parent == TVI_ROOT ? nextItem(tree, TVGN_ROOT, nullptr) : nextItem(tree, TVGN_CHILD, parent);
    for (; item; item = nextItem(tree, TVGN_NEXT, item))
        if (readItem(tree, item, 0).textGbk == textGbk) return item;
    return nullptr;
}

void addItems(HWND tree, HTREEITEM first, int depth, std::vector<SimIde::HostTreeItem>& items) {
    for (HTREEITEM item = first; item; item = nextItem(tree, TVGN_NEXT, item)) {
        items.push_back(readItem(tree, item, depth));
        addItems(tree, nextItem(tree, TVGN_CHILD, item), depth + 1, items);
    }
}

}  // namespace

LRESULT SimIde::addComboItem(HWND combo, const std::string& textGbk) {
    return SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(textGbk.c_str()));
}

void SimIde::clearCombo(HWND combo) { SendMessageA(combo, CB_RESETCONTENT, 0, 0); }

LRESULT SimIde::selectComboItem(HWND combo, int index) { return SendMessageA(combo, CB_SETCURSEL, WPARAM(index), 0); }

HTREEITEM SimIde::treeItemAt(HWND tree, const std::vector<std::string>& pathGbk) {
    HTREEITEM item = TVI_ROOT;
    for (const std::string& name : pathGbk)
        if (!(item = childNamed(tree, item, name))) return nullptr;
    return item;
}

bool SimIde::deleteTreeItem(HWND tree, HTREEITEM item) {
    return SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item)) != 0;
}

bool SimIde::expandTreeItem(HWND tree, HTREEITEM item, bool expand) {
    return SendMessageA(tree, TVM_EXPAND, expand ? TVE_EXPAND : TVE_COLLAPSE, reinterpret_cast<LPARAM>(item)) != 0;
}

HTREEITEM SimIde::insertTreeItem(HWND tree, const std::vector<std::string>& parentPathGbk, const std::string& textGbk,
                                 int image) {
    HTREEITEM parent = treeItemAt(tree, parentPathGbk);
    if (!parent) return nullptr;
    std::string text = textGbk;
    TVINSERTSTRUCTA insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = text.data();
    insert.item.iImage = image;
    insert.item.iSelectedImage = image;
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

std::vector<SimIde::HostTreeItem> SimIde::treeItems(HWND tree) {
    std::vector<HostTreeItem> items;
    addItems(tree, nextItem(tree, TVGN_ROOT, nullptr), 0, items);
    return items;
}

std::vector<std::pair<std::string, HWND>> SimIde::selectors() const {
    return {{"navigation 629", control({0xE81B, 135, 629})},
            {"navigation 630", control({0xE81B, 135, 630})},
            {"component 1058", control({0xE81C, 129, 0, 1000, 1058})},
            {"event 1059", control({0xE81C, 129, 0, 1000, 1059})}};
}

std::vector<std::pair<std::string, HWND>> SimIde::trees() const {
    return {{"library 1022", control({0xE81C, 129, 0, 1000, 1022})},
            {"project 1019", control({0xE81C, 129, 0, 1000, 1019})},
            {"call stack 1224", control({0xE81E, 130, 0, 1000, 1224})},
            {"variables 1109", control({0xE81E, 130, 0, 1000, 1109})},
            {"component box 1225", control({0xE81D, 110, 0, 1225})}};
}

}  // namespace trvsim
