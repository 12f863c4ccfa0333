// The picture of the simulated IDE, checked at a few places the toolkit
// gives: the frame's border in its normal and debugging colours, a pane's
// caption, a tool bar button's icon; the picture command, and a look that
// cannot be read failing it.
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>

#include "picture.h"
#include "scenario.h"
#include "sim_control.h"
#include "support/run_folder.h"
#include "toolkit/toolkit_state.h"

using namespace trvsim;

namespace {

std::uint32_t argbOf(COLORREF c) { return 0xFF000000u | GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c); }

std::uint32_t resourceColour(const char* name) {
    return argbOf(xc::toolkit().colours.at(WString(name, name + std::char_traits<char>::length(name))));
}

// An element's rectangle on the screen, cut to its window's.
RECT screenRect(HELE element) {
    RECT r;
    XEle_GetWndClientRect(element, &r);
    HXCGUI at = element;
    while (xc::Element* e = xc::elementOf(at)) at = e->parent;
    RECT window;
    GetWindowRect(xc::windowOf(at)->hwnd, &window);
    return {std::max(window.left + r.left, window.left), std::max(window.top + r.top, window.top),
            std::min(window.left + r.right, window.right), std::min(window.top + r.bottom, window.bottom)};
}

xc::WindowObject* shellFrame() {
    HWND hwnd = FindWindowA("Tarvolin", nullptr);
    for (auto& [handle, object] : xc::toolkit().objects)
        if (auto* w = xc::windowOf(object->handle); w && w->hwnd == hwnd) return w;
    return nullptr;
}

HELE paneCaptioned(const std::string& captionUtf8) {
    WString caption = gbkToUtf16(utf8ToGbk(captionUtf8));
    for (HELE pane : xc::panesOf(shellFrame()->handle))
        if (xc::elementOf(pane)->text == caption) return pane;
    return nullptr;
}

// Hides the frame's other parts and the host's windows in it, so that
// nothing else lies over the element (the checks then hold wherever the
// layout puts it).
void showOnly(HELE kept, HWND hostMainWindow) {
    ShowWindow(hostMainWindow, SW_HIDE);
    xc::WindowObject* frame = shellFrame();
    std::set<HXCGUI> chain;
    for (HXCGUI at = kept; xc::elementOf(at); at = xc::elementOf(at)->parent) chain.insert(at);
    for (HELE child : std::vector<HELE>(frame->children))
        if (!chain.count(child)) XEle_ShowEle(child, FALSE);
}

std::string hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

class PictureTest : public IdeTest {
protected:
    // Plays the scenario in a fresh IDE.
    void play(const std::string& scenario) {
        ide.reset();
        ide = std::make_unique<SimIde>(folder);
        std::ostringstream out, errors;
        ASSERT_EQ(playScenario(*ide, scenario, SnapshotFormat::Text, out, errors), 0) << errors.str();
    }

    void draw() {
        std::string error;
        ASSERT_TRUE(drawPicture(picture, error)) << error;
    }

    Picture picture;
};

}  // namespace

TEST_F(PictureTest, TheFrameBorderTakesItsDebuggingColourWhileTheProgramMeetsAnException) {
    const std::pair<const char*, const char*> cases[] = {
        {"start\n", "ID_COLOR_WinBd"},
        {"start\nhost debug start C:\\EIDE\\x\\a.TMP\nhost debug exception 0xC0000005 0x401000\n", "ID_COLOR_WinBugBd"},
    };
    for (auto& [scenario, colour] : cases) {
        SCOPED_TRACE(scenario);
        play(scenario);
        draw();
        HELE top = shellFrame()->bound[XC_BIND_TOP];
        ASSERT_NE(top, nullptr);
        RECT r = screenRect(top);
        // The top border area's outer line, away from the menu bar at its left.
        EXPECT_EQ(hex(picture.at(r.right - 30, r.top)), hex(resourceColour(colour)));
    }
}

// A docked pane's caption: a box in the pane border colour, the frame's
// background inside.
TEST_F(PictureTest, APaneCaptionShowsItsInactiveLook) {
    play("start\n");
    HELE pane = paneCaptioned(reinterpret_cast<const char*>(u8"易支持库"));
    ASSERT_NE(pane, nullptr);
    showOnly(pane, ide->mainWindow());
    draw();
    RECT r = screenRect(pane);
    EXPECT_EQ(hex(picture.at(r.right - 30, r.top)), hex(resourceColour("ID_COLOR_PaneBd")));
    EXPECT_EQ(hex(picture.at(r.right - 30, r.top + 2)), hex(resourceColour("ID_COLOR_WinBg")));
}

