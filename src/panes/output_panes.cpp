#include "output_panes.h"

#include "commands/tool_bar.h"
#include "data/json_document.h"
#include "data/whole_file.h"
#include "host/toolkit_text.h"
#include "pane_layout.h"
#include "scroll_view.h"

namespace {

const char* const bannerFile = "lib\\Tarvolin\\Control\\banner.txt";

// The banner the host can print into its output (GBK, CR LF line breaks);
// empty when the theme has none.
std::string bannerText;

// The banner file as the host would print it: GBK, every line break CR LF.
std::string readBanner() {
    std::string utf8 = readWholeFile(bannerFile);
    if (utf8.rfind("\xEF\xBB\xBF", 0) == 0) utf8.erase(0, 3);  // a byte-order mark is no text
    std::string gbk = codePageFromWide(936, wideFromCodePage(CP_UTF8, utf8));
    std::string banner;
    for (size_t i = 0; i < gbk.size(); ++i) {
        if (gbk[i] == '\n' && (i == 0 || gbk[i - 1] != '\r')) banner += '\r';
        banner += gbk[i];
    }
    return banner;
}

// Blanks and line breaks alone lie inside any banner of several lines; they
// are the host's own layout of its output and always pass.
bool isBannerPart(const std::string& text) {
    if (bannerText.empty() || text.find_first_not_of(" \t\r\n") == std::string::npos) return false;
    return bannerText.find(text) != std::string::npos;
}

HELE outputEdit() {
    HELE edit = elementNamed("outDbugTipEdit");
    return XC_IsHXCGUI(edit, XC_EDIT) ? edit : nullptr;
}

// A read-only edit of several wrapped lines in the panes' scroll-view look.
void prepareEdit(const char* name) {
    HELE edit = elementNamed(name);
    if (!XC_IsHXCGUI(edit, XC_EDIT)) return;
    XEdit_EnableAutoWrap(edit, TRUE);
    XEdit_EnableMultiLine(edit, TRUE);
    XEdit_EnableReadOnly(edit, TRUE);
    styleScrollView(edit);
}

// The output and debug log areas side by side; dragging the log's left
// border resizes both.
void prepareOutputAreas() {
    HELE output = elementNamed("outDbugTipEle");
    HELE log = elementNamed("outDbugHelpEle");
    XEle_SetMinSize(output, 80, 100);
    XEle_SetMinSize(log, 80, 100);
    XEle_SetBorderSize(output, 0, 0, 0, 0);
    XEle_SetBorderSize(log, 5, 0, 0, 0);
    XEle_SetDragBorder(log, XC_DRAG_BORDER_LEFT);
    XEle_SetDragBorderBindEle(log, XC_DRAG_BORDER_LEFT, output, 0);
}

int CALLBACK onClearAll(HELE, BOOL*) {
    clearDebugOutput();
    return 0;
}

int CALLBACK onWordWrapChecked(HELE, BOOL checked, BOOL*) {
    if (HELE edit = outputEdit()) {
        XEdit_EnableAutoWrap(edit, checked);
        XEle_AdjustLayout(edit);
        XEle_RedrawEle(edit, TRUE);
    }
    return 0;
}

int CALLBACK onSelectAll(HELE, BOOL*) {
    if (HELE edit = outputEdit()) {
        XEdit_SelectAll(edit);
        XEle_RedrawEle(edit, TRUE);
    }
    return 0;
}

void buildOutputToolBar() {
    ToolBarBuilder builder;
    if (!builder.attach(elementNamed("outDbugToolBar"))) return;
    HELE clear = builder.addButton("全部清除", themeImage("ClearWindowContent_16x.png"));
    XEle_RegEventC1(clear, XE_BUTTON_CLICK, reinterpret_cast<void*>(&onClearAll));
    builder.addSeparator();
    HELE wrap = builder.addButton("切换自动换行", themeImage("WordWrap_16x.png"));
    XBtn_SetType(wrap, XC_BUTTON_TYPE_CHECK);
    XBtn_SetCheck(wrap, TRUE);
    XEle_RegEventC1(wrap, XE_BUTTON_CHECK, reinterpret_cast<void*>(&onWordWrapChecked));
    builder.addSeparator();
    HELE selectAll = builder.addButton("全部选择", themeImage("SelectAll_16x.png"));
    XEle_RegEventC1(selectAll, XE_BUTTON_CLICK, reinterpret_cast<void*>(&onSelectAll));
}

}  // namespace

void buildOutputPanes() {
    bannerText = readBanner();
    loadPaneLayout("帮助提示", "OutHelpTipView.xml");
    prepareEdit("outTipHelpEdit");
    loadPaneLayout("调试输出", "OutDbugTipView.xml");
    prepareEdit("outDbugTipEdit");
    prepareOutputAreas();
    prepareEdit("outDbugHelpEdit");
    buildOutputToolBar();
}

void appendOutputText(const std::string& text) {
    if (isBannerPart(text)) return;
    if (HELE edit = outputEdit()) {
        XEdit_AddText(edit, toToolkitText(text).c_str());
        XEle_RedrawEle(edit, TRUE);
        XEdit_AutoScroll(edit);
    }
}

void clearOutputText() { clearDebugOutput(); }

void setHelpTipText(const std::string& text) {
    HELE edit = elementNamed("outTipHelpEdit");
    if (!XC_IsHXCGUI(edit, XC_EDIT)) return;
    XEdit_SetText(edit, toToolkitText(text).c_str());
    XEle_RedrawEle(edit, TRUE);
}
