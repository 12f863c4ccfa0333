// The host at a debugging stop: its call-stack tree (one item per frame),
// its frame selector and its variable tree (the variables of the current
// frame under four category items), filled with its own SendMessageA calls.
// Selecting a variable shows its value and type in two controls a little
// later: the host posts itself the update, so it is served on its UI thread
// once that thread next takes its messages.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "sim_ide.h"

namespace trvsim {

namespace {

const int CallStackTreeId = 1224, VariableTreeId = 1109, ValueTextId = 1010, TypeTextId = 1115, FrameSelectorId = 1167;
// Posted by the host to its output bar: show the selected variable.
const UINT ShowVariableMessage = WM_APP + 0x122;

HTREEITEM insertItem(HWND tree, HTREEITEM parent, const std::string& textGbk) {
    std::string text = textGbk;
    TVINSERTSTRUCTA insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = text.data();
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

}  // namespace

const std::vector<std::string>& SimIde::variableCategories() {
    static const std::vector<std::string> names = {"子程序局部变量", "子程序参数变量", "程序集变量", "全局变量"};
    return names;
}

void SimIde::showBreak(const std::vector<StackFrame>& frames) {
    resumeFromBreak();
    frames_ = frames;
    HWND stack = outputBarControl(CallStackTreeId), selector = outputBarControl(FrameSelectorId);
    for (const StackFrame& frame : frames_) {
        insertItem(stack, TVI_ROOT, frame.textGbk);
        SendMessageA(selector, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(frame.textGbk.c_str()));
    }
    SendMessageA(selector, CB_SETCURSEL, 0, 0);
    if (!frames_.empty()) showFrameVariables(0);
}

void SimIde::resumeFromBreak() {
    HWND stack = outputBarControl(CallStackTreeId);
    if (SendMessageA(stack, TVM_GETCOUNT, 0, 0) > 0) SendMessageA(stack, TVM_DELETEITEM, 0, LPARAM(TVI_ROOT));
    SendMessageA(outputBarControl(FrameSelectorId), CB_RESETCONTENT, 0, 0);
    HWND variables = outputBarControl(VariableTreeId);
    if (SendMessageA(variables, TVM_GETCOUNT, 0, 0) > 0) SendMessageA(variables, TVM_DELETEITEM, 0, LPARAM(TVI_ROOT));
    shownVariables_.clear();
    frames_.clear();
    shownFrame_ = -1;
    SetWindowTextA(outputBarControl(ValueTextId), "");
    SetWindowTextA(outputBarControl(TypeTextId), "");
}

void SimIde::showFrameVariables(int frame) {
    HWND tree = outputBarControl(VariableTreeId);
    SendMessageA(tree, TVM_DELETEITEM, 0, LPARAM(TVI_ROOT));
    shownVariables_.clear();
    shownFrame_ = frame;
    const auto& categories = variableCategories();
    for (size_t category = 0; category < categories.size(); ++category) {
        HTREEITEM parent = insertItem(tree, TVI_ROOT, categories[category]);
        for (const FrameVariable& variable : frames_[size_t(frame)].variables)
            if (variable.category == int(category)) shownVariables_[insertItem(tree, parent, variable.nameGbk)] = variable;
        SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent));
    }
}

// The user double-clicked a frame of the call-stack tree: the host goes to
// the frame it selected.
void SimIde::onFrameDoubleClicked() {
    HWND stack = outputBarControl(CallStackTreeId);
    auto caret = reinterpret_cast<HTREEITEM>(SendMessageA(stack, TVM_GETNEXTITEM, TVGN_CARET, 0));
    int index = 0;
    for (auto item = reinterpret_cast<HTREEITEM>(SendMessageA(stack, TVM_GETNEXTITEM, TVGN_ROOT, 0)); item;
         item = reinterpret_cast<HTREEITEM>(SendMessageA(stack, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item))), ++index)
        if (item == caret) {
            frameDoubleClicks_.push_back(index);
            showFrameVariables(index);
            return;
        }
}

void SimIde::showSelectedVariable() {
    HWND tree = outputBarControl(VariableTreeId);
    auto caret = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    auto found = shownVariables_.find(caret);
    SetWindowTextA(outputBarControl(ValueTextId), found == shownVariables_.end() ? "" : found->second.valueGbk.c_str());
    SetWindowTextA(outputBarControl(TypeTextId), found == shownVariables_.end() ? "" : found->second.typeGbk.c_str());
}

// The output bar hears its trees: a double click in the call stack, a
// selection in the variable tree (whose display it posts to itself).
bool SimIde::onCallStackNotification(HWND bar, const NMHDR& header) {
    if (header.idFrom == UINT_PTR(CallStackTreeId) && header.code == UINT(NM_DBLCLK)) {
        onFrameDoubleClicked();
        return true;
    }
    if (header.idFrom == UINT_PTR(VariableTreeId) &&
        (header.code == UINT(TVN_SELCHANGEDA) || header.code == UINT(TVN_SELCHANGEDW)))
        PostMessageA(bar, ShowVariableMessage, 0, 0);
    return false;
}

bool SimIde::isShowVariableMessage(UINT message) { return message == ShowVariableMessage; }

}  // namespace trvsim
