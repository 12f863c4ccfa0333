#include "search_results.h"

#include <xcgui.h>

#include "host/toolkit_text.h"
#include "pane_layout.h"
#include "shell/main_frame.h"

namespace {

struct ResultPane {
    const char* caption;
    const char* layout;
    const char* listBox;
};

const ResultPane resultPanes[] = {
    {"搜寻结果1", "SearchResultView1.xml", "searchResult1ListBox"},
    {"搜寻结果2", "SearchResultView2.xml", "searchResult2ListBox"},
};

// The list box of list 1 or 2; 0 for another number or before it is built.
HELE resultList(int list) {
    if (list != 1 && list != 2) return nullptr;
    HELE box = elementNamed(resultPanes[list - 1].listBox);
    return XC_IsHXCGUI(box, XC_LISTBOX) ? box : nullptr;
}

}  // namespace

void buildSearchResultViews() {
    const ToolkitText itemTemplate = themeFile("searchResultListBoxItem.xml");
    for (const ResultPane& pane : resultPanes) {
        loadPaneLayout(pane.caption, pane.layout);
        HELE box = elementNamed(pane.listBox);
        if (!XC_IsHXCGUI(box, XC_LISTBOX)) continue;
        XListBox_SetItemTemplateXML(box, itemTemplate.c_str());
        XListBox_SetItemHeightDefault(box, 20, 20);
        XListBox_EnableMultiSel(box, FALSE);
        XListBox_CreateAdapter(box);
    }
    for (const ResultPane& pane : resultPanes) {
        XEle_AdjustLayout(paneByCaption(pane.caption));
        XEle_RedrawEle(paneByCaption(pane.caption), TRUE);
    }
}

void addSearchResult(int list, const std::string& text) {
    HELE box = resultList(list);
    if (!box) return;
    XListBox_RefreshItem(box, XListBox_AddItemText(box, toToolkitText(text).c_str()));
    if (text.find("--- 共找到 ") == std::string::npos) return;
    XListBox_RefreshData(box);
    XEle_RedrawEle(box, TRUE);
}

void clearSearchResults(int list) {
    HELE box = resultList(list);
    if (!box) return;
    XListBox_DeleteItemAll(box);
    XListBox_RefreshData(box);
    XEle_RedrawEle(box, TRUE);
}
