// Scroll bars: the system control with its scroll information, and the
// toolkit stand-in's bar with its range, position and event.
#include <xcgui.h>

#include "sim_control.h"
#include "support/run_folder.h"
#include "toolkit/toolkit_state.h"

using namespace trvsim;

TEST(SimScrollBar, ThePositionStaysWithinTheRangeLessThePage) {
    HWND bar = CreateWindowExA(0, "ScrollBar", "", WS_POPUP | SBS_VERT, 0, 0, 17, 200, nullptr, nullptr, nullptr,
                               nullptr);
    ASSERT_NE(bar, nullptr);
    struct Step {
        const char* what;
        SCROLLINFO set;
        int position, minimum, maximum;
        UINT page;
    };
    const Step steps[] = {
        {"a new bar has an empty range", {28, SIF_POS, 0, 0, 0, 5, 0}, 0, 0, 0, 0},
        {"range and page", {28, SIF_RANGE | SIF_PAGE, 0, 100, 10, 0, 0}, 0, 0, 100, 10},
        {"past the last page", {28, SIF_POS, 0, 0, 0, 95, 0}, 91, 0, 100, 10},
        {"before the start", {28, SIF_POS, 0, 0, 0, -3, 0}, 0, 0, 100, 10},
        {"a smaller range moves the position", {28, SIF_ALL, 0, 50, 10, 45, 0}, 41, 0, 50, 10},
        {"a page wider than the range", {28, SIF_PAGE, 0, 0, 80, 0, 0}, 0, 0, 50, 51},
        {"a reversed range is empty", {28, SIF_RANGE, 10, 5, 0, 0, 0}, 0, 0, 0, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &s.set, TRUE), s.position);
        SCROLLINFO got{sizeof got, SIF_ALL, -1, -1, 99, -1, -1};
        EXPECT_TRUE(GetScrollInfo(bar, SB_CTL, &got));
        EXPECT_EQ(got.nMin, s.minimum);
        EXPECT_EQ(got.nMax, s.maximum);
        EXPECT_EQ(got.nPage, s.page);
        EXPECT_EQ(got.nPos, s.position);
        EXPECT_EQ(SendMessageA(bar, SBM_GETPOS, 0, 0), s.position);
    }
    SCROLLINFO none{sizeof none, 0, 7, 7, 7, 7, 7};
    EXPECT_FALSE(SendMessageA(bar, SBM_GETSCROLLINFO, 0, LPARAM(&none)));
    EXPECT_EQ(none.nPos, 7);  // nothing asked, nothing written
    DestroyWindow(bar);
}

namespace {

int lastScroll = -1, scrolls = 0;

int CALLBACK onScroll(int position, BOOL*) {
    lastScroll = position;
    ++scrolls;
    return 0;
}

}  // namespace

using SimToolkitScrollBar = IdeTest;

TEST_F(SimToolkitScrollBar, EveryMoveWithinTheRangeRaisesTheScrollEvent) {
    XInitXCGUI(u"");
    writeHostFile(folder + "/bars.xml", "<layout name=\"all\"><scrollbar name=\"bar\"/><button name=\"btn\"/></layout>");
    HWINDOW window = XWnd_Create(0, 0, 200, 200, u"", nullptr, XC_WINDOW_STYLE_DEFAULT);
    ASSERT_NE(XC_LoadLayout(u"bars.xml", window), nullptr);
    HELE bar = xc::elementNamed(u"bar");
    ASSERT_TRUE(XC_IsHXCGUI(bar, XC_SCROLLBAR));
    XEle_RegEventC(bar, XE_SBAR_SCROLL, reinterpret_cast<void*>(&onScroll));
    auto* state = xc::elementAs<xc::ScrollBar>(bar, XC_SCROLLBAR);

    EXPECT_TRUE(XSBar_ScrollPos(bar, 40));
    EXPECT_EQ(lastScroll, 40);
    EXPECT_FALSE(XSBar_ScrollPos(bar, 40));  // no move, no event
    EXPECT_TRUE(XSBar_ScrollPos(bar, 500));
    EXPECT_EQ(lastScroll, 100);  // the default range
    XSBar_SetRange(bar, 30);
    EXPECT_EQ(state->range, 30);
    EXPECT_EQ(state->position, 30);  // pulled back without an event
    EXPECT_EQ(scrolls, 2);
    EXPECT_TRUE(XSBar_ScrollPos(bar, -5));
    EXPECT_EQ(lastScroll, 0);

    HELE button = xc::elementNamed(u"btn");
    EXPECT_FALSE(XSBar_ScrollPos(button, 5));  // not a scroll bar
    XSBar_SetRange(button, 5);
    EXPECT_EQ(scrolls, 3);
}
