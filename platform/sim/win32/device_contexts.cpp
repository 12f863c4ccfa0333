// Device contexts of windows with their background and text colours, and the
// texts drawn on them, kept for the simulated IDE's snapshot and for tests.
#include <map>
#include <mutex>

#include "sim_state.h"

namespace trvsim {

namespace {

struct DeviceContext {
    HWND window{};  // 0: the screen
    COLORREF background = RGB(255, 255, 255);
    COLORREF text = RGB(0, 0, 0);
};

struct DrawingState {
    std::mutex lock;
    std::map<UINT_PTR, DeviceContext> contexts;
    UINT_PTR nextHandle = 0x01010010;
    std::vector<PaintedText> painted;
};

DrawingState& drawing() {
    static auto* instance = new DrawingState;
    return *instance;
}

DeviceContext* contextOf(HDC dc) {
    auto it = drawing().contexts.find(reinterpret_cast<UINT_PTR>(dc));
    return it == drawing().contexts.end() ? nullptr : &it->second;
}

// Sets one colour of a context; the previous one, or CLR_INVALID for no context.
COLORREF setColour(HDC dc, COLORREF DeviceContext::*which, COLORREF colour) {
    std::lock_guard<std::mutex> held(drawing().lock);
    DeviceContext* context = contextOf(dc);
    if (!context) return CLR_INVALID;
    COLORREF previous = context->*which;
    context->*which = colour;
    return previous;
}

COLORREF colourOf(HDC dc, COLORREF DeviceContext::*which) {
    std::lock_guard<std::mutex> held(drawing().lock);
    DeviceContext* context = contextOf(dc);
    return context ? context->*which : CLR_INVALID;
}

}  // namespace

SIMAPI std::vector<PaintedText> paintedTexts() {
    std::lock_guard<std::mutex> held(drawing().lock);
    return drawing().painted;
}

SIMAPI void clearPaintedTexts() {
    std::lock_guard<std::mutex> held(drawing().lock);
    drawing().painted.clear();
}

}  // namespace trvsim

using namespace trvsim;

// user32: a fresh context with the default colours at every call.
SIMAPI HDC WINAPI GetDC(HWND window) {
    if (window && !IsWindow(window)) {
        setLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    std::lock_guard<std::mutex> held(drawing().lock);
    UINT_PTR handle = drawing().nextHandle;
    drawing().nextHandle += 4;
    drawing().contexts[handle].window = window;
    return reinterpret_cast<HDC>(handle);
}

SIMAPI int WINAPI ReleaseDC(HWND window, HDC dc) {
    std::lock_guard<std::mutex> held(drawing().lock);
    DeviceContext* context = contextOf(dc);
    if (!context || context->window != window) return 0;
    drawing().contexts.erase(reinterpret_cast<UINT_PTR>(dc));
    return 1;
}

SIMAPI HWND WINAPI WindowFromDC(HDC dc) {
    std::lock_guard<std::mutex> held(drawing().lock);
    DeviceContext* context = contextOf(dc);
    return context ? context->window : nullptr;
}

// gdi32
SIM_HOOKABLE(FRAME, COLORREF, SetBkColor)(HDC dc, COLORREF colour) {
    return setColour(dc, &DeviceContext::background, colour);
}

SIM_HOOKABLE(FRAME, COLORREF, SetTextColor)(HDC dc, COLORREF colour) {
    return setColour(dc, &DeviceContext::text, colour);
}

SIMAPI COLORREF WINAPI GetBkColor(HDC dc) { return colourOf(dc, &DeviceContext::background); }

SIMAPI COLORREF WINAPI GetTextColor(HDC dc) { return colourOf(dc, &DeviceContext::text); }

// Draws `length` bytes of text: recorded with the context's colours.
SIM_HOOKABLE(FRAME, BOOL, TextOutA)(HDC dc, int x, int y, LPCSTR text, int length) {
    std::lock_guard<std::mutex> held(drawing().lock);
    DeviceContext* context = contextOf(dc);
    if (!context || length < 0 || (length > 0 && !text)) {
        setLastError(context ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (length > 0)
        drawing().painted.push_back(
            {context->window, x, y, std::string(text, size_t(length)), context->background, context->text});
    return TRUE;
}
