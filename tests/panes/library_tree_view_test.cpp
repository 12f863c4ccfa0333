// The pane "易支持库", fed by the simulated host's support-library tree
// through its own SendMessageA calls: icons by image index, the help text and
// the child list of a selected entry, emptying on any host deletion, and the
// find box.
#include <commctrl.h>

#include "support/shell_test.h"

using namespace trvsim;

namespace {

class LibraryTreeViewTest : public ShellTest {
protected:
    HWND hostTree() const { return ide->control({0xE81C, 129, 0, 1000, 1022}); }
    static HELE treeHandle() { return xc::elementNamed(u"eLibsTree"); }
    static xc::Tree& view() { return *dynamic_cast<xc::Tree*>(named(u"eLibsTree")); }
    static xc::ListBox& children() { return *dynamic_cast<xc::ListBox*>(named(u"eLibsListBox")); }
    static std::string helpText() { return utf16ToGbk(named(u"eLibsTtipsEdit")->text); }

    HTREEITEM insert(std::vector<std::string> path, int image) {
        std::string text = path.back();
        path.pop_back();
        return ide->insertLibraryItem(path, text, image, text + "的说明");
    }
    static std::string iconOf(HIMAGE handle) {
        auto* image = dynamic_cast<xc::Image*>(xc::objectOf(handle));
        return image ? image->file.substr(image->file.find_last_of("\\/") + 1) : "none";
    }
    // The view's items depth first: indentation, text, icon.
    static std::vector<std::string> viewLines() {
        std::vector<std::string> lines;
        addLines(view().top, 0, lines);
        return lines;
    }
    static void addLines(const std::vector<int>& items, int depth, std::vector<std::string>& lines) {
        for (int id : items) {
            const xc::Tree::Item& item = view().items.at(id);
            lines.push_back(std::string(size_t(depth) * 2, ' ') + utf16ToGbk(item.values[1].text) + " " +
                            iconOf(item.values[0].image));
            addLines(item.children, depth + 1, lines);
        }
    }
    // The view item whose text path this is, or 0.
    static int viewItem(const std::vector<std::string>& path) {
        int item = 0;
        for (const std::string& text : path) {
            int found = 0;
            for (int child : view().childrenOf(item))
                if (utf16ToGbk(view().items.at(child).values[1].text) == text) found = child;
            if (!(item = found)) return 0;
        }
        return item;
    }
    // The child list: icon, text and the view item it names.
    static std::vector<std::string> childLines() {
        std::vector<std::string> lines;
        for (size_t i = 0; i < children().items.size(); ++i)
            lines.push_back(iconOf(children().items[i].image) + " " + utf16ToGbk(children().items[i].text(1)) + " " +
                            utf16ToGbk(children().items[i].text(2)));
        return lines;
    }
    HTREEITEM hostSelection() const {
        return reinterpret_cast<HTREEITEM>(SendMessageA(hostTree(), TVM_GETNEXTITEM, TVGN_CARET, 0));
    }
};

TEST_F(LibraryTreeViewTest, ItemsTakeTheIconOfTheirImageIndex) {
    const std::pair<int, const char*> images[] = {
        {0, "VBLibrary_16x.png"},   {1, "MethodSnippet_16x.png"}, {2, "Method_left_16x.png"},
        {3, "WindowsForm_16x.png"}, {4, "Event_left_16x.png"},    {9, "Constant_left_16x.png"},
        {12, "MatchTag_16x.png"},   {13, "none"},                 {17, "MatchTag_16x.png"},
        {24, "LaunchInstrumentationTargetBinary_16x.png"},        {26, "MatchTag_16x.png"},
        {27, "none"},               {28, "ReturnValue_16x.png"},  {30, "Database_16x.png"},
        {31, "none"},
    };
    ASSERT_NE(insert({"库"}, 0), nullptr);
    std::vector<std::string> expected{"库 VBLibrary_16x.png"};
    for (auto [image, icon] : images) {
        std::string text = "项" + std::to_string(image);
        ASSERT_NE(insert({"库", text}, image), nullptr);
        expected.push_back("  " + text + " " + icon);
    }
    EXPECT_EQ(viewLines(), expected);
}

TEST_F(LibraryTreeViewTest, SelectingAnEntryCopiesTheHostsHelpTextAndListsItsLeafChildren) {
    insert({"核心库"}, 0);
    insert({"核心库", "文本操作"}, 10);
    insert({"核心库", "文本操作", "取文本长度"}, 1);
    insert({"核心库", "文本操作", "到大写"}, 1);
    insert({"核心库", "文本操作", "取文本长度", "文本数据"}, 11);
    insert({"核心库", "文本操作", "到大写", "欲变换的文本"}, 11);
    insert({"核心库", "文本操作", "取文本长度", "返回值"}, 28);  // inserted after another command's child
    insert({"核心库", "文本操作", "取文本长度", "位置"}, 13);

    struct Case {
        std::vector<std::string> entry;
        std::vector<std::string> children;  // icon, text, view item of each
    };
    const int length = viewItem({"核心库", "文本操作", "取文本长度"});
    auto id = [&](const char* child) { return std::to_string(viewItem({"核心库", "文本操作", "取文本长度", child})); };
    const Case cases[] = {
        {{"核心库", "文本操作", "取文本长度"},
         {"LocalVariable_16x.png 文本数据 " + id("文本数据"), "ReturnValue_16x.png 返回值 " + id("返回值"),
          "none 位置 " + id("位置")}},
        {{"核心库", "文本操作"}, {}},  // its first child has children
        {{"核心库", "文本操作", "取文本长度", "返回值"}, {}},  // no children
    };
    for (const Case& c : cases) {
        int before = named(u"libsTreeEle_Left")->layoutAdjustments;
        ASSERT_TRUE(xc::userSelectTreeItem(treeHandle(), viewItem(c.entry)));
        EXPECT_EQ(hostSelection(), SimIde::treeItemAt(hostTree(), c.entry)) << c.entry.back();
        EXPECT_EQ(helpText(), c.entry.back() + "的说明");
        EXPECT_EQ(childLines(), c.children) << c.entry.back();
        EXPECT_EQ(named(u"libsTreeEle_Left")->layoutAdjustments, before + 1);  // the layout around the tree
    }

    // A child chosen in the list: the host selects it and the help follows;
    // the list stays.
    ASSERT_TRUE(xc::userSelectTreeItem(treeHandle(), length));
    ASSERT_TRUE(xc::userSelectListBoxItem(xc::elementNamed(u"eLibsListBox"), 1));
    EXPECT_EQ(hostSelection(), SimIde::treeItemAt(hostTree(), {"核心库", "文本操作", "取文本长度", "返回值"}));
    EXPECT_EQ(helpText(), "返回值的说明");
    EXPECT_EQ(childLines().size(), 3u);
    EXPECT_EQ(view().selected, length);
    // Each child's text is drawn light grey.
    for (int i = 0; i < 3; ++i) {
        auto* text = xc::elementOf(XListBox_GetTemplateObject(xc::elementNamed(u"eLibsListBox"), i, 0));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->textColour, RGB(218, 218, 217));
    }
}

