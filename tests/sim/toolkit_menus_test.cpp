// The toolkit stand-in's menus made apart from a menu bar: they pop up for an
// element, which hears their events, leave unavailable items and separators
// unpickable, and are gone once closed.
#include <xcgui.h>

#include "sim_control.h"
#include "support/run_folder.h"
#include "toolkit/toolkit_state.h"

#include <string>
#include <vector>

using namespace trvsim;

namespace {

std::vector<std::string> heard;

int CALLBACK onPopup(HMENUX, BOOL*) { return heard.push_back("popup"), 0; }
int CALLBACK onWindow(HMENUX, XCMenuPopupWindow* popup, BOOL*) {
    return heard.push_back("window " + std::to_string(popup->parentItem)), 0;
}
int CALLBACK onBackground(HDRAW, XCMenuDrawBackground*, BOOL*) { return heard.push_back("background"), 0; }
int CALLBACK onItem(HDRAW, XCMenuDrawItem* item, BOOL*) {
    return heard.push_back("item " + std::to_string(item->id) + " state " + std::to_string(item->state)), 0;
}
int CALLBACK onSelect(int id, BOOL*) { return heard.push_back("select " + std::to_string(id)), 0; }
int CALLBACK onExit(BOOL*) { return heard.push_back("exit"), 0; }

class ToolkitMenus : public IdeTest {
protected:
    void SetUp() override {
        IdeTest::SetUp();
        XInitXCGUI(u"");
        writeHostFile(folder + "/view.xml", "<layout><tree name=\"tree\"/></layout>");
        window = XWnd_Create(0, 0, 300, 200, u"", nullptr, XC_WINDOW_STYLE_NOTHING);
        ASSERT_NE(XC_LoadLayout(u"view.xml", window), nullptr);
        owner = xc::elementNamed(u"tree");
        XEle_RegEventC(owner, XE_MENU_POPUP, reinterpret_cast<void*>(onPopup));
        XEle_RegEventC(owner, XE_MENU_POPUP_WND, reinterpret_cast<void*>(onWindow));
        XEle_RegEventC(owner, XE_MENU_DRAW_BACKGROUND, reinterpret_cast<void*>(onBackground));
        XEle_RegEventC(owner, XE_MENU_DRAW_ITEM, reinterpret_cast<void*>(onItem));
        XEle_RegEventC(owner, XE_MENU_SELECT, reinterpret_cast<void*>(onSelect));
        XEle_RegEventC(owner, XE_MENU_EXIT, reinterpret_cast<void*>(onExit));
        heard.clear();
    }

    // A menu of an entry, a separator and an unavailable entry, popped up at (40, 50).
    HMENUX popUp(bool ownerDrawn = true) {
        HMENUX menu = XMenu_Create();
        XMenu_EnableDrawBackground(menu, ownerDrawn);
        XMenu_EnableDrawItem(menu, ownerDrawn);
        XMenu_AddItem(menu, 7, u"跳转", 0, 0);
        XMenu_AddItem(menu, -1, u"", 0, XC_MENU_ITEM_FLAG_SEPARATOR);
        XMenu_AddItem(menu, 8, u"删除", 0, XC_MENU_ITEM_FLAG_DISABLE);
        EXPECT_TRUE(XMenu_Popup(menu, XWnd_GetHWND(window), 40, 50, owner, XC_MENU_POPUP_POSITION_LEFT_TOP));
        return menu;
    }

    HWINDOW window{};
    HELE owner{};
};

TEST_F(ToolkitMenus, APoppedUpMenuIsDrawnThroughItsElementInItsOwnWindow) {
    popUp();
    EXPECT_EQ(heard, (std::vector<std::string>{"popup", "window -1", "background", "item 7 state 0", "item -1 state 8",
                                               "item 8 state 16"}));
    xc::Menu* open = xc::openMenuOf(owner);
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(open->popups.size(), 1u);
    HWND popup = XWnd_GetHWND(open->popups[0].window);
    RECT rect{};
    GetWindowRect(popup, &rect);
    EXPECT_EQ(rect.left, 40);
    EXPECT_EQ(rect.top, 50);
    EXPECT_EQ(rect.bottom - rect.top, 3 * 22);  // three rows 22 high
    EXPECT_EQ(GetWindow(popup, GW_OWNER), XWnd_GetHWND(window));
}

TEST_F(ToolkitMenus, OnlyAnAvailableEntryCanBePickedAndTheMenuIsThenGone) {
    HMENUX menu = popUp(false);
    heard.clear();
    EXPECT_FALSE(xc::userSelectMenuItem(owner, 8));   // unavailable
    EXPECT_FALSE(xc::userSelectMenuItem(owner, -1));  // the separator
    EXPECT_FALSE(xc::userSelectMenuItem(owner, 9));   // no such entry
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(xc::userSelectMenuItem(owner, 7));
    EXPECT_EQ(heard, (std::vector<std::string>{"select 7", "exit"}));
    EXPECT_EQ(xc::openMenuOf(owner), nullptr);
    EXPECT_EQ(xc::objectOf(menu), nullptr);
}

TEST_F(ToolkitMenus, ASecondMenuClosesTheFirstAndDismissingPicksNothing) {
    HMENUX first = popUp(false);
    HMENUX second = popUp(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"popup", "window -1", "exit", "popup", "window -1"}));
    EXPECT_EQ(xc::objectOf(first), nullptr);
    EXPECT_EQ(xc::poppedMenu(), xc::objectOf(second));
    heard.clear();
    xc::userCloseMenus(owner);
    EXPECT_EQ(heard, std::vector<std::string>{"exit"});
    EXPECT_EQ(xc::poppedMenu(), nullptr);
}

}  // namespace
