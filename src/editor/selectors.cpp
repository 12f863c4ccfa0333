#include "selectors.h"

#include <commctrl.h>

#include <string>

#include "code_page_tabs.h"
#include "commands/linker_switcher.h"
#include "debug/trace_log.h"
#include "host/ide_window_map.h"
#include "host/property_host_form.h"
#include "host/shell_handles.h"
#include "host/toolkit_text.h"
#include "panes/host_text.h"
#include "shell/main_frame.h"
#include "shell/theme.h"

HWINDOW propertyFormWindow = nullptr;
LONG propertyPaneReopen = 0;

namespace {

const char* const noEventsText = "--- 无对应事件 ---";
const std::string eventSeparator(100, '-');

// Where the host's event selector stood before the event list moved it into the frame.
HWND eventComboHome = nullptr;
RECT eventComboPlace{};

// Looks of the navigation combo boxes while the pointer is over them and after.
const char* const navigationEnterLook =
    "{99:1.9.9;5:2(15)20(1)21(5)26(0)25(@ID_COLOR_2)10(1)7(1)11(5)16(0)15(@ID_COLOR_1);3:2(36)3(6,3,3,100)4(@cd2.png);5:"
    "2(15)20(1)21(5)26(0)25(@ID_COLOR_2)10(1)7(1)11(5)16(0)15(@ID_COLOR_1);5:2(14)3(13,0,0,0)20(1)21(5)26(0)25(@ID_"
    "COLOR_WinBd);3:2(36)3(6,3,3,100)4(@cd.png);5:2(14)3(1,0,12,0)20(1)21(5)26(0)25(@ID_COLOR_WinBd);5:2(14)3(12,0,0,0)"
    "20(1)21(5)26(0)25(@ID_COLOR_3);98:16(0,5,6,1)64(2,3,4);}";
const char* const navigationLeaveLook =
    "{99:1.9.9;5:2(15)20(1)21(5)26(0)25(@ID_COLOR_ComboBoxBg)10(1)7(1)11(5)16(0)15(@ID_COLOR_1);3:2(36)3(6,3,3,100)4(@"
    "cd.png);5:2(15)20(1)21(5)26(0)25(@ID_COLOR_2)10(1)7(1)11(5)16(0)15(@ID_COLOR_1);5:2(14)3(13,0,0,0)20(1)21(5)26(0)25("
    "@ID_COLOR_WinBd);3:2(36)3(6,3,3,100)4(@cd.png);98:16(0,1)64(2,3,4);}";

void setNavigationLook(HELE combo, COLORREF text, const char* look) {
    XEle_SetTextColor(combo, text, 255);
    setElementBackground(combo, look);
    XEle_RedrawEle(combo, TRUE);
}

int CALLBACK onNavigationEnter(HELE combo, BOOL*) {
    setNavigationLook(combo, RGB(255, 255, 255), navigationEnterLook);
    return 0;
}

int CALLBACK onNavigationLeave(HELE combo, BOOL*) {
    setNavigationLook(combo, RGB(241, 241, 241), navigationLeaveLook);
    return 0;
}

// A host selector's list reports a choice, as if the user had made it there:
// WM_COMMAND from its list (control 1000, LBN_SELCHANGE) with the list window.
void announceHostChoice(HWND combo) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    SendMessageA(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info));
    SendMessageA(combo, WM_COMMAND, MAKEWPARAM(1000, LBN_SELCHANGE), reinterpret_cast<LPARAM>(info.hwndList));
}
static_assert(sizeof(void*) != 4 || sizeof(COMBOBOXINFO) == 52, "the record the host's combo box fills");
static_assert(MAKEWPARAM(1000, LBN_SELCHANGE) == 66536);

// A component chosen in "CtrlComboBox" is chosen in the host's selector; the
// mirror's own selection goes ahead. The host's item must have the whole
// text: a component whose name begins another's is not taken for it.
int CALLBACK onComponentChosen(HELE combo, int item, BOOL*) {
    std::string name = fromToolkitText(XComboBox_GetItemText(combo, item, 0));
    HWND host = ideWindows->componentCombo();
    LRESULT found = SendMessageA(host, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(name.c_str()));
    if (found == CB_ERR) return 0;
    SendMessageA(host, CB_SETCURSEL, WPARAM(found), 0);
    announceHostChoice(host);
    return 0;
}

// An event chosen in "CtrlEventComboBox" is chosen in the host's selector;
// the mirror changes only as the host's selection does.
int CALLBACK onEventChosen(HELE, int item, BOOL* handled) {
    traceLine("选择ITEM：" + std::to_string(item));
    if (item == -1) return 0;
    HWND host = ideWindows->eventCombo();
    SendMessageA(host, CB_SHOWDROPDOWN, TRUE, 0);
    SendMessageA(host, CB_SETCURSEL, WPARAM(item), 0);
    announceHostChoice(host);
    *handled = TRUE;
    return 0;
}

