// List boxes, lists and list views of the toolkit stand-in. Their items live in adapters:
// a view without its adapter takes no items. Both keep the item template
// they were given, their item heights, the selected item and the refreshes
// the plug-in asked for.
#include "toolkit_internal.h"

namespace trvsim::xc {

namespace {

ListBox* listBoxOf(HELE handle) { return elementAs<ListBox>(handle, XC_LISTBOX); }
List* listOf(HELE handle) { return elementAs<List>(handle, XC_LIST); }
ListView* listViewOf(HELE handle) { return elementAs<ListView>(handle, XC_LISTVIEW); }

// The template file must read as well-formed XML; the path is kept as given.
BOOL loadItemTemplate(ItemView* view, const WCHAR* fileName) {
    pugi::xml_document document;
    if (!view || !readXmlFile(fileName, document)) return FALSE;
    view->itemTemplate = textOf(fileName);
    return TRUE;
}

void setItemHeights(ItemView* view, int height, int selectedHeight) {
    if (!view) return;
    view->itemHeight = height;
    view->selectedItemHeight = selectedHeight;
}

bool inRange(int index, size_t count) { return index >= 0 && size_t(index) < count; }

// A refresh of an item that does not exist is ignored.
void refreshItem(ItemView* view, int item, size_t count) {
    if (view && inRange(item, count)) view->itemRefreshes.push_back(item);
}

bool selectRow(List* list, int row) {
    if (!list || !inRange(row, list->rows.size())) return false;
    list->selected = row;
    return true;
}

}  // namespace

TOOLKIT_API bool userSelectListRow(HELE list, int row) {
    List* l = listOf(list);
    return l && l->enabled && selectRow(l, row);
}

TOOLKIT_API bool userSelectListBoxItem(HELE listBox, int item) {
    ListBox* box = listBoxOf(listBox);
    if (!box || !box->enabled || !inRange(item, box->items.size())) return false;
    box->selected = item;
    raiseEvent(listBox, XE_LISTBOX_SELECT, nullptr, item);
    return true;
}

TOOLKIT_API bool userToggleListViewGroup(HELE listView, int group) {
    ListView* view = listViewOf(listView);
    if (!view || !view->enabled || !inRange(group, view->groups.size())) return false;
    bool expanded = view->groups[size_t(group)].expanded = !view->groups[size_t(group)].expanded;
    raiseEvent(listView, XE_LISTVIEW_EXPAND, nullptr, group, BOOL(expanded));
    return true;
}

TOOLKIT_API bool userSelectListViewItem(HELE listView, int group, int item) {
    ListView* view = listViewOf(listView);
    if (!view || !view->enabled || !inRange(group, view->groups.size()) ||
        !inRange(item, view->groups[size_t(group)].items.size()))
        return false;
    view->selectedGroup = group;
    view->selected = item;
    raiseEvent(listView, XE_LISTVIEW_SELECT, nullptr, group, item);
    return true;
}

}  // namespace trvsim::xc

using namespace trvsim;
using namespace trvsim::xc;

// List boxes

TOOLKIT_API BOOL WINAPI XListBox_SetItemTemplateXML(HELE listBox, const WCHAR* fileName) {
    return loadItemTemplate(listBoxOf(listBox), fileName);
}

TOOLKIT_API void WINAPI XListBox_SetItemHeightDefault(HELE listBox, int height, int selectedHeight) {
    setItemHeights(listBoxOf(listBox), height, selectedHeight);
}

TOOLKIT_API void WINAPI XListBox_EnableMultiSel(HELE listBox, BOOL enable) {
    if (ListBox* box = listBoxOf(listBox)) box->multiSelect = enable;
}

// A new adapter starts empty, replacing any earlier one with its items. The
// list box stands for its adapter.
TOOLKIT_API HXCGUI WINAPI XListBox_CreateAdapter(HELE listBox) {
    ListBox* box = listBoxOf(listBox);
    if (!box) return nullptr;
    box->adapter = true;
    box->items.clear();
    box->extras.clear();
    box->selected = -1;
    return listBox;
}

// The index of the new item; -1 without an adapter.
TOOLKIT_API int WINAPI XListBox_AddItemText(HELE listBox, const WCHAR* text) {
    ListBox* box = listBoxOf(listBox);
    if (!box || !box->adapter) return -1;
    box->items.push_back(textOf(text));
    box->extras.emplace_back();
    return int(box->items.size()) - 1;
}

// An item with the image in column 0 and no text; its index, or -1 without an adapter.
TOOLKIT_API int WINAPI XListBox_AddItemImage(HELE listBox, HIMAGE image) {
    ListBox* box = listBoxOf(listBox);
    if (!box || !box->adapter) return -1;
    box->items.emplace_back();
    box->extras.push_back({image, {}});
    return int(box->items.size()) - 1;
}

