#include "web_editor_window.h"

#include <xcgui.h>

#include <string>

#include "../data/code_page_text.h"
#include "../editor/code_page_tabs.h"
#include "../host/toolkit_text.h"

WebViewHost WebEditorView;
int pageLoaded = 0;

namespace {

const char* const formClass = "TarvolinWebEditorForm";
const char* const pagePath = "lib\\Tarvolin\\editMin\\HTMLPage.html";

HINSTANCE ownModule() {
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&createWebEditor), &self);
    return self;
}

LRESULT CALLBACK formProcedure(HWND form, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY && form == webEditorForm) webEditorForm = nullptr;
    return DefWindowProcA(form, message, wParam, lParam);
}

// The form "窗口": no controls, hidden until the tab bar shows it.
void loadForm() {
    if (webEditorForm) return;
    WNDCLASSA cls{};
    cls.lpfnWndProc = formProcedure;
    cls.hInstance = ownModule();
    cls.lpszClassName = formClass;
    RegisterClassA(&cls);  // once per process: later calls fail and keep it
    webEditorForm = CreateWindowExA(0, formClass, "窗口", WS_POPUP | WS_CLIPCHILDREN, 50, 50, 380, 250, nullptr,
                                    nullptr, cls.hInstance, nullptr);
}

// Replaces the file's content by writing a file beside it and renaming that
// over it, so that the file holds either its old or its new text whatever
// happens meanwhile; false when the new text could not be put in place.
bool replaceFileContent(const std::string& path, const std::string& bytes) {
    std::string temporary = path + ".trvsave";
    HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool whole = bytes.empty() || (WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
                                   written == bytes.size());
    whole = CloseHandle(file) && whole;
    if (whole && MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileA(temporary.c_str());
    return false;
}

}  // namespace

void createWebEditor() {
    loadForm();
    WebEditorView.createInWindow(webEditorForm);
    WebEditorView.setNavigationToNewWindow(false);
    WebEditorView.setNpapiPlugins(true);
    WebEditorView.setDeviceParameter("navigator.platform", "Linux", 0, 0.0f);
    WebEditorView.onLoadingFinished(reinterpret_cast<const void*>(&onPageLoaded), nullptr);
    WebViewHost::bindFunction("CallSaveFile", reinterpret_cast<const void*>(&saveFromPage), 1);
    WebEditorView.loadFile(pagePath);
}

void placeWebEditor(HWND window) {
    if (!webEditorForm) return;
    // A window taken into another is its child: the style says so before it moves.
    SetWindowLongA(webEditorForm, GWL_STYLE, (GetWindowLongA(webEditorForm, GWL_STYLE) & ~WS_POPUP) | WS_CHILD);
    SetParent(webEditorForm, window);
    RECT place{};
    GetWindowRect(window, &place);
    MoveWindow(webEditorForm, 0, 0, place.right - place.left, place.bottom - place.top, FALSE);
}

void fitEditorHeight() {
    if (!webEditorForm || pageLoaded != 1) return;
    RECT place{};
    GetWindowRect(webEditorForm, &place);
    WebEditorView.runScript("$('#editor').css('height','" + std::to_string(place.bottom - place.top) +
                            "px');editor.layout();");
}

void releaseWebEditor() {
    UnregisterClassA(formClass, ownModule());
    releaseWebViewHosting();
}

jsValue WINAPI saveFromPage(jsExecState state) {
    std::string text;
    if (jsArgCount(state) > 0)
        if (const WCHAR* value = jsToStringW(state, jsArg(state, 0))) text = codePageFromWide(936, value);
    HELE tab = elementNamed("codePageTab");
    std::string path;
    if (XC_IsHXCGUI(tab, XC_TABBAR)) {
        int selected = XTabBar_GetSelect(tab);
        HELE label = selected >= 0 ? XTabBar_GetLabel(tab, selected) : nullptr;
        if (const WCHAR* tooltip = label ? XEle_GetToolTip(label) : nullptr)
            if (const char* ansi = XC_wtoa(tooltip)) path = ansi;
    }
    if (!path.empty()) {
        WideText wide = wideFromCodePage(936, text);
        replaceFileContent(path, codePageFromWide(CP_UTF8, wide));
    }
    return jsUndefined();
}

void WINAPI onPageLoaded(wkeWebView, void*, const void*, int, const void*) {
    pageLoaded = 1;
    fitEditorHeight();
}
