// The host's code pages, switch bar, completion popup and output tabs, driven
// the way the host drives them: its own SendMessageA calls to its windows.
#include <windows.h>
#include <commctrl.h>

#include "sim_ide.h"

namespace trvsim {

namespace {

const char* const PageClass = "ECodePage";

LRESULT CALLBACK pageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefMDIChildProcA(window, message, wParam, lParam);
}

}  // namespace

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
    MDICREATESTRUCTA request{PageClass, "", nullptr, 0, 0, 600, 400, 0, 0};
    auto page = reinterpret_cast<HWND>(SendMessageA(mdiClient(), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&request)));
    if (page) SetWindowTextA(page, titleGbk.c_str());  // the host titles a page once it stands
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
