#include "project_tree_view.h"

#include <commdlg.h>
#include <xcgui.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "commands/linker_switcher.h"
#include "commands/menu_bar.h"
#include "commands/tool_bar.h"
#include "data/keyed_table.h"
#include "debug/trace_log.h"
#include "host/host_functions.h"
#include "host/host_services.h"
#include "host/ide_window_map.h"
#include "host/shell_handles.h"
#include "host/toolkit_text.h"
#include "host_keys.h"
#include "host_tree_items.h"
#include "pane_layout.h"
#include "scroll_view.h"
#include "shell/theme.h"

namespace {

HELE viewTree = nullptr;
HELE findBox = nullptr;
// Host item handle to the identifier of its copy.
KeyedTable projectItemMap;

const char* const handleColumn = "name3";
constexpr int textColumn = 1, hostColumn = 2;

bool treeIsLive() { return XC_IsHXCGUI(viewTree, XC_TREE); }

std::string itemText(int item, int column) {
    const WCHAR* text = XTree_GetItemText(viewTree, item, column);
    return text ? fromToolkitText(text) : std::string();
}

// The host item a view item stands for; 0 for none.
INT_PTR hostItemOf(int item) {
    const WCHAR* text = XTree_GetItemTextEx(viewTree, item, toToolkitText(handleColumn).c_str());
    return text ? INT_PTR(std::strtoll(fromToolkitText(text).c_str(), nullptr, 10)) : 0;
}

// The theme images of the icon names below, each looked up once per view:
// the host inserts its items by the thousand.
std::vector<std::pair<const char*, HIMAGE>> iconImages;

HIMAGE iconImage(const char* icon) {
    if (!icon) return nullptr;
    for (auto& [name, image] : iconImages)
        if (name == icon) return image;
    return iconImages.emplace_back(icon, themeImage(icon)).second;
}

// Appends a view item under `parent` (0: a top item) with its icon, text and host item.
int addViewItem(int parent, const char* icon, const std::string& text, HTREEITEM host) {
    int item = XTree_InsertItemImage(viewTree, iconImage(icon), parent, XC_ID_LAST);
    XTree_SetItemText(viewTree, item, textColumn, toToolkitText(text).c_str());
    XTree_SetItemText(viewTree, item, hostColumn, toToolkitText(std::to_string(reinterpret_cast<INT_PTR>(host))).c_str());
    return item;
}

// The icon of a copied item: the rules apply in order, a later one that
// applies replacing what an earlier one chose.
struct IconRule {
    bool (*applies)(int image, const std::string& parentText);
    const char* icon;
};

constexpr IconRule iconRules[] = {
    {[](int i, const std::string& p) { return p == "解决方案项目结构" && i == 16; }, "Folder_new_16x.png"},
    {[](int i, const std::string& p) { return p == "解决方案项目结构" && i != 16; }, "FilterFolder_new_16x.png"},
    {[](int i, const std::string&) { return i == 0 || i == 1 || i == 3 || i == 4 || i == 6 || i == 9 || i == 14; },
     "FilterFolder_new_16x.png"},
    {[](int i, const std::string&) { return i == 2; }, "Method_left_16x.png"},
    {[](int i, const std::string& p) { return i == 1 && p == "全局变量"; }, "LocalVariable_16x.png"},
    {[](int i, const std::string& p) { return i == 0 && p == "自定义数据类型"; }, "Structure_left_16x.png"},
    {[](int i, const std::string& p) { return i == 4 && p == "Dll命令"; }, "Interface_16x.png"},
    {[](int i, const std::string& p) { return i == 6 && p == "窗口"; }, "Dialog.png"},
    {[](int i, const std::string&) { return i == 10; }, "Volume_16x.png"},
    {[](int i, const std::string&) { return i == 11; }, "ImageScale_16x.png"},
    {[](int i, const std::string&) { return i == 13; }, "ec.png"},
    {[](int i, const std::string&) { return i == 16; }, "Folder_new_16x.png"},
};

const char* iconFor(int image, const std::string& parentText) {
    const char* icon = nullptr;
    for (const IconRule& rule : iconRules)
        if (rule.applies(image, parentText)) icon = rule.icon;
    return icon;
}

// Host texts the view shows otherwise.
const std::pair<const char*, const char*> renamings[] = {
    {"常量表...", "常量表"}, {"图片或图片组...", "图片或图片组"}, {"声音...", "声音或音频"}};

std::string shownText(const std::string& hostText) {
    for (auto& [from, shown] : renamings)
        if (hostText == from) return shown;
    return hostText;
}

// Forgets the host items of a view item's descendants, which the toolkit
// deletes with it: the host may give their handles to new items.
void forgetDescendants(int item) {
    for (int child = XTree_GetFirstChildItem(viewTree, item); child != XC_ID_ERROR;
         child = XTree_GetNextSiblingItem(viewTree, child)) {
        forgetDescendants(child);
        projectItemMap.remove(hostItemOf(child));
    }
}

void expandCopy(HTREEITEM item, bool expand) {
    if (projectItemMap.containsKey(reinterpret_cast<INT_PTR>(item)) && treeIsLive())
        XTree_ExpandItem(viewTree, int(projectItemMap.get(reinterpret_cast<INT_PTR>(item))), expand);
}

// The host acts on its selected project item: select it, then send the command.
void commandOnHostItem(HTREEITEM item, WPARAM command) {
    HWND tree = ideWindows->projectTree();
    SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    SendMessageA(hostFunctions.host0503->mainWindow(), WM_COMMAND, command, 0);
}

// A new category folder inside the selected folder, or at the host root.
void newFolder() {
    int selected = XTree_GetSelectItem(viewTree);
    if (selected == XC_ID_ERROR) return;
    HWND tree = ideWindows->projectTree();
    std::vector<INT_PTR> hostItems;
    projectItemMap.keys(hostItems);
    for (INT_PTR host : hostItems)
        if (projectItemMap.get(host) == selected && hostTreeItemImage(tree, reinterpret_cast<HTREEITEM>(host)) == 16)
            return commandOnHostItem(reinterpret_cast<HTREEITEM>(host), 32998);
    std::vector<HTREEITEM> all = listHostTreeItems(tree);
    if (all.empty()) {
        MessageBoxA(nullptr, "无法建立根文件夹", "Tarvolin IDE", MB_OK);
        return;
    }
    commandOnHostItem(all.front(), 32998);
}

void arrangeFolders() {
    std::vector<HTREEITEM> all = listHostTreeItems(ideWindows->projectTree());
    if (all.empty()) {
        MessageBoxA(nullptr, "无法整理分类文件夹", "Tarvolin IDE", MB_OK);
        return;
    }
    commandOnHostItem(all.front(), 33002);
}

void collapseCopies(int first) {
    for (int item = first; item != XC_ID_ERROR; item = XTree_GetNextSiblingItem(viewTree, item)) {
        XTree_ExpandItem(viewTree, item, FALSE);
        collapseCopies(XTree_GetFirstChildItem(viewTree, item));
    }
}

// Collapses every expanded host item (the dispatcher's rule 16 collapses
// their copies), then every copy, the top one that the view expanded on its
// own included, so the two trees stay in step.
void collapseAll() {
    HWND tree = ideWindows->projectTree();
    for (HTREEITEM item : listHostTreeItems(tree)) {
        TVITEMA record{};
        record.mask = TVIF_STATE;
        record.hItem = item;
        record.stateMask = TVIS_EXPANDED;
        if (SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&record)) && record.state & TVIS_EXPANDED)
            SendMessageA(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(item));
    }
    if (!treeIsLive()) return;
    collapseCopies(XTree_GetFirstChildItem(viewTree, XC_ID_ROOT));
    XEle_RedrawEle(viewTree, TRUE);
}

