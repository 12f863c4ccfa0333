// The simulated Win32 layer where its behaviour is not trivial: thread
// ownership of windows, sends served while pumping, subclassing, timers,
// the z-order, parents and owners of windows and the desktop, the mapped run
// directory, code pages and modules.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <windows.h>
#include <xcgui.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sim_control.h"
#include "support/run_folder.h"

namespace {

std::atomic<DWORD> servedOn{0};

LRESULT CALLBACK recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) {
        servedOn = GetCurrentThreadId();
        return LRESULT(wParam + 1);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND makeWindow(const char* title = "", DWORD style = WS_OVERLAPPED, HWND parent = nullptr, DWORD exStyle = 0) {
    static bool registered = [] {
        WNDCLASSA cls{};
        cls.lpfnWndProc = recordingProcedure;
        cls.lpszClassName = "SimTestWindow";
        return RegisterClassA(&cls) != 0;
    }();
    (void)registered;
    return CreateWindowExA(exStyle, "SimTestWindow", title, style, 0, 0, 100, 100, parent, nullptr, nullptr, nullptr);
}

struct SendFromWorker {
    HWND window;
    LRESULT result = 0;
    HANDLE done;
    static DWORD WINAPI run(LPVOID self) {
        auto* s = static_cast<SendFromWorker*>(self);
        s->result = SendMessageA(s->window, WM_USER, 41, 0);
        return 0;
    }
};

}  // namespace

TEST(SimMessages, ASendFromAnotherThreadIsServedByTheOwnerWhileItPumps) {
    struct Pump {
        const char* name;
        std::function<void()> pump;
    };
    const Pump pumps[] = {
        {"PeekMessageA", [] { MSG m; PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE); }},
        {"MsgWaitForMultipleObjects", [] { MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT); }},
        {"GetMessageA", [] {
             PostMessageA(nullptr, WM_NULL, 0, 0);  // so that GetMessageA returns
             MSG m;
             GetMessageA(&m, nullptr, 0, 0);
         }},
    };
    HWND window = makeWindow();
    for (auto& p : pumps) {
        SCOPED_TRACE(p.name);
        servedOn = 0;
        SendFromWorker send{window, 0, nullptr};
        HANDLE thread = CreateThread(nullptr, 0, &SendFromWorker::run, &send, 0, nullptr);
        // Not pumping: the worker waits.
        EXPECT_EQ(WaitForSingleObject(thread, 50), WAIT_TIMEOUT);
        EXPECT_EQ(servedOn, 0u);
        while (WaitForSingleObject(thread, 0) == WAIT_TIMEOUT) p.pump();
        EXPECT_EQ(servedOn, GetCurrentThreadId());
        EXPECT_EQ(send.result, 42);
        CloseHandle(thread);
    }
    DestroyWindow(window);
}

TEST(SimMessages, OnlyTheOwnerThreadDestroysAWindow) {
    HWND window = makeWindow();
    struct Attempt {
        HWND window;
        BOOL result;
        static DWORD WINAPI run(LPVOID self) {
            auto* a = static_cast<Attempt*>(self);
            a->result = DestroyWindow(a->window);
            return 0;
        }
    } attempt{window, TRUE};
    HANDLE thread = CreateThread(nullptr, 0, &Attempt::run, &attempt, 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
    EXPECT_FALSE(attempt.result);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_FALSE(IsWindow(window));
}

namespace {
WNDPROC previousProcedure = nullptr;
LRESULT CALLBACK subclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) return 10 * CallWindowProcA(previousProcedure, window, message, wParam, lParam);
    return CallWindowProcA(previousProcedure, window, message, wParam, lParam);
}
}  // namespace

TEST(SimWindows, SubclassingChainsToThePreviousProcedure) {
    HWND window = makeWindow();
    previousProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&subclassProcedure)));
    EXPECT_EQ(previousProcedure, &recordingProcedure);
    EXPECT_EQ(SendMessageA(window, WM_USER, 1, 0), 20);
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProcedure));
    EXPECT_EQ(SendMessageA(window, WM_USER, 1, 0), 2);
    DestroyWindow(window);
}

namespace {
std::vector<HWND> painted;
LRESULT CALLBACK paintRecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) painted.push_back(window);
    return DefWindowProcA(window, message, wParam, lParam);
}

// The windows painted while the thread's messages are served.
std::vector<HWND> paintedNow() {
    painted.clear();
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    return painted;
}
}  // namespace

