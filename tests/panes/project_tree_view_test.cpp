// The pane "项目结构", fed by the simulated host's project tree through its
// own SendMessageA calls, and its tool bar acting through the host.
#include <commctrl.h>

#include "support/shell_test.h"

using namespace trvsim;

namespace {

class ProjectTreeViewTest : public ShellTest {
protected:
    HWND hostTree() const { return ide->control({0xE81C, 129, 0, 1000, 1019}); }
    static xc::Tree& view() { return *dynamic_cast<xc::Tree*>(named(u"ProjectTree")); }

    HTREEITEM insert(std::vector<std::string> path, int image) {
        std::string text = path.back();
        path.pop_back();
        return ide->insertTreeItem(hostTree(), path, text, image);
    }
    // The view's items depth first: indentation, text shown, icon file, "+" when expanded.
    static std::vector<std::string> viewLines() {
        std::vector<std::string> lines;
        addLines(view().top, 0, lines);
        return lines;
    }
    static void addLines(const std::vector<int>& items, int depth, std::vector<std::string>& lines) {
        for (int id : items) {
            const xc::Tree::Item& item = view().items.at(id);
            auto* image = dynamic_cast<xc::Image*>(xc::objectOf(item.values[0].image));
            std::string icon = image ? image->file.substr(image->file.find_last_of("\\/") + 1) : "none";
            lines.push_back(std::string(size_t(depth) * 2, ' ') + utf16ToGbk(item.values[1].text) + " " + icon +
                            (item.expanded ? " +" : ""));
            addLines(item.children, depth + 1, lines);
        }
    }
    // The host item a view item names in its third column.
    static INT_PTR hostItemOf(int id) { return INT_PTR(std::stoll(utf16ToGbk(view().items.at(id).values[2].text))); }
    static HELE projectButton(const std::u16string& tooltip) {
        for (HELE child : named(u"ProJectToolBar")->children)
            if (xc::elementOf(child)->tooltip == tooltip) return child;
        return nullptr;
    }
};

TEST_F(ProjectTreeViewTest, ItemsTakeTheIconsOfTheirRulesAndTheirRenamings) {
    struct Case {
        std::vector<std::string> path;
        int image;
    };
    const Case host[] = {
        {{"程序数据"}, 8},
        {{"程序数据", "界面"}, 16},
        {{"程序数据", "界面", "对话框"}, 16},
        {{"程序数据", "窗口"}, 6},
        {{"程序数据", "窗口", "_启动窗口"}, 6},
        {{"程序数据", "程序集"}, 3},
        {{"程序数据", "程序集", "窗口程序集_启动窗口"}, 3},
        {{"程序数据", "程序集", "窗口程序集_启动窗口", "_启动窗口_创建完毕"}, 2},
        {{"程序数据", "全局变量"}, 1},
        {{"程序数据", "全局变量", "计数"}, 1},
        {{"程序数据", "自定义数据类型"}, 0},
        {{"程序数据", "自定义数据类型", "坐标"}, 0},
        {{"程序数据", "Dll命令"}, 4},
        {{"程序数据", "Dll命令", "取窗口句柄"}, 4},
        {{"程序数据", "常量表..."}, 9},
        {{"程序数据", "图片或图片组..."}, 11},
        {{"程序数据", "声音..."}, 10},
        {{"程序数据", "外部文件记录表"}, 14},
        {{"程序数据", "外部文件记录表", "模块.ec"}, 13},
        {{"程序数据", "模块引用表"}, 14},
        {{"程序数据", "模块引用表", "网络模块"}, 13},
        {{"程序数据", "模块引用表", "网络模块", "未知"}, 7},
    };
    for (const Case& c : host) ASSERT_NE(insert(c.path, c.image), nullptr);
    EXPECT_EQ(viewLines(), (std::vector<std::string>{
                               "解决方案项目结构 proE.png +",
                               "  界面 Folder_new_16x.png",
                               "    对话框 Folder_new_16x.png",
                               "  窗口 FilterFolder_new_16x.png",
                               "    _启动窗口 Dialog.png",
                               "  程序集 FilterFolder_new_16x.png",
                               "    窗口程序集_启动窗口 FilterFolder_new_16x.png",
                               "      _启动窗口_创建完毕 Method_left_16x.png",
                               "  全局变量 FilterFolder_new_16x.png",
                               "    计数 LocalVariable_16x.png",
                               "  自定义数据类型 FilterFolder_new_16x.png",
                               "    坐标 Structure_left_16x.png",
                               "  Dll命令 FilterFolder_new_16x.png",
                               "    取窗口句柄 Interface_16x.png",
                               "  常量表 FilterFolder_new_16x.png",
                               "    查看常量 Enumerator_left_16x.png",
                               "  图片或图片组 ImageScale_16x.png",
                               "  声音或音频 Volume_16x.png",
                               "  模块引用表 FilterFolder_new_16x.png",
                               "    网络模块 ec.png",
                               "      未知 none",
                           }));
    // Every copy names its host item; "查看常量" names its parent's.
    HTREEITEM constants = SimIde::treeItemAt(hostTree(), {"程序数据", "常量表..."});
    int constantsCopy = view().items.at(view().top[0]).children[6];
    EXPECT_EQ(hostItemOf(constantsCopy), reinterpret_cast<INT_PTR>(constants));
    EXPECT_EQ(hostItemOf(view().items.at(constantsCopy).children[0]), reinterpret_cast<INT_PTR>(constants));
}

TEST_F(ProjectTreeViewTest, DeletionsExpansionsAndEmptyingFollowTheHost) {
    insert({"程序数据"}, 8);
    insert({"程序数据", "常量表..."}, 9);
    insert({"程序数据", "窗口"}, 6);
    insert({"程序数据", "窗口", "_启动窗口"}, 6);
    insert({"程序数据", "外部文件记录表"}, 14);
    HWND tree = hostTree();

    ASSERT_TRUE(ide->expandTreeItem(tree, SimIde::treeItemAt(tree, {"程序数据", "窗口"}), true));
    EXPECT_EQ(viewLines()[3], "  窗口 FilterFolder_new_16x.png +");
    ASSERT_TRUE(ide->expandTreeItem(tree, SimIde::treeItemAt(tree, {"程序数据", "窗口"}), false));
    EXPECT_EQ(viewLines()[3], "  窗口 FilterFolder_new_16x.png");

    // The plug-in's own toggle reaches the host and is not echoed back.
    SendMessageA(tree, TVM_EXPAND, TVE_TOGGLE, reinterpret_cast<LPARAM>(SimIde::treeItemAt(tree, {"程序数据", "窗口"})));
    EXPECT_EQ(viewLines()[3], "  窗口 FilterFolder_new_16x.png");

    std::vector<std::string> before = viewLines();
    ASSERT_TRUE(ide->deleteTreeItem(tree, SimIde::treeItemAt(tree, {"程序数据", "外部文件记录表"})));  // never copied
    EXPECT_EQ(viewLines(), before);

    ASSERT_TRUE(ide->deleteTreeItem(tree, SimIde::treeItemAt(tree, {"程序数据", "常量表..."})));
    ASSERT_TRUE(ide->deleteTreeItem(tree, SimIde::treeItemAt(tree, {"程序数据", "窗口"})));
    EXPECT_EQ(viewLines(), std::vector<std::string>{"解决方案项目结构 proE.png +"});

    ASSERT_TRUE(ide->deleteTreeItem(tree, TVI_ROOT));
    EXPECT_TRUE(view().items.empty());
    insert({"另一程序"}, 8);
    EXPECT_EQ(viewLines(), std::vector<std::string>{"另一程序 proE.png +"});
}

TEST_F(ProjectTreeViewTest, FolderButtonsSelectTheRightHostItemOrSayWhyNot) {
    xc::userClick(projectButton(u"整理文件夹"));
    xc::userClick(projectButton(u"新建文件夹"));  // nothing selected in the view: nothing happens
    ASSERT_EQ(messageBoxes().size(), 1u);
    EXPECT_EQ(messageBoxes()[0].text, "无法整理分类文件夹");

    HTREEITEM root = insert({"程序数据"}, 8);
    HTREEITEM folder = insert({"程序数据", "界面"}, 16);
    insert({"程序数据", "窗口"}, 6);
    HWND tree = hostTree();
    const std::vector<int>& items = view().items.at(view().top[0]).children;
    struct Case {
        int viewItem;
        HTREEITEM selected;
    };
    for (const Case& c : {Case{items[0], folder}, Case{items[1], root}}) {
        ASSERT_TRUE(xc::userSelectTreeItem(view().handle, c.viewItem));
        size_t commands = ide->commands().size();
        xc::userClick(projectButton(u"新建文件夹"));
        EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)), c.selected);
        ASSERT_EQ(ide->commands().size(), commands + 1);
        EXPECT_EQ(ide->commands().back().first, 32998u);
    }
}

