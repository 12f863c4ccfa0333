#include "commands/menu_bar.h"
#include "support/shell_test.h"

#include <gtest/gtest.h>

using namespace trvsim;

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
