#include "busy_callers.h"

namespace trvsim {

namespace {

const char callerClass[] = "TarvolinBusyCaller";
const char madeTitle[] = "Made by a busy caller";

void registerCallerClass() {
    static const bool registered = [] {
        WNDCLASSA cls{};
        cls.lpfnWndProc = DefWindowProcA;
        cls.hInstance = GetModuleHandleA(nullptr);
        cls.lpszClassName = callerClass;
        return RegisterClassA(&cls) != 0;
    }();
    (void)registered;
}

std::basic_string<WCHAR> wide(const char* ascii) {
    return std::basic_string<WCHAR>(ascii, ascii + std::char_traits<char>::length(ascii));
}

}  // namespace

BusyCallers::BusyCallers(HINSTANCE bitmapInstance, LPCSTR bitmapName)
    : bitmapInstance_(bitmapInstance), bitmapName_(bitmapName) {}

BusyCallers::~BusyCallers() { stop(); }

bool BusyCallers::start(int count) {
    if (!threads_.empty() || count <= 0) return false;
    registerCallerClass();
    stop_ = false;
    callers_.assign(size_t(count), Caller{this, {}});
    for (Caller& caller : callers_) {
        HANDLE thread = CreateThread(nullptr, 0, &BusyCallers::run, &caller, 0, nullptr);
        if (!thread) {
            stop();
            return false;
        }
        threads_.push_back(thread);
    }
    return true;
}

BusyCallers::Found BusyCallers::stop() {
    stop_ = true;
    for (HANDLE thread : threads_) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    threads_.clear();
    Found all;
    for (const Caller& caller : callers_) {
        all.rounds += caller.found.rounds;
        all.wrong += caller.found.wrong;
        if (all.firstWrong.empty()) all.firstWrong = caller.found.firstWrong;
    }
    callers_.clear();
    return all;
}

bool BusyCallers::drewOn(HWND window) const {
    std::lock_guard<std::mutex> held(lock_);
    return drawnOn_.count(window) != 0;
}

void BusyCallers::Caller::check(bool right, const char* what) {
    if (right) return;
    if (found.wrong++ == 0) found.firstWrong = what;
}

void BusyCallers::Caller::round(HWND window, HDC dc, const std::string& title) {
    char text[64] = {};
    check(SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text)) == LRESULT(title.size()) &&
              text == title,
          "SendMessageA");
    RECT rect{};
    check(GetClientRect(window, &rect) && rect.right == 300 && rect.bottom == 200, "GetClientRect");
    // A function this short is mostly run at its entry: a burst of its calls
    // keeps a thread within the bytes being replaced often.
    for (int i = 0; i < 5000; ++i) check(GetSysColor(COLOR_WINDOW) == RGB(255, 255, 255), "GetSysColor");
    check(SetBkColor(dc, RGB(30, 32, 36)) == RGB(255, 255, 255) && SetBkColor(dc, RGB(255, 255, 255)) == RGB(30, 32, 36),
          "SetBkColor");
    check(SetTextColor(dc, RGB(200, 200, 200)) == RGB(0, 0, 0) && SetTextColor(dc, RGB(0, 0, 0)) == RGB(200, 200, 200),
          "SetTextColor");
    check(TextOutA(dc, 2, 1, "Hook", 4), "TextOutA");
    HBITMAP bitmap = LoadBitmapA(callers->bitmapInstance_, callers->bitmapName_);
    check(bitmap != nullptr, "LoadBitmapA");
    DeleteObject(bitmap);
    const int madeLength = int(sizeof madeTitle) - 1;
    HWND narrow = CreateWindowExA(0, callerClass, madeTitle, WS_POPUP, 5, 6, 50, 40, nullptr, nullptr, nullptr, nullptr);
    check(narrow && GetWindowTextLengthA(narrow) == madeLength, "CreateWindowExA");
    DestroyWindow(narrow);
    std::basic_string<WCHAR> className = wide(callerClass), wideTitle = wide(madeTitle);
    HWND wideWindow = CreateWindowExW(0, className.c_str(), wideTitle.c_str(), WS_POPUP, 5, 6, 50, 40, nullptr, nullptr,
                                      nullptr, nullptr);
    check(wideWindow && GetWindowTextLengthA(wideWindow) == madeLength, "CreateWindowExW");
    DestroyWindow(wideWindow);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    check(!CreateProcessA("C:\\no-such-folder\\no-such-program.exe", nullptr, nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &process),
          "CreateProcessA");
    DEBUG_EVENT event{};
    SetLastError(0);
    check(!WaitForDebugEvent(&event, 0) && GetLastError() == ERROR_INVALID_HANDLE, "WaitForDebugEvent");
    SetLastError(0);
    check(!DebugActiveProcessStop(0x7FFFFFF0) && GetLastError() == ERROR_INVALID_PARAMETER, "DebugActiveProcessStop");
}

DWORD WINAPI BusyCallers::run(LPVOID self) {
    auto* caller = static_cast<Caller*>(self);
    BusyCallers& callers = *caller->callers;
    const std::string title = "Caller " + std::to_string(GetCurrentThreadId());
    HWND window = CreateWindowExA(0, callerClass, title.c_str(), WS_POPUP, 10, 20, 300, 200, nullptr, nullptr, nullptr,
                                  nullptr);
    {
        std::lock_guard<std::mutex> held(callers.lock_);
        callers.drawnOn_.insert(window);
    }
    HDC dc = GetDC(window);
    while (!callers.stop_.load()) {
        caller->round(window, dc, title);
        ++caller->found.rounds;
    }
    ReleaseDC(window, dc);
    DestroyWindow(window);
    return 0;
}

}  // namespace trvsim
