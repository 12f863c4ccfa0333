// The web engine stand-in: the engine functions the plug-in calls, acting on
// the records of web_engine_state.h.
#include "web_engine_state.h"

#include <cstdio>

namespace trvsim::web {

namespace {

// A script call's arguments; a value is its argument's index + 1, 0 is undefined.
struct ExecState {
    std::vector<WString> arguments;
};

const WCHAR undefinedText[] = {'u', 'n', 'd', 'e', 'f', 'i', 'n', 'e', 'd', 0};

View* record(wkeWebView view, const char* call) {
    webEngine().calls.push_back(call);
    View* v = webView(view);
    return v && !v->destroyed ? v : nullptr;
}

std::string toText(unsigned value) { return std::to_string(value); }

bool received(View* v, const std::string& what) {
    if (!v) return false;
    v->input.push_back(what);
    return v->handlesInput;
}

// The editor page's height script: "$('#editor').css('height','600px');editor.layout();".
int editorHeightOf(const std::string& script) {
    int height = 0;
    char rest[32] = {};
    if (std::sscanf(script.c_str(), "$('#editor').css('height','%dpx');%31s", &height, rest) == 2 &&
        std::string(rest) == "editor.layout();")
        return height;
    return 0;
}

}  // namespace

WEB_ENGINE_API Engine& webEngine() {
    static auto* engine = new Engine;
    return *engine;
}

WEB_ENGINE_API View* webView(wkeWebView view) {
    for (auto& v : webEngine().views)
        if (v->handle == view) return v.get();
    return nullptr;
}

WEB_ENGINE_API View* liveWebView() {
    auto& views = webEngine().views;
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        if (!(*it)->destroyed) return it->get();
    return nullptr;
}

WEB_ENGINE_API void resetWebEngine() {
    for (auto& v : webEngine().views)
        if (v->dc) ReleaseDC(v->window, v->dc);
    webEngine() = Engine{};
}

WEB_ENGINE_API void finishLoading(wkeWebView view) {
    View* v = webView(view);
    if (v && !v->destroyed && v->loadingFinished) v->loadingFinished(view, v->loadingParameter, nullptr, 0, nullptr);
}

WEB_ENGINE_API bool callBoundFunction(const std::string& name, const std::vector<WString>& arguments,
                                      jsValue* result) {
    auto it = webEngine().bound.find(name);
    if (it == webEngine().bound.end()) return false;
    if (View* v = liveWebView(); v && !arguments.empty()) v->text = arguments[0];
    ExecState state{arguments};
    jsValue value = it->second.function(reinterpret_cast<jsExecState>(&state), it->second.parameter);
    if (result) *result = value;
    return true;
}

WEB_ENGINE_API void paintView(wkeWebView view, int x, int y, int width, int height) {
    View* v = webView(view);
    if (v && !v->destroyed && v->paintUpdated)
        v->paintUpdated(view, v->paintParameter, wkeGetViewDC(view), x, y, width, height);
}

}  // namespace trvsim::web

using namespace trvsim;
using namespace trvsim::web;

#define ENGINE_FUNCTION(result) WEB_ENGINE_EXPORT result WKE_CALL

ENGINE_FUNCTION(bool) wkeIsInitialize() {
    webEngine().calls.push_back("wkeIsInitialize");
    return webEngine().initialised;
}

ENGINE_FUNCTION(void) wkeInitialize() {
    webEngine().calls.push_back("wkeInitialize");
    webEngine().initialised = true;
}

ENGINE_FUNCTION(wkeWebView) wkeCreateWebView() {
    Engine& engine = webEngine();
    engine.calls.push_back("wkeCreateWebView");
    if (!engine.initialised) return nullptr;
    auto view = std::make_unique<View>();
    view->handle = reinterpret_cast<wkeWebView>(UINT_PTR(0x7E000 + 0x10 * engine.views.size()));
    engine.views.push_back(std::move(view));
    return engine.views.back()->handle;
}