// Column 0's text is the item's own; other columns are kept by number.
TOOLKIT_API BOOL WINAPI XListBox_SetItemText(HELE listBox, int item, int column, const WCHAR* text) {
    ListBox* box = listBoxOf(listBox);
    if (!box || !inRange(item, box->items.size()) || column < 0) return FALSE;
    (column == 0 ? box->items[size_t(item)] : box->extras[size_t(item)].texts[column]) = textOf(text);
    return TRUE;
}

// The text at a column; nullptr when the item does not exist or has no text there.
TOOLKIT_API const WCHAR* WINAPI XListBox_GetItemText(HELE listBox, int item, int column) {
    ListBox* box = listBoxOf(listBox);
    if (!box || !inRange(item, box->items.size()) || column < 0) return nullptr;
    if (column == 0) return box->items[size_t(item)].c_str();
    auto& texts = box->extras[size_t(item)].texts;
    auto found = texts.find(column);
    return found == texts.end() ? nullptr : found->second.c_str();
}

TOOLKIT_API void WINAPI XListBox_RefreshItem(HELE listBox, int item) {
    if (ListBox* box = listBoxOf(listBox)) refreshItem(box, item, box->items.size());
}

TOOLKIT_API void WINAPI XListBox_RefreshData(HELE listBox) {
    if (ListBox* box = listBoxOf(listBox)) ++box->dataRefreshes;
}

TOOLKIT_API void WINAPI XListBox_DeleteItemAll(HELE listBox) {
    if (ListBox* box = listBoxOf(listBox)) {
        box->items.clear();
        box->extras.clear();
        box->selected = -1;
    }
}

// Lists

TOOLKIT_API BOOL WINAPI XList_SetItemTemplateXML(HELE list, const WCHAR* fileName) {
    return loadItemTemplate(listOf(list), fileName);
}

TOOLKIT_API void WINAPI XList_SetHeaderHeight(HELE list, int height) {
    if (List* l = listOf(list)) l->headerHeight = height;
}

TOOLKIT_API void WINAPI XList_EnableMultiSel(HELE list, BOOL enable) {
    if (List* l = listOf(list)) l->multiSelect = enable;
}

TOOLKIT_API void WINAPI XList_SetItemHeightDefault(HELE list, int height, int selectedHeight) {
    setItemHeights(listOf(list), height, selectedHeight);
}

// The header adapter holds the columns. The list stands for it.
TOOLKIT_API HXCGUI WINAPI XList_CreateAdapterHeader(HELE list) {
    List* l = listOf(list);
    if (!l) return nullptr;
    if (l->headerAdapter) fail("replacing a list's header adapter is not simulated");
    l->headerAdapter = true;
    return list;
}

// The data adapter holds the rows; a new one starts empty, replacing any
// earlier one with its rows. The list stands for it.
TOOLKIT_API HXCGUI WINAPI XList_CreateAdapter(HELE list) {
    List* l = listOf(list);
    if (!l) return nullptr;
    l->adapter = true;
    l->rows.clear();
    l->selected = -1;
    return list;
}

// Adds a column after the others, with an empty cell in every row; its
// index, or -1 without a header adapter.
TOOLKIT_API int WINAPI XList_AddColumnText(HELE list, int width, const WCHAR* name, const WCHAR* text) {
    List* l = listOf(list);
    if (!l || !l->headerAdapter) return -1;
    l->columns.push_back({width, textOf(name), textOf(text)});
    for (auto& row : l->rows) row.resize(l->columns.size());
    return int(l->columns.size()) - 1;
}

// Appends a row with the text in column 0 and the other cells empty; its
// index, or -1 without a data adapter or without a column to hold the text.
TOOLKIT_API int WINAPI XList_AddItemText(HELE list, const WCHAR* text) {
    List* l = listOf(list);
    if (!l || !l->adapter || l->columns.empty()) return -1;
    std::vector<WString> row(l->columns.size());
    row[0] = textOf(text);
    l->rows.push_back(std::move(row));
    return int(l->rows.size()) - 1;
}

TOOLKIT_API BOOL WINAPI XList_SetItemText(HELE list, int item, int column, const WCHAR* text) {
    List* l = listOf(list);
    if (!l || !inRange(item, l->rows.size()) || !inRange(column, l->columns.size())) return FALSE;
    l->rows[size_t(item)][size_t(column)] = textOf(text);
    return TRUE;
}

