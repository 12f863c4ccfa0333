#include "library_tree_view.h"

#include <xcgui.h>

#include <cstdlib>
#include <vector>

#include "commands/linker_switcher.h"
#include "data/keyed_table.h"
#include "host/ide_window_map.h"
#include "host/toolkit_text.h"
#include "host_text.h"
#include "pane_layout.h"
#include "scroll_view.h"

namespace {

HELE viewTree = nullptr;
HELE childList = nullptr;
HELE helpEdit = nullptr;
HELE findBox = nullptr;
// Host item handle to the identifier of its copy.
KeyedTable libraryItemMap;
// The view items the find box lists, in the order of its items.
std::vector<int> foundItems;

constexpr int textColumn = 1, childIdColumn = 2;

bool treeIsLive() { return XC_IsHXCGUI(viewTree, XC_TREE); }

// The icons by the host's image index; other indexes have none.
struct LibraryIcon {
    int image;
    const char* file;
};
const LibraryIcon libraryIcons[] = {
    {0, "VBLibrary_16x.png"},      {1, "MethodSnippet_16x.png"}, {2, "Method_left_16x.png"},
    {3, "WindowsForm_16x.png"},    {4, "Event_left_16x.png"},    {5, "Structure_16x.png"},
    {6, "Enumerator_16x.png"},     {7, "Enumerator_left_16x.png"}, {8, "Field_left_16x.png"},
    {9, "Constant_left_16x.png"},  {10, "PickBranch_16x.png"},   {11, "LocalVariable_16x.png"},
    {12, "MatchTag_16x.png"},      {17, "MatchTag_16x.png"},     {25, "MatchTag_16x.png"},
    {26, "MatchTag_16x.png"},      {14, "ReparentBranch_16x.png"}, {23, "DivideMember_16x.png"},
    {24, "LaunchInstrumentationTargetBinary_16x.png"},           {28, "ReturnValue_16x.png"},
    {30, "Database_16x.png"},
};

HIMAGE iconFor(int image) {
    for (const LibraryIcon& icon : libraryIcons)
        if (icon.image == image) return themeImage(icon.file);
    return nullptr;
}

std::string itemText(int item) {
    const WCHAR* text = XTree_GetItemText(viewTree, item, textColumn);
    return text ? fromToolkitText(text) : std::string();
}

// The host item copied as this view item: the first key, in the table's
// order, whose value it is; 0 for none.
INT_PTR hostItemOf(int item) {
    std::vector<INT_PTR> hostItems;
    libraryItemMap.keys(hostItems);
    for (INT_PTR host : hostItems)
        if (libraryItemMap.get(host) == item) return host;
    return 0;
}

// The host selects its item and writes the entry's help text, which the
// help edit then shows. False when the view item has no host item.
bool selectOnHost(int item) {
    INT_PTR host = hostItemOf(item);
    if (host <= 0) return false;
    SendMessageA(ideWindows->libraryTree(), TVM_SELECTITEM, TVGN_CARET, LPARAM(host));
    if (XC_IsHXCGUI(helpEdit, XC_EDIT)) {
        XEdit_SetText(helpEdit, toToolkitText(readHostControlText(ideWindows->tipsEdit())).c_str());
        XEle_RedrawEle(helpEdit, TRUE);
    }
    return true;
}

// The entry's children, when they are leaves (its first child has no
// child): each with its icon, text and identifier.
void listChildren(int item) {
    int first = XTree_GetFirstChildItem(viewTree, item);
    if (first == XC_ID_ERROR || XTree_GetFirstChildItem(viewTree, first) != XC_ID_ERROR) return;
    for (int child = first; child != XC_ID_ERROR; child = XTree_GetNextSiblingItem(viewTree, child)) {
        int index = XListBox_AddItemImage(childList, XTree_GetItemImage(viewTree, child, 0));
        XListBox_SetItemText(childList, index, 1, toToolkitText(itemText(child)).c_str());
        XListBox_SetItemText(childList, index, childIdColumn, toToolkitText(std::to_string(child)).c_str());
    }
}

// Lays out the nearest layout element from the tree upwards.
void layOutAroundTree() {
    for (HELE element = viewTree; element; element = XEle_GetParentEle(element))
        if (XObj_GetType(element) == XC_LAYOUT) {
            XEle_AdjustLayout(element);
            XEle_RedrawEle(element, TRUE);
            return;
        }
}

void selectEntry(int item) {
    XListBox_DeleteItemAll(childList);
    if (selectOnHost(item)) listChildren(item);
    XListBox_RefreshData(childList);
    XEle_RedrawEle(childList, TRUE);
    layOutAroundTree();
}

int CALLBACK onEntrySelected(HELE, int item, BOOL*) {
    selectEntry(item);
    return 0;
}

// A child's text in light grey.
int CALLBACK onChildItemMade(HELE list, XCListBoxItem* item, BOOL*) {
    HXCGUI text = XListBox_GetTemplateObject(list, item->index, 0);
    if (XC_IsHXCGUI(text, XC_SHAPE_TEXT)) XShapeText_SetTextColor(text, RGB(218, 218, 217), 255);
    return 0;
}

int CALLBACK onChildSelected(HELE list, int index, BOOL*) {
    const WCHAR* text = XListBox_GetItemText(list, index, childIdColumn);
    if (!text) return 0;
    char* end = nullptr;
    std::string digits = fromToolkitText(text);
    long item = std::strtol(digits.c_str(), &end, 10);
    if (!digits.empty() && *end == '\0' && item >= 0) selectOnHost(int(item));
    return 0;
}

// The find box lists the entries whose text holds its text (Latin letters
// in either case), each with its parent's text when it has one.
std::string folded(std::string text) {
    for (size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80)
            ++i;  // the second byte of a double-byte character is no letter
        else if (byte >= 'A' && byte <= 'Z')
            text[i] = char(byte - 'A' + 'a');
    }
    return text;
}

