#include "code_page_tabs.h"

#include <vector>

#include "debug/trace_log.h"
#include "host/hook_engine.h"
#include "host/ide_window_map.h"
#include "host/shell_handles.h"
#include "host/toolkit_text.h"
#include "panes/host_interception.h"

KeyedTable pageLabels;
LONG closingFromTab = 0;
HWND webEditorForm = nullptr;
WNDPROC previousSwitchBarProc = nullptr;
WNDPROC previousMdiClientProc = nullptr;

namespace {

const char* const startPageTitle = "起始页";
const char* const startPageTooltip = "根据易语言官方起始页说明，本插件不提供关闭起始页的功能";
const char* const labelLook =
    "{99:1.9.9;5:2(15)20(1)21(5)26(0)25(@ID_COLOR_WinBg);5:2(15)3(0,0,0,1)20(1)21(5)26(0)25(@ID_COLOR_CodeTab_Btn_Hov);"
    "5:2(15)20(1)21(5)26(0)25(@ID_COLOR_WinBg);5:2(15)20(1)21(5)26(0)25(@ID_COLOR_WinBd);98:272(0)288(2,1)320(0,1)128("
    "3);}";
const char* const currentCloseLook =
    "{99:1.9.9;3:2(15)4(@tabBarActClose.png);3:2(15)4(@tabBarActClose1.png);3:2(15)4(@tabBarActClose2.png);98:16(0)32("
    "1)64(2);}";
const char* const otherCloseLook =
    "{99:1.9.9;3:2(15)4(@tabBarNcClose.png);3:2(15)4(@tabBarNcClose1.png);3:2(15)4(@tabBarNcClose2.png);98:16(0)32(1)"
    "64(2);}";
const COLORREF checkedTextColour = RGB(255, 255, 255);
const COLORREF uncheckedTextColour = RGB(241, 241, 241);

// True while the plug-in itself selects a label to follow the host: the
// label's check event must then not activate a page again.
bool followingHost = false;

HELE codePageTab() { return elementNamed("codePageTab"); }

bool isTabBar(HELE tab) { return XC_IsHXCGUI(tab, XC_TABBAR); }

HELE labelOf(HWND page) { return reinterpret_cast<HELE>(pageLabels.get(reinterpret_cast<INT_PTR>(page))); }

bool hasLabel(HWND page) { return pageLabels.containsKey(reinterpret_cast<INT_PTR>(page)); }

void setLook(HELE element, const char* look) { XBkM_SetBkInfo(XEle_GetBkManager(element), toToolkitText(look).c_str()); }

// Gives a label's close button the current or the other look, shown or hidden with it.
void showCloseButton(HELE close, bool current) {
    setLook(close, current ? currentCloseLook : otherCloseLook);
    XEle_ShowEle(close, current);
}

void selectLabelAt(HELE tab, int index) {
    followingHost = true;
    XTabBar_SetSelect(tab, index);
    followingHost = false;
}

// The host page whose label this is; 0 when none.
HWND pageOfLabel(HELE label) {
    std::vector<INT_PTR> pages;
    pageLabels.keys(pages);
    for (INT_PTR page : pages)
        if (pageLabels.get(page) == reinterpret_cast<INT_PTR>(label)) return reinterpret_cast<HWND>(page);
    return nullptr;
}

// The label's close button, through the tab bar that holds the label.
HELE closeButtonOf(HELE label) {
    HELE tab = codePageTab();
    return XTabBar_GetLabelClose(tab, XTabBar_GetindexByEle(tab, label));
}

// The title after its last ":"; the whole title when that part is empty.
std::string labelText(const std::string& title) {
    size_t colon = title.rfind(':');
    if (colon == std::string::npos || colon + 1 == title.size()) return title;
    return title.substr(colon + 1);
}

int onLabelHover(HELE label, bool enter) {
    if (!XBtn_IsCheck(label)) {
        XEle_ShowEle(closeButtonOf(label), enter);
        XEle_RedrawEle(label, FALSE);
    }
    return 0;
}
int CALLBACK onLabelEnter(HELE label, BOOL*) { return onLabelHover(label, true); }
int CALLBACK onLabelLeave(HELE label, BOOL*) { return onLabelHover(label, false); }

// The pointer over a close button counts as over its label.
int onCloseHover(HELE close, int event) {
    HELE label = XEle_GetParentEle(close);
    if (XC_IsHXCGUI(label, XC_BUTTON)) XEle_SendEvent(label, label, event, 0, 0);
    return 0;
}
int CALLBACK onCloseEnter(HELE close, BOOL*) { return onCloseHover(close, XE_MOUSE_ENTER); }
int CALLBACK onCloseLeave(HELE close, BOOL*) { return onCloseHover(close, XE_MOUSE_LEAVE); }

void registerLabelHandlers(HELE label, HELE close) {
    XEle_RegEventC1(label, XE_BUTTON_CHECK, reinterpret_cast<void*>(&onLabelCheck));
    XEle_RegEventC1(label, XE_MOUSE_ENTER, reinterpret_cast<void*>(&onLabelEnter));
    XEle_RegEventC1(label, XE_MOUSE_LEAVE, reinterpret_cast<void*>(&onLabelLeave));
    XEle_RegEventC1(close, XE_MOUSE_ENTER, reinterpret_cast<void*>(&onCloseEnter));
    XEle_RegEventC1(close, XE_MOUSE_LEAVE, reinterpret_cast<void*>(&onCloseLeave));
}

bool isWritable(const void* address, size_t size) {
    if (IsBadReadPtr(address, UINT_PTR(size))) return false;
    MEMORY_BASIC_INFORMATION region{};
    if (!VirtualQuery(address, &region, sizeof region) || region.State != MEM_COMMIT) return false;
    if (region.Protect & (PAGE_GUARD | PAGE_NOACCESS)) return false;
    const DWORD writable = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    auto end = static_cast<const char*>(address) + size;
    return (region.Protect & writable) && end <= static_cast<const char*>(region.BaseAddress) + region.RegionSize;
}

}  // namespace

