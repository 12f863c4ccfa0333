// The host's bitmaps, colours and new windows as the plug-in's overrides
// change them, through the simulated host.
#include "host/carried_files.h"
#include "support/shell_test.h"

using namespace trvsim;

namespace {

struct BitmapSize {
    LONG width, height;
    WORD bitsPerPixel;
    bool operator==(const BitmapSize&) const = default;
};

BitmapSize sizeOf(HBITMAP bitmap) {
    BITMAP b{};
    if (!GetObjectA(bitmap, sizeof b, &b)) return {0, 0, 0};
    return {b.bmWidth, b.bmHeight, b.bmBitsPixel};
}

}  // namespace

using HostOverridesTest = ShellTest;

TEST_F(HostOverridesTest, Bitmap620IsThePluginsOwnPictureUntilTheHostCloses) {
    EXPECT_EQ(carriedHostBitmap.size, 450056u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(carriedHostBitmap.bytes), 2), "BM");

    // Bitmaps loaded or copied are device bitmaps: the display's 32 bits per pixel.
    addBitmapResource(GetModuleHandleA(nullptr), 621, 32, 16, 24);
    HBITMAP swapped = ide->loadBitmap(620);
    EXPECT_EQ(sizeOf(swapped), (BitmapSize{500, 300, 32}));
    EXPECT_EQ(sizeOf(ide->loadBitmap(621)), (BitmapSize{32, 16, 32}));  // any other is the host's own
    EXPECT_EQ(ide->loadBitmap(622), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_NE(ide->loadBitmap(620), swapped);  // a bitmap of its own for every call, as LoadBitmapA gives
    EXPECT_EQ(sizeOf(swapped), (BitmapSize{500, 300, 32}));

    ide->notify(6, 0, 0);
    EXPECT_EQ(sizeOf(ide->loadBitmap(620)), (BitmapSize{360, 200, 32}));
}

TEST_F(HostOverridesTest, BackgroundAndTextColoursAreSwappedForTheDarkOnes) {
    HWND main = ide->mainWindow();
    struct Case {
        COLORREF background, colour;              // asked by the host
        COLORREF usedBackground, usedColour;      // drawn with
    };
    const Case cases[] = {
        {RGB(255, 255, 225), RGB(0, 0, 255), RGB(66, 66, 69), RGB(78, 201, 176)},
        {RGB(235, 241, 255), RGB(128, 128, 128), RGB(37, 37, 38), RGB(127, 127, 127)},
        {RGB(255, 255, 226), RGB(0, 0, 254), RGB(255, 255, 226), RGB(0, 0, 254)},
    };
    clearPaintedTexts();
    for (const Case& c : cases) ide->paintText(main, c.background, c.colour, 0, 0, "x");
    auto painted = paintedTexts();
    ASSERT_EQ(painted.size(), std::size(cases));
    for (size_t i = 0; i < painted.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(painted[i].background, cases[i].usedBackground);
        EXPECT_EQ(painted[i].colour, cases[i].usedColour);
    }
    // The host gets the previous colour, the one really set.
    HDC dc = GetDC(main);
    SetBkColor(dc, RGB(255, 255, 225));
    EXPECT_EQ(SetBkColor(dc, RGB(1, 2, 3)), RGB(66, 66, 69));
    ReleaseDC(main, dc);
}

