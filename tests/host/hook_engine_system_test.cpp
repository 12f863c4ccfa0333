// The hook engine on the system's own functions, the twelve the plug-in
// redirects: a caller of the function's ordinary address reaches the
// replacement with its arguments, the replacement gets the system's real
// answer through the trampoline, and removing the hook puts the function's
// bytes back. Public Win32 only: runs under Wine in tarvolin-tests.exe and in
// the Linux builds on the simulated platform.
#define OEMRESOURCE  // OBM_CLOSE
#include "host/hook_engine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <iterator>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "busy_callers.h"
#include "code_bytes.h"

#if !defined(_WIN32)
#include "sim_control.h"
#endif

namespace {

// A value passed to or given by a system function, as a machine word.
template <class Value>
UINT_PTR word(Value value) {
    if constexpr (std::is_pointer_v<Value>) return reinterpret_cast<UINT_PTR>(value);
    else return UINT_PTR(value);
}

// One call of a hooked function: its arguments, its result and the last error it left.
struct Call {
    std::vector<UINT_PTR> arguments;
    UINT_PTR result;
    DWORD error;
    bool operator==(const Call&) const = default;
};

void PrintTo(const Call& call, std::ostream* out) {
    *out << std::hex << "(";
    for (UINT_PTR argument : call.arguments) *out << " " << argument;
    *out << " ) -> " << call.result << std::dec << ", error " << call.error;
}

// Calls `function` through its ordinary address, as any caller in the
// process does, and notes the call.
template <class Result, class... Parameters, class... Arguments>
Result call(std::vector<Call>& calls, Result(WINAPI* function)(Parameters...), Arguments... arguments) {
    SetLastError(0);
    Result result = function(static_cast<Parameters>(arguments)...);
    DWORD error = GetLastError();
    calls.push_back({{word(static_cast<Parameters>(arguments))...}, word(result), error});
    SetLastError(error);
    return result;
}

// One hook per function of the table, and the calls their replacements got.
ApiHook hooks[12];
struct Reached {
    size_t slot;
    Call call;
};
std::vector<Reached> reached;

std::vector<Call> reachedBy(size_t slot) {
    std::vector<Call> calls;
    for (const Reached& r : reached)
        if (r.slot == slot) calls.push_back(r.call);
    return calls;
}

// The replacement of the function hooked by `hooks[slot]`: notes the call
// and passes it on through the trampoline, keeping the function's last error.
template <size_t slot, class Function>
struct Recording;
template <size_t slot, class Result, class... Parameters>
struct Recording<slot, Result(WINAPI*)(Parameters...)> {
    static Result WINAPI replacement(Parameters... arguments) {
        Result result = hooks[slot].original<Result(WINAPI*)(Parameters...)>()(arguments...);
        DWORD error = GetLastError();
        reached.push_back({slot, {{word(arguments)...}, word(result), error}});
        SetLastError(error);
        return result;
    }
};

struct Replacement {
    size_t slot;
    const void* address;
};

template <size_t slot, class Function>
Replacement recording(Function) {
    static_assert(slot < std::size(hooks));
    static_assert(std::is_same_v<decltype(&Recording<slot, Function>::replacement), Function>);
    return {slot, reinterpret_cast<const void*>(&Recording<slot, Function>::replacement)};
}

// A replacement that a second installation must not put in place.
void neverReached() { ADD_FAILURE() << "the second replacement was installed"; }

const char windowClass[] = "TarvolinSystemHookTest";
const char windowTitle[] = "Hooked system functions";

std::basic_string<WCHAR> wide(const char* ascii) {
    return std::basic_string<WCHAR>(ascii, ascii + std::strlen(ascii));
}

#if defined(_WIN32)
// A memory device context on a white bitmap of 32-bit pixels.
class Canvas {
public:
    explicit Canvas(HWND) : dc_(CreateCompatibleDC(nullptr)) {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&pixels_), nullptr, 0);
        previous_ = SelectObject(dc_, bitmap_);
        clear();
    }
    ~Canvas() {
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    void clear() const {
        GdiFlush();
        std::memset(pixels_, 0xFF, size_t(width * height) * 4);
    }
    // Whether a text was drawn since `clear`: some pixel is no longer white.
    bool drew(const char*, int, int) const {
        GdiFlush();
        for (int i = 0; i < width * height; ++i)
            if ((pixels_[i] & 0xFFFFFF) != 0xFFFFFF) return true;
        return false;
    }

private:
    static constexpr int width = 64, height = 16;
    HDC dc_;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    DWORD* pixels_ = nullptr;
};

