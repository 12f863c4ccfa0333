// The host's code pages, switch bar, completion popup and output tabs, driven
// the way the host drives them: its own SendMessageA calls to its windows.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "sim_ide.h"

namespace trvsim {

namespace {

const char* const PageClass = "ECodePage";
const char* const ViewClass = "EPageView";
const char* const EditorClass = "ECodeEditor";
const int ViewId = 0xE900, VerticalBarId = 0xEA10, HorizontalBarId = 0xEA00, EditorId = 1;

// A page holds a view with the page's two scroll bars along its right and
// bottom edges and, in the rest, an inner view holding the code editor. The
// host fits the view to the page's client rectangle as GetClientRect gives it.
void layOutPage(HWND page) {
    HWND view = GetDlgItem(page, ViewId);
    if (!view) return;
    RECT client{};
    GetClientRect(page, &client);
    int width = client.right - client.left, height = client.bottom - client.top;
    MoveWindow(view, client.left, client.top, width, height, TRUE);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    int codeWidth = std::max(width - bar, 0), codeHeight = std::max(height - bar, 0);
    MoveWindow(GetDlgItem(view, VerticalBarId), codeWidth, 0, bar, codeHeight, TRUE);
    MoveWindow(GetDlgItem(view, HorizontalBarId), 0, codeHeight, codeWidth, bar, TRUE);
    HWND inner = GetDlgItem(view, ViewId);
    MoveWindow(inner, 0, 0, codeWidth, codeHeight, TRUE);
    MoveWindow(GetDlgItem(inner, EditorId), 0, 0, codeWidth, codeHeight, TRUE);
}

LRESULT CALLBACK pageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE) layOutPage(window);
    return DefMDIChildProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK viewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND makeChild(const char* cls, int id, HWND parent, DWORD style = 0) {
    return CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(INT_PTR(id)), nullptr, nullptr);
}

const char* const verticalCodes[] = {"SB_LINEUP", "SB_LINEDOWN", "SB_PAGEUP", "SB_PAGEDOWN", "SB_THUMBPOSITION",
                                     "SB_THUMBTRACK", "SB_TOP", "SB_BOTTOM", "SB_ENDSCROLL"};
const char* const horizontalCodes[] = {"SB_LINELEFT", "SB_LINERIGHT", "SB_PAGELEFT", "SB_PAGERIGHT", "SB_THUMBPOSITION",
                                       "SB_THUMBTRACK", "SB_LEFT", "SB_RIGHT", "SB_ENDSCROLL"};

// The editor's bar of one direction: a child of the page's view.
HWND editorBar(HWND editor, bool vertical) {
    return GetDlgItem(GetParent(GetParent(editor)), vertical ? VerticalBarId : HorizontalBarId);
}

// Tells the page's bar of one direction where the editor stands: the whole
// record (range, page, position) or the position alone.
void showEditorPlace(HWND editor, const SimIde::CodeEditor& e, bool vertical, UINT mask) {
    const SimIde::CodeEditor::Axis& axis = vertical ? e.lines : e.columns;
    SCROLLINFO info{sizeof info, mask, 0, axis.length - 1, UINT(axis.shown), axis.first, 0};
    SetScrollInfo(editorBar(editor, vertical), SB_CTL, &info, TRUE);
}

}  // namespace

LRESULT CALLBACK SimIde::editorProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* ide = reinterpret_cast<SimIde*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_CREATE) {
        ide = static_cast<SimIde*>(reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(ide));
        const CodeEditor& made = ide->editors_[window];
        showEditorPlace(window, made, true, SIF_ALL);
        showEditorPlace(window, made, false, SIF_ALL);
        return 0;
    }
    if (message == WM_DESTROY && ide) ide->editors_.erase(window);
    if ((message != WM_VSCROLL && message != WM_HSCROLL) || !ide) return DefWindowProcA(window, message, wParam, lParam);
    bool vertical = message == WM_VSCROLL;
    CodeEditor& e = ide->editors_[window];
    CodeEditor::Axis& axis = vertical ? e.lines : e.columns;
    WORD code = LOWORD(wParam);
    std::string seen = std::string(vertical ? "WM_VSCROLL " : "WM_HSCROLL ") +
                       (code <= SB_ENDSCROLL ? (vertical ? verticalCodes : horizontalCodes)[code] : std::to_string(code)) +
                       " " + std::to_string(HIWORD(wParam)) + ", " +
                       (reinterpret_cast<HWND>(lParam) == editorBar(window, vertical) ? "from its own bar" : "from another window");
    e.scrollMessages.push_back(seen);
    int first = axis.first;
    switch (code) {
        case SB_LINEUP: --first; break;
        case SB_LINEDOWN: ++first; break;
        case SB_PAGEUP: first -= axis.shown; break;
        case SB_PAGEDOWN: first += axis.shown; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: first = HIWORD(wParam); break;
        case SB_TOP: first = 0; break;
        case SB_BOTTOM: first = axis.length; break;
        default: return 0;
    }
    axis.first = std::clamp(first, 0, axis.length - axis.shown);
    showEditorPlace(window, e, vertical, SIF_POS);
    return 0;
}