// The message loop paints a shown window once after it appears, is resized,
// moves to another parent or is invalidated, and never one that is hidden or
// inside a hidden parent.
TEST(SimWindows, TheLoopPaintsShownWindowsThatNeedIt) {
    WNDCLASSA cls{};
    cls.lpfnWndProc = paintRecordingProcedure;
    cls.lpszClassName = "SimTestPainted";
    ASSERT_NE(RegisterClassA(&cls), 0);
    auto make = [](DWORD style, HWND parent) {
        return CreateWindowExA(0, "SimTestPainted", "", style, 0, 0, 50, 50, parent, nullptr, nullptr, nullptr);
    };
    HWND shown = make(WS_OVERLAPPED | WS_VISIBLE, nullptr);
    HWND hidden = make(WS_OVERLAPPED, nullptr);
    HWND insideHidden = make(WS_CHILD | WS_VISIBLE, hidden);
    EXPECT_EQ(paintedNow(), std::vector<HWND>{shown});
    EXPECT_EQ(paintedNow(), std::vector<HWND>{});
    MoveWindow(shown, 5, 5, 50, 50, TRUE);  // moved, not resized
    EXPECT_EQ(paintedNow(), std::vector<HWND>{});
    MoveWindow(shown, 5, 5, 60, 50, TRUE);
    EXPECT_EQ(paintedNow(), std::vector<HWND>{shown});
    MoveWindow(shown, 5, 5, 40, 30, TRUE);  // only shrunk: it keeps its picture
    EXPECT_EQ(paintedNow(), std::vector<HWND>{});
    MoveWindow(shown, 5, 5, 30, 40, TRUE);  // taller: the new strip is painted
    EXPECT_EQ(paintedNow(), std::vector<HWND>{shown});
    ShowWindow(hidden, SW_SHOW);
    EXPECT_EQ(paintedNow(), (std::vector<HWND>{hidden, insideHidden}));
    InvalidateRect(insideHidden, nullptr, TRUE);
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_USER, WM_USER, PM_NOREMOVE));  // filtered out
    EXPECT_EQ(paintedNow(), std::vector<HWND>{insideHidden});
    SetParent(insideHidden, shown);  // shown in its new place
    EXPECT_EQ(paintedNow(), std::vector<HWND>{insideHidden});
    ShowWindow(hidden, SW_HIDE);
    SetParent(hidden, shown);
    EXPECT_EQ(paintedNow(), std::vector<HWND>{});
    SetParent(hidden, nullptr);
    for (HWND w : {insideHidden, hidden, shown}) DestroyWindow(w);
    UnregisterClassA("SimTestPainted", nullptr);
}

// A window whose class redraws on a change of width (CS_HREDRAW) or height
// (CS_VREDRAW) is painted whole when that changes, even when it shrinks.
TEST(SimWindows, AClassThatRedrawsOnResizeIsPaintedWhenItShrinks) {
    WNDCLASSA cls{};
    cls.style = CS_HREDRAW;
    cls.lpfnWndProc = paintRecordingProcedure;
    cls.lpszClassName = "SimTestRedrawn";
    ASSERT_NE(RegisterClassA(&cls), 0);
    HWND window = CreateWindowExA(0, "SimTestRedrawn", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                  nullptr, nullptr);
    paintedNow();
    const struct {
        int width, height;
        bool paintedAgain;
    } resizes[] = {{40, 50, true}, {40, 30, false}, {30, 20, true}};
    for (auto r : resizes) {
        SCOPED_TRACE(std::to_string(r.width) + " x " + std::to_string(r.height));
        MoveWindow(window, 0, 0, r.width, r.height, TRUE);
        EXPECT_EQ(paintedNow(), r.paintedAgain ? std::vector<HWND>{window} : std::vector<HWND>{});
    }
    DestroyWindow(window);
    UnregisterClassA("SimTestRedrawn", nullptr);
}

