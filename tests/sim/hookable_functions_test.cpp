// The functions the plug-in redirects: exported by their modules, beginning
// with the entry sequences of real system functions, CreateWindowExW beside
// CreateWindowExA, the system colours.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "sim_control.h"

using namespace trvsim;

namespace {

#if defined(__i386__)
// The Windows hot-patch prologue: mov edi,edi; push ebp; mov ebp,esp.
const std::vector<BYTE> frameEntry = {0x8B, 0xFF, 0x55, 0x8B, 0xEC};
// The same, then push ecx; push ecx.
const std::vector<BYTE> localsEntry = {0x8B, 0xFF, 0x55, 0x8B, 0xEC, 0x51, 0x51};
// Wine's user32 SendMessageA: lea ecx,[esp+4]; and esp,-16.
const std::vector<BYTE> realigningEntry = {0x8D, 0x4C, 0x24, 0x04, 0x83, 0xE4, 0xF0};
#else
// endbr64; push rbp; mov rbp,rsp.
const std::vector<BYTE> frameEntry = {0xF3, 0x0F, 0x1E, 0xFA, 0x55, 0x48, 0x89, 0xE5};
// push rbp; mov rbp,rsp; sub rsp,16.
const std::vector<BYTE> localsEntry = {0x55, 0x48, 0x89, 0xE5, 0x48, 0x83, 0xEC, 0x10};
// push rbp; mov rbp,rsp; and rsp,-16.
const std::vector<BYTE> realigningEntry = {0x55, 0x48, 0x89, 0xE5, 0x48, 0x83, 0xE4, 0xF0};
#endif

}  // namespace

TEST(SimHookable, EachRedirectedFunctionBeginsWithARealEntrySequence) {
    struct Export {
        const char* module;
        const char* function;
        const std::vector<BYTE>& entry;
    };
    const Export exports[] = {
        {"user32.dll", "GetClientRect", localsEntry},
        {"user32.dll", "SendMessageA", realigningEntry},
        {"user32.dll", "LoadBitmapA", frameEntry},
        {"gdi32.dll", "SetBkColor", frameEntry},
        {"user32.dll", "CreateWindowExA", frameEntry},
        {"user32.dll", "CreateWindowExW", frameEntry},
        {"gdi32.dll", "SetTextColor", frameEntry},
        {"user32.dll", "GetSysColor", frameEntry},
        {"kernel32.dll", "CreateProcessA", frameEntry},
        {"kernel32.dll", "WaitForDebugEvent", frameEntry},
        {"kernel32.dll", "DebugActiveProcessStop", frameEntry},
        {"gdi32.dll", "TextOutA", frameEntry},
    };
    for (const Export& e : exports) {
        SCOPED_TRACE(e.function);
        HMODULE module = GetModuleHandleA(e.module);
        ASSERT_NE(module, nullptr);
        auto* code = reinterpret_cast<const BYTE*>(GetProcAddress(module, e.function));
        ASSERT_NE(code, nullptr);
        EXPECT_EQ(std::vector<BYTE>(code, code + e.entry.size()), e.entry);
    }
}

TEST(SimHookable, SystemColoursAreTheWindowsDefaults) {
    struct Colour {
        int index;
        COLORREF colour;
    };
    for (Colour c : {Colour{COLOR_WINDOW, RGB(255, 255, 255)}, Colour{COLOR_WINDOWFRAME, RGB(100, 100, 100)},
                     Colour{COLOR_BTNFACE, RGB(240, 240, 240)}, Colour{COLOR_HIGHLIGHT, RGB(0, 120, 215)},
                     Colour{COLOR_INFOBK, RGB(255, 255, 225)}, Colour{COLOR_MENUBAR, RGB(240, 240, 240)},
                     Colour{25, 0}, Colour{31, 0}, Colour{-1, 0}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(GetSysColor(c.index), c.colour);
    }
}

namespace {

struct WideCreation {
    std::u16string className, name;
    int cx, cy;
} seenCreation;

LRESULT CALLBACK wideProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        seenCreation = {create->lpszClass, create->lpszName, create->cx, create->cy};
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

TEST(SimHookable, CreateWindowExWMakesTheWindowFromWideTexts) {
    WNDCLASSA cls{};
    cls.lpfnWndProc = wideProcedure;
    cls.lpszClassName = "WideTestWindow";
    static const ATOM registered = RegisterClassA(&cls);
    ASSERT_NE(registered, 0);

    HWND window = CreateWindowExW(0, u"WideTestWindow", u"窗口", WS_OVERLAPPED, 5, 6, 70, 80, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    char title[32] = {};
    GetWindowTextA(window, title, sizeof title);
    EXPECT_EQ(std::string(title), "窗口");  // GBK inside the sim
    char className[32] = {};
    GetClassNameA(window, className, sizeof className);
    EXPECT_EQ(std::string(className), "WideTestWindow");
    EXPECT_EQ(seenCreation.className, u"WideTestWindow");  // the window procedure gets the wide record
    EXPECT_EQ(seenCreation.name, u"窗口");
    EXPECT_EQ(seenCreation.cx, 70);
    EXPECT_EQ(seenCreation.cy, 80);
    DestroyWindow(window);

    SetLastError(0);
    EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CANNOT_FIND_WND_CLASS));
}
