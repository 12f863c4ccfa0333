// System metrics of a screen at 96 dpi (1920 × 1080 unless a test sets
// another size), and the window class data shared by every window of a class.
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "sim_state.h"

using namespace trvsim;

namespace trvsim {

namespace {

std::atomic<int> screenWidth{1920}, screenHeight{1080};

}  // namespace

SIMAPI void setScreenSize(int width, int height) {
    screenWidth = width;
    screenHeight = height;
}

}  // namespace trvsim

SIMAPI int WINAPI GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN: return screenWidth;
        case SM_CYSCREEN: return screenHeight;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL: return 17;
        case SM_CYCAPTION: return 23;
    }
    std::fprintf(stderr, "sim: GetSystemMetrics(%d) is not simulated\n", index);
    std::abort();
}

static WindowClass* classOfWindow(HWND window) {
    Window* w = findWindow(window);
    if (!w) return nullptr;
    return findClass(w->className, w->processId);
}

SIMAPI DWORD WINAPI GetClassLongA(HWND window, int index) {
    std::lock_guard<std::mutex> held(state().lock);
    WindowClass* cls = classOfWindow(window);
    if (!cls || index != GCL_STYLE) {
        setLastError(cls ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return cls->style;
}

SIMAPI DWORD WINAPI SetClassLongA(HWND window, int index, LONG value) {
    std::lock_guard<std::mutex> held(state().lock);
    WindowClass* cls = classOfWindow(window);
    if (!cls || index != GCL_STYLE) {
        setLastError(cls ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    DWORD previous = cls->style;
    cls->style = DWORD(value);
    return previous;
}

namespace trvsim {

SIMAPI bool isSubclassed(HWND window) {
    std::lock_guard<std::mutex> held(state().lock);
    Window* w = findWindow(window);
    WindowClass* cls = classOfWindow(window);
    return w && cls && w->procedure != cls->procedure;
}

}  // namespace trvsim
