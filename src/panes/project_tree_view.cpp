#include "project_tree_view.h"

#include <xcgui.h>

#include <cstdlib>
#include <vector>

#include "commands/linker_switcher.h"
#include "commands/tool_bar.h"
#include "data/keyed_table.h"
#include "host/host_functions.h"
#include "host/host_services.h"
#include "host/ide_window_map.h"
#include "host/toolkit_text.h"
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

// Appends a view item under `parent` (0: a top item) with its icon, text and host item.
int addViewItem(int parent, const char* icon, const std::string& text, HTREEITEM host) {
    int item = XTree_InsertItemImage(viewTree, icon ? themeImage(icon) : nullptr, parent, XC_ID_LAST);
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
    {"全部收缩", "CollapseAll_inverse_16x.png", nullptr, {}},
    {"|", nullptr, nullptr, {}},
    {"新建文件夹", "NewSolutionFolder_16x.png", newFolder, {}},
    {"整理文件夹", "ListFolder_16x.png", arrangeFolders, {}},
    {"|", nullptr, nullptr, {}},
    {"添加模块引用", "AddReference_16x.png", nullptr, {}},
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
    }
    viewTree = elementNamed("ProjectTree");
    if (treeIsLive()) {
        XTree_SetItemTemplateXML(viewTree, themeFile("LibsTreeItem.xml").c_str());
        XTree_SetItemHeightDefault(viewTree, 20, 20);
        XTree_EnableConnectLine(viewTree, FALSE, FALSE);
        XTree_SetIndentation(viewTree, 10);
        XTree_CreateAdapter(viewTree);
        XEle_RegEventC(viewTree, XE_TREE_EXPAND, reinterpret_cast<void*>(&onViewItemExpanded));
        XEle_RegEventC(viewTree, XE_LBUTTON_DBCLICK, reinterpret_cast<void*>(&onViewDoubleClick));
        styleScrollView(viewTree);
    }
    projectItemMap.create();
}

void onProjectItemInserted(const std::string& text, HTREEITEM parent, int image, HTREEITEM item) {
    if (text == "外部文件记录表" || !treeIsLive()) return;
    int copy;
    if (!parent || parent == TVI_ROOT) {
        copy = addViewItem(XC_ID_ROOT, "proE.png", text == "程序数据" ? "解决方案项目结构" : text, item);
        XTree_ExpandItem(viewTree, copy, TRUE);
    } else {
        if (!projectItemMap.containsKey(reinterpret_cast<INT_PTR>(parent))) return;
        int parentCopy = int(projectItemMap.get(reinterpret_cast<INT_PTR>(parent)));
        copy = addViewItem(parentCopy, iconFor(image, itemText(parentCopy, textColumn)), text, item);
    }
    if (copy == XC_ID_ERROR) return;
    projectItemMap.set(reinterpret_cast<INT_PTR>(item), copy);
    for (auto& [hostText, shown] : renamings)
        if (text == hostText) XTree_SetItemText(viewTree, copy, textColumn, toToolkitText(shown).c_str());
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
