#include "start_page_restyler.h"

#include <oleacc.h>
#include <xcgui.h>

#include "data/code_page_text.h"
#include "host/carried_files.h"
#include "host/ide_window_map.h"
#include "host/lifecycle.h"
#include "host/toolkit_text.h"
#include "panes/host_interception.h"
#include "panes/pumped_wait.h"

namespace {

const char browserClass[] = "Internet Explorer_Server";
const char documentInterface[] = "{626FC520-A41E-11CF-A731-00A0C9082637}";  // IHTMLDocument
const DWORD getObjectTimeout = 1000;  // ms
const int readinessTimeout = 5000;    // ms
const int pollInterval = 10;          // ms
const int panelWidth = 680, panelHeight = 420;

// The maker's page, linked from the start page's list of links.
const char makerAddress[] = "https://tarvolin.example/";

WideText wide(const std::string& gbk) { return wideFromCodePage(936, gbk); }

std::string classNameOf(HWND window) {
    char name[255] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string base64(const unsigned char* bytes, size_t size) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < size; i += 3) {
        unsigned long group = static_cast<unsigned long>(bytes[i]) << 16;
        if (i + 1 < size) group |= static_cast<unsigned long>(bytes[i + 1]) << 8;
        if (i + 2 < size) group |= bytes[i + 2];
        text += digits[group >> 18 & 63];
        text += digits[group >> 12 & 63];
        text += i + 1 < size ? digits[group >> 6 & 63] : '=';
        text += i + 2 < size ? digits[group & 63] : '=';
    }
    return text;
}

// The browser window at or below `window`, depth first; messages are served
// between one child's subtree and the next.
HWND findBrowserWindow(HWND window) {
    if (classNameOf(window) == browserClass) return window;
    for (HWND child = FindWindowExA(window, nullptr, nullptr, nullptr); child;
         child = FindWindowExA(window, child, nullptr, nullptr)) {
        if (HWND found = findBrowserWindow(child)) return found;
        dispatchPendingMessages();
    }
    return nullptr;
}

const IID noInterface{};  // IID_NULL

// The member's dispatch identifier; false when the object has no such member.
bool memberId(IDispatch* object, const char* name, DISPID& id) {
    WideText text = wide(name);
    LPOLESTR names[] = {text.data()};
    return SUCCEEDED(object->GetIDsOfNames(noInterface, names, 1, LOCALE_USER_DEFAULT, &id));
}

// The property's value (VT_EMPTY when it cannot be read); the caller clears it.
VARIANT propertyOf(IDispatch* object, const char* name) {
    VARIANT value;
    VariantInit(&value);
    DISPID id;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    if (memberId(object, name, id))
        object->Invoke(id, noInterface, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr);
    return value;
}

VARIANT textVariant(const std::string& gbk) {
    VARIANT value;
    VariantInit(&value);
    WideText text = wide(gbk);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocStringLen(text.data(), UINT(text.size()));
    return value;
}

}  // namespace

BrowserDocument::BrowserDocument() { CoInitialize(nullptr); }

BrowserDocument::~BrowserDocument() {
    if (document_) document_->Release();
    CoUninitialize();
}

bool BrowserDocument::attach(HWND window) {
    if (document_) {
        document_->Release();
        document_ = nullptr;
    }
    browserWindow_ = findBrowserWindow(window);
    if (!browserWindow_) return false;
    UINT getObject = RegisterWindowMessageA("WM_HTML_GETOBJECT");
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(browserWindow_, getObject, 0, 0, SMTO_ABORTIFHUNG, getObjectTimeout, &result))
        return false;
    IID documentId;
    if (FAILED(CLSIDFromString(wide(documentInterface).c_str(), &documentId))) return false;
    void* object = nullptr;
    if (ObjectFromLresult(LRESULT(result), documentId, 0, &object) != S_OK) return false;
    document_ = static_cast<IDispatch*>(object);
    return true;
}

void BrowserDocument::reattachIfEmpty() {
    if (!document_ && browserWindow_) attach(browserWindow_);
}

bool BrowserDocument::waitUntilComplete(int timeout, bool useTimeout) {
    if (!useTimeout) timeout = readinessTimeout;
    DWORD start = GetTickCount();
    while (GetTickCount() - start < DWORD(timeout)) {
        reattachIfEmpty();
        if (document_) {
            VARIANT state = propertyOf(document_, "readyState");
            bool complete = state.vt == VT_BSTR && state.bstrVal &&
                            codePageFromWide(936, WideTextView(state.bstrVal, SysStringLen(state.bstrVal))) == "complete";
            VariantClear(&state);
            if (complete) return true;
        }
        waitPumping(pollInterval);
    }
    return false;
}

void BrowserDocument::runScript(const std::string& codeGbk, const std::string& language) {
    if (!document_) return;
    VARIANT window = propertyOf(document_, "parentWindow");
    DISPID execScript;
    if (window.vt == VT_DISPATCH && window.pdispVal && memberId(window.pdispVal, "execScript", execScript)) {
        VARIANT arguments[2] = {textVariant(language == "VBScript" ? "VBScript" : "JavaScript"),
                                textVariant(codeGbk)};  // the last argument first
        DISPPARAMS call{arguments, nullptr, 2, 0};
        VARIANT result;
        VariantInit(&result);
        window.pdispVal->Invoke(execScript, noInterface, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &call, &result, nullptr,
                                nullptr);
        VariantClear(&result);
        for (VARIANT& argument : arguments) VariantClear(&argument);
    }
    VariantClear(&window);
}

