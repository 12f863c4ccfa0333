// List boxes and lists of the toolkit stand-in. Their items live in adapters:
// a view without its adapter takes no items. Both keep the item template
// they were given, their item heights, the selected item and the refreshes
// the plug-in asked for.
#include "toolkit_internal.h"

namespace trvsim::xc {

namespace {

ListBox* listBoxOf(HELE handle) { return elementAs<ListBox>(handle, XC_LISTBOX); }
List* listOf(HELE handle) { return elementAs<List>(handle, XC_LIST); }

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

// A row's template objects go when the row does, or when the list is drawn anew.
void dropTemplates(List& list, size_t row) {
    if (row >= list.templates.size()) return;
    for (auto& [place, object] : list.templates[row]) destroyElement(object);
    list.templates.erase(list.templates.begin() + ptrdiff_t(row));
}

void dropAllRows(List& list) {
    while (!list.templates.empty()) dropTemplates(list, list.templates.size() - 1);
    list.rows.clear();
    list.rowData.clear();
    list.selected = -1;
}

// The text shapes of the item template, one per `text` element: its item id
// and its column (attribute "column", 0 when absent).
std::vector<std::pair<int, int>> templateTexts(const WString& path) {
    std::vector<std::pair<int, int>> texts;
    pugi::xml_document document;
    if (path.empty() || !readXmlFile(path.c_str(), document)) return texts;
    for (pugi::xml_node text : document.child("template").child("item").children("text"))
        texts.emplace_back(text.attribute("column").as_int(), text.attribute("id").as_int());
    return texts;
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

// Header items lie side by side, as wide as their columns, as high as the
// header; rows lie below it, the row space between two.
TOOLKIT_API void drawList(HELE list) {
    List* l = listOf(list);
    if (!l) return;
    auto draw = [](HXCGUI on, int event, auto* record) {
        auto owned = std::make_unique<DrawSurface>();
        DrawSurface* surface = owned.get();
        HDRAW surfaceHandle = addObject(std::move(owned));
        raiseEvent(on, event, nullptr, surfaceHandle, record);
        std::vector<Drawn> drawn = std::move(surface->drawn);
        toolkit().objects.erase(reinterpret_cast<UINT_PTR>(surfaceHandle));
        return drawn;
    };
    l->headerDrawn.clear();
    l->cellDrawn.clear();
    LONG left = 0;
    for (size_t c = 0; c < l->columns.size(); ++c) {
        XCListHeaderItem item{int(c), {}, {left, 0, left + l->columns[c].width, l->headerHeight}};
        l->headerDrawn.push_back(l->header ? draw(l->header, XE_LIST_HEADER_DRAW_ITEM, &item) : std::vector<Drawn>());
        left += l->columns[c].width;
    }
    while (!l->templates.empty()) dropTemplates(*l, l->templates.size() - 1);
    auto texts = templateTexts(l->itemTemplate);
    for (size_t r = 0; r < l->rows.size(); ++r) {
        LONG top = l->headerHeight + LONG(r) * (l->itemHeight + l->rowSpace);
        auto& made = l->templates.emplace_back();
        for (auto [column, id] : texts)
            if (column >= 0 && size_t(column) < l->columns.size()) {
                Element* shape = makeElement<Element>(XC_SHAPE_TEXT, 0, 0, l->columns[size_t(column)].width,
                                                      l->itemHeight, nullptr);
                shape->text = l->rows[r][size_t(column)];
                made[{column, id}] = shape->handle;
            }
        XCListItem row{int(r), -1, 0, {0, top, left, top + l->itemHeight}};
        raiseEvent(list, XE_LIST_TEMPLATE_MADE, nullptr, &row);
        auto& cells = l->cellDrawn.emplace_back();
        LONG cellLeft = 0;
        for (size_t c = 0; c < l->columns.size(); ++c) {
            XCListItem cell{int(r), int(c), 0, {cellLeft, top, cellLeft + l->columns[c].width, top + l->itemHeight}};
            cells.push_back(draw(list, XE_LIST_DRAW_ITEM, &cell));
            cellLeft += l->columns[c].width;
        }
    }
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
    box->selected = -1;
    return listBox;
}

// The index of the new item; -1 without an adapter.
TOOLKIT_API int WINAPI XListBox_AddItemText(HELE listBox, const WCHAR* text) {
    ListBox* box = listBoxOf(listBox);
    if (!box || !box->adapter) return -1;
    box->items.push_back(textOf(text));
    return int(box->items.size()) - 1;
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
    l->rowData.erase(l->rowData.begin() + item);
    dropTemplates(*l, size_t(item));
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

// The template object with the item id in that cell of a drawn row; null
// when the row was not drawn or its template has no such object.
TOOLKIT_API HXCGUI WINAPI XList_GetTemplateObject(HELE list, int item, int column, int itemId) {
    List* l = listOf(list);
    if (!l || !inRange(item, l->templates.size())) return nullptr;
    auto found = l->templates[size_t(item)].find({column, itemId});
    return found == l->templates[size_t(item)].end() ? nullptr : found->second;
}
