#include "code_scroll_bars.h"

#include <xcgui.h>

#include <cstring>

#include "host/toolkit_text.h"
#include "panes/host_interception.h"

namespace {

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

LRESULT CALLBACK hScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return followHostScrollBar("codeScrollBarH", window, message, wParam, lParam);
}

LRESULT CALLBACK vScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return followHostScrollBar("codeScrollBarV", window, message, wParam, lParam);
}
