#include "host/lifecycle.h"

#include <map>
#include <random>

#include "host/carried_files.h"
#include "sim_control.h"
#include "support/run_folder.h"
#include "toolkit/toolkit_state.h"
#include "web_engine/web_engine_state.h"

using namespace trvsim;

namespace {

struct DockBars {
    HWND top, left, bottom, right;
};

DockBars dockBarsOf(SimIde& ide) {
    return {ide.control({0xE81B}), ide.control({0xE81C}), ide.control({0xE81E}), ide.control({0xE81D})};
}

// ShowWindow calls on the dock bars, in order: (bar, command).
std::vector<std::pair<HWND, INT_PTR>> dockBarShows(SimIde& ide) {
    DockBars bars = dockBarsOf(ide);
    std::vector<std::pair<HWND, INT_PTR>> shows;
    for (auto& record : journalRecords())
        if (record.call == "ShowWindow" &&
            (record.window == bars.top || record.window == bars.left || record.window == bars.bottom ||
             record.window == bars.right))
            shows.emplace_back(record.window, record.argument);
    return shows;
}

std::string edit(HWND notepad) {
    char text[1024];
    SendMessageA(GetWindow(notepad, GW_CHILD), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));  // another process's window
    return text;
}

}  // namespace

using LifecycleTest = IdeTest;

// The builders are seen by the layouts they load (the frame's first); what
// follows them by the window calls it makes: the host window made layered and
// put into the frame, the engine started for the web editor and its form put
// into the MDI client.
TEST_F(LifecycleTest, StartRunsTheBuildersInTheirOrderThenPlacesTheHostAndTheWebEditor) {
    const std::map<std::u16string, std::string> builderOfLayout = {
        {u"ViewMainLayout.xml", "frame"},           {u"OutHelpTipView.xml", "output panes"},
        {u"OutDbugTipView.xml", "output panes"},    {u"LibsTreeView.xml", "library tree"},
        {u"ProjectTreeView.xml", "project tree"},   {u"StackFrameView.xml", "call stack"},
        {u"WatchVariableView.xml", "watch list"},   {u"SearchResultView1.xml", "search results"},
        {u"SearchResultView2.xml", "search results"}, {u"CtrlProView.xml", "property pane"},
        {u"DisassemblyView.xml", "disassembly view"}, {u"ControlBoxView.xml", "component box"},
    };
    clearJournal();
    ASSERT_EQ(ide->start(), 1);
    std::vector<std::string> builders;
    for (const WString& path : xc::toolkit().layoutsLoaded) {
        std::u16string file(path.substr(path.find_last_of(u"\\/") + 1));
        auto it = builderOfLayout.find(file);
        if (it != builderOfLayout.end() && (builders.empty() || builders.back() != it->second))
            builders.push_back(it->second);
    }
    EXPECT_EQ(builders, (std::vector<std::string>{"frame", "output panes", "library tree", "project tree",
                                                  "call stack", "watch list", "search results", "property pane",
                                                  "disassembly view", "component box"}));

    HWND main = ide->mainWindow(), frame = FindWindowA("Tarvolin", nullptr);
    HWND form = web::liveWebView() ? web::liveWebView()->window : nullptr;
    ASSERT_NE(form, nullptr);
    std::vector<std::string> steps;
    for (auto& r : journalRecords()) {
        if (r.window == main && r.call == "SetLayeredWindowAttributes") steps.push_back("host layered");
        if (r.window == main && r.call == "SetParent" && HWND(r.argument) == frame) steps.push_back("host in frame");
        if (r.call == "SetWindowsHookExW") steps.push_back("engine started");
        if (r.window == form && r.call == "SetWindowLong GWL_WNDPROC") steps.push_back("view in form");
        if (r.window == form && r.call == "SetParent" && HWND(r.argument) == ide->mdiClient())
            steps.push_back("form in MDI client");
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"host layered", "host in frame", "engine started", "view in form",
                                               "form in MDI client"}));
    EXPECT_EQ(runningThreadCount(), 1);  // the project watcher
}

TEST_F(LifecycleTest, StartHidesTheDockBarsTopLeftBottomRight) {
    clearJournal();
    EXPECT_EQ(ide->start(), 1);
    DockBars bars = dockBarsOf(*ide);
    EXPECT_EQ(dockBarShows(*ide), (std::vector<std::pair<HWND, INT_PTR>>{
                                      {bars.top, SW_HIDE}, {bars.left, SW_HIDE}, {bars.bottom, SW_HIDE},
                                      {bars.right, SW_HIDE}}));
    ASSERT_FALSE(ide->hostCalls().empty());
    EXPECT_EQ(ide->hostCalls()[0].code, 1);  // the courtesy call (1, 0, 0) comes first
    EXPECT_EQ(ide->hostCalls()[0].first, 0);
    EXPECT_EQ(ide->hostCalls()[0].second, 0);
}

