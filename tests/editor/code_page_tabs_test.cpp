#include "editor/code_page_tabs.h"

#include "support/shell_test.h"

using namespace trvsim;

namespace {

// Messages the pages of class "ECountedPage" got, in order.
std::vector<UINT> countedMessages;

LRESULT CALLBACK countedPageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    countedMessages.push_back(message);
    return DefMDIChildProcA(window, message, wParam, lParam);
}

// A page whose own procedure records what reaches it.
HWND openCountedPage(HWND client, const char* title) {
    static bool registered = [] {
        WNDCLASSA cls{};
        cls.lpfnWndProc = countedPageProcedure;
        cls.lpszClassName = "ECountedPage";
        return RegisterClassA(&cls) != 0;
    }();
    (void)registered;
    MDICREATESTRUCTA page{"ECountedPage", title, nullptr, 0, 0, 400, 300, 0, 0};
    return reinterpret_cast<HWND>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&page)));
}

const char16_t* const currentClose =
    u"{99:1.9.9;3:2(15)4(@tabBarActClose.png);3:2(15)4(@tabBarActClose1.png);3:2(15)4(@tabBarActClose2.png);98:16(0)"
    u"32(1)64(2);}";
const char16_t* const otherClose =
    u"{99:1.9.9;3:2(15)4(@tabBarNcClose.png);3:2(15)4(@tabBarNcClose1.png);3:2(15)4(@tabBarNcClose2.png);98:16(0)32(1)"
    u"64(2);}";

}  // namespace

class CodePageTabsTest : public ShellTest {
protected:
    xc::TabBar* tabBar() { return static_cast<xc::TabBar*>(named(u"codePageTab")); }
    std::vector<HELE> labels() { return tabBar()->labels(); }
    static xc::Button* button(HELE handle) { return static_cast<xc::Button*>(xc::elementOf(handle)); }
    static xc::Button* closeOf(HELE label) { return button(xc::elementOf(label)->children.at(0)); }
    // The label showing the page's title (the titles of a test differ).
    HELE labelOf(HWND page) {
        char title[256];
        GetWindowTextA(page, title, sizeof title);
        std::string text = title;
        text = text.substr(text.rfind(':') == std::string::npos || text.back() == ':' ? 0 : text.rfind(':') + 1);
        for (HELE label : labels())
            if (button(label)->text == gbkToUtf16(text)) return label;
        return nullptr;
    }
    std::vector<std::u16string> texts() {
        std::vector<std::u16string> found;
        for (HELE label : labels()) found.push_back(button(label)->text);
        return found;
    }
    // Only the current label is checked, its close button shown with the current look.
    void expectCurrent(HWND page) {
        for (HELE label : labels()) {
            bool current = label == labelOf(page);
            EXPECT_EQ(button(label)->checked, current);
            EXPECT_EQ(closeOf(label)->visible, current);
            EXPECT_EQ(closeOf(label)->bkInfo, current ? currentClose : otherClose);
        }
    }
};

TEST_F(ShellTest, CodePagesReportALargerClientArea) {
    struct Case {
        HWND window;
        RECT expected;
    };
    const Case cases[] = {
        {ide->openPage("窗口程序集1"), {-2, -2, 620, 420}},
        {ide->openPage("起始页"), {-2, -2, 602, 402}},
        {ide->control({0xE81E}), {0, 0, 1000, 140}},  // not a page: as it is
    };
    for (auto& c : cases) {
        ASSERT_NE(c.window, nullptr);
        RECT rect{};
        EXPECT_TRUE(GetClientRect(c.window, &rect));
        EXPECT_EQ(rect.left, c.expected.left);
        EXPECT_EQ(rect.top, c.expected.top);
        EXPECT_EQ(rect.right, c.expected.right);
        EXPECT_EQ(rect.bottom, c.expected.bottom);
    }
}

TEST_F(ShellTest, AFailedGetClientRectIsReportedAndWritesNothing) {
    HWND page = ide->openPage("窗口程序集1");
    RECT rect{7, 7, 7, 7};
    DestroyWindow(page);
    EXPECT_FALSE(GetClientRect(page, &rect));
    EXPECT_EQ(rect.left, 7);
    EXPECT_EQ(rect.right, 7);
}

