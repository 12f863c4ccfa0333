// The host's support-library tree with its help texts, and its component
// box: group buttons and the tree of the group pressed last, made and
// filled the way the host does it.
#include <windows.h>
#include <commctrl.h>

#include "sim_ide.h"

namespace trvsim {

HTREEITEM SimIde::insertLibraryItem(const std::vector<std::string>& parentPathGbk, const std::string& textGbk,
                                    int image, const std::string& helpGbk) {
    HTREEITEM item = insertTreeItem(control({0xE81C, 129, 0, 1000, 1022}), parentPathGbk, textGbk, image);
    if (item) libraryHelp_[item] = helpGbk;
    return item;
}

void SimIde::onLibraryItemSelected(HTREEITEM item) {
    auto help = libraryHelp_.find(item);
    showHelpTip(help == libraryHelp_.end() ? std::string() : help->second);
}

const std::vector<std::vector<std::string>>& SimIde::componentGroups() {
    static const std::vector<std::vector<std::string>> groups = {
        {"标签", "按钮", "编辑框", "图片框", "选择框", "时钟"},
        {"超级列表框", "树型框", "工具条", "状态条"},
        {"Microsoft Web 浏览器", "Windows Media Player"},
    };
    return groups;
}

void SimIde::buildComponentBox() {
    HWND container = control({0xE81D, 110, 0});
    if (!componentContainerPrevious_) {
        SetWindowLongPtrA(container, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        componentContainerPrevious_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
            container, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SimIde::componentContainerProcedure)));
    }
    const char* const titles[] = {"基本组件", "扩展组件", "外部组件"};
    for (size_t i = 0; i < 3; ++i) {
        HWND button = CreateWindowExA(0, "Button", "", WS_CHILD | WS_VISIBLE, 0, int(i) * 24, 260, 24, container,
                                      reinterpret_cast<HMENU>(INT_PTR(2000 + i)), nullptr, nullptr);
        SetWindowTextA(button, titles[i]);
        componentButtons_.push_back(button);
    }
    fillComponentTree(0);
}

bool SimIde::destroyComponentButton(size_t index) {
    if (index >= componentButtons_.size() || !IsWindow(componentButtons_[index])) return false;
    return DestroyWindow(componentButtons_[index]) != FALSE;
}

void SimIde::fillComponentTree(size_t group) {
    HWND tree = control({0xE81D, 110, 0, 1225});
    deleteTreeItem(tree, TVI_ROOT);
    for (const std::string& name : componentGroups()[group]) insertTreeItem(tree, {}, name, 0);
}

LRESULT CALLBACK SimIde::componentContainerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* ide = reinterpret_cast<SimIde*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
        for (size_t i = 0; i < ide->componentButtons_.size(); ++i)
            if (ide->componentButtons_[i] == reinterpret_cast<HWND>(lParam)) ide->fillComponentTree(i);
    return CallWindowProcA(ide->componentContainerPrevious_, window, message, wParam, lParam);
}

}  // namespace trvsim