TEST_F(ProjectTreeViewTest, TheUsersToggleAndDoubleClickActOnTheHostItem) {
    insert({"程序数据"}, 8);
    HTREEITEM window = insert({"程序数据", "窗口"}, 6);
    HTREEITEM start = insert({"程序数据", "窗口", "_启动窗口"}, 6);
    HWND tree = hostTree();
    int windowCopy = view().items.at(view().top[0]).children[0];
    auto hostExpanded = [&] {
        for (const SimIde::HostTreeItem& item : SimIde::treeItems(tree))
            if (item.handle == window) return item.expanded;
        return false;
    };

    ASSERT_TRUE(xc::userToggleTreeItem(view().handle, windowCopy));
    EXPECT_TRUE(hostExpanded());
    EXPECT_TRUE(view().items.at(windowCopy).expanded);
    ASSERT_TRUE(xc::userToggleTreeItem(view().handle, windowCopy));
    EXPECT_FALSE(hostExpanded());
    EXPECT_FALSE(view().items.at(windowCopy).expanded);

    size_t commands = ide->commands().size();
    ASSERT_TRUE(xc::userDoubleClickTreeItem(view().handle, view().items.at(windowCopy).children[0]));
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)), start);
    ASSERT_EQ(ide->commands().size(), commands + 1);
    EXPECT_EQ(ide->commands().back().first, 32793u);
}

