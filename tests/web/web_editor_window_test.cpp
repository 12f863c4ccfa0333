// The web editor end to end: the plug-in started in the simulated IDE embeds
// the editor page's view in its form, and the page's calls come back to it.
#include "support/shell_test.h"
#include "web_engine/web_engine_state.h"

#include <algorithm>

using namespace trvsim;

namespace {

const char* const startPageTooltip = "根据易语言官方起始页说明，本插件不提供关闭起始页的功能";

std::vector<std::string> journalCalls(HWND window, const std::string& prefix) {
    std::vector<std::string> calls;
    for (auto& r : journalRecords())
        if (r.window == window && r.call.rfind(prefix, 0) == 0) calls.push_back(r.call);
    return calls;
}

}  // namespace

class WebEditorTest : public ShellTest {
protected:
    web::View& view() {
        web::View* v = web::liveWebView();
        EXPECT_NE(v, nullptr);
        return *v;
    }
    HWND form() { return view().window; }
    HELE labelTitled(const std::u16string& text) {
        auto* bar = static_cast<xc::TabBar*>(named(u"codePageTab"));
        for (HELE label : bar->labels())
            if (static_cast<xc::Button*>(xc::elementOf(label))->text == text) return label;
        return nullptr;
    }
    jsValue save(const std::u16string& text) {
        jsValue result = -1;
        EXPECT_TRUE(web::callBoundFunction("CallSaveFile", {WString(text)}, &result));
        return result;
    }
    std::string savedFile() { return folder + "/" + gbkToUtf8(startPageTooltip); }
    int mdiClientHeight() {
        RECT r{};
        GetWindowRect(ide->mdiClient(), &r);
        return r.bottom - r.top;
    }
    // The user resizes the main frame until the MDI client is `height` pixels high.
    void resizeFrameForMdiClientHeight(int height) {
        HWND frame = FindWindowA("Tarvolin", nullptr);
        pumpMessages(10);  // the frame's own start-up work first
        RECT r{};
        GetWindowRect(frame, &r);
        MoveWindow(frame, r.left, r.top, r.right - r.left, r.bottom - r.top + height - mdiClientHeight(), TRUE);
        pumpMessages(10);  // the frame lays itself out again
        ASSERT_EQ(mdiClientHeight(), height);
    }
};

