// Texts the host draws: its tip window and "' // TODO:" comments get their
// own colours, and TextOutA itself always runs with the host's arguments.
#include "support/shell_test.h"

using namespace trvsim;

namespace {

struct Drawn {
    BOOL result;
    COLORREF background, colour;  // of the context after the call
};

Drawn draw(HWND window, COLORREF colour, const char* text, int count, int x = 5, int y = 6) {
    HDC dc = GetDC(window);
    SetBkColor(dc, RGB(30, 30, 30));
    SetTextColor(dc, colour);
    Drawn drawn{TextOutA(dc, x, y, text, count), GetBkColor(dc), GetTextColor(dc)};
    ReleaseDC(window, dc);
    return drawn;
}

}  // namespace

using TextDrawingTest = ShellTest;

TEST_F(TextDrawingTest, CommentsBeginningWithTheTodoMarkGetTheirColours) {
    const COLORREF plain = RGB(10, 20, 30), todoBackground = RGB(45, 71, 101), todoColour = RGB(189, 99, 197);
    struct Case {
        const char* text;
        int count;
        bool coloured;
    };
    const Case cases[] = {
        {"' // TODO:", 10, true},          // exactly the mark
        {"' // TODO: 以后再改", 19, true},
        {"' // TODO: later", 3, true},     // the text counts, not how much of it is drawn
        {"' // TODO", 9, false},           // one short
        {"' // todo: later", 16, false},
        {"  ' // TODO:", 12, false},
        {"' // TODO:", 0, false},
    };
    HWND main = ide->mainWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + std::string(" ") + std::to_string(c.count));
        clearPaintedTexts();
        Drawn drawn = draw(main, plain, c.text, c.count);
        EXPECT_TRUE(drawn.result);
        EXPECT_EQ(drawn.background, c.coloured ? todoBackground : RGB(30, 30, 30));
        EXPECT_EQ(drawn.colour, c.coloured ? todoColour : plain);
        // The real TextOutA ran with the host's own arguments.
        auto painted = paintedTexts();
        ASSERT_EQ(painted.size(), c.count ? 1u : 0u);
        if (c.count) {
            EXPECT_EQ(painted[0].text, std::string(c.text, size_t(c.count)));
            EXPECT_EQ(painted[0].x, 5);
            EXPECT_EQ(painted[0].y, 6);
            EXPECT_EQ(painted[0].window, main);
        }
    }
    EXPECT_FALSE(TextOutA(nullptr, 0, 0, "' // TODO:", 10));  // the real result, a failure included

    ide->notify(6, 0, 0);
    EXPECT_EQ(draw(main, plain, "' // TODO:", 10).colour, plain);
}

TEST_F(TextDrawingTest, TheTipWindowsTextTurnsLightAndItsClassGetsAShadow) {
    HWND tip = ide->tipWindow();
    EXPECT_FALSE(GetClassLongA(tip, GCL_STYLE) & CS_DROPSHADOW);
    struct Case {
        COLORREF asked, drawn;
    };
    for (Case c : {Case{RGB(0, 0, 0), RGB(200, 200, 200)}, Case{RGB(255, 0, 0), RGB(228, 20, 0)},
                   Case{RGB(10, 20, 30), RGB(10, 20, 30)}}) {
        clearPaintedTexts();
        EXPECT_EQ(draw(tip, c.asked, "' // TODO: 提示", 15).colour, c.drawn);
        ASSERT_EQ(paintedTexts().size(), 1u);
        EXPECT_EQ(paintedTexts()[0].colour, c.drawn);
        EXPECT_EQ(paintedTexts()[0].background, RGB(30, 30, 30));  // no comment colours in the tip
    }
    EXPECT_TRUE(GetClassLongA(tip, GCL_STYLE) & CS_DROPSHADOW);
}
