// Background-info strings read as drawing: every string the plug-in sets
// reads; a few give the items, places and colours we expect; what we cannot
// read fails with the code named.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <xcgui.h>

#include "sim_control.h"
#include "support/run_folder.h"
#include "toolkit/background_info.h"

using namespace trvsim;
using namespace trvsim::xc;

namespace {

WString wide(const std::string& ascii) { return WString(ascii.begin(), ascii.end()); }

// The string literals of a C++ source in order, their escapes kept; comments,
// character literals and raw strings are skipped.
std::vector<std::string> literalsOf(const std::string& source) {
    std::vector<std::string> found;
    for (size_t at = 0; at < source.size(); ++at) {
        if (source.compare(at, 2, "//") == 0) {
            at = source.find('\n', at);
        } else if (source.compare(at, 2, "/*") == 0) {
            at = source.find("*/", at) + 1;
        } else if (source[at] == '\'') {
            while (++at < source.size() && source[at] != '\'') at += source[at] == '\\';
        } else if (source.compare(at, 2, "R\"") == 0) {
            size_t open = source.find('(', at);
            std::string end = ")" + source.substr(at + 2, open - at - 2) + "\"";
            at = source.find(end, open) + end.size() - 1;
        } else if (source[at] == '"') {
            size_t start = ++at;
            while (at < source.size() && source[at] != '"') at += source[at] == '\\' ? 2 : 1;
            found.push_back(source.substr(start, at - start));
        }
        if (at == std::string::npos) break;
    }
    return found;
}

// The background strings of the plug-in's sources: the literals from one
// starting "{99:" up to the one ending "}", joined.
std::vector<std::string> pluginStrings() {
    std::vector<std::string> found;
    for (auto& entry : std::filesystem::recursive_directory_iterator(TRV_SOURCE_DIR "/src")) {
        if (entry.path().extension() != ".cpp") continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        std::string current;
        for (const std::string& piece : literalsOf(text.str())) {
            if (current.empty() && piece.rfind("{99:", 0) != 0) continue;
            current += piece;
            if (current.back() == '}') {
                found.push_back(current);
                current.clear();
            }
        }
    }
    return found;
}

BackgroundInfo read(const std::string& text) {
    BackgroundInfo info;
    std::string error;
    EXPECT_TRUE(readBackgroundInfo(wide(text), info, error)) << text << ": " << error;
    return info;
}

std::string hexOf(COLORREF rgb, BYTE alpha) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%s", GetRValue(rgb), GetGValue(rgb), GetBValue(rgb),
                  alpha == 255 ? "" : "+");
    return text;
}

std::string rectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

}  // namespace

TEST(BackgroundInfoTest, EveryStringOfThePluginReadsAndEveryStateListsItems) {
    std::vector<std::string> strings = pluginStrings();
    ASSERT_GE(strings.size(), 20u);
    for (const std::string& text : strings) {
        BackgroundInfo info = read(text);
        EXPECT_FALSE(info.items.empty()) << text;
        for (const BkState& state : info.states) EXPECT_FALSE(state.items.empty()) << text;
    }
}