void prepareCodePageTabBar() {
    pageLabels.create();
    HELE tab = codePageTab();
    XTabBar_SetPadding(tab, 0, 0, 0, 0);
    XTabBar_SetLabelSpacing(tab, 0);
    XTabBar_EnableClose(tab, TRUE);
    XEle_RegEventC1(tab, XE_TABBAR_DELETE, reinterpret_cast<void*>(&onTabClose));
}

LRESULT CALLBACK switchBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND)
        traceLine(" 易窗口切换条 菜单选择： wParam " + std::to_string(LONG(wParam)) + " lParam " +
                  std::to_string(LONG(lParam)));
    if (message == WM_SHOWWINDOW && wParam == 1) PostMessageA(ideWindows->mainWindow(), WM_COMMAND, 32963, 0);
    return CallWindowProcA(previousSwitchBarProc, window, message, wParam, lParam);
}

LRESULT CALLBACK mdiClientProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = CallWindowProcA(previousMdiClientProc, window, message, wParam, lParam);
    HWND page = reinterpret_cast<HWND>(result);
    if (message != WM_MDICREATE || !page) return result;
    addPageLabel(page);
    LONG_PTR previous = SetWindowLongPtrA(page, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&pageWindowProc));
    pageProcs.set(reinterpret_cast<INT_PTR>(page), previous);
    // The host activated the page while making it, before its label could hear of it.
    if (CallWindowProcA(previousMdiClientProc, window, WM_MDIGETACTIVE, 0, 0) == result) selectPageLabel(page);
    return result;
}

