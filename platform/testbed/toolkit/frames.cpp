// Windows, frame windows and panes of the toolkit stand-in: window looks and
// layout settings, panes docked in groups with their tab strips and tab bars,
// panes floating in windows of their own. Every change to what decides the
// places of a window's elements lays the window out again.
#include <algorithm>

#include "../testbed_control.h"
#include "toolkit_internal.h"

namespace trvsim::xc {

namespace {

constexpr int captionButtonCount = 3;
constexpr int captionButtonHeight = 16;

// The tab buttons and labels the toolkit makes for groups click through this.
int CALLBACK tabClicked(HELE button, BOOL*) {
    for (PaneGroup& group : toolkit().paneGroups) {
        for (HELE strip : {group.tabStrip, group.tabBar}) {
            Element* e = elementOf(strip);
            if (!e) continue;
            auto& tabs = e->children;
            size_t first = strip == group.tabBar ? 1 : 0;
            for (size_t i = first; i < tabs.size(); ++i)
                if (tabs[i] == button && i - first < group.panes.size()) {
                    userSelectPaneTab(group.panes[i - first]);
                    return 0;
                }
        }
    }
    return 0;
}

// A pane's tab: a button of the strip, or a label of the group's tab bar.
void makeTab(HXCGUI parent, const WString& caption) {
    Button* tab;
    if (TabBar* bar = elementAs<TabBar>(parent, XC_TABBAR)) {
        tab = static_cast<Button*>(elementOf(addTabLabel(*bar, caption)));
    } else {
        tab = makeElement<Button>(XC_BUTTON, 0, 0, 80, 24, parent);
        tab->text = caption;
        tab->buttonType = XC_BUTTON_TYPE_RADIO;
    }
    tab->events[XE_BUTTON_CLICK].push_back({reinterpret_cast<void*>(&tabClicked), true});
}

void showFront(PaneGroup& group) {
    for (HELE strip : {group.tabStrip, group.tabBar}) {
        Element* e = elementOf(strip);
        if (!e) continue;
        size_t first = strip == group.tabBar ? 1 : 0;
        for (size_t i = 0; i < group.panes.size() && first + i < e->children.size(); ++i)
            XBtn_SetCheck(e->children[first + i], group.panes[i] == group.front);
    }
}

void dockChanged(HWINDOW frame) { raiseEvent(frame, XWM_DOCK_CHANGED, nullptr); }

PaneGroup& newGroup(HWINDOW frame, int dock, HELE pane) {
    toolkit().paneGroups.push_back({frame, dock, {pane}, pane, nullptr, nullptr});
    return toolkit().paneGroups.back();
}

// A pane shows while it is shown and floats, or is docked in front of its group.
bool paneShowing(const Pane& pane) {
    if (!pane.shown) return false;
    if (pane.floatingWindow) return true;
    PaneGroup* group = groupOf(pane.handle);
    return group && group->front == pane.handle;
}

// Event 37 for each pane of the frame that started or stopped showing; one
// that stopped loses the focus if it had it (event 32).
void tellPaneVisibility(HWINDOW frame) {
    for (HELE handle : panesOf(frame)) {
        Pane* pane = elementAs<Pane>(handle, XC_PANE);
        if (!pane || paneShowing(*pane) == pane->showing) continue;
        pane->showing = !pane->showing;
        raiseEvent(handle, XE_SHOW, nullptr, BOOL(pane->showing));
        if (!pane->showing && toolkit().focusedPane == handle) {
            toolkit().focusedPane = nullptr;
            raiseEvent(handle, XE_PANE_CAPTION_OFF, nullptr);
        }
    }
}

// Takes a pane out of its group; the group goes when it is left empty.
void leaveGroup(HELE handle) {
    PaneGroup* group = groupOf(handle);
    if (!group) return;
    std::erase(group->panes, handle);
    if (group->front == handle) group->front = group->panes.empty() ? nullptr : group->panes.front();
    rebuildGroup(*group);
    if (group->panes.empty()) std::erase_if(toolkit().paneGroups, [](const PaneGroup& g) { return g.panes.empty(); });
}

// Puts a pane back into the group of its dock side (a new group when that
// side has none), in front.
void joinGroup(Pane& pane) {
    HELE handle = pane.handle;
    attachChild(pane.frame, handle, -1);
    auto& groups = toolkit().paneGroups;
    auto home = std::find_if(groups.begin(), groups.end(),
                             [&](const PaneGroup& g) { return g.frame == pane.frame && g.dock == pane.dock; });
    PaneGroup& group = home != groups.end() ? *home : newGroup(pane.frame, pane.dock, handle);
    if (home != groups.end()) group.panes.push_back(handle);
    group.front = handle;
    rebuildGroup(group);
}

// A window of its own for a pane, the pane filling it: a floating window
// where the user dropped the pane, or the window a locked pane slides out in
// at its frame's side. It takes the pane's own size.
HWINDOW paneWindow(Pane& pane, int type, int x, int y) {
    HWINDOW window = createWindow(type, 0, 0, "XCGUI_FloatWindow", x, y, pane.fixedSize.cx, pane.fixedSize.cy,
                                  pane.text.c_str(), XWnd_GetHWND(pane.frame));
    windowOf(window)->floatingPane = pane.handle;
    pane.floatingWindow = window;
    attachChild(window, pane.handle, -1);
    layOutWindow(window);
    return window;
}

// Where a locked pane slides out: at its frame's side, below the top border area.
POINT slideOutCorner(const Pane& pane) {
    WindowObject* frame = windowOf(pane.frame);
    RECT r{};
    GetWindowRect(frame->hwnd, &r);
    int x = pane.dock == XC_PANE_ALIGN_RIGHT ? r.right - frame->layoutSize.right - pane.fixedSize.cx
                                             : r.left + frame->layoutSize.left;
    int y = pane.dock == XC_PANE_ALIGN_BOTTOM ? r.bottom - frame->layoutSize.bottom - pane.fixedSize.cy
                                              : r.top + frame->layoutSize.top;
    return {x, y};
}

// The lock button: a docked pane folds away at its frame's side; a locked
// one goes back to its group (out of the window it slid out in, if it did).
void toggleLock(Pane& pane) {
    HWINDOW frame = pane.frame;
    if (!pane.locked) {
        if (!groupOf(pane.handle)) return;
        leaveGroup(pane.handle);
        pane.locked = true;
        attachChild(frame, pane.handle, -1);
    } else {
        HWINDOW slid = pane.floatingWindow;
        pane.locked = false;
        pane.floatingWindow = nullptr;
        joinGroup(pane);
        layOutWindow(frame);
        if (WindowObject* w = windowOf(slid)) {
            raiseEvent(slid, XWM_CLOSE, nullptr);  // it closes whatever the handlers say
            if ((w = windowOf(slid))) w->floatingPane = nullptr;
            XWnd_CloseWindow(slid);
        }
    }
    layOutWindow(frame);
    tellPaneVisibility(frame);
    dockChanged(frame);
}

}  // namespace

void rebuildGroup(PaneGroup& group) {
    destroyElement(group.tabStrip);
    destroyElement(group.tabBar);
    group.tabStrip = group.tabBar = nullptr;
    if (group.panes.size() >= 2) {
        Element* strip = makeElement<Element>(XC_ELE, 0, 0, 320, 24, group.frame);
        strip->horizontalFlow = true;
        group.tabStrip = strip->handle;
        group.tabBar = makeTabBar(0, 0, 320, 24, group.frame)->handle;
        for (HELE pane : group.panes) {
            makeTab(group.tabStrip, elementOf(pane)->text);
            makeTab(group.tabBar, elementOf(pane)->text);
        }
    }
    showFront(group);
    layOutWindow(group.frame);
}

TOOLKIT_API PaneGroup* groupOf(HELE pane) {
    for (PaneGroup& group : toolkit().paneGroups)
        if (std::find(group.panes.begin(), group.panes.end(), pane) != group.panes.end()) return &group;
    return nullptr;
}

TOOLKIT_API std::vector<HELE> panesOf(HWINDOW frame) {
    std::vector<HELE> panes;
    for (Object* object : objectsInCreationOrder())
        if (object->type == XC_PANE && static_cast<Pane*>(object)->frame == frame) panes.push_back(object->handle);
    return panes;
}

TOOLKIT_API void userFocusPane(HELE pane) {
    auto& tk = toolkit();
    if (!elementAs<Pane>(pane, XC_PANE) || tk.focusedPane == pane) return;
    HELE before = tk.focusedPane;
    tk.focusedPane = pane;
    if (elementOf(before)) raiseEvent(before, XE_PANE_CAPTION_OFF, nullptr);
    raiseEvent(pane, XE_PANE_CAPTION_ON, nullptr);
}

TOOLKIT_API void userSelectPaneTab(HELE handle) {
    Pane* pane = elementAs<Pane>(handle, XC_PANE);
    if (!pane) return;
    if (pane->locked) {
        if (pane->floatingWindow || !pane->shown) return;
        POINT corner = slideOutCorner(*pane);
        HWINDOW slid = paneWindow(*pane, XC_WINDOW, corner.x, corner.y);
        ShowWindow(XWnd_GetHWND(slid), SW_SHOW);
        tellPaneVisibility(pane->frame);
        userFocusPane(handle);
        return;
    }
    PaneGroup* group = groupOf(handle);
    if (!group) return;
    if (group->front != handle) {
        group->front = handle;
        showFront(*group);
        layOutWindow(group->frame);
        tellPaneVisibility(group->frame);
    }
    userFocusPane(handle);
}

TOOLKIT_API HWINDOW userFloatPane(HELE handle) {
    Pane* pane = elementAs<Pane>(handle, XC_PANE);
    PaneGroup* group = groupOf(handle);
    if (!pane || !group || !pane->shown) return nullptr;
    HWINDOW frame = group->frame;
    leaveGroup(handle);
    HWINDOW floating = paneWindow(*pane, XC_FLOATWINDOW, 100, 100);
    layOutWindow(frame);
    raiseEvent(frame, XWM_FLOAT_PANE, nullptr, floating, handle);
    if (XC_IsHWINDOW(floating)) ShowWindow(XWnd_GetHWND(floating), SW_SHOW);  // where the user dropped it
    tellPaneVisibility(frame);
    dockChanged(frame);
    return floating;
}

TOOLKIT_API void userCloseWindow(HWINDOW window) {
    WindowObject* w = windowOf(window);
    if (!w || raiseEvent(window, XWM_CLOSE, nullptr)) return;
    w = windowOf(window);
    if (!w) return;
    // A floating pane's window gives the pane back to its dock; a locked
    // pane's slides it back in at the frame's side.
    if (Pane* pane = elementAs<Pane>(w->floatingPane, XC_PANE)) {
        HWINDOW frame = pane->frame;
        pane->floatingWindow = nullptr;
        if (pane->locked)
            attachChild(frame, pane->handle, -1);
        else
            joinGroup(*pane);
        w->floatingPane = nullptr;
        XWnd_CloseWindow(window);
        layOutWindow(frame);
        tellPaneVisibility(frame);
        if (!pane->locked) dockChanged(frame);
        return;
    }
    XWnd_CloseWindow(window);
}

bool clickPaneCaptionButton(HELE button) {
    Pane* pane = elementAs<Pane>(XEle_GetParent(button), XC_PANE);
    if (!pane || pane->captionButtons.size() < 2 || pane->captionButtons[1] != button) return false;
    toggleLock(*pane);
    return true;
}

}  // namespace trvsim::xc

