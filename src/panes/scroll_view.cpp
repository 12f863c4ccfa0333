#include "scroll_view.h"

void styleScrollView(HELE view) {
    XEle_SetBorderSize(view, 0, 0, 0, 0);
    XCPaddingSize padding{};
    XEle_GetPadding(view, &padding);
    int barWidth = GetSystemMetrics(SM_CXVSCROLL);
    XEle_SetPadding(view, padding.leftSize, padding.topSize, barWidth, padding.bottomSize);
    XSView_ShowSBarH(view, XC_IsHXCGUI(view, XC_EDIT));
    XSView_ShowSBarV(view, TRUE);
    XSView_EnableAutoShowScrollBar(view, TRUE);
    XSView_SetScrollBarSize(view, barWidth);
    XEle_RedrawEle(view, TRUE);
}