// The user picks a module file; the host adds a reference to it.
void addModuleReference() {
    char path[261] = "";
    char directory[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof directory, directory);
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.lpstrFilter = "易模块文件(*.ec)\0*.ec\0";
    dialog.lpstrFile = path;
    dialog.nMaxFile = sizeof path;
    dialog.lpstrInitialDir = directory;
    dialog.lpstrTitle = "请选择需要添加的模块";
    dialog.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_LONGNAMES;
    if (!GetOpenFileNameA(&dialog)) return;
    std::string chosen = path;
    size_t first = chosen.find_first_not_of(' '), last = chosen.find_last_not_of(' ');
    if (first == std::string::npos) return;
    hostFunctions.host0202->hostFn02020087(chosen.substr(first, last - first + 1));
}

// The tool bar's entries: tooltip ("|": a separator), icon, and what a
// click does: an action of the view, or up to two host functions called
// with both arguments 0.
struct ToolEntry {
    const char* tooltip;
    const char* image;
    void (*action)();
    DWORD hostFunctions[2];
};

const ToolEntry toolEntries[] = {
    {"全部收缩", "CollapseAll_inverse_16x.png", collapseAll, {}},
    {"|", nullptr, nullptr, {}},
    {"新建文件夹", "NewSolutionFolder_16x.png", newFolder, {}},
    {"整理文件夹", "ListFolder_16x.png", arrangeFolders, {}},
    {"|", nullptr, nullptr, {}},
    {"添加模块引用", "AddReference_16x.png", addModuleReference, {}},
    {"|", nullptr, nullptr, {}},
    {"新窗口", "AddForm_16x.png", nullptr, {0x02020037}},
    {"新类模块", "AddClass_16x.png", nullptr, {0x0202006A}},
    {"新程序集", "AddNamespace_16x.png", nullptr, {0x0202000D}},
    {"新数据类型", "AddModule_16x.png", nullptr, {0x0202000A}},
    {"新全局变量", "AddVariable_16x.png", nullptr, {0x0202000B}},
    {"新DLL命令", "AddInterface_16x.png", nullptr, {0x0202000C}},
    {"|", nullptr, nullptr, {}},
    {"新长文本常量", "NewConsole_inverse_16x.png", nullptr, {0x0402000B, 0x0202007E}},
    {"新图片资源", "AddImage_16x.png", nullptr, {0x02020011}},
};