// Whether the wanted text begins at a character of the text: a match
// that starts on a double-byte character's second byte is none.
bool holds(const std::string& text, const std::string& wanted) {
    for (size_t i = 0; i + wanted.size() <= text.size(); i += static_cast<unsigned char>(text[i]) >= 0x80 ? 2 : 1)
        if (text.compare(i, wanted.size(), wanted) == 0) return true;
    return false;
}

void findEntries(int parent, const std::string& wanted) {
    for (int item = XTree_GetFirstChildItem(viewTree, parent); item != XC_ID_ERROR;
         item = XTree_GetNextSiblingItem(viewTree, item)) {
        std::string text = itemText(item);
        if (holds(folded(text), wanted)) {
            std::string shown = parent ? text + " (" + itemText(parent) + ")" : text;
            XComboBox_AddItemText(findBox, toToolkitText(shown).c_str());
            foundItems.push_back(item);
        }
        findEntries(item, wanted);
    }
}

int CALLBACK onFindDropDown(HELE combo, HWINDOW, HELE, BOOL*) {
    WCHAR text[261] = {};
    XEdit_GetText(combo, text, 261);
    std::string wanted = folded(fromToolkitText(text));
    XComboBox_DeleteItemAll(combo);
    foundItems.clear();
    if (!wanted.empty() && treeIsLive()) findEntries(XC_ID_ROOT, wanted);
    return 0;
}

// The chosen entry is shown selected, its parents expanded, and selected as
// a click on it selects it.
int CALLBACK onFindChosen(HELE, int index, BOOL*) {
    if (index < 0 || size_t(index) >= foundItems.size() || !treeIsLive()) return 0;
    int item = foundItems[size_t(index)];
    for (int parent = XTree_GetParentItem(viewTree, item); parent > 0; parent = XTree_GetParentItem(viewTree, parent))
        XTree_ExpandItem(viewTree, parent, TRUE);
    XTree_SetSelectItem(viewTree, item);
    selectEntry(item);
    XEle_RedrawEle(viewTree, TRUE);
    return 0;
}

// The left area's right border and the top right area's bottom border can
// be dragged, each resizing the area beside it too.
void makeAreasDraggable() {
    HELE left = elementNamed("libsTreeEle_Left"), right = elementNamed("libsTreeEle_Right");
    HELE top = elementNamed("libsTreeEle_Right_Top"), bottom = elementNamed("libsTreeEle_Right_Bottom");
    for (HELE area : {left, right}) {
        XEle_SetMinSize(area, 80, 100);
        XEle_SetBorderSize(area, 5, 5, 5, 5);
    }
    XEle_SetDragBorder(left, XC_DRAG_BORDER_RIGHT);
    XEle_SetDragBorderBindEle(left, XC_DRAG_BORDER_RIGHT, right, 5);
    for (HELE area : {top, bottom}) XEle_SetBorderSize(area, 5, 5, 5, 5);
    XEle_SetDragBorder(top, XC_DRAG_BORDER_BOTTOM);
    XEle_SetDragBorderBindEle(top, XC_DRAG_BORDER_BOTTOM, bottom, 5);
}

}  // namespace

