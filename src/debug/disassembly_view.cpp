#include "disassembly_view.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "data/split_text.h"
#include "host/toolkit_text.h"
#include "panes/pane_layout.h"
#include "panes/scroll_view.h"
#include "shell/main_frame.h"

namespace {

struct Column {
    const char* caption;
    int width;
    COLORREF background;  // kept as each cell's item data
};

const Column columns[] = {{"地址", 80, RGB(45, 45, 48)}, {"机器代码", 200, RGB(45, 45, 48)}, {"汇编代码", 260, RGB(37, 37, 38)}};

HELE disassemblyList() {
    HELE list = elementNamed("disassemblyList");
    return XC_IsHXCGUI(list, XC_LIST) ? list : nullptr;
}

// Spaces at both ends go, and so does the CR that ends a listing (its
// sender drops only the last line's LF).
std::string trimmedSpaces(const std::string& text) {
    size_t first = text.find_first_not_of(" \r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \r") - first + 1);
}

// ASCII letters only: a GBK character's two bytes stay as they are (its
// second byte may look like a letter). 0x80 and 0xFF begin no character.
std::string lowerCased(std::string text) {
    for (size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x81 && byte <= 0xFE)
            ++i;
        else if (byte >= 'A' && byte <= 'Z')
            text[i] = char(byte - 'A' + 'a');
    }
    return text;
}

// Header items 0 and 1 get the dark fill; the others are the toolkit's.
int CALLBACK onDrawHeaderItem(HDRAW draw, XCListHeaderItem* item, BOOL* handled) {
    if (item->index != 0 && item->index != 1) return 0;
    XDraw_SetBrushColor(draw, RGB(45, 45, 48), 255);
    XDraw_FillRect(draw, &item->rect);
    *handled = TRUE;
    return 0;
}

// A row's three text shapes get the light text colour.
int CALLBACK onTemplateMade(HELE list, XCListItem* item, BOOL*) {
    for (int column = 0; column < 3; ++column) {
        HXCGUI shape = XList_GetTemplateObject(list, item->index, column, column + 1);
        if (XC_IsHXCGUI(shape, XC_SHAPE_TEXT)) XShapeText_SetTextColor(shape, RGB(240, 240, 240), 255);
    }
    return 0;
}

// A cell's background: the colour kept as its item data.
int CALLBACK onDrawCell(HELE list, HDRAW draw, XCListItem* item, BOOL*) {
    XDraw_SetBrushColor(draw, COLORREF(XList_GetItemData(list, item->index, item->column)), 255);
    XDraw_FillRect(draw, &item->rect);
    return 0;
}

const char* const floatingLook =
    "{99:1.9.9;5:2(15)20(1)21(5)26(0)25(@ID_COLOR_WinBd);5:2(15)20(1)21(5)26(0)25(@ID_COLOR_WinBd);5:2(15)20(1)21(5)26("
    "0)25(@ID_COLOR_WinBd);5:2(15)20(1)21(5)26(0)25(@ID_COLOR_WinBd);3:2(37)3(60,5,10,100)4(@paneSP1.png);98:4(0,4)16("
    "1)32(2)8(3);}";
const char* const floatingDisassemblyLook =
    "{99:1.9.9;5:2(15)20(1)21(5)26(0)25(@ID_COLOR_WinBd);5:2(15)20(1)21(5)26(0)25(@ID_COLOR_WinBd);5:2(15)20(1)21(5)26("
    "0)25(@ID_COLOR_WinBd);5:2(15)20(1)21(5)26(0)25(@ID_COLOR_WinBd);3:2(37)3(70,5,10,100)4(@paneSP1.png);98:4(0,4)16("
    "1)32(2)8(3);}";

// The pane's caption buttons: height 0 while it floats, 16 otherwise.
void setCaptionButtonHeight(HELE pane, int height) {
    for (int i = 0; i < 3; ++i) {
        HELE child = XEle_GetChildByIndex(pane, i);
        if (XC_IsHXCGUI(child, XC_BUTTON)) XEle_SetHeight(child, height);
    }
    XEle_AdjustLayout(pane);
}

}  // namespace