// A button is known by its tooltip, not by its place.
int CALLBACK onToolBarClick(HELE button, BOOL*) {
    std::string tooltip = fromToolkitText(XEle_GetToolTip(button));
    for (const ToolEntry& entry : toolEntries) {
        if (tooltip != entry.tooltip) continue;
        if (entry.action) entry.action();
        for (DWORD function : entry.hostFunctions)
            if (function) callHostFunction(function, 0, 0);
    }
    return 0;
}

// The context menus, by the host image index of the item they open for. An
// entry names what it does on that host item: host functions called with
// both arguments 0, or a command of the host's main window, or a key the
// host's tree gets (Delete removes its selected item, F2 renames it), or the
// tool bar's arrangement of the folders. A delete entry marked `needsLeaf`
// is unavailable while the item has children.
struct MenuEntry {
    int id;  // -1: a separator
    const char* text;
    const char* icon;
    DWORD hostFunction;
    WPARAM command;
    WPARAM key;
    bool arranges;
    bool needsLeaf;
};

constexpr MenuEntry separator{-1, "", nullptr, 0, 0, 0, false, false};

struct ContextMenu {
    int image;
    std::vector<MenuEntry> entries;
};

const ContextMenu contextMenus[] = {
    {8,
     {{1000, "新类模块", "AddClass_16x.png", 0x0202006A, 0, 0, false, false},
      {1001, "新程序集", "AddNamespace_16x.png", 0x0202000D, 0, 0, false, false},
      {1002, "新窗口", "AddForm_16x.png", 0x02020037, 0, 0, false, false},
      {1003, "新数据类型", "AddModule_16x.png", 0x0202000A, 0, 0, false, false},
      {1004, "新全局变量", "AddVariable_16x.png", 0x0202000B, 0, 0, false, false},
      {1005, "新Dll命令", "AddInterface_16x.png", 0x0202000C, 0, 0, false, false},
      separator,
      {1006, "创建文件夹", "NewSolutionFolder_16x.png", 0, 32998, 0, false, false},
      {1007, "整理文件夹", "ListFolder_16x.png", 0, 0, 0, true, false}}},
    {16,
     {{2000, "创建文件夹", "NewSolutionFolder_16x.png", 0, 32998, 0, false, false},
      {2001, "删除文件夹", "FolderOffline_16x.png", 0, 0, VK_DELETE, false, false},
      {2002, "文件夹重命名", "FolderTopPanel_16x.png", 0, 0, VK_F2, false, false},
      {2003, "整理文件夹", "ListFolder_16x.png", 0, 0, 0, true, false}}},
    {3,
     {{3000, "跳转", "GoToSourceCode_16x.png", 0, 32793, 0, false, false},
      separator,
      {3001, "插入新程序集", "AddNamespace_16x.png", 0x0202000D, 0, 0, false, false},
      {3002, "删除程序集", "RemoveNamespace_16x.png", 0, 0, VK_DELETE, false, false},
      separator,
      {3003, "整理文件夹", "ListFolder_16x.png", 0, 0, 0, true, false}}},
    {1,
     {{4000, "跳转", "GoToSourceCode_16x.png", 0, 32793, 0, false, false},
      separator,
      {4001, "插入全局变量", "AddVariable_16x.png", 0x0202000B, 0, 0, false, false},
      {4002, "删除全局变量", "DeleteVariables_16x.png", 0, 0, VK_DELETE, false, true},
      separator,
      {4003, "整理文件夹", "ListFolder_16x.png", 0, 0, 0, true, false}}},
    {4,
     {{5000, "跳转", "GoToSourceCode_16x.png", 0, 32793, 0, false, false},
      separator,
      {5001, "插入新Dll命令", "AddInterface_16x.png", 0x0202000C, 0, 0, false, false},
      {5002, "删除Dll命令", "InterfaceSealed_16x.png", 0, 0, VK_DELETE, false, true},
      separator,
      {5003, "整理文件夹", "ListFolder_16x.png", 0, 0, 0, true, false}}},
    {6,
     {{6000, "跳转", "GoToSourceCode_16x.png", 0, 32793, 0, false, false},
      separator,
      {6001, "插入新窗口", "AddForm_16x.png", 0x02020037, 0, 0, false, false},
      {6002, "删除窗口", "DeleteDig_16x.png", 0, 0, VK_DELETE, false, true},
      separator,
      {6003, "整理文件夹", "ListFolder_16x.png", 0, 0, 0, true, false}}},
};

