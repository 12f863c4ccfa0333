// The code scroll bars beside the code area: the user's use of them reaches
// the active page's code editor, and what the host's bars are told reaches
// them, through the simulated host.
#include <functional>

#include "support/shell_test.h"

using namespace trvsim;

namespace {

xc::ScrollBar* toolkitBar(const char16_t* name) {
    return xc::elementAs<xc::ScrollBar>(xc::elementNamed(name), XC_SCROLLBAR);
}

std::string placeOf(HELE element) {
    RECT r{};
    XEle_GetWndClientRect(element, &r);
    return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

}  // namespace

// Two pages open, the second active; the bars as the editors' creation left them.
class CodeScrollBarsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        other = ide->openPage("other");
        active = ide->openPage("active");
        vertical = toolkitBar(u"codeScrollBarV");
        horizontal = toolkitBar(u"codeScrollBarH");
        ASSERT_TRUE(vertical && horizontal && ide->codeEditorOf(active) && ide->codeEditorOf(other));
    }
    const std::vector<std::string>& messagesOf(HWND page) { return ide->codeEditorOf(page)->scrollMessages; }

    HWND other{}, active{};
    xc::ScrollBar *vertical{}, *horizontal{};
};

TEST_F(CodeScrollBarsTest, TheBarsStandInPlacesOfTheSystemsScrollBarWidthWithShortSliders) {
    ASSERT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
    EXPECT_EQ(placeOf(xc::elementNamed(u"codeScrollColumn")), "976,149 - 993,364");
    EXPECT_EQ(placeOf(vertical->handle), "976,149 - 993,347");
    EXPECT_EQ(placeOf(xc::elementNamed(u"codeScrollRow")), "331,347 - 976,364");
    EXPECT_EQ(placeOf(xc::elementNamed(u"eCodeView")), "331,149 - 976,347");
    // Sliders 10 long, as broad as their bars, at the share of the track the position is of the range.
    EXPECT_EQ(placeOf(vertical->slider), "976,166 - 993,176");
    EXPECT_EQ(placeOf(horizontal->slider), "348,347 - 358,364");
    EXPECT_EQ(vertical->range, 199);  // the editors' 200 lines, as the host's bars were told
    EXPECT_EQ(horizontal->range, 159);
    XSBar_ScrollPos(vertical->handle, 199);
    EXPECT_EQ(placeOf(vertical->slider), "976,320 - 993,330");
}