void buildDisassemblyView() {
    loadPaneLayout("反汇编显示", "DisassemblyView.xml");
    HELE list = disassemblyList();
    if (!list) return;
    XList_SetRowSpace(list, 0);
    XList_SetHeaderHeight(list, 20);
    XList_SetItemHeightDefault(list, 18, 18);
    XList_SetItemTemplateXML(list, themeFile("ListItem.xml").c_str());
    XList_CreateAdapterHeader(list);
    XList_CreateAdapter(list);
    for (const Column& column : columns) {
        ToolkitText caption = toToolkitText(column.caption);
        XList_AddColumnText(list, column.width, caption.c_str(), caption.c_str());
    }
    XEle_RegEventC(XList_GetHeaderHELE(list), XE_LIST_HEADER_DRAW_ITEM, reinterpret_cast<void*>(&onDrawHeaderItem));
    XEle_RegEventC1(list, XE_LIST_TEMPLATE_MADE, reinterpret_cast<void*>(&onTemplateMade));
    XEle_RegEventC1(list, XE_LIST_DRAW_ITEM, reinterpret_cast<void*>(&onDrawCell));
    XEle_AdjustLayout(list);
    if (HELE pane = paneByCaption("反汇编显示")) XEle_AdjustLayout(pane);
    styleScrollView(list);
}

void showDisassembly(const std::string& listing) {
    HELE list = disassemblyList();
    if (!list) return;
    XList_DeleteItemAll(list);
    XList_RefreshData(list);
    // The cells are zero-terminated texts: a listing ends at a zero byte.
    for (const std::string& line : splitText(listing.substr(0, listing.find('\0')), "\r\n")) {
        std::vector<std::string> parts = splitText(line, "|");
        if (parts.size() != 3) continue;
        int row = XList_AddItemText(list, toToolkitText(trimmedSpaces(parts[0])).c_str());
        XList_SetItemText(list, row, 1, toToolkitText(trimmedSpaces(parts[1])).c_str());
        XList_SetItemText(list, row, 2, toToolkitText(lowerCased(trimmedSpaces(parts[2]))).c_str());
        for (int column = 0; column < 3; ++column) XList_SetItemData(list, row, column, columns[column].background);
    }
    XList_RefreshData(list);
    XEle_RedrawEle(list, TRUE);
}

void styleFloatingPane(HWINDOW window, HELE pane) {
    XWnd_SetMinimumSize(window, 200, 200);
    XWnd_SetLayoutSize(window, 1, 24, 1, 1);
    std::string caption = fromToolkitText(XPane_GetTitle(pane));
    const char* look = caption == "反汇编显示" ? floatingDisassemblyLook : floatingLook;
    XBkM_SetBkInfo(XWnd_GetBkManager(window), toToolkitText(look).c_str());
    setCaptionButtonHeight(pane, 0);

    HELE layout = XLayout_Create(0, 0, 100, 24, window);
    XEle_SetLayoutWidth(layout, XC_LAYOUT_SIZE_FILL, -1);
    XEle_SetLayoutHeight(layout, XC_LAYOUT_SIZE_FILL, -1);
    XEle_SetPadding(layout, 6, 0, 0, 0);
    HXCGUI text = XShapeText_Create(0, 0, 100, 24, XPane_GetTitle(pane), layout);
    XEle_SetLayoutWidth(text, XC_LAYOUT_SIZE_FILL, -1);
    XEle_SetLayoutHeight(text, XC_LAYOUT_SIZE_FILL, -1);
    XShapeText_SetTextColor(text, RGB(255, 255, 255), 255);
    XWnd_BindLayoutEle(window, XC_BIND_TOP, layout);
    XWnd_AdjustLayout(window);
}
