// The output, debug log and help-tip panes, fed by the simulated host's
// output bar.
#include <filesystem>

#include "support/shell_test.h"

using namespace trvsim;

namespace {

class OutputPanesTest : public ShellTest {
protected:
    static xc::Edit* edit(const char16_t* name) { return dynamic_cast<xc::Edit*>(named(name)); }
    static std::string textOf(const char16_t* name) { return utf16ToGbk(edit(name)->text); }
    static std::string shown() { return textOf(u"outDbugTipEdit"); }
    static HELE outputButton(const std::u16string& tooltip) {
        for (HELE child : named(u"outDbugToolBar")->children)
            if (xc::elementOf(child)->tooltip == tooltip) return child;
        return nullptr;
    }
    HWND hostOutput() const { return ide->control({0xE81E, 130, 0, 1000, 1011}); }
    std::string hostOutputText() const {
        char text[4096] = "";
        GetWindowTextA(hostOutput(), text, sizeof text);
        return text;
    }
};

// The run folder's own theme tree (links to the built one) with a banner file.
class BannerTest : public OutputPanesTest {
protected:
    void SetUp() override {
        IdeTest::SetUp();
        namespace fs = std::filesystem;
        fs::path theme = fs::path(folder) / "lib" / "Tarvolin";
        fs::path built = fs::read_symlink(theme);
        fs::remove(theme);
        fs::create_directories(theme / "Control");
        for (const auto& entry : fs::directory_iterator(built))
            if (entry.path().filename() != "Control")
                fs::create_directory_symlink(entry.path(), theme / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(built / "Control"))
            fs::create_symlink(entry.path(), theme / "Control" / entry.path().filename());
        // UTF-8 with a byte-order mark and LF line breaks, as an editor may save it.
        const std::string banner =
            "●〓〓〓〓〓〓〓〓〓〓●\n〓  示例工作室出品  〓\n〓  版本 1.0  〓\n●〓〓〓〓〓〓〓〓〓〓●\n";
        writeHostFile((theme / "Control" / "banner.txt").string(), "\xEF\xBB\xBF" + gbkToUtf8(banner));
        clearShellRecords();
        ASSERT_EQ(ide->start(), 1);
    }
};

}  // namespace

TEST_F(OutputPanesTest, PanesAreBuiltFromTheThemeWithReadOnlyWrappingEdits) {
    EXPECT_EQ(static_cast<xc::Pane*>(xc::elementOf(pane(u"帮助提示")))->view, named(u"outTipHelpEdit")->parent);
    EXPECT_EQ(static_cast<xc::Pane*>(xc::elementOf(pane(u"调试输出")))->view, named(u"outDbugToolBar")->parent);
    for (const char16_t* name : {u"outTipHelpEdit", u"outDbugTipEdit", u"outDbugHelpEdit"}) {
        SCOPED_TRACE(utf16ToGbk(name));
        ASSERT_NE(edit(name), nullptr);
        EXPECT_TRUE(edit(name)->autoWrap);
        EXPECT_TRUE(edit(name)->multiLine);
        EXPECT_TRUE(edit(name)->readOnly);
        EXPECT_EQ(edit(name)->padding.right, GetSystemMetrics(SM_CXVSCROLL));  // the scroll-view look
        EXPECT_TRUE(edit(name)->scrollView.showH);
    }

    // The output and the log side by side, resized together by the log's left border.
    xc::Element* output = named(u"outDbugTipEle");
    xc::Element* log = named(u"outDbugHelpEle");
    for (xc::Element* area : {output, log}) {
        EXPECT_EQ(area->minSize.cx, 80);
        EXPECT_EQ(area->minSize.cy, 100);
    }
    EXPECT_EQ(log->border.left, 5);
    EXPECT_EQ(output->border.left, 0);
    EXPECT_EQ(log->dragBorders, XC_DRAG_BORDER_LEFT);
    EXPECT_EQ(log->dragBound, output->handle);
    EXPECT_EQ(log->dragBoundSpace, 0);

    std::vector<std::u16string> tooltips;
    for (HELE child : named(u"outDbugToolBar")->children) {
        tooltips.push_back(xc::elementOf(child)->tooltip);
        if (auto* button = dynamic_cast<xc::Button*>(xc::elementOf(child))) {
            EXPECT_NE(button->icon, nullptr) << utf16ToGbk(button->tooltip);  // named in the resource file
        }
    }
    EXPECT_EQ(tooltips, (std::vector<std::u16string>{u"全部清除", u"", u"切换自动换行", u"", u"全部选择"}));
    auto* wrap = static_cast<xc::Button*>(xc::elementOf(outputButton(u"切换自动换行")));
    EXPECT_EQ(wrap->buttonType, XC_BUTTON_TYPE_CHECK);
    EXPECT_TRUE(wrap->checked);
}