TEST_F(LibraryTreeViewTest, AnyHostDeletionEmptiesTheViewAndOrphansAreIgnored) {
    insert({"核心库"}, 0);
    insert({"核心库", "流程控制"}, 10);
    insert({"核心库", "流程控制", "如果"}, 1);
    insert({"核心库", "流程控制", "如果", "条件"}, 11);
    ASSERT_TRUE(xc::userSelectTreeItem(treeHandle(), viewItem({"核心库", "流程控制", "如果"})));
    ASSERT_EQ(childLines().size(), 1u);
    HELE find = xc::elementNamed(u"libsFindComboBox");
    XEdit_SetText(find, u"条件");
    ASSERT_TRUE(xc::userOpenComboList(find));
    ASSERT_EQ(dynamic_cast<xc::ComboBox*>(xc::elementOf(find))->items.size(), 1u);

    ASSERT_TRUE(ide->deleteTreeItem(hostTree(), SimIde::treeItemAt(hostTree(), {"核心库", "流程控制", "如果", "条件"})));
    EXPECT_TRUE(viewLines().empty());
    EXPECT_EQ(childLines().size(), 1u);  // the list shows the last selection until another
    EXPECT_FALSE(xc::userPickComboItem(find, 0));  // the match went with its entry
    insert({"核心库", "流程控制", "判断"}, 2);
    insert({"核心库", "流程控制", "如果", "条件二"}, 11);
    EXPECT_TRUE(viewLines().empty());
    insert({"扩展库"}, 0);
    insert({"扩展库", "命令"}, 1);
    EXPECT_EQ(viewLines(), (std::vector<std::string>{"扩展库 VBLibrary_16x.png", "  命令 MethodSnippet_16x.png"}));

    ASSERT_TRUE(ide->deleteTreeItem(hostTree(), TVI_ROOT));
    EXPECT_TRUE(viewLines().empty());
}

