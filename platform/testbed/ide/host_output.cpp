// The host's output bar: its output and help-tip edits, its two search lists
// and its watch list, filled the way the host fills them: its own
// SendMessageA calls to its controls.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>

#include "sim_ide.h"

namespace trvsim {

namespace {

const int OutputEditId = 1011;
const int HelpTipEditId = 1001;
const int WatchListId = 1187;
const DWORD AddWatchFunction = 0x05010005;

int searchListId(int list) {
    if (list != 1 && list != 2) {
        std::fprintf(stderr, "sim ide: the host has no search list %d\n", list);
        std::abort();
    }
    return list == 1 ? 1182 : 1183;
}

// A watch list record setting the text of (row, column); `text` must outlive it.
LVITEMA watchText(int row, int column, std::string& text) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.iSubItem = column;
    item.pszText = text.data();
    return item;
}

}  // namespace

void SimIde::prepareOutputBar() {
    HWND watch = outputBarControl(WatchListId);
    const std::pair<const char*, int> columns[] = {{"表达式/变量", 150}, {"起始监视位置", 100}, {"数据类型", 80}, {"值", 240}};
    for (int i = 0; i < 4; ++i) {
        std::string text = columns[i].first;
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = text.data();
        column.cx = columns[i].second;
        SendMessageA(watch, LVM_INSERTCOLUMNA, WPARAM(i), reinterpret_cast<LPARAM>(&column));
    }
    // The watch list's notifications reach the tab control it sits in.
    HWND tabs = GetParent(watch);
    SetWindowLongPtrA(tabs, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    outputBarPrevious_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(tabs, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SimIde::outputBarProcedure)));
    answerHostFunction(AddWatchFunction, [this](INT_PTR*) {
        insertWatchRow("");
        return INT_PTR(1);
    });
}

LRESULT CALLBACK SimIde::outputBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* ide = reinterpret_cast<SimIde*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (message == WM_NOTIFY && header->idFrom == WatchListId && header->code == UINT(LVN_KEYDOWN))
        ide->onWatchListKey(reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey);
    if (message == WM_NOTIFY && ide->onCallStackNotification(window, *header)) return TRUE;
    if (isShowVariableMessage(message)) {
        ide->showSelectedVariable();
        return 0;
    }
    return CallWindowProcA(ide->outputBarPrevious_, window, message, wParam, lParam);
}

// Delete removes every selected row, one LVM_DELETEITEM each.
void SimIde::onWatchListKey(WORD key) {
    if (key != VK_DELETE) return;
    HWND watch = outputBarControl(WatchListId);
    for (LRESULT row; (row = SendMessageA(watch, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED)) >= 0;)
        SendMessageA(watch, LVM_DELETEITEM, WPARAM(row), 0);
}

void SimIde::writeOutput(const std::string& textGbk) {
    HWND edit = outputBarControl(OutputEditId);
    LRESULT end = SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0);
    SendMessageA(edit, EM_SETSEL, WPARAM(end), end);
    SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(textGbk.c_str()));
}

void SimIde::clearOutput() {
    HWND edit = outputBarControl(OutputEditId);
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    SendMessageA(edit, EM_SETSEL, WPARAM(-1), 0);
}

void SimIde::showHelpTip(const std::string& textGbk) {
    HWND edit = outputBarControl(HelpTipEditId);
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(textGbk.c_str()));
    SendMessageA(edit, EM_SCROLLCARET, 0, 0);
}

void SimIde::addSearchLine(int list, const std::string& textGbk) {
    SendMessageA(outputBarControl(searchListId(list)), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(textGbk.c_str()));
}

void SimIde::clearSearchList(int list) { SendMessageA(outputBarControl(searchListId(list)), LB_RESETCONTENT, 0, 0); }

int SimIde::insertWatchRow(const std::string& textGbk) {
    HWND watch = outputBarControl(WatchListId);
    std::string text = textGbk;
    LVITEMA item = watchText(int(SendMessageA(watch, LVM_GETITEMCOUNT, 0, 0)), 0, text);
    return int(SendMessageA(watch, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

void SimIde::setWatchCell(int row, int column, const std::string& textGbk) {
    std::string text = textGbk;
    LVITEMA item = watchText(row, column, text);
    SendMessageA(outputBarControl(WatchListId), LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

void SimIde::deleteWatchRow(int row) { SendMessageA(outputBarControl(WatchListId), LVM_DELETEITEM, WPARAM(row), 0); }

void SimIde::clearWatchRows() { SendMessageA(outputBarControl(WatchListId), LVM_DELETEALLITEMS, 0, 0); }

// A click on the row selects it alone; the key goes to the list, which
// tells the host (LVN_KEYDOWN).
void SimIde::pressDeleteOnWatchRow(int row) {
    HWND watch = outputBarControl(WatchListId);
    LVITEMA state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(watch, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&state));
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(watch, LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&state));
    SendMessageA(watch, WM_KEYDOWN, VK_DELETE, 0);
}

std::vector<std::vector<std::string>> SimIde::watchRows() const {
    HWND watch = outputBarControl(WatchListId);
    std::vector<std::vector<std::string>> rows(size_t(SendMessageA(watch, LVM_GETITEMCOUNT, 0, 0)));
    for (size_t row = 0; row < rows.size(); ++row)
        for (int column = 0; column < 4; ++column) {
            char text[1024] = "";
            LVITEMA item{};
            item.iSubItem = column;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            SendMessageA(watch, LVM_GETITEMTEXTA, WPARAM(row), reinterpret_cast<LPARAM>(&item));
            rows[row].push_back(text);
        }
    return rows;
}

}  // namespace trvsim