TEST(GuardedWrite, WritesOnlyWritableMemoryAndKeepsItsProtection) {
    auto* page = static_cast<LONG*>(VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    ASSERT_NE(page, nullptr);
    guardedWrite(page, 5);
    EXPECT_EQ(*page, 5);
    DWORD old;
    ASSERT_TRUE(VirtualProtect(page, 4096, PAGE_READONLY, &old));
    guardedWrite(page, 6);
    EXPECT_EQ(*page, 5);
    MEMORY_BASIC_INFORMATION region{};
    VirtualQuery(page, &region, sizeof region);
    EXPECT_EQ(region.Protect, DWORD(PAGE_READONLY));  // not made writable, nor executable
    VirtualFree(page, 0, MEM_RELEASE);
}

TEST_F(CodePageTabsTest, LabelsTakeThePartOfTheTitleAfterItsLastColon) {
    struct Case {
        const char* title;
        const char16_t* label;
    };
    for (Case c : {Case{"A:B:C", u"C"}, Case{"窗口程序集1", u"窗口程序集1"}, Case{"程序集:", u"程序集:"},
                   Case{":", u":"}}) {
        HWND page = ide->openPage(c.title);
        EXPECT_EQ(button(labelOf(page))->text, c.label) << c.title;
    }
    HWND page = ide->pageTitled("A:B:C");
    ide->retitlePage(page, "A:B:D");
    auto* label = button(labelOf(page));
    EXPECT_EQ(label->text, u"D");
    EXPECT_FALSE(label->cssEnabled);
    EXPECT_EQ(label->textColour, RGB(241, 241, 241));
    EXPECT_EQ(label->bkInfo.substr(0, 40), u"{99:1.9.9;5:2(15)20(1)21(5)26(0)25(@ID_C");
    EXPECT_TRUE(label->tooltip.empty());
    EXPECT_EQ(labels().size(), 4u);
}

TEST_F(CodePageTabsTest, HostActivationSelectsTheActivatedPagesLabelOnly) {
    HWND first = ide->openPage("程序集1"), second = ide->openPage("程序集2"), third = ide->openPage("程序集3");
    expectCurrent(third);  // made active by the host as it was made
    for (HWND page : {first, second, third, first}) {
        ide->activatePage(page);
        EXPECT_EQ(ide->activePage(), page);
        expectCurrent(page);
    }
    EXPECT_EQ(button(labelOf(first))->textColour, RGB(255, 255, 255));
}

TEST_F(CodePageTabsTest, SelectingALabelActivatesItsPageAndBringsTheHostForward) {
    HWND first = ide->openPage("程序集1"), second = ide->openPage("程序集2");
    clearJournal();
    xc::userClick(labelOf(first));
    EXPECT_EQ(ide->activePage(), first);
    expectCurrent(first);
    EXPECT_EQ(button(labelOf(first))->textColour, RGB(255, 255, 255));
    EXPECT_EQ(button(labelOf(second))->textColour, RGB(241, 241, 241));
    EXPECT_EQ(GetForegroundWindow(), ide->mainWindow());
    EXPECT_GE(named(u"codeRect")->layoutAdjustments, 1);
}

TEST_F(CodePageTabsTest, TheStartPagesLabelCannotBeClosedAndActivatesNothing) {
    HWND start = ide->openPage("起始页");
    HWND page = ide->openPage("程序集1");
    auto* label = button(labelOf(start));
    EXPECT_EQ(label->tooltip, u"根据易语言官方起始页说明，本插件不提供关闭起始页的功能");
    auto* close = closeOf(labelOf(start));
    EXPECT_FALSE(close->enabled);
    EXPECT_EQ(close->rect.right - close->rect.left, 20);
    EXPECT_EQ(close->rect.bottom - close->rect.top, 20);
    ASSERT_NE(close->disabledIcon, nullptr);
    EXPECT_NE(static_cast<xc::Image*>(xc::objectOf(close->disabledIcon))->file.find("FeedbackSmile_16x.png"),
              std::string::npos);

    xc::userClick(labelOf(start));  // the web editor shows: no host page is activated
    EXPECT_EQ(ide->activePage(), page);
    EXPECT_EQ(label->textColour, RGB(255, 255, 255));
    xc::userHover(labelOf(start), true);
    xc::userClick(close->handle);
    EXPECT_EQ(labels().size(), 2u);
    EXPECT_TRUE(IsWindow(start));
}

TEST_F(CodePageTabsTest, ClosingAPageDeletesExactlyOneLabel) {
    HWND first = ide->openPage("程序集1"), second = ide->openPage("程序集2"), third = ide->openPage("程序集3");
    // From its tab: the pointer over an unchecked label shows its close button.
    HELE label = labelOf(first);
    xc::userHover(label, true);
    EXPECT_TRUE(closeOf(label)->visible);
    xc::userClick(closeOf(label)->handle);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(texts(), (std::vector<std::u16string>{u"程序集2", u"程序集3"}));
    // In the host; the flag of the close from the tab is down again.
    ide->closePage(third);
    EXPECT_EQ(texts(), (std::vector<std::u16string>{u"程序集2"}));
    expectCurrent(second);
}

TEST_F(CodePageTabsTest, HoveringShowsTheCloseButtonOfUncheckedLabelsOnly) {
    HWND first = ide->openPage("程序集1"), second = ide->openPage("程序集2");
    auto* other = closeOf(labelOf(first));
    xc::userHover(other->handle, true);  // over the close button counts as over its label
    EXPECT_TRUE(other->visible);
    xc::userHover(other->handle, false);
    EXPECT_FALSE(other->visible);
    auto* current = closeOf(labelOf(second));
    xc::userHover(labelOf(second), false);  // a checked label keeps its close button
    EXPECT_TRUE(current->visible);
}

TEST_F(CodePageTabsTest, PagesGetEveryMessageUpToTheLastAndTheirProcedureBackOnClose) {
    HWND client = ide->mdiClient();
    HWND page = openCountedPage(client, "程序集1");
    EXPECT_NE(GetWindowLongPtrA(page, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&countedPageProcedure));
    countedMessages.clear();
    ide->closePage(page);
    ASSERT_FALSE(countedMessages.empty());
    EXPECT_EQ(countedMessages.back(), UINT(WM_NCDESTROY));

    HWND kept = openCountedPage(client, "程序集2");
    ide->notify(6, 0, 0);
    EXPECT_EQ(GetWindowLongPtrA(kept, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&countedPageProcedure));
}

TEST_F(CodePageTabsTest, ShowingTheSwitchBarPostsItsCommandEveryTime) {
    ide->showSwitchBar(false);
    for (int shown = 1; shown <= 2; ++shown) {
        ide->showSwitchBar(true);
        ide->showSwitchBar(false);
        pumpMessages(0);
        EXPECT_EQ(std::count(ide->commands().begin(), ide->commands().end(), std::pair<WPARAM, LPARAM>{32963, 0}),
                  shown);
    }
}
