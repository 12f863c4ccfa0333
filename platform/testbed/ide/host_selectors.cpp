// The host's selectors (its navigation combo boxes above the code, its
// component and event combo boxes) and its trees, filled the way the host
// fills them: its own SendMessageA calls to its controls.
#include <windows.h>
#include <commctrl.h>

#include "sim_ide.h"

namespace trvsim {

namespace {

HTREEITEM nextItem(HWND tree, UINT relation, HTREEITEM item) {
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

// The item's text, image and expansion, asked of the tree.
SimIde::HostTreeItem readItem(HWND tree, HTREEITEM item, int depth) {
    char text[260] = "";
    TVITEMA record{};
    record.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_STATE;
    record.stateMask = TVIS_EXPANDED;
    record.hItem = item;
    record.pszText = text;
    record.cchTextMax = sizeof text;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&record));
    return {item, depth, text, record.iImage, (record.state & TVIS_EXPANDED) != 0};
}

// The child of `parent` (TVI_ROOT: a top item) with that text, or null.
HTREEITEM childNamed(HWND tree, HTREEITEM parent, const std::string& textGbk) {
    HTREEITEM item = parent == TVI_ROOT ? nextItem(tree, TVGN_ROOT, nullptr) : nextItem(tree, TVGN_CHILD, parent);
    for (; item; item = nextItem(tree, TVGN_NEXT, item))
        if (readItem(tree, item, 0).textGbk == textGbk) return item;
    return nullptr;
}

void addItems(HWND tree, HTREEITEM first, int depth, std::vector<SimIde::HostTreeItem>& items) {
    for (HTREEITEM item = first; item; item = nextItem(tree, TVGN_NEXT, item)) {
        items.push_back(readItem(tree, item, depth));
        addItems(tree, nextItem(tree, TVGN_CHILD, item), depth + 1, items);
    }
}

}  // namespace

LRESULT SimIde::addComboItem(HWND combo, const std::string& textGbk) {
    return SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(textGbk.c_str()));
}

void SimIde::clearCombo(HWND combo) { SendMessageA(combo, CB_RESETCONTENT, 0, 0); }

LRESULT SimIde::selectComboItem(HWND combo, int index) { return SendMessageA(combo, CB_SETCURSEL, WPARAM(index), 0); }

HTREEITEM SimIde::treeItemAt(HWND tree, const std::vector<std::string>& pathGbk) {
    HTREEITEM item = TVI_ROOT;
    for (const std::string& name : pathGbk)
        if (!(item = childNamed(tree, item, name))) return nullptr;
    return item;
}

bool SimIde::deleteTreeItem(HWND tree, HTREEITEM item) {
    return SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item)) != 0;
}

bool SimIde::expandTreeItem(HWND tree, HTREEITEM item, bool expand) {
    return SendMessageA(tree, TVM_EXPAND, expand ? TVE_EXPAND : TVE_COLLAPSE, reinterpret_cast<LPARAM>(item)) != 0;
}

HTREEITEM SimIde::insertTreeItem(HWND tree, const std::vector<std::string>& parentPathGbk, const std::string& textGbk,
                                 int image) {
    HTREEITEM parent = treeItemAt(tree, parentPathGbk);
    if (!parent) return nullptr;
    std::string text = textGbk;
    TVINSERTSTRUCTA insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = text.data();
    insert.item.iImage = image;
    insert.item.iSelectedImage = image;
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

std::vector<SimIde::HostTreeItem> SimIde::treeItems(HWND tree) {
    std::vector<HostTreeItem> items;
    addItems(tree, nextItem(tree, TVGN_ROOT, nullptr), 0, items);
    return items;
}

namespace {

const char* const noEvents = "--- 无对应事件 ---";

std::string selectedText(HWND combo) {
    LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    char text[260] = "";
    if (index >= 0 && SendMessageA(combo, CB_GETLBTEXTLEN, WPARAM(index), 0) < LRESULT(sizeof text))
        SendMessageA(combo, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text));
    return text;
}

}  // namespace

void SimIde::prepareWorkspace() {
    HWND workspace = GetParent(componentCombo_);
    SetWindowLongPtrA(workspace, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    workspacePrevious_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(workspace, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SimIde::workspaceProcedure)));
}