const SimIde::CodeEditor* SimIde::codeEditorOf(HWND page) const {
    HWND editor = GetDlgItem(GetDlgItem(GetDlgItem(page, ViewId), ViewId), EditorId);
    auto found = editors_.find(editor);
    return found == editors_.end() ? nullptr : &found->second;
}

// The host's output tabs, in its order (GBK, as this file's narrow text is).
const std::vector<std::string>& SimIde::outputTabs() {
    static const std::vector<std::string> tabs = {"提示", "输出", "调用表", "监视表", "变量表", "搜寻1", "搜寻2", "剪辑历史"};
    return tabs;
}

void SimIde::addOutputTabs() {
    HWND tabs = control({0xE81E, 130, 0, 1000});
    for (size_t i = 0; i < outputTabs().size(); ++i) {
        std::string gbk = outputTabs()[i];
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = gbk.data();
        SendMessageA(tabs, TCM_INSERTITEMA, WPARAM(i), reinterpret_cast<LPARAM>(&item));
    }
}

HWND SimIde::openPage(const std::string& titleGbk) {
    registerHostWindowClass(PageClass, pageProcedure);
    registerHostWindowClass(ViewClass, viewProcedure);
    registerHostWindowClass(EditorClass, editorProcedure);
    MDICREATESTRUCTA request{PageClass, "", nullptr, 0, 0, 600, 400, 0, 0};
    auto page = reinterpret_cast<HWND>(SendMessageA(mdiClient(), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&request)));
    if (!page) return nullptr;
    HWND view = makeChild(ViewClass, ViewId, page);
    makeChild("ScrollBar", VerticalBarId, view, SBS_VERT);
    makeChild("ScrollBar", HorizontalBarId, view, SBS_HORZ);
    HWND inner = makeChild(ViewClass, ViewId, view);
    CreateWindowExA(0, EditorClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, inner,
                    reinterpret_cast<HMENU>(INT_PTR(EditorId)), nullptr, this);
    layOutPage(page);
    SetWindowTextA(page, titleGbk.c_str());  // the host titles a page once it stands
    return page;
}

void SimIde::retitlePage(HWND page, const std::string& titleGbk) { SetWindowTextA(page, titleGbk.c_str()); }

void SimIde::activatePage(HWND page) {
    SendMessageA(mdiClient(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(page), 0);
}

void SimIde::closePage(HWND page) { SendMessageA(mdiClient(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(page), 0); }

HWND SimIde::activePage() const {
    return reinterpret_cast<HWND>(SendMessageA(mdiClient(), WM_MDIGETACTIVE, 0, 0));
}

std::vector<HWND> SimIde::pages() const {
    std::vector<HWND> found;
    for (HWND child = GetWindow(mdiClient(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        found.push_back(child);
    return found;
}

HWND SimIde::pageTitled(const std::string& titleGbk) const {
    char title[256];
    for (HWND page : pages())
        if (GetWindowTextA(page, title, sizeof title) >= 0 && titleGbk == title) return page;
    return nullptr;
}

void SimIde::showSwitchBar(bool show) {
    ShowWindow(control({0xE800}), show ? SW_SHOW : SW_HIDE);
    arrangeFrame();
}

// The popup is a dialog without a title holding the completion tree; the
// host gives the tree its image list once both stand.
HWND SimIde::openCompletionPopup() {
    HWND dialog = CreateWindowExA(0, "#32770", "", WS_POPUP | WS_VISIBLE, 300, 300, 320, 200, main_, nullptr, nullptr,
                                  nullptr);
    HWND tree = CreateWindowExA(0, "SysTreeView32", "", WS_CHILD | WS_VISIBLE, 0, 0, 320, 200, dialog,
                                reinterpret_cast<HMENU>(INT_PTR(1109)), nullptr, nullptr);
    SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, 0);
    return dialog;
}

bool SimIde::selectOutputTab(const std::string& textGbk) {
    for (size_t i = 0; i < outputTabs().size(); ++i)
        if (outputTabs()[i] == textGbk) {
            SendMessageA(control({0xE81E, 130, 0, 1000}), TCM_SETCURSEL, WPARAM(i), 0);
            return true;
        }
    return false;
}

}  // namespace trvsim