const std::string& restylingScript() {
    static const std::string script = [] {
        const std::string yaHei = "'\"Microsoft YaHei\", sans-serif'";
        const std::string statements[] = {
            "$('.left_margin').css('display','none');",
            "$('.topgg').css('display','none');",
            std::string("$('.guanzhulist').eq(2).append('<li class=\"icon_link\"><a target=\"_blank\" "
                        "hidefocus=\"true\" href=\"") +
                makerAddress + "\">Tarvolin(支持库)</a></li>');",
            "$('.left_tree h2').css('color','#84CEFF');",
            "$('.left_tree').css('border','0');",
            "$('body').css('background-color','#252526');",
            "$('html').css('background-color','#252526');",
            "$('.tree_expand').css('background-color','#2d2d30');",
            "$('.tree_close').css('background-color','#2d2d30');",
            "$('.left_tree .linklist td').css('border-top-color','#3f3f40');",
            "$('.left_tree .linklist .subject').css('border-left-color','#3f3f40');",
            "$('.topgg').css('background-color','#2d2d30');",
            "$('.topgg').css('border','1px solid rgba(63, 63, 64,255)');",
            "$('font').css('font-family'," + yaHei + ");",
            "$('font').attr('color','rgba(241,241,241,255)');",
            "$('a:link').css('color','#1796f9');",
            "$('.subject').css('color','#f1f1f1');",
            "$('.artbody').css('color','#f1f1f1');",
            "$('.artbody b').css('color','#90D48D');",
            "$('.artbody').css('font-family'," + yaHei + ");",
            "$('.artbody h3').css('color','#D8AC6B');",
            "$('.left_tree .linklist .subject').css('font-family'," + yaHei + ");",
            "$('.left_tree .linklist .subject').css('color','#B7B9C5');",
            "$('.left_tree .linklist .num').css('background-image','url(data:image/png;base64," +
                base64(carriedStartPageBadge.bytes, carriedStartPageBadge.size) + ")');",
            "$('.icon_qun').css('color','#f1f1f1');",
            "$('.icon_weixin').css('color','#f1f1f1');",
        };
        std::string joined;
        for (const std::string& statement : statements) joined += (joined.empty() ? "" : "\r\n") + statement;
        return joined;
    }();
    return script;
}

namespace {

// Each thread holds a reference to this module, taken before it starts and
// dropped as it ends, as the project watcher's does.
void startModuleThread(LPTHREAD_START_ROUTINE routine, void* argument) {
    HMODULE self;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(routine), &self)) return;
    HANDLE thread = CreateThread(nullptr, 0, routine, argument, 0, nullptr);
    if (thread)
        CloseHandle(thread);
    else
        FreeLibrary(self);
}

[[noreturn]] void endModuleThread(LPTHREAD_START_ROUTINE routine) {
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(routine), &self);
    FreeLibraryAndExitThread(self, 0);
}

DWORD WINAPI StartPageScript(LPVOID shellEmbedding) {
    {
        BrowserDocument document;
        if (document.attach(static_cast<HWND>(shellEmbedding))) document.runScript(restylingScript(), "");
    }
    endModuleThread(&StartPageScript);
}

// Asks the host main window every 10 ms until it has taken the start page.
// It also ends once the hyperlink is gone (the start page closed before its
// browser came) or the host is closing, so that it never outlives the page.
void findStartPage(HWND hyperlink) {
    while (hostClosing == 0 && IsWindow(hyperlink)) {
        HWND next = GetWindow(hyperlink, GW_HWNDNEXT);
        HWND child = next ? GetWindow(next, GW_CHILD) : nullptr;
        if (child && classNameOf(child) == "Shell Embedding" &&
            SendMessageA(ideWindows->mainWindow(), startPageMessage, WPARAM(child), 0) == 1)
            return;
        waitPumping(pollInterval);
        dispatchPendingMessages();
    }
}

DWORD WINAPI StartPageFinder(LPVOID hyperlink) {
    findStartPage(static_cast<HWND>(hyperlink));
    endModuleThread(&StartPageFinder);
}

}  // namespace

void startStartPageFinder(HWND hyperlink) { startModuleThread(&StartPageFinder, hyperlink); }

LRESULT handleStartPageMessage(HWND shellEmbedding) {
    BrowserDocument document;
    if (!document.attach(shellEmbedding)) return 0;
    if (document.waitUntilComplete(0, false)) startModuleThread(&StartPageScript, shellEmbedding);
    return 1;
}

void showPicturePanel(HWND hostWindow) {
    MoveWindow(hostWindow, (GetSystemMetrics(SM_CXSCREEN) - panelWidth) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - panelHeight) / 2, panelWidth, panelHeight, FALSE);
    HWINDOW window = XWnd_CreateEx(0, WS_CHILD | WS_VISIBLE, toToolkitText("www").c_str(), 0, 0, panelWidth,
                                   panelHeight, toToolkitText("aaaa").c_str(), hostWindow, 0);
    if (!XC_IsHWINDOW(window)) return;
    HXCGUI picture = XShapePic_Create(0, 0, panelWidth, panelHeight, window);
    XShapePic_SetImage(picture, XImage_LoadMemory(carriedPicturePanel.bytes, int(carriedPicturePanel.size), FALSE));
    XWnd_AdjustLayout(window);
    XWnd_ShowWindow(window, SW_SHOW);
    XWnd_RedrawWnd(window, FALSE);
}
