#include "host_interception.h"

#include <commctrl.h>

#include <cstring>
#include <string>

#include "commands/tool_bar.h"
#include "debug/debug_session_log.h"
#include "debug/disassembly_commands.h"
#include "debug/disassembly_view.h"
#include "debug/readable_memory.h"
#include "debug/text_drawing.h"
#include "debug/trace_log.h"
#include "editor/code_page_tabs.h"
#include "host/hook_engine.h"
#include "host/host_functions.h"
#include "host/ide_window_map.h"
#include "host/shell_handles.h"
#include "host/toolkit_text.h"
#include "host_overrides.h"
#include "host_text.h"
#include "component_box_view.h"
#include "library_tree_view.h"
#include "output_panes.h"
#include "project_tree_view.h"
#include "search_results.h"
#include "stack_frame_view.h"
#include "shell/main_frame.h"
#include "watch_list_view.h"
#include "web/start_page_restyler.h"

KeyedTable pageProcs;
KeyedTable componentButtonProcs;
KeyedTable scrollBarProcs;

namespace {

WNDPROC previousMainWindowProc = nullptr;

// One row of the hook table: which hook, where, by what, and how many bytes move.
struct HookRow {
    ApiHook ApiHooks::*hook;
    const char* module;
    const char* function;
    const void* replacement;
    size_t byteCount;
};

const HookRow hookTable[] = {
    {&ApiHooks::getClientRect, "user32.dll", "GetClientRect", reinterpret_cast<const void*>(&hookedGetClientRect), 7},
    {&ApiHooks::sendMessageA, "user32.dll", "SendMessageA", reinterpret_cast<const void*>(&HostMessageDispatcher), 5},
    {&ApiHooks::loadBitmapA, "user32.dll", "LoadBitmapA", reinterpret_cast<const void*>(&hookedLoadBitmapA), 5},
    {&ApiHooks::setBkColor, "gdi32.dll", "SetBkColor", reinterpret_cast<const void*>(&hookedSetBkColor), 5},
    {&ApiHooks::createWindowExA, "user32.dll", "CreateWindowExA", reinterpret_cast<const void*>(&hookedCreateWindowExA),
     5},
    {&ApiHooks::createWindowExW, "user32.dll", "CreateWindowExW", reinterpret_cast<const void*>(&hookedCreateWindowExW),
     5},
    {&ApiHooks::setTextColor, "gdi32.dll", "SetTextColor", reinterpret_cast<const void*>(&hookedSetTextColor), 5},
    {&ApiHooks::getSysColor, "user32.dll", "GetSysColor", reinterpret_cast<const void*>(&hookedGetSysColor), 5},
    {&ApiHooks::createProcessA, "kernel32.dll", "CreateProcessA", reinterpret_cast<const void*>(&hookedCreateProcessA),
     5},
    {&ApiHooks::waitForDebugEvent, "kernel32.dll", "WaitForDebugEvent",
     reinterpret_cast<const void*>(&hookedWaitForDebugEvent), 5},
    {&ApiHooks::debugActiveProcessStop, "kernel32.dll", "DebugActiveProcessStop",
     reinterpret_cast<const void*>(&hookedDebugActiveProcessStop), 5},
    {&ApiHooks::textOutA, "gdi32.dll", "TextOutA", reinterpret_cast<const void*>(&hookedTextOutA), 5},
};

struct HostCall {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

LRESULT passOn(const HostCall& c) { return realSendMessage(c.window, c.message, c.wParam, c.lParam); }

// Rules 1 and 2: the toolkit combo box takes the host combo's text and items.
void refreshNavigationCombo(const char* name, HWND host, bool mainCombo) {
    HELE combo = elementNamed(name);
    if (!XC_IsHXCGUI(combo, XC_COMBOBOX)) return;
    std::string text = readHostControlText(host);
    XEdit_SetText(combo, toToolkitText(text).c_str());
    if (mainCombo) {
        HELE components = paneByCaption("系统组件");
        if (text.find('*') != std::string::npos) {
            XPane_ShowPane(components);
            XEle_AdjustLayout(components);
        } else {
            XPane_HidePane(components);
        }
    }
    if (!XComboBox_GetAdapter(combo)) XComboBox_CreateAdapter(combo);
    XComboBox_DeleteItemAll(combo);
    for (const std::string& item : readHostComboItems(host))
        XComboBox_AddItemText(combo, toToolkitText(item).c_str());
    XEle_RedrawEle(combo, TRUE);
}

bool mainNavigationSelected(const HostCall& c, LRESULT& result) {
    result = passOn(c);
    refreshNavigationCombo("navMainComboBox", c.window, true);
    return true;
}

bool secondNavigationSelected(const HostCall& c, LRESULT& result) {
    result = passOn(c);
    refreshNavigationCombo("navVoidComboBox", c.window, false);
    return true;
}

// Rules 4 and 5: the component-property pane's combo boxes follow the host's
// component and event selectors.
HELE mirrorCombo(const char* name) {
    HELE combo = elementNamed(name);
    if (!XC_IsHXCGUI(combo, XC_COMBOBOX)) return nullptr;
    if (!XComboBox_GetAdapter(combo)) XComboBox_CreateAdapter(combo);
    return combo;
}

const char* const componentMirror = "CtrlComboBox";
const char* const eventMirror = "CtrlEventComboBox";

void setMirrorText(const char* name, const std::string& text) {
    if (HELE combo = mirrorCombo(name)) {
        XEdit_SetText(combo, toToolkitText(text).c_str());
        XEle_RedrawEle(combo, TRUE);
    }
}

bool componentSelectorChanged(const HostCall& c, LRESULT& result) {
    HELE combo = mirrorCombo(componentMirror);
    switch (c.message) {
        case CB_ADDSTRING:
            if (combo && c.lParam)
                XComboBox_AddItemText(combo, toToolkitText(reinterpret_cast<const char*>(c.lParam)).c_str());
            return false;
        case CB_RESETCONTENT:
            if (combo) XComboBox_DeleteItemAll(combo);
            return false;
        default:
            result = passOn(c);
            setMirrorText(componentMirror, readHostControlText(c.window));
            return true;
    }
}

bool eventSelected(const HostCall& c, LRESULT& result) {
    result = passOn(c);
    std::string text = readHostControlText(c.window);
    setMirrorText(eventMirror, text);
    if (text == "--- 无对应事件 ---") setMirrorText(componentMirror, "无可用组件");
    return true;
}

// Rule 6: the host's completion popup gets dark colours and a filter bar.
// The rule takes trees of any window with the control id 1109.
bool isCompletionTree(HWND window) {
    char cls[32] = "", title[8] = "x";
    if (!GetClassNameA(window, cls, sizeof cls) || std::string(cls) != "SysTreeView32") return false;
    HWND dialog = GetParent(window);
    GetClassNameA(dialog, cls, sizeof cls);
    GetWindowTextA(dialog, title, sizeof title);
    return std::string(cls) == "#32770" && title[0] == 0;
}

const char* const filterBarLook =
    "{99:1.9.9;5:2(15)20(1)21(3)26(0)22(-14277339)23(255)10(1)7(1)11(3)16(0)12(-13619923)13(255);5:2(11)3(0,1,1,1)20("
    "1)21(3)26(0)22(-14277339)23(255);98:16(0,1);}";
const char* const filterButtonLook =
    "{99:1.9.9;5:2(15)20(1)21(3)26(0)22(-14277339)23(255);5:2(15)20(1)21(3)26(0)22(-3376640)23(255);5:2(15)20(1)21(3)"
    "26(0)22(-26317)23(255);98:16(0)32(1)64(2);}";
const char* const filterIcons[] = {"allmet.png",       "Method_left_16x.png", "Class2_16x.png",
                                   "LocalVariable2_16x.png", "Interface_16x.png", "Constant_16x.png",
                                   "ValueType_left_16x.png", "WindowsForm2_16x.png"};

void restyleCompletionPopup(HWND tree) {
    HWND dialog = GetParent(tree);
    SendMessageA(tree, TVM_SETBKCOLOR, 0, LPARAM(RGB(37, 37, 38)));
    SendMessageA(tree, TVM_SETTEXTCOLOR, 0, LPARAM(RGB(240, 240, 240)));
    MoveWindow(tree, 0, 0, 492 + GetSystemMetrics(SM_CXVSCROLL) + 4, 221 - 30, TRUE);
    SetWindowLongA(dialog, GWL_EXSTYLE, GetWindowLongA(dialog, GWL_EXSTYLE) | WS_EX_LAYERED);
    SetLayeredWindowAttributes(dialog, 0, 0, LWA_COLORKEY);

    const ToolkitText none = toToolkitText("");
    HWINDOW bar = XWnd_CreateEx(0, WS_CHILD | WS_VISIBLE, none.c_str(), 0, 191, 492, 30, none.c_str(), dialog, 0);
    HELE layout = XLayout_Create(0, 191, 0, 30, bar);
    XEle_SetLayoutWidth(layout, XC_LAYOUT_SIZE_FILL, 0);
    XEle_SetLayoutHeight(layout, XC_LAYOUT_SIZE_FILL, 0);
    XBkM_SetBkInfo(XEle_GetBkManager(layout), toToolkitText(filterBarLook).c_str());
    XLayout_SetSpace(layout, 4);
    XLayout_SetPadding(layout, 4, 0, 0, 0);
    XLayout_SetAlignV(layout, 4);
    for (const char* icon : filterIcons) {
        HELE button = XBtn_Create(0, 0, 24, 24, none.c_str(), layout);
        XBkM_SetBkInfo(XEle_GetBkManager(button), toToolkitText(filterButtonLook).c_str());
        XBtn_SetIcon(button, XRes_GetImage(toToolkitText(icon).c_str()));
    }
    XWnd_AdjustLayout(bar);
    XWnd_ShowWindow(bar, SW_SHOW);

    RECT place;
    GetWindowRect(dialog, &place);
    MoveWindow(dialog, place.left, place.top, 492, 221, TRUE);
    SetClassLongA(dialog, GCL_STYLE, LONG(GetClassLongA(dialog, GCL_STYLE) | CS_DROPSHADOW));
}

bool completionTreeGetsImages(const HostCall& c, LRESULT&) {
    if (isCompletionTree(c.window)) restyleCompletionPopup(c.window);
    return false;
}

// Rule 7: selecting an output tab brings the matching pane to the front.
bool outputTabSelected(const HostCall& c, LRESULT&) {
    char text[260] = "";
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(c.window, TCM_GETITEMA, c.wParam, reinterpret_cast<LPARAM>(&item));
    const std::pair<const char*, const char*> panes[] = {{"输出", "调试输出"}, {"搜寻1", "搜寻结果1"}, {"搜寻2", "搜寻结果2"}};
    for (auto& [tab, pane] : panes)
        if (std::string(text) == tab) showPaneByCaption(pane);
    return false;
}

// The zero-terminated text a message carries at lParam; empty for none.
std::string textAt(LPARAM lParam) { return lParam ? reinterpret_cast<const char*>(lParam) : ""; }

// The BlackMoon plug-in compiles the executable the host has just written;
// its routine lies at a fixed place in its module.
void compileWithBlackMoon(std::string path) {
    HMODULE blackMoon = GetModuleHandleA("BlackMoon.fne");
    if (!blackMoon) {  // unloaded since the compile began: its routine is gone
        appendOutputText("黑月编译插件未加载,无法完成黑月编译...");
        return;
    }
    using CompileRoutine = INT_PTR(WINAPI*)(INT_PTR path, INT_PTR zero);
    auto compile = reinterpret_cast<CompileRoutine>(reinterpret_cast<INT_PTR>(blackMoon) + 0x16D0);
    compile(reinterpret_cast<INT_PTR>(path.c_str()), 0);
}

// While a BlackMoon compile is pending, the host's line 写出可执行文件"<path>"成功
// names the executable to hand to it.
void detectCompiledExecutable(const std::string& text) {
    if (blackMoonCompilePending != 1) return;
    if (text.find("写出可执行文件") == std::string::npos || text.find("成功") == std::string::npos) return;
    const std::string opening = "写出可执行文件\"", closing = "\"成功";
    std::string path;
    if (size_t start = text.find(opening); start != std::string::npos) {
        start += opening.size();
        if (size_t end = text.find(closing, start); end != std::string::npos) path = text.substr(start, end - start);
    }
    blackMoonCompilePending = 0;  // before the routine, which may make the host write more output
    if (path.empty())
        appendOutputText("使用黑月编译时发生异常,无法获取当前编译保存路径,黑月编译失败...");
    else
        compileWithBlackMoon(path);
}

// Rule 8: the output pane follows the host's output edit.
bool outputEditChanged(const HostCall& c, LRESULT&) {
    if (c.message == EM_REPLACESEL) {
        std::string text = textAt(c.lParam);
        appendOutputText(text);
        detectCompiledExecutable(text);
    } else if (INT_PTR(c.wParam) == -1 && c.lParam == 0) {
        clearOutputText();
    }
    return false;
}

// Rule 9: the frame list follows the host's call-stack tree.
void copyStackFrame(const TreeInsertion& inserted) { onStackFrameInserted(inserted.text, inserted.item); }

bool callStackChanged(const HostCall& c, LRESULT& result) {
    if (c.message == TVM_INSERTITEMA) {
        result = captureTreeInsertion(c.window, c.wParam, c.lParam, copyStackFrame);
        return true;
    }
    clearStackFrames();
    return false;
}

// Rule 10: every item the host puts into its variable tree starts a walk on
// a thread of its own, so that the host's insertion is never held up.
bool variableTreeChanged(const HostCall& c, LRESULT& result) {
    if (c.message == TVM_INSERTITEMA) {
        result = passOn(c);
        startFrameVariableRefresh(reinterpret_cast<HTREEITEM>(result));
        return true;
    }
    onVariableTreeDeleted(reinterpret_cast<HTREEITEM>(c.lParam));
    return false;
}

// Rule 11: the watch pane follows the host's watch list. A record's text is
// read only where its mask says it holds one. Any record counts: in a 32-bit
// process an address may lie above 2 GB, where lParam is negative.
std::string itemText(const LVITEMA& item) {
    if (!(item.mask & LVIF_TEXT) || !item.pszText || item.pszText == LPSTR_TEXTCALLBACKA) return {};
    return item.pszText;
}

bool watchListChanged(const HostCall& c, LRESULT&) {
    auto* item = reinterpret_cast<const LVITEMA*>(c.lParam);
    switch (c.message) {
        case LVM_INSERTITEMA:
            if (item) addWatchRow(itemText(*item));
            break;
        case LVM_SETITEMA:
            if (item && (item->mask & LVIF_TEXT)) setWatchCell(item->iItem, item->iSubItem, itemText(*item));
            break;
        case LVM_DELETEALLITEMS: clearWatchRows(); break;
        default: deleteWatchRow(int(c.wParam)); break;
    }
    return false;
}

// Rules 12 and 13: the search result panes follow the host's two lists.
bool searchListChanged(int list, const HostCall& c) {
    if (c.message == LB_ADDSTRING)
        addSearchResult(list, textAt(c.lParam));
    else
        clearSearchResults(list);
    return false;
}

// Rule 3: the component box view follows the host's component tree; only
// the host emptying its tree clears the view's host items.
void copyComponent(const TreeInsertion& inserted) { onComponentInserted(inserted.text, inserted.item); }

bool componentTreeChanged(const HostCall& c, LRESULT& result) {
    if (c.message == TVM_INSERTITEMA) {
        result = captureTreeInsertion(c.window, c.wParam, c.lParam, copyComponent);
        return true;
    }
    if (reinterpret_cast<HTREEITEM>(c.lParam) == TVI_ROOT || c.lParam == 0) onComponentTreeCleared();
    return false;
}

// Rule 14: the library tree view follows the host's library tree; any
// deletion empties it.
void copyLibraryItem(const TreeInsertion& inserted) {
    onLibraryItemInserted(inserted.text, inserted.parent, inserted.image, inserted.item);
}

bool libraryTreeChanged(const HostCall& c, LRESULT& result) {
    if (c.message == TVM_INSERTITEMA) {
        result = captureTreeInsertion(c.window, c.wParam, c.lParam, copyLibraryItem);
        return true;
    }
    onLibraryTreeCleared();
    return false;
}

// Rule 15: the help-tip pane shows the host tip's whole text.
bool helpTipScrolled(const HostCall& c, LRESULT&) {
    setHelpTipText(readHostControlText(c.window));
    return false;
}

// Rule 16: the project tree view follows the host's project tree. Its own
// requests to the host tree (TVE_TOGGLE) are not echoed back.
void copyProjectItem(const TreeInsertion& inserted) {
    onProjectItemInserted(inserted.text, inserted.parent, inserted.image, inserted.item);
}

bool projectTreeChanged(const HostCall& c, LRESULT& result) {
    auto item = reinterpret_cast<HTREEITEM>(c.lParam);
    switch (c.message) {
        case TVM_INSERTITEMA: result = captureTreeInsertion(c.window, c.wParam, c.lParam, copyProjectItem); return true;
        case TVM_DELETEITEM: onProjectItemDeleted(item); return false;
        default:
            if (c.wParam == TVE_COLLAPSE) onProjectItemCollapsed(item);
            if (c.wParam == TVE_EXPAND) onProjectItemExpanded(item);
            return false;
    }
}

// A rule: the messages it acts on, the control id of the window it watches
// (the last id of the window's path), the host window itself (none: any
// window with that id), and what it does; `act` returns true when the
// dispatch ends with `result`.
struct Rule {
    UINT messages[4];
    int controlId;
    HWND (*window)();
    bool (*act)(const HostCall& call, LRESULT& result);
};

constexpr Rule rules[] = {
    /* 1 */ {{CB_SETCURSEL}, MainNavComboId, [] { return ideWindows->navCombo629(); }, mainNavigationSelected},
    /* 2 */ {{CB_SETCURSEL}, SecondNavComboId, [] { return ideWindows->navCombo630(); }, secondNavigationSelected},
    /* 3 */ {{TVM_INSERTITEMA, TVM_DELETEITEM}, ComponentBoxTreeId, [] { return ideWindows->componentBoxTree(); },
             componentTreeChanged},
    /* 4 */ {{CB_ADDSTRING, CB_RESETCONTENT, CB_SETCURSEL}, ComponentComboId, [] { return ideWindows->componentCombo(); },
             componentSelectorChanged},
    /* 5 */ {{CB_SETCURSEL}, EventComboId, [] { return ideWindows->eventCombo(); }, eventSelected},
    /* 6 */ {{TVM_SETIMAGELIST}, VariableTreeId, nullptr, completionTreeGetsImages},
    /* 7 */ {{TCM_SETCURSEL}, WorkspaceId, [] { return GetParent(ideWindows->outputEdit()); }, outputTabSelected},
    /* 8 */ {{EM_REPLACESEL, EM_SETSEL}, OutputEditId, [] { return ideWindows->outputEdit(); }, outputEditChanged},
    /* 9 */ {{TVM_INSERTITEMA, TVM_DELETEITEM}, CallStackTreeId, [] { return ideWindows->callStackTree(); },
             callStackChanged},
    /* 10 */ {{TVM_INSERTITEMA, TVM_DELETEITEM}, VariableTreeId, [] { return ideWindows->variableTree(); },
              variableTreeChanged},
    /* 11 */ {{LVM_INSERTITEMA, LVM_SETITEMA, LVM_DELETEALLITEMS, LVM_DELETEITEM}, WatchListId,
              [] { return ideWindows->watchList(); }, watchListChanged},
    /* 12 */ {{LB_ADDSTRING, LB_RESETCONTENT}, SearchList1Id, [] { return ideWindows->searchList1(); },
              [](const HostCall& c, LRESULT&) { return searchListChanged(1, c); }},
    /* 13 */ {{LB_ADDSTRING, LB_RESETCONTENT}, SearchList2Id, [] { return ideWindows->searchList2(); },
              [](const HostCall& c, LRESULT&) { return searchListChanged(2, c); }},
    /* 14 */ {{TVM_INSERTITEMA, TVM_DELETEITEM}, LibraryTreeId, [] { return ideWindows->libraryTree(); },
              libraryTreeChanged},
    /* 15 */ {{EM_SCROLLCARET}, TipsEditId, [] { return ideWindows->tipsEdit(); }, helpTipScrolled},
    /* 16 */ {{TVM_INSERTITEMA, TVM_DELETEITEM, TVM_EXPAND}, ProjectTreeId, [] { return ideWindows->projectTree(); },
              projectTreeChanged},
};

// Whether any rule acts on this message: the test every other call costs.
// The watched messages lie between EM_SETSEL and TCM_SETCURSEL, the host's
// most frequent ones (WM_GETTEXT, WM_SETTEXT, WM_PAINT ...) below them, so
// one comparison sends most calls on.
constexpr bool isWatchedMessage(UINT message) {
    if (message - EM_SETSEL > UINT(TCM_SETCURSEL - EM_SETSEL)) return false;
    switch (message) {
        case EM_SETSEL:
        case EM_SCROLLCARET:
        case EM_REPLACESEL:
        case CB_ADDSTRING:
        case CB_RESETCONTENT:
        case CB_SETCURSEL:
        case LB_ADDSTRING:
        case LB_RESETCONTENT:
        case LVM_SETITEMA:
        case LVM_INSERTITEMA:
        case LVM_DELETEITEM:
        case LVM_DELETEALLITEMS:
        case TVM_SETIMAGELIST:
        case TVM_INSERTITEMA:
        case TVM_DELETEITEM:
        case TVM_EXPAND:
        case TCM_SETCURSEL: return true;
        default: return false;
    }
}

constexpr bool everyRuleMessageIsWatched() {
    for (const Rule& rule : rules)
        for (UINT message : rule.messages)
            if (message && !isWatchedMessage(message)) return false;
    return true;
}
static_assert(everyRuleMessageIsWatched(), "a rule acts on a message that isWatchedMessage lets pass");

bool handles(const Rule& rule, UINT message) {
    for (UINT m : rule.messages)
        if (m == message) return true;
    return false;
}

}  // namespace

LRESULT realSendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto real = apiHooks->sendMessageA.original<decltype(&SendMessageA)>();
    return real ? real(window, message, wParam, lParam) : SendMessageA(window, message, wParam, lParam);
}

