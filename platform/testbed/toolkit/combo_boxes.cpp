// Combo boxes of the toolkit stand-in: an edit with a list of items in an
// adapter of two columns (an item's image stands in column 0), an item
// template, and a list that drops down in a window of its own (see
// ComboBox in toolkit_state.h).
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "toolkit_internal.h"

namespace trvsim::xc {

namespace {

constexpr int adapterColumns = 2;
constexpr int defaultRowHeight = 22;

ComboBox* comboOf(HELE handle) { return elementAs<ComboBox>(handle, XC_COMBOBOX); }

ComboBox* comboWithAdapter(HELE combo, const char* function) {
    ComboBox* c = comboOf(combo);
    if (c && !c->adapter) {
        std::fprintf(stderr, "toolkit stand-in: %s on a combo box without an adapter\n", function);
        std::abort();
    }
    return c;
}

// The height of one item: the item template's, or the default one.
int rowHeight(const ComboBox& combo) {
    pugi::xml_document document;
    if (combo.itemTemplate.empty() || !readXmlFile(combo.itemTemplate.c_str(), document)) return defaultRowHeight;
    int height = document.child("template").child("item").attribute("height").as_int();
    return height > 0 ? height : defaultRowHeight;
}

// The screen point below the combo box's left edge.
POINT belowCombo(const ComboBox& combo) {
    RECT r{};
    XEle_GetWndClientRect(combo.handle, &r);
    POINT corner{r.left, r.bottom};
    ClientToScreen(XEle_GetHWND(combo.handle), &corner);
    return corner;
}

// Makes the drop-down window when the list first drops down, with its list
// filling it.
void makeDropDown(ComboBox& combo) {
    int width = combo.rect.right - combo.rect.left;
    int rows = std::max(int(combo.items.size()), 1);
    int height = std::min(rows * rowHeight(combo), combo.dropHeight);
    POINT corner = belowCombo(combo);
    HWINDOW window = createWindow(XC_WINDOW, WS_EX_TOOLWINDOW, 0, "XCGUI_DropDown", corner.x, corner.y, width,
                                  height, WString().c_str(), XEle_GetHWND(combo.handle));
    ListBox* list = makeElement<ListBox>(XC_LISTBOX, 0, 0, width, height, window);
    list->widthMode = list->heightMode = XC_LAYOUT_SIZE_FILL;
    list->comboBox = combo.handle;
    list->itemTemplate = combo.itemTemplate;
    combo.dropDown = window;
    combo.dropList = list->handle;
    layOutWindow(window);
}

void closeList(ComboBox& combo) {
    combo.dropped = false;
    if (WindowObject* w = windowOf(combo.dropDown)) ShowWindow(w->hwnd, SW_HIDE);
}

}  // namespace

TOOLKIT_API bool userOpenComboList(HELE handle) {
    ComboBox* combo = comboOf(handle);
    if (!combo || combo->dropped || !combo->enabled) return false;
    if (!windowOf(combo->dropDown)) {
        makeDropDown(*combo);
    } else {
        RECT r{};
        GetWindowRect(XWnd_GetHWND(combo->dropDown), &r);
        POINT corner = belowCombo(*combo);
        MoveWindow(XWnd_GetHWND(combo->dropDown), corner.x, corner.y, r.right - r.left, r.bottom - r.top, TRUE);
    }
    HWINDOW window = combo->dropDown;
    raiseEvent(handle, XE_COMBOBOX_POPUP, nullptr, window, combo->dropList);
    if ((combo = comboOf(handle)) == nullptr || !windowOf(window)) return false;
    combo->dropped = true;
    // Over every other window, as lists that drop down are; it takes no activation.
    SetWindowPos(XWnd_GetHWND(window), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return true;
}

TOOLKIT_API bool userCloseComboList(HELE handle) {
    ComboBox* combo = comboOf(handle);
    if (!combo || !combo->dropped) return false;
    closeList(*combo);
    return true;
}

TOOLKIT_API bool userPickComboItem(HELE handle, int index) {
    ComboBox* combo = comboOf(handle);
    if (!combo || (!combo->dropped && !userOpenComboList(handle))) return false;
    if ((combo = comboOf(handle)) == nullptr) return false;
    bool picked = index >= 0 && size_t(index) < combo->items.size() &&
                  !raiseEvent(handle, XE_COMBOBOX_SELECT, nullptr, index);
    if ((combo = comboOf(handle)) == nullptr) return false;
    if (picked) {  // the edit shows the item's first text
        const auto& texts = combo->items[size_t(index)].texts;
        combo->text = texts.empty() ? WString() : texts.begin()->second;
    }
    closeList(*combo);
    return picked;
}

}  // namespace trvsim::xc

using namespace trvsim;
using namespace trvsim::xc;

TOOLKIT_API HELE WINAPI XComboBox_Create(int x, int y, int width, int height, HXCGUI parent) {
    requireInitialised("XComboBox_Create");
    HELE made = makeElement<ComboBox>(XC_COMBOBOX, x, y, width, height, parent)->handle;
    layOutAround(made);
    return made;
}

TOOLKIT_API void WINAPI XComboBox_EnableEdit(HELE combo, BOOL enable) {
    if (ComboBox* c = comboOf(combo)) c->editable = enable;
}

TOOLKIT_API BOOL WINAPI XComboBox_SetItemTemplateXML(HELE combo, const WCHAR* fileName) {
    ComboBox* c = comboOf(combo);
    pugi::xml_document document;
    if (!c || !readXmlFile(fileName, document)) return FALSE;
    c->itemTemplate = textOf(fileName);
    return TRUE;
}

TOOLKIT_API HXCGUI WINAPI XComboBox_CreateAdapter(HELE combo) {
    ComboBox* c = comboOf(combo);
    if (!c) return nullptr;
    c->adapter = true;
    return combo;
}

TOOLKIT_API void WINAPI XComboBox_SetDropHeight(HELE combo, int height) {
    if (ComboBox* c = comboOf(combo)) c->dropHeight = std::max(height, 0);
}

TOOLKIT_API BOOL WINAPI XComboBox_DeleteItemAll(HELE combo) {
    ComboBox* c = comboWithAdapter(combo, "XComboBox_DeleteItemAll");
    if (!c) return FALSE;
    c->items.clear();
    return TRUE;
}

TOOLKIT_API int WINAPI XComboBox_AddItemText(HELE combo, const WCHAR* text) {
    ComboBox* c = comboWithAdapter(combo, "XComboBox_AddItemText");
    if (!c) return -1;
    c->items.push_back({nullptr, {{0, textOf(text)}}});
    return int(c->items.size()) - 1;
}

// An item holding only the image (none for 0).
TOOLKIT_API int WINAPI XComboBox_AddItemImage(HELE combo, HIMAGE image) {
    ComboBox* c = comboWithAdapter(combo, "XComboBox_AddItemImage");
    if (!c) return -1;
    c->items.push_back({objectOf(image) && objectOf(image)->type == XC_IMAGE ? image : nullptr, {}});
    return int(c->items.size()) - 1;
}

TOOLKIT_API BOOL WINAPI XComboBox_SetItemText(HELE combo, int item, int column, const WCHAR* text) {
    ComboBox* c = comboWithAdapter(combo, "XComboBox_SetItemText");
    if (!c || item < 0 || size_t(item) >= c->items.size() || column < 0 || column >= adapterColumns) return FALSE;
    c->items[size_t(item)].texts[column] = textOf(text);
    return TRUE;
}

TOOLKIT_API const WCHAR* WINAPI XComboBox_GetItemText(HELE combo, int item, int column) {
    ComboBox* c = comboOf(combo);
    if (!c || item < 0 || size_t(item) >= c->items.size()) return nullptr;
    const auto& texts = c->items[size_t(item)].texts;
    auto found = texts.find(column);
    return found == texts.end() ? nullptr : found->second.c_str();
}

// The combo box stands for its own adapter once it has one.
TOOLKIT_API HXCGUI WINAPI XComboBox_GetAdapter(HELE combo) {
    ComboBox* c = comboOf(combo);
    return c && c->adapter ? combo : nullptr;
}

// Drops the list down as the user's click does; FALSE when it is down already.
TOOLKIT_API BOOL WINAPI XComboBox_PopupDropList(HELE combo) { return userOpenComboList(combo); }

TOOLKIT_API int WINAPI XComboBox_GetCount(HELE combo) {
    ComboBox* c = comboOf(combo);
    return c ? int(c->items.size()) : 0;
}