// A bitmap of the system's own, and a name it has none of.
struct BitmapSource {
    HINSTANCE instance = nullptr;
    LPCSTR name = MAKEINTRESOURCEA(OBM_CLOSE);
    LPCSTR missing = MAKEINTRESOURCEA(32000);
};
#else
// The simulated platform keeps no pixels: a device context of the window,
// whose drawn texts it records.
class Canvas {
public:
    explicit Canvas(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~Canvas() { ReleaseDC(window_, dc_); }
    HDC dc() const { return dc_; }
    void clear() { drawnBefore_ = trvsim::paintedTexts().size(); }
    bool drew(const char* text, int x, int y) const {
        std::vector<trvsim::PaintedText> drawn = trvsim::paintedTexts();
        if (drawn.size() != drawnBefore_ + 1) return false;
        const trvsim::PaintedText& last = drawn.back();
        return last.window == window_ && last.x == x && last.y == y && last.text == text;
    }

private:
    HWND window_;
    HDC dc_;
    size_t drawnBefore_ = 0;
};

// The simulated platform has no system bitmaps: one of the executable's resources.
struct BitmapSource {
    BitmapSource() { trvsim::addBitmapResource(instance, 7, 16, 16, 24); }
    HINSTANCE instance = GetModuleHandleA(nullptr);
    LPCSTR name = MAKEINTRESOURCEA(7);
    LPCSTR missing = MAKEINTRESOURCEA(8);
};
#endif

// What the calls work on: a real window, a device context, bitmaps.
struct Scene {
    HWND window;
    Canvas& canvas;
    const BitmapSource& bitmaps;
};

}  // namespace

// A function the plug-in redirects, as it hooks it, and calls of it that
// check the function's real answers; they give back the calls made. Outside
// the anonymous namespace: it is the tests' parameter.
struct SystemFunction {
    const char* module;
    const char* name;
    size_t byteCount;
    Replacement replacement;
    std::vector<Call> (*calls)(const Scene&);
};

void PrintTo(const SystemFunction& f, std::ostream* out) { *out << f.name; }

namespace {

std::vector<Call> clientRectCalls(const Scene& scene) {
    std::vector<Call> calls;
    RECT rect{};
    EXPECT_TRUE(call(calls, &GetClientRect, scene.window, &rect));
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 300);
    EXPECT_EQ(rect.bottom, 200);
    EXPECT_FALSE(call(calls, &GetClientRect, nullptr, &rect));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    return calls;
}

std::vector<Call> sendMessageCalls(const Scene& scene) {
    std::vector<Call> calls;
    char text[64] = {};
    EXPECT_EQ(call(calls, &SendMessageA, scene.window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text)),
              LRESULT(std::strlen(windowTitle)));
    EXPECT_STREQ(text, windowTitle);
    return calls;
}

