#include "stack_frame_view.h"

#include <xcgui.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/ide_window_map.h"
#include "host/lifecycle.h"
#include "host/toolkit_text.h"
#include "host_keys.h"
#include "host_text.h"
#include "host_tree_items.h"
#include "pane_layout.h"
#include "pumped_wait.h"
#include "scroll_view.h"

namespace {

const char* const enabledIcon = "BreakpointEnable_16x.png";
const char* const disabledIcon = "BreakpointDisable_16x.png";
const char* const fieldSeparator = "[~|~]";
const char* const notShownValue = "★ 未选中实际数据成员或不能显示该数据类型的数据";
const char* const arrayNotShown = "数组类型不支持自动显示";
const char* const customNotShown = "自定义类型不支持自动显示";
const char* const categories[] = {"子程序局部变量", "子程序参数变量", "程序集变量", "全局变量"};

constexpr int frameTextColumn = 1, frameHandleColumn = 2;

// 1 while a walk runs; taken and given back by the walking thread only.
std::atomic<LONG> refreshBusy{0};
// The font of values the host cannot show; made on the UI thread on first use.
HFONTX notShownFont = nullptr;

HELE frameList() {
    HELE box = elementNamed("stackListBox");
    return XC_IsHXCGUI(box, XC_LISTBOX) ? box : nullptr;
}

HELE variableList() {
    HELE list = elementNamed("stackList");
    return XC_IsHXCGUI(list, XC_LIST) ? list : nullptr;
}

bool isCategory(const std::string& text) {
    for (const char* category : categories)
        if (text == category) return true;
    return false;
}

std::string trimmedSpaces(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> splitFields(const std::string& text) {
    std::vector<std::string> fields;
    const std::string separator = fieldSeparator;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size())
        fields.push_back(text.substr(start, at - start));
    fields.push_back(text.substr(start));
    return fields;
}

// What a value the host cannot show becomes: the kind the type text's
// "定义 ... /" names.
std::string notShownReplacement(const std::string& type) {
    std::string kind;
    if (size_t start = type.find("定义"); start != std::string::npos) {
        start += std::string("定义").size();
        kind = trimmedSpaces(type.substr(start, type.find('/', start) - start));
    }
    return kind == "数组" ? arrayNotShown : customNotShown;
}

std::string listItemText(HELE list, int row, int column) {
    const WCHAR* text = XList_GetItemText(list, row, column);
    return text ? fromToolkitText(text) : std::string();
}

// The frame the user chose shows the enabled icon; the host goes to that
// frame (a double click in its stack tree) and its frame selector follows
// by arrow keys.
int CALLBACK onFrameChosen(HELE box, int index, BOOL*) {
    if (index == -1) return 0;
    for (int i = 0; i < XListBox_GetCount_AD(box); ++i)
        XListBox_SetItemImageEx(box, i, toToolkitText("icon").c_str(),
                                themeImage(i == index ? enabledIcon : disabledIcon));

    const WCHAR* handleText = XListBox_GetItemText(box, index, frameHandleColumn);
    INT_PTR handle = handleText ? INT_PTR(std::strtoll(fromToolkitText(handleText).c_str(), nullptr, 10)) : 0;
    auto host = reinterpret_cast<HTREEITEM>(handle);
    HWND tree = ideWindows->callStackTree();
    RECT rect{};
    std::memcpy(&rect, &host, sizeof host);  // TVM_GETITEMRECT takes the item in the rectangle
    if (SendMessageA(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect))) {
        LONG x = rect.left + (rect.right - rect.left) / 2, y = rect.top + (rect.bottom - rect.top) / 2;
        PostMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(host));
        PostMessageA(tree, WM_LBUTTONDBLCLK, 0, LPARAM(x + y * 65536));
    }

    HWND selector = ideWindows->stackFrameSelector();
    int current = int(SendMessageA(selector, CB_GETCURSEL, 0, 0));
    for (int i = index; i < current; ++i) sendKeyToHostWindow(selector, VK_UP, 5, 1, 0);
    for (int i = current; i < index; ++i) sendKeyToHostWindow(selector, VK_DOWN, 5, 1, 0);

    XListBox_RefreshData(box);
    XEle_RedrawEle(box, TRUE);
    return 0;
}

int CALLBACK onFrameItemMade(HELE box, XCListBoxItem* item, BOOL*) {
    HXCGUI text = XListBox_GetTemplateObject(box, item->index, 0);
    if (XC_IsHXCGUI(text, XC_SHAPE_TEXT)) XShapeText_SetTextColor(text, RGB(241, 241, 241), 255);
    return 0;
}