// The host item the last context menu was opened for.
HTREEITEM menuHostItem = nullptr;

const MenuEntry* menuEntryNumbered(int id) {
    for (const ContextMenu& menu : contextMenus)
        for (const MenuEntry& entry : menu.entries)
            if (entry.id == id && id != -1) return &entry;
    return nullptr;
}

// The user right-clicked the tree: the selected item's menu pops up at the pointer.
int CALLBACK onViewRightClick(UINT, POINT*, BOOL*) {
    int selected = XTree_GetSelectItem(viewTree);
    if (selected == XC_ID_ERROR) return 0;
    INT_PTR host = hostItemOf(selected);
    traceLine("项目索引:" + std::to_string(selected) + ",项目文本：" + itemText(selected, textColumn) +
              ",项目句柄：" + std::to_string(host));
    if (host <= 0) return 0;
    int image = hostTreeItemImage(ideWindows->projectTree(), reinterpret_cast<HTREEITEM>(host));
    const ContextMenu* chosen = nullptr;
    for (const ContextMenu& menu : contextMenus)
        if (menu.image == image) chosen = &menu;
    if (!chosen) return 0;
    HMENUX menu = XMenu_Create();
    XMenu_EnableDrawItem(menu, TRUE);
    XMenu_EnableDrawBackground(menu, TRUE);
    bool hasChildren = XTree_GetFirstChildItem(viewTree, selected) != XC_ID_ERROR;
    for (const MenuEntry& entry : chosen->entries) {
        if (entry.id == -1) {
            XMenu_AddItem(menu, -1, toToolkitText("").c_str(), 0, XC_MENU_ITEM_FLAG_SEPARATOR);
            continue;
        }
        XMenu_AddItemIcon(menu, entry.id, toToolkitText(entry.text).c_str(), 0, themeImage(entry.icon), 0);
        if (entry.needsLeaf && hasChildren) XMenu_SetItemFlags(menu, entry.id, XC_MENU_ITEM_FLAG_DISABLE);
    }
    menuHostItem = reinterpret_cast<HTREEITEM>(host);
    POINT at{};
    GetCursorPos(&at);
    XMenu_Popup(menu, XWnd_GetHWND(ShellFrame), at.x, at.y, viewTree, XC_MENU_POPUP_POSITION_LEFT_TOP);
    return 0;
}

// A context menu entry acts on the host item the menu was opened for, made
// the host's selection first; nothing when the host deleted that item since.
int CALLBACK onContextMenuSelect(int id, BOOL*) {
    const MenuEntry* entry = menuEntryNumbered(id);
    HTREEITEM host = menuHostItem;
    if (!entry || !projectItemMap.containsKey(reinterpret_cast<INT_PTR>(host))) return 0;
    if (entry->arranges) {
        arrangeFolders();
        return 0;
    }
    HWND tree = ideWindows->projectTree();
    SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(host));
    if (entry->hostFunction) callHostFunction(entry->hostFunction, 0, 0);
    if (entry->command) SendMessageA(hostFunctions.host0503->mainWindow(), WM_COMMAND, entry->command, 0);
    if (entry->key) sendKeyToHostWindow(tree, entry->key, 5, 1, 0);
    return 0;
}

