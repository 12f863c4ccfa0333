#include "web_view_host.h"

#include <imm.h>

#include "../data/code_page_text.h"
#include "callback_adapter.h"

namespace {

const char* const windowKey = "zyhWnd";
const char* const previousProcKey = "zyOldPorc";
const char* const paintAdapterKey = "zyOnPaintUpdate";
const char* const loadingAdapterKey = "zyOnLoadingFinish";
const char* const objectProperty = "wkeEThis";

// The process-wide keyboard hook, installed with the engine.
HHOOK keyboardHook = nullptr;
// The adapter every script binding goes through, made on first use.
CallbackAdapter* scriptAdapter = nullptr;

// A Tab key goes to its window at once, before the host's loop can take it
// for moving between controls.
LRESULT CALLBACK keyboardHookProc(int code, WPARAM removal, LPARAM message) {
    if (code >= 0 && removal == PM_REMOVE) {
        MSG* m = reinterpret_cast<MSG*>(message);
        if (m->message == WM_KEYDOWN && m->wParam == VK_TAB) {
            TranslateMessage(m);
            DispatchMessageW(m);
        }
    }
    return CallNextHookEx(keyboardHook, code, removal, message);
}

// The engine starts once; the hook goes with this module, so a module loaded
// again installs it again.
void startEngine() {
    if (!wkeIsInitialize()) wkeInitialize();
    if (!keyboardHook) keyboardHook = SetWindowsHookExW(WH_GETMESSAGE, keyboardHookProc, nullptr, GetCurrentThreadId());
}

CallbackAdapter* adapterUnder(wkeWebView view, const char* key) {
    return static_cast<CallbackAdapter*>(wkeGetUserKeyValue(view, key));
}

// Pushes the view's bitmap into a layered window: straight from the engine's
// device context, or else through a copy in a bitmap of our own.
void pushLayered(HWND window, HDC viewDc) {
    RECT place{};
    GetWindowRect(window, &place);
    POINT origin{place.left, place.top}, source{0, 0};
    SIZE size{place.right - place.left, place.bottom - place.top};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    if (UpdateLayeredWindow(window, nullptr, &origin, &size, viewDc, &source, 0, &blend, ULW_ALPHA)) return;
    HDC copy = CreateCompatibleDC(viewDc);
    HBITMAP bitmap = CreateCompatibleBitmap(viewDc, size.cx, size.cy);
    HGDIOBJ previous = SelectObject(copy, bitmap);
    BitBlt(copy, 0, 0, size.cx, size.cy, viewDc, 0, 0, SRCCOPY | CAPTUREBLT);
    UpdateLayeredWindow(window, nullptr, &origin, &size, copy, &source, 0, &blend, ULW_ALPHA);
    SelectObject(copy, previous);
    DeleteObject(bitmap);
    DeleteDC(copy);
}

void WINAPI onPaintUpdated(wkeWebView view, void* window, HDC dc, int x, int y, int width, int height) {
    HWND target = static_cast<HWND>(window);
    if (GetWindowLongA(target, GWL_EXSTYLE) & WS_EX_LAYERED) {
        pushLayered(target, wkeGetViewDC(view));
        return;
    }
    RECT changed{x, y, x + width, y + height};
    InvalidateRect(target, &changed, TRUE);
}

// The script bindings' one entry: the parameter is the handler's address.
jsValue WINAPI dispatchScriptCall(jsExecState state, void* handler) {
    if (!handler) return jsUndefined();
    return reinterpret_cast<jsValue(WINAPI*)(jsExecState)>(handler)(state);
}

// The mouse flags of the engine from the modifier bits of a mouse message.
unsigned mouseFlags(WPARAM keys) {
    static const struct {
        WPARAM key;
        unsigned flag;
    } flags[] = {{MK_CONTROL, 8}, {MK_SHIFT, 4}, {MK_LBUTTON, 1}, {MK_MBUTTON, 16}, {MK_RBUTTON, 2}};
    unsigned result = 0;
    for (auto f : flags)
        if (keys & f.key) result |= f.flag;
    return result;
}

// The key flags of the engine: repeat (bit 30) and extended key (bit 24).
unsigned keyFlags(LPARAM lParam) {
    unsigned result = 0;
    if (lParam & (1 << 30)) result |= 0x4000;
    if (lParam & (1 << 24)) result |= 0x100;
    return result;
}

void paint(HWND window, wkeWebView view) {
    wkeRepaintIfNeeded(view);
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    RECT client{};
    GetClientRect(window, &client);
    RECT copy = client;
    if (ps.rcPaint.right > ps.rcPaint.left && ps.rcPaint.bottom > ps.rcPaint.top) {
        copy.left = ps.rcPaint.left > client.left ? ps.rcPaint.left : client.left;
        copy.top = ps.rcPaint.top > client.top ? ps.rcPaint.top : client.top;
        copy.right = ps.rcPaint.right < client.right ? ps.rcPaint.right : client.right;
        copy.bottom = ps.rcPaint.bottom < client.bottom ? ps.rcPaint.bottom : client.bottom;
    }
    int width = copy.right - copy.left, height = copy.bottom - copy.top;
    if (width > 0 && height > 0)
        BitBlt(dc, copy.left, copy.top, width, height, wkeGetViewDC(view), copy.left, copy.top, SRCCOPY);
    EndPaint(window, &ps);
}

// Places the input method's windows at the engine's caret.
void placeImeWindows(HWND window, wkeWebView view) {
    wkeRect caret = wkeGetCaretRect(view);
    HIMC context = ImmGetContext(window);
    RECT area{caret.x, caret.y, caret.x + caret.w, caret.y + caret.h};
    POINT at{caret.x, caret.y + caret.h};
    CANDIDATEFORM candidate{0, CFS_EXCLUDE, at, area};
    ImmSetCandidateWindow(context, &candidate);
    COMPOSITIONFORM composition{CFS_EXCLUDE, at, area};
    ImmSetCompositionWindow(context, &composition);
    ImmReleaseContext(window, context);
}

}  // namespace

