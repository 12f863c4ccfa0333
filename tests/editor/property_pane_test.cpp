// The component-property pane: PropertyHostForm carries the host's property
// list in the pane wherever the pane goes (docked, behind other panes,
// floating, locked and slid out), through the simulated host.
#include "support/shell_test.h"

using namespace trvsim;

namespace {

// Where a window lies in its parent's client area: "l,t - r,b".
std::string placeOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    POINT origin{0, 0};
    ClientToScreen(GetAncestor(window, GA_PARENT), &origin);
    return std::to_string(r.left - origin.x) + "," + std::to_string(r.top - origin.y) + " - " +
           std::to_string(r.right - origin.x) + "," + std::to_string(r.bottom - origin.y);
}

// Where an element lies in its window's client area.
std::string placeOf(HELE element) {
    RECT r{};
    XEle_GetWndClientRect(element, &r);
    return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

bool shown(HWND window) { return GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE; }

}  // namespace

class PropertyPaneTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        list = ide->propertyList();
        form = GetAncestor(list, GA_PARENT);
        propertyPane = pane(u"组件属性");
        layout = xc::elementNamed(u"CtrlProLayout");
        ASSERT_TRUE(list && form && propertyPane && layout);
    }
    HWND frameWindow() { return frame()->hwnd; }
    // The form lies on "CtrlProLayout" in `window`, shown, the list filling it.
    void expectFormOnLayout(HWND window) {
        EXPECT_EQ(GetAncestor(form, GA_PARENT), window);
        EXPECT_EQ(placeOf(form), placeOf(layout));
        EXPECT_TRUE(shown(form));
        EXPECT_TRUE(IsWindowVisible(list));
        RECT client{};
        GetClientRect(form, &client);
        EXPECT_EQ(placeOf(list), "0,0 - " + std::to_string(client.right) + "," + std::to_string(client.bottom));
    }

    HWND list{}, form{};
    HELE propertyPane{}, layout{};
};

TEST_F(PropertyPaneTest, TheFormTakesTheHostsPropertyListIntoThePane) {
    char title[16] = "";
    GetWindowTextA(form, title, sizeof title);
    EXPECT_STREQ(title, "窗口");
    EXPECT_NE(form, ide->control({0xE81C, 129, 0, 1000}));
    EXPECT_EQ(ide->control({0xE81C, 129, 0, 1000, 118}), nullptr);  // gone from the host's workspace
    COLORREF key = 1;
    BYTE alpha = 1;
    DWORD flags = 0;
    EXPECT_TRUE(GetWindowLongA(form, GWL_EXSTYLE) & WS_EX_LAYERED);
    ASSERT_TRUE(GetLayeredWindowAttributes(form, &key, &alpha, &flags));
    EXPECT_EQ(key, 0u);
    EXPECT_EQ(flags, DWORD(LWA_COLORKEY));
    EXPECT_FALSE(GetWindowLongA(list, GWL_STYLE) & WS_BORDER);
    EXPECT_FALSE(GetWindowLongA(list, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);

    // Behind "易支持库" the pane does not show, nor does the form.
    EXPECT_EQ(GetAncestor(form, GA_PARENT), frameWindow());
    EXPECT_FALSE(shown(form));
    xc::userSelectPaneTab(propertyPane);
    EXPECT_EQ(placeOf(layout), "11,177 - 323,664");
    expectFormOnLayout(frameWindow());
    xc::userSelectPaneTab(pane(u"项目结构"));
    EXPECT_FALSE(shown(form));
    xc::userSelectPaneTab(propertyPane);
    EXPECT_TRUE(shown(form));
}

// Floating carries the list along, from the front of its group or from
// behind it, and closing the floating window brings it back.
TEST_F(PropertyPaneTest, FloatingThePaneCarriesThePropertyListAlongAndBack) {
    for (bool inFront : {true, false}) {
        SCOPED_TRACE(inFront ? "floated from the front" : "floated from behind");
        xc::userSelectPaneTab(inFront ? propertyPane : pane(u"易支持库"));
        HWINDOW floating = xc::userFloatPane(propertyPane);
        ASSERT_NE(floating, nullptr);
        expectFormOnLayout(XWnd_GetHWND(floating));
        EXPECT_EQ(placeOf(layout), "5,80 - 315,259");

        xc::userCloseWindow(floating);
        EXPECT_FALSE(XC_IsHWINDOW(floating));
        EXPECT_EQ(xc::groupOf(propertyPane)->front, propertyPane);
        expectFormOnLayout(frameWindow());
        EXPECT_EQ(placeOf(layout), "11,177 - 323,664");
    }
}

// Locked, the pane folds away and the form hides; slid out, the form goes
// along into the pane's window; that window closing hides it again, unless
// the pane was docked again while it was out.
TEST_F(PropertyPaneTest, ALockedPaneTakesTheFormWhenItSlidesOut) {
    xc::userSelectPaneTab(propertyPane);
    auto* p = xc::elementAs<xc::Pane>(propertyPane, XC_PANE);
    HELE lockButton = p->captionButtons[1];
    xc::userClick(lockButton);
    ASSERT_EQ(XPane_GetState(propertyPane), XC_PANE_STATE_LOCKED);
    EXPECT_FALSE(shown(form));

    xc::userSelectPaneTab(propertyPane);  // its tab at the frame's side
    HWINDOW slid = p->floatingWindow;
    ASSERT_NE(slid, nullptr);
    expectFormOnLayout(XWnd_GetHWND(slid));
    xc::userCloseWindow(slid);
    EXPECT_EQ(XPane_GetState(propertyPane), XC_PANE_STATE_LOCKED);
    EXPECT_EQ(GetAncestor(form, GA_PARENT), frameWindow());
    EXPECT_FALSE(shown(form));

    xc::userSelectPaneTab(propertyPane);
    slid = p->floatingWindow;
    ASSERT_NE(slid, nullptr);
    expectFormOnLayout(XWnd_GetHWND(slid));
    xc::userClick(lockButton);  // docked again: its window closes
    EXPECT_FALSE(XC_IsHWINDOW(slid));
    EXPECT_EQ(XPane_GetState(propertyPane), XC_PANE_STATE_DOCKED);
    expectFormOnLayout(frameWindow());
    EXPECT_EQ(placeOf(layout), "11,177 - 323,664");

    // Slid out again later, its close hides the form again: the reopening held once.
    xc::userClick(lockButton);
    xc::userSelectPaneTab(propertyPane);
    xc::userCloseWindow(p->floatingWindow);
    EXPECT_FALSE(shown(form));
}

// The host closes: its property list is back where it was in its workspace
// before the plug-in's windows go, with them the form.
TEST_F(PropertyPaneTest, TheHostGetsItsPropertyListBackWhenItCloses) {
    xc::userSelectPaneTab(propertyPane);
    HWND workspace = ide->control({0xE81C, 129, 0, 1000});
    ide->notify(6, 0, 0);
    ASSERT_TRUE(IsWindow(list));
    EXPECT_FALSE(IsWindow(form));
    EXPECT_EQ(GetAncestor(list, GA_PARENT), workspace);
    EXPECT_EQ(ide->control({0xE81C, 129, 0, 1000, 118}), list);
    EXPECT_EQ(placeOf(list), "0,72 - 260,520");
    EXPECT_TRUE(shown(list));
}