// The context menu's background: a frame line around a dark face.
int CALLBACK onDrawContextMenuBackground(HDRAW draw, XCMenuDrawBackground* popup, BOOL*) {
    drawMenuFace(draw, popup->window, RGB(51, 51, 51));
    return 0;
}

// The view items the find box lists, in its order.
std::vector<int> foundItems;

bool containsIgnoringLatinCase(const ToolkitText& text, const ToolkitText& part) {
    auto folded = [](WCHAR c) { return c >= 'A' && c <= 'Z' ? WCHAR(c - 'A' + 'a') : c; };
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [&](WCHAR a, WCHAR b) { return folded(a) == folded(b); }) != text.end();
}

// An item's text followed by the path of texts that leads to it, if any.
ToolkitText findEntry(int item) {
    ToolkitText path;
    for (int parent = XTree_GetParentItem(viewTree, item); parent > 0; parent = XTree_GetParentItem(viewTree, parent))
        path = toToolkitText(itemText(parent, textColumn)) + (path.empty() ? path : toToolkitText(" > ") + path);
    ToolkitText entry = toToolkitText(itemText(item, textColumn));
    return path.empty() ? entry : entry + toToolkitText(" (") + path + toToolkitText(")");
}

void findMatches(int first, const ToolkitText& typed) {
    for (int item = first; item != XC_ID_ERROR; item = XTree_GetNextSiblingItem(viewTree, item)) {
        if (containsIgnoringLatinCase(toToolkitText(itemText(item, textColumn)), typed)) foundItems.push_back(item);
        findMatches(XTree_GetFirstChildItem(viewTree, item), typed);
    }
}

// As the user types, the find box lists the items whose text holds the typed
// text, Latin letters in either case, top to bottom, and drops its list down.
int CALLBACK onFindTextChanged(BOOL*) {
    WCHAR typed[256] = {};
    XEdit_GetText(findBox, typed, 256);
    foundItems.clear();
    XComboBox_DeleteItemAll(findBox);
    if (!typed[0] || !treeIsLive()) return 0;
    findMatches(XTree_GetFirstChildItem(viewTree, XC_ID_ROOT), typed);
    for (int item : foundItems) XComboBox_AddItemText(findBox, findEntry(item).c_str());
    if (!foundItems.empty()) XComboBox_PopupDropList(findBox);
    return 0;
}

// A found item chosen: selected and brought into sight in the view and in the host.
int CALLBACK onFoundItemChosen(int row, BOOL*) {
    if (row < 0 || size_t(row) >= foundItems.size() || !treeIsLive()) return 0;
    int item = foundItems[size_t(row)];
    XTree_SetSelectItem(viewTree, item);
    XTree_VisibleItem(viewTree, item);
    XEle_RedrawEle(viewTree, TRUE);
    if (INT_PTR host = hostItemOf(item); host > 0)
        SendMessageA(ideWindows->projectTree(), TVM_SELECTITEM, TVGN_CARET, LPARAM(host));
    return 0;
}

// The user expanded or collapsed a copy: the host's item does the same.
int CALLBACK onViewItemExpanded(int item, BOOL, BOOL*) {
    if (INT_PTR host = hostItemOf(item); host > 0)
        SendMessageA(ideWindows->projectTree(), TVM_EXPAND, TVE_TOGGLE, LPARAM(host));
    return 0;
}

// A double click opens the host's item as the host's own command does.
int CALLBACK onViewDoubleClick(UINT, POINT*, BOOL*) {
    if (INT_PTR host = hostItemOf(XTree_GetSelectItem(viewTree)); host > 0)
        commandOnHostItem(reinterpret_cast<HTREEITEM>(host), 32793);
    return 0;
}

}  // namespace

