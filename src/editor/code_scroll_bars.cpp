#include "code_scroll_bars.h"

#include <xcgui.h>

#include <cstring>

#include "host/ide_window_map.h"
#include "host/toolkit_text.h"
#include "panes/host_interception.h"

LONG vDragging = 0;
LONG hDragging = 0;

namespace {

// One of the two bars: its toolkit element, its drag flag, and what the
// active page's editor hears from it.
struct CodeBar {
    const char* name;
    LONG* dragging;
    UINT message;  // WM_VSCROLL or WM_HSCROLL
    int nativeId;  // the page's own bar of that direction
};

const CodeBar codeBars[] = {
    {"codeScrollBarV", &vDragging, WM_VSCROLL, 59920},
    {"codeScrollBarH", &hDragging, WM_HSCROLL, 59904},
};

// The bar an element is, or whose button or slider it is; nullptr for others.
const CodeBar* codeBarOf(HELE element) {
    for (const CodeBar& bar : codeBars) {
        HELE own = elementNamed(bar.name);
        if (own && (element == own || XEle_GetParent(element) == own)) return &bar;
    }
    return nullptr;
}

// Tells the code editor of the page the MDI client reports active to scroll,
// naming the page's native bar; without an active page nothing is sent.
void scrollActiveEditor(const CodeBar& bar, WORD code, WORD position) {
    auto page = reinterpret_cast<HWND>(SendMessageA(ideWindows->mdiClient(), WM_MDIGETACTIVE, 0, 0));
    if (!page) return;
    HWND native = IdeWindowMap::walk(page, {0xE900, bar.nativeId});
    HWND editor = IdeWindowMap::walk(page, {0xE900, 0xE900, 1});
    if (editor) SendMessageA(editor, bar.message, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(native));
}

int CALLBACK onPositionChanged(HELE element, int position, BOOL*) {
    const CodeBar* bar = codeBarOf(element);
    if (bar && *bar->dragging == 1) scrollActiveEditor(*bar, SB_THUMBPOSITION, WORD(position));
    return 0;
}

int CALLBACK onButtonClicked(HELE button, BOOL*) {
    const CodeBar* bar = codeBarOf(button);
    if (!bar) return 0;
    HELE own = elementNamed(bar->name);
    scrollActiveEditor(*bar, button == XSBar_GetButtonUp(own) ? SB_LINEUP : SB_LINEDOWN, 0);
    return 0;
}

int CALLBACK onButtonDown(HELE element, UINT, POINT*, BOOL*) {
    if (const CodeBar* bar = codeBarOf(element)) *bar->dragging = 1;
    return 0;
}

int CALLBACK onButtonUp(HELE element, UINT, POINT*, BOOL*) {
    if (const CodeBar* bar = codeBarOf(element)) *bar->dragging = 0;
    return 0;
}

void registerEvent(HELE element, int event, int(CALLBACK* handler)(HELE, UINT, POINT*, BOOL*)) {
    XEle_RegEventC1(element, event, reinterpret_cast<void*>(handler));
}

// The range and position the host gives its native bar go to the toolkit bar.
LRESULT followHostScrollBar(const char* toolkitBar, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == SBM_SETSCROLLINFO && lParam) {
        SCROLLINFO info;
        std::memcpy(&info, reinterpret_cast<const void*>(lParam), sizeof info);
        HELE bar = elementNamed(toolkitBar);
        if ((info.fMask & SIF_RANGE) && XC_IsHXCGUI(bar, XC_SCROLLBAR)) {
            XSBar_SetRange(bar, info.nMax);
            XEle_RedrawEle(bar, TRUE);
        }
        if ((info.fMask & SIF_POS) && XC_IsHXCGUI(bar, XC_SCROLLBAR)) {
            XSBar_ScrollPos(bar, info.nPos);
            XEle_RedrawEle(bar, TRUE);
        }
    }
    return callPreviousProc(scrollBarProcs, window, message, wParam, lParam);
}

}  // namespace

void buildCodeScrollBars() {
    const int breadth = GetSystemMetrics(SM_CXVSCROLL);
    for (const CodeBar& codeBar : codeBars) {
        HELE bar = elementNamed(codeBar.name);
        if (!XC_IsHXCGUI(bar, XC_SCROLLBAR)) continue;
        if (HELE parent = XEle_GetParentEle(bar)) {
            if (codeBar.message == WM_VSCROLL)
                XEle_SetWidth(parent, breadth);
            else
                XEle_SetHeight(parent, breadth);
        }
        XSBar_SetSliderPadding(bar, 0);
        XSBar_SetSliderLength(bar, 10);
        XEle_RegEventC1(bar, XE_SBAR_SCROLL, reinterpret_cast<void*>(&onPositionChanged));
        XEle_RegEventC1(XSBar_GetButtonUp(bar), XE_BUTTON_CLICK, reinterpret_cast<void*>(&onButtonClicked));
        XEle_RegEventC1(XSBar_GetButtonDown(bar), XE_BUTTON_CLICK, reinterpret_cast<void*>(&onButtonClicked));
        for (HELE pressed : {XSBar_GetButtonSlider(bar), bar}) {
            registerEvent(pressed, XE_LBUTTONDOWN, &onButtonDown);
            registerEvent(pressed, XE_LBUTTONUP, &onButtonUp);
        }
    }
}

LRESULT CALLBACK hScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return followHostScrollBar("codeScrollBarH", window, message, wParam, lParam);
}

LRESULT CALLBACK vScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return followHostScrollBar("codeScrollBarV", window, message, wParam, lParam);
}