TEST_F(LifecycleTest, StartMakesTheHostWindowBorderlessAndLayeredWithBlackKey) {
    HWND main = ide->mainWindow();
    DWORD before = DWORD(GetWindowLongA(main, GWL_STYLE));
    ASSERT_EQ(before & 0x00C40000u, 0x00C40000u);
    ide->start();
    EXPECT_EQ(DWORD(GetWindowLongA(main, GWL_STYLE)), before & ~0x00C40000u);
    EXPECT_TRUE(GetWindowLongA(main, GWL_EXSTYLE) & WS_EX_LAYERED);
    COLORREF key = 1;
    BYTE alpha = 1;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(main, &key, &alpha, &flags));
    EXPECT_EQ(key, 0u);
    EXPECT_EQ(alpha, 0);
    EXPECT_EQ(flags, DWORD(LWA_COLORKEY));
}

TEST_F(LifecycleTest, StartInitialisesTheToolkitWithFontAndDarkTheme) {
    ide->start();
    auto& tk = xc::toolkit();
    ASSERT_TRUE(tk.initialised);
    EXPECT_EQ(tk.initText, u"");
    auto* font = dynamic_cast<xc::Font*>(xc::objectOf(tk.defaultFont));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->name, u"微软雅黑");
    EXPECT_EQ(font->size, 9);
    EXPECT_EQ(font->style, 0);
    ASSERT_EQ(tk.resourceLoads.size(), 1u);
    EXPECT_EQ(tk.resourceLoads[0].path, u"lib\\Tarvolin\\Dark\\resource.res");
    EXPECT_TRUE(tk.resourceLoads[0].loaded);
    ASSERT_EQ(tk.styleLoads.size(), 1u);
    EXPECT_EQ(tk.styleLoads[0].path, u"lib\\Tarvolin\\Dark\\style.css");
    EXPECT_TRUE(tk.styleLoads[0].loaded);
    EXPECT_EQ(tk.colours.count(u"ID_COLOR_WinBg"), 1u);
}

TEST_F(LifecycleTest, CarriedDllsAreWrittenWhenMissingAndNeverRewritten) {
    struct Case {
        const char* name;
        bool present;
    };
    for (Case c : {Case{"absent", false}, Case{"present", true}}) {
        SCOPED_TRACE(c.name);
        ide.reset();
        removeRunFolder(folder);
        folder = makeRunFolder();
        if (c.present) {
            writeHostFile(folder + "/XCGUI.dll", "user's toolkit");
            writeHostFile(folder + "/olly.dll", "user's engine");
        }
        ide = std::make_unique<SimIde>(folder);
        ASSERT_TRUE(ide->loadPlugin());
        EXPECT_EQ(readHostFile(folder + "/XCGUI.dll"), c.present ? "user's toolkit" : "TRVSIM-MODULE XCGUI.dll\n");
        EXPECT_EQ(hostFileExists(folder + "/olly.dll"), c.present);  // written by notification 1, not at load
        ide->start();
        std::string carried(reinterpret_cast<const char*>(carriedOllyDll.bytes), carriedOllyDll.size);
        EXPECT_EQ(readHostFile(folder + "/olly.dll"), c.present ? "user's engine" : carried);
    }
}

TEST_F(LifecycleTest, WithoutAHostMainWindowNothingIsWrittenOrInitialised) {
    ide->setMainWindowAvailable(false);
    clearJournal();
    EXPECT_EQ(ide->start(), 1);
    EXPECT_FALSE(hostFileExists(folder + "/olly.dll"));
    EXPECT_FALSE(xc::toolkit().initialised);
    EXPECT_TRUE(dockBarShows(*ide).empty());
    EXPECT_TRUE(IsWindowVisible(ide->control({0xE81C})));
    EXPECT_FALSE(GetWindowLongA(ide->mainWindow(), GWL_EXSTYLE) & WS_EX_LAYERED);
}