TOOLKIT_API void WINAPI XList_RefreshItem(HELE list, int item) {
    if (List* l = listOf(list)) refreshItem(l, item, l->rows.size());
}

TOOLKIT_API void WINAPI XList_RefreshData(HELE list) {
    if (List* l = listOf(list)) ++l->dataRefreshes;
}

// Later rows move up; the selection moves with its row, or goes with it.
TOOLKIT_API BOOL WINAPI XList_DeleteItem(HELE list, int item) {
    List* l = listOf(list);
    if (!l || !inRange(item, l->rows.size())) return FALSE;
    l->rows.erase(l->rows.begin() + item);
    if (l->selected == item)
        l->selected = -1;
    else if (l->selected > item)
        --l->selected;
    return TRUE;
}

TOOLKIT_API void WINAPI XList_DeleteItemAll(HELE list) {
    if (List* l = listOf(list)) {
        l->rows.clear();
        l->selected = -1;
    }
}

TOOLKIT_API int WINAPI XList_GetSelectItem(HELE list) {
    List* l = listOf(list);
    return l ? l->selected : -1;
}

TOOLKIT_API BOOL WINAPI XList_SetSelectItem(HELE list, int item) { return selectRow(listOf(list), item); }

// List views

TOOLKIT_API BOOL WINAPI XListView_SetItemTemplateXML(HELE listView, const WCHAR* fileName) {
    return loadItemTemplate(listViewOf(listView), fileName);
}

TOOLKIT_API void WINAPI XListView_EnableMultiSel(HELE listView, BOOL enable) {
    if (ListView* view = listViewOf(listView)) view->multiSelect = enable;
}

TOOLKIT_API void WINAPI XListView_SetItemSize(HELE listView, int width, int height) {
    if (ListView* view = listViewOf(listView)) view->itemSize = {width, height};
}

// A new adapter starts empty, replacing any earlier one with its groups. The
// list view stands for it.
TOOLKIT_API HXCGUI WINAPI XListView_CreateAdapter(HELE listView) {
    ListView* view = listViewOf(listView);
    if (!view) return nullptr;
    view->adapter = true;
    view->groups.clear();
    view->selected = view->selectedGroup = -1;
    return listView;
}

// A group after the others (only that place is simulated), expanded, with
// the text in column 0; its index, or -1 without an adapter.
TOOLKIT_API int WINAPI XListView_Group_AddItemText(HELE listView, const WCHAR* text, int position) {
    ListView* view = listViewOf(listView);
    if (!view || !view->adapter) return -1;
    if (position != -1) fail("XListView_Group_AddItemText at a place other than the end is not simulated");
    view->groups.emplace_back().texts[0] = textOf(text);
    return int(view->groups.size()) - 1;
}

TOOLKIT_API BOOL WINAPI XListView_Group_SetText(HELE listView, int group, int column, const WCHAR* text) {
    ListView* view = listViewOf(listView);
    if (!view || !inRange(group, view->groups.size()) || column < 0) return FALSE;
    view->groups[size_t(group)].texts[column] = textOf(text);
    return TRUE;
}

TOOLKIT_API BOOL WINAPI XListView_ExpandGroup(HELE listView, int group, BOOL expand) {
    ListView* view = listViewOf(listView);
    if (!view || !inRange(group, view->groups.size())) return FALSE;
    view->groups[size_t(group)].expanded = expand != FALSE;
    return TRUE;
}

// Every group goes, with its items and the selection.
TOOLKIT_API void WINAPI XListView_DeleteAllGroup(HELE listView) {
    if (ListView* view = listViewOf(listView)) {
        view->groups.clear();
        view->selected = view->selectedGroup = -1;
    }
}

// An item after the others of the group (only that place is simulated) with
// the image in column 0; its index within the group, or -1 without the group.
TOOLKIT_API int WINAPI XListView_Item_AddItemImage(HELE listView, int group, HIMAGE image, int position) {
    ListView* view = listViewOf(listView);
    if (!view || !inRange(group, view->groups.size())) return -1;
    if (position != -1) fail("XListView_Item_AddItemImage at a place other than the end is not simulated");
    auto& items = view->groups[size_t(group)].items;
    items.push_back({image, {}});
    return int(items.size()) - 1;
}

TOOLKIT_API BOOL WINAPI XListView_Item_SetText(HELE listView, int group, int item, int column, const WCHAR* text) {
    ListView* view = listViewOf(listView);
    if (!view || !inRange(group, view->groups.size()) || column < 0) return FALSE;
    auto& items = view->groups[size_t(group)].items;
    if (!inRange(item, items.size())) return FALSE;
    items[size_t(item)].texts[column] = textOf(text);
    return TRUE;
}
