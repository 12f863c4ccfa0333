// List boxes, lists and list views of the toolkit stand-in. Their items live
// in adapters: a view without its adapter takes no items. All keep the item template
// they were given, their item heights, the selected item and the refreshes
// the plug-in asked for. A drawn item's template objects are shape texts: a
// list box's are the template's texts (each shows the column its "column"
// attribute names, 0 without one), a list row's one per cell, with the
// identifier column + 1.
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

// An item's template objects go; the next drawing makes them again.
void forgetShown(ItemView& view, int item) {
    auto found = view.shown.find(item);
    if (found == view.shown.end()) return;
    for (auto& [id, object] : found->second.objects) destroyElement(object);
    view.shown.erase(found);
}

void forgetAllShown(ItemView& view) {
    while (!view.shown.empty()) forgetShown(view, view.shown.begin()->first);
}

// A refresh of an item that does not exist is ignored.
void refreshItem(ItemView* view, int item, size_t count) {
    if (!view || !inRange(item, count)) return;
    view->itemRefreshes.push_back(item);
    forgetShown(*view, item);
}

HXCGUI makeShapeText(const WString& text) {
    Element* shape = makeElement<Element>(XC_SHAPE_TEXT, 0, 0, 0, 0, nullptr);
    shape->text = text;
    return shape->handle;
}

// The template's texts: identifier and column shown.
std::vector<std::pair<int, int>> templateTexts(const WString& file) {
    std::vector<std::pair<int, int>> texts;
    pugi::xml_document document;
    if (file.empty() || !readXmlFile(file.c_str(), document)) return texts;
    for (pugi::xml_node text : document.child("template").child("item").children("text"))
        texts.push_back({text.attribute("id").as_int(), text.attribute("column").as_int(0)});
    return texts;
}

// Items lie one under the other from `top`, `space` between two.
RECT itemRect(const ItemView& view, int index, int top, int space = 0) {
    int height = view.itemHeight > 0 ? view.itemHeight : 20;
    int itemTop = top + index * (height + space);
    return {0, itemTop, view.rect.right - view.rect.left, itemTop + height};
}

int itemState(const ItemView& view, int index) {
    return index == view.selected ? XC_LIST_ITEM_STATE_SELECT : XC_LIST_ITEM_STATE_LEAVE;
}

void drawListBoxItems(ListBox& box) {
    if (box.comboBox) return;  // its combo box's items show there
    auto texts = templateTexts(box.itemTemplate);
    for (int i = 0; i < int(box.items.size()); ++i) {
        if (box.shown.count(i)) continue;
        ItemView::Shown& shown = box.shown[i];
        for (auto [id, column] : texts) shown.objects.push_back({id, makeShapeText(box.items[size_t(i)].text(column))});
        XCListBoxItem record{i, itemState(box, i), itemRect(box, i, 0)};
        raiseEvent(box.handle, XE_LISTBOX_TEMPLATE_MADE, nullptr, &record);
        if (!listBoxOf(box.handle)) return;
    }
}

// Header items lie side by side, as wide as their columns, as high as the
// header; each is drawn through its header's event.
void drawListHeader(List& list) {
    list.headerDrawn.clear();
    LONG left = 0;
    for (const List::Column& column : list.columns) {
        XCListHeaderItem item{int(list.headerDrawn.size()), {}, {left, 0, left + column.width, list.headerHeight}};
        list.headerDrawn.push_back(list.header ? drawThrough(list.header, XE_LIST_HEADER_DRAW_ITEM, &item)
                                               : std::vector<Drawn>());
        left += column.width;
    }
}

// Rows lie below the header; each cell is drawn through the list's event,
// and what the cells of a row drew is kept with the row, in column order.
void drawListRows(List& list) {
    drawListHeader(list);
    if (!listOf(list.handle)) return;
    int header = list.headerHeight;
    for (int i = 0; i < int(list.rows.size()); ++i) {
        if (list.shown.count(i)) continue;
        ItemView::Shown& shown = list.shown[i];
        for (size_t column = 0; column < list.columns.size(); ++column)
            shown.objects.push_back({int(column) + 1, makeShapeText(list.rows[size_t(i)][column])});
        XCListItem record{i, -1, itemState(list, i), itemRect(list, i, header, list.rowSpace)};
        raiseEvent(list.handle, XE_LIST_TEMPLATE_MADE, nullptr, &record);
        if (!listOf(list.handle)) return;
    }
    for (int i = 0; i < int(list.rows.size()); ++i) {
        RECT row = itemRect(list, i, header, list.rowSpace);
        std::vector<Drawn> drawn;
        LONG left = 0;
        for (size_t column = 0; column < list.columns.size(); ++column) {
            LONG right = left + list.columns[column].width;
            XCListItem record{i, int(column), itemState(list, i), {left, row.top, right, row.bottom}};
            std::vector<Drawn> cell = drawThrough(list.handle, XE_LIST_DRAW_ITEM, &record);
            if (!listOf(list.handle)) return;
            drawn.insert(drawn.end(), cell.begin(), cell.end());
            left = right;
        }
        list.shown[i].drawn = std::move(drawn);
    }
}

