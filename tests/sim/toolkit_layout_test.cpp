// The toolkit stand-in's layout: flows of fixed, fitting and filling
// children with padding, spacing and alignment; hidden children; new sizes
// and settings laid out again; tab bars; layout files that break the format;
// the frame's areas, docked pane groups, the host window on the code view,
// a floating pane, and the snapshot's account of the frame's places.
#include <xcgui.h>

#include <filesystem>
#include <map>

#include "snapshot.h"
#include "support/shell_test.h"

using namespace trvsim;

namespace {

std::string text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Where an element lies in its window's client area, as text for readable failures.
std::string placeOf(HELE element) {
    if (!xc::elementOf(element)) return "no such element";
    RECT r{};
    XEle_GetWndClientRect(element, &r);
    return text(r);
}

std::string placeOf(const char16_t* name) { return placeOf(xc::elementNamed(name)); }

std::map<HELE, int> sizeEvents;

int CALLBACK countSizeEvent(HELE element, int, BOOL*) {
    ++sizeEvents[element];
    return 0;
}

}  // namespace

// Each layout loads into a fresh window of 300 x 200 (the one before goes, with its elements).
class ToolkitLayoutTest : public IdeTest {
protected:
    void SetUp() override {
        IdeTest::SetUp();
        XInitXCGUI(u"");
    }
    HELE loadFile(const std::u16string& file) {
        if (window) XWnd_CloseWindow(window);
        window = XWnd_Create(0, 0, 300, 200, u"", nullptr, XC_WINDOW_STYLE_DEFAULT);
        return static_cast<HELE>(XC_LoadLayout(file.c_str(), window));
    }
    HELE load(const std::string& xml) {
        writeHostFile(folder + "/layout.xml", xml);
        return loadFile(u"layout.xml");
    }
    HWINDOW window{};
};

