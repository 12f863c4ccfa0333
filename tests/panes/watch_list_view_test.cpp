// The watch pane, fed by the simulated host's watch list, and its two tool
// bar buttons acting through the host.
#include <commctrl.h>

#include "support/shell_test.h"

using namespace trvsim;

namespace {

// What the host's watch list is sent: LVM_SETITEMSTATE with its record, and key messages.
struct HostListMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LVITEMA item;
};
std::vector<HostListMessage> hostListMessages;
WNDPROC hostListProc = nullptr;

LRESULT CALLBACK recordHostList(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == LVM_SETITEMSTATE || (message >= WM_KEYDOWN && message <= WM_SYSKEYUP)) {
        HostListMessage m{message, wParam, lParam, {}};
        if (message == LVM_SETITEMSTATE && lParam) m.item = *reinterpret_cast<const LVITEMA*>(lParam);
        hostListMessages.push_back(m);
    }
    return CallWindowProcA(hostListProc, window, message, wParam, lParam);
}

using Rows = std::vector<std::vector<std::string>>;

class WatchListViewTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        hostListMessages.clear();
        hostListProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(hostList(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&recordHostList)));
    }
    HWND hostList() const { return ide->control({0xE81E, 130, 0, 1000, 1187}); }
    static xc::List* view() { return dynamic_cast<xc::List*>(named(u"variableList")); }
    static Rows viewRows() {
        Rows rows;
        for (const auto& row : view()->rows) {
            rows.emplace_back();
            for (const std::u16string& cell : row) rows.back().push_back(utf16ToGbk(cell));
        }
        return rows;
    }
    static HELE watchButton(const std::u16string& tooltip) {
        for (HELE child : named(u"variableToolBar")->children)
            if (xc::elementOf(child)->tooltip == tooltip) return child;
        return nullptr;
    }
    void addHostRow(const char* expression, const char* position, const char* type, const char* value) {
        int row = ide->insertWatchRow(expression);
        ide->setWatchCell(row, 1, position);
        ide->setWatchCell(row, 2, type);
        ide->setWatchCell(row, 3, value);
    }
};

}  // namespace

TEST_F(WatchListViewTest, TheListHasTheFourColumnsOfTheHostsList) {
    xc::List* list = view();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(static_cast<xc::Pane*>(xc::elementOf(pane(u"变量监视")))->view, list->parent);
    std::vector<std::pair<int, std::string>> columns;
    for (const auto& column : list->columns) {
        EXPECT_EQ(column.name, column.text);
        columns.push_back({column.width, utf16ToGbk(column.text)});
    }
    EXPECT_EQ(columns, (std::vector<std::pair<int, std::string>>{
                           {200, "表达式/变量"}, {120, "起始监视位置"}, {120, "数据类型"}, {400, "值"}}));
    EXPECT_EQ(list->itemTemplate, u"lib\\Tarvolin\\Dark\\ListItem.xml");
    EXPECT_EQ(list->headerHeight, 20);
    EXPECT_EQ(list->itemHeight, 18);
    EXPECT_EQ(list->selectedItemHeight, 18);
    EXPECT_FALSE(list->multiSelect);
    EXPECT_TRUE(list->headerAdapter);
    EXPECT_TRUE(list->adapter);
    EXPECT_FALSE(list->scrollView.showH);  // the scroll-view look of a list
    EXPECT_TRUE(list->scrollView.showV);
    EXPECT_EQ(list->scrollView.barSize, GetSystemMetrics(SM_CXVSCROLL));

    std::vector<std::u16string> tooltips;
    for (HELE child : named(u"variableToolBar")->children) {
        tooltips.push_back(xc::elementOf(child)->tooltip);
        if (auto* button = dynamic_cast<xc::Button*>(xc::elementOf(child))) {
            EXPECT_NE(button->icon, nullptr);
        }
    }
    EXPECT_EQ(tooltips, (std::vector<std::u16string>{u"添加变量", u"", u"删除选择"}));
}