void buildProjectTreeView() {
    loadPaneLayout("项目结构", "ProjectTreeView.xml");
    ToolBarBuilder builder;
    if (builder.attach(elementNamed("ProJectToolBar")))
        for (const ToolEntry& entry : toolEntries) {
            if (std::string(entry.tooltip) == "|") {
                builder.addSeparator();
                continue;
            }
            HELE button = builder.addButton(entry.tooltip, themeImage(entry.image));
            XEle_RegEventC1(button, XE_BUTTON_CLICK, reinterpret_cast<void*>(&onToolBarClick));
        }
    findBox = elementNamed("ProjectFindComboBox");
    if (XC_IsHXCGUI(findBox, XC_COMBOBOX)) {
        XEle_RegEventC1(findBox, XE_MOUSE_ENTER, reinterpret_cast<void*>(&onComboBoxEnter));
        XEle_RegEventC1(findBox, XE_MOUSE_LEAVE, reinterpret_cast<void*>(&onComboBoxLeave));
        XComboBox_SetItemTemplateXML(findBox, themeFile("ComboBoxListBoxItem.xml").c_str());
        XComboBox_CreateAdapter(findBox);
        XComboBox_EnableEdit(findBox, TRUE);
        XEle_RegEventC(findBox, XE_EDIT_CHANGED, reinterpret_cast<void*>(&onFindTextChanged));
        XEle_RegEventC(findBox, XE_COMBOBOX_SELECT, reinterpret_cast<void*>(&onFoundItemChosen));
    }
    viewTree = elementNamed("ProjectTree");
    if (treeIsLive()) {
        setUpItemTree(viewTree);
        XEle_RegEventC(viewTree, XE_TREE_EXPAND, reinterpret_cast<void*>(&onViewItemExpanded));
        XEle_RegEventC(viewTree, XE_LBUTTON_DBCLICK, reinterpret_cast<void*>(&onViewDoubleClick));
        XEle_RegEventC(viewTree, XE_RBUTTONUP, reinterpret_cast<void*>(&onViewRightClick));
        XEle_RegEventC1(viewTree, XE_MENU_POPUP_WND, reinterpret_cast<void*>(&onMenuWindowCreated));
        XEle_RegEventC(viewTree, XE_MENU_DRAW_BACKGROUND, reinterpret_cast<void*>(&onDrawContextMenuBackground));
        XEle_RegEventC(viewTree, XE_MENU_DRAW_ITEM, reinterpret_cast<void*>(&onDrawMenuItem));
        XEle_RegEventC(viewTree, XE_MENU_SELECT, reinterpret_cast<void*>(&onContextMenuSelect));
        styleScrollView(viewTree);
    }
    iconImages.clear();
    projectItemMap.create();
}

void onProjectItemInserted(const std::string& text, HTREEITEM parent, int image, HTREEITEM item) {
    if (text == "外部文件记录表" || !treeIsLive()) return;
    int copy;
    if (!parent || parent == TVI_ROOT) {
        copy = addViewItem(XC_ID_ROOT, "proE.png", text == "程序数据" ? "解决方案项目结构" : shownText(text), item);
        XTree_ExpandItem(viewTree, copy, TRUE);
    } else {
        if (!projectItemMap.containsKey(reinterpret_cast<INT_PTR>(parent))) return;
        int parentCopy = int(projectItemMap.get(reinterpret_cast<INT_PTR>(parent)));
        copy = addViewItem(parentCopy, iconFor(image, itemText(parentCopy, textColumn)), shownText(text), item);
    }
    if (copy == XC_ID_ERROR) return;
    projectItemMap.set(reinterpret_cast<INT_PTR>(item), copy);
    if (text == "常量表...") addViewItem(copy, "Enumerator_left_16x.png", "查看常量", item);
    XTree_RefreshData(viewTree);
    XEle_RedrawEle(viewTree, TRUE);
}

void onProjectItemDeleted(HTREEITEM item) {
    if (!treeIsLive()) return;
    if (item == TVI_ROOT) {
        XTree_DeleteItemAll(viewTree);
        projectItemMap.clear();
    } else if (projectItemMap.containsKey(reinterpret_cast<INT_PTR>(item))) {
        int copy = int(projectItemMap.get(reinterpret_cast<INT_PTR>(item)));
        forgetDescendants(copy);
        XTree_DeleteItem(viewTree, copy);
        projectItemMap.remove(reinterpret_cast<INT_PTR>(item));
    } else {
        return;  // never copied
    }
    XTree_RefreshData(viewTree);
    XEle_RedrawEle(viewTree, TRUE);
}

void onProjectItemExpanded(HTREEITEM item) { expandCopy(item, true); }

void onProjectItemCollapsed(HTREEITEM item) { expandCopy(item, false); }