// A right click opens the menu of the host item's kind: its entries with
// their numbers, texts, icons and flags, or no menu for other kinds.
TEST_F(ProjectTreeViewTest, ARightClickOpensTheMenuOfTheHostItemsKind) {
    insert({"程序数据"}, 8);
    insert({"程序数据", "界面"}, 16);
    insert({"程序数据", "窗口"}, 6);
    insert({"程序数据", "窗口", "_启动窗口"}, 6);
    insert({"程序数据", "程序集"}, 3);
    insert({"程序数据", "程序集", "窗口程序集_启动窗口"}, 3);
    insert({"程序数据", "程序集", "窗口程序集_启动窗口", "_启动窗口_创建完毕"}, 2);
    insert({"程序数据", "全局变量"}, 1);
    insert({"程序数据", "Dll命令"}, 4);
    insert({"程序数据", "常量表..."}, 9);
    auto entries = [&](std::vector<int> path) {
        int item = 0;
        for (int index : path) item = view().childrenOf(item).at(size_t(index));
        XTree_VisibleItem(view().handle, item);
        EXPECT_TRUE(xc::userRightClickTreeItem(view().handle, item));
        std::vector<std::string> lines;
        if (xc::Menu* open = xc::openMenuOf(view().handle)) {
            for (const xc::Menu::Item& entry : open->items) {
                auto* image = dynamic_cast<xc::Image*>(xc::objectOf(entry.icon));
                lines.push_back(std::to_string(entry.id) + " " + utf16ToGbk(entry.text) +
                                (image ? " " + image->file.substr(image->file.find_last_of("\\/") + 1) : "") +
                                (entry.flags ? " flags " + std::to_string(entry.flags) : ""));
            }
            xc::userCloseMenus(view().handle);
        }
        return lines;
    };
    using Lines = std::vector<std::string>;
    EXPECT_EQ(entries({0}), (Lines{"1000 新类模块 AddClass_16x.png", "1001 新程序集 AddNamespace_16x.png",
                                   "1002 新窗口 AddForm_16x.png", "1003 新数据类型 AddModule_16x.png",
                                   "1004 新全局变量 AddVariable_16x.png", "1005 新Dll命令 AddInterface_16x.png",
                                   "-1  flags 8", "1006 创建文件夹 NewSolutionFolder_16x.png",
                                   "1007 整理文件夹 ListFolder_16x.png"}));
    EXPECT_EQ(entries({0, 0}), (Lines{"2000 创建文件夹 NewSolutionFolder_16x.png", "2001 删除文件夹 FolderOffline_16x.png",
                                      "2002 文件夹重命名 FolderTopPanel_16x.png", "2003 整理文件夹 ListFolder_16x.png"}));
    // A window, a global variable and a DLL command with children cannot be deleted from here.
    EXPECT_EQ(entries({0, 1}), (Lines{"6000 跳转 GoToSourceCode_16x.png", "-1  flags 8", "6001 插入新窗口 AddForm_16x.png",
                                      "6002 删除窗口 DeleteDig_16x.png flags 16", "-1  flags 8",
                                      "6003 整理文件夹 ListFolder_16x.png"}));
    EXPECT_EQ(entries({0, 1, 0})[3], "6002 删除窗口 DeleteDig_16x.png");
    EXPECT_EQ(entries({0, 2})[3], "3002 删除程序集 RemoveNamespace_16x.png");  // a program set's children do not matter
    EXPECT_EQ(entries({0, 3})[3], "4002 删除全局变量 DeleteVariables_16x.png");
    EXPECT_EQ(entries({0, 4})[3], "5002 删除Dll命令 InterfaceSealed_16x.png");
    EXPECT_EQ(entries({0, 2, 0, 0}), Lines{});  // a subroutine
    EXPECT_EQ(entries({0, 5}), Lines{});        // "常量表"
    EXPECT_EQ(entries({0, 5, 0}), Lines{});     // "查看常量", with its parent's host item
}