TEST_F(WatchListViewTest, RowsFollowTheHostsInsertionsCellsAndDeletions) {
    addHostRow("计数", "_启动窗口_创建完毕", "整数型", "3");
    EXPECT_EQ(viewRows(), (Rows{{"计数", "_启动窗口_创建完毕", "整数型", "3"}}));
    EXPECT_EQ(viewRows(), ide->watchRows());

    addHostRow("名称", "子程序1", "文本型", "“张三”");
    addHostRow("标志", "子程序1", "逻辑型", "真");
    ide->setWatchCell(1, 3, "“李四”");
    EXPECT_EQ(viewRows()[1][3], "“李四”");
    ide->deleteWatchRow(0);
    EXPECT_EQ(viewRows(), (Rows{{"名称", "子程序1", "文本型", "“李四”"}, {"标志", "子程序1", "逻辑型", "真"}}));
    EXPECT_EQ(viewRows(), ide->watchRows());
    ide->clearWatchRows();
    EXPECT_TRUE(view()->rows.empty());
}

// A record that says it carries no text has no text to read.
TEST_F(WatchListViewTest, ARecordWithoutTextSetsNoCell) {
    addHostRow("计数", "子程序1", "整数型", "3");
    LVITEMA state{};
    state.mask = LVIF_STATE;
    state.iItem = 0;
    state.iSubItem = 3;
    state.pszText = reinterpret_cast<LPSTR>(INT_PTR(0x10));  // left over: not a text
    state.state = state.stateMask = LVIS_SELECTED;
    SendMessageA(hostList(), LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&state));
    EXPECT_EQ(viewRows(), (Rows{{"计数", "子程序1", "整数型", "3"}}));
}

TEST_F(WatchListViewTest, AddAsksTheHostWhoseNewRowAppears) {
    size_t calls = ide->hostCalls().size();
    xc::userClick(watchButton(u"添加变量"));
    ASSERT_EQ(hostFunctionsSince(calls), (std::vector<DWORD>{0x05010005}));
    const HostCallRecord call = ide->hostCalls().back();
    EXPECT_EQ(call.block[0], 0);
    EXPECT_EQ(call.block[1], 0);
    EXPECT_EQ(ide->watchRows().size(), 1u);
    EXPECT_EQ(viewRows(), ide->watchRows());
}

TEST_F(WatchListViewTest, DeleteSelectsTheRowInTheHostAndPressesDeleteThere) {
    addHostRow("甲", "子程序1", "整数型", "1");
    addHostRow("乙", "子程序1", "整数型", "2");
    addHostRow("丙", "子程序1", "整数型", "3");

    xc::userClick(watchButton(u"删除选择"));  // nothing selected
    EXPECT_TRUE(hostListMessages.empty());
    EXPECT_EQ(ide->watchRows().size(), 3u);

    XList_SetSelectItem(named(u"variableList")->handle, 2);
    xc::userClick(watchButton(u"删除选择"));
    ASSERT_EQ(hostListMessages.size(), 2u);
    EXPECT_EQ(hostListMessages[0].message, UINT(LVM_SETITEMSTATE));
    EXPECT_EQ(hostListMessages[0].wParam, 2u);
    EXPECT_EQ(hostListMessages[0].item.mask, UINT(LVIF_STATE));
    EXPECT_EQ(hostListMessages[0].item.state, UINT(LVIS_SELECTED));
    EXPECT_EQ(hostListMessages[0].item.stateMask, UINT(LVIS_SELECTED));
    EXPECT_EQ(hostListMessages[1].message, UINT(WM_KEYDOWN));
    EXPECT_EQ(hostListMessages[1].wParam, WPARAM(VK_DELETE));
    EXPECT_EQ(hostListMessages[1].lParam, 0);
    // The host deleted its row 2 and said so; the view followed.
    EXPECT_EQ(viewRows(), (Rows{{"甲", "子程序1", "整数型", "1"}, {"乙", "子程序1", "整数型", "2"}}));
    EXPECT_EQ(viewRows(), ide->watchRows());
}
