// The pane "断点栈堆", fed by the simulated host at a debugging stop: its
// frames as the host inserts them, the variables read by the walk over the
// host's variable tree, and a chosen frame acting through the host.
#include <commctrl.h>

#include <tuple>

#include "panes/pumped_wait.h"
#include "panes/stack_frame_view.h"
#include "support/shell_test.h"

using namespace trvsim;

namespace {

using Lines = std::vector<std::string>;

// Key-downs the host's frame selector is sent.
std::vector<WPARAM> selectorKeys;
WNDPROC selectorProc = nullptr;

LRESULT CALLBACK recordSelector(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN) selectorKeys.push_back(wParam);
    return CallWindowProcA(selectorProc, window, message, wParam, lParam);
}

class StackFrameViewTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        selectorKeys.clear();
        selectorProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(hostControl(1167), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&recordSelector)));
    }
    HWND hostControl(int id) const { return ide->control({0xE81E, 130, 0, 1000, id}); }
    static xc::ListBox& frames() { return *dynamic_cast<xc::ListBox*>(named(u"stackListBox")); }
    static xc::List& variables() { return *dynamic_cast<xc::List*>(named(u"stackList")); }
    // Serves the UI thread until the walk has ended (the project watcher stays).
    static void settle() {
        pumpMessages(0);
        ASSERT_TRUE(waitForThreads(10000, 1));
    }

    // Each frame: its icon file, its text, the text of its host item.
    std::vector<std::string> frameLines() const {
        std::vector<std::string> lines;
        for (const xc::ListBox::Item& item : frames().items) {
            auto icon = item.images.find(u"icon");
            auto* image = dynamic_cast<xc::Image*>(xc::objectOf(icon == item.images.end() ? item.image : icon->second));
            std::string file = image ? image->file.substr(image->file.find_last_of("\\/") + 1) : "none";
            auto host = reinterpret_cast<HTREEITEM>(INT_PTR(std::stoll(utf16ToGbk(item.text(2)))));
            char text[64] = "";
            TVITEMA record{};
            record.mask = TVIF_TEXT;
            record.hItem = host;
            record.pszText = text;
            record.cchTextMax = sizeof text;
            SendMessageA(hostControl(1224), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&record));
            lines.push_back(file + " " + utf16ToGbk(item.text(1)) + " @" + text);
        }
        return lines;
    }
    static std::vector<std::string> rows() {
        std::vector<std::string> lines;
        for (const auto& row : variables().rows) {
            std::string line;
            for (const std::u16string& cell : row) line += (line.empty() ? "" : " | ") + utf16ToGbk(cell);
            lines.push_back(line);
        }
        return lines;
    }
    // A drawn row's text object of a column.
    static xc::Element* cellText(int row, int column) {
        for (auto& [id, object] : variables().shown.at(row).objects)
            if (id == column + 1) return xc::elementOf(object);
        return nullptr;
    }
    static std::vector<SimIde::StackFrame> stop() {
        return {{"_按钮1_被单击",
                 {{0, "计数", "3", "数据类型：整数型"},
                  {0, "名单", "★ 未选中实际数据成员或不能显示该数据类型的数据", "定义 数组 / 数据类型：文本型"},
                  {2, "位置", "★ 未选中实际数据成员或不能显示该数据类型的数据", "定义 坐标 / 数据类型：坐标"},
                  {3, "版本", "\"1.0\"", "数据类型：文本型"}}},
                {"子程序1", {{1, "参数", "7", "数据类型：整数型"}}},
                {"_启动窗口_创建完毕", {{0, "标题", "\"主窗口\"", "数据类型：文本型"}}}};
    }
};

TEST_F(StackFrameViewTest, AStopShowsItsFramesAndTheFirstFramesVariablesWithValuesAndTypes) {
    ide->showBreak(stop());
    settle();
    EXPECT_EQ(frameLines(), (Lines{"BreakpointEnable_16x.png _按钮1_被单击 @_按钮1_被单击",
                                   "BreakpointDisable_16x.png 子程序1 @子程序1",
                                   "BreakpointDisable_16x.png _启动窗口_创建完毕 @_启动窗口_创建完毕"}));
    // Every insertion of the host started a thread; one walk ran, so no row comes twice.
    EXPECT_EQ(rows(), (Lines{"子程序局部变量 |  | ", "计数 | 3 | 整数型", "名单 | 数组类型不支持自动显示 | 文本型",
                             "子程序参数变量 |  | ", "程序集变量 |  | ", "位置 | 自定义类型不支持自动显示 | 坐标",
                             "全局变量 |  | ", "版本 | \"1.0\" | 文本型"}));
    for (size_t i = 0; i < frames().items.size(); ++i)
        EXPECT_EQ(xc::elementOf(frames().shown.at(int(i)).objects.at(0).second)->textColour, RGB(241, 241, 241));
}

