#include "watch_list_view.h"

#include <windows.h>
#include <commctrl.h>
#include <xcgui.h>

#include "commands/tool_bar.h"
#include "host/host_services.h"
#include "host/ide_window_map.h"
#include "host/toolkit_text.h"
#include "host_keys.h"
#include "pane_layout.h"
#include "scroll_view.h"

namespace {

constexpr DWORD addWatchFunction = 0x05010005;

struct Column {
    const char* header;
    int width;
};

const Column columns[] = {{"表达式/变量", 200}, {"起始监视位置", 120}, {"数据类型", 120}, {"值", 400}};

HELE watchList() {
    HELE list = elementNamed("variableList");
    return XC_IsHXCGUI(list, XC_LIST) ? list : nullptr;
}

// What the host adds to its list after this reaches the view as a new row.
int CALLBACK onAddWatch(HELE, BOOL*) {
    callHostFunction(addWatchFunction, 0, 0);
    return 0;
}

// Selects the view's selected row in the host's list and presses Delete
// there; the host's deletion then removes the row from the view.
int CALLBACK onDeleteSelected(HELE, BOOL*) {
    HELE list = watchList();
    int row = list ? XList_GetSelectItem(list) : -1;
    if (row < 0) return 0;
    HWND host = ideWindows->watchList();
    LVITEMA state{};
    state.mask = LVIF_STATE;
    state.state = LVIS_SELECTED;
    state.stateMask = LVIS_SELECTED;
    SendMessageA(host, LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&state));
    sendKeyToHostWindow(host, VK_DELETE, 5, 1, 0);
    return 0;
}

}  // namespace

void buildWatchListView() {
    loadPaneLayout("变量监视", "WatchVariableView.xml");
    if (HELE list = watchList()) {
        XList_SetItemTemplateXML(list, themeFile("ListItem.xml").c_str());
        XList_SetHeaderHeight(list, 20);
        XList_EnableMultiSel(list, FALSE);
        XList_SetItemHeightDefault(list, 18, 18);
        XList_CreateAdapterHeader(list);
        XList_CreateAdapter(list);
        styleScrollView(list);
        for (const Column& column : columns) {
            ToolkitText header = toToolkitText(column.header);
            XList_AddColumnText(list, column.width, header.c_str(), header.c_str());
        }
    }
    ToolBarBuilder builder;
    if (!builder.attach(elementNamed("variableToolBar"))) return;
    HELE add = builder.addButton("添加变量", themeImage("AddWatch_16x.png"));
    XEle_RegEventC1(add, XE_BUTTON_CLICK, reinterpret_cast<void*>(&onAddWatch));
    builder.addSeparator();
    HELE remove = builder.addButton("删除选择", themeImage("DeleteWatch_16x.png"));
    XEle_RegEventC1(remove, XE_BUTTON_CLICK, reinterpret_cast<void*>(&onDeleteSelected));
}

void addWatchRow(const std::string& text) {
    HELE list = watchList();
    if (!list) return;
    XList_RefreshItem(list, XList_AddItemText(list, toToolkitText(text).c_str()));
    XEle_RedrawEle(list, TRUE);
}

void setWatchCell(int row, int column, const std::string& text) {
    HELE list = watchList();
    if (!list) return;
    XList_SetItemText(list, row, column, toToolkitText(text).c_str());
    XList_RefreshItem(list, row);
    XEle_RedrawEle(list, TRUE);
}

void clearWatchRows() {
    HELE list = watchList();
    if (!list) return;
    XList_DeleteItemAll(list);
    XEle_RedrawEle(list, TRUE);
}

void deleteWatchRow(int row) {
    HELE list = watchList();
    if (!list) return;
    XList_DeleteItem(list, row);
    XList_RefreshData(list);
    XEle_RedrawEle(list, TRUE);
}