TEST_F(WebEditorTest, StartUpEmbedsTheEditorPageInAHiddenFormFillingTheMdiClient) {
    HWND window = form();
    ASSERT_TRUE(IsWindow(window));
    char title[32] = {};
    GetWindowTextA(window, title, sizeof title);
    EXPECT_EQ(std::string(title), "窗口");
    EXPECT_EQ(GetAncestor(window, GA_PARENT), ide->mdiClient());
    EXPECT_FALSE(GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(GetWindow(window, GW_CHILD), nullptr);  // no controls
    RECT client{}, place{};
    GetWindowRect(ide->mdiClient(), &client);
    GetWindowRect(window, &place);
    EXPECT_EQ(place.left, client.left);
    EXPECT_EQ(place.top, client.top);
    EXPECT_EQ(place.right - place.left, client.right - client.left);
    EXPECT_EQ(place.bottom - place.top, client.bottom - client.top);

    web::View& v = view();
    EXPECT_EQ(v.userValues["zyhWnd"], static_cast<void*>(window));
    EXPECT_NE(v.userValues["zyOldPorc"], nullptr);
    EXPECT_NE(v.userValues["zyOnPaintUpdate"], nullptr);
    EXPECT_NE(v.userValues["zyOnLoadingFinish"], nullptr);
    EXPECT_NE(GetPropA(window, "wkeEThis"), nullptr);
    EXPECT_TRUE(isSubclassed(window));
    EXPECT_FALSE(v.transparent);
    EXPECT_FALSE(v.navigationToNewWindow);
    EXPECT_TRUE(v.npapiPlugins);
    EXPECT_EQ(v.deviceParameters["navigator.platform"], "Linux");
    EXPECT_EQ(v.loadedFiles, std::vector<WString>{ascii("lib\\Tarvolin\\editMin\\HTMLPage.html")});
    EXPECT_TRUE(v.pageFound);
    ASSERT_EQ(web::webEngine().bound.count("CallSaveFile"), 1u);
    EXPECT_EQ(web::webEngine().bound["CallSaveFile"].argumentCount, 1u);

    // The engine is started and the view set up before the page is asked for.
    auto& calls = web::webEngine().calls;
    auto at = [&](const char* call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
    EXPECT_LT(at("wkeInitialize"), at("wkeCreateWebView"));
    EXPECT_LT(at("wkeCreateWebView"), at("wkeSetHandle"));
    EXPECT_LT(at("wkeSetHandle"), at("wkeOnPaintUpdated"));
    EXPECT_LT(at("wkeResize"), at("wkeSetNavigationToNewWindowEnable"));
    EXPECT_LT(at("wkeSetDeviceParameter"), at("wkeOnLoadingFinish"));
    EXPECT_LT(at("wkeOnLoadingFinish"), at("wkeJsBindFunction"));
    EXPECT_LT(at("wkeJsBindFunction"), at("wkeLoadFileW"));
}

TEST_F(WebEditorTest, TheHeightScriptWaitsForThePageAndThenCarriesTheFormsHeight) {
    resizeFrameForMdiClientHeight(500);
    EXPECT_TRUE(view().scripts.empty());  // not loaded yet: nothing runs

    web::finishLoading(view().handle);
    ASSERT_EQ(view().scripts.size(), 1u);
    EXPECT_EQ(view().scripts[0], "$('#editor').css('height','500px');editor.layout();");

    resizeFrameForMdiClientHeight(600);  // the frame may lay out more than once
    ASSERT_GE(view().scripts.size(), 2u);
    EXPECT_EQ(view().scripts.back(), "$('#editor').css('height','600px');editor.layout();");
    RECT place{};
    GetWindowRect(form(), &place);
    EXPECT_EQ(place.bottom - place.top, 600);
}

TEST_F(WebEditorTest, TheTabBarShowsTheFormForTheStartPageAndHidesItForCodePages) {
    ide->openPage("起始页");
    ide->openPage("窗口程序集:启动窗口:_启动窗口");
    xc::userClick(labelTitled(u"起始页"));
    EXPECT_TRUE(GetWindowLongA(form(), GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(GetWindow(ide->mdiClient(), GW_CHILD), form());  // above the pages opened after it
    xc::userClick(labelTitled(u"_启动窗口"));
    EXPECT_FALSE(GetWindowLongA(form(), GWL_STYLE) & WS_VISIBLE);
}

// The file is named by the selected label's tooltip; in this IDE only the
// start page's label has one.
TEST_F(WebEditorTest, SavingWritesThePageTextAsUtf8WithoutByteOrderMarkToTheSelectedLabelsTooltip) {
    struct Case {
        const char* name;
        const char16_t* select;  // the label clicked; null: none open
        bool written;
    };
    for (Case c : {Case{"no label", nullptr, false}, Case{"a code page's label", u"_启动窗口", false},
                   Case{"the start page's label", u"起始页", true}}) {
        SCOPED_TRACE(c.name);
        if (c.select) {
            if (!labelTitled(u"起始页")) {
                ide->openPage("起始页");
                ide->openPage("窗口程序集:启动窗口:_启动窗口");
            }
            xc::userClick(labelTitled(c.select));
        }
        EXPECT_EQ(save(u"如果 (真)\n\t返回 (“完成”)"), 0);  // undefined
        EXPECT_EQ(hostFileExists(savedFile()), c.written);
    }
    EXPECT_EQ(readHostFile(savedFile()), gbkToUtf8("如果 (真)\n\t返回 (“完成”)"));
    EXPECT_TRUE(web::callBoundFunction("CallSaveFile", {}, nullptr));  // no argument: empty text
    EXPECT_EQ(readHostFile(savedFile()), "");
}

TEST_F(WebEditorTest, ASaveThatFailsMidwayLeavesTheOldFileWhole) {
    ide->openPage("起始页");
    xc::userClick(labelTitled(u"起始页"));
    writeHostFile(savedFile(), "旧的文本，保存前的内容");
    limitFileWrites(4);  // the disk fills after four bytes
    save(u"新的文本比旧的文本长得多，写到一半磁盘就满了");
    limitFileWrites(-1);
    EXPECT_EQ(readHostFile(savedFile()), "旧的文本，保存前的内容");
    EXPECT_FALSE(hostFileExists(savedFile() + ".trvsave"));  // nothing left behind

    save(u"新的文本");
    EXPECT_EQ(readHostFile(savedFile()), gbkToUtf8("新的文本"));
    EXPECT_FALSE(hostFileExists(savedFile() + ".trvsave"));
}

// The hook hands a Tab key to its window as the message leaves the queue,
// before the host's own loop could take it for moving between controls.
TEST_F(WebEditorTest, ATabKeyReachesThePageWhenItLeavesTheQueue) {
    struct Case {
        const char* name;
        WPARAM key;
        bool delivered;
    };
    for (Case c : {Case{"Tab", VK_TAB, true}, Case{"a letter", 'A', false}}) {
        SCOPED_TRACE(c.name);
        pumpMessages(0);
        view().input.clear();
        PostMessageA(form(), WM_KEYDOWN, c.key, 1);
        MSG m{};
        ASSERT_TRUE(PeekMessageA(&m, form(), WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));  // never dispatched by the host
        std::vector<std::string> expected;
        if (c.delivered) expected.push_back("keydown " + std::to_string(c.key) + " 0");
        EXPECT_EQ(view().input, expected);
        // Translated on the way: its character follows.
        EXPECT_EQ(bool(PeekMessageA(&m, form(), WM_CHAR, WM_CHAR, PM_NOREMOVE)), c.delivered);
    }
}

TEST_F(WebEditorTest, TheFormsMessagesReachTheEngine) {
    HWND window = form();
    RECT screen{};
    GetWindowRect(window, &screen);
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::vector<std::string> input;
    };
    const Case cases[] = {
        {"key down, repeated and extended", WM_KEYDOWN, 'A', LPARAM((1 << 30) | (1 << 24) | 1), {"keydown 65 16640"}},
        {"key up", WM_KEYUP, 'A', 1, {"keyup 65 0"}},
        {"character", WM_CHAR, 0x4E2D, 1, {"keypress 20013 0"}},
        {"left button with Ctrl", WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(10, 20),
         {"focus", "mouse 513 10 20 9"}},
        {"move with Shift and the middle button", WM_MOUSEMOVE, MK_SHIFT | MK_MBUTTON, MAKELPARAM(-3, 7),
         {"mouse 512 -3 7 20"}},
        {"right button up", WM_RBUTTONUP, MK_RBUTTON, MAKELPARAM(5, 6), {"mouse 517 5 6 2"}},
        {"wheel, at a screen point", WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)),
         MAKELPARAM(screen.left + 30, screen.top + 40), {"wheel 30 40 -120 0"}},
        {"context menu, at a screen point", WM_CONTEXTMENU, 0, MAKELPARAM(screen.left + 8, screen.top + 9),
         {"contextmenu 8 9 0"}},
        {"context menu from the keyboard", WM_CONTEXTMENU, 0, MAKELPARAM(-1, -1), {"contextmenu -1 -1 0"}},
        {"cursor", WM_SETCURSOR, 0, 0, {"message 32"}},
        {"focus lost", WM_KILLFOCUS, 0, 0, {"killfocus"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view().input.clear();
        EXPECT_EQ(SendMessageA(window, c.message, c.wParam, c.lParam), 0);
        EXPECT_EQ(view().input, c.input);
    }
    EXPECT_EQ(SendMessageA(window, WM_ERASEBKGND, 0, 0), 1);
}

TEST_F(WebEditorTest, MouseButtonsTakeTheFocusAndCaptureThePointer) {
    HWND window = form();
    SetFocus(nullptr);
    clearJournal();
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessageA(window, WM_LBUTTONUP, 0, 0);
    SendMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, 0);  // already focused: no second SetFocus
    std::vector<std::string> calls;
    for (auto& r : journalRecords())
        if (r.call == "SetFocus" || r.call == "SetCapture" || r.call == "ReleaseCapture") calls.push_back(r.call);
    EXPECT_EQ(calls, (std::vector<std::string>{"SetFocus", "SetCapture", "ReleaseCapture", "SetCapture"}));
    EXPECT_EQ(GetFocus(), window);
    EXPECT_TRUE(view().focused);
}

TEST_F(WebEditorTest, SizePaintAndInputMethodAreBridged) {
    HWND window = form();
    SendMessageA(window, WM_SIZE, 0, MAKELPARAM(321, 123));
    EXPECT_EQ(view().width, 321);
    EXPECT_EQ(view().height, 123);

    MoveWindow(window, 0, 0, 300, 200, FALSE);
    clearJournal();
    SendMessageA(window, WM_PAINT, 0, 0);
    std::vector<JournalRecord> records = journalRecords();
    auto blits = std::count_if(records.begin(), records.end(), [&](auto& r) {
        return r.call == "BitBlt" && r.window == window && r.argument == MAKELONG(300, 200);
    });
    EXPECT_EQ(blits, 1);

    // The engine's paint: the changed rectangle is to be painted again.
    ShowWindow(window, SW_SHOW);
    pumpMessages(0);
    web::paintView(view().handle, 5, 6, 7, 8);
    MSG m{};
    EXPECT_TRUE(PeekMessageA(&m, window, WM_PAINT, WM_PAINT, PM_NOREMOVE));

    clearJournal();
    view().caret = {12, 40, 2, 18};
    SendMessageA(window, WM_IME_STARTCOMPOSITION, 0, 0);
    EXPECT_EQ(journalCalls(window, "Imm"),
              (std::vector<std::string>{"ImmSetCandidateWindow", "ImmSetCompositionWindow"}));
    for (auto& r : journalRecords())
        if (r.call.rfind("Imm", 0) == 0) {
            EXPECT_EQ(r.argument, MAKELONG(12, 58)) << r.call;
        }
}

TEST_F(WebEditorTest, DestroyingTheFormGivesItsProcedureBackBeforeTheViewGoes) {
    HWND window = form();
    web::View& v = view();
    auto previous = reinterpret_cast<WNDPROC>(v.userValues["zyOldPorc"]);
    DestroyWindow(window);
    EXPECT_TRUE(v.destroyed);
    EXPECT_EQ(v.windowProcedureAtDestroy, previous);
    EXPECT_EQ(v.paintUpdated, nullptr);
    EXPECT_EQ(v.loadingFinished, nullptr);
    EXPECT_EQ(v.userValues["zyOnPaintUpdate"], nullptr);
    EXPECT_EQ(v.userValues["zyOnLoadingFinish"], nullptr);
    EXPECT_EQ(web::liveWebView(), nullptr);
}