LRESULT CALLBACK pageWindowProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETTEXT: updatePageLabel(page, lParam ? reinterpret_cast<const char*>(lParam) : ""); break;
        case WM_DESTROY: removePageLabel(page); break;
        case WM_MDIACTIVATE: selectPageLabel(page); break;
    }
    // The entry lives to the page's last message, so that this one still has somewhere to go.
    auto previous = reinterpret_cast<WNDPROC>(pageProcs.get(reinterpret_cast<INT_PTR>(page)));
    LRESULT result = previous ? CallWindowProcA(previous, page, message, wParam, lParam)
                              : DefMDIChildProcA(page, message, wParam, lParam);
    if (message == WM_NCDESTROY) pageProcs.remove(reinterpret_cast<INT_PTR>(page));
    return result;
}

void releaseCodePages() {
    std::vector<INT_PTR> pages;
    pageProcs.keys(pages);
    for (INT_PTR page : pages) {
        HWND window = reinterpret_cast<HWND>(page);
        if (GetWindowLongPtrA(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&pageWindowProc))
            SetWindowLongPtrA(window, GWLP_WNDPROC, pageProcs.get(page));
    }
    pageProcs.clear();
}

void addPageLabel(HWND page) {
    HELE tab = codePageTab();
    const ToolkitText none = toToolkitText("");
    int index = XTabBar_AddLabel(tab, none.c_str());
    HELE label = XTabBar_GetLabel(tab, index);
    HELE close = XTabBar_GetLabelClose(tab, index);
    if (XC_IsHXCGUI(close, XC_BUTTON)) {
        XBtn_SetText(close, none.c_str());
        XEle_EnableBkTransparent(close, TRUE);
        XEle_ShowEle(close, FALSE);
    }
    pageLabels.set(reinterpret_cast<INT_PTR>(page), reinterpret_cast<INT_PTR>(label));
    selectLabelAt(tab, index);  // before the label's handlers exist
    for (int i = 0, count = XTabBar_GetLabelCount(tab); i < count; ++i)
        if (i != index) showCloseButton(XTabBar_GetLabelClose(tab, i), false);  // the others are no longer current
    registerLabelHandlers(label, close);
    XEle_RedrawEle(tab, FALSE);
}

void updatePageLabel(HWND page, const std::string& title) {
    HELE tab = codePageTab();
    if (!hasLabel(page) || !isTabBar(tab)) return;
    HELE label = labelOf(page);
    XEle_EnableCSS(label, FALSE);
    setLook(label, labelLook);
    XEle_SetTextColor(label, uncheckedTextColour, 255);
    std::string text = labelText(title);
    XBtn_SetText(label, toToolkitText(text).c_str());
    int index = XTabBar_GetindexByEle(tab, label);
    if (text == startPageTitle && index >= 0) {
        XEle_SetToolTip(label, toToolkitText(startPageTooltip).c_str());
        HELE close = XTabBar_GetLabelClose(tab, index);
        if (XC_IsHXCGUI(close, XC_BUTTON)) {
            XEle_Enable(close, FALSE);
            XEle_SetWidth(close, 20);
            XEle_SetHeight(close, 20);
            XBtn_SetText(close, toToolkitText("").c_str());
            XEle_EnableBkTransparent(close, TRUE);
            XBtn_SetIconDisable(close, XRes_GetImage(toToolkitText("FeedbackSmile_16x.png").c_str()));
        }
    }
    XEle_AdjustLayout(tab);
    XEle_RedrawEle(tab, FALSE);
}

// The page's entry goes with its label, so that a label handle the toolkit
// gives out again never leads to a page that is gone.
void removePageLabel(HWND page) {
    HELE tab = codePageTab();
    if (!hasLabel(page) || !isTabBar(tab)) return;
    HELE label = labelOf(page);
    pageLabels.remove(reinterpret_cast<INT_PTR>(page));
    int count = XTabBar_GetLabelCount(tab), index = 0;
    while (index < count && XTabBar_GetLabel(tab, index) != label) ++index;
    if (index == count) {
        XEle_RedrawEle(tab, FALSE);
        return;
    }
    if (closingFromTab)
        closingFromTab = 0;  // the tab bar drops the label itself after its close event
    else
        XTabBar_DeleteLabel(tab, index);
}

