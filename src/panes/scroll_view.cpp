#include "scroll_view.h"

#include "pane_layout.h"
#include "shell/theme.h"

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

namespace {

const char* const expandButtonLook =
    "{99:1.9.9;3:2(15)4(@CollapseRgnWhite.png);3:2(15)4(@CollapseRgnWhite.png);3:2(15)4(@CollapseRgnWhite.png);3:2(15)"
    "4(@CollapseRgn_xWhite.png);98:272(0)288(1)320(2)128(3);}";

// Event 122: an item's template objects were made.
int CALLBACK onTreeItemObjectsMade(HELE tree, int item, BOOL* handled) {
    *handled = TRUE;
    HXCGUI button = XTree_GetTemplateObject(tree, item, 0);
    if (XC_IsHXCGUI(button, XC_BUTTON)) setElementBackground(static_cast<HELE>(button), expandButtonLook);
    HXCGUI text = XTree_GetTemplateObject(tree, item, 2);
    if (XC_IsHXCGUI(text, XC_SHAPE_TEXT)) XShapeText_SetTextColor(text, RGB(241, 241, 241), 255);
    return 0;
}

}  // namespace

void setUpItemTree(HELE tree) {
    XTree_SetItemTemplateXML(tree, themeFile("LibsTreeItem.xml").c_str());
    XTree_SetItemHeightDefault(tree, 20, 20);
    XTree_EnableConnectLine(tree, FALSE, FALSE);
    XTree_SetIndentation(tree, 10);
    XTree_CreateAdapter(tree);
    XEle_RegEventC1(tree, XE_TREE_TEMPLATE_MADE, reinterpret_cast<void*>(&onTreeItemObjectsMade));
}