// Category names in white; a value the host cannot show in the special font.
int CALLBACK onVariableRowMade(HELE list, XCListItem* item, BOOL*) {
    std::string texts[3];
    bool notShown = false;
    for (int column = 0; column < 3; ++column) {
        texts[column] = listItemText(list, item->index, column);
        notShown = notShown || texts[column] == arrayNotShown || texts[column] == customNotShown;
    }
    for (int column = 0; column < 3; ++column) {
        HXCGUI text = XList_GetTemplateObject(list, item->index, column, column + 1);
        if (!XC_IsHXCGUI(text, XC_SHAPE_TEXT)) continue;
        XShapeText_SetTextColor(text, RGB(240, 240, 240), 250);
        if (column == 0 && isCategory(texts[0])) XShapeText_SetTextColor(text, 0xFFFFFF, 255);
        if (column == 1 && notShown) {
            if (!notShownFont) notShownFont = XFont_Create2(toToolkitText("微软雅黑").c_str(), 9, 8);
            XShapeText_SetFont(text, notShownFont);
        }
    }
    return 0;
}

int CALLBACK onVariableRowDrawn(HELE list, HDRAW draw, XCListItem* item, BOOL*) {
    if (item->state != XC_LIST_ITEM_STATE_LEAVE || !isCategory(listItemText(list, item->index, 0))) return 0;
    XDraw_SetBrushColor(draw, RGB(63, 63, 70), 255);
    XDraw_FillRect(draw, &item->rect);
    return 0;
}

INT_PTR CALLBACK addCategoryRowOnUi(INT_PTR text) {
    if (HELE list = variableList()) {
        XList_AddItemText(list, toToolkitText(*reinterpret_cast<const std::string*>(text)).c_str());
        XEle_RedrawEle(list, TRUE);
    }
    return 0;
}

INT_PTR CALLBACK addVariableRowOnUi(INT_PTR text) {
    addVariableRow(*reinterpret_cast<const std::string*>(text));
    return 0;
}

std::string hostItemText(HWND tree, HTREEITEM item) {
    char text[260] = "";
    TVITEMA record{};
    record.mask = TVIF_TEXT;
    record.hItem = item;
    record.pszText = text;
    record.cchTextMax = sizeof text;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&record));
    return text;
}

// Selects each variable of the host tree in turn and reads what the host
// shows for it; stops once the host is closing.
void walkVariableTree() {
    waitPumping(100);
    HWND tree = ideWindows->variableTree();
    for (HTREEITEM item : listHostTreeItems(tree)) {
        if (hostClosing) return;
        std::string name = trimmedSpaces(hostItemText(tree, item));
        if (name.empty()) continue;
        if (isCategory(name)) {
            XC_CallUiThread(addCategoryRowOnUi, reinterpret_cast<INT_PTR>(&name));
            continue;
        }
        SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
        waitPumping(50);
        dispatchPendingMessages();
        std::string row = name + fieldSeparator + readHostControlText(ideWindows->variableValueText()) + fieldSeparator +
                          readHostControlText(ideWindows->variableTypeText());
        if (hostClosing) return;
        XC_CallUiThread(addVariableRowOnUi, reinterpret_cast<INT_PTR>(&row));
    }
}

// The walk's thread holds a reference to this module, taken before it
// starts and dropped as it ends, as the project watcher's does.
DWORD WINAPI FrameVariableWalk(LPVOID item) {
    refreshFrameVariables(static_cast<HTREEITEM>(item));
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&FrameVariableWalk), &self);
    FreeLibraryAndExitThread(self, 0);
}

}  // namespace