bool WebViewHost::createInWindow(HWND window) {
    startEngine();
    if (view) return false;
    if (!window) {
        view = wkeCreateWebView();
        return true;
    }
    if (!IsWindow(window)) return false;
    view = wkeCreateWebView();
    if (!view) return false;
    wkeSetUserKeyValue(view, windowKey, window);
    wkeSetHandle(view, window);

    delete adapterUnder(view, paintAdapterKey);
    auto* paintAdapter = new CallbackAdapter(reinterpret_cast<const void*>(&onPaintUpdated), 7);
    wkeOnPaintUpdated(view, paintAdapter->entry<wkePaintUpdatedCallback>(), window);
    wkeSetUserKeyValue(view, paintAdapterKey, paintAdapter);
    wkeSetTransparent(view, false);

    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWL_WNDPROC)) != viewWindowProc) {
        LONG_PTR previous = SetWindowLongPtrW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&viewWindowProc));
        wkeSetUserKeyValue(view, previousProcKey, reinterpret_cast<void*>(previous));
        SetPropA(window, objectProperty, this);
    }
    RECT client{};
    GetClientRect(window, &client);
    wkeResize(view, client.right - client.left, client.bottom - client.top);
    return true;
}

void WebViewHost::destroy() {
    if (!view) return;
    HWND window = static_cast<HWND>(wkeGetUserKeyValue(view, windowKey));
    void* previous = wkeGetUserKeyValue(view, previousProcKey);
    if (window && IsWindow(window)) {
        if (previous) SetWindowLongPtrW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropA(window, objectProperty);
    }
    if (CallbackAdapter* adapter = adapterUnder(view, paintAdapterKey)) {
        wkeOnPaintUpdated(view, nullptr, nullptr);
        delete adapter;
        wkeSetUserKeyValue(view, paintAdapterKey, nullptr);
    }
    if (CallbackAdapter* adapter = adapterUnder(view, loadingAdapterKey)) {
        wkeOnLoadingFinish(view, nullptr, nullptr);
        delete adapter;
        wkeSetUserKeyValue(view, loadingAdapterKey, nullptr);
    }
    wkeSetHandle(view, nullptr);
    wkeDestroyWebView(view);
    view = nullptr;
}

