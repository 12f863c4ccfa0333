// Windows: classes, creation and destruction, the parent and sibling tree,
// styles, rectangles, titles, lookup and layered attributes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "sim_state.h"

namespace trvsim {

namespace {

constexpr UINT_PTR DesktopHandle = 0x10004;

// The desktop covers the screen and belongs to no thread of this process:
// messages sent to it go nowhere and it cannot be destroyed.
void addDesktop(State& s) {
    auto desktop = std::make_unique<Window>();
    desktop->handle = reinterpret_cast<HWND>(DesktopHandle);
    desktop->className = "#32769";
    desktop->style = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    desktop->rect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    desktop->procedure = DefWindowProcA;
    s.windows[DesktopHandle] = std::move(desktop);
}

}  // namespace

State& state() {
    static State* instance = [] {  // lives until the process ends
        auto* s = new State;
        addDesktop(*s);
        return s;
    }();
    return *instance;
}

HWND desktopWindow() { return reinterpret_cast<HWND>(DesktopHandle); }

bool isTopLevel(const Window& w) { return w.parent == desktopWindow(); }

std::string lowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

Window* findWindow(HWND window) {
    auto& s = state();
    auto it = s.windows.find(reinterpret_cast<UINT_PTR>(window));
    return it == s.windows.end() ? nullptr : it->second.get();
}

Window* liveWindow(HWND window) {
    Window* w = findWindow(window);
    if (!w) setLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

void invalidate(Window& w) {
    w.needsPaint = true;
    state().changed.notify_all();
}

void journal(const char* call, HWND window, INT_PTR argument) {
    state().journal.push_back({call, window, argument});
}

namespace {

// The window's siblings with the window itself, in z-order; not for the desktop.
std::vector<HWND>& siblingsOf(Window& w) { return findWindow(w.parent)->children; }

void unlink(Window& w) {
    auto& list = siblingsOf(w);
    list.erase(std::remove(list.begin(), list.end(), w.handle), list.end());
}

bool isTopmost(HWND window) { return findWindow(window)->exStyle & WS_EX_TOPMOST; }

// The system keeps WS_EX_WINDOWEDGE in step with the frame styles: set for a
// thick or dialog frame or a caption, unless a static edge is asked for.
DWORD withWindowEdge(DWORD style, DWORD exStyle) {
    bool edge = (exStyle & WS_EX_DLGMODALFRAME) ||
                (!(exStyle & WS_EX_STATICEDGE) &&
                 ((style & WS_THICKFRAME) || (style & WS_CAPTION) == WS_DLGFRAME || (style & WS_CAPTION) == WS_CAPTION));
    return edge ? exStyle | WS_EX_WINDOWEDGE : exStyle & ~DWORD(WS_EX_WINDOWEDGE);
}

// The top-level window that holds `w`, or `w` itself.
Window* topLevelOf(Window* w) {
    while (w->parent && !isTopLevel(*w)) w = findWindow(w->parent);
    return w;
}

bool sameText(const char* a, const std::string& b, bool ignoreCase) {
    return ignoreCase ? lowerCase(a) == lowerCase(b) : b == a;
}

// Screen position of a window's client origin (sim windows have no
// non-client area: client and window rectangles coincide).
POINT screenOrigin(Window* w) {
    POINT p{0, 0};
    while (w) {
        p.x += w->rect.left;
        p.y += w->rect.top;
        w = w->parent ? findWindow(w->parent) : nullptr;
    }
    return p;
}

void destroyTree(HWND window) {
    sendInternal(window, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    {
        std::lock_guard<std::mutex> held(state().lock);
        if (Window* w = findWindow(window)) children = w->children;
    }
    for (HWND child : children) destroyTree(child);
    sendInternal(window, WM_NCDESTROY, 0, 0);
    std::lock_guard<std::mutex> held(state().lock);
    if (Window* w = findWindow(window)) {
        unlink(*w);
        state().windows.erase(reinterpret_cast<UINT_PTR>(window));
    }
}

}  // namespace

void placeInZOrder(Window& w, HWND insertAfter) {
    auto& siblings = siblingsOf(w);
    auto at = std::find(siblings.begin(), siblings.end(), w.handle);
    bool linked = at != siblings.end();
    if (insertAfter == HWND_NOTOPMOST) {
        if (linked && !(w.exStyle & WS_EX_TOPMOST)) return;  // already below the topmost windows
        w.exStyle &= ~DWORD(WS_EX_TOPMOST);
        insertAfter = HWND_TOP;
    }
    if (linked) siblings.erase(at);
    if (insertAfter == HWND_TOPMOST) {
        w.exStyle |= WS_EX_TOPMOST;
        siblings.insert(siblings.begin(), w.handle);
    } else if (insertAfter == HWND_BOTTOM) {
        w.exStyle &= ~DWORD(WS_EX_TOPMOST);
        siblings.push_back(w.handle);
    } else if (insertAfter == HWND_TOP) {
        auto top = (w.exStyle & WS_EX_TOPMOST) ? siblings.begin()
                                                : std::find_if_not(siblings.begin(), siblings.end(), isTopmost);
        siblings.insert(top, w.handle);
    } else {
        auto next = siblings.insert(std::find(siblings.begin(), siblings.end(), insertAfter) + 1, w.handle) + 1;
        // Below a window that is not topmost a window is not topmost; between two topmost ones it is.
        if (!isTopmost(insertAfter))
            w.exStyle &= ~DWORD(WS_EX_TOPMOST);
        else if (next != siblings.end() && isTopmost(*next))
            w.exStyle |= WS_EX_TOPMOST;
    }
}

void moveToParent(Window& w, Window& parent) {
    unlink(w);
    w.parent = parent.handle;
    placeInZOrder(w, HWND_TOP);
}

SIMAPI void destroyThreadWindows() {
    std::vector<HWND> mine;
    {
        std::lock_guard<std::mutex> held(state().lock);
        DWORD self = currentQueue().threadId;
        for (HWND top : findWindow(desktopWindow())->children)
            if (findWindow(top)->threadId == self) mine.push_back(top);
    }
    for (HWND window : mine) DestroyWindow(window);
}

SIMAPI std::vector<JournalRecord> journalRecords() {
    std::lock_guard<std::mutex> held(state().lock);
    return state().journal;
}

thread_local bool registeringSystemClass = false;

std::string classKey(const std::string& name, DWORD processId) {
    return lowerCase(name) + "@" + std::to_string(processId);
}

WindowClass* findClass(const std::string& name, DWORD processId) {
    auto& classes = state().classes;
    for (DWORD owner : {processId, DWORD(0)}) {
        auto it = classes.find(classKey(name, owner));
        if (it != classes.end()) return &it->second;
    }
    return nullptr;
}

SIMAPI void clearJournal() {
    std::lock_guard<std::mutex> held(state().lock);
    state().journal.clear();
}

}  // namespace trvsim

using namespace trvsim;

SIMAPI ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass) {
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) {
        setLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard<std::mutex> held(state().lock);
    DWORD owner = registeringSystemClass ? 0 : currentQueue().processId;
    auto key = classKey(windowClass->lpszClassName, owner);
    auto& classes = state().classes;
    if (classes.count(key)) {
        setLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    classes[key] = {windowClass->lpszClassName, windowClass->lpfnWndProc, windowClass->style, windowClass->hInstance,
                    owner};
    return ATOM(0xC000 + classes.size());
}

SIMAPI BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE) {
    std::lock_guard<std::mutex> held(state().lock);
    auto& s = state();
    WindowClass* cls = className ? findClass(className, currentQueue().processId) : nullptr;
    if (!cls) {
        setLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    for (auto& [handle, window] : s.windows)
        if (findClass(window->className, window->processId) == cls) {
            setLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
    s.classes.erase(classKey(cls->name, cls->processId));
    return TRUE;
}

namespace {

// What both CreateWindowExA and CreateWindowExW ask for, the texts in GBK.
struct Creation {
    DWORD exStyle;
    std::string className;
    std::string title;
    DWORD style;
    int x, y, width, height;
    HWND parent;
    HMENU menu;
    HINSTANCE instance;
};

// The creation routine both entry points call, as on Windows: hooking one
// entry point does not catch the other. Adds the window, then sends
// WM_NCCREATE and WM_CREATE with the caller's CREATESTRUCTA or CREATESTRUCTW
// from `describe`, which sees the position and size with defaults applied.
template <class Describe>
HWND createWindow(Creation c, Describe describe) {
    HWND handle;
    {
        std::lock_guard<std::mutex> held(state().lock);
        auto& s = state();
        WindowClass* cls = findClass(c.className, currentQueue().processId);
        if (!cls) {
            setLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        // WS_CHILD alone makes a child of the parent given; any other window
        // is top-level, owned by the top-level window of the parent given.
        bool child = (c.style & (WS_CHILD | WS_POPUP)) == WS_CHILD;
        if (child && !c.parent) {
            setLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
        Window* parentWindow = findWindow(c.parent ? c.parent : desktopWindow());
        if (!parentWindow) {
            setLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        auto w = std::make_unique<Window>();
        handle = reinterpret_cast<HWND>(s.nextWindowHandle);
        s.nextWindowHandle += 4;
        w->handle = handle;
        w->className = cls->name;
        w->title = c.title;
        // A top-level window clips its siblings; an overlapped one has a caption.
        w->style = c.style;
        if (!child) w->style |= WS_CLIPSIBLINGS | ((c.style & WS_POPUP) ? 0 : WS_CAPTION);
        w->exStyle = withWindowEdge(w->style, c.exStyle);
        w->procedure = cls->procedure;
        w->instance = c.instance;
        ThreadQueue& queue = currentQueue();
        w->threadId = queue.threadId;
        w->processId = queue.processId;
        if (c.x == CW_USEDEFAULT) c.x = c.y = 0;
        if (c.width == CW_USEDEFAULT) c.width = c.height = 0;
        w->rect = {c.x, c.y, c.x + c.width, c.y + c.height};
        if (child) {
            w->parent = c.parent;
            w->id = int(reinterpret_cast<INT_PTR>(c.menu));
        } else {
            w->parent = desktopWindow();
            if (parentWindow->handle != desktopWindow()) w->owner = topLevelOf(parentWindow)->handle;
        }
        Window& added = *w;
        if (added.style & WS_VISIBLE) invalidate(added);
        s.windows[reinterpret_cast<UINT_PTR>(handle)] = std::move(w);
        // A child starts below its siblings, a top-level window above the others.
        placeInZOrder(added, child ? HWND_BOTTOM : HWND_TOP);
    }
    auto create = describe(c);
    if (!sendInternal(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) ||
        sendInternal(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        destroyTree(handle);
        return nullptr;
    }
    return handle;
}

void refuseClassAtom(const void* className) {
    if (className && IS_INTRESOURCE(className)) notSimulated("window creation with a class atom");
}

}  // namespace

SIM_HOOKABLE(FRAME, HWND, CreateWindowExA)(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                                           int x, int y, int width, int height, HWND parent, HMENU menu,
                                           HINSTANCE instance, LPVOID param) {
    refuseClassAtom(className);
    Creation c{exStyle, className ? className : "", windowName ? windowName : "", style, x, y, width, height,
               parent, menu, instance};
    return createWindow(c, [&](const Creation& at) {
        return CREATESTRUCTA{param, instance, menu, parent, at.height, at.width, at.y, at.x, LONG(style),
                             windowName, className, exStyle};
    });
}

SIM_HOOKABLE(FRAME, HWND, CreateWindowExW)(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style,
                                           int x, int y, int width, int height, HWND parent, HMENU menu,
                                           HINSTANCE instance, LPVOID param) {
    refuseClassAtom(className);
    Creation c{exStyle, className ? utf16ToGbk(className) : "", windowName ? utf16ToGbk(windowName) : "", style,
               x, y, width, height, parent, menu, instance};
    return createWindow(c, [&](const Creation& at) {
        return CREATESTRUCTW{param, instance, menu, parent, at.height, at.width, at.y, at.x, LONG(style),
                             windowName, className, exStyle};
    });
}

SIMAPI BOOL WINAPI DestroyWindow(HWND window) {
    {
        std::lock_guard<std::mutex> held(state().lock);
        Window* w = liveWindow(window);
        if (!w) return FALSE;
        if (w->threadId != currentQueue().threadId) {
            setLastError(ERROR_ACCESS_DENIED);  // only the owner thread may destroy a window
            return FALSE;
        }
        if (w->destroying) return TRUE;
        w->destroying = true;
    }
    destroyTree(window);
    return TRUE;
}

SIMAPI BOOL WINAPI IsWindow(HWND window) {
    std::lock_guard<std::mutex> held(state().lock);
    return findWindow(window) != nullptr;
}

SIMAPI BOOL WINAPI IsWindowVisible(HWND window) {
    std::lock_guard<std::mutex> held(state().lock);
    for (Window* w = findWindow(window); w; w = w->parent ? findWindow(w->parent) : nullptr)
        if (!(w->style & WS_VISIBLE)) return FALSE;
    return findWindow(window) != nullptr;
}

// Only WS_CHILD windows lead up to a parent here, and the desktop is none.
SIMAPI BOOL WINAPI IsChild(HWND parent, HWND window) {
    std::lock_guard<std::mutex> held(state().lock);
    for (Window* w = findWindow(window); w && (w->style & WS_CHILD); w = findWindow(w->parent))
        if (w->parent == parent) return parent != desktopWindow();
    return FALSE;
}

SIMAPI HWND WINAPI GetDlgItem(HWND dialog, int id) {
    std::lock_guard<std::mutex> held(state().lock);
    Window* w = liveWindow(dialog);
    if (!w) return nullptr;
    for (HWND child : w->children)
        if (findWindow(child)->id == id) return child;
    setLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
}

SIMAPI int WINAPI GetDlgCtrlID(HWND window) {
    std::lock_guard<std::mutex> held(state().lock);
    Window* w = findWindow(window);
    return w && w->parent ? w->id : 0;
}

static LONG_PTR windowLong(HWND window, int index, bool pointerSized) {
    std::lock_guard<std::mutex> held(state().lock);
    Window* w = liveWindow(window);
    if (!w) return 0;
    switch (index) {
        case GWL_STYLE: return LONG(w->style);
        case GWL_EXSTYLE: return LONG(w->exStyle);
        case GWL_ID: return w->id;
        case GWL_USERDATA: return w->userData;
        case GWL_WNDPROC:
        case GWL_HINSTANCE:
        case GWL_HWNDPARENT:
            if (!pointerSized && sizeof(LONG_PTR) != sizeof(LONG)) break;  // no room in a LONG on 64-bit
            if (index == GWL_WNDPROC) return reinterpret_cast<LONG_PTR>(w->procedure);
            if (index == GWL_HINSTANCE) return reinterpret_cast<LONG_PTR>(w->instance);
            return reinterpret_cast<LONG_PTR>(isTopLevel(*w) ? w->owner : w->parent);
    }
    setLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

static LONG_PTR setWindowLong(HWND window, int index, LONG_PTR value, bool pointerSized) {
    std::lock_guard<std::mutex> held(state().lock);
    Window* w = liveWindow(window);
    if (!w) return 0;
    LONG_PTR previous;
    switch (index) {
        case GWL_STYLE:  // a top-level window keeps WS_CLIPSIBLINGS
            previous = LONG(w->style);
            w->style = DWORD(value) | (w->parent == desktopWindow() ? WS_CLIPSIBLINGS : 0);
            w->exStyle = withWindowEdge(w->style, w->exStyle);
            journal("SetWindowLong GWL_STYLE", window, value);
            return previous;
        case GWL_EXSTYLE:  // WS_EX_TOPMOST changes only with the z-order (SetWindowPos)
            previous = LONG(w->exStyle);
            w->exStyle = withWindowEdge(w->style, (DWORD(value) & ~DWORD(WS_EX_TOPMOST)) | (w->exStyle & WS_EX_TOPMOST));
            journal("SetWindowLong GWL_EXSTYLE", window, value);
            return previous;
        case GWL_ID: previous = w->id; w->id = int(value); return previous;
        case GWL_USERDATA: previous = w->userData; w->userData = value; return previous;
        case GWL_WNDPROC:
            if (!pointerSized && sizeof(LONG_PTR) != sizeof(LONG)) break;
            previous = reinterpret_cast<LONG_PTR>(w->procedure);
            w->procedure = reinterpret_cast<WNDPROC>(value);
            return previous;
    }
    setLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

SIMAPI LONG WINAPI GetWindowLongA(HWND window, int index) { return LONG(windowLong(window, index, false)); }
SIMAPI LONG WINAPI SetWindowLongA(HWND window, int index, LONG value) {
    return LONG(setWindowLong(window, index, value, false));
}
#if !defined(__i386__)
SIMAPI LONG_PTR WINAPI GetWindowLongPtrA(HWND window, int index) { return windowLong(window, index, true); }
SIMAPI LONG_PTR WINAPI SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
    return setWindowLong(window, index, value, true);
}
#endif

// A popup's owner, a child's parent (the desktop for the desktop's children),
// nothing for other windows.
SIMAPI HWND WINAPI GetParent(HWND window) {
    std::lock_guard<std::mutex> held(state().lock);
    Window* w = findWindow(window);
    if (!w) return nullptr;
    if (w->style & WS_POPUP) return w->owner;
    return (w->style & WS_CHILD) ? w->parent : nullptr;
}

SIMAPI HWND WINAPI GetAncestor(HWND window, UINT flags) {
    std::lock_guard<std::mutex> held(state().lock);
    Window* w = findWindow(window);
    if (!w || !w->parent) return nullptr;  // the desktop has no ancestor
    switch (flags) {
        case GA_PARENT: return w->parent;
        case GA_ROOT:
        case GA_ROOTOWNER:
            w = topLevelOf(w);
            if (flags == GA_ROOTOWNER)
                while (w->owner && findWindow(w->owner)) w = findWindow(w->owner);
            return w->handle;
    }
    return nullptr;
}

SIMAPI HWND WINAPI GetDesktopWindow() { return desktopWindow(); }

SIMAPI HWND WINAPI SetParent(HWND window, HWND parent) {
    std::lock_guard<std::mutex> held(state().lock);
    Window* w = findWindow(window);
    if (parent == desktopWindow()) parent = nullptr;
    Window* newParent = findWindow(parent ? parent : desktopWindow());
    if (!w || !w->parent || !newParent) {  // the desktop stays where it is
        setLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    for (Window* a = newParent; a; a = findWindow(a->parent))
        if (a == w) {
            setLastError(ERROR_INVALID_PARAMETER);  // would make a cycle
            return nullptr;
        }
    journal("SetParent", window, reinterpret_cast<INT_PTR>(parent));
    HWND previous = w->parent;
    moveToParent(*w, *newParent);
    if (w->style & WS_VISIBLE) invalidate(*w);  // a shown window is painted again in its new place
    return previous;
}

// Siblings and children in z-order, the topmost first.
SIMAPI HWND WINAPI GetWindow(HWND window, UINT relation) {
    std::lock_guard<std::mutex> held(state().lock);
    Window* w = liveWindow(window);
    if (!w) return nullptr;
    if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    if (relation == GW_OWNER) return w->owner;
    if (!w->parent && relation <= GW_HWNDPREV) return nullptr;  // the desktop has no siblings
    auto& list = siblingsOf(*w);
    auto at = std::find(list.begin(), list.end(), window);
    switch (relation) {
        case GW_HWNDFIRST: return list.front();
        case GW_HWNDLAST: return list.back();
        case GW_HWNDNEXT: return at + 1 == list.end() ? nullptr : *(at + 1);
        case GW_HWNDPREV: return at == list.begin() ? nullptr : *(at - 1);
    }
    setLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

// A window that comes to be shown is to be painted.
static void setShown(Window& w, bool shown) {
    if (!shown) {
        w.style &= ~DWORD(WS_VISIBLE);
    } else if (!(w.style & WS_VISIBLE)) {
        w.style |= WS_VISIBLE;
        invalidate(w);
    }
}

SIMAPI BOOL WINAPI ShowWindow(HWND window, int command) {
    bool wasVisible;
    {
        std::lock_guard<std::mutex> held(state().lock);
        Window* w = liveWindow(window);
        if (!w) return FALSE;
        journal("ShowWindow", window, command);
        wasVisible = w->style & WS_VISIBLE;
        setShown(*w, command != SW_HIDE);
    }
    bool visible = command != SW_HIDE;
    if (visible != wasVisible) sendInternal(window, WM_SHOWWINDOW, visible, 0);
    return wasVisible;
}

SIMAPI BOOL WINAPI ShowWindowAsync(HWND window, int command) {
    {
        std::lock_guard<std::mutex> held(state().lock);
        Window* w = liveWindow(window);
        if (!w) return FALSE;
        journal("ShowWindowAsync", window, command);
        setShown(*w, command != SW_HIDE);
    }
    return TRUE;
}

namespace {

RECT screenRect(Window* w) {
    POINT origin = screenOrigin(w);
    return {origin.x, origin.y, origin.x + (w->rect.right - w->rect.left), origin.y + (w->rect.bottom - w->rect.top)};
}

}  // namespace

SIMAPI BOOL WINAPI GetWindowRect(HWND window, LPRECT rect) {
    std::lock_guard<std::mutex> held(state().lock);
    Window* w = liveWindow(window);
    if (!w || !rect) return FALSE;
    *rect = screenRect(w);
    return TRUE;
}

// A window's client area is its whole rectangle: the simulation draws no frames.
SIMAPI BOOL WINAPI ClientToScreen(HWND window, LPPOINT point) {
    std::lock_guard<std::mutex> held(state().lock);
    Window* w = liveWindow(window);
    if (!w || !point) return FALSE;
    POINT origin = screenOrigin(w);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

SIMAPI BOOL WINAPI ScreenToClient(HWND window, LPPOINT point) {
    std::lock_guard<std::mutex> held(state().lock);
    Window* w = liveWindow(window);
    if (!w || !point) return FALSE;
    POINT origin = screenOrigin(w);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

namespace {
POINT cursor{};  // on the screen; guarded by the state's lock
}  // namespace

// The cursor stays where it was last put; no mouse moves it.
SIMAPI BOOL WINAPI GetCursorPos(LPPOINT point) {
    if (!point) return FALSE;
    std::lock_guard<std::mutex> held(state().lock);
    *point = cursor;
    return TRUE;
}

SIMAPI BOOL WINAPI SetCursorPos(int x, int y) {
    std::lock_guard<std::mutex> held(state().lock);
    cursor = {x, y};
    return TRUE;
}

// The window's and its client area's places on the screen (the same here),
// its styles, whether it is active; borders and class atom are not kept.
SIMAPI BOOL WINAPI GetWindowInfo(HWND window, PWINDOWINFO info) {
    std::lock_guard<std::mutex> held(state().lock);
    Window* w = liveWindow(window);
    if (!w || !info) return FALSE;
    RECT place = screenRect(w);
    *info = WINDOWINFO{sizeof(WINDOWINFO), place, place, w->style, w->exStyle, 0, 0, 0, 0, 0x0400};
    return TRUE;
}

SIM_HOOKABLE(LOCALS, BOOL, GetClientRect)(HWND window, LPRECT rect) {
    std::lock_guard<std::mutex> held(state().lock);
    Window* w = liveWindow(window);
    if (!w || !rect) return FALSE;
    *rect = {0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    return TRUE;
}

// `insertAfter` (unless SWP_NOZORDER): HWND_TOP, HWND_BOTTOM, HWND_TOPMOST,
// HWND_NOTOPMOST or a sibling to go directly below. For a window of another
// parent Win32 does nothing at all and reports success.
SIMAPI BOOL WINAPI SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    RECT now;
    {
        std::lock_guard<std::mutex> held(state().lock);
        Window* w = liveWindow(window);
        if (!w) return FALSE;
        if (!w->parent) {
            setLastError(ERROR_ACCESS_DENIED);  // the desktop
            return FALSE;
        }
        journal("SetWindowPos", window, MAKELONG(x, y));
        bool reorder = !(flags & SWP_NOZORDER) && insertAfter != window;
        if (reorder && insertAfter != HWND_TOP && insertAfter != HWND_BOTTOM && insertAfter != HWND_TOPMOST &&
            insertAfter != HWND_NOTOPMOST) {
            Window* sibling = findWindow(insertAfter);
            if (!sibling) {
                setLastError(ERROR_INVALID_WINDOW_HANDLE);
                return FALSE;
            }
            if (sibling->parent != w->parent) return TRUE;
        }
        if (!(flags & SWP_NOMOVE)) {
            w->rect.right += x - w->rect.left;
            w->rect.bottom += y - w->rect.top;
            w->rect.left = x;
            w->rect.top = y;
        }
        if (!(flags & SWP_NOSIZE)) {
            // A resized window is painted again where it grew, or whole when its
            // class redraws on that change; one that only shrinks keeps its picture.
            const int oldWidth = w->rect.right - w->rect.left, oldHeight = w->rect.bottom - w->rect.top;
            WindowClass* cls = findClass(w->className, w->processId);
            const UINT classStyle = cls ? cls->style : 0;
            if (width > oldWidth || height > oldHeight || (width != oldWidth && (classStyle & CS_HREDRAW)) ||
                (height != oldHeight && (classStyle & CS_VREDRAW)))
                invalidate(*w);
            w->rect.right = w->rect.left + width;
            w->rect.bottom = w->rect.top + height;
        }
        if (reorder) placeInZOrder(*w, insertAfter);
        if (flags & SWP_SHOWWINDOW) setShown(*w, true);
        if (flags & SWP_HIDEWINDOW) setShown(*w, false);
        now = w->rect;
    }
    if (!(flags & SWP_NOSIZE))
        sendInternal(window, WM_SIZE, 0, MAKELPARAM(now.right - now.left, now.bottom - now.top));
    return TRUE;
}

SIMAPI BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    {
        std::lock_guard<std::mutex> held(state().lock);
        journal(repaint ? "MoveWindow repaint" : "MoveWindow", window, MAKELONG(x, y));
    }
    return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// A window of another process is not asked (WM_GETTEXT): its title as the
// system keeps it is given instead, as Windows does.
SIMAPI int WINAPI GetWindowTextA(HWND window, LPSTR text, int size) {
    if (!text || size <= 0) return 0;
    text[0] = 0;
    bool ownProcess;
    std::string title;
    {
        std::lock_guard<std::mutex> held(state().lock);
        Window* w = liveWindow(window);
        if (!w) return 0;
        ownProcess = w->processId == currentQueue().processId;
        if (!ownProcess) title = w->title;
    }
    if (ownProcess) return int(sendInternal(window, WM_GETTEXT, WPARAM(size), reinterpret_cast<LPARAM>(text)));
    size_t copied = std::min(title.size(), size_t(size) - 1);
    std::memcpy(text, title.data(), copied);
    text[copied] = 0;
    return int(copied);
}

SIMAPI int WINAPI GetWindowTextLengthA(HWND window) {
    if (!IsWindow(window)) return 0;
    return int(sendInternal(window, WM_GETTEXTLENGTH, 0, 0));
}

SIMAPI BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text) {
    if (!IsWindow(window)) {
        setLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return BOOL(sendInternal(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

SIMAPI int WINAPI GetClassNameA(HWND window, LPSTR name, int size) {
    std::lock_guard<std::mutex> held(state().lock);
    Window* w = findWindow(window);
    if (!w || !name || size <= 0) {
        setLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    int length = int(std::min<size_t>(w->className.size(), size_t(size - 1)));
    std::memcpy(name, w->className.data(), length);
    name[length] = 0;
    return length;
}

// Walks the children (the top-level windows for no parent) in z-order.
SIMAPI HWND WINAPI FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName) {
    std::lock_guard<std::mutex> held(state().lock);
    Window* p = findWindow(parent ? parent : desktopWindow());
    if (!p) {
        setLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    std::vector<HWND>* list = &p->children;
    auto at = list->begin();
    if (childAfter) {
        at = std::find(list->begin(), list->end(), childAfter);
        if (at == list->end()) return nullptr;
        ++at;
    }
    for (; at != list->end(); ++at) {
        Window* w = findWindow(*at);
        if (className && !sameText(className, w->className, true)) continue;
        if (windowName && !sameText(windowName, w->title, true)) continue;
        return *at;
    }
    return nullptr;
}

SIMAPI HWND WINAPI FindWindowA(LPCSTR className, LPCSTR windowName) {
    return FindWindowExA(nullptr, nullptr, className, windowName);
}

static BOOL enumerate(std::vector<HWND> list, WNDENUMPROC procedure, LPARAM lParam, bool recurse) {
    for (HWND window : list) {
        if (!IsWindow(window)) continue;
        if (!procedure(window, lParam)) return FALSE;
        if (recurse) {
            std::vector<HWND> children;
            {
                std::lock_guard<std::mutex> held(state().lock);
                if (Window* w = findWindow(window)) children = w->children;
            }
            if (!enumerate(children, procedure, lParam, true)) return FALSE;
        }
    }
    return TRUE;
}

SIMAPI BOOL WINAPI EnumWindows(WNDENUMPROC procedure, LPARAM lParam) {
    std::vector<HWND> list;
    {
        std::lock_guard<std::mutex> held(state().lock);
        list = findWindow(desktopWindow())->children;
    }
    return enumerate(list, procedure, lParam, false);
}

// Each child in z-order, followed by its own children; every window for no parent.
SIMAPI BOOL WINAPI EnumChildWindows(HWND parent, WNDENUMPROC procedure, LPARAM lParam) {
    std::vector<HWND> list;
    {
        std::lock_guard<std::mutex> held(state().lock);
        Window* p = findWindow(parent ? parent : desktopWindow());
        if (!p) return FALSE;
        list = p->children;
    }
    enumerate(list, procedure, lParam, true);
    return TRUE;
}

SIMAPI DWORD WINAPI GetWindowThreadProcessId(HWND window, LPDWORD processId) {
    std::lock_guard<std::mutex> held(state().lock);
    Window* w = liveWindow(window);
    if (!w) return 0;
    if (processId) *processId = w->processId;
    return w->threadId;
}

SIMAPI BOOL WINAPI SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags) {
    std::lock_guard<std::mutex> held(state().lock);
    Window* w = findWindow(window);
    if (!w || !(w->exStyle & WS_EX_LAYERED)) {
        setLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    journal("SetLayeredWindowAttributes", window, flags);
    w->layeredSet = true;
    w->layeredKey = key;
    w->layeredAlpha = alpha;
    w->layeredFlags = flags;
    return TRUE;
}

SIMAPI BOOL WINAPI GetLayeredWindowAttributes(HWND window, COLORREF* key, BYTE* alpha, DWORD* flags) {
    std::lock_guard<std::mutex> held(state().lock);
    Window* w = findWindow(window);
    if (!w || !(w->exStyle & WS_EX_LAYERED) || !w->layeredSet) {
        setLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (key) *key = w->layeredKey;
    if (alpha) *alpha = w->layeredAlpha;
    if (flags) *flags = w->layeredFlags;
    return TRUE;
}

SIMAPI BOOL WINAPI UpdateWindow(HWND window) {
    if (!IsWindow(window)) return FALSE;
    {
        std::lock_guard<std::mutex> held(state().lock);
        journal("UpdateWindow", window, 0);
    }
    {
        std::lock_guard<std::mutex> held(state().lock);
        if (Window* w = findWindow(window)) w->needsPaint = false;
    }
    sendInternal(window, WM_PAINT, 0, 0);
    return TRUE;
}

SIMAPI BOOL WINAPI SetForegroundWindow(HWND window) {
    std::lock_guard<std::mutex> held(state().lock);
    if (!findWindow(window)) return FALSE;
    journal("SetForegroundWindow", window, 0);
    state().foreground = window;
    return TRUE;
}

SIMAPI HWND WINAPI GetForegroundWindow() {
    std::lock_guard<std::mutex> held(state().lock);
    return findWindow(state().foreground) ? state().foreground : nullptr;
}

// The whole window is invalidated, whatever part is named; without a window,
// every window.
SIMAPI BOOL WINAPI InvalidateRect(HWND window, const RECT*, BOOL) {
    std::lock_guard<std::mutex> held(state().lock);
    if (!window) {
        for (auto& [handle, w] : state().windows) invalidate(*w);
        return TRUE;
    }
    Window* w = findWindow(window);
    if (w) invalidate(*w);
    return w != nullptr;
}

SIMAPI LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE: return TRUE;
        case WM_SETTEXT: {
            std::lock_guard<std::mutex> held(state().lock);
            Window* w = findWindow(window);
            if (!w) return FALSE;
            w->title = lParam ? reinterpret_cast<const char*>(lParam) : "";
            return TRUE;
        }
        case WM_GETTEXT: {
            std::lock_guard<std::mutex> held(state().lock);
            Window* w = findWindow(window);
            char* out = reinterpret_cast<char*>(lParam);
            if (!w || !out || wParam == 0) return 0;
            size_t length = std::min(w->title.size(), size_t(wParam) - 1);
            std::memcpy(out, w->title.data(), length);
            out[length] = 0;
            return LRESULT(length);
        }
        case WM_GETTEXTLENGTH: {
            std::lock_guard<std::mutex> held(state().lock);
            Window* w = findWindow(window);
            return w ? LRESULT(w->title.size()) : 0;
        }
        case WM_CLOSE: DestroyWindow(window); return 0;
    }
    return 0;
}

SIMAPI LRESULT WINAPI CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!procedure) return 0;
    return procedure(window, message, wParam, lParam);
}