TEST_F(HostOverridesTest, NewWindowsAreMadeHiddenSuppressedOrSubclassedByTheirClass) {
    HWND rightGrandchild = ide->control({0xE81D, 110, 0});
    HWND leftGrandchild = ide->control({0xE81C, 129, 0});
    HWND rightChild = ide->control({0xE81D, 110});
    HWND pageArea = ide->control({0xE900});
    HWND none = nullptr, suppressed = reinterpret_cast<HWND>(LONG_PTR(-1));
    struct Case {
        const char* cls;
        int width, height, id;
        HWND parent;
        bool made, shown, subclassed;
    };
    const Case cases[] = {
        {"_EL_PicWnd", 400, 280, 0, none, false, false, false},
        {"_EL_PicWnd", 30, 30, 0, pageArea, false, false, false},
        {"#32770", 400, 280, 0, none, true, true, false},
        {"STATIC", 10, 10, 65535, pageArea, true, false, false},
        {"Static", 10, 10, 65534, pageArea, true, true, false},
        {"button", 80, 24, 0, rightGrandchild, true, false, true},  // the right dock bar is hidden
        {"BUTTON", 80, 24, 0, rightGrandchild, true, false, true},
        {"button", 80, 24, 0, leftGrandchild, true, false, false},
        {"button", 80, 24, 0, rightChild, true, false, false},
        {"button", 80, 24, 0, pageArea, true, true, false},
        {"ScrollBar", 17, 200, 59920, pageArea, true, true, true},
        {"scrollbar", 200, 17, 59904, pageArea, true, true, true},
        {"ScrollBar", 17, 200, 59921, pageArea, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " " + std::to_string(c.id));
        HWND made = ide->createWindow(c.cls, c.width, c.height, c.id, c.parent);
        if (!c.made) {
            EXPECT_EQ(made, suppressed);
            continue;
        }
        ASSERT_TRUE(IsWindow(made));
        EXPECT_EQ(IsWindowVisible(made), c.shown);
        EXPECT_EQ(isSubclassed(made), c.subclassed);
        // Subclassed or not, the window still does what its class does.
        SetWindowTextA(made, "基本组件");
        char text[16] = "";
        GetWindowTextA(made, text, sizeof text);
        EXPECT_STREQ(text, "基本组件");
    }
    EXPECT_EQ(FindWindowA("_EL_PicWnd", nullptr), nullptr);
}

TEST_F(HostOverridesTest, TheHostsScrollInformationReachesTheToolkitBarsAndTheHostsOwnBars) {
    HWND pageArea = ide->control({0xE900});
    HWND vertical = ide->createWindow("ScrollBar", 17, 200, 59920, pageArea);
    HWND horizontal = ide->createWindow("ScrollBar", 200, 17, 59904, pageArea);
    HWND other = ide->createWindow("ScrollBar", 17, 200, 59921, pageArea);
    auto* v = xc::elementAs<xc::ScrollBar>(xc::elementNamed(u"codeScrollBarV"), XC_SCROLLBAR);
    auto* h = xc::elementAs<xc::ScrollBar>(xc::elementNamed(u"codeScrollBarH"), XC_SCROLLBAR);
    ASSERT_TRUE(v && h);
    int vRedraws = v->redraws, hRedraws = h->redraws;

    EXPECT_EQ(ide->setScrollInfo(vertical, SIF_ALL, 0, 500, 50, 120), 120);
    EXPECT_EQ(v->range, 500);
    EXPECT_EQ(v->position, 120);
    EXPECT_EQ(v->redraws, vRedraws + 2);
    EXPECT_EQ(h->range, 100);  // the other bar stays

    EXPECT_EQ(ide->setScrollInfo(horizontal, SIF_POS, 0, 0, 0, 40), 0);  // the host's bar has no range yet
    EXPECT_EQ(h->position, 40);
    EXPECT_EQ(h->range, 100);
    SCROLLINFO range{sizeof range, SIF_RANGE, 0, 300, 0, 0, 0};
    SendMessageA(horizontal, SBM_SETSCROLLINFO, TRUE, LPARAM(&range));
    EXPECT_EQ(h->range, 300);
    EXPECT_EQ(h->redraws, hRedraws + 2);
    ide->setScrollInfo(horizontal, SIF_PAGE, 0, 0, 20, 0);
    EXPECT_EQ(h->redraws, hRedraws + 2);  // a page alone changes nothing there

    // The host's own bars keep what it set.
    SCROLLINFO got{sizeof got, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(vertical, SB_CTL, &got);
    EXPECT_EQ(got.nMax, 500);
    EXPECT_EQ(got.nPage, 50u);
    EXPECT_EQ(got.nPos, 120);
    GetScrollInfo(horizontal, SB_CTL, &got);
    EXPECT_EQ(got.nMax, 300);
    EXPECT_EQ(got.nPage, 20u);

    ide->setScrollInfo(other, SIF_ALL, 0, 900, 10, 800);
    EXPECT_EQ(v->range, 500);
    EXPECT_EQ(v->position, 120);
}