TEST_F(OutputPanesTest, HostOutputIsAppendedAndScrolledToItsEnd) {
    ide->writeOutput("正在编译...\r\n");
    int redraws = edit(u"outDbugTipEdit")->redraws;
    ide->writeOutput("编译成功\r\n");
    EXPECT_EQ(shown(), "正在编译...\r\n编译成功\r\n");
    EXPECT_EQ(edit(u"outDbugTipEdit")->scrolledTo, edit(u"outDbugTipEdit")->text.size());
    EXPECT_GT(edit(u"outDbugTipEdit")->redraws, redraws);
    EXPECT_EQ(hostOutputText(), "正在编译...\r\n编译成功\r\n");
    EXPECT_EQ(textOf(u"outDbugHelpEdit"), "");  // the debug log is apart
}

TEST_F(OutputPanesTest, WithoutABannerFileNothingIsFiltered) {
    ide->writeOutput("〓  示例工作室出品  〓\r\n");
    EXPECT_EQ(shown(), "〓  示例工作室出品  〓\r\n");
}

TEST_F(BannerTest, TextsWhollyInsideTheBannerAreDropped) {
    struct Case {
        const char* text;
        bool shown;
    };
    const Case cases[] = {
        {"开始\r\n", true},
        {"〓  示例工作室出品  〓\r\n", false},  // a banner line
        {"结束\r\n", true},
        {"版本 1.0", false},  // part of a line
        {"●〓〓〓〓〓〓〓〓〓〓●\r\n〓  示例工作室出品  〓\r\n", false},  // two lines at once
        {"注意:〓  示例工作室出品  〓\r\n", true},  // a banner line with other text
        {"\r\n", true},  // a bare line break is the host's, not the banner's
        {"版本 2.0\r\n", true},
    };
    std::string expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ide->writeOutput(c.text);
        if (c.shown) expected += c.text;
        EXPECT_EQ(shown(), expected);
    }
}

TEST_F(OutputPanesTest, TheHostClearingItsOutputEmptiesTheOutputPaneOnly) {
    edit(u"outDbugHelpEdit")->text = u"调试记录\r\n";
    ide->writeOutput("一些输出\r\n");
    SendMessageA(hostOutput(), EM_SETSEL, 0, -1);  // a selection of everything is no clearing
    EXPECT_EQ(shown(), "一些输出\r\n");
    ide->clearOutput();
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(hostOutputText(), "");
    EXPECT_EQ(textOf(u"outDbugHelpEdit"), "调试记录\r\n");
}

TEST_F(OutputPanesTest, TheToolBarClearsSelectsAndTogglesWrappingOfTheOutput) {
    ide->writeOutput("第一行\r\n第二行\r\n");
    xc::userClick(outputButton(u"全部选择"));
    EXPECT_EQ(edit(u"outDbugTipEdit")->selectionStart, 0u);
    EXPECT_EQ(edit(u"outDbugTipEdit")->selectionEnd, edit(u"outDbugTipEdit")->text.size());

    HELE wrap = outputButton(u"切换自动换行");
    int adjustments = edit(u"outDbugTipEdit")->layoutAdjustments;
    xc::userClick(wrap);
    EXPECT_FALSE(static_cast<xc::Button*>(xc::elementOf(wrap))->checked);
    EXPECT_FALSE(edit(u"outDbugTipEdit")->autoWrap);
    EXPECT_GT(edit(u"outDbugTipEdit")->layoutAdjustments, adjustments);
    EXPECT_TRUE(edit(u"outTipHelpEdit")->autoWrap);
    EXPECT_TRUE(edit(u"outDbugHelpEdit")->autoWrap);
    xc::userClick(wrap);
    EXPECT_TRUE(edit(u"outDbugTipEdit")->autoWrap);

    edit(u"outDbugHelpEdit")->text = u"调试记录\r\n";
    xc::userClick(outputButton(u"全部清除"));
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(textOf(u"outDbugHelpEdit"), "调试记录\r\n");
    EXPECT_EQ(hostOutputText(), "第一行\r\n第二行\r\n");  // the host keeps its own output
}

TEST_F(OutputPanesTest, TheHelpTipShowsTheHostTipsWholeText) {
    ide->showHelpTip("调用格式: 〈整数型〉 取文本长度 (文本型 文本数据)");
    EXPECT_EQ(textOf(u"outTipHelpEdit"), "调用格式: 〈整数型〉 取文本长度 (文本型 文本数据)");
    int redraws = edit(u"outTipHelpEdit")->redraws;
    ide->showHelpTip("短提示");
    EXPECT_EQ(textOf(u"outTipHelpEdit"), "短提示");  // replaced, not appended
    EXPECT_GT(edit(u"outTipHelpEdit")->redraws, redraws);
    // Moving the caret of the output edit is no help tip.
    SendMessageA(ide->control({0xE81E, 130, 0, 1000, 1011}), EM_SCROLLCARET, 0, 0);
    EXPECT_EQ(textOf(u"outTipHelpEdit"), "短提示");
}