TEST_F(ToolkitLayoutTest, AFlowGivesFixedFittingAndFillingChildrenTheirPlaces) {
    struct Case {
        const char* what;
        const char* xml;
        std::vector<std::pair<const char16_t*, const char*>> places;
    } cases[] = {
        {"top to bottom, padding and spacing: the filling child takes what the others leave",
         R"(<layout width="fill" height="fill" padding="10,5,10,5" spacing="4">
              <element name="fixed" width="fill" height="40"/>
              <button name="fits" text="abc"/>
              <element name="fills" width="fill" height="fill"/>
              <element name="small" width="50" height="30"/>
            </layout>)",
         {{u"fixed", "10,5 - 290,45"}, {u"fits", "10,49 - 47,69"}, {u"fills", "10,73 - 290,161"},
          {u"small", "10,165 - 60,195"}}},
        {"left to right: two filling children share the room, the first gets the odd pixel; centred across",
         R"(<layout width="fill" height="fill" flow="horizontal" padding="1" valign="center">
              <element name="fixed" width="101" height="20"/>
              <element name="first" width="fill" height="20"/>
              <element name="second" width="fill" height="fill"/>
            </layout>)",
         {{u"fixed", "1,90 - 102,110"}, {u"first", "102,90 - 201,110"}, {u"second", "201,1 - 299,199"}}},
        {"children that leave room sit at the end of both axes",
         R"(<layout width="fill" height="fill" flow="horizontal" spacing="10" halign="right" valign="bottom">
              <element name="a" width="50" height="20"/>
              <element name="b" width="50" height="20"/>
            </layout>)",
         {{u"a", "190,180 - 240,200"}, {u"b", "250,180 - 300,200"}}},
        {"an element that fits its content takes its children's flow, padding and spacing",
         R"(<layout width="fill" height="fill" halign="center">
              <layout name="row" flow="horizontal" padding="2" spacing="3">
                <element name="a" width="30" height="10"/>
                <element name="b" width="40" height="12"/>
              </layout>
            </layout>)",
         {{u"row", "111,0 - 188,16"}, {u"a", "113,2 - 143,12"}, {u"b", "146,2 - 186,14"}}},
        {"children docked to a side take it first, in order, spacing apart; the flow gets the rest",
         R"(<layout width="fill" height="fill" flow="horizontal" spacing="2">
              <element name="top" width="fill" height="20" dock="top"/>
              <element name="flowing" width="fill" height="fill"/>
              <element name="right" width="40" height="fill" dock="right"/>
              <element name="bottom" width="100" height="10" dock="bottom"/>
            </layout>)",
         {{u"top", "0,0 - 300,20"}, {u"right", "260,22 - 300,200"}, {u"bottom", "0,190 - 100,200"},
          {u"flowing", "0,22 - 258,188"}}},
        {"a fixed root keeps its size",
         R"(<element name="root" width="120" height="80"><element name="inner" width="fill" height="fill"/></element>)",
         {{u"root", "0,0 - 120,80"}, {u"inner", "0,0 - 120,80"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(load(c.xml), nullptr);
        for (auto& [name, place] : c.places) EXPECT_EQ(placeOf(name), place) << utf16ToGbk(name);
    }
}

TEST_F(ToolkitLayoutTest, AHiddenChildTakesNoPlace) {
    load(R"(<layout width="fill" height="fill" spacing="5">
              <element name="a" width="fill" height="20"/>
              <element name="b" width="fill" height="20"/>
              <element name="c" width="fill" height="fill"/>
              <element name="d" width="fill" height="fill"/>
            </layout>)");
    EXPECT_EQ(placeOf(u"c"), "0,50 - 300,123");
    EXPECT_EQ(placeOf(u"d"), "0,128 - 300,200");
    XEle_ShowEle(xc::elementNamed(u"b"), FALSE);
    XEle_ShowEle(xc::elementNamed(u"d"), FALSE);
    EXPECT_EQ(placeOf(u"c"), "0,25 - 300,200");
    EXPECT_FALSE(xc::shownInWindow(xc::elementNamed(u"b")));
    XEle_ShowEle(xc::elementNamed(u"b"), TRUE);
    EXPECT_EQ(placeOf(u"b"), "0,25 - 300,45");
    EXPECT_EQ(placeOf(u"c"), "0,50 - 300,200");
}

TEST_F(ToolkitLayoutTest, ANewSettingLaysTheWindowOutAgain) {
    struct Case {
        const char* what;
        void (*change)(HELE root, HELE box);
        const char* box;
        const char* next;
    } cases[] = {
        {"as loaded", [](HELE, HELE) {}, "0,0 - 100,50", "0,50 - 300,70"},
        {"a width", [](HELE, HELE box) { XEle_SetWidth(box, 60); }, "0,0 - 60,50", "0,50 - 300,70"},
        {"a filling height", [](HELE, HELE box) { XEle_SetLayoutHeight(box, XC_LAYOUT_SIZE_FILL, 0); },
         "0,0 - 100,180", "0,180 - 300,200"},
        {"padding", [](HELE root, HELE) { XEle_SetPadding(root, 5, 6, 5, 5); }, "5,6 - 105,56", "5,56 - 295,76"},
        {"spacing", [](HELE root, HELE) { XLayout_SetSpace(root, 8); }, "0,0 - 100,50", "0,58 - 300,78"},
        {"centred", [](HELE root, HELE) { XLayout_SetAlignV(root, 4); }, "0,65 - 100,115", "0,115 - 300,135"},
        {"a minimum size", [](HELE, HELE box) { XEle_SetMinSize(box, 120, 70); }, "0,0 - 120,70", "0,70 - 300,90"},
        {"a border", [](HELE root, HELE) { XEle_SetBorderSize(root, 2, 2, 2, 2); }, "2,2 - 102,52", "2,52 - 298,72"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HELE root = load(R"(<layout width="fill" height="fill">
                              <element name="box" width="100" height="50"/>
                              <element name="next" width="fill" height="20"/>
                            </layout>)");
        ASSERT_NE(root, nullptr);
        c.change(root, xc::elementNamed(u"box"));
        EXPECT_EQ(placeOf(u"box"), c.box);
        EXPECT_EQ(placeOf(u"next"), c.next);
    }
}

TEST_F(ToolkitLayoutTest, ANewWindowSizeOrBorderLaysItOutAgainAndTellsTheElementsThatChanged) {
    load(R"(<layout width="fill" height="fill">
              <element name="fixed" width="100" height="50"/>
              <element name="fills" width="fill" height="fill"/>
            </layout>)");
    HELE fixed = xc::elementNamed(u"fixed"), fills = xc::elementNamed(u"fills");
    sizeEvents.clear();
    for (HELE e : {fixed, fills}) XEle_RegEventC1(e, XE_SIZE, reinterpret_cast<void*>(&countSizeEvent));

    MoveWindow(XWnd_GetHWND(window), 0, 0, 400, 250, TRUE);
    EXPECT_EQ(placeOf(fills), "0,50 - 400,250");
    EXPECT_EQ(placeOf(fixed), "0,0 - 100,50");
    EXPECT_EQ(sizeEvents[fills], 1);
    EXPECT_EQ(sizeEvents[fixed], 0);

    XWnd_SetLayoutSize(window, 10, 20, 10, 30);  // the body shrinks
    EXPECT_EQ(placeOf(fills), "10,70 - 390,220");
    EXPECT_EQ(placeOf(fixed), "10,20 - 110,70");
    EXPECT_EQ(sizeEvents[fills], 2);
    EXPECT_EQ(sizeEvents[fixed], 0);
    RECT draw{};
    XWnd_GetDrawRect(window, &draw);
    EXPECT_EQ(text(draw), "0,0 - 400,250");
}

TEST_F(ToolkitLayoutTest, TabLabelsLineUpAsWideAsTheirTextsOrAllAlikeWhenTiled) {
    HELE tabs = load(R"(<tabbar name="tabs" width="fill" height="26"/>)");
    ASSERT_NE(tabs, nullptr);
    XTabBar_EnableClose(tabs, TRUE);
    XTabBar_AddLabel(tabs, u"ab");
    XTabBar_AddLabel(tabs, u"页面");
    // Text (7 a letter, 12 a wide character), 8 on either side, then the close button and 4.
    EXPECT_EQ(placeOf(XTabBar_GetLabel(tabs, 0)), "0,0 - 50,26");
    EXPECT_EQ(placeOf(XTabBar_GetLabelClose(tabs, 0)), "30,5 - 46,21");
    EXPECT_EQ(placeOf(XTabBar_GetLabel(tabs, 1)), "52,0 - 112,26");

    XBtn_SetText(XTabBar_GetLabel(tabs, 0), u"abcd");  // a new text, a new width
    EXPECT_EQ(placeOf(XTabBar_GetLabel(tabs, 1)), "66,0 - 126,26");
    XEle_ShowEle(XTabBar_GetLabel(tabs, 0), FALSE);
    EXPECT_EQ(placeOf(XTabBar_GetLabel(tabs, 1)), "0,0 - 60,26");
    XEle_ShowEle(XTabBar_GetLabel(tabs, 0), TRUE);

    XTabBar_EnableTile(tabs, TRUE);
    XTabBar_SetPadding(tabs, 4, 2, 4, 0);
    XTabBar_SetLabelSpacing(tabs, 3);
    EXPECT_EQ(placeOf(XTabBar_GetLabel(tabs, 0)), "4,2 - 149,26");
    EXPECT_EQ(placeOf(XTabBar_GetLabel(tabs, 1)), "152,2 - 296,26");
    XTabBar_DeleteLabel(tabs, 0);
    EXPECT_EQ(placeOf(XTabBar_GetLabel(tabs, 0)), "4,2 - 296,26");
}

TEST_F(ToolkitLayoutTest, ASliderThumbIsAsHighAsItsTrackUntilItGetsAHeight) {
    HELE slider = load(R"(<sliderbar width="fill" height="20"/>)");
    HELE thumb = XSliderBar_GetButton(slider);
    EXPECT_EQ(placeOf(thumb), "0,0 - 10,20");
    XEle_SetWidth(thumb, 16);
    XEle_SetHeight(thumb, 16);
    EXPECT_EQ(placeOf(thumb), "0,2 - 16,18");
}

TEST_F(ToolkitLayoutTest, ALayoutFileOutsideTheFormatLoadsNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"a position", R"(<layout name="kept" x="0"/>)"},
        {"a size that is none", R"(<layout name="kept" width="wide"/>)"},
        {"a negative size", R"(<layout name="kept" height="-4"/>)"},
        {"a flow in no direction", R"(<layout name="kept" flow="diagonal"/>)"},
        {"padding for two sides", R"(<layout name="kept" padding="1,2"/>)"},
        {"spacing that is no number", R"(<layout name="kept" spacing="wide"/>)"},
        {"an alignment of the other axis", R"(<layout name="kept" halign="top"/>)"},
        {"a side that is none", R"(<layout name="kept" dock="middle"/>)"},
        {"an unknown element deep down", R"(<layout name="kept"><layout name="inner"><widget/></layout></layout>)"},
        {"an unknown attribute deep down", R"(<layout name="kept"><button name="inner" colour="red"/></layout>)"},
    };
    for (auto [what, xml] : cases) {
        SCOPED_TRACE(what);
        testing::internal::CaptureStderr();
        EXPECT_EQ(load(xml), nullptr);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("layout.xml"), std::string::npos);  // says why
        EXPECT_EQ(xc::elementNamed(u"kept"), nullptr);
        EXPECT_EQ(xc::elementNamed(u"inner"), nullptr);
        EXPECT_EQ(XWnd_GetChildCount(window), 0);
    }
}

