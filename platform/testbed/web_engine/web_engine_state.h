// State of the web engine stand-in, open to the simulated IDE's scenarios
// and snapshot and to tests: the views with their windows, user values,
// callbacks, loaded files, scripts run and input received, and the script
// functions bound. It renders nothing and runs no script; what a page would
// do, a test or scenario does through the calls below. UI thread only.
#pragma once

#include <web_engine.h>

#include "../testbed_control.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace trvsim::web {

struct View {
    wkeWebView handle{};
    HWND window{};
    bool destroyed = false;
    std::map<std::string, void*> userValues;
    bool transparent = true;
    bool navigationToNewWindow = true;
    bool npapiPlugins = false;
    std::map<std::string, std::string> deviceParameters;  // name to text
    int width = 0, height = 0;
    wkePaintUpdatedCallback paintUpdated{};
    void* paintParameter{};
    wkeLoadingFinishCallback loadingFinished{};
    void* loadingParameter{};
    std::vector<WString> loadedFiles;
    bool pageFound = false;       // the last file loaded exists
    std::vector<std::string> scripts;  // as run, UTF-8
    int editorHeight = 0;         // from the last height script of the editor page; 0: none yet
    std::vector<std::string> input;    // keys, mouse, focus, as the view received them
    bool handlesInput = true;     // what the input calls answer
    wkeRect caret{12, 40, 2, 18};
    WString text;                 // the page's editor text, as the page last handed it over
    HDC dc{};
    bool focused = false;
    WNDPROC windowProcedureAtDestroy{};  // the window's procedure when the view was destroyed
};

struct BoundFunction {
    jsNativeFunction function{};
    void* parameter{};
    unsigned argumentCount = 0;
};

struct Engine {
    bool initialised = false;
    std::vector<std::unique_ptr<View>> views;  // in creation order, destroyed ones too
    std::map<std::string, BoundFunction> bound;
    std::vector<std::string> calls;  // the engine functions called, in order
};

WEB_ENGINE_API Engine& webEngine();
WEB_ENGINE_API View* webView(wkeWebView view);
// The last view made that is not destroyed; null when none.
WEB_ENGINE_API View* liveWebView();
// Forgets every view, binding and record, as a fresh process would have it.
WEB_ENGINE_API void resetWebEngine();
// The page finished loading: the view's loading-finished callback runs.
WEB_ENGINE_API void finishLoading(wkeWebView view);
// The page calls a bound function with text arguments; false when no such
// function is bound. The result is the function's value.
WEB_ENGINE_API bool callBoundFunction(const std::string& name, const std::vector<WString>& arguments,
                                      jsValue* result);
// The engine painted a rectangle of the view: its paint callback runs.
WEB_ENGINE_API void paintView(wkeWebView view, int x, int y, int width, int height);

}  // namespace trvsim::web