using namespace trvsim;
using namespace trvsim;
using namespace trvsim::xc;

// Windows

TOOLKIT_API void WINAPI XWnd_ShowWindow(HWINDOW window, int command) {
    if (WindowObject* w = windowOf(window)) {
        w->shown = command;
        ShowWindow(w->hwnd, command);
    }
}

TOOLKIT_API void WINAPI XWnd_SetMinimumSize(HWINDOW window, int width, int height) {
    if (WindowObject* w = windowOf(window)) w->minimumSize = {width, height};
}

TOOLKIT_API void WINAPI XWnd_SetTransparentType(HWINDOW window, int type) {
    if (WindowObject* w = windowOf(window)) w->transparentType = type;
}

TOOLKIT_API void WINAPI XWnd_SetTransparentAlpha(HWINDOW window, BYTE alpha) {
    if (WindowObject* w = windowOf(window)) w->transparentAlpha = alpha;
}

TOOLKIT_API void WINAPI XWnd_SetLayoutSize(HWINDOW window, int left, int top, int right, int bottom) {
    if (WindowObject* w = windowOf(window)) {
        w->layoutSize = {left, top, right, bottom};
        layOutWindow(window);
    }
}

TOOLKIT_API void WINAPI XWnd_BindLayoutEle(HWINDOW window, int position, HELE element) {
    WindowObject* w = windowOf(window);
    if (!w || position < 0 || position > 3) return;
    w->bound[position] = elementOf(element) ? element : nullptr;
    layOutWindow(window);
}