// The last button of the frame's tool bar shows its icon's own colours.
TEST_F(PictureTest, ToolBarButtonsShowTheirIcons) {
    play("start\n");
    auto* bar = xc::elementOf(xc::elementNamed(u"winToolBar0"));
    ASSERT_NE(bar, nullptr);
    showOnly(bar->handle, ide->mainWindow());
    draw();
    auto* button = dynamic_cast<xc::Button*>(xc::elementOf(bar->children.back()));
    ASSERT_NE(button, nullptr);
    auto* icon = dynamic_cast<xc::Image*>(xc::objectOf(button->icon));
    ASSERT_NE(icon, nullptr);

    cairo_surface_t* image = cairo_image_surface_create_from_png(icon->file.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    std::set<std::uint32_t> opaque;
    auto* data = cairo_image_surface_get_data(image);
    for (int y = 0; y < cairo_image_surface_get_height(image); ++y)
        for (int x = 0; x < cairo_image_surface_get_width(image); ++x) {
            std::uint32_t pixel = reinterpret_cast<std::uint32_t*>(data + y * cairo_image_surface_get_stride(image))[x];
            if (pixel >> 24 == 0xFF) opaque.insert(pixel);
        }
    cairo_surface_destroy(image);
    ASSERT_FALSE(opaque.empty());

    RECT r = screenRect(bar->children.back());
    std::set<std::uint32_t> seen;
    int iconPixels = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            seen.insert(picture.at(x, y));
            iconPixels += opaque.count(picture.at(x, y)) ? 1 : 0;
        }
    EXPECT_GE(seen.size(), 2u);  // not a flat colour
    EXPECT_GE(iconPixels, 16);
}

TEST_F(PictureTest, ThePictureCommandWritesTheDrawnPicture) {
    std::string path = folder + "/shot.png";
    std::ostringstream out, errors;
    ASSERT_EQ(playScenario(*ide, "start\npicture " + path + "\n", SnapshotFormat::Text, out, errors), 0) << errors.str();
    std::string error;
    ASSERT_TRUE(drawPicture(picture, error)) << error;
    cairo_surface_t* written = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(written), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(written), picture.width);
    EXPECT_EQ(cairo_image_surface_get_height(written), picture.height);
    cairo_surface_destroy(written);
}

TEST_F(PictureTest, ALookThatCannotBeReadFailsThePicture) {
    std::ostringstream out, errors;
    ASSERT_EQ(playScenario(*ide, "start\n", SnapshotFormat::Text, out, errors), 0) << errors.str();
    xc::elementOf(shellFrame()->bound[XC_BIND_TOP])->bkInfo = u"{99:1.9.9;7:2(15);98:16(0);}";
    std::string path = folder + "/shot.png";
    EXPECT_EQ(playScenario(*ide, "picture " + path + "\n", SnapshotFormat::Text, out, errors), 2);
    EXPECT_NE(errors.str().find("item code 7"), std::string::npos) << errors.str();
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The disassembly list: header items 0 and 1 in the fill the plug-in draws,
// item 2 as the toolkit leaves it; each cell of a row in the colour its item
// data gives.
TEST_F(PictureTest, TheDisassemblyListShowsItsHeaderAndCellFills) {
    play(reinterpret_cast<const char*>(
        u8"start\nhost debug start C:\\EIDE\\x\\a.TMP\ndebuggee disasm od 0x2A000000 1\npane tab 反汇编显示\n"));
    HELE list = xc::elementNamed(u"disassemblyList");
    ASSERT_NE(list, nullptr);
    showOnly(list, ide->mainWindow());
    XEle_RedrawEle(list, TRUE);
    draw();
    RECT r = screenRect(list);
    ASSERT_GT(r.right - r.left, 500);
    const std::pair<LONG, COLORREF> header[] = {{78, RGB(45, 45, 48)}, {270, RGB(45, 45, 48)}};
    for (auto [x, colour] : header) EXPECT_EQ(hex(picture.at(r.left + x, r.top + 1)), hex(argbOf(colour))) << x;
    EXPECT_NE(hex(picture.at(r.left + 480, r.top + 1)), hex(argbOf(RGB(45, 45, 48))));
    const std::pair<LONG, COLORREF> cells[] = {{78, RGB(45, 45, 48)}, {270, RGB(45, 45, 48)}, {480, RGB(37, 37, 38)}};
    for (auto [x, colour] : cells) EXPECT_EQ(hex(picture.at(r.left + x, r.top + 20 + 1)), hex(argbOf(colour))) << x;
}