HXCGUI templateObject(const ItemView* view, int item, int id) {
    if (!view) return nullptr;
    auto found = view->shown.find(item);
    if (found == view->shown.end()) return nullptr;
    for (auto& [objectId, object] : found->second.objects)
        if (objectId == id) return object;
    return nullptr;
}

ListBox::Item* listBoxItem(HELE listBox, int item) {
    ListBox* box = listBoxOf(listBox);
    return box && inRange(item, box->items.size()) ? &box->items[size_t(item)] : nullptr;
}

void dropAllRows(List& list) {
    forgetAllShown(list);
    list.rows.clear();
    list.rowData.clear();
    list.selected = -1;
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

void drawItems(ItemView& view) {
    if (auto* box = dynamic_cast<ListBox*>(&view)) drawListBoxItems(*box);
    if (auto* list = dynamic_cast<List*>(&view)) drawListRows(*list);
    if (dynamic_cast<Tree*>(&view)) drawTreeItems(view.handle);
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
    forgetAllShown(*box);
    box->items.clear();
    box->selected = -1;
    return listBox;
}

// The index of the new item, with the text in column 0; -1 without an adapter.
TOOLKIT_API int WINAPI XListBox_AddItemText(HELE listBox, const WCHAR* text) {
    ListBox* box = listBoxOf(listBox);
    if (!box || !box->adapter) return -1;
    box->items.push_back({{{0, textOf(text)}}, nullptr, {}});
    return int(box->items.size()) - 1;
}

// The index of the new item, with the image in column 0; -1 without an adapter.
TOOLKIT_API int WINAPI XListBox_AddItemImage(HELE listBox, HIMAGE image) {
    ListBox* box = listBoxOf(listBox);
    if (!box || !box->adapter) return -1;
    box->items.push_back({{}, image, {}});
    return int(box->items.size()) - 1;
}

TOOLKIT_API BOOL WINAPI XListBox_SetItemText(HELE listBox, int item, int column, const WCHAR* text) {
    ListBox::Item* i = listBoxItem(listBox, item);
    if (!i || column < 0) return FALSE;
    i->texts[column] = textOf(text);
    forgetShown(*listBoxOf(listBox), item);
    return TRUE;
}

// The text stays valid until the item changes; null for a missing item or
// a column without text.
TOOLKIT_API const WCHAR* WINAPI XListBox_GetItemText(HELE listBox, int item, int column) {
    ListBox::Item* i = listBoxItem(listBox, item);
    if (!i) return nullptr;
    auto found = i->texts.find(column);
    return found == i->texts.end() ? nullptr : found->second.c_str();
}

// The image of the template element of that name.
TOOLKIT_API BOOL WINAPI XListBox_SetItemImageEx(HELE listBox, int item, const WCHAR* name, HIMAGE image) {
    ListBox::Item* i = listBoxItem(listBox, item);
    if (!i || !name) return FALSE;
    i->images[textOf(name)] = image;
    return TRUE;
}

TOOLKIT_API int WINAPI XListBox_GetCount_AD(HELE listBox) {
    ListBox* box = listBoxOf(listBox);
    return box ? int(box->items.size()) : 0;
}

// A drawn item's template object with that identifier; null otherwise.
TOOLKIT_API HXCGUI WINAPI XListBox_GetTemplateObject(HELE listBox, int item, int id) {
    return templateObject(listBoxOf(listBox), item, id);
}

TOOLKIT_API void WINAPI XListBox_RefreshItem(HELE listBox, int item) {
    if (ListBox* box = listBoxOf(listBox)) refreshItem(box, item, box->items.size());
}

TOOLKIT_API void WINAPI XListBox_RefreshData(HELE listBox) {
    if (ListBox* box = listBoxOf(listBox)) {
        ++box->dataRefreshes;
        forgetAllShown(*box);
    }
}

TOOLKIT_API void WINAPI XListBox_DeleteItemAll(HELE listBox) {
    if (ListBox* box = listBoxOf(listBox)) {
        forgetAllShown(*box);
        box->items.clear();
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
    dropAllRows(*l);
    return list;
}

// Adds a column after the others, with an empty cell in every row; its
// index, or -1 without a header adapter.
TOOLKIT_API int WINAPI XList_AddColumnText(HELE list, int width, const WCHAR* name, const WCHAR* text) {
    List* l = listOf(list);
    if (!l || !l->headerAdapter) return -1;
    l->columns.push_back({width, textOf(name), textOf(text)});
    for (auto& row : l->rows) row.resize(l->columns.size());
    for (auto& row : l->rowData) row.resize(l->columns.size());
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
    l->rowData.emplace_back(l->columns.size());
    return int(l->rows.size()) - 1;
}

TOOLKIT_API BOOL WINAPI XList_SetItemText(HELE list, int item, int column, const WCHAR* text) {
    List* l = listOf(list);
    if (!l || !inRange(item, l->rows.size()) || !inRange(column, l->columns.size())) return FALSE;
    l->rows[size_t(item)][size_t(column)] = textOf(text);
    forgetShown(*l, item);
    return TRUE;
}

// The text stays valid until the row changes; null for a missing cell.
TOOLKIT_API const WCHAR* WINAPI XList_GetItemText(HELE list, int item, int column) {
    List* l = listOf(list);
    if (!l || !inRange(item, l->rows.size()) || !inRange(column, l->columns.size())) return nullptr;
    return l->rows[size_t(item)][size_t(column)].c_str();
}

// A drawn row's template object with that identifier in that column; null otherwise.
TOOLKIT_API HXCGUI WINAPI XList_GetTemplateObject(HELE list, int item, int column, int id) {
    return id == column + 1 ? templateObject(listOf(list), item, id) : nullptr;
}

TOOLKIT_API void WINAPI XList_RefreshItem(HELE list, int item) {
    if (List* l = listOf(list)) refreshItem(l, item, l->rows.size());
}

TOOLKIT_API void WINAPI XList_RefreshData(HELE list) {
    if (List* l = listOf(list)) {
        ++l->dataRefreshes;
        forgetAllShown(*l);
    }
}

// Later rows move up; the selection moves with its row, or goes with it.
TOOLKIT_API BOOL WINAPI XList_DeleteItem(HELE list, int item) {
    List* l = listOf(list);
    if (!l || !inRange(item, l->rows.size())) return FALSE;
    forgetAllShown(*l);  // the rows below move up
    l->rows.erase(l->rows.begin() + item);
    l->rowData.erase(l->rowData.begin() + item);
    if (l->selected == item)
        l->selected = -1;
    else if (l->selected > item)
        --l->selected;
    return TRUE;
}

TOOLKIT_API void WINAPI XList_DeleteItemAll(HELE list) {
    if (List* l = listOf(list)) dropAllRows(*l);
}

TOOLKIT_API int WINAPI XList_GetSelectItem(HELE list) {
    List* l = listOf(list);
    return l ? l->selected : -1;
}

TOOLKIT_API BOOL WINAPI XList_SetSelectItem(HELE list, int item) { return selectRow(listOf(list), item); }

TOOLKIT_API void WINAPI XList_SetRowSpace(HELE list, int space) {
    if (List* l = listOf(list)) l->rowSpace = space;
}

// The header: an element of the list's own, made when first asked for.
TOOLKIT_API HELE WINAPI XList_GetHeaderHELE(HELE list) {
    List* l = listOf(list);
    if (!l) return nullptr;
    if (!l->header) l->header = makeElement<Element>(XC_ELE, 0, 0, 0, l->headerHeight, nullptr)->handle;
    return l->header;
}

TOOLKIT_API BOOL WINAPI XList_SetItemData(HELE list, int item, int column, INT_PTR data) {
    List* l = listOf(list);
    if (!l || !inRange(item, l->rows.size()) || !inRange(column, l->columns.size())) return FALSE;
    l->rowData[size_t(item)][size_t(column)] = data;
    return TRUE;
}

// 0 for a cell that does not exist.
TOOLKIT_API INT_PTR WINAPI XList_GetItemData(HELE list, int item, int column) {
    List* l = listOf(list);
    if (!l || !inRange(item, l->rows.size()) || !inRange(column, l->columns.size())) return 0;
    return l->rowData[size_t(item)][size_t(column)];
}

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
