#include "component_box_view.h"

#include <xcgui.h>

#include <string_view>
#include <vector>

#include "data/icon_map.h"
#include "data/keyed_table.h"
#include "host/ide_window_map.h"
#include "host/toolkit_text.h"
#include "host_interception.h"
#include "pane_layout.h"

namespace {

HELE listView = nullptr;
// The group that receives new components: the group of the host button released last.
int currentGroup = 0;
// The group whose items componentItemMap describes (-1: none): the one the
// host's tree was filled for last.
int mappedGroup = -1;
// Host group button to the index of its group.
KeyedTable groupByButton;
// Item index within mappedGroup to its host component tree item.
KeyedTable componentItemMap;

bool listViewIsLive() { return XC_IsHXCGUI(listView, XC_LISTVIEW); }

// The host's group buttons are known by the first four characters of their
// text (8 GBK bytes); each kind's group has a second text.
struct GroupKind {
    std::string_view prefix;
    const char* description;
};
const GroupKind groupKinds[] = {
    {"基本组件", "核心支持库内的组件"},
    {"扩展组件", "扩展支持库内的组件"},
    {"外部组件", "COM包装支持库所封装的Activex组件"},
};

void onButtonTitled(HWND button, const char* title) {
    std::string_view text = title ? title : "";
    for (const GroupKind& kind : groupKinds) {
        if (text.substr(0, 8) != kind.prefix || !listViewIsLive()) continue;
        int group = XListView_Group_AddItemText(listView, toToolkitText(std::string(text)).c_str(), -1);
        if (group < 0) continue;
        XListView_Group_SetText(listView, group, 1, toToolkitText(kind.description).c_str());
        groupByButton.set(INT_PTR(button), group);
        XListView_ExpandGroup(listView, group, group == currentGroup);
    }
}

void onButtonDestroyed(HWND button) {
    if (!listViewIsLive() || !groupByButton.containsKey(INT_PTR(button))) return;
    XListView_DeleteAllGroup(listView);
    groupByButton.remove(INT_PTR(button));
}

// The user opened or closed a group: the host's button of that group is
// clicked, which makes the group current, and the host fills its tree with
// the group's components.
int CALLBACK onGroupExpanded(HELE, int group, BOOL, BOOL*) {
    std::vector<INT_PTR> buttons;
    groupByButton.keys(buttons);
    for (INT_PTR button : buttons)
        if (groupByButton.get(button) == group)
            simulateMouseInput(reinterpret_cast<HWND>(button), 1, 1, MouseButton::Left, MouseAction::Click);
    return 0;
}

// Only the group the host's tree holds maps its items to host items.
int CALLBACK onComponentSelected(HELE, int group, int item, BOOL*) {
    if (group == mappedGroup && componentItemMap.containsKey(item))
        SendMessageA(ideWindows->componentBoxTree(), TVM_SELECTITEM, TVGN_CARET, LPARAM(componentItemMap.get(item)));
    return 0;
}

}  // namespace

void buildComponentBoxView() {
    loadPaneLayout("系统组件", "ControlBoxView.xml");
    listView = elementNamed("ControlListView");
    if (listViewIsLive()) {
        XListView_SetItemTemplateXML(listView, themeFile("ControlListViewItem.xml").c_str());
        XListView_EnableMultiSel(listView, FALSE);
        XListView_SetItemSize(listView, 120, 26);
        XListView_CreateAdapter(listView);
        XEle_RegEventC1(listView, XE_LISTVIEW_EXPAND, reinterpret_cast<void*>(&onGroupExpanded));
        XEle_RegEventC1(listView, XE_LISTVIEW_SELECT, reinterpret_cast<void*>(&onComponentSelected));
    }
    componentItemMap.create();
    groupByButton.create();
}

LRESULT CALLBACK componentButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETTEXT: onButtonTitled(button, reinterpret_cast<const char*>(lParam)); break;
        case WM_DESTROY: onButtonDestroyed(button); break;
        case WM_LBUTTONUP:
            if (groupByButton.containsKey(INT_PTR(button))) currentGroup = int(groupByButton.get(INT_PTR(button)));
            break;
    }
    return callPreviousProc(componentButtonProcs, button, message, wParam, lParam);
}

void onComponentInserted(const std::string& name, HTREEITEM item) {
    if (!listViewIsLive()) return;
    int index = XListView_Item_AddItemImage(listView, currentGroup, IconMap::lookUpIcon(name.c_str()), -1);
    if (index < 0) return;  // no such group
    XListView_Item_SetText(listView, currentGroup, index, 1, toToolkitText(name).c_str());
    if (mappedGroup != currentGroup) componentItemMap.clear();
    mappedGroup = currentGroup;
    componentItemMap.set(index, reinterpret_cast<INT_PTR>(item));
}

void onComponentTreeCleared() {
    componentItemMap.clear();
    mappedGroup = -1;
}

void simulateMouseInput(HWND window, std::optional<int> x, std::optional<int> y, MouseButton button,
                        MouseAction action) {
    if (!window) window = GetDesktopWindow();
    if (!x || !y) {
        POINT cursor{}, origin{};
        GetCursorPos(&cursor);
        ClientToScreen(window, &origin);
        if (!x) x = cursor.x - origin.x;
        if (!y) y = cursor.y - origin.y;
    }
    LPARAM point = LPARAM(*x) + LPARAM(*y) * 65536;
    POINT onScreen{*x, *y};
    ClientToScreen(window, &onScreen);
    LPARAM screenPoint = MAKELPARAM(onScreen.x, onScreen.y);
    if (button == MouseButton::WheelForward || button == MouseButton::WheelBack) {
        WPARAM turn = button == MouseButton::WheelForward ? WPARAM(7864336) : WPARAM(0xFF880010u);
        SendMessageA(window, WM_MOUSEWHEEL, turn, screenPoint);
        return;
    }
    struct Messages {
        UINT down, up, doubleClick;
        WPARAM downState, upState;
    };
    const Messages messages = button == MouseButton::Right    ? Messages{WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, 2, 2}
                              : button == MouseButton::Middle ? Messages{WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, 16, 0}
                                                              : Messages{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, 1, 0};
    SendMessageA(window, WM_MOUSEMOVE, 2, point);
    if (action != MouseAction::Up) SendMessageA(window, messages.down, messages.downState, point);
    if (action != MouseAction::Down) SendMessageA(window, messages.up, messages.upState, point);
    if (action == MouseAction::DoubleClick) SendMessageA(window, messages.doubleClick, messages.downState, point);
    if (button == MouseButton::Right) SendMessageA(window, WM_CONTEXTMENU, WPARAM(window), screenPoint);
}