// The menu draws its own background, and its entries the way the menu bar's
// are drawn, an unavailable one in grey.
TEST_F(ProjectTreeViewTest, TheContextMenuDrawsItsBackgroundAndGreysAnUnavailableEntry) {
    insert({"程序数据"}, 8);
    insert({"程序数据", "窗口"}, 6);
    insert({"程序数据", "窗口", "_启动窗口"}, 6);
    int window = view().items.at(view().top[0]).children[0];
    ASSERT_TRUE(xc::userRightClickTreeItem(view().handle, window));
    xc::Menu* open = xc::openMenuOf(view().handle);
    ASSERT_NE(open, nullptr);
    using Kind = xc::Drawn::Kind;
    const std::vector<xc::Drawn>& background = open->popups.at(0).background;
    ASSERT_EQ(background.size(), 2u);
    EXPECT_EQ(background[0].colour, RGB(51, 51, 51));
    EXPECT_EQ(background[1].colour, RGB(27, 27, 28));
    EXPECT_EQ(background[1].points[0].x - background[0].points[0].x, 1);
    auto textColour = [&](int id) {
        for (const xc::Menu::Item& entry : open->items)
            if (entry.id == id)
                for (const xc::Drawn& d : entry.drawn)
                    if (d.kind == Kind::Text) return d.colour;
        return COLORREF(0);
    };
    EXPECT_EQ(textColour(6002), RGB(101, 101, 101));
    EXPECT_EQ(textColour(6001), RGB(241, 241, 241));
    EXPECT_FALSE(xc::userSelectMenuItem(view().handle, 6002));
    EXPECT_EQ(GetWindow(XWnd_GetHWND(open->popups.at(0).window), GW_OWNER), frame()->hwnd);
}