void buildLibraryTreeView() {
    loadPaneLayout("易支持库", "LibsTreeView.xml");
    findBox = elementNamed("libsFindComboBox");
    if (XC_IsHXCGUI(findBox, XC_COMBOBOX)) {
        XEle_SetTextColor(findBox, RGB(241, 241, 241), 255);
        XEle_RegEventC1(findBox, XE_MOUSE_ENTER, reinterpret_cast<void*>(&onComboBoxEnter));
        XEle_RegEventC1(findBox, XE_MOUSE_LEAVE, reinterpret_cast<void*>(&onComboBoxLeave));
        XComboBox_SetItemTemplateXML(findBox, themeFile("ComboBoxListBoxItem.xml").c_str());
        XComboBox_CreateAdapter(findBox);
        XEle_RegEventC1(findBox, XE_COMBOBOX_POPUP, reinterpret_cast<void*>(&onFindDropDown));
        XEle_RegEventC1(findBox, XE_COMBOBOX_SELECT, reinterpret_cast<void*>(&onFindChosen));
    }
    makeAreasDraggable();
    viewTree = elementNamed("eLibsTree");
    if (treeIsLive()) {
        setUpItemTree(viewTree);
        XEle_RegEventC1(viewTree, XE_TREE_SELECT, reinterpret_cast<void*>(&onEntrySelected));
        styleScrollView(viewTree);
    }
    libraryItemMap.create();
    childList = elementNamed("eLibsListBox");
    if (XC_IsHXCGUI(childList, XC_LISTBOX)) {
        XListBox_SetItemTemplateXML(childList, themeFile("LibsListBoxItem.xml").c_str());
        XListBox_SetItemHeightDefault(childList, 20, 20);
        XListBox_EnableMultiSel(childList, FALSE);
        XListBox_CreateAdapter(childList);
        XEle_RegEventC1(childList, XE_LISTBOX_TEMPLATE_MADE, reinterpret_cast<void*>(&onChildItemMade));
        XEle_RegEventC1(childList, XE_LISTBOX_SELECT, reinterpret_cast<void*>(&onChildSelected));
        styleScrollView(childList);
    }
    helpEdit = elementNamed("eLibsTtipsEdit");
    if (XC_IsHXCGUI(helpEdit, XC_EDIT)) {
        XEdit_EnableAutoWrap(helpEdit, TRUE);
        XEdit_EnableMultiLine(helpEdit, TRUE);
        XEdit_EnableReadOnly(helpEdit, TRUE);
        styleScrollView(helpEdit);
    }
}

// Shown at the tree's next repaint.
void onLibraryItemInserted(const std::string& text, HTREEITEM parent, int image, HTREEITEM item) {
    if (!treeIsLive()) return;
    int parentCopy = XC_ID_ROOT;
    if (parent && parent != TVI_ROOT) {
        if (!libraryItemMap.containsKey(reinterpret_cast<INT_PTR>(parent))) return;
        parentCopy = int(libraryItemMap.get(reinterpret_cast<INT_PTR>(parent)));
    }
    int copy = XTree_InsertItemImage(viewTree, iconFor(image), parentCopy, XC_ID_LAST);
    if (copy == XC_ID_ERROR) return;
    XTree_SetItemText(viewTree, copy, textColumn, toToolkitText(text).c_str());
    libraryItemMap.set(reinterpret_cast<INT_PTR>(item), copy);
}

// The find box's matches go with the entries they name.
void onLibraryTreeCleared() {
    if (!treeIsLive()) return;
    XTree_DeleteItemAll(viewTree);
    XTree_RefreshData(viewTree);
    libraryItemMap.clear();
    foundItems.clear();
    if (XC_IsHXCGUI(findBox, XC_COMBOBOX)) XComboBox_DeleteItemAll(findBox);
}
