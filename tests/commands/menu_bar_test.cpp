#include "commands/menu_bar.h"
#include "support/shell_test.h"

#include <gtest/gtest.h>

using namespace trvsim;

static bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

TEST(MenuEntryRewrite, PadsTextAndShortcutToACommonColumn) {
    const std::string thirty(30, 'x');
    struct Case {
        std::string entry, shown;
    };
    const Case cases[] = {
        // 7 + 6 bytes: 30 - 13 + 4 = 21 spaces
        {"打开(O)|Ctrl+O|OpenFileFromProject_16x.png", "打开(O)" + std::string(21, ' ') + "Ctrl+O|OpenFileFromProject_16x.png"},
        {"另存为(A)||SaveAs_16x.png", "另存为(A)" + std::string(25, ' ') + "|SaveAs_16x.png"},
        {thirty + "|abc|i.png", thirty + " abc|i.png"},
        {thirty + "|abcd|i.png", thirty + "abcd|i.png"},    // n = 0
        {thirty + "|abcdef|i.png", thirty + "abcdef|i.png"},  // n < 0
        // other shapes stay as they are
        {"删除行(D)|F10||", "删除行(D)|F10||"},
        {"黑月静态编译|版本要求 V3.66||", "黑月静态编译|版本要求 V3.66||"},
        {"a|b", "a|b"},
        {"需要什么呢？反馈一下？", "需要什么呢？反馈一下？"},
    };
    for (const Case& c : cases) EXPECT_EQ(rewriteMenuEntry(c.entry), c.shown) << c.entry;
}

namespace {

xc::MenuBar* menuBar() { return xc::elementAs<xc::MenuBar>(xc::elementNamed(u"winMainTopMenu"), XC_MENUBAR); }

xc::MenuBarButton* menuButton(int index) {
    return xc::elementAs<xc::MenuBarButton>(XMenuBar_GetButton(menuBar()->handle, index), XC_MENUBAR_BUTTON);
}

xc::Menu* menuAt(int index) { return dynamic_cast<xc::Menu*>(xc::objectOf(XMenuBar_GetMenu(menuBar()->handle, index))); }

const xc::Menu::Item* item(int menu, int number) {
    for (const auto& i : menuAt(menu - 1)->items)
        if (i.id == number) return &i;
    return nullptr;
}

}  // namespace

TEST_F(ShellTest, MenuBarHasThirteenButtonsOnlyTheDatabaseOneWider) {
    ASSERT_NE(menuBar(), nullptr);
    EXPECT_EQ(menuBar()->buttonHeight, 18);
    ASSERT_EQ(menuBar()->children.size(), 13u);
    int x = 0;
    for (int i = 0; i < 13; ++i) {
        xc::MenuBarButton* button = menuButton(i);
        ASSERT_NE(button, nullptr);
        SCOPED_TRACE(utf16ToGbk(button->text));
        EXPECT_EQ(button->rect.right - button->rect.left, button->text == u"数据库(B)" ? 70 : 58);
        EXPECT_EQ(button->rect.left, x);
        x = button->rect.right;
        EXPECT_FALSE(button->cssEnabled);
        EXPECT_EQ(button->textColour, RGB(241, 241, 241));
        EXPECT_NE(button->bkInfo.find(ascii("22(-13619923)")), WString::npos);
        xc::Menu* menu = menuAt(i);
        EXPECT_EQ(menu->itemHeight, 22);
        EXPECT_TRUE(menu->drawBackground && menu->drawItem);
    }
    EXPECT_EQ(menuButton(0)->text, u"文件(F)");
    EXPECT_EQ(menuButton(12)->text, u"关于(A)");
}