void selectPageLabel(HWND page) {
    HELE tab = codePageTab();
    if (!hasLabel(page) || !isTabBar(tab)) return;
    HELE label = labelOf(page);
    int count = XTabBar_GetLabelCount(tab);
    for (int i = 0; i < count; ++i) {
        bool current = XTabBar_GetLabel(tab, i) == label;
        if (current) selectLabelAt(tab, i);
        showCloseButton(XTabBar_GetLabelClose(tab, i), current);
    }
    XEle_RedrawEle(tab, FALSE);
}

// Shows the web editor's form above the host's pages, which may have been
// opened after it: shown beneath them, it would stay covered.
namespace {
void showWebEditorForm() {
    ShowWindow(webEditorForm, SW_SHOW);
    SetWindowPos(webEditorForm, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
}  // namespace

void markEditorLabels(const std::string& tooltip) {
    HELE tab = codePageTab();
    int count = XTabBar_GetLabelCount(tab);
    for (int i = 0; i < count; ++i) {
        bool marked = fromToolkitText(XEle_GetToolTip(XTabBar_GetLabel(tab, i))) == tooltip && webEditorForm;
        if (marked) {
            showWebEditorForm();
            selectLabelAt(tab, i);
        }
        showCloseButton(XTabBar_GetLabelClose(tab, i), marked);
    }
    XEle_RedrawEle(tab, FALSE);
}

int CALLBACK onLabelCheck(HELE label, BOOL checked, BOOL*) {
    if (!checked) {
        XEle_SetTextColor(label, uncheckedTextColour, 255);
        return 0;
    }
    XEle_SetTextColor(label, checkedTextColour, 255);
    if (followingHost) return 0;
    std::string tooltip = fromToolkitText(XEle_GetToolTip(label));
    if (!tooltip.empty()) {
        if (webEditorForm) {
            showWebEditorForm();
            markEditorLabels(tooltip);
        }
        return 0;
    }
    HELE tab = codePageTab();
    if (webEditorForm) {
        ShowWindow(webEditorForm, SW_HIDE);
        for (int i = 0, count = XTabBar_GetLabelCount(tab); i < count; ++i)
            showCloseButton(XTabBar_GetLabelClose(tab, i), false);
        XEle_RedrawEle(tab, FALSE);
    }
    if (HWND page = pageOfLabel(label)) {
        showCloseButton(closeButtonOf(label), true);
        XEle_RedrawEle(tab, FALSE);
        SendMessageA(ideWindows->mdiClient(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(page), 0);
        XEle_AdjustLayout(elementNamed("codeRect"));
        XWnd_AdjustLayout(ShellFrame);
        XWnd_RedrawWnd(ShellFrame, FALSE);
    }
    SetForegroundWindow(ideWindows->mainWindow());
    return 0;
}

int CALLBACK onTabClose(HELE tabBar, int index, BOOL*) {
    if (HWND page = pageOfLabel(XTabBar_GetLabel(tabBar, index))) {
        closingFromTab = 1;
        SendMessageA(ideWindows->mdiClient(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(page), 0);
        closingFromTab = 0;  // also when the host kept the page
    }
    return 0;
}

// The caller's memory keeps its protection: it is written only where it may be.
void guardedWrite(LONG* address, LONG value) {
    if (isWritable(address, sizeof *address)) *address = value;
}

BOOL WINAPI hookedGetClientRect(HWND window, LPRECT rect) {
    auto real = apiHooks->getClientRect.original<decltype(&GetClientRect)>();
    BOOL result = real(window, rect);
    if (GetParent(window) != ideWindows->mdiClient() || !result) return result;  // a failure is passed on untouched
    RECT got = *rect;
    char title[256] = "";
    GetWindowTextA(window, title, sizeof title);
    LONG grow = std::string(title) == startPageTitle ? 2 : 20;
    guardedWrite(&rect->left, got.left - 2);
    guardedWrite(&rect->top, got.top - 2);
    guardedWrite(&rect->right, got.right + grow);
    guardedWrite(&rect->bottom, got.bottom + grow);
    return 1;
}