ENGINE_FUNCTION(void) wkeDestroyWebView(wkeWebView view) {
    View* v = record(view, "wkeDestroyWebView");
    if (!v) return;
    if (v->window && IsWindow(v->window))
        v->windowProcedureAtDestroy = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(v->window, GWL_WNDPROC));
    if (v->dc) ReleaseDC(v->window, v->dc);
    v->dc = nullptr;
    v->destroyed = true;
}

ENGINE_FUNCTION(void) wkeSetHandle(wkeWebView view, HWND window) {
    if (View* v = record(view, "wkeSetHandle")) {
        if (v->dc && window != v->window) {
            ReleaseDC(v->window, v->dc);
            v->dc = nullptr;
        }
        if (window) v->window = window;
    }
}

ENGINE_FUNCTION(void) wkeSetUserKeyValue(wkeWebView view, const char* key, void* value) {
    if (View* v = record(view, "wkeSetUserKeyValue")) v->userValues[key] = value;
}

ENGINE_FUNCTION(void*) wkeGetUserKeyValue(wkeWebView view, const char* key) {
    View* v = webView(view);  // asked often: not recorded
    if (!v || v->destroyed) return nullptr;
    auto it = v->userValues.find(key);
    return it == v->userValues.end() ? nullptr : it->second;
}

ENGINE_FUNCTION(void) wkeSetTransparent(wkeWebView view, bool transparent) {
    if (View* v = record(view, "wkeSetTransparent")) v->transparent = transparent;
}

ENGINE_FUNCTION(void) wkeSetNavigationToNewWindowEnable(wkeWebView view, bool enable) {
    if (View* v = record(view, "wkeSetNavigationToNewWindowEnable")) v->navigationToNewWindow = enable;
}

ENGINE_FUNCTION(void) wkeSetNpapiPluginsEnabled(wkeWebView view, bool enable) {
    if (View* v = record(view, "wkeSetNpapiPluginsEnabled")) v->npapiPlugins = enable;
}

ENGINE_FUNCTION(void) wkeSetDeviceParameter(wkeWebView view, const char* device, const char* text, int, float) {
    if (View* v = record(view, "wkeSetDeviceParameter")) v->deviceParameters[device] = text ? text : "";
}

ENGINE_FUNCTION(void) wkeOnPaintUpdated(wkeWebView view, wkePaintUpdatedCallback callback, void* parameter) {
    if (View* v = record(view, "wkeOnPaintUpdated")) {
        v->paintUpdated = callback;
        v->paintParameter = parameter;
    }
}

ENGINE_FUNCTION(void) wkeOnLoadingFinish(wkeWebView view, wkeLoadingFinishCallback callback, void* parameter) {
    if (View* v = record(view, "wkeOnLoadingFinish")) {
        v->loadingFinished = callback;
        v->loadingParameter = parameter;
    }
}