TEST_F(ToolkitLayoutTest, EveryLayoutOfTheThemeLoads) {
    int layouts = 0;
    for (auto& entry : std::filesystem::directory_iterator(folder + "/lib/Tarvolin/Dark")) {
        std::string file = entry.path().filename().string();
        if (entry.path().extension() != ".xml" || readHostFile(entry.path().string()).find("<template>") != std::string::npos)
            continue;  // item templates are not layouts
        SCOPED_TRACE(file);
        EXPECT_NE(loadFile(gbkToUtf16("lib\\Tarvolin\\Dark\\" + file)), nullptr);
        ++layouts;
    }
    EXPECT_GE(layouts, 11);
}

// The frame at the size the simulated IDE gives it, 1000 x 720: border
// areas of 7, 97, 7 and 32; the left group 320 wide, the bottom one 320 high
// between it and the right edge (the right group's only pane is hidden), a
// split bar of 4 apart; the central view in what is left.
TEST_F(ShellTest, TheFrameLaysOutItsAreasGroupsAndView) {
    xc::WindowObject* f = frame();
    ASSERT_NE(f, nullptr);
    xc::PaneGroup* left = xc::groupOf(pane(u"易支持库"));
    xc::PaneGroup* bottom = xc::groupOf(pane(u"帮助提示"));
    ASSERT_TRUE(left && bottom);
    const std::pair<HELE, const char*> places[] = {
        {f->bound[XC_BIND_TOP], "0,0 - 1000,97"},
        {f->bound[XC_BIND_BOTTOM], "0,688 - 1000,720"},
        {f->bound[XC_BIND_LEFT], "0,97 - 7,688"},
        {f->bound[XC_BIND_RIGHT], "993,97 - 1000,688"},
        {xc::elementNamed(u"winMainTopMenu"), "4,0 - 770,32"},
        {xc::elementNamed(u"winClose"), "960,0 - 1000,32"},
        {xc::elementNamed(u"winToolBar0"), "0,33 - 1000,63"},
        {xc::elementNamed(u"winToolBar1"), "0,64 - 1000,94"},
        {left->front, "7,97 - 327,664"},
        {left->tabBar, "7,664 - 327,688"},
        {bottom->front, "331,368 - 993,664"},
        {bottom->tabBar, "331,664 - 993,688"},
        {xc::elementNamed(u"outHelpTipView"), "331,392 - 993,664"},  // below the pane's caption bar
        {f->view, "331,97 - 993,364"},
        {xc::elementNamed(u"codePageTab"), "331,123 - 993,149"},
        {xc::elementNamed(u"eCodeView"), "331,149 - 976,347"},
        {xc::elementNamed(u"codeScrollBarV"), "976,149 - 993,347"},
        {xc::elementNamed(u"codeScrollBarH"), "331,347 - 976,364"},
    };
    for (auto [element, place] : places) EXPECT_EQ(placeOf(element), place) << utf16ToGbk(xc::elementOf(element)->name);
    EXPECT_TRUE(xc::shownInWindow(pane(u"帮助提示")));
    EXPECT_FALSE(xc::shownInWindow(pane(u"调试输出")));  // behind the front pane
    EXPECT_FALSE(xc::shownInWindow(pane(u"系统组件")));  // hidden: its group takes no place
    EXPECT_EQ(XEle_GetWidth(xc::elementNamed(u"eCodeView")), 645);
    EXPECT_EQ(XEle_GetHeight(xc::elementNamed(u"eCodeView")), 198);

    // The debug output pane brought to front: its output and log side by side, the log behind its border.
    xc::userSelectPaneTab(pane(u"调试输出"));
    EXPECT_TRUE(xc::shownInWindow(xc::elementNamed(u"outDbugTipEdit")));
    EXPECT_EQ(placeOf(u"outDbugToolBar"), "331,392 - 993,418");
    EXPECT_EQ(placeOf(u"outDbugTipEdit"), "331,418 - 662,664");
    EXPECT_EQ(placeOf(u"outDbugHelpEdit"), "667,418 - 993,664");
}

