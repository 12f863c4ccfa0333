// The host's selectors (its navigation combo boxes above the code, its
// component and event combo boxes) and its trees, filled the way the host
// fills them: its own SendMessageA calls to its controls.
#include <windows.h>
#include <commctrl.h>

#include "sim_ide.h"

namespace trvsim {

namespace {

std::string itemText(HWND tree, HTREEITEM item) {
    char text[260] = "";
    TVITEMA record{};
    record.mask = TVIF_TEXT;
    record.hItem = item;
    record.pszText = text;
    record.cchTextMax = sizeof text;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&record));
    return text;
}

// The child of `parent` (TVI_ROOT: a top item) with that text, or null.
HTREEITEM childNamed(HWND tree, HTREEITEM parent, const std::string& textGbk) {
    auto item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, parent == TVI_ROOT ? TVGN_ROOT : TVGN_CHILD,
                                                         reinterpret_cast<LPARAM>(parent == TVI_ROOT ? nullptr : parent)));
    for (; item; item = reinterpret_cast<HTREEITEM>(
                     SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item))))
        if (itemText(tree, item) == textGbk) return item;
    return nullptr;
}

}  // namespace

LRESULT SimIde::addComboItem(HWND combo, const std::string& textGbk) {
    return SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(textGbk.c_str()));
}

void SimIde::clearCombo(HWND combo) { SendMessageA(combo, CB_RESETCONTENT, 0, 0); }

LRESULT SimIde::selectComboItem(HWND combo, int index) { return SendMessageA(combo, CB_SETCURSEL, WPARAM(index), 0); }

HTREEITEM SimIde::insertTreeItem(HWND tree, const std::vector<std::string>& parentPathGbk, const std::string& textGbk,
                                 int image) {
    HTREEITEM parent = TVI_ROOT;
    for (const std::string& name : parentPathGbk)
        if (!(parent = childNamed(tree, parent, name))) return nullptr;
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

std::vector<std::pair<std::string, HWND>> SimIde::selectors() const {
    return {{"navigation 629", control({0xE81B, 135, 629})},
            {"navigation 630", control({0xE81B, 135, 630})},
            {"component 1058", componentCombo_},
            {"event 1059", eventCombo_}};
}

std::vector<std::pair<std::string, HWND>> SimIde::trees() const {
    return {{"library 1022", control({0xE81C, 129, 0, 1000, 1022})},
            {"project 1019", control({0xE81C, 129, 0, 1000, 1019})},
            {"call stack 1224", control({0xE81E, 130, 0, 1000, 1224})},
            {"variables 1109", control({0xE81E, 130, 0, 1000, 1109})},
            {"component box 1225", control({0xE81D, 110, 0, 1225})}};
}

}  // namespace trvsim