void WebViewHost::onLoadingFinished(const void* handler, void* parameter) {
    delete adapterUnder(view, loadingAdapterKey);
    auto* adapter = new CallbackAdapter(handler, 5);
    wkeOnLoadingFinish(view, adapter->entry<wkeLoadingFinishCallback>(), parameter);
    wkeSetUserKeyValue(view, loadingAdapterKey, adapter);
}

void WebViewHost::loadFile(const std::string& gbkPath) {
    WideText path = wideFromCodePage(936, gbkPath);
    wkeLoadFileW(view, path.c_str());
}

void WebViewHost::bindFunction(const char* name, const void* handler, unsigned argumentCount) {
    if (!scriptAdapter) scriptAdapter = new CallbackAdapter(reinterpret_cast<const void*>(&dispatchScriptCall), 2);
    wkeJsBindFunction(name, scriptAdapter->entry<jsNativeFunction>(), const_cast<void*>(handler), argumentCount);
}

void releaseWebViewHosting() {
    if (keyboardHook) UnhookWindowsHookEx(keyboardHook);
    keyboardHook = nullptr;
    delete scriptAdapter;
    scriptAdapter = nullptr;
}

LRESULT CALLBACK viewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* host = static_cast<WebViewHost*>(GetPropA(window, objectProperty));
    if (!host) return DefWindowProcA(window, message, wParam, lParam);
    wkeWebView view = host->view;
    auto passOn = [&] {
        auto previous = reinterpret_cast<WNDPROC>(wkeGetUserKeyValue(view, previousProcKey));
        return CallWindowProcW(previous, window, message, wParam, lParam);
    };
    auto handledOrPassOn = [&](bool handled) { return handled ? LRESULT(0) : passOn(); };
    short x = short(LOWORD(lParam)), y = short(HIWORD(lParam));
    switch (message) {
        case WM_SIZE:
            wkeResize(view, LOWORD(lParam), HIWORD(lParam));
            wkeRepaintIfNeeded(view);
            return passOn();
        case WM_PAINT: paint(window, view); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_KEYDOWN: return handledOrPassOn(wkeFireKeyDownEvent(view, unsigned(wParam), keyFlags(lParam), false));
        case WM_KEYUP: return handledOrPassOn(wkeFireKeyUpEvent(view, unsigned(wParam), keyFlags(lParam), false));
        case WM_CHAR: return handledOrPassOn(wkeFireKeyPressEvent(view, unsigned(wParam), keyFlags(lParam), false));
        case WM_LBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_RBUTTONDOWN:
            if (GetFocus() != window) SetFocus(window);
            SetCapture(window);
            return handledOrPassOn(wkeFireMouseEvent(view, message, x, y, mouseFlags(wParam)));
        case WM_LBUTTONUP:
        case WM_MBUTTONUP:
        case WM_RBUTTONUP:
            ReleaseCapture();
            return handledOrPassOn(wkeFireMouseEvent(view, message, x, y, mouseFlags(wParam)));
        case WM_MOUSEMOVE:
        case WM_LBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
            return handledOrPassOn(wkeFireMouseEvent(view, message, x, y, mouseFlags(wParam)));
        case WM_MOUSEWHEEL: {
            POINT at{x, y};
            ScreenToClient(window, &at);
            return handledOrPassOn(
                wkeFireMouseWheelEvent(view, at.x, at.y, short(HIWORD(wParam)), mouseFlags(LOWORD(wParam))));
        }
        case WM_CONTEXTMENU: {
            POINT at{x, y};
            if (y != -1) ScreenToClient(window, &at);
            // The message carries no modifier keys: the menu is asked for without any.
            return handledOrPassOn(wkeFireContextMenuEvent(view, at.x, at.y, 0));
        }
        case WM_SETCURSOR: {
            LRESULT result = 0;
            return handledOrPassOn(wkeFireWindowsMessage(view, window, WM_SETCURSOR, 0, 0, &result));
        }
        case WM_SETFOCUS: wkeSetFocus(view); return 0;
        case WM_KILLFOCUS: wkeKillFocus(view); return 0;
        case WM_IME_STARTCOMPOSITION: placeImeWindows(window, view); return passOn();
        case WM_DESTROY: {
            LRESULT result = passOn();
            host->destroy();
            return result;
        }
        default: return passOn();
    }
}