// The host's event selector goes into the frame, out of sight: there the
// host's list can drop down without showing.
void moveEventSelectorIntoFrame(HWND host) {
    HWND frame = XWnd_GetHWND(ShellFrame);
    if (!host || GetParent(host) == frame) return;
    eventComboHome = GetParent(host);
    RECT screen{};
    POINT origin{0, 0};
    GetWindowRect(host, &screen);
    ClientToScreen(eventComboHome, &origin);
    eventComboPlace = {screen.left - origin.x, screen.top - origin.y, screen.right - origin.x, screen.bottom - origin.y};
    SetParent(host, frame);
    MoveWindow(host, -5000, -5000, 0, 0, TRUE);
}

// Before "CtrlEventComboBox" drops down its list, the list takes the events
// the host lists for the chosen component when its own selector drops down.
int CALLBACK onEventListDropDown(HELE combo, HWINDOW dropDown, HELE list, BOOL*) {
    WCHAR text[261] = {0};
    XEdit_GetText(combo, text, 261);
    if (fromToolkitText(text) == noEventsText) {
        if (XComboBox_GetCount(combo) > 0) XComboBox_DeleteItemAll(combo);
        XEle_RedrawEle(combo, TRUE);
        return 0;
    }
    XEdit_SetText(combo, toToolkitText("事件信息载入中").c_str());
    XComboBox_DeleteItemAll(combo);
    XEle_RedrawEle(combo, TRUE);
    HWND host = ideWindows->eventCombo();
    moveEventSelectorIntoFrame(host);
    SendMessageA(host, CB_SHOWDROPDOWN, TRUE, 0);  // the host fills its list now
    for (const std::string& event : readHostComboItems(host)) {
        HIMAGE icon = event == eventSeparator ? nullptr : XRes_GetImage(toToolkitText("Event_left_16x.png").c_str());
        int added = XComboBox_AddItemImage(combo, icon);
        XComboBox_SetItemText(combo, added, 1, toToolkitText(event).c_str());
    }
    if (XEle_GetHeight(list) != 200) {
        HWND window = XWnd_GetHWND(dropDown);
        RECT place{};
        GetWindowRect(window, &place);
        MoveWindow(window, place.left, place.top, 318, 200, TRUE);
        XEle_SetWidth(list, 318);
        XEle_SetHeight(list, 200);
        XWnd_AdjustLayout(dropDown);
    }
    SendMessageA(host, CB_SHOWDROPDOWN, FALSE, 0);
    return 0;
}

void registerEvent(HELE element, int event, void* handler) { XEle_RegEventC1(element, event, handler); }

HELE propertyPane() { return paneByCaption("组件属性"); }

void showForm(bool shown) { ShowWindow(PropertyHostForm, shown ? SW_SHOW : SW_HIDE); }

// Puts the form into the window `window` and onto its place there.
void carryFormInto(HWINDOW window) {
    SetParent(PropertyHostForm, XWnd_GetHWND(window));
    replacePropertyForm();
    showForm(true);
}

// The toolkit window that holds the pane, when it is one other than the
// window the form was last put into; 0 otherwise.
HWINDOW newWindowOf(HELE pane) {
    HXCGUI parent = XEle_GetParent(pane);
    return XC_IsHWINDOW(parent) && parent != propertyFormWindow ? parent : nullptr;
}

// The lock button: a docked pane folds away, so the form hides; a locked
// pane docks again, so the form shows and stays placed when the window the
// pane slid out in closes.
int CALLBACK onLockButton(BOOL*) {
    if (!PropertyHostForm) return 0;
    switch (XPane_GetState(propertyPane())) {
        case XC_PANE_STATE_DOCKED: showForm(false); break;
        case XC_PANE_STATE_LOCKED:
            propertyPaneReopen = 1;
            showForm(true);
            break;
        default: break;
    }
    return 0;
}

// The window a locked pane slid out in closes: the form hides with it unless
// the pane docks again, and goes back to the frame.
int CALLBACK onSlideOutClose(HWINDOW, BOOL*) {
    if (!PropertyHostForm) return 0;
    if (propertyPaneReopen == 1) {
        propertyPaneReopen = 0;
        replacePropertyForm();
    } else {
        showForm(false);
    }
    SetParent(PropertyHostForm, XWnd_GetHWND(ShellFrame));
    return 0;
}

// The pane starts or stops showing; floating in a new window, the form goes along.
int CALLBACK onPaneShown(HELE pane, BOOL shown, BOOL*) {
    if (!PropertyHostForm) return 0;
    if (XPane_GetState(pane) == XC_PANE_STATE_FLOATING)
        if (HWINDOW window = newWindowOf(pane)) {
            propertyFormWindow = window;
            XWnd_RemoveEventC(window, XWM_CLOSE, reinterpret_cast<void*>(&onFloatingPropertyPaneClose));
            XWnd_RegEventC1(window, XWM_CLOSE, reinterpret_cast<void*>(&onFloatingPropertyPaneClose));
            carryFormInto(window);
        }
    showForm(shown);
    return 0;
}