LRESULT CALLBACK SimIde::workspaceProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* ide = reinterpret_cast<SimIde*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_NOTIFY) {
        auto* notification = reinterpret_cast<const NMTREEVIEWA*>(lParam);
        UINT code = notification->hdr.code;
        if (notification->hdr.idFrom == 1022 && (code == TVN_SELCHANGEDA || code == TVN_SELCHANGEDW))
            ide->onLibraryItemSelected(notification->itemNew.hItem);
    }
    if (message == WM_COMMAND) {
        auto from = reinterpret_cast<HWND>(lParam);
        WORD code = HIWORD(wParam);
        if (from == ide->componentCombo_ && code == CBN_SELCHANGE) ide->onComponentChosen();
        if (from == ide->eventCombo_ && code == CBN_DROPDOWN) ide->fillEventList();
        if (from == ide->eventCombo_ && code == CBN_SELCHANGE) ide->onEventChosen();
    }
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (message == WM_NOTIFY && header->idFrom == 1019 && header->code == UINT(TVN_KEYDOWN)) {
        WORD key = reinterpret_cast<const NMTVKEYDOWN*>(lParam)->wVKey;
        ide->projectTreeKeys_.push_back(key);
        HWND tree = header->hwndFrom;
        if (LPARAM selected = SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0); key == VK_DELETE && selected)
            SendMessageA(tree, TVM_DELETEITEM, 0, selected);
    }
    return CallWindowProcA(ide->workspacePrevious_, window, message, wParam, lParam);
}

const SimIde::Component* SimIde::componentNamed(const std::string& nameGbk) const {
    for (const Component& component : components_)
        if (component.name == nameGbk) return &component;
    return nullptr;
}

void SimIde::addComponent(const std::string& nameGbk, const std::vector<std::vector<std::string>>& eventGroupsGbk) {
    components_.push_back({nameGbk, eventGroupsGbk});
    addComboItem(componentCombo_, nameGbk);
}

bool SimIde::selectComponent(const std::string& nameGbk) {
    LRESULT index = SendMessageA(componentCombo_, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(nameGbk.c_str()));
    if (index < 0) return false;
    selectComboItem(componentCombo_, int(index));
    onComponentChosen();
    return true;
}

void SimIde::onComponentChosen() {
    currentComponent_ = selectedText(componentCombo_);
    SetWindowTextA(propertyList_, currentComponent_.c_str());
    const Component* component = componentNamed(currentComponent_);
    clearCombo(eventCombo_);
    if (component && !component->events.empty()) {
        selectComboItem(eventCombo_, -1);
        return;
    }
    addComboItem(eventCombo_, noEvents);
    selectComboItem(eventCombo_, 0);
}

void SimIde::fillEventList() {
    const Component* component = componentNamed(currentComponent_);
    if (!component || component->events.empty()) return;  // it keeps its one line
    clearCombo(eventCombo_);
    for (size_t group = 0; group < component->events.size(); ++group) {
        if (group) addComboItem(eventCombo_, std::string(100, '-'));
        for (const std::string& event : component->events[group]) addComboItem(eventCombo_, event);
    }
}

void SimIde::onEventChosen() {
    std::string event = selectedText(eventCombo_);
    if (event.empty() || event == noEvents || event == std::string(100, '-')) return;
    eventHandlers_.push_back("_" + currentComponent_ + "_" + event);
}

std::vector<std::pair<std::string, HWND>> SimIde::selectors() const {
    return {{"navigation 629", control({0xE81B, 135, 629})},
            {"navigation 630", control({0xE81B, 135, 630})},
            {"component 1058", componentCombo_},
            {"event 1059", eventCombo_},
            {"frame selector 1167", control({0xE81E, 130, 0, 1000, 1167})}};
}

std::vector<std::pair<std::string, HWND>> SimIde::trees() const {
    return {{"library 1022", control({0xE81C, 129, 0, 1000, 1022})},
            {"project 1019", control({0xE81C, 129, 0, 1000, 1019})},
            {"call stack 1224", control({0xE81E, 130, 0, 1000, 1224})},
            {"variables 1109", control({0xE81E, 130, 0, 1000, 1109})},
            {"component box 1225", control({0xE81D, 110, 0, 1225})}};
}

}  // namespace trvsim