std::vector<Call> loadBitmapCalls(const Scene& scene) {
    std::vector<Call> calls;
    HBITMAP bitmap = call(calls, &LoadBitmapA, scene.bitmaps.instance, scene.bitmaps.name);
    EXPECT_NE(bitmap, nullptr);
    BITMAP record{};
    EXPECT_EQ(GetObjectA(bitmap, sizeof record, &record), int(sizeof record));
    EXPECT_GT(record.bmWidth, 0);
    EXPECT_GT(record.bmHeight, 0);
    DeleteObject(bitmap);
    EXPECT_EQ(call(calls, &LoadBitmapA, scene.bitmaps.instance, scene.bitmaps.missing), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
    return calls;
}

// Sets a colour of the device context and back; each call gives the previous one.
template <COLORREF (*read)(HDC)>
std::vector<Call> colourCalls(COLORREF(WINAPI* set)(HDC, COLORREF), const Scene& scene, COLORREF initial) {
    std::vector<Call> calls;
    const COLORREF dark = RGB(30, 32, 36);
    EXPECT_EQ(call(calls, set, scene.canvas.dc(), dark), initial);
    EXPECT_EQ(read(scene.canvas.dc()), dark);
    EXPECT_EQ(call(calls, set, scene.canvas.dc(), initial), dark);
    return calls;
}

COLORREF backgroundOf(HDC dc) { return GetBkColor(dc); }
COLORREF textColourOf(HDC dc) { return GetTextColor(dc); }

// Makes a window of the test's class and gives its class name and title.
template <class Make>
std::vector<Call> creationCalls(Make make) {
    std::vector<Call> calls;
    HWND made = make(calls);
    EXPECT_TRUE(IsWindow(made));
    char className[64] = {}, title[64] = {};
    GetClassNameA(made, className, sizeof className);
    GetWindowTextA(made, title, sizeof title);
    EXPECT_STREQ(className, windowClass);
    EXPECT_STREQ(title, "Made through the hook");
    RECT rect{};
    GetClientRect(made, &rect);
    EXPECT_EQ(rect.right, 50);
    EXPECT_EQ(rect.bottom, 40);
    DestroyWindow(made);
    return calls;
}

std::vector<Call> createWindowACalls(const Scene&) {
    return creationCalls([](std::vector<Call>& calls) {
        return call(calls, &CreateWindowExA, 0, windowClass, "Made through the hook", WS_POPUP, 5, 6, 50, 40, nullptr,
                    nullptr, nullptr, nullptr);
    });
}

std::vector<Call> createWindowWCalls(const Scene&) {
    return creationCalls([](std::vector<Call>& calls) {
        std::basic_string<WCHAR> className = wide(windowClass), title = wide("Made through the hook");
        return call(calls, &CreateWindowExW, 0, className.c_str(), title.c_str(), WS_POPUP, 5, 6, 50, 40, nullptr,
                    nullptr, nullptr, nullptr);
    });
}

std::vector<Call> sysColorCalls(const Scene&) {
    std::vector<Call> calls;
    EXPECT_EQ(call(calls, &GetSysColor, COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(call(calls, &GetSysColor, COLOR_WINDOWTEXT), RGB(0, 0, 0));
    return calls;
}

std::vector<Call> createProcessCalls(const Scene&) {
    std::vector<Call> calls;
    char program[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof program - 32, program);
    std::strcat(program, "\\no-such-program.exe");
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    EXPECT_FALSE(call(calls, &CreateProcessA, program, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    return calls;
}

// A thread of its own, which debugs nothing: there is no event to wait for. A
// thread that ever debugged keeps its debug object and would time out instead.
struct FreshThreadWait {
    std::vector<Call> calls;
    BOOL result = TRUE;
    DWORD error = 0;
};

DWORD WINAPI waitForDebugEventOnFreshThread(LPVOID parameter) {
    auto* wait = static_cast<FreshThreadWait*>(parameter);
    DEBUG_EVENT event{};
    wait->result = call(wait->calls, &WaitForDebugEvent, &event, 0);
    wait->error = GetLastError();
    return 0;
}

std::vector<Call> waitForDebugEventCalls(const Scene&) {
    FreshThreadWait wait;
    HANDLE thread = CreateThread(nullptr, 0, waitForDebugEventOnFreshThread, &wait, 0, nullptr);
    EXPECT_NE(thread, nullptr);
    if (!thread) return {};
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_FALSE(wait.result);
    EXPECT_EQ(wait.error, DWORD(ERROR_INVALID_HANDLE));
    return wait.calls;
}

std::vector<Call> debugActiveProcessStopCalls(const Scene&) {
    std::vector<Call> calls;
    EXPECT_FALSE(call(calls, &DebugActiveProcessStop, 0x7FFFFFF0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    return calls;
}

std::vector<Call> textOutCalls(const Scene& scene) {
    std::vector<Call> calls;
    scene.canvas.clear();
    EXPECT_TRUE(call(calls, &TextOutA, scene.canvas.dc(), 2, 1, "Hook", 4));
    EXPECT_TRUE(scene.canvas.drew("Hook", 2, 1));
    return calls;
}

// As the plug-in's hook table lists them: module, function, bytes moved.
const SystemFunction systemFunctions[] = {
    {"user32.dll", "GetClientRect", 7, recording<0>(&GetClientRect), clientRectCalls},
    {"user32.dll", "SendMessageA", 5, recording<1>(&SendMessageA), sendMessageCalls},
    {"user32.dll", "LoadBitmapA", 5, recording<2>(&LoadBitmapA), loadBitmapCalls},
    {"gdi32.dll", "SetBkColor", 5, recording<3>(&SetBkColor),
     [](const Scene& scene) { return colourCalls<backgroundOf>(&SetBkColor, scene, RGB(255, 255, 255)); }},
    {"user32.dll", "CreateWindowExA", 5, recording<4>(&CreateWindowExA), createWindowACalls},
    {"user32.dll", "CreateWindowExW", 5, recording<5>(&CreateWindowExW), createWindowWCalls},
    {"gdi32.dll", "SetTextColor", 5, recording<6>(&SetTextColor),
     [](const Scene& scene) { return colourCalls<textColourOf>(&SetTextColor, scene, RGB(0, 0, 0)); }},
    {"user32.dll", "GetSysColor", 5, recording<7>(&GetSysColor), sysColorCalls},
    {"kernel32.dll", "CreateProcessA", 5, recording<8>(&CreateProcessA), createProcessCalls},
    {"kernel32.dll", "WaitForDebugEvent", 5, recording<9>(&WaitForDebugEvent), waitForDebugEventCalls},
    {"kernel32.dll", "DebugActiveProcessStop", 5, recording<10>(&DebugActiveProcessStop), debugActiveProcessStopCalls},
    {"gdi32.dll", "TextOutA", 5, recording<11>(&TextOutA), textOutCalls},
};

// The function's first bytes compared before and after: more than any hook moves here.
constexpr size_t entrySize = 16;

UINT_PTR exportOf(const SystemFunction& f) {
    return reinterpret_cast<UINT_PTR>(GetProcAddress(GetModuleHandleA(f.module), f.name));
}

int install(const SystemFunction& f, const void* replacement) {
    return hooks[f.replacement.slot].hook(f.module, f.name, replacement, f.byteCount, f.byteCount != jumpSize);
}

class SystemFunctionTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        WNDCLASSA cls{};
        cls.lpfnWndProc = DefWindowProcA;
        cls.lpszClassName = windowClass;
        RegisterClassA(&cls);
    }
    void SetUp() override {
        ASSERT_NE(window, nullptr);
        reached.clear();
    }
    void TearDown() override {
        for (ApiHook& hook : hooks) hook.unhook();
        DestroyWindow(window);
    }

    HWND window = CreateWindowExA(0, windowClass, windowTitle, WS_POPUP, 10, 20, 300, 200, nullptr, nullptr, nullptr,
                                  nullptr);
    Canvas canvas{window};
    BitmapSource bitmaps;
    Scene scene{window, canvas, bitmaps};
};

class HookedSystemFunction : public SystemFunctionTest, public testing::WithParamInterface<SystemFunction> {};

}  // namespace

TEST_P(HookedSystemFunction, CallersReachTheReplacementWhichGetsTheRealAnswerAndUnhookPutsTheBytesBack) {
    const SystemFunction& f = GetParam();
    ApiHook& hook = hooks[f.replacement.slot];
    UINT_PTR target = exportOf(f);
    ASSERT_NE(target, 0u);
    const std::vector<BYTE> entry = bytesAt(target, entrySize);
    const DWORD protection = protectionAt(target);

    ASSERT_EQ(install(f, f.replacement.address), 1);
    EXPECT_EQ(hook.target(), target);
    ASSERT_GE(hook.savedBytes().size(), f.byteCount);
    EXPECT_EQ(hook.savedBytes(), std::vector<BYTE>(entry.begin(), entry.begin() + long(hook.savedBytes().size())));
    EXPECT_EQ(bytesAt(target, 1), std::vector<BYTE>{0xE9});
    std::vector<Call> made = f.calls(scene);
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(reachedBy(f.replacement.slot), made);  // the same arguments, and the caller got what the original gave

    hook.unhook();
    EXPECT_FALSE(hook.installed());
    EXPECT_EQ(hook.trampolineAddress(), nullptr);
    EXPECT_EQ(bytesAt(target, entrySize), entry);
    EXPECT_EQ(protectionAt(target), protection);
    reached.clear();
    EXPECT_EQ(f.calls(scene).size(), made.size());
    EXPECT_TRUE(reached.empty());
}

TEST_P(HookedSystemFunction, HookingTwiceKeepsTheFirstAndUnhookingTwiceChangesNothing) {
    const SystemFunction& f = GetParam();
    ApiHook& hook = hooks[f.replacement.slot];
    UINT_PTR target = exportOf(f);
    const std::vector<BYTE> entry = bytesAt(target, entrySize);

    ASSERT_EQ(install(f, f.replacement.address), 1);
    const std::vector<BYTE> installed = bytesAt(target, entrySize);
    void* trampoline = hook.trampolineAddress();
    EXPECT_EQ(install(f, reinterpret_cast<const void*>(&neverReached)), 1);
    EXPECT_EQ(bytesAt(target, entrySize), installed);
    EXPECT_EQ(hook.trampolineAddress(), trampoline);
    EXPECT_EQ(reachedBy(f.replacement.slot), f.calls(scene));

    hook.unhook();
    hook.unhook();
    EXPECT_FALSE(hook.installed());
    EXPECT_EQ(bytesAt(target, entrySize), entry);
    reached.clear();
    f.calls(scene);
    EXPECT_TRUE(reached.empty());

    // Removed, the function can be hooked again.
    ASSERT_EQ(install(f, f.replacement.address), 1);
    EXPECT_EQ(reachedBy(f.replacement.slot), f.calls(scene));
    hook.unhook();
    EXPECT_EQ(bytesAt(target, entrySize), entry);
}

INSTANTIATE_TEST_SUITE_P(PluginHooks, HookedSystemFunction, testing::ValuesIn(systemFunctions),
                         [](const testing::TestParamInfo<SystemFunction>& info) { return std::string(info.param.name); });

// As the plug-in has them: the twelve installed at once, each caller reaching
// its own replacement, whatever the system's functions call of each other.
TEST_F(SystemFunctionTest, TheTwelveHookedTogetherEachPassTheirCallsOn) {
    std::vector<std::vector<BYTE>> entries;
    for (const SystemFunction& f : systemFunctions) {
        entries.push_back(bytesAt(exportOf(f), entrySize));
        ASSERT_EQ(install(f, f.replacement.address), 1) << f.name;
    }
    for (const SystemFunction& f : systemFunctions) {
        SCOPED_TRACE(f.name);
        reached.clear();
        std::vector<Call> made = f.calls(scene);
        EXPECT_EQ(reachedBy(f.replacement.slot), made);
    }
    for (const SystemFunction& f : systemFunctions) hooks[f.replacement.slot].unhook();
    for (size_t i = 0; i < std::size(systemFunctions); ++i)
        EXPECT_EQ(bytesAt(exportOf(systemFunctions[i]), entrySize), entries[i]) << systemFunctions[i].name;
}

namespace {

// The stress test's replacements: they count the call and pass it on
// through what the hook gives its replacements.
std::atomic<long> passedOn{0};

template <size_t slot, class Function>
struct Passing;
template <size_t slot, class Result, class... Parameters>
struct Passing<slot, Result(WINAPI*)(Parameters...)> {
    static Result WINAPI replacement(Parameters... arguments) {
        passedOn.fetch_add(1, std::memory_order_relaxed);
        return hooks[slot].original<Result(WINAPI*)(Parameters...)>()(arguments...);
    }
};

template <size_t slot, class Function>
const void* passing(Function) {
    return reinterpret_cast<const void*>(&Passing<slot, Function>::replacement);
}

const void* const passingReplacements[] = {
    passing<0>(&GetClientRect),   passing<1>(&SendMessageA),         passing<2>(&LoadBitmapA),
    passing<3>(&SetBkColor),      passing<4>(&CreateWindowExA),      passing<5>(&CreateWindowExW),
    passing<6>(&SetTextColor),    passing<7>(&GetSysColor),          passing<8>(&CreateProcessA),
    passing<9>(&WaitForDebugEvent), passing<10>(&DebugActiveProcessStop), passing<11>(&TextOutA),
};
static_assert(std::size(passingReplacements) == std::size(systemFunctions));

}  // namespace

// Four threads call the twelve functions all the time while the twelve are
// installed and removed as the plug-in does, in one batch each way: no call
// goes astray and every answer is the system's own.
TEST_F(SystemFunctionTest, CallersOnOtherThreadsGetTheSystemsAnswersWhileTheHooksComeAndGo) {
    std::vector<HookRequest> requests;
    std::vector<ApiHook*> all;
    std::vector<std::vector<BYTE>> entries;
    for (size_t i = 0; i < std::size(systemFunctions); ++i) {
        const SystemFunction& f = systemFunctions[i];
        requests.push_back({&hooks[f.replacement.slot], f.module, f.name, passingReplacements[f.replacement.slot],
                            f.byteCount, f.byteCount != jumpSize});
        all.push_back(&hooks[f.replacement.slot]);
        entries.push_back(bytesAt(exportOf(f), entrySize));
    }
    trvsim::BusyCallers callers(bitmaps.instance, bitmaps.name);
    ASSERT_TRUE(callers.start(4));

    const int cycles = 2000;
    passedOn = 0;
    int failedBatches = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        for (int result : hookAll(requests)) failedBatches += result != 1;
        unhookAll(all);
#if !defined(_WIN32)
        if (cycle % 100 == 0) trvsim::clearPaintedTexts();
#endif
    }
    trvsim::BusyCallers::Found found = callers.stop();

    EXPECT_EQ(failedBatches, 0);
    EXPECT_GT(passedOn.load(), 0);  // calls did reach the replacements
    EXPECT_GT(found.rounds, 0);
    EXPECT_EQ(found.wrong, 0) << "first: " << found.firstWrong << " of " << found.rounds << " rounds";
    for (size_t i = 0; i < std::size(systemFunctions); ++i) {
        EXPECT_FALSE(hooks[systemFunctions[i].replacement.slot].installed());
        EXPECT_EQ(bytesAt(exportOf(systemFunctions[i]), entrySize), entries[i]) << systemFunctions[i].name;
    }
}