TEST_F(StackFrameViewTest, CategoryRowsAreBandedInWhiteAndValuesTheHostCannotShowTakeTheSpecialFont) {
    ide->showBreak(stop());
    settle();
    struct Case {
        int row;
        COLORREF nameColour;
        BYTE nameAlpha;
        bool band;
        bool specialFont;
    };
    const Case cases[] = {
        {0, RGB(255, 255, 255), 255, true, false},   // 子程序局部变量
        {1, RGB(240, 240, 240), 250, false, false},  // 计数
        {2, RGB(240, 240, 240), 250, false, true},   // 名单: an array
        {5, RGB(240, 240, 240), 250, false, true},   // 位置: a type of its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(cellText(c.row, 0)->textColour, c.nameColour);
        EXPECT_EQ(cellText(c.row, 0)->textAlpha, c.nameAlpha);
        EXPECT_EQ(cellText(c.row, 1)->textColour, RGB(240, 240, 240));
        const auto& drawn = variables().shown.at(c.row).drawn;
        ASSERT_EQ(drawn.size(), c.band ? 3u : 0u);  // each of the three cells banded
        for (const auto& fill : drawn) EXPECT_EQ(fill.colour, RGB(63, 63, 70));
        auto* font = dynamic_cast<xc::Font*>(xc::objectOf(cellText(c.row, 1)->font));
        ASSERT_EQ(font != nullptr, c.specialFont);
        if (font) {
            EXPECT_EQ(std::make_tuple(utf16ToGbk(font->name), font->size, font->style),
                      std::make_tuple(std::string("微软雅黑"), 9, 8));
        }
        EXPECT_EQ(cellText(c.row, 0)->font, nullptr);
    }
    // A selected category row is drawn without its band.
    ASSERT_TRUE(xc::userSelectListRow(variables().handle, 0));
    XEle_RedrawEle(variables().handle, TRUE);
    EXPECT_TRUE(variables().shown.at(0).drawn.empty());
}

TEST_F(StackFrameViewTest, ChoosingAFrameMovesTheIconTakesTheHostThereAndAlignsItsSelector) {
    ide->showBreak(stop());
    settle();
    HWND selector = hostControl(1167);
    struct Case {
        int frame;
        std::vector<WPARAM> keys;
        Lines rows;
    };
    const Case cases[] = {
        {2, {VK_DOWN, VK_DOWN}, {"子程序局部变量 |  | ", "标题 | \"主窗口\" | 文本型", "子程序参数变量 |  | ", "程序集变量 |  | ", "全局变量 |  | "}},
        {1, {VK_UP}, {"子程序局部变量 |  | ", "子程序参数变量 |  | ", "参数 | 7 | 整数型", "程序集变量 |  | ", "全局变量 |  | "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        selectorKeys.clear();
        ASSERT_TRUE(xc::userSelectListBoxItem(frames().handle, c.frame));
        settle();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(frameLines()[size_t(i)].rfind(i == c.frame ? "BreakpointEnable" : "BreakpointDisable", 0), 0u);
        EXPECT_EQ(selectorKeys, c.keys);
        EXPECT_EQ(SendMessageA(selector, CB_GETCURSEL, 0, 0), c.frame);
        EXPECT_EQ(ide->frameDoubleClicks().back(), c.frame);  // the double click hit the frame's text
        EXPECT_EQ(rows(), c.rows);
    }
}

TEST_F(StackFrameViewTest, OnlyTheHostsWholeDeletionsEmptyTheLists) {
    ide->showBreak(stop());
    settle();
    Lines before = rows();
    HWND tree = hostControl(1109);
    ASSERT_TRUE(ide->deleteTreeItem(tree, SimIde::treeItemAt(tree, {"子程序局部变量", "计数"})));
    EXPECT_EQ(rows(), before);
    onVariableTreeDeleted(nullptr);
    EXPECT_TRUE(rows().empty());

    ide->resumeFromBreak();
    settle();
    EXPECT_TRUE(frames().items.empty());
    EXPECT_TRUE(variables().rows.empty());
}

TEST_F(StackFrameViewTest, MalformedRowTextsAddNoRowAndTheLastTypeMarkWins) {
    struct Case {
        const char* text;
        Lines rows;
    };
    const Case cases[] = {
        {"a[~|~]b", {}},
        {"a[~|~]b[~|~]c[~|~]d", {}},
        {"a[~|~]1[~|~]x 数据类型：整数型 数据类型：文本型", {"a | 1 | 文本型"}},
        {"a[~|~]★ 未选中实际数据成员或不能显示该数据类型的数据[~|~]数据类型：整数型", {"a | 自定义类型不支持自动显示 | 整数型"}},
        {"a[~|~]★ 未选中实际数据成员或不能显示该数据类型的数据[~|~]定义  数组 ", {"a | 数组类型不支持自动显示 | 定义  数组 "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        onVariableTreeDeleted(TVI_ROOT);
        addVariableRow(c.text);
        EXPECT_EQ(rows(), c.rows);
    }
}

TEST_F(StackFrameViewTest, ClosingTheHostDuringAWalkEndsTheWalk) {
    std::vector<SimIde::FrameVariable> many;
    for (int i = 0; i < 40; ++i) many.push_back({0, "v" + std::to_string(i), std::to_string(i), "数据类型：整数型"});
    ide->showBreak({{"_按钮1_被单击", many}});
    pumpMessages(300);  // the walk is on its way: it would take two seconds
    EXPECT_FALSE(variables().rows.empty());
    DWORD start = GetTickCount();
    ide->notify(6, 0, 0);
    EXPECT_TRUE(waitForThreads(0));
    EXPECT_LT(GetTickCount() - start, 1000u);
}

// The waiting thread's window is served while it waits.
LRESULT CALLBACK countPosted(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) ++*reinterpret_cast<int*>(wParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(StackFrameViewTest, WaitPumpingServesTheThreadsMessagesForTheWholeTime) {
    WNDCLASSA cls{};
    cls.lpfnWndProc = countPosted;
    cls.lpszClassName = "PumpedWaitTest";
    RegisterClassA(&cls);
    HWND window = CreateWindowExA(0, "PumpedWaitTest", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    int served = 0;
    PostMessageA(window, WM_APP, reinterpret_cast<WPARAM>(&served), 0);
    DWORD start = GetTickCount();
    waitPumping(60);
    EXPECT_GE(GetTickCount() - start, 55u);
    EXPECT_EQ(served, 1);
    DestroyWindow(window);
}

}  // namespace