// Each entry acts on the host item the menu opened for, made the host's
// selection first: host functions, commands of the host's main window, keys
// of the host's tree, or the folders arranged from the host root.
TEST_F(ProjectTreeViewTest, ContextMenuEntriesActOnTheirHostItem) {
    HTREEITEM root = insert({"程序数据"}, 8);
    HTREEITEM folder = insert({"程序数据", "界面"}, 16);
    HTREEITEM window = insert({"程序数据", "窗口"}, 6);
    HWND tree = hostTree();
    struct Case {
        int item;  // index under the root; -1: the root
        int entry;
        INT hostFunction;
        WPARAM command;
        WORD key;
        HTREEITEM selected;
    };
    const Case cases[] = {
        {-1, 1000, 0x0202006A, 0, 0, root},   {-1, 1005, 0x0202000C, 0, 0, root},
        {-1, 1006, 0, 32998, 0, root},        {0, 2000, 0, 32998, 0, folder},
        {0, 2002, 0, 0, VK_F2, folder},       {1, 6000, 0, 32793, 0, window},
        {1, 6001, 0x02020037, 0, 0, window},  {0, 2003, 0, 33002, 0, root},
        {1, 6002, 0, 0, VK_DELETE, window},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        int item = c.item < 0 ? view().top[0] : view().items.at(view().top[0]).children.at(size_t(c.item));
        ASSERT_TRUE(xc::userRightClickTreeItem(view().handle, item));
        size_t calls = ide->hostCalls().size(), commands = ide->commands().size(), keys = ide->projectTreeKeys().size();
        if (c.key != VK_DELETE) {
            ASSERT_NE(SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(c.selected == root ? window : root)), 0);
        }
        ASSERT_TRUE(xc::userSelectMenuItem(view().handle, c.entry));
        EXPECT_EQ(xc::openMenuOf(view().handle), nullptr);
        EXPECT_EQ(hostFunctionsSince(calls), c.hostFunction ? std::vector<DWORD>{DWORD(c.hostFunction)} : std::vector<DWORD>{});
        ASSERT_EQ(ide->commands().size(), commands + (c.command ? 1 : 0));
        if (c.command) {
            EXPECT_EQ(ide->commands().back().first, c.command);
        }
        ASSERT_EQ(ide->projectTreeKeys().size(), keys + (c.key ? 1 : 0));
        if (c.key) {
            EXPECT_EQ(ide->projectTreeKeys().back(), c.key);
        }
        if (c.key != VK_DELETE) {
            EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)), c.selected);
        }
    }
    // Delete took the window from the host, and so from the view.
    EXPECT_EQ(viewLines(), (std::vector<std::string>{"解决方案项目结构 proE.png +", "  界面 Folder_new_16x.png"}));

    // An entry picked after the host deleted the item does nothing.
    ASSERT_TRUE(xc::userRightClickTreeItem(view().handle, view().items.at(view().top[0]).children.at(0)));
    ASSERT_TRUE(ide->deleteTreeItem(tree, folder));
    size_t commands = ide->commands().size();
    ASSERT_TRUE(xc::userSelectMenuItem(view().handle, 2000));
    EXPECT_EQ(ide->commands().size(), commands);
}

// Each item's expand button and text get the dark look as their objects are
// made, when the item comes into sight.
TEST_F(ProjectTreeViewTest, ItemObjectsTakeTheDarkLook) {
    xc::userSelectPaneTab(pane(u"项目结构"));
    insert({"程序数据"}, 8);
    insert({"程序数据", "窗口"}, 6);
    for (int item : {view().top[0], view().items.at(view().top[0]).children[0]}) {
        auto* button = xc::elementOf(static_cast<HELE>(XTree_GetTemplateObject(view().handle, item, 0)));
        auto* text = xc::elementOf(static_cast<HELE>(XTree_GetTemplateObject(view().handle, item, 2)));
        ASSERT_NE(button, nullptr);
        ASSERT_NE(text, nullptr);
        EXPECT_NE(button->bkInfo.find(u"@CollapseRgn_xWhite.png"), std::u16string::npos);
        EXPECT_EQ(text->textColour, RGB(241, 241, 241));
        EXPECT_EQ(text->textAlpha, 255);
    }
}

// "添加模块引用" asks for a module file in the standard dialog; the host gets
// the chosen path trimmed, and nothing when the user cancels or picks a blank.
TEST_F(ProjectTreeViewTest, AddingAModuleReferenceHandsTheHostTheChosenPath) {
    std::vector<std::string> given;
    ide->answerHostFunction(0x02020087, [&](INT_PTR* block) {
        given.push_back(reinterpret_cast<const char*>(block[0]));
        return INT_PTR(0);
    });
    struct Case {
        bool confirm;
        std::string path;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {true, "  C:\\模块\\网络模块.ec  ", {"C:\\模块\\网络模块.ec"}},
        {false, "C:\\模块\\网络模块.ec", {}},
        {true, "   ", {}},
    };
    for (const Case& c : cases) {
        given.clear();
        answerOpenFileDialogs(c.confirm, c.path);
        xc::userClick(projectButton(u"添加模块引用"));
        EXPECT_EQ(given, c.expected) << c.path;
    }
    ASSERT_EQ(openFileDialogs().size(), 3u);
    const OpenFileDialogRecord dialog = openFileDialogs()[0];
    char current[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof current, current);
    EXPECT_EQ(dialog.title, "请选择需要添加的模块");
    EXPECT_EQ(dialog.filter, "易模块文件(*.ec)|*.ec");
    EXPECT_EQ(dialog.flags, 0x201004u);
    EXPECT_EQ(dialog.initialDirectory, current);
    EXPECT_EQ(dialog.bufferSize, 261u);
}

