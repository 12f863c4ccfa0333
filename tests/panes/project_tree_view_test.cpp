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

}  // namespace