TEST_F(ShellTest, MenuEntriesAreNumberedWithTheirLabelsAndIcons) {
    struct Case {
        int menu, number;
        std::string label;
        int parent, flags;
        const char* icon;  // nullptr: none
    };
    const Case cases[] = {
        {1, 100, "新建(N)", 0, 0, nullptr},
        {1, 101, "打开(O)" + std::string(21, ' ') + "Ctrl+O", 0, 0, "OpenFileFromProject_16x.png"},
        {1, 108, "退出(X)", 0, 0, nullptr},
        {2, 205, "删除行(D)", 0, 0, nullptr},
        {4, 413, "文件名(I)" + std::string(23, ' ') + "F2", 0, 0, "AddFile_16x.png"},
        {6, 601, "以指定类型运行(M)", 0, XC_MENU_ITEM_FLAG_POPUP, nullptr},
        {6, 6010, "Windows-窗口程序", 601, 0, nullptr},
        {6, 6013, "Windows-易语言模块", 601, 0, nullptr},
        {7, 704, "编译为指定类型(M)", 0, XC_MENU_ITEM_FLAG_POPUP, nullptr},
        {7, 7040, "Windows-窗口程序", 704, 0, nullptr},
        {7, 7043, "Windows-易语言模块", 704, 0, nullptr},
        {7, 705, "静态编译为指定类型(T)", 0, XC_MENU_ITEM_FLAG_POPUP, nullptr},
        {7, 7050, "Windows-窗口程序", 705, 0, nullptr},
        {7, 7052, "Windows-动态链接库", 705, 0, nullptr},
        {7, 707, "黑月静态编译", 0, 0, nullptr},
        {9, 900, "需要什么呢？反馈一下？", 0, 0, nullptr},
        {13, 1303, "关于 Tarvolin(A)", 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const xc::Menu::Item* found = item(c.menu, c.number);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(utf16ToGbk(found->text), c.label);
        EXPECT_EQ(found->parent, c.parent);
        EXPECT_EQ(found->flags, c.flags);
        auto* image = dynamic_cast<xc::Image*>(xc::objectOf(found->icon));
        if (c.icon) {
            ASSERT_NE(image, nullptr);
            EXPECT_TRUE(image->file.ends_with(std::string("/winMenu/") + c.icon)) << image->file;
        } else {
            EXPECT_EQ(image, nullptr);
        }
    }
    // Sub-menus end where their tables do; separators are 0 and counted nowhere.
    EXPECT_EQ(item(6, 6014), nullptr);
    EXPECT_EQ(item(7, 7044), nullptr);
    EXPECT_EQ(item(7, 7053), nullptr);
    EXPECT_EQ(item(7, 708), nullptr);
    EXPECT_EQ(menuAt(11)->items.size(), 0u);
    ASSERT_EQ(menuAt(8)->items.size(), 1u);
    ASSERT_EQ(menuAt(0)->items.size(), 11u);
    EXPECT_EQ(menuAt(0)->items[6].id, 0);
    EXPECT_EQ(menuAt(0)->items[6].flags, XC_MENU_ITEM_FLAG_SEPARATOR);
    EXPECT_EQ(menuAt(0)->items[7].id, 106);
}

TEST_F(ShellTest, MenuBarButtonsKeepTheirLookWhileAMenuIsOpen) {
    HELE bar = menuBar()->handle;
    auto looksNormal = [](int i) { return menuButton(i)->bkInfo.find(ascii("22(-12566978)23(255);5:2(15)")) != WString::npos; };
    auto looksOpen = [](int i) { return menuButton(i)->bkInfo.find(ascii("98:16(0,1,2,3)")) != WString::npos; };
    auto looksEntered = [](int i) { return menuButton(i)->bkInfo == ascii("{99:1.9.9;5:2(15)20(1)21(3)26(0)22(-12566978)23(255);98:16(0)32(0)64(0);}"); };

    xc::userHover(menuButton(4)->handle, true);
    EXPECT_TRUE(looksEntered(4));
    xc::userHover(menuButton(4)->handle, false);
    EXPECT_EQ(menuButton(4)->bkInfo, ascii("{99:1.9.9;5:2(15)20(1)21(3)26(0)22(-13619923)23(255);98:16(0)32(0)64(0);}"));

    ASSERT_TRUE(xc::userOpenMenu(bar, 2));
    EXPECT_TRUE(looksOpen(2));
    for (int i : {0, 1, 3, 4, 12}) EXPECT_TRUE(looksNormal(i)) << i;
    xc::userHover(menuButton(5)->handle, true);
    EXPECT_TRUE(looksNormal(5));

    xc::userCloseMenus(bar);
    for (int i = 0; i < 13; ++i) EXPECT_TRUE(looksNormal(i)) << i;
    xc::userHover(menuButton(5)->handle, true);
    EXPECT_TRUE(looksEntered(5));
}

// What an owner-drawn entry shows as its menu opens: name left and shortcut
// right (split at the label's first and last space), the icon centred in the
// left column, the sub-menu arrow, the separator line.
TEST_F(ShellTest, MenuEntriesAreDrawnWithNameShortcutIconArrowAndSeparator) {
    using Kind = xc::Drawn::Kind;
    auto texts = [](const xc::Menu::Item* entry) {
        std::vector<std::pair<WString, int>> shown;
        for (const xc::Drawn& d : entry->drawn)
            if (d.kind == Kind::Text) shown.push_back({d.text, d.align});
        return shown;
    };
    ASSERT_TRUE(xc::userOpenMenu(menuBar()->handle, 12));
    using Texts = std::vector<std::pair<WString, int>>;
    EXPECT_EQ(texts(item(13, 1303)), (Texts{{u"关于", 4}, {u"Tarvolin(A)", 6}}));
    EXPECT_EQ(texts(item(13, 1301)), (Texts{{u"建议反馈(F)", 4}}));
    const xc::Drawn& separator = item(13, 0)->drawn.at(0);
    EXPECT_EQ(separator.kind, Kind::Line);
    EXPECT_EQ(separator.colour, RGB(51, 51, 52));
    EXPECT_EQ(separator.points[0].x, 32);
    EXPECT_EQ(separator.points[0].y, separator.points[1].y);
    EXPECT_EQ(separator.points[0].y, 22 + 11);  // the middle of the second row
    const xc::Drawn& icon = item(13, 1300)->drawn.at(0);  // 16 x 16 in a 28 wide column, a 22 high row
    EXPECT_EQ(icon.kind, Kind::Image);
    EXPECT_EQ(icon.points[0].x, 10);
    EXPECT_EQ(icon.points[0].y, 3);
    EXPECT_EQ(item(13, 1300)->drawn.at(1).colour, RGB(241, 241, 241));

    ASSERT_TRUE(xc::userOpenMenu(menuBar()->handle, 6));  // "生成(C)": 704 sits in the sixth row
    const xc::Drawn& arrow = item(7, 704)->drawn.at(0);
    EXPECT_EQ(arrow.kind, Kind::Polygon);
    EXPECT_EQ(arrow.colour, RGB(153, 153, 153));
    const int right = xc::Menu::width, top = 5 * 22;
    ASSERT_EQ(arrow.points.size(), 3u);
    EXPECT_EQ(arrow.points[0].x, right - 12);
    EXPECT_EQ(arrow.points[0].y, top + 5);
    EXPECT_EQ(arrow.points[1].y, top + 15);
    EXPECT_EQ(arrow.points[2].x, right - 7);
    EXPECT_EQ(arrow.points[2].y, top + 10);
    EXPECT_EQ(texts(item(7, 707)), (Texts{{u"黑月静态编译", 4}}));
    EXPECT_EQ(texts(item(7, 700)), (Texts{{u"编译(C)", 4}, {u"F7", 6}}));
}

namespace {

const xc::Menu::Popup& popup(size_t index) { return xc::openMenuOf(menuBar()->handle)->popups.at(index); }

SIZE sizeOf(HWINDOW window) {
    RECT rect{};
    GetWindowRect(XWnd_GetHWND(window), &rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

// Every pop-up casts a shadow; "设置(S)", which has no entries, shows the
// settings view in a 400 x 300 window instead.
TEST_F(ShellTest, MenuPopUpsCastAShadowAndTheEmptyMenuShowsTheSettingsView) {
    ASSERT_TRUE(xc::userOpenMenu(menuBar()->handle, 0));
    HWND entries = XWnd_GetHWND(popup(0).window);
    EXPECT_TRUE(GetClassLongA(entries, GCL_STYLE) & 0x20000);
    EXPECT_NE(sizeOf(popup(0).window).cx, 400);

    ASSERT_TRUE(xc::userOpenMenu(menuBar()->handle, 11));
    EXPECT_FALSE(IsWindow(entries));  // the other menu's pop-up went with it
    HWINDOW settings = popup(0).window;
    EXPECT_TRUE(GetClassLongA(XWnd_GetHWND(settings), GCL_STYLE) & 0x20000);
    EXPECT_EQ(sizeOf(settings).cx, 400);
    EXPECT_EQ(sizeOf(settings).cy, 300);
    xc::WindowObject* window = xc::windowOf(settings);
    ASSERT_EQ(window->children.size(), 1u);
    xc::Element* view = xc::elementOf(window->children[0]);
    EXPECT_EQ(view->name, u"menuSetView");
    EXPECT_EQ(view->widthMode, XC_LAYOUT_SIZE_FILL);
    EXPECT_EQ(view->heightMode, XC_LAYOUT_SIZE_FILL);
    xc::Element* thumb = xc::elementOf(XSliderBar_GetButton(xc::elementNamed(u"trSlider")));
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->rect.right - thumb->rect.left, 16);
    EXPECT_EQ(thumb->rect.bottom - thumb->rect.top, 16);
    EXPECT_GE(window->layoutAdjustments, 1);

    xc::userCloseMenus(menuBar()->handle);  // the view goes with its window
    EXPECT_EQ(xc::elementNamed(u"trSlider"), nullptr);
}

// A pop-up's background: a light line around a dark face; the menu's own
// pop-up is joined to its button by a dark line as wide as the button.
TEST_F(ShellTest, MenuBackgroundJoinsTheMenuToItsButtonOnly) {
    using Kind = xc::Drawn::Kind;
    struct Case {
        int menu, pointAt;  // pointAt: an entry that opens a sub-menu; 0: none
        int buttonWidth;
    };
    for (const Case c : {Case{5, 0, 70}, Case{6, 601, 58}}) {
        SCOPED_TRACE(c.menu);
        ASSERT_TRUE(xc::userOpenMenu(menuBar()->handle, c.menu - 1));
        if (c.pointAt) {
            ASSERT_TRUE(xc::userPointAtMenuItem(menuBar()->handle, c.pointAt));
        }
        for (const xc::Menu::Popup& p : xc::openMenuOf(menuBar()->handle)->popups) {
            SIZE size = sizeOf(p.window);
            ASSERT_GE(p.background.size(), 2u);
            const xc::Drawn &outer = p.background[0], &inner = p.background[1];
            EXPECT_EQ(outer.kind, Kind::Fill);
            EXPECT_EQ(outer.colour, RGB(51, 51, 52));
            EXPECT_EQ(outer.points, (std::vector<POINT>{{0, 0}, {size.cx, size.cy}}));
            EXPECT_EQ(inner.colour, RGB(27, 27, 28));
            EXPECT_EQ(inner.points, (std::vector<POINT>{{1, 1}, {size.cx - 1, size.cy - 1}}));
            if (p.parentItem != -1) {
                EXPECT_EQ(p.background.size(), 2u) << "a sub-menu is not joined to the bar";
                continue;
            }
            ASSERT_EQ(p.background.size(), 3u);
            EXPECT_EQ(p.background[2].kind, Kind::Line);
            EXPECT_EQ(p.background[2].colour, RGB(27, 27, 28));
            EXPECT_EQ(p.background[2].points, (std::vector<POINT>{{1, 0}, {c.buttonWidth - 2, 0}}));
        }
    }
}

// The entry under the pointer is highlighted; a sub-menu owner opens its
// sub-menu and stays highlighted, with a blue arrow, while the pointer is in it.
TEST_F(ShellTest, PointedMenuEntriesAreHighlightedAndOpenTheirSubMenus) {
    using Kind = xc::Drawn::Kind;
    HELE bar = menuBar()->handle;
    auto highlighted = [](int number) {
        const std::vector<xc::Drawn>& drawn = item(6, number)->drawn;
        return !drawn.empty() && drawn[0].kind == Kind::Fill && drawn[0].colour == RGB(51, 51, 52);
    };
    auto arrowColour = [](int number) {
        for (const xc::Drawn& d : item(6, number)->drawn)
            if (d.kind == Kind::Polygon) return d.colour;
        return COLORREF(-1);
    };
    ASSERT_TRUE(xc::userOpenMenu(bar, 5));
    EXPECT_FALSE(xc::userSelectMenuItem(bar, 6011)) << "a sub-menu entry is out of reach while its sub-menu is shut";
    EXPECT_FALSE(xc::userPointAtMenuItem(bar, 0)) << "separators cannot be pointed at";
    EXPECT_EQ(arrowColour(601), RGB(153, 153, 153));

    ASSERT_TRUE(xc::userPointAtMenuItem(bar, 600));
    EXPECT_TRUE(highlighted(600));
    EXPECT_FALSE(highlighted(602));
    EXPECT_EQ(xc::openMenuOf(bar)->popups.size(), 1u);

    ASSERT_TRUE(xc::userPointAtMenuItem(bar, 601));
    EXPECT_FALSE(highlighted(600));
    EXPECT_TRUE(highlighted(601));
    EXPECT_EQ(arrowColour(601), RGB(0, 122, 204));
    ASSERT_EQ(xc::openMenuOf(bar)->popups.size(), 2u);
    EXPECT_EQ(popup(1).parentItem, 601);
    RECT own{}, sub{};
    GetWindowRect(XWnd_GetHWND(popup(0).window), &own);
    GetWindowRect(XWnd_GetHWND(popup(1).window), &sub);
    EXPECT_EQ(sub.left, own.right);
    EXPECT_EQ(sub.top, own.top + 22);  // beside the owner's row
    EXPECT_EQ(sub.bottom - sub.top, 4 * 22);

    ASSERT_TRUE(xc::userPointAtMenuItem(bar, 6012));
    EXPECT_TRUE(highlighted(601));
    EXPECT_EQ(arrowColour(601), RGB(0, 122, 204));
    EXPECT_TRUE(highlighted(6012));
    EXPECT_FALSE(highlighted(6010));
    EXPECT_EQ(item(6, 6012)->drawn[0].points, (std::vector<POINT>{{0, 44}, {xc::Menu::width, 66}}));

    HWND subWindow = XWnd_GetHWND(popup(1).window);
    ASSERT_TRUE(xc::userPointAtMenuItem(bar, 602));
    EXPECT_FALSE(IsWindow(subWindow));
    EXPECT_EQ(xc::openMenuOf(bar)->popups.size(), 1u);
    EXPECT_FALSE(highlighted(601));
    EXPECT_EQ(arrowColour(601), RGB(153, 153, 153));
}

// The icon is centred in the left column by its width and in the row by its
// height, but never placed left of the column or above its row; icons under 2
// wide or high are not drawn.
TEST_F(ShellTest, MenuIconsAreCentredAndClampedIntoTheirRows) {
    struct Case {
        int entry, width, height;
        bool drawn;
        POINT at;  // y from the row's top
    };
    const Case cases[] = {
        {1300, 16, 16, true, {10, 3}},
        {1300, 48, 48, true, {0, 0}},  // (28 - 48) / 2 + 4 and (22 - 48) / 2 are negative
        {1300, 30, 20, true, {3, 1}},  // not square: across by its width, down by its height
        {1300, 20, 30, true, {8, 0}},
        {1302, 48, 48, true, {0, 0}},  // a lower row keeps its tall icon at its own top
        {1300, 16, 1, false, {}},
        {1300, 1, 16, false, {}},
    };
    auto iconOf = [&](int entry) { return dynamic_cast<xc::Image*>(xc::objectOf(item(13, entry)->icon)); };
    // A row's top: its 16 x 16 icon stands 3 below it in the 22 high row.
    auto rowTop = [&](int entry) {
        iconOf(entry)->width = iconOf(entry)->height = 16;
        EXPECT_TRUE(xc::userOpenMenu(menuBar()->handle, 12));
        return item(13, entry)->drawn.at(0).points.at(0).y - 3;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.entry) + ": " + std::to_string(c.width) + " x " + std::to_string(c.height));
        ASSERT_NE(iconOf(c.entry), nullptr);
        int top = rowTop(c.entry);
        iconOf(c.entry)->width = c.width;
        iconOf(c.entry)->height = c.height;
        ASSERT_TRUE(xc::userOpenMenu(menuBar()->handle, 12));
        const std::vector<xc::Drawn>& drawn = item(13, c.entry)->drawn;
        bool hasImage = !drawn.empty() && drawn[0].kind == xc::Drawn::Kind::Image;
        ASSERT_EQ(hasImage, c.drawn);
        if (c.drawn) {
            EXPECT_EQ(drawn[0].points, (std::vector<POINT>{{c.at.x, top + c.at.y}}));
        }
    }
}