// "全部收缩" collapses every item of the host and of the view alike.
TEST_F(ProjectTreeViewTest, CollapsingAllLeavesHostAndViewInStep) {
    insert({"程序数据"}, 8);
    insert({"程序数据", "窗口"}, 6);
    insert({"程序数据", "窗口", "_启动窗口"}, 6);
    insert({"程序数据", "程序集"}, 3);
    insert({"程序数据", "程序集", "窗口程序集_启动窗口"}, 3);
    insert({"程序数据", "程序集", "窗口程序集_启动窗口", "_启动窗口_创建完毕"}, 2);
    insert({"程序数据", "外部文件记录表"}, 14);
    insert({"程序数据", "外部文件记录表", "模块.ec"}, 13);
    HWND tree = hostTree();
    for (auto path : {std::vector<std::string>{"程序数据"}, {"程序数据", "窗口"}, {"程序数据", "程序集"},
                      {"程序数据", "程序集", "窗口程序集_启动窗口"}, {"程序数据", "外部文件记录表"}})
        ASSERT_TRUE(ide->expandTreeItem(tree, SimIde::treeItemAt(tree, path), true));

    xc::userClick(projectButton(u"全部收缩"));
    for (const SimIde::HostTreeItem& item : SimIde::treeItems(tree)) EXPECT_FALSE(item.expanded);
    for (auto& [id, item] : view().items) EXPECT_FALSE(item.expanded) << id;
}

// The find box lists, as the user types, every item whose text holds the
// typed text (Latin letters in either case) with its path; a choice selects
// and reveals the item in the view and in the host.
TEST_F(ProjectTreeViewTest, TheFindBoxListsMatchingItemsAndRevealsTheChosenOne) {
    insert({"程序数据"}, 8);
    insert({"程序数据", "窗口"}, 6);
    insert({"程序数据", "窗口", "_启动窗口"}, 6);
    insert({"程序数据", "Dll命令"}, 4);
    HTREEITEM command = insert({"程序数据", "Dll命令", "取窗口句柄"}, 4);
    insert({"程序数据", "常量表..."}, 9);
    HELE find = named(u"ProjectFindComboBox")->handle;
    auto* box = xc::elementAs<xc::ComboBox>(find, XC_COMBOBOX);
    auto listed = [&] {
        std::vector<std::string> lines;
        for (const std::u16string& text : box->column(0)) lines.push_back(utf16ToGbk(text));
        return lines;
    };
    using Lines = std::vector<std::string>;
    struct Case {
        std::u16string typed;
        Lines expected;
    };
    const Case cases[] = {
        {u"窗口", {"窗口 (解决方案项目结构)", "_启动窗口 (解决方案项目结构 > 窗口)", "取窗口句柄 (解决方案项目结构 > Dll命令)"}},
        {u"dLL", {"Dll命令 (解决方案项目结构)"}},
        {u"查看", {"查看常量 (解决方案项目结构 > 常量表)"}},
        {u"解决", {"解决方案项目结构"}},
        {u"没有", {}},
        {u"", {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(xc::userTypeText(find, c.typed));
        EXPECT_EQ(listed(), c.expected) << utf16ToGbk(c.typed);
        EXPECT_EQ(box->dropped, !c.expected.empty());
        xc::userCloseComboList(find);
    }

    ASSERT_TRUE(xc::userTypeText(find, u"句柄"));
    ASSERT_TRUE(xc::userPickComboItem(find, 0));
    int chosen = XTree_GetSelectItem(view().handle);
    EXPECT_EQ(utf16ToGbk(view().items.at(chosen).values[1].text), "取窗口句柄");
    EXPECT_TRUE(view().items.at(view().items.at(chosen).parent).expanded);
    HWND tree = hostTree();
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)), command);
}

}  // namespace