TOOLKIT_API void WINAPI XWnd_SetShadowInfo(HWINDOW window, int size, int depth, int angle, BOOL rightAngle,
                                      COLORREF colour) {
    if (WindowObject* w = windowOf(window)) w->shadow = {size, depth, angle, rightAngle, colour};
}

TOOLKIT_API void WINAPI XWnd_AdjustLayout(HWINDOW window) {
    if (WindowObject* w = windowOf(window)) {
        ++w->layoutAdjustments;
        layOutWindow(window);
    }
}

TOOLKIT_API void WINAPI XWnd_RedrawWnd(HWINDOW window, BOOL) {
    if (WindowObject* w = windowOf(window)) ++w->redraws;
}

TOOLKIT_API void WINAPI XWnd_GetDrawRect(HWINDOW window, RECT* rect) {
    WindowObject* w = windowOf(window);
    if (!w || !rect) return;
    GetClientRect(w->hwnd, rect);
}

TOOLKIT_API int WINAPI XWnd_GetChildCount(HWINDOW window) { return windowOf(window) ? childCount(window) : 0; }

TOOLKIT_API HXCGUI WINAPI XWnd_GetChildByIndex(HWINDOW window, int index) {
    return windowOf(window) ? childAt(window, index) : nullptr;
}

// Frame windows and panes