// The pane gets the focus; slid out in a new window, the form goes along.
int CALLBACK onPaneFocused(HELE pane, BOOL*) {
    if (!PropertyHostForm || XPane_GetState(pane) != XC_PANE_STATE_LOCKED) return 0;
    if (HWINDOW window = newWindowOf(pane)) {
        propertyFormWindow = window;
        XWnd_RegEventC1(window, XWM_CLOSE, reinterpret_cast<void*>(&onSlideOutClose));
        carryFormInto(window);
    }
    return 0;
}

// "CtrlProLayout" changed its size: the form takes its place, and the host's
// property list shows in it.
int CALLBACK onPropertyLayoutSize(int, BOOL*) {
    HELE layout = elementNamed("CtrlProLayout");
    RECT place{0, 0, XEle_GetWidth(layout), XEle_GetHeight(layout)};
    XEle_RectClientToWndClient(layout, &place);
    HWND list = ideWindows->propertyList();
    if (list && PropertyHostForm)
        MoveWindow(PropertyHostForm, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
    if (list && !IsWindowVisible(list)) {
        ShowWindow(list, SW_SHOW);
        ShowWindowAsync(list, SW_SHOWNORMAL);
    }
    return 0;
}

}  // namespace

void buildNavigationBar() {
    prepareCodePageTabBar();
    for (const char* name : {"navMainComboBox", "navVoidComboBox"}) {
        HELE combo = elementNamed(name);
        if (!XC_IsHXCGUI(combo, XC_COMBOBOX)) continue;
        XComboBox_SetItemTemplateXML(combo, toToolkitText(ThemeSet::comboBoxItemTemplate).c_str());
        XComboBox_EnableEdit(combo, FALSE);
        registerEvent(combo, XE_MOUSE_ENTER, reinterpret_cast<void*>(&onNavigationEnter));
        registerEvent(combo, XE_MOUSE_LEAVE, reinterpret_cast<void*>(&onNavigationLeave));
    }
}

void buildPropertyPane() {
    HELE pane = propertyPane();
    auto view = static_cast<HELE>(
        XC_LoadLayout(toToolkitText(std::string(ThemeSet::directory) + "CtrlProView.xml").c_str(), pane));
    XPane_SetView(pane, view);
    XEle_RegEventC(static_cast<HELE>(XEle_GetChildByIndex(pane, 1)), XE_BUTTON_CLICK,
                   reinterpret_cast<void*>(&onLockButton));
    struct Selector {
        const char* name;
        const char* itemTemplate;
        void* chosen;
        void* dropDown;  // none: the list drops down as it is
    };
    const Selector selectors[] = {
        {"CtrlComboBox", ThemeSet::comboBoxItemTemplate, reinterpret_cast<void*>(&onComponentChosen), nullptr},
        {"CtrlEventComboBox", "lib\\Tarvolin\\Dark\\EventListBoxItem.xml", reinterpret_cast<void*>(&onEventChosen),
         reinterpret_cast<void*>(&onEventListDropDown)},
    };
    for (const Selector& selector : selectors) {
        HELE combo = elementNamed(selector.name);
        if (!XC_IsHXCGUI(combo, XC_COMBOBOX)) continue;
        XComboBox_SetItemTemplateXML(combo, toToolkitText(selector.itemTemplate).c_str());
        XComboBox_CreateAdapter(combo);
        XComboBox_SetDropHeight(combo, 200);
        XComboBox_EnableEdit(combo, FALSE);
        if (selector.dropDown) registerEvent(combo, XE_COMBOBOX_POPUP, selector.dropDown);
        registerEvent(combo, XE_MOUSE_ENTER, reinterpret_cast<void*>(&onComboBoxEnter));
        registerEvent(combo, XE_MOUSE_LEAVE, reinterpret_cast<void*>(&onComboBoxLeave));
        registerEvent(combo, XE_COMBOBOX_SELECT, selector.chosen);
    }
    HELE layout = elementNamed("CtrlProLayout");
    createPropertyHostForm();
    XEle_RegEventC1(pane, XE_SHOW, reinterpret_cast<void*>(&onPaneShown));
    XEle_RegEventC1(pane, XE_PANE_CAPTION_ON, reinterpret_cast<void*>(&onPaneFocused));
    XEle_RegEventC(layout, XE_SIZE, reinterpret_cast<void*>(&onPropertyLayoutSize));
}

void returnEventSelector() {
    HWND host = ideWindows->eventCombo();
    if (!host || !eventComboHome || !IsWindow(eventComboHome) || GetParent(host) == eventComboHome) return;
    SetParent(host, eventComboHome);
    MoveWindow(host, eventComboPlace.left, eventComboPlace.top, eventComboPlace.right - eventComboPlace.left,
               eventComboPlace.bottom - eventComboPlace.top, TRUE);
    eventComboHome = nullptr;
}
