// One web view of the engine embedded in a window: its creation, the bridge
// from the window's messages to the engine, painting, callbacks and teardown.
// Its per-view state lives with the view as the engine's user values.
#pragma once

#include <web_engine.h>
#include <windows.h>

#include <string>

class WebViewHost {
public:
    wkeWebView view = nullptr;

    // Starts the engine on first use, creates the view and embeds it in
    // `window` (0: a view without a window); false when the object already
    // has a view, the window is not a window or the engine gives no view.
    bool createInWindow(HWND window);
    // Takes the view out of its window and destroys it; nothing without one.
    void destroy();

    void setNavigationToNewWindow(bool enable) { wkeSetNavigationToNewWindowEnable(view, enable); }
    void setNpapiPlugins(bool enable) { wkeSetNpapiPluginsEnabled(view, enable); }
    void setDeviceParameter(const char* name, const char* text, int number, float fraction) {
        wkeSetDeviceParameter(view, name, text, number, fraction);
    }
    // Registers `handler` (5 arguments, WINAPI) for the end of loading.
    void onLoadingFinished(const void* handler, void* parameter);
    void loadFile(const std::string& gbkPath);
    void runScript(const std::string& script) { wkeRunJS(view, script.c_str()); }
    // Binds a script function to `handler` (jsValue WINAPI (jsExecState)).
    static void bindFunction(const char* name, const void* handler, unsigned argumentCount);
};

// At unload: removes the keyboard hook and frees the script bindings'
// adapter, which otherwise stay as long as the process.
void releaseWebViewHosting();

// The procedure of a window holding a view: hands its input, focus, size and
// painting to the engine and passes the rest on to the window's own procedure.
LRESULT CALLBACK viewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