TOOLKIT_API void WINAPI XFrameWnd_SetView(HWINDOW frame, HELE view) {
    WindowObject* w = windowOf(frame);
    if (!w || w->type != XC_FRAMEWINDOW || !elementOf(view)) return;
    w->view = view;
    if (elementOf(view)->parent != frame) attachChild(frame, view, -1);
    layOutWindow(frame);
}

TOOLKIT_API BOOL WINAPI XFrameWnd_AddPane(HWINDOW frame, HELE, HELE handle, int align) {
    Pane* pane = elementAs<Pane>(handle, XC_PANE);
    if (!pane || pane->frame != frame || groupOf(handle) || align < 0 || align > 3) return FALSE;
    pane->dock = align;
    newGroup(frame, align, handle);
    layOutWindow(frame);
    tellPaneVisibility(frame);
    return TRUE;
}

TOOLKIT_API BOOL WINAPI XFrameWnd_MergePane(HWINDOW frame, HELE destination, HELE handle) {
    Pane* pane = elementAs<Pane>(handle, XC_PANE);
    PaneGroup* group = groupOf(destination);
    if (!pane || pane->frame != frame || !group || group->frame != frame || groupOf(handle)) return FALSE;
    pane->dock = group->dock;
    group->panes.push_back(handle);
    group->front = handle;
    rebuildGroup(*group);
    tellPaneVisibility(frame);
    return TRUE;
}

TOOLKIT_API void WINAPI XFrameWnd_SetPaneSplitBarColor(HWINDOW frame, COLORREF colour, BYTE alpha) {
    if (WindowObject* w = windowOf(frame)) {
        w->splitBarColour = colour;
        w->splitBarAlpha = alpha;
    }
}

TOOLKIT_API HELE WINAPI XPane_Create(const WCHAR* title, int width, int height, HWINDOW frame) {
    requireInitialised("XPane_Create");
    WindowObject* w = windowOf(frame);
    if (!w || w->type != XC_FRAMEWINDOW) return nullptr;
    Pane* pane = makeElement<Pane>(XC_PANE, 0, 0, width, height, frame);
    pane->text = textOf(title);
    pane->frame = frame;
    HELE handle = pane->handle;
    for (int i = 0; i < captionButtonCount; ++i)
        pane->captionButtons.push_back(makeElement<Button>(XC_BUTTON, 0, 0, 16, captionButtonHeight, handle)->handle);
    layOutWindow(frame);
    return handle;
}

// Showing or hiding a pane lays the frame out again only when that changes.
static void showPane(HELE pane, bool shown) {
    Pane* p = elementAs<Pane>(pane, XC_PANE);
    if (!p || p->shown == shown) return;
    p->shown = shown;
    layOutAround(pane);
    tellPaneVisibility(p->frame);
}

TOOLKIT_API void WINAPI XPane_HidePane(HELE pane) { showPane(pane, false); }

TOOLKIT_API void WINAPI XPane_ShowPane(HELE pane) { showPane(pane, true); }

TOOLKIT_API BOOL WINAPI XPane_IsShowPane(HELE pane) {
    Pane* p = elementAs<Pane>(pane, XC_PANE);
    return p && p->shown;
}

TOOLKIT_API void WINAPI XPane_SetView(HELE pane, HELE view) {
    Pane* p = elementAs<Pane>(pane, XC_PANE);
    if (!p || !elementOf(view)) return;
    p->view = view;
    if (elementOf(view)->parent != pane) attachChild(pane, view, -1);
    layOutAround(pane);
}

TOOLKIT_API const WCHAR* WINAPI XPane_GetTitle(HELE pane) {
    Pane* p = elementAs<Pane>(pane, XC_PANE);
    return p ? p->text.c_str() : nullptr;
}

TOOLKIT_API int WINAPI XPane_GetState(HELE pane) {
    Pane* p = elementAs<Pane>(pane, XC_PANE);
    if (!p) return PANE_STATE_NONE;
    if (p->locked) return PANE_STATE_LOCKED;
    if (p->floatingWindow) return PANE_STATE_FLOATING;
    return groupOf(pane) ? PANE_STATE_DOCKED : PANE_STATE_NONE;
}