TEST_F(ShellTest, ANewFrameSizeBringsTheHostWindowOntoTheCodeView) {
    MoveWindow(frame()->hwnd, 0, 0, 1200, 800, TRUE);
    EXPECT_EQ(placeOf(u"eCodeView"), "331,149 - 1176,427");
    RECT host{}, origin{};
    GetWindowRect(ide->mainWindow(), &host);
    GetWindowRect(frame()->hwnd, &origin);
    EXPECT_EQ(GetAncestor(ide->mainWindow(), GA_PARENT), frame()->hwnd);
    EXPECT_EQ(text({host.left - origin.left, host.top - origin.top, host.right - origin.left, host.bottom - origin.top}),
              "331,149 - 1176,427");
    EXPECT_EQ(placeOf(u"winClose"), "1160,0 - 1200,32");
    MoveWindow(frame()->hwnd, 0, 0, 600, 600, TRUE);  // the smallest the plug-in allows
    EXPECT_EQ(placeOf(u"winClose"), "560,0 - 600,32");  // the caption buttons keep to the right edge
    EXPECT_EQ(placeOf(u"eCodeView"), "331,149 - 576,227");
}

TEST_F(ShellTest, AShownRightPaneTakesItsSideOfTheFrame) {
    XPane_ShowPane(pane(u"系统组件"));
    EXPECT_EQ(placeOf(pane(u"系统组件")), "733,97 - 993,688");  // 260 wide, one pane: no tab bar
    EXPECT_EQ(placeOf(pane(u"帮助提示")), "331,368 - 729,664");  // docked after it: between the two
    EXPECT_EQ(placeOf(u"eCodeView"), "331,149 - 712,347");
    XPane_HidePane(pane(u"系统组件"));
    EXPECT_EQ(placeOf(u"eCodeView"), "331,149 - 976,347");
}

