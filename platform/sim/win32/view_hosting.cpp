// What a window holding a web view uses: properties, the wide window calls,
// focus and capture, painting, WH_GETMESSAGE hooks and the input method's
// windows. Layered bitmap updates are not simulated.
#include <imm.h>

#include <algorithm>

#include "sim_state.h"

namespace trvsim {

namespace {

struct MessageHook {
    HHOOK handle;
    HOOKPROC procedure;
    DWORD threadId;
};

// Guarded by the state's lock.
std::vector<MessageHook> messageHooks;
UINT_PTR nextHookHandle = 0x3000;
std::map<DWORD, HWND> focusOfThread;
HWND captured{};

}  // namespace

void runMessageHooks(MSG* message, bool removed) {
    std::vector<MessageHook> hooks;
    {
        std::lock_guard<std::mutex> held(state().lock);
        DWORD thread = currentQueue().threadId;
        for (auto it = messageHooks.rbegin(); it != messageHooks.rend(); ++it)  // the last installed first
            if (it->threadId == thread) hooks.push_back(*it);
    }
    // Each hook calls CallNextHookEx, which here does nothing more: the hooks are called in turn.
    for (const MessageHook& hook : hooks) hook.procedure(HC_ACTION, removed ? PM_REMOVE : PM_NOREMOVE, LPARAM(message));
}

}  // namespace trvsim

using namespace trvsim;

SIMAPI BOOL WINAPI SetPropA(HWND window, LPCSTR name, HANDLE value) {
    std::lock_guard<std::mutex> held(state().lock);
    Window* w = liveWindow(window);
    if (!w || !name) return FALSE;
    w->properties[lowerCase(name)] = value;
    return TRUE;
}

SIMAPI HANDLE WINAPI GetPropA(HWND window, LPCSTR name) {
    std::lock_guard<std::mutex> held(state().lock);
    Window* w = findWindow(window);
    if (!w || !name) return nullptr;
    auto it = w->properties.find(lowerCase(name));
    return it == w->properties.end() ? nullptr : it->second;
}

SIMAPI HANDLE WINAPI RemovePropA(HWND window, LPCSTR name) {
    std::lock_guard<std::mutex> held(state().lock);
    Window* w = findWindow(window);
    if (!w || !name) return nullptr;
    auto it = w->properties.find(lowerCase(name));
    if (it == w->properties.end()) return nullptr;
    HANDLE value = it->second;
    w->properties.erase(it);
    journal("RemovePropA", window, 0);
    return value;
}

SIMAPI LONG_PTR WINAPI GetWindowLongPtrW(HWND window, int index) { return GetWindowLongPtrA(window, index); }
SIMAPI LONG_PTR WINAPI SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
    if (index == GWL_WNDPROC) {
        std::lock_guard<std::mutex> held(state().lock);
        journal("SetWindowLong GWL_WNDPROC", window, value);
    }
    return SetWindowLongPtrA(window, index, value);
}
SIMAPI LRESULT WINAPI CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcA(procedure, window, message, wParam, lParam);
}
SIMAPI LRESULT WINAPI DispatchMessageW(const MSG* message) { return DispatchMessageA(message); }

SIMAPI HWND WINAPI GetFocus() {
    std::lock_guard<std::mutex> held(state().lock);
    auto it = focusOfThread.find(currentQueue().threadId);
    return it == focusOfThread.end() || !findWindow(it->second) ? nullptr : it->second;
}

// The window losing the focus gets WM_KILLFOCUS, then the one getting it WM_SETFOCUS.
SIMAPI HWND WINAPI SetFocus(HWND window) {
    HWND previous;
    {
        std::lock_guard<std::mutex> held(state().lock);
        if (window && !liveWindow(window)) return nullptr;
        HWND& focus = focusOfThread[currentQueue().threadId];
        previous = findWindow(focus) ? focus : nullptr;
        focus = window;
        journal("SetFocus", window, 0);
    }
    if (previous == window) return previous;
    if (previous) sendInternal(previous, WM_KILLFOCUS, WPARAM(window), 0);
    if (window) sendInternal(window, WM_SETFOCUS, WPARAM(previous), 0);
    return previous;
}

SIMAPI HWND WINAPI GetCapture() {
    std::lock_guard<std::mutex> held(state().lock);
    return findWindow(captured) ? captured : nullptr;
}

SIMAPI HWND WINAPI SetCapture(HWND window) {
    std::lock_guard<std::mutex> held(state().lock);
    HWND previous = findWindow(captured) ? captured : nullptr;
    captured = liveWindow(window) ? window : nullptr;
    journal("SetCapture", window, 0);
    return previous;
}