// The find box lists the entries holding its text, Latin letters in either
// case; the one picked is selected in the view (its parents expanded) and in
// the host, with its help text and children.
TEST_F(LibraryTreeViewTest, TheFindBoxSelectsTheEntryPicked) {
    insert({"核心库"}, 0);
    insert({"核心库", "文本操作"}, 10);
    insert({"核心库", "文本操作", "GetLength"}, 1);
    insert({"核心库", "文本操作", "GetLength", "文本数据"}, 11);
    insert({"核心库", "文本操作", "取文本长度"}, 1);
    insert({"外部库"}, 0);
    insert({"外部库", "getlengthEx"}, 1);
    HELE find = xc::elementNamed(u"libsFindComboBox");
    auto& combo = *dynamic_cast<xc::ComboBox*>(xc::elementOf(find));

    struct Case {
        std::u16string typed;
        std::vector<std::u16string> listed;
    };
    const Case cases[] = {
        {u"GETL", {u"GetLength (文本操作)", u"getlengthEx (外部库)"}},
        {u"文本", {u"文本操作 (核心库)", u"文本数据 (GetLength)", u"取文本长度 (文本操作)"}},
        {u"无此项", {}},
        {u"", {}},
    };
    for (const Case& c : cases) {
        XEdit_SetText(find, c.typed.c_str());
        ASSERT_TRUE(xc::userOpenComboList(find));
        EXPECT_EQ(combo.column(0), c.listed);
        xc::userCloseComboList(find);
    }

    XEdit_SetText(find, u"getl");
    ASSERT_TRUE(xc::userPickComboItem(find, 0));
    int picked = viewItem({"核心库", "文本操作", "GetLength"});
    EXPECT_EQ(view().selected, picked);
    EXPECT_TRUE(view().items.at(viewItem({"核心库", "文本操作"})).expanded);
    EXPECT_TRUE(view().items.at(viewItem({"核心库"})).expanded);
    EXPECT_EQ(hostSelection(), SimIde::treeItemAt(hostTree(), {"核心库", "文本操作", "GetLength"}));
    EXPECT_EQ(helpText(), "GetLength的说明");
    EXPECT_EQ(childLines().size(), 1u);
}

}  // namespace

// The entries' expand buttons and texts take the project tree's dark look as
// their objects are made, when the tree is painted with them in sight.
TEST_F(LibraryTreeViewTest, ItemObjectsTakeTheDarkLook) {
    xc::userSelectPaneTab(pane(u"易支持库"));
    insert({"核心库"}, 0);
    insert({"核心库", "文本操作"}, 10);
    XTree_ExpandItem(treeHandle(), view().top[0], TRUE);
    XEle_RedrawEle(treeHandle(), TRUE);  // the tree painted with its items
    for (int item : {view().top[0], view().items.at(view().top[0]).children[0]}) {
        auto* button = xc::elementOf(static_cast<HELE>(XTree_GetTemplateObject(treeHandle(), item, 0)));
        auto* text = xc::elementOf(static_cast<HELE>(XTree_GetTemplateObject(treeHandle(), item, 2)));
        ASSERT_NE(button, nullptr);
        ASSERT_NE(text, nullptr);
        EXPECT_NE(button->bkInfo.find(u"@CollapseRgnWhite.png"), std::u16string::npos);
        EXPECT_EQ(text->textColour, RGB(241, 241, 241));
    }
}