TEST_F(LifecycleTest, PopUpMenuNotificationIsTracedAndOthersAreIgnored) {
    for (const char* title : {"TrvLog.txt - 记事本", "*TrvLog.txt - 记事本"}) {
        SCOPED_TRACE(title);
        HWND notepad = openNotepad(title);
        ide->start();
        EXPECT_EQ(ide->notify(19, 3, 7), 0);
        EXPECT_EQ(ide->notify(18, 1, 2), 0);
        EXPECT_EQ(ide->notify(99, 1, 2), 0);
        EXPECT_EQ(ide->notify(19, -1, 0), 0);
        EXPECT_EQ(edit(notepad), "弹出菜单 : 3,7\r\n弹出菜单 : -1,0\r\n");
        closeNotepad(notepad);
        ide.reset();
        ide = std::make_unique<SimIde>(folder);
    }
}

TEST_F(LifecycleTest, CloseWithoutAFrameLeavesEverythingAsItWas) {
    ide->setMainWindowAvailable(false);  // the shell does not come up
    ide->start();
    ide->setMainWindowAvailable(true);
    int ended = xc::toolkit().exitCount;
    for (INT code : {6, 17}) {
        SCOPED_TRACE(code);
        clearJournal();
        EXPECT_EQ(ide->notify(code, 0, 0), 0);
        EXPECT_TRUE(dockBarShows(*ide).empty());
        EXPECT_EQ(xc::toolkit().exitCount, ended);
        EXPECT_EQ(GetWindowLongA(ide->mainWindow(), GWL_STYLE) & WS_CAPTION, WS_CAPTION);
    }
}

// Starts and closes in a row while the host's title changes at odd moments:
// whatever the project watcher is doing then (reading the title, which waits
// for the UI thread, or handing an update over), the close waits for it and
// serves it, so nothing of the plug-in runs once the close returns and the
// toolkit ends after the last hand-over.
TEST_F(LifecycleTest, StartsAndClosesInARowLeaveNoWatcherBehind) {
    const std::string titles[] = {"易语言 5.9 - C:\\EIDE\\lib\\Tarvolin.fne", "易语言 5.9 - C:\\EIDE\\tools\\link.ini",
                                  "易语言 5.9", ""};
    std::mt19937 random(2024);
    auto anyTitle = [&] { return titles[random() % 4]; };
    for (int run = 0; run < 200; ++run) {
        SCOPED_TRACE(run);
        if (run > 0) {
            ide.reset();
            ide = std::make_unique<SimIde>(folder);
        }
        ide->setTitle(anyTitle());
        int ended = xc::toolkit().exitCount;
        ASSERT_EQ(ide->start(), 1);  // the watcher looks at the title at once
        for (int step = int(random() % 4); step > 0; --step) {
            switch (random() % 3) {
                case 0: ide->setTitle(anyTitle()); break;
                case 1: pumpMessages(DWORD(random() % 3)); break;
                default: Sleep(DWORD(random() % 3)); break;  // the UI thread busy: the watcher's reads wait
            }
        }
        EXPECT_EQ(ide->notify(run % 2 ? 6 : 17, 0, 0), 0);
        EXPECT_EQ(runningThreadCount(), 0);
        EXPECT_EQ(xc::toolkit().exitCount, ended + 1);
    }
}

// The host lets go of the module while the shell is up: the watcher's own
// reference keeps the code it runs loaded, and it drops that reference as it
// ends, so the module then unloads with the host's last one.
TEST_F(LifecycleTest, TheWatcherKeepsTheModuleLoadedWhileItRuns) {
    ASSERT_EQ(ide->start(), 1);
    HMODULE module = GetModuleHandleA("Tarvolin.fne");
    ASSERT_NE(module, nullptr);
    ASSERT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetModuleHandleA("Tarvolin.fne"), module);
    EXPECT_EQ(runningThreadCount(), 1);
    ASSERT_EQ(LoadLibraryA("lib\\Tarvolin.fne"), module);  // the host's reference again, to close as usual
    ide.reset();
    EXPECT_EQ(GetModuleHandleA("Tarvolin.fne"), nullptr);
    ide = std::make_unique<SimIde>(folder);
}

// The plug-in's own copy in this test program, to read its closing flag.
TEST_F(LifecycleTest, CloseSetsTheClosingFlagForGood) {
    onProcessAttach();
    EXPECT_EQ(hostClosing, 0);
    EXPECT_EQ(HostNotifyHandler(6, 0, 0), 0);
    EXPECT_EQ(hostClosing, 1);
    EXPECT_EQ(HostNotifyHandler(17, 0, 0), 0);
    EXPECT_EQ(hostClosing, 1);
    onProcessDetach();
    hostClosing = 0;
}