// A class goes only once no window uses it, and then it can be registered
// afresh with other styles.
TEST(SimWindows, AClassIsUnregisteredOnlyWithoutWindows) {
    WNDCLASSA cls{};
    cls.lpfnWndProc = recordingProcedure;
    cls.lpszClassName = "SimTestGoing";
    ASSERT_NE(RegisterClassA(&cls), 0);
    HWND window = CreateWindowExA(0, "simtestgoing", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(UnregisterClassA("SimTestGoing", nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_HAS_WINDOWS));
    DestroyWindow(window);
    EXPECT_TRUE(UnregisterClassA("SimTestGoing", nullptr));
    EXPECT_FALSE(UnregisterClassA("SimTestGoing", nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CLASS_DOES_NOT_EXIST));
    cls.style = CS_DROPSHADOW;
    ASSERT_NE(RegisterClassA(&cls), 0);
    window = CreateWindowExA(0, "SimTestGoing", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetClassLongA(window, GCL_STYLE), LONG(CS_DROPSHADOW));
    DestroyWindow(window);
    UnregisterClassA("SimTestGoing", nullptr);
}

// A process's window classes are its own: another process registers a class
// of the same name with its own procedure, and finds the system's classes.
TEST(SimWindows, EachProcessHasItsOwnClasses) {
    WNDCLASSA cls{};
    cls.lpfnWndProc = recordingProcedure;
    cls.lpszClassName = "SimTestOwn";
    ASSERT_NE(RegisterClassA(&cls), 0);
    HWND ours = CreateWindowExA(0, "SimTestOwn", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    trvsim::runInProcess(GetCurrentProcessId() + 0x400, [&] {
        EXPECT_EQ(CreateWindowExA(0, "SimTestOwn", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
                  nullptr);
        EXPECT_FALSE(UnregisterClassA("SimTestOwn", nullptr));
        WNDCLASSA theirs{};
        theirs.lpfnWndProc = DefWindowProcA;
        theirs.lpszClassName = "SimTestOwn";
        EXPECT_NE(RegisterClassA(&theirs), 0);
        HWND window = CreateWindowExA(0, "SimTestOwn", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(GetWindowLongPtrA(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&DefWindowProcA));
        DestroyWindow(window);
        EXPECT_TRUE(UnregisterClassA("SimTestOwn", nullptr));
        EXPECT_NE(CreateWindowExA(0, "Edit", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
    });
    EXPECT_EQ(GetWindowLongPtrA(ours, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&recordingProcedure));
    DestroyWindow(ours);
    EXPECT_TRUE(UnregisterClassA("SimTestOwn", nullptr));
}

TEST(SimWindows, TreeLookupsAndLayeredAttributes) {
    HWND top = makeWindow("顶层");
    HWND first = CreateWindowExA(0, "Edit", "", WS_CHILD, 0, 0, 1, 1, top, reinterpret_cast<HMENU>(7), nullptr, nullptr);
    HWND second = CreateWindowExA(0, "Edit", "", WS_CHILD, 0, 0, 1, 1, top, reinterpret_cast<HMENU>(7), nullptr, nullptr);
    EXPECT_EQ(GetWindow(top, GW_CHILD), first);  // the first made is on top
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetDlgItem(top, 7), first);
    EXPECT_EQ(GetDlgItem(top, 8), nullptr);
    EXPECT_EQ(FindWindowA("simtestwindow", "顶层"), top);
    EXPECT_EQ(FindWindowA("SimTestWindow", "其他"), nullptr);
    EXPECT_EQ(FindWindowExA(top, nullptr, "Edit", ""), first);

    EXPECT_FALSE(SetLayeredWindowAttributes(top, 0, 0, LWA_COLORKEY));  // not a layered window yet
    SetWindowLongA(top, GWL_EXSTYLE, WS_EX_LAYERED);
    EXPECT_TRUE(SetLayeredWindowAttributes(top, RGB(1, 2, 3), 9, LWA_COLORKEY));
    COLORREF key;
    BYTE alpha;
    DWORD flags;
    ASSERT_TRUE(GetLayeredWindowAttributes(top, &key, &alpha, &flags));
    EXPECT_EQ(key, RGB(1, 2, 3));

    HWND other = makeWindow();
    EXPECT_EQ(SetParent(first, other), top);
    EXPECT_EQ(GetAncestor(first, GA_PARENT), other);
    EXPECT_EQ(GetDlgItem(top, 7), second);
    EXPECT_EQ(SetParent(other, first), nullptr);  // a window cannot go inside its own child
    DestroyWindow(top);
    DestroyWindow(other);
    EXPECT_FALSE(IsWindow(first));
}

std::string titleOf(HWND window) {
    char title[32] = "";
    GetWindowTextA(window, title, sizeof title);
    return title;
}

// Every window below `parent` as EnumChildWindows gives them.
std::vector<HWND> enumeratedBelow(HWND parent) {
    struct Found {
        static BOOL CALLBACK add(HWND window, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        }
    };
    std::vector<HWND> found;
    EnumChildWindows(parent, &Found::add, reinterpret_cast<LPARAM>(&found));
    return found;
}

// The titles of the children of `parent` (only those in `among`, when given)
// from the top of the z-order down. Every way of walking them must agree:
// GetWindow's relations, FindWindowExA and EnumChildWindows' first level.
std::string zOrder(HWND parent, const std::set<HWND>& among = {}) {
    std::vector<HWND> walked, found, enumerated;
    HWND first = GetWindow(parent, GW_CHILD), previous = nullptr;
    for (HWND child = first; child; previous = child, child = GetWindow(child, GW_HWNDNEXT)) {
        EXPECT_EQ(GetWindow(child, GW_HWNDPREV), previous);
        EXPECT_EQ(GetWindow(child, GW_HWNDFIRST), first);
        walked.push_back(child);
    }
    for (HWND child : walked) EXPECT_EQ(GetWindow(child, GW_HWNDLAST), walked.back());
    for (HWND child = nullptr; (child = FindWindowExA(parent, child, nullptr, nullptr));) found.push_back(child);
    EXPECT_EQ(found, walked);
    for (HWND window : enumeratedBelow(parent))
        if (GetAncestor(window, GA_PARENT) == parent) enumerated.push_back(window);
    EXPECT_EQ(enumerated, walked);
    std::string order;
    for (HWND child : walked)
        if (among.empty() || among.count(child)) order += (order.empty() ? "" : " ") + titleOf(child);
    return order;
}

TEST(SimZOrder, ChildrenStackInCreationOrderAndSetWindowPosMovesThem) {
    struct Case {
        const char* name;
        char window;
        const char* after;  // "top", "bottom", a sibling's name, or "other": another parent's child
        UINT flags;
        const char* order;
    };
    const Case cases[] = {
        {"to the top", 'c', "top", 0, "c a b d"},
        {"to the bottom", 'a', "bottom", 0, "b c d a"},
        {"below a sibling further down", 'a', "c", 0, "b c a d"},
        {"below a sibling further up", 'd', "a", 0, "a d b c"},
        {"below itself", 'b', "b", 0, "a b c d"},
        {"below the sibling it is below", 'c', "b", 0, "a b c d"},
        {"with SWP_NOZORDER", 'd', "top", SWP_NOZORDER, "a b c d"},
        {"below a child of another parent", 'b', "other", 0, "a b c d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND parent = makeWindow(), elsewhere = makeWindow();
        std::map<std::string, HWND> named{
            {"top", HWND_TOP}, {"bottom", HWND_BOTTOM}, {"other", makeWindow("other", WS_CHILD, elsewhere)}};
        for (const char* name : {"a", "b", "c", "d"}) named[name] = makeWindow(name, WS_CHILD, parent);
        ASSERT_EQ(zOrder(parent), "a b c d");
        HWND window = named[std::string(1, c.window)];
        EXPECT_TRUE(SetWindowPos(window, named.at(c.after), 5, 6, 7, 8, c.flags));
        EXPECT_EQ(zOrder(parent), c.order);
        RECT place;
        GetWindowRect(window, &place);
        EXPECT_EQ(place.right - place.left, std::string(c.after) == "other" ? 100 : 7)
            << "a sibling of another parent stops the whole call";
        DestroyWindow(parent);
        DestroyWindow(elsewhere);
    }
}

TEST(SimZOrder, TopmostWindowsStayAboveTheOtherTopLevelWindows) {
    HWND n1 = makeWindow("n1"), n2 = makeWindow("n2"), t = makeWindow("t", WS_OVERLAPPED, nullptr, WS_EX_TOPMOST);
    const std::set<HWND> mine{n1, n2, t};
    auto topmost = [&] {
        std::string names;
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            if (mine.count(w) && (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOPMOST))
                names += (names.empty() ? "" : " ") + titleOf(w);
        return names;
    };
    EXPECT_EQ(zOrder(GetDesktopWindow(), mine), "t n2 n1") << "a new window goes on top, below the topmost ones";
    struct Step {
        const char* name;
        HWND window;
        HWND after;
        const char* order;
        const char* topmost;
    };
    const Step steps[] = {
        {"HWND_TOP stays below the topmost windows", n1, HWND_TOP, "t n1 n2", "t"},
        {"HWND_TOPMOST", n2, HWND_TOPMOST, "n2 t n1", "n2 t"},
        {"between two topmost windows", n1, n2, "n2 n1 t", "n2 n1 t"},
        {"HWND_NOTOPMOST", n2, HWND_NOTOPMOST, "n1 t n2", "n1 t"},
        {"HWND_NOTOPMOST on a window that is not topmost", n2, HWND_NOTOPMOST, "n1 t n2", "n1 t"},
        {"below a window that is not topmost", n1, n2, "t n2 n1", "t"},
        {"HWND_BOTTOM", t, HWND_BOTTOM, "n2 n1 t", ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(SetWindowPos(s.window, s.after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
        EXPECT_EQ(zOrder(GetDesktopWindow(), mine), s.order);
        EXPECT_EQ(topmost(), s.topmost);
    }
    SetWindowLongA(n2, GWL_EXSTYLE, WS_EX_TOPMOST);
    EXPECT_EQ(topmost(), "") << "only the z-order makes a window topmost";
    for (HWND w : mine) DestroyWindow(w);
}

// GetWindowTextA asks windows of its own process (WM_GETTEXT); of another
// process it gives the title the system keeps, so an edit's text is asked
// with a message.
TEST(SimWindows, TheTextOfAnotherProcesssWindowIsItsTitle) {
    HWND notepad = trvsim::openNotepad("a.txt - 记事本");
    HWND edit = GetWindow(notepad, GW_CHILD);
    SendMessageA(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("written"));
    char text[64] = "?";
    EXPECT_EQ(GetWindowTextA(notepad, text, sizeof text), 14);  // GBK: two bytes a character
    EXPECT_STREQ(text, "a.txt - 记事本");
    EXPECT_EQ(GetWindowTextA(edit, text, sizeof text), 0);  // its title, as created, not its text
    EXPECT_STREQ(text, "");
    EXPECT_EQ(SendMessageA(edit, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text)), 7);
    EXPECT_STREQ(text, "written");
    EXPECT_EQ(GetWindowTextA(notepad, text, 4), 3);  // cut to the buffer
    EXPECT_STREQ(text, "a.t");
    trvsim::closeNotepad(notepad);

    HWND own = makeWindow("mine");
    EXPECT_EQ(GetWindowTextA(own, text, sizeof text), 4);
    EXPECT_STREQ(text, "mine");
    DestroyWindow(own);
}

TEST(SimWindows, ParentsOwnersAndTheDesktop) {
    HWND desktop = GetDesktopWindow();
    ASSERT_TRUE(IsWindow(desktop));
    char name[16];
    GetClassNameA(desktop, name, sizeof name);
    EXPECT_STREQ(name, "#32769");
    RECT screen;
    GetWindowRect(desktop, &screen);
    EXPECT_EQ(screen.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(GetAncestor(desktop, GA_PARENT), nullptr);
    EXPECT_EQ(GetWindow(desktop, GW_HWNDNEXT), nullptr);
    EXPECT_FALSE(DestroyWindow(desktop));

    HWND main = makeWindow("main");
    HWND child = makeWindow("child", WS_CHILD, main);
    struct Case {
        const char* name;
        DWORD style;
        HWND given;  // the parent passed to CreateWindowExA
        HWND parent, getParent, owner, parentLong;
    };
    const Case cases[] = {
        {"child", WS_CHILD, main, main, main, nullptr, main},
        {"child of the desktop", WS_CHILD, desktop, desktop, desktop, nullptr, nullptr},
        {"top-level window", WS_OVERLAPPED, nullptr, desktop, nullptr, nullptr, nullptr},
        {"owned top-level window", WS_OVERLAPPED, main, desktop, nullptr, main, main},
        {"popup given the desktop", WS_POPUP, desktop, desktop, nullptr, nullptr, nullptr},
        {"popup", WS_POPUP, main, desktop, main, main, main},
        {"popup given a child window: owned by its top-level window", WS_POPUP, child, desktop, main, main, main},
        {"child and popup styles: a popup", WS_CHILD | WS_POPUP, main, desktop, main, main, main},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND made = makeWindow("made", c.style, c.given);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(GetAncestor(made, GA_PARENT), c.parent);
        EXPECT_EQ(GetParent(made), c.getParent);
        EXPECT_EQ(GetWindow(made, GW_OWNER), c.owner);
        EXPECT_EQ(reinterpret_cast<HWND>(GetWindowLongPtrA(made, GWLP_HWNDPARENT)), c.parentLong);
        EXPECT_FALSE(IsChild(desktop, made));
        DestroyWindow(made);
    }
    SetLastError(0);
    EXPECT_EQ(makeWindow("orphan", WS_CHILD, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_TLW_WITH_WSCHILD));

    // IsChild follows WS_CHILD windows only; GA_ROOT follows every parent.
    HWND grandchild = makeWindow("grandchild", WS_CHILD, child);
    HWND popup = makeWindow("popup", WS_POPUP);
    EXPECT_EQ(SetParent(popup, main), desktop);
    EXPECT_EQ(GetWindow(main, GW_CHILD), popup) << "SetParent puts the window on top";
    EXPECT_TRUE(IsChild(main, grandchild));
    EXPECT_FALSE(IsChild(main, popup));
    EXPECT_EQ(GetAncestor(grandchild, GA_ROOT), main);
    EXPECT_EQ(GetAncestor(popup, GA_ROOT), main);

    EXPECT_EQ(enumeratedBelow(main), (std::vector<HWND>{popup, child, grandchild})) << "each child, then its own children";

    EXPECT_EQ(SetParent(child, nullptr), main);
    EXPECT_EQ(GetAncestor(child, GA_PARENT), desktop);
    EXPECT_EQ(GetParent(child), desktop) << "a WS_CHILD window of the desktop";
    EXPECT_EQ(FindWindowExA(nullptr, nullptr, "SimTestWindow", "child"), child);
    EXPECT_EQ(FindWindowExA(desktop, nullptr, "SimTestWindow", "child"), child);
    DestroyWindow(child);
    DestroyWindow(main);
    EXPECT_FALSE(IsWindow(grandchild));
    EXPECT_FALSE(IsWindow(popup));
}

// The system adds styles of its own: top-level windows clip their siblings,
// overlapped ones have a caption, and WS_EX_WINDOWEDGE follows the frame
// styles whenever either style changes.
TEST(SimWindows, TheSystemKeepsClipSiblingsAndTheWindowEdge) {
    struct Case {
        DWORD style, exStyle;
        DWORD wantStyle, wantExStyle;
    };
    HWND parent = makeWindow();
    const Case cases[] = {
        {WS_OVERLAPPED, 0, WS_CLIPSIBLINGS | WS_CAPTION, WS_EX_WINDOWEDGE},
        {WS_OVERLAPPEDWINDOW, 0, WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS, WS_EX_WINDOWEDGE},
        {WS_POPUP, 0, WS_POPUP | WS_CLIPSIBLINGS, 0},
        {WS_POPUP | WS_THICKFRAME, WS_EX_STATICEDGE, WS_POPUP | WS_THICKFRAME | WS_CLIPSIBLINGS, WS_EX_STATICEDGE},
        {WS_POPUP, WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE, WS_POPUP | WS_CLIPSIBLINGS,
         WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE},
        {WS_CHILD, WS_EX_WINDOWEDGE, WS_CHILD, 0},
        {WS_CHILD | WS_DLGFRAME, 0, WS_CHILD | WS_DLGFRAME, WS_EX_WINDOWEDGE},
    };
    for (const Case& c : cases) {
        HWND window = makeWindow("", c.style, (c.style & WS_CHILD) ? parent : nullptr, c.exStyle);
        SCOPED_TRACE(c.style);
        EXPECT_EQ(DWORD(GetWindowLongA(window, GWL_STYLE)), c.wantStyle);
        EXPECT_EQ(DWORD(GetWindowLongA(window, GWL_EXSTYLE)), c.wantExStyle);
        DestroyWindow(window);
    }

    HWND top = makeWindow("", WS_OVERLAPPEDWINDOW);
    SetWindowLongA(top, GWL_STYLE, WS_POPUP);  // no frame left: no edge; still clipping its siblings
    EXPECT_EQ(DWORD(GetWindowLongA(top, GWL_STYLE)), DWORD(WS_POPUP | WS_CLIPSIBLINGS));
    EXPECT_EQ(DWORD(GetWindowLongA(top, GWL_EXSTYLE)), 0u);
    SetWindowLongA(top, GWL_EXSTYLE, WS_EX_LAYERED | WS_EX_WINDOWEDGE);
    EXPECT_EQ(DWORD(GetWindowLongA(top, GWL_EXSTYLE)), DWORD(WS_EX_LAYERED));
    SetWindowLongA(top, GWL_STYLE, WS_OVERLAPPEDWINDOW);
    EXPECT_EQ(DWORD(GetWindowLongA(top, GWL_EXSTYLE)), DWORD(WS_EX_LAYERED | WS_EX_WINDOWEDGE));
    DestroyWindow(top);
    DestroyWindow(parent);
}

TEST(SimWindows, UnsimulatedControlMessagesStopTheProcess) {
    HWND label = CreateWindowExA(0, "Static", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    EXPECT_DEATH(SendMessageA(label, 0x0170, 0, 0), "Static control does not simulate message 0x170");  // STM_SETICON
    DestroyWindow(label);
}

TEST(SimKernel, AWaitableTimerWakesAPumpingWait) {
    HANDLE timer = CreateWaitableTimerA(nullptr, FALSE, nullptr);
    LARGE_INTEGER due;
    due.QuadPart = -50 * 10000LL;  // 50 ms
    ASSERT_TRUE(SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE));
    DWORD started = GetTickCount();
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &timer, FALSE, 5000, QS_ALLINPUT), WAIT_OBJECT_0);
    EXPECT_GE(GetTickCount() - started, 45u);
    // A synchronisation timer resets once a wait has taken its signal.
    EXPECT_EQ(WaitForSingleObject(timer, 0), WAIT_TIMEOUT);
    ASSERT_TRUE(SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE));
    PostMessageA(nullptr, WM_USER, 0, 0);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &timer, FALSE, 5000, QS_ALLINPUT), WAIT_OBJECT_0 + 1);  // input first
    CloseHandle(timer);
}

TEST(SimKernel, ACriticalSectionIsHeldByOneThreadAndEnteredAgainByIt) {
    struct Worker {
        CRITICAL_SECTION section;
        std::atomic<bool> inside{false};
        static DWORD WINAPI run(LPVOID self) {
            auto* w = static_cast<Worker*>(self);
            EnterCriticalSection(&w->section);
            w->inside = true;
            LeaveCriticalSection(&w->section);
            return 0;
        }
    } worker;
    InitializeCriticalSection(&worker.section);
    EnterCriticalSection(&worker.section);
    EnterCriticalSection(&worker.section);  // its owner enters again
    HANDLE thread = CreateThread(nullptr, 0, &Worker::run, &worker, 0, nullptr);
    LeaveCriticalSection(&worker.section);
    EXPECT_EQ(WaitForSingleObject(thread, 50), WAIT_TIMEOUT);  // still held once
    EXPECT_FALSE(worker.inside);
    LeaveCriticalSection(&worker.section);
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    EXPECT_TRUE(worker.inside);
    CloseHandle(thread);
    EXPECT_DEATH(LeaveCriticalSection(&worker.section), "leaving a critical section that another thread owns, or none");
    DeleteCriticalSection(&worker.section);
}

TEST(SimCodePages, GbkAndUtf8ToUtf16AndBack) {
    WCHAR wide[16];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "微软雅黑", -1, wide, 16), 5);
    EXPECT_EQ(std::u16string(wide), u"微软雅黑");
    char narrow[16];
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, 16, nullptr, nullptr), 9);
    EXPECT_STREQ(narrow, "微软雅黑");
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xE4\xB8\xAD", 3, nullptr, 0), 1);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "微软雅黑", -1, wide, 2), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xFF", 1, wide, 16), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_UNICODE_TRANSLATION));
    EXPECT_EQ(trvsim::gbkToUtf8("记事本"), "\xE8\xAE\xB0\xE4\xBA\x8B\xE6\x9C\xAC");
}