TEST_F(ShellTest, AFloatingPaneFillsItsWindowAndGoesBackToItsGroup) {
    HELE watch = pane(u"变量监视");
    HWINDOW floating = xc::userFloatPane(watch);
    ASSERT_NE(floating, nullptr);
    // The window takes the pane's size, 260 x 320; the plug-in gives it a
    // caption area of 24 and edges of 1; the pane shows no caption bar.
    EXPECT_EQ(placeOf(watch), "1,24 - 259,319");
    EXPECT_EQ(placeOf(u"variableToolBar"), "1,24 - 259,50");
    EXPECT_EQ(placeOf(u"variableList"), "1,50 - 259,319");
    EXPECT_TRUE(xc::shownInWindow(watch));
    EXPECT_EQ(xc::elementAs<xc::TabBar>(xc::groupOf(pane(u"帮助提示"))->tabBar, XC_TABBAR)->labels().size(), 6u);

    MoveWindow(XWnd_GetHWND(floating), 100, 100, 400, 300, TRUE);
    EXPECT_EQ(placeOf(u"variableList"), "1,50 - 399,299");

    xc::userCloseWindow(floating);
    EXPECT_EQ(placeOf(watch), "331,368 - 993,664");
    EXPECT_EQ(placeOf(u"variableList"), "331,418 - 993,664");
}

TEST_F(ShellTest, TheSnapshotTellsWhereTheFramesAreasLie) {
    xc::userSelectPaneTab(pane(u"调试输出"));
    Snapshot snapshot = takeSnapshot(*ide);
    const Snapshot* layout = snapshot.find("frame layout");
    ASSERT_NE(layout, nullptr);
    std::vector<std::string> names;
    for (const Snapshot& item : layout->items) names.push_back(item.name);
    EXPECT_EQ(names, (std::vector<std::string>{"top area", "bottom area", "left area", "right area", "menu bar",
                                               "tool bar 0", "tool bar 1", "central view", "code page tab bar",
                                               "code view", "host window", "pane groups"}));
    EXPECT_EQ(layout->find("left area")->text, "0,97 - 7,688 (7 x 591)");
    EXPECT_EQ(layout->find("code view")->text, "331,149 - 976,347 (645 x 198)");
    const std::vector<Snapshot>& groups = layout->find("pane groups")->items;
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[1].find("place")->text, "hidden");  // the right group's only pane is hidden
    EXPECT_EQ(groups[2].find("place")->text, "331,368 - 993,688 (662 x 320)");
    EXPECT_EQ(groups[2].find("front pane")->text,
              reinterpret_cast<const char*>(u8"调试输出: 331,368 - 993,664 (662 x 296)"));
    EXPECT_EQ(groups[2].find("tab bar")->text, "331,664 - 993,688 (662 x 24)");
    EXPECT_NE(renderJson(snapshot).find(R"x("frame layout":{"top area":"0,0 - 1000,97 (1000 x 97)",)x"), std::string::npos);
}