SIMAPI BOOL WINAPI ReleaseCapture() {
    std::lock_guard<std::mutex> held(state().lock);
    captured = nullptr;
    journal("ReleaseCapture", nullptr, 0);
    return TRUE;
}

// The sim keeps no update region: the paint rectangle is the client area.
SIMAPI HDC WINAPI BeginPaint(HWND window, PAINTSTRUCT* paint) {
    if (!paint) return nullptr;
    *paint = {};
    {
        std::lock_guard<std::mutex> held(state().lock);
        Window* w = liveWindow(window);
        if (!w) return nullptr;
        w->needsPaint = false;
        paint->rcPaint = {0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    }
    paint->hdc = GetDC(window);
    return paint->hdc;
}

SIMAPI BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint) {
    if (paint) ReleaseDC(window, paint->hdc);
    return TRUE;
}

// Recorded (the target's window, the copied width and height as MAKELONG); nothing is drawn.
SIMAPI BOOL WINAPI BitBlt(HDC target, int x, int y, int width, int height, HDC source, int, int, DWORD operation) {
    HWND window = WindowFromDC(target);
    std::lock_guard<std::mutex> held(state().lock);
    journal("BitBlt", window, INT_PTR(MAKELONG(width, height)));
    return target && source && operation;
}

SIMAPI HDC WINAPI CreateCompatibleDC(HDC) { notSimulated("CreateCompatibleDC"); }
SIMAPI HBITMAP WINAPI CreateCompatibleBitmap(HDC, int, int) { notSimulated("CreateCompatibleBitmap"); }
SIMAPI HGDIOBJ WINAPI SelectObject(HDC, HGDIOBJ) { notSimulated("SelectObject"); }
SIMAPI BOOL WINAPI DeleteDC(HDC) { notSimulated("DeleteDC"); }
SIMAPI BOOL WINAPI UpdateLayeredWindow(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD) {
    notSimulated("UpdateLayeredWindow");
}

SIMAPI HHOOK WINAPI SetWindowsHookExW(int type, HOOKPROC procedure, HINSTANCE module, DWORD threadId) {
    if (type != WH_GETMESSAGE || module || !threadId) notSimulated("a hook other than WH_GETMESSAGE on a thread");
    std::lock_guard<std::mutex> held(state().lock);
    HHOOK handle = reinterpret_cast<HHOOK>(nextHookHandle++);
    messageHooks.push_back({handle, procedure, threadId});
    journal("SetWindowsHookExW", nullptr, type);
    return handle;
}

SIMAPI LRESULT WINAPI CallNextHookEx(HHOOK, int, WPARAM, LPARAM) { return 0; }

SIMAPI BOOL WINAPI UnhookWindowsHookEx(HHOOK hook) {
    std::lock_guard<std::mutex> held(state().lock);
    auto it = std::find_if(messageHooks.begin(), messageHooks.end(), [hook](auto& h) { return h.handle == hook; });
    if (it == messageHooks.end()) return FALSE;
    messageHooks.erase(it);
    return TRUE;
}

// Input contexts: one per window, its handle the window's. The placements
// are recorded with the position as MAKELONG(x, y).
SIMAPI HIMC WINAPI ImmGetContext(HWND window) { return reinterpret_cast<HIMC>(window); }
SIMAPI BOOL WINAPI ImmReleaseContext(HWND, HIMC) { return TRUE; }
SIMAPI BOOL WINAPI ImmSetCandidateWindow(HIMC context, CANDIDATEFORM* form) {
    std::lock_guard<std::mutex> held(state().lock);
    if (!form || form->dwStyle != CFS_EXCLUDE) notSimulated("a candidate window style other than CFS_EXCLUDE");
    journal("ImmSetCandidateWindow", reinterpret_cast<HWND>(context),
            INT_PTR(MAKELONG(form->ptCurrentPos.x, form->ptCurrentPos.y)));
    return TRUE;
}
SIMAPI BOOL WINAPI ImmSetCompositionWindow(HIMC context, COMPOSITIONFORM* form) {
    std::lock_guard<std::mutex> held(state().lock);
    if (!form || form->dwStyle != CFS_EXCLUDE) notSimulated("a composition window style other than CFS_EXCLUDE");
    journal("ImmSetCompositionWindow", reinterpret_cast<HWND>(context),
            INT_PTR(MAKELONG(form->ptCurrentPos.x, form->ptCurrentPos.y)));
    return TRUE;
}