using SimFiles = IdeTest;

TEST_F(SimFiles, PathsResolveInsideTheRunDirectoryOnly) {
    writeHostFile(folder + "/Readme.TXT", "x");
    EXPECT_NE(GetFileAttributesA("readme.txt"), INVALID_FILE_ATTRIBUTES);  // against the current directory
    EXPECT_NE(GetFileAttributesA("C:\\eide\\lib\\..\\README.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA("C:\\Windows\\win.ini"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA("D:\\EIDE\\Readme.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA("lib"), DWORD(FILE_ATTRIBUTE_DIRECTORY));

    HANDLE file = CreateFileA("示例.e", GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written;
    WriteFile(file, "abc", 3, &written, nullptr);
    CloseHandle(file);
    EXPECT_EQ(readHostFile(folder + "/" + trvsim::gbkToUtf8("示例.e")), "abc");
    EXPECT_EQ(CreateFileA("示例.e", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);

    char path[MAX_PATH];
    EXPECT_EQ(GetModuleFileNameA(nullptr, path, MAX_PATH), 13u);
    EXPECT_STREQ(path, "C:\\EIDE\\e.exe");
}

// Made in an order of their own, the entries come back as NTFS lists them:
// by their upper-cased names, "." and ".." first.
TEST_F(SimFiles, AFolderIsListedInTheOrderOfItsUpperCasedNames) {
    std::filesystem::create_directories(folder + "/listed");
    for (const char* name : {"vc6", "VC2017", "_old", ".svn", "b.txt", "A.txt", "\xE4\xB8\xAD"})  // 中
        writeHostFile(folder + "/listed/" + name, "x");
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA("C:\\EIDE\\listed\\*", &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    std::vector<std::string> names;
    do names.push_back(trvsim::gbkToUtf8(found.cFileName));
    while (FindNextFileA(find, &found));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
    FindClose(find);
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", ".svn", "A.txt", "b.txt", "VC2017", "vc6", "_old",
                                               "\xE4\xB8\xAD"}));
}

TEST_F(SimFiles, AttributeDataGivesSizeAndTimesAsWindowsCountsThem) {
    writeHostFile(folder + "/data.bin", std::string(5, 'x'));
    const timespec times[2] = {{1600000000, 0}, {1700000000, 123456789}};  // last access, last write
    ASSERT_EQ(utimensat(AT_FDCWD, (folder + "/data.bin").c_str(), times, 0), 0);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExA("C:\\EIDE\\DATA.bin", GetFileExInfoStandard, &data));
    EXPECT_EQ(data.dwFileAttributes, DWORD(FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    // 100-nanosecond intervals since 1601: 11,644,473,600 seconds before 1970.
    const uint64_t written = (1700000000ull + 11644473600ull) * 10000000ull + 1234567;
    EXPECT_EQ(data.ftLastWriteTime.dwLowDateTime, DWORD(written));
    EXPECT_EQ(data.ftLastWriteTime.dwHighDateTime, DWORD(written >> 32));
    const uint64_t accessed = (1600000000ull + 11644473600ull) * 10000000ull;
    EXPECT_EQ(data.ftLastAccessTime.dwLowDateTime, DWORD(accessed));

    ASSERT_TRUE(GetFileAttributesExA("lib", GetFileExInfoStandard, &data));
    EXPECT_EQ(data.dwFileAttributes, DWORD(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(data.nFileSizeLow, 0u);
    EXPECT_FALSE(GetFileAttributesExA("C:\\EIDE\\missing.bin", GetFileExInfoStandard, &data));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(GetFileAttributesExA("C:\\EIDE\\DATA.bin", GetFileExMaxInfoLevel, &data));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST_F(SimFiles, ModulesExportOnlyTheirOwnFunctions) {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    ASSERT_NE(user32, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(user32, "SendMessageA")), reinterpret_cast<void*>(&SendMessageA));
    EXPECT_EQ(GetProcAddress(user32, "CreateFileA"), nullptr);
    EXPECT_EQ(GetModuleHandleA("XCGUI.dll"), nullptr);

    EXPECT_EQ(LoadLibraryA("XCGUI.dll"), nullptr);  // no file yet
    writeHostFile(folder + "/XCGUI.dll", "not a module");
    EXPECT_EQ(LoadLibraryA("XCGUI.dll"), nullptr);
    writeHostFile(folder + "/XCGUI.dll", "TRVSIM-MODULE XCGUI.dll\n");
    HMODULE toolkit = LoadLibraryA("xcgui.dll");
    ASSERT_NE(toolkit, nullptr);
    EXPECT_EQ(GetModuleHandleA("XCGUI"), toolkit);
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(toolkit, "XC_IsHWINDOW")), reinterpret_cast<void*>(&XC_IsHWINDOW));
    EXPECT_EQ(GetProcAddress(toolkit, "SendMessageA"), nullptr);
    EXPECT_TRUE(FreeLibrary(toolkit));
    EXPECT_EQ(GetModuleHandleA("XCGUI.dll"), nullptr);
}

// A thread that holds a reference to a module drops it as it ends, never
// coming back to its caller (whose code could be gone with the module).
TEST_F(SimFiles, AThreadEndsDroppingItsReferenceToAModule) {
    writeHostFile(folder + "/XCGUI.dll", "TRVSIM-MODULE XCGUI.dll\n");
    HMODULE toolkit = LoadLibraryA("XCGUI.dll");
    ASSERT_NE(toolkit, nullptr);
    struct Holder {
        std::atomic<bool> returned{false};
        static DWORD WINAPI run(LPVOID self) {
            HMODULE held;
            if (GetModuleHandleExA(0, "xcgui", &held)) FreeLibraryAndExitThread(held, 7);
            static_cast<Holder*>(self)->returned = true;
            return 1;
        }
    } holder;
    HANDLE thread = CreateThread(nullptr, 0, &Holder::run, &holder, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &exitCode));
    EXPECT_EQ(exitCode, 7u);
    EXPECT_FALSE(holder.returned);
    CloseHandle(thread);
    EXPECT_EQ(GetModuleHandleA("XCGUI.dll"), toolkit);  // the reference taken here is left
    EXPECT_TRUE(FreeLibrary(toolkit));
    EXPECT_EQ(GetModuleHandleA("XCGUI.dll"), nullptr);
    EXPECT_DEATH(FreeLibraryAndExitThread(nullptr, 0), "ending a thread that CreateThread did not make");
}

TEST_F(SimFiles, AnAddressTellsItsModule) {
    ASSERT_TRUE(ide->loadPlugin());
    HMODULE plugin = GetModuleHandleA("Tarvolin.fne");
    auto entry = reinterpret_cast<LPCSTR>(GetProcAddress(plugin, "GetNewInf"));
    HMODULE found = nullptr;
    EXPECT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, entry, &found));
    EXPECT_EQ(found, plugin);
    EXPECT_TRUE(FreeLibrary(found));  // the reference it took
    EXPECT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                   reinterpret_cast<LPCSTR>(&makeWindow), &found));
    EXPECT_EQ(found, GetModuleHandleA(nullptr));  // this program
    int local = 0;
    EXPECT_FALSE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&local), &found));
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
}