LRESULT captureTreeInsertion(HWND tree, WPARAM wParam, LPARAM lParam, void (*mirror)(const TreeInsertion&)) {
    auto* request = reinterpret_cast<const TVINSERTSTRUCTA*>(lParam);
    TreeInsertion inserted{};
    if (request) {
        inserted.parent = request->hParent;
        inserted.image = request->item.iImage;
        // A text the tree asks for later (LPSTR_TEXTCALLBACKA) is no text to copy.
        if (request->item.pszText && request->item.pszText != LPSTR_TEXTCALLBACKA) inserted.text = request->item.pszText;
    }
    LRESULT result = realSendMessage(tree, TVM_INSERTITEMA, wParam, lParam);
    inserted.item = reinterpret_cast<HTREEITEM>(result);
    if (request && result) mirror(inserted);  // an item the host did not get is not shown either
    return result;
}

namespace {

// The rules, in their order, for a message some rule acts on. The host's
// windows are found anew, walking down from its main window, only for a
// rule whose control id the call's window has.
[[gnu::noinline]] LRESULT dispatchWatched(const HostCall& call) {
    const int controlId = GetDlgCtrlID(call.window);
    for (const Rule& rule : rules) {
        if (rule.controlId != controlId || !handles(rule, call.message)) continue;
        if (rule.window && call.window != rule.window()) continue;
        LRESULT result = 0;
        if (rule.act(call, result)) return result;
    }
    return passOn(call);
}

}  // namespace