// Each case: a string, the element's state, its area and caption band, the
// rectangles of the items drawn and their fill colours (name or #RRGGBB).
TEST(BackgroundInfoTest, StringsGiveTheirItemsPlacesAndColours) {
    struct Case {
        const char* what;
        std::string text;
        DWORD state;
        RECT area, band;
        std::vector<std::string> rects;
        std::vector<std::string> fills;
    };
    const std::string frameTop =
        "{99:1.9.9;5:2(15)20(1)21(5)26(0)25(@ID_COLOR_WinBg);5:2(11)3(0,0,1,0)20(1)21(5)26(0)25(@ID_COLOR_WinBd);5:2(14)3(1,"
        "0,0,0)20(1)21(5)26(0)25(@ID_COLOR_WinBd);5:2(7)3(0,0,0,1)20(1)21(5)26(0)25(@ID_COLOR_WinBd);98:16(0,1,2,3);}";
    const std::string frameBottom =
        "{99:1.9.9;5:2(15)20(1)21(5)26(0)25(@ID_COLOR_WinBd);5:2(7)3(1,0,1,6)20(1)21(5)26(0)25(@ID_COLOR_WinBg);98:16(0,1);}";
    const std::string debuggingTop =
        "{99:1.9.9;5:2(15)20(1)21(5)26(0)25(@ID_COLOR_WinBg)10(1)7(1)11(5)16(0)15(@ID_COLOR_WinBugBd);5:2(13)3(1,1,1,0)20("
        "1)21(5)26(0)25(@ID_COLOR_WinBg);98:16(0,1);}";
    const std::string toolButton =
        "{99:1.9.9;5:2(15)20(1)21(5)26(0)25(@ID_COLOR_WinBg);5:2(15)20(1)21(5)26(0)25(@ID_COLOR_ToolBtnHov);5:2(15)20(1)21("
        "5)26(0)25(@ID_COLOR_WinBd);5:2(15)20(1)21(5)26(0)25(@ID_COLOR_WinBg)10(1)7(1)11(5)16(0)15(@ID_COLOR_LibTreeSelect);"
        "98:272(0)288(1)320(2)128(3);}";
    const std::string pane =
        "{99:1.9.9;5:2(15)20(1)21(5)26(0)25(@ID_COLOR_WinBg)10(1)7(1)11(5)16(0)15(@ID_COLOR_PaneBd);5:2(15)20(1)21(3)26(0)22("
        "-3376640)23(255);5:2(13)3(1,1,1,0)20(1)21(5)26(0)25(@ID_COLOR_WinBg);3:2(37)3(60,5,60,0)4(@paneSP.png);3:2(37)3(60,"
        "5,60,0)4(@paneSP1.png);98:1073741952(1,4)16(0)-2147483520(0,2,3);}";
    const std::string combo =
        "{99:1.9.9;5:2(15)20(1)21(5)26(0)25(@ID_COLOR_ComboBoxBg)10(1)7(1)11(5)16(0)15(@ID_COLOR_PaneBd);5:2(14)3(12,0,0,0)"
        "20(1)21(5)26(0)25(@ID_COLOR_PaneBd);3:2(36)3(6,3,3,3)4(@cd.png);98:16(0,1,2);}";
    const std::string window =
        "{99:1.9.9;5:2(15)20(1)21(5)26(0)25(@ID_COLOR_WinBd);5:2(15)20(1)21(5)26(0)25(@ID_COLOR_WinBd);3:2(37)3(60,5,10,100)"
        "4(@paneSP1.png);98:4(0,2)16(1)8(1);}";
    const RECT top{0, 0, 100, 97}, bottom{0, 700, 100, 732}, box{10, 20, 40, 44};
    const Case cases[] = {
        {"frame top: a border line on its left, right and top", frameTop, 16, top, top,
         {"0,0,100,97", "0,0,1,97", "99,0,100,97", "0,0,100,1"},
         {"ID_COLOR_WinBg", "ID_COLOR_WinBd", "ID_COLOR_WinBd", "ID_COLOR_WinBd"}},
        {"frame bottom: a status bar below a 6-pixel gap", frameBottom, 16, bottom, bottom,
         {"0,700,100,732", "1,700,99,706"}, {"ID_COLOR_WinBd", "ID_COLOR_WinBg"}},
        {"debugging top: a bordered box with its bottom line covered", debuggingTop, 16, top, top,
         {"0,0,100,97", "1,96,99,97"}, {"ID_COLOR_WinBg", "ID_COLOR_WinBg"}},
        {"tool button, not checked", toolButton, 16 | 256, box, box, {"10,20,40,44"}, {"ID_COLOR_WinBg"}},
        {"tool button, not checked, pressed", toolButton, 64 | 256, box, box, {"10,20,40,44"}, {"ID_COLOR_WinBd"}},
        {"tool button, checked", toolButton, 16 | 128, box, box, {"10,20,40,44"}, {"ID_COLOR_WinBg"}},
        {"inactive pane caption: box, bottom line covered, grey grip centred in the caption", pane,
         16 | 128 | 0x80000000, {0, 0, 200, 120}, {0, 0, 200, 24},
         {"0,0,200,120", "1,119,199,120", "60,9,140,14"}, {"ID_COLOR_WinBg", "ID_COLOR_WinBg", ""}},
        {"active pane caption: blue fill", pane, 16 | 128 | 0x40000000, {0, 0, 200, 120}, {0, 0, 200, 24},
         {"0,0,200,120", "60,9,140,14"}, {"#007ACC", ""}},
        {"combo box: the arrow's zone and the arrow at the right", combo, 16, {0, 0, 100, 22}, {0, 0, 100, 22},
         {"0,0,100,22", "88,0,100,22", "91,9,97,12"}, {"ID_COLOR_ComboBoxBg", "ID_COLOR_PaneBd", ""}},
        {"window, foreground: the first of the tied entries", window, 4 | 16, {0, 0, 300, 200}, {0, 0, 300, 24},
         {"0,0,300,200", "60,9,290,14"}, {"ID_COLOR_WinBd", ""}},
        {"window, not foreground", window, 8 | 16, {0, 0, 300, 200}, {0, 0, 300, 24}, {"0,0,300,200"},
         {"ID_COLOR_WinBd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BackgroundInfo info = read(c.text);
        const BkState* entry = stateEntry(info, c.state);
        ASSERT_NE(entry, nullptr);
        std::vector<std::string> rects, fills;
        for (int index : entry->items) {
            const BkItem& item = info.items[size_t(index)];
            rects.push_back(rectText(itemRect(item, c.area, c.band)));
            std::string fill;
            if (item.kind == BkItem::Kind::Shape && item.fill) {
                COLORREF rgb;
                BYTE alpha;
                std::string error;
                if (item.fillColour.kind == 5)
                    fill = std::string(item.fillColour.name.begin(), item.fillColour.name.end());
                else if (resolveColour(item.fillColour, rgb, alpha, error))
                    fill = hexOf(rgb, alpha);
            }
            fills.push_back(fill);
        }
        EXPECT_EQ(rects, c.rects);
        EXPECT_EQ(fills, c.fills);
    }
}

TEST(BackgroundInfoTest, BordersAndImagesKeepTheirProperties) {
    BackgroundInfo info = read(
        "{99:1.9.9;5:2(15)20(1)21(3)26(0)22(-14277339)23(128)10(1)7(2)11(3)16(0)12(-13619923)13(255);"
        "3:2(15)4(@tabBarActClose.png);98:16(0,1);}");
    ASSERT_EQ(info.items.size(), 2u);
    const BkItem& shape = info.items[0];
    COLORREF rgb;
    BYTE alpha;
    std::string error;
    ASSERT_TRUE(resolveColour(shape.fillColour, rgb, alpha, error));
    EXPECT_EQ(rgb, RGB(0x25, 0x25, 0x26));
    EXPECT_EQ(alpha, 128);
    EXPECT_TRUE(shape.border);
    EXPECT_EQ(shape.borderWidth, 2);
    ASSERT_TRUE(resolveColour(shape.borderColour, rgb, alpha, error));
    EXPECT_EQ(rgb, RGB(0x2D, 0x2D, 0x30));
    EXPECT_EQ(info.items[1].kind, BkItem::Kind::Image);
    EXPECT_EQ(info.items[1].image, u"tabBarActClose.png");
}

TEST(BackgroundInfoTest, WhatCannotBeReadFailsNamingTheCode) {
    const std::pair<std::string, std::string> cases[] = {
        {"{99:1.9.9;7:2(15);98:16(0);}", "item code 7"},
        {"{99:1.9.9;5:2(15)17(1);98:16(0);}", "property 17"},
        {"{99:1.9.9;3:2(15)20(1)4(@a.png);98:16(0);}", "property 20"},
        {"{99:1.9.9;5:2(15)26(1);98:16(0);}", "property 26"},
        {"{99:1.9.9;5:2(16);98:16(0);}", "anchors 16"},
        {"{99:1.9.9;5:2(5);98:16(0);}", "anchors 5"},
        {"{99:1.9.9;5:2(47);98:16(0);}", "anchors 47"},
        {"{99:1.9.9;5:2(15)21(4)25(@a);98:16(0);}", "colour kind 4"},
        {"{99:1.9.9;5:2(15)20(1)21(5);98:16(0);}", "colour kind 5 but no colour (25)"},
        {"{99:1.9.9;5:2(15)20(1)21(3)25(@a);98:16(0);}", "colour kind 3 but no colour (22)"},
        {"{99:1.9.9;5:2(15)10(1)11(3)12(5);98:16(0);}", "no width (7)"},
        {"{99:1.9.9;5:3(0,0,0,0);98:16(0);}", "without anchors (2)"},
        {"{99:1.9.9;5:2(15)3(1,2);98:16(0);}", "property 3"},
        {"{99:1.9.9;5:2(15);98:16(0,1);}", "lists item 1"},
        {"{99:1.9.9;5:2(15);}", "state table (98)"},
        {"{99:2.0.0;5:2(15);98:16(0);}", "version 2.0.0"},
        {"{98:1.9.9;5:2(15);98:16(0);}", "header"},
        {"{99:1.9.9;5:2(15);98:16(0);", "closing"},
        {"{99:1.9.9;5:2(15);98:16(0);}x", "after its closing"},
        {"{99:1.9.9;5:2(15)20(;98:16(0);}", "number expected"},
        {"{99:1.9.9;5:2(15)25(ID);98:16(0);}", "'@'"},
        {"{99:1.9.9;5:2(15)20(99999999999);98:16(0);}", "number expected"},
    };
    for (auto& [text, named] : cases) {
        BackgroundInfo info;
        std::string error;
        EXPECT_FALSE(readBackgroundInfo(wide(text), info, error)) << text;
        EXPECT_NE(error.find(named), std::string::npos) << text << ": " << error;
    }
}

// The short text of an element's look, for the snapshot: its state and the
// colours it draws in it, following the state.
class DescribeLookTest : public IdeTest {
protected:
    void SetUp() override {
        IdeTest::SetUp();
        XInitXCGUI(u"");
        writeHostFile(folder + "/look.res",
                      "<resource><color name=\"Bg\" value=\"#102030\"/><color name=\"Line\" value=\"#3F3F46\"/>"
                      "<image name=\"a.png\" file=\"a.png\"/></resource>");
        ASSERT_TRUE(XC_LoadResource(u"look.res"));
    }
};

TEST_F(DescribeLookTest, TellsTheStateAndTheColoursDrawnInIt) {
    HWINDOW window = XWnd_Create(0, 0, 100, 100, u"", nullptr, 0);
    HELE button = XBtn_Create(0, 0, 20, 20, u"", window);
    EXPECT_EQ(describeLook(button), "no look");
    XBkM_SetBkInfo(XEle_GetBkManager(button),
                   u"{99:1.9.9;5:2(15)20(1)21(5)25(@Bg);5:2(15)20(1)21(3)22(-3376640)23(255)10(1)7(1)11(5)15(@Line);"
                   u"3:2(15)4(@a.png);98:272(0)288(1)128(1,2);}");
    EXPECT_EQ(describeLook(button), "state 272: fill #102030");
    xc::userHover(button, true);
    EXPECT_EQ(describeLook(button), "state 288: fill #007ACC border #3F3F46");
    xc::userHover(button, false);
    XBtn_SetCheck(button, TRUE);
    EXPECT_EQ(describeLook(button), "state 144: fill #007ACC border #3F3F46; image a.png");
    xc::elementOf(button)->bkInfo = u"{99:1.9.9;5:2(15)20(1)21(5)25(@Missing);98:16(0);}";
    EXPECT_EQ(describeLook(button), "unreadable look: no resource colour named Missing");
}
