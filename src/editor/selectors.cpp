#include "selectors.h"

#include <string>

#include "host/ide_window_map.h"
#include "host/property_host_form.h"
#include "host/shell_handles.h"
#include "host/toolkit_text.h"
#include "shell/main_frame.h"
#include "shell/theme.h"

HWINDOW propertyFormWindow = nullptr;
LONG propertyPaneReopen = 0;

namespace {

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

void buildPropertyPane() {
    HELE pane = propertyPane();
    auto view = static_cast<HELE>(
        XC_LoadLayout(toToolkitText(std::string(ThemeSet::directory) + "CtrlProView.xml").c_str(), pane));
    XPane_SetView(pane, view);
    XEle_RegEventC(static_cast<HELE>(XEle_GetChildByIndex(pane, 1)), XE_BUTTON_CLICK,
                   reinterpret_cast<void*>(&onLockButton));
    HELE layout = elementNamed("CtrlProLayout");
    createPropertyHostForm();
    XEle_RegEventC1(pane, XE_SHOW, reinterpret_cast<void*>(&onPaneShown));
    XEle_RegEventC1(pane, XE_PANE_CAPTION_ON, reinterpret_cast<void*>(&onPaneFocused));
    XEle_RegEventC(layout, XE_SIZE, reinterpret_cast<void*>(&onPropertyLayoutSize));
}