// Most calls match no rule: they cost one test of the message and go on.
LRESULT WINAPI HostMessageDispatcher(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!isWatchedMessage(message)) [[likely]]
        return realSendMessage(window, message, wParam, lParam);
    return dispatchWatched({window, message, wParam, lParam});
}

namespace {

// A listing sent by the program under debugging (disasmTextMessage): taken
// only while a program is debugged, from a block of at least its sender's id
// and at most the longest payload that this process can read whole, and only
// when the block names the debugged program as its sender.
void takeDisassemblyText(WPARAM block, LPARAM length) {
    DWORD debuggee = debuggeeInfo.dwProcessId;
    if (debuggee == 0 || length < 4 || size_t(length) > longestDisassemblyPayload) return;
    const void* at = reinterpret_cast<const void*>(block);
    if (readableBytes(at, size_t(length)) < size_t(length)) return;
    std::string payload(static_cast<const char*>(at), size_t(length));
    DWORD sender = 0;
    std::memcpy(&sender, payload.data(), sizeof sender);
    if (sender == debuggee) showDisassembly(payload.substr(sizeof sender));
}

}  // namespace

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case startPageMessage: return handleStartPageMessage(reinterpret_cast<HWND>(wParam));
        case disasmTextMessage: takeDisassemblyText(wParam, lParam); return 0;
        case WM_SYSKEYDOWN: traceLine("WM_SYSKEYDOWN"); break;
        case WM_NOTIFY: {
            if (!lParam) break;
            NMHDR header = *reinterpret_cast<const NMHDR*>(lParam);
            traceLine("WM_NOTIFY： idFrom " + std::to_string(LONG(header.idFrom)) + " code " +
                      std::to_string(LONG(header.code)) + " hwndFrom " +
                      std::to_string(LONG(reinterpret_cast<INT_PTR>(header.hwndFrom))));
            break;
        }
        case WM_PAINT:
        case refitCodeViewMessage: refitCodeView(); break;
        case WM_COMMAND:
            traceLine(" 菜单选择： wParam " + std::to_string(LONG(wParam)) + " lParam " + std::to_string(LONG(lParam)));
            break;
        case WM_EXITSIZEMOVE:
            if (XC_IsHELE(frameParts.codeMainView)) {
                traceLine("XEle_IsBkTransparent");
                if (!XEle_IsBkTransparent(frameParts.codeMainView)) {
                    XEle_EnableBkTransparent(frameParts.codeMainView, TRUE);
                    XEle_RedrawEle(frameParts.codeMainView, TRUE);
                }
            }
            break;
    }
    return CallWindowProcA(previousMainWindowProc, window, message, wParam, lParam);
}

LRESULT callPreviousProc(const KeyedTable& previousProcs, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto previous = reinterpret_cast<WNDPROC>(previousProcs.get(INT_PTR(window)));
    if (!previous) return DefWindowProcA(window, message, wParam, lParam);
    return CallWindowProcA(previous, window, message, wParam, lParam);
}

// Puts `procedure` on the window and gives back the one it replaced.
static WNDPROC subclassWindow(HWND window, WNDPROC procedure) {
    return reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

void installHostInterception() {
    pageProcs.create();
    componentButtonProcs.create();
    scrollBarProcs.create();
    previousMainWindowProc = subclassWindow(hostFunctions.host0503->mainWindow(), &MainWindowProc);
    previousSwitchBarProc = subclassWindow(ideWindows->switchBar(), &switchBarProc);
    previousMdiClientProc = subclassWindow(ideWindows->mdiClient(), &mdiClientProc);
    std::vector<HookRequest> requests;
    for (const HookRow& row : hookTable)
        requests.push_back({&(apiHooks->*row.hook), row.module, row.function, row.replacement, row.byteCount,
                            row.byteCount != 5});
    hookAll(requests);  // the other threads held once for the twelve
}