// Each use of a bar, from the bars' state after set-up, and the scroll
// messages the active page's editor then holds; the other page's editor hears nothing.
TEST_F(CodeScrollBarsTest, TheUsersScrollingReachesTheActivePagesEditor) {
    struct Case {
        const char* what;
        std::function<void(xc::ScrollBar& vertical, xc::ScrollBar& horizontal)> use;
        std::vector<std::string> messages;
        int line, column;
    };
    const Case cases[] = {
        {"dragging the vertical slider scrolls at every move",
         [](xc::ScrollBar& v, xc::ScrollBar& h) { xc::userDragSlider(v.handle, {30, 31, 60}); },
         {"WM_VSCROLL SB_THUMBPOSITION 30, from its own bar", "WM_VSCROLL SB_THUMBPOSITION 31, from its own bar",
          "WM_VSCROLL SB_THUMBPOSITION 60, from its own bar"},
         60, 0},
        {"dragging past the editor's last place: the bar follows the editor back",
         [](xc::ScrollBar& v, xc::ScrollBar& h) { xc::userDragSlider(v.handle, {195}); },
         {"WM_VSCROLL SB_THUMBPOSITION 195, from its own bar", "WM_VSCROLL SB_THUMBPOSITION 180, from its own bar"},
         180, 0},
        {"dragging the horizontal slider",
         [](xc::ScrollBar& v, xc::ScrollBar& h) { xc::userDragSlider(h.handle, {7}); },
         {"WM_HSCROLL SB_THUMBPOSITION 7, from its own bar"}, 0, 7},
        {"pressing on the track",
         [](xc::ScrollBar& v, xc::ScrollBar& h) { xc::userPressTrack(v.handle, 100); },
         {"WM_VSCROLL SB_THUMBPOSITION 100, from its own bar"}, 100, 0},
        {"the horizontal bar's left button",
         [](xc::ScrollBar& v, xc::ScrollBar& h) { xc::userClick(h.up); },
         {"WM_HSCROLL SB_LINELEFT 0, from its own bar"}, 0, 0},
        {"the horizontal bar's right button",
         [](xc::ScrollBar& v, xc::ScrollBar& h) { xc::userClick(h.down); },
         {"WM_HSCROLL SB_LINERIGHT 0, from its own bar"}, 0, 1},
        {"the vertical bar's down button, twice",
         [](xc::ScrollBar& v, xc::ScrollBar& h) {
             xc::userClick(v.down);
             xc::userClick(v.down);
         },
         {"WM_VSCROLL SB_LINEDOWN 0, from its own bar", "WM_VSCROLL SB_LINEDOWN 0, from its own bar"}, 2, 0},
        {"a slider pressed and let go without a move",
         [](xc::ScrollBar& v, xc::ScrollBar& h) { xc::userDragSlider(v.handle, {}); }, {}, 0, 0},
        {"moves made while the button is up",
         [](xc::ScrollBar& v, xc::ScrollBar& h) {
             XSBar_ScrollPos(v.handle, 50);
             XSBar_ScrollPos(h.handle, 20);
         },
         {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.use(*vertical, *horizontal);
        EXPECT_EQ(messagesOf(active), c.messages);
        EXPECT_EQ(ide->codeEditorOf(active)->lines.first, c.line);
        EXPECT_EQ(ide->codeEditorOf(active)->columns.first, c.column);
        EXPECT_EQ(messagesOf(other), std::vector<std::string>{});
        if (!c.messages.empty()) {  // the bars stand where the editor does
            EXPECT_EQ(vertical->position, c.line);
            EXPECT_EQ(horizontal->position, c.column);
        }
    }
}

// The host changes its bars while no button is down: the toolkit bars follow
// and nothing goes back to an editor, unless the button is down on the bar.
TEST_F(CodeScrollBarsTest, TheHostsOwnChangesAreNotSentBack) {
    HWND nativeV = GetDlgItem(GetDlgItem(active, 0xE900), 0xEA10);
    HWND nativeH = GetDlgItem(GetDlgItem(active, 0xE900), 0xEA00);
    ASSERT_TRUE(nativeV && nativeH);
    ide->setScrollInfo(nativeV, SIF_ALL, 0, 400, 20, 120);
    ide->setScrollInfo(nativeH, SIF_POS, 0, 0, 0, 30);
    EXPECT_EQ(vertical->range, 400);
    EXPECT_EQ(vertical->position, 120);
    EXPECT_EQ(horizontal->range, 159);
    EXPECT_EQ(horizontal->position, 30);
    EXPECT_EQ(messagesOf(active), std::vector<std::string>{});

    // While the button is down on the vertical bar, a change the host makes
    // there counts as the user's drag; the horizontal bar is not pressed.
    xc::userPress(vertical->handle);
    ide->setScrollInfo(nativeV, SIF_POS, 0, 0, 0, 90);
    ide->setScrollInfo(nativeH, SIF_POS, 0, 0, 0, 40);
    xc::userRelease(vertical->handle);
    ide->setScrollInfo(nativeV, SIF_POS, 0, 0, 0, 70);
    EXPECT_EQ(messagesOf(active), std::vector<std::string>{"WM_VSCROLL SB_THUMBPOSITION 90, from its own bar"});
    EXPECT_EQ(vertical->position, 70);
}

// Without an active page the paths give no editor: nothing is sent anywhere.
TEST_F(CodeScrollBarsTest, WithoutAnActivePageNothingIsSent) {
    ide->closePage(active);
    ide->closePage(other);
    ASSERT_EQ(ide->activePage(), nullptr);
    xc::userDragSlider(vertical->handle, {40});
    xc::userClick(horizontal->down);
    EXPECT_EQ(vertical->position, 40);
    EXPECT_EQ(horizontal->position, 1);
}
