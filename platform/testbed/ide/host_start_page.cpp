// The host's start page: a page holding the host's hyperlinks and then its
// browser control, whose document is an object of ours reached as the
// browser's is, through "WM_HTML_GETOBJECT" and LresultFromObject. The
// document reports "complete" once its load time has passed since it was
// made, and its window records the scripts run in it.
#include "sim_ide.h"

#include <oleacc.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "testbed_control.h"

namespace trvsim {

namespace {

const char StartPageClass[] = "EStartPage";
const char HyperlinkClass[] = "MyHyperLinker";
const char BrowserHostClass[] = "EBrowserHost";

// {626FC520-A41E-11CF-A731-00A0C9082637}: the document interface asked for.
const IID documentInterface = {0x626FC520, 0xA41E, 0x11CF, {0xA7, 0x31, 0x00, 0xA0, 0xC9, 0x08, 0x26, 0x37}};
const IID dispatchInterface = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID unknownInterface = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Member identifiers of the document and of its window.
enum Member : DISPID { readyStateMember = 1, parentWindowMember, execScriptMember };

struct ScriptLog {
    std::mutex lock;
    std::vector<SimIde::StartPageScript> scripts;
};

// Both objects are called from other threads too (on the simulated platform
// directly, under Windows from COM's own threads when marshalled).
class Automation : public IDispatch {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (iid != unknownInterface && iid != dispatchInterface && !(document_ && iid == documentInterface))
            return E_NOINTERFACE;
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        LONG left = --references_;
        if (left == 0) delete this;
        return ULONG(left);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        if (!names || !ids || count != 1) return E_INVALIDARG;
        std::string name = utf16ToGbk(WString(names[0]));
        for (auto [member, text] : members())
            if (name == text) {
                ids[0] = member;
                return S_OK;
            }
        ids[0] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }

protected:
    explicit Automation(bool document) : document_(document) {}
    virtual ~Automation() = default;
    virtual std::vector<std::pair<DISPID, const char*>> members() const = 0;

private:
    bool document_;
    std::atomic<LONG> references_{1};
};

BSTR bstrOf(const char* ascii) {
    WString text = trvsim::ascii(ascii);
    return SysAllocStringLen(text.data(), UINT(text.size()));
}

class PageWindow final : public Automation {
public:
    explicit PageWindow(std::shared_ptr<ScriptLog> log) : Automation(false), log_(std::move(log)) {}

    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                                     EXCEPINFO*, UINT*) override {
        if (member != execScriptMember) return DISP_E_MEMBERNOTFOUND;
        if (!(flags & DISPATCH_METHOD) || !parameters) return DISP_E_MEMBERNOTFOUND;
        if (parameters->cArgs != 2 || parameters->cNamedArgs != 0) return DISP_E_BADPARAMCOUNT;
        // The last argument first: the language, then the code.
        const VARIANT& language = parameters->rgvarg[0];
        const VARIANT& code = parameters->rgvarg[1];
        if (language.vt != VT_BSTR || code.vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
        auto text = [](BSTR b) { return b ? utf16ToGbk(WString(b, SysStringLen(b))) : std::string(); };
        {
            std::lock_guard<std::mutex> held(log_->lock);
            log_->scripts.push_back({text(code.bstrVal), text(language.bstrVal), GetCurrentThreadId()});
        }
        if (result) VariantInit(result);
        return S_OK;
    }

private:
    std::vector<std::pair<DISPID, const char*>> members() const override { return {{execScriptMember, "execScript"}}; }
    std::shared_ptr<ScriptLog> log_;
};

class PageDocument final : public Automation {
public:
    PageDocument(DWORD loadMs, std::shared_ptr<ScriptLog> log)
        : Automation(true), madeAt_(GetTickCount()), loadMs_(loadMs), log_(std::move(log)) {}

    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                     UINT*) override {
        if (!(flags & DISPATCH_PROPERTYGET) || !result) return DISP_E_MEMBERNOTFOUND;
        VariantInit(result);
        if (member == readyStateMember) {
            result->vt = VT_BSTR;
            result->bstrVal = bstrOf(GetTickCount() - madeAt_ >= loadMs_ ? "complete" : "loading");
            return S_OK;
        }
        if (member == parentWindowMember) {
            result->vt = VT_DISPATCH;
            result->pdispVal = new PageWindow(log_);
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    std::vector<std::pair<DISPID, const char*>> members() const override {
        return {{readyStateMember, "readyState"}, {parentWindowMember, "parentWindow"}};
    }
    DWORD madeAt_, loadMs_;
    std::shared_ptr<ScriptLog> log_;
};

// The start page of the IDE now open: its windows, its document and what ran in it.
struct StartPage {
    HWND page{}, shellEmbedding{}, browser{};
    DWORD loadMs = 0;
    IDispatch* document = nullptr;
    std::shared_ptr<ScriptLog> log = std::make_shared<ScriptLog>();
};
StartPage* startPage = nullptr;

LRESULT CALLBACK startPageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefMDIChildProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK plainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// The browser hands out its document to whoever asks with WM_HTML_GETOBJECT.
LRESULT CALLBACK browserProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    static const UINT getObject = RegisterWindowMessageA("WM_HTML_GETOBJECT");
    if (message == getObject && startPage && startPage->browser == window && startPage->document)
        return LresultFromObject(documentInterface, wParam, startPage->document);
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND makeChild(const char* cls, const char* title, HWND parent, RECT r) {
    return CreateWindowExA(0, cls, title, WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left, r.bottom - r.top,
                           parent, nullptr, nullptr, nullptr);
}

void closeStartPage() {
    if (!startPage) return;
    if (startPage->document) startPage->document->Release();
    delete startPage;
    startPage = nullptr;
}

}  // namespace

HWND SimIde::openStartPage(int loadMs, bool withBrowser, const std::vector<std::string>& linksGbk) {
    closeStartPage();
    registerHostWindowClass(StartPageClass, startPageProcedure);
    for (const char* cls : {HyperlinkClass, BrowserHostClass, "Shell Embedding", "Shell DocObject View"})
        registerHostWindowClass(cls, plainProcedure);
    registerHostWindowClass("Internet Explorer_Server", browserProcedure);
    MDICREATESTRUCTA request{StartPageClass, "", nullptr, 0, 0, 600, 400, 0, 0};
    auto page = reinterpret_cast<HWND>(SendMessageA(mdiClient(), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&request)));
    if (!page) return nullptr;
    startPage = new StartPage;
    startPage->page = page;
    startPage->loadMs = DWORD(loadMs);
    int x = 10;
    for (const std::string& link : linksGbk) {
        makeChild(HyperlinkClass, link.c_str(), page, {x, 10, x + 60, 28});
        x += 70;
    }
    HWND host = makeChild(BrowserHostClass, "", page, {0, 40, 600, 400});
    startPage->shellEmbedding = makeChild("Shell Embedding", "", host, {0, 0, 600, 360});
    SetWindowTextA(page, "起始页");
    if (withBrowser) makeStartPageBrowser();
    return page;
}

bool SimIde::makeStartPageBrowser() {
    if (!startPage || startPage->browser || !IsWindow(startPage->shellEmbedding)) return false;
    startPage->document = new PageDocument(startPage->loadMs, startPage->log);
    HWND view = makeChild("Shell DocObject View", "", startPage->shellEmbedding, {0, 0, 600, 360});
    startPage->browser = makeChild("Internet Explorer_Server", "", view, {0, 0, 600, 360});
    return true;
}

HWND SimIde::startPageBrowser() const { return startPage ? startPage->browser : nullptr; }
HWND SimIde::startPageShellEmbedding() const { return startPage ? startPage->shellEmbedding : nullptr; }

std::vector<SimIde::StartPageScript> SimIde::startPageScripts() const {
    if (!startPage) return {};
    std::lock_guard<std::mutex> held(startPage->log->lock);
    return startPage->log->scripts;
}

void SimIde::forgetStartPage() { closeStartPage(); }

}  // namespace trvsim