void buildStackFrameView() {
    loadPaneLayout("断点栈堆", "StackFrameView.xml");
    HELE stackArea = elementNamed("stackEle"), frameArea = elementNamed("frameEle");
    if (XC_IsHELE(stackArea) && XC_IsHELE(frameArea)) {
        XEle_SetMinSize(stackArea, 80, 100);
        XEle_SetMinSize(frameArea, 80, 100);
        XEle_SetBorderSize(stackArea, 0, 0, 5, 0);
        XEle_SetBorderSize(frameArea, 0, 0, 0, 0);
        XEle_SetDragBorder(stackArea, XC_DRAG_BORDER_RIGHT);
        XEle_SetDragBorderBindEle(stackArea, XC_DRAG_BORDER_RIGHT, frameArea, 0);
    }
    if (HELE box = frameList()) {
        XListBox_SetItemTemplateXML(box, themeFile("LibsListBoxItem.xml").c_str());
        XListBox_SetItemHeightDefault(box, 20, 20);
        XListBox_EnableMultiSel(box, FALSE);
        XListBox_CreateAdapter(box);
        XEle_RegEventC1(box, XE_LISTBOX_SELECT, reinterpret_cast<void*>(&onFrameChosen));
        XEle_RegEventC1(box, XE_LISTBOX_TEMPLATE_MADE, reinterpret_cast<void*>(&onFrameItemMade));
        styleScrollView(box);
    }
    if (HELE list = variableList()) {
        XList_SetHeaderHeight(list, 20);
        XList_EnableMultiSel(list, FALSE);
        XList_SetItemHeightDefault(list, 18, 18);
        XList_SetItemTemplateXML(list, themeFile("ListItem.xml").c_str());
        XList_CreateAdapterHeader(list);
        XList_CreateAdapter(list);
        const std::pair<const char*, int> columns[] = {{"名称", 220}, {"值", 260}, {"类型", 180}};
        for (auto [header, width] : columns) {
            ToolkitText text = toToolkitText(header);
            XList_AddColumnText(list, width, text.c_str(), text.c_str());
        }
        XEle_RegEventC1(list, XE_LIST_TEMPLATE_MADE, reinterpret_cast<void*>(&onVariableRowMade));
        XEle_RegEventC1(list, XE_LIST_DRAW_ITEM, reinterpret_cast<void*>(&onVariableRowDrawn));
        styleScrollView(list);
    }
}

void onStackFrameInserted(const std::string& text, HTREEITEM item) {
    HELE box = frameList();
    if (!box) return;
    int index = XListBox_AddItemImage(box, themeImage(disabledIcon));
    XListBox_SetItemText(box, index, frameTextColumn, toToolkitText(text).c_str());
    XListBox_SetItemText(box, index, frameHandleColumn,
                         toToolkitText(std::to_string(reinterpret_cast<INT_PTR>(item))).c_str());
    if (index == 0) XListBox_SetItemImageEx(box, index, toToolkitText("icon").c_str(), themeImage(enabledIcon));
    XEle_RedrawEle(box, TRUE);
}

void clearStackFrames() {
    HELE box = frameList();
    if (!box || XListBox_GetCount_AD(box) == 0) return;
    XListBox_DeleteItemAll(box);
    XEle_RedrawEle(box, TRUE);
}

void startFrameVariableRefresh(HTREEITEM item) {
    HMODULE self;  // the thread's reference, dropped by the thread
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&FrameVariableWalk), &self))
        return;
    HANDLE thread = CreateThread(nullptr, 0, FrameVariableWalk, item, 0, nullptr);
    if (thread)
        CloseHandle(thread);
    else
        FreeLibrary(self);
}

void refreshFrameVariables(HTREEITEM) {
    if (refreshBusy.exchange(1)) return;  // one walk at a time: the events meanwhile are dropped
    walkVariableTree();
    refreshBusy = 0;
}

void addVariableRow(const std::string& text) {
    HELE list = variableList();
    std::vector<std::string> fields = splitFields(text);
    if (!list || fields.size() != 3) return;
    std::string& value = fields[1];
    std::string& type = fields[2];
    int row = XList_AddItemText(list, toToolkitText(fields[0]).c_str());
    if (value == notShownValue) value = notShownReplacement(type);
    const std::string typeMark = "数据类型：";
    if (size_t at = type.rfind(typeMark); at != std::string::npos) type = type.substr(at + typeMark.size());
    XList_SetItemText(list, row, 1, toToolkitText(value).c_str());
    XList_SetItemText(list, row, 2, toToolkitText(type).c_str());
    XList_RefreshItem(list, row);
    XEle_RedrawEle(list, TRUE);
}

void onVariableTreeDeleted(HTREEITEM item) {
    if (item != TVI_ROOT && item) return;
    HELE list = variableList();
    if (!list) return;
    XList_DeleteItemAll(list);
    XList_RefreshData(list);
    XEle_RedrawEle(list, TRUE);
}

void stopFrameVariableWalk() {
    MSG quit{};
    while (refreshBusy) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        dispatchPendingMessages(&quit);
    }
    if (quit.message == WM_QUIT) PostQuitMessage(int(quit.wParam));
}