ENGINE_FUNCTION(void) wkeLoadFileW(wkeWebView view, const WCHAR* path) {
    if (View* v = record(view, "wkeLoadFileW")) {
        v->loadedFiles.emplace_back(path ? path : WString().c_str());
        v->pageFound = GetFileAttributesA(utf16ToGbk(v->loadedFiles.back()).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
}

ENGINE_FUNCTION(jsValue) wkeRunJS(wkeWebView view, const char* script) {
    if (View* v = record(view, "wkeRunJS")) {
        v->scripts.emplace_back(script ? script : "");
        if (int height = editorHeightOf(v->scripts.back())) v->editorHeight = height;
    }
    return 0;
}

ENGINE_FUNCTION(void) wkeJsBindFunction(const char* name, jsNativeFunction function, void* parameter,
                                        unsigned argumentCount) {
    webEngine().calls.push_back("wkeJsBindFunction");
    webEngine().bound[name] = {function, parameter, argumentCount};
}

ENGINE_FUNCTION(int) jsArgCount(jsExecState state) {
    return int(reinterpret_cast<ExecState*>(state)->arguments.size());
}

ENGINE_FUNCTION(jsValue) jsArg(jsExecState state, int index) {
    return index >= 0 && index < jsArgCount(state) ? index + 1 : 0;
}

ENGINE_FUNCTION(const WCHAR*) jsToStringW(jsExecState state, jsValue value) {
    if (value <= 0 || value > jsArgCount(state)) return undefinedText;
    return reinterpret_cast<ExecState*>(state)->arguments[size_t(value - 1)].c_str();
}

ENGINE_FUNCTION(jsValue) jsUndefined() { return 0; }

ENGINE_FUNCTION(void) wkeResize(wkeWebView view, int width, int height) {
    if (View* v = record(view, "wkeResize")) {
        v->width = width;
        v->height = height;
    }
}

ENGINE_FUNCTION(void) wkeRepaintIfNeeded(wkeWebView view) { record(view, "wkeRepaintIfNeeded"); }

ENGINE_FUNCTION(HDC) wkeGetViewDC(wkeWebView view) {
    View* v = webView(view);
    if (!v || v->destroyed) return nullptr;
    if (!v->dc) v->dc = GetDC(v->window);
    return v->dc;
}

ENGINE_FUNCTION(bool) wkeFireKeyDownEvent(wkeWebView view, unsigned key, unsigned flags, bool) {
    return received(record(view, "wkeFireKeyDownEvent"), "keydown " + toText(key) + " " + toText(flags));
}

ENGINE_FUNCTION(bool) wkeFireKeyUpEvent(wkeWebView view, unsigned key, unsigned flags, bool) {
    return received(record(view, "wkeFireKeyUpEvent"), "keyup " + toText(key) + " " + toText(flags));
}

ENGINE_FUNCTION(bool) wkeFireKeyPressEvent(wkeWebView view, unsigned character, unsigned flags, bool) {
    return received(record(view, "wkeFireKeyPressEvent"), "keypress " + toText(character) + " " + toText(flags));
}

ENGINE_FUNCTION(bool) wkeFireMouseEvent(wkeWebView view, unsigned message, int x, int y, unsigned flags) {
    return received(record(view, "wkeFireMouseEvent"), "mouse " + toText(message) + " " + std::to_string(x) + " " +
                                                           std::to_string(y) + " " + toText(flags));
}

ENGINE_FUNCTION(bool) wkeFireMouseWheelEvent(wkeWebView view, int x, int y, int delta, unsigned flags) {
    return received(record(view, "wkeFireMouseWheelEvent"), "wheel " + std::to_string(x) + " " + std::to_string(y) +
                                                                " " + std::to_string(delta) + " " + toText(flags));
}

ENGINE_FUNCTION(bool) wkeFireContextMenuEvent(wkeWebView view, int x, int y, unsigned flags) {
    return received(record(view, "wkeFireContextMenuEvent"),
                    "contextmenu " + std::to_string(x) + " " + std::to_string(y) + " " + toText(flags));
}

ENGINE_FUNCTION(bool) wkeFireWindowsMessage(wkeWebView view, HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
    if (result) *result = 0;
    return received(record(view, "wkeFireWindowsMessage"), "message " + toText(message));
}

ENGINE_FUNCTION(void) wkeSetFocus(wkeWebView view) {
    if (View* v = record(view, "wkeSetFocus")) {
        v->focused = true;
        v->input.push_back("focus");
    }
}

ENGINE_FUNCTION(void) wkeKillFocus(wkeWebView view) {
    if (View* v = record(view, "wkeKillFocus")) {
        v->focused = false;
        v->input.push_back("killfocus");
    }
}

ENGINE_FUNCTION(wkeRect) wkeGetCaretRect(wkeWebView view) {
    View* v = record(view, "wkeGetCaretRect");
    return v ? v->caret : wkeRect{0, 0, 0, 0};
}
