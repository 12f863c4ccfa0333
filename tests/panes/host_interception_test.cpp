// The host's own traffic, made by the simulated host, as the plug-in's
// dispatcher and creation filter see it.
#include <commctrl.h>

#include "host/hook_engine.h"
#include "panes/host_interception.h"
#include "support/shell_test.h"

using namespace trvsim;

namespace {

void addComboItems(HWND combo, std::initializer_list<const char*> items) {
    for (const char* item : items) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
}

void addTab(HWND tabs, int index, const char* text) {
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(text);
    SendMessageA(tabs, TCM_INSERTITEMA, WPARAM(index), reinterpret_cast<LPARAM>(&item));
}

HWND create(const char* cls, int id, int width = 100, int height = 100, HWND parent = nullptr, DWORD style = 0) {
    return CreateWindowExA(0, cls, "", style | (parent ? WS_CHILD : WS_POPUP), 0, 0, width, height, parent,
                           reinterpret_cast<HMENU>(INT_PTR(id)), nullptr, nullptr);
}

}  // namespace

using InterceptionTest = ShellTest;

// The view hears of a tree item only after the host's tree has it, with the
// handle the host got back.
TEST(TreeInsertionCapture, TheHostInsertsFirstAndTheMirrorGetsTheSameHandle) {
    ApiHooks hooks;  // not installed: the real function is reached directly
    apiHooks = &hooks;
    static HWND tree;
    static std::vector<TreeInsertion> seen;
    static std::vector<LRESULT> countsSeen;
    tree = create("SysTreeView32", 1019, 100, 100);
    auto mirror = [](const TreeInsertion& item) {
        seen.push_back(item);
        countsSeen.push_back(SendMessageA(tree, TVM_GETCOUNT, 0, 0));
    };
    TVINSERTSTRUCTA request{};
    request.hParent = TVI_ROOT;
    request.hInsertAfter = TVI_LAST;
    request.item.mask = TVIF_TEXT | TVIF_IMAGE;
    request.item.pszText = const_cast<char*>("程序集1");
    request.item.iImage = 7;
    LRESULT root = captureTreeInsertion(tree, 0, reinterpret_cast<LPARAM>(&request), mirror);
    request.hParent = reinterpret_cast<HTREEITEM>(root);
    request.item.mask = TVIF_IMAGE;
    request.item.pszText = nullptr;  // an item without text
    LRESULT child = captureTreeInsertion(tree, 0, reinterpret_cast<LPARAM>(&request), mirror);
    request.hParent = reinterpret_cast<HTREEITEM>(0x7777);  // no such parent: the host's tree refuses it
    EXPECT_EQ(captureTreeInsertion(tree, 0, reinterpret_cast<LPARAM>(&request), mirror), 0);

    ASSERT_EQ(seen.size(), 2u);  // nothing for the refused item
    EXPECT_NE(root, 0);
    EXPECT_EQ(seen[0].item, reinterpret_cast<HTREEITEM>(root));
    EXPECT_EQ(seen[0].text, "程序集1");
    EXPECT_EQ(seen[0].parent, TVI_ROOT);
    EXPECT_EQ(seen[0].image, 7);
    EXPECT_EQ(seen[1].item, reinterpret_cast<HTREEITEM>(child));
    EXPECT_EQ(seen[1].parent, reinterpret_cast<HTREEITEM>(root));
    EXPECT_EQ(seen[1].text, "");
    EXPECT_EQ(countsSeen, (std::vector<LRESULT>{1, 2}));
    DestroyWindow(tree);
    apiHooks = nullptr;
}

// The component-property pane's combo boxes, as a layout of the test's own
// (the pane that carries them is built elsewhere).
class SelectorMirrorTest : public InterceptionTest {
protected:
    void SetUp() override {
        InterceptionTest::SetUp();
        writeHostFile(folder + "/mirrors.xml",
                      "<layout name=\"mirrors\" width=\"200\" height=\"60\" spacing=\"6\">"
                      "<combobox name=\"CtrlComboBox\" width=\"200\" height=\"24\"/>"
                      "<combobox name=\"CtrlEventComboBox\" width=\"200\" height=\"24\"/>"
                      "</layout>");
        ASSERT_NE(XC_LoadLayout(u"mirrors.xml", frame()->handle), nullptr);
    }
    static xc::ComboBox* combo(const char16_t* name) { return static_cast<xc::ComboBox*>(named(name)); }
};

TEST_F(SelectorMirrorTest, TheComponentAndEventSelectorsAreMirrored) {
    HWND components = ide->control({0xE81C, 129, 0, 1000, 1058});
    HWND events = ide->control({0xE81C, 129, 0, 1000, 1059});
    addComboItems(components, {"_启动窗口", "按钮1"});
    EXPECT_EQ(combo(u"CtrlComboBox")->column(0), (std::vector<std::u16string>{u"_启动窗口", u"按钮1"}));
    EXPECT_EQ(SendMessageA(components, CB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(combo(u"CtrlComboBox")->text, u"按钮1");
    EXPECT_EQ(SendMessageA(components, CB_GETCURSEL, 0, 0), 1);  // the host's own selection was made
    SendMessageA(components, CB_RESETCONTENT, 0, 0);
    EXPECT_TRUE(combo(u"CtrlComboBox")->items.empty());
    EXPECT_EQ(SendMessageA(components, CB_GETCOUNT, 0, 0), 0);

    addComboItems(events, {"被单击", "--- 无对应事件 ---"});
    EXPECT_TRUE(combo(u"CtrlEventComboBox")->items.empty());  // only the text follows the event selector
    int redraws = combo(u"CtrlEventComboBox")->redraws;
    SendMessageA(events, CB_SETCURSEL, 0, 0);
    EXPECT_EQ(combo(u"CtrlEventComboBox")->text, u"被单击");
    EXPECT_GT(combo(u"CtrlEventComboBox")->redraws, redraws);
    EXPECT_EQ(combo(u"CtrlComboBox")->text, u"按钮1");
    SendMessageA(events, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(combo(u"CtrlComboBox")->text, u"无可用组件");
}

TEST_F(InterceptionTest, SelectorsWithoutTheirMirrorsOnlyReachTheHost) {
    HWND components = ide->control({0xE81C, 129, 0, 1000, 1058});
    addComboItems(components, {"_启动窗口"});
    EXPECT_EQ(SendMessageA(components, CB_SETCURSEL, 0, 0), 0);
    EXPECT_EQ(SendMessageA(ide->control({0xE81C, 129, 0, 1000, 1059}), CB_SETCURSEL, 3, 0), CB_ERR);
}

TEST_F(InterceptionTest, TheMainNavigationComboIsMirroredAndShowsTheSystemComponentsByTheStar) {
    HWND host = ide->control({0xE81B, 135, 629});
    addComboItems(host, {"窗口程序集_启动窗口", "_启动窗口 *"});
    auto* mirror = static_cast<xc::ComboBox*>(named(u"navMainComboBox"));
    EXPECT_EQ(SendMessageA(host, CB_SETCURSEL, 1, 0), 1);  // the host gets the real result
    EXPECT_EQ(mirror->text, u"_启动窗口 *");
    EXPECT_EQ(mirror->column(0), (std::vector<std::u16string>{u"窗口程序集_启动窗口", u"_启动窗口 *"}));
    EXPECT_TRUE(XPane_IsShowPane(pane(u"系统组件")));
    SendMessageA(host, CB_SETCURSEL, 0, 0);
    EXPECT_EQ(mirror->text, u"窗口程序集_启动窗口");
    EXPECT_FALSE(XPane_IsShowPane(pane(u"系统组件")));
    EXPECT_EQ(mirror->items.size(), 2u);  // refilled, not appended

    HWND second = ide->control({0xE81B, 135, 630});
    addComboItems(second, {"子程序1"});
    SendMessageA(second, CB_SETCURSEL, 0, 0);
    EXPECT_EQ(named(u"navVoidComboBox")->text, u"子程序1");
}

// A watched window is known by its place below the host main window, found
// anew at every call: a combo box the host makes again in place of its
// navigation combo is watched at once; one with the same control id
// elsewhere is not.
TEST_F(InterceptionTest, AWatchedWindowIsKnownByItsPlaceNotByItsIdOrHandle) {
    auto* mirror = static_cast<xc::ComboBox*>(named(u"navMainComboBox"));
    HWND bar = ide->control({0xE81B, 135});
    DestroyWindow(ide->control({0xE81B, 135, 629}));
    HWND again = create("ComboBox", 629, 300, 24, bar, WS_VISIBLE | CBS_DROPDOWNLIST);
    HWND elsewhere = create("ComboBox", 629, 300, 24, ide->control({0xE81E, 130, 0, 1000}), CBS_DROPDOWNLIST);
    addComboItems(again, {"窗口程序集_启动窗口"});
    addComboItems(elsewhere, {"别处"});
    EXPECT_EQ(SendMessageA(elsewhere, CB_SETCURSEL, 0, 0), 0);
    EXPECT_EQ(mirror->text, u"");
    EXPECT_EQ(SendMessageA(again, CB_SETCURSEL, 0, 0), 0);
    EXPECT_EQ(mirror->text, u"窗口程序集_启动窗口");
}

TEST_F(InterceptionTest, SelectingAnOutputTabShowsItsPane) {
    HWND tabs = ide->control({0xE81E, 130, 0, 1000});
    addTab(tabs, 0, "提示");
    addTab(tabs, 1, "输出");
    addTab(tabs, 2, "搜寻1");
    addTab(tabs, 3, "搜寻2");
    HELE front;
    auto frontPane = [&] { return xc::groupOf(pane(u"帮助提示"))->front; };
    struct Case {
        int tab;
        const char16_t* pane;  // nullptr: the front pane stays
    };
    for (Case c : {Case{3, u"搜寻结果2"}, Case{1, u"调试输出"}, Case{2, u"搜寻结果1"}, Case{0, nullptr}}) {
        front = frontPane();
        SendMessageA(tabs, TCM_SETCURSEL, WPARAM(c.tab), 0);
        EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), c.tab);
        EXPECT_EQ(frontPane(), c.pane ? pane(c.pane) : front) << c.tab;
    }
}

TEST_F(InterceptionTest, TheCompletionPopupGetsItsLookAndAFilterBarPerImageList) {
    HWND dialog = create("#32770", 0, 300, 200);
    HWND tree = create("SysTreeView32", 1109, 300, 200, dialog);
    HWND otherTree = create("SysTreeView32", 1110, 300, 200, dialog);
    SendMessageA(otherTree, TVM_SETIMAGELIST, 0, 0);
    EXPECT_FALSE(GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_LAYERED);

    SendMessageA(tree, TVM_SETIMAGELIST, 0, 0);
    EXPECT_EQ(SendMessageA(tree, TVM_GETBKCOLOR, 0, 0), LRESULT(RGB(37, 37, 38)));
    RECT place;
    GetWindowRect(tree, &place);
    EXPECT_EQ(place.right - place.left, 492 + GetSystemMetrics(SM_CXVSCROLL) + 4);
    EXPECT_EQ(place.bottom - place.top, 191);
    GetWindowRect(dialog, &place);
    EXPECT_EQ(place.right - place.left, 492);
    EXPECT_EQ(place.bottom - place.top, 221);
    EXPECT_TRUE(GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_TRUE(GetClassLongA(dialog, GCL_STYLE) & CS_DROPSHADOW);

    auto bars = [&] {
        std::vector<xc::WindowObject*> found;
        for (auto& [handle, object] : xc::toolkit().objects)
            if (auto* w = xc::windowOf(object->handle); w && GetAncestor(w->hwnd, GA_PARENT) == dialog) found.push_back(w);
        return found;
    };
    ASSERT_EQ(bars().size(), 1u);
    auto* layout = xc::elementOf(bars()[0]->children.at(0));
    ASSERT_EQ(layout->children.size(), 8u);
    for (HELE button : layout->children)  // each shows its icon from the theme
        EXPECT_NE(static_cast<xc::Button*>(xc::elementOf(button))->icon, nullptr);
    SendMessageA(tree, TVM_SETIMAGELIST, 0, 0);
    EXPECT_EQ(bars().size(), 2u);  // a second image list adds a second bar
    DestroyWindow(dialog);
}

TEST_F(InterceptionTest, TheCreationFilterActsOnTheHostsNewWindows) {
    HWND hidden = create("static", 0xFFFF, 10, 10, ide->mainWindow(), WS_VISIBLE);
    HWND shown = create("Static", 12, 10, 10, ide->mainWindow(), WS_VISIBLE);
    EXPECT_FALSE(IsWindowVisible(hidden));
    EXPECT_TRUE(IsWindowVisible(shown));

    for (auto [width, height] : {std::pair{400, 280}, std::pair{10, 10}})
        EXPECT_EQ(create("_EL_PicWnd", 0, width, height), reinterpret_cast<HWND>(LONG_PTR(-1)));
    EXPECT_EQ(FindWindowA("_EL_PicWnd", nullptr), nullptr);

    HWND list = create("SysListView32", 1214, 100, 100, ide->mainWindow());
    EXPECT_EQ(SendMessageA(list, LVM_GETBKCOLOR, 0, 0), LRESULT(RGB(37, 37, 38)));
    EXPECT_EQ(SendMessageA(list, LVM_GETTEXTCOLOR, 0, 0), LRESULT(RGB(241, 241, 241)));
    HWND otherList = create("SysListView32", 1215, 100, 100, ide->mainWindow());
    EXPECT_NE(SendMessageA(otherList, LVM_GETBKCOLOR, 0, 0), LRESULT(RGB(37, 37, 38)));

    EXPECT_EQ(GetSysColor(COLOR_INFOBK), RGB(66, 66, 69));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWFRAME), RGB(45, 45, 48));
    EXPECT_NE(GetSysColor(COLOR_WINDOW), RGB(66, 66, 69));
}

// The host's output during a compile started by "黑月静态编译": its line about
// the written executable hands the path to the BlackMoon plug-in.
class BlackMoonCompileTest : public InterceptionTest {
protected:
    void SetUp() override {
        InterceptionTest::SetUp();
        ASSERT_TRUE(ide->loadBlackMoon());
        clearBlackMoonCompiles();
    }
    void startCompile() { xc::userClick(toolButton(u"黑月静态编译")); }
    static std::string shown() {
        return utf16ToGbk(static_cast<xc::Edit*>(named(u"outDbugTipEdit"))->text);
    }
    using Compiles = std::vector<std::pair<std::string, INT_PTR>>;
};

const char* const written = "写出可执行文件\"C:\\a\\b.exe\"成功\r\n";

TEST_F(BlackMoonCompileTest, TheWrittenExecutableGoesToBlackMoonOnlyWhileACompileIsPending) {
    ide->writeOutput(written);  // nothing pending
    EXPECT_TRUE(blackMoonCompiles().empty());
    EXPECT_EQ(shown(), written);

    startCompile();
    ide->writeOutput("正在编译...\r\n");
    ide->writeOutput("写出可执行文件 失败\r\n");  // one marker only: still pending
    EXPECT_TRUE(blackMoonCompiles().empty());
    ide->writeOutput(written);
    EXPECT_EQ(blackMoonCompiles(), (Compiles{{"C:\\a\\b.exe", 0}}));
    ide->writeOutput(written);  // the compile is no longer pending
    EXPECT_EQ(blackMoonCompiles().size(), 1u);
    EXPECT_EQ(shown(), std::string(written) + "正在编译...\r\n写出可执行文件 失败\r\n" + written + written);
}

TEST_F(BlackMoonCompileTest, BothMarkersWithoutAQuotedPathEndTheCompileWithAMessage) {
    const std::string failure = "使用黑月编译时发生异常,无法获取当前编译保存路径,黑月编译失败...";
    for (const char* text : {"写出可执行文件 C:\\a\\b.exe 成功\r\n", "成功写出可执行文件\"\"成功\r\n",
                             "写出可执行文件\"C:\\a\\b.exe 成功\r\n"}) {
        SCOPED_TRACE(text);
        startCompile();
        ide->writeOutput(text);
        EXPECT_EQ(shown(), text + failure);
        ide->writeOutput(written);  // no longer pending
        EXPECT_TRUE(blackMoonCompiles().empty());
        ide->clearOutput();
    }
}

TEST_F(BlackMoonCompileTest, NoCallIsMadeIntoAPluginThatIsGone) {
    startCompile();
    HMODULE blackMoon = GetModuleHandleA("BlackMoon.fne");
    ASSERT_TRUE(FreeLibrary(blackMoon));
    ASSERT_EQ(GetModuleHandleA("BlackMoon.fne"), nullptr);
    ide->writeOutput(written);
    EXPECT_TRUE(blackMoonCompiles().empty());
    EXPECT_EQ(shown(), std::string(written) + "黑月编译插件未加载,无法完成黑月编译...");
    ASSERT_EQ(LoadLibraryA("lib\\BlackMoon.fne"), blackMoon);  // the host's reference again
    ide->writeOutput(written);  // the compile ended
    EXPECT_TRUE(blackMoonCompiles().empty());
}

// The host's calls give the same results with the plug-in watching as without.
TEST(InterceptionTransparency, TheHostSeesTheSameResultsWithAndWithoutThePlugin) {
    auto play = [](bool withPlugin) {
        std::string folder = makeRunFolder();
        std::vector<LRESULT> results;
        {
            SimIde ide(folder);
            if (withPlugin) ide.start();
            HWND nav = ide.control({0xE81B, 135, 629});
            HWND tabs = ide.control({0xE81E, 130, 0, 1000});
            HWND output = ide.control({0xE81E, 130, 0, 1000, 1011});
            HWND components = ide.control({0xE81C, 129, 0, 1000, 1058});
            HWND events = ide.control({0xE81C, 129, 0, 1000, 1059});
            for (const char* item : {"甲", "乙 *"}) results.push_back(SendMessageA(nav, CB_ADDSTRING, 0, LPARAM(item)));
            results.push_back(SendMessageA(nav, CB_SETCURSEL, 1, 0));
            results.push_back(SendMessageA(nav, CB_SETCURSEL, 5, 0));
            results.push_back(SendMessageA(nav, CB_GETCURSEL, 0, 0));
            TCITEMA item{TCIF_TEXT, 0, 0, const_cast<char*>("搜寻2"), 0, 0, 0};
            results.push_back(SendMessageA(tabs, TCM_INSERTITEMA, 0, LPARAM(&item)));
            results.push_back(SendMessageA(tabs, TCM_INSERTITEMA, 1, LPARAM(&item)));
            results.push_back(SendMessageA(tabs, TCM_SETCURSEL, 1, 0));
            results.push_back(SendMessageA(output, WM_SETTEXT, 0, LPARAM("编译成功")));
            results.push_back(SendMessageA(output, WM_GETTEXTLENGTH, 0, 0));
            for (HWND combo : {components, events}) {
                results.push_back(SendMessageA(combo, CB_ADDSTRING, 0, LPARAM("--- 无对应事件 ---")));
                results.push_back(SendMessageA(combo, CB_SETCURSEL, 0, 0));
                results.push_back(SendMessageA(combo, CB_SETCURSEL, 9, 0));
                results.push_back(SendMessageA(combo, CB_RESETCONTENT, 0, 0));
                results.push_back(SendMessageA(combo, CB_GETCOUNT, 0, 0));
            }
            // Pages: made, titled, activated, measured and destroyed.
            HWND first = ide.openPage("程序集1"), second = ide.openPage("起始页");
            results.push_back(first != nullptr && second != nullptr);
            results.push_back(SendMessageA(first, WM_SETTEXT, 0, LPARAM("A:B")));
            results.push_back(SendMessageA(ide.mdiClient(), WM_MDIACTIVATE, WPARAM(first), 0));
            results.push_back(SendMessageA(ide.mdiClient(), WM_MDIGETACTIVE, 0, 0) == LRESULT(first));
            results.push_back(SendMessageA(ide.mdiClient(), WM_MDIDESTROY, WPARAM(first), 0));
            results.push_back(IsWindow(first));
            results.push_back(SendMessageA(ide.mdiClient(), WM_MDIGETACTIVE, 0, 0) == LRESULT(second));
            HWND dialog = CreateWindowExA(0, "#32770", "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
            HWND tree = create("SysTreeView32", 1109, 300, 200, dialog);
            results.push_back(SendMessageA(tree, TVM_SETIMAGELIST, 0, 0));
            results.push_back(SendMessageA(tree, TVM_SETIMAGELIST, 0, 0x1234));
            // The output bar: output, help tip, search lists and watch list.
            HWND tips = ide.control({0xE81E, 130, 0, 1000, 1001});
            results.push_back(SendMessageA(output, EM_SETSEL, 3, 3));
            results.push_back(SendMessageA(output, EM_REPLACESEL, 0, LPARAM("写出可执行文件\"C:\\a.exe\"成功")));
            results.push_back(SendMessageA(output, EM_SETSEL, WPARAM(-1), 0));
            results.push_back(SendMessageA(output, WM_GETTEXTLENGTH, 0, 0));
            results.push_back(SendMessageA(tips, WM_SETTEXT, 0, LPARAM("提示")));
            results.push_back(SendMessageA(tips, EM_SCROLLCARET, 0, 0));
            for (int id : {1182, 1183}) {
                HWND list = ide.control({0xE81E, 130, 0, 1000, id});
                results.push_back(SendMessageA(list, LB_ADDSTRING, 0, LPARAM("--- 共找到 0 处 ---")));
                results.push_back(SendMessageA(list, LB_ADDSTRING, 0, LPARAM("甲")));
                results.push_back(SendMessageA(list, LB_RESETCONTENT, 0, 0));
                results.push_back(SendMessageA(list, LB_GETCOUNT, 0, 0));
            }
            HWND watch = ide.control({0xE81E, 130, 0, 1000, 1187});
            LVITEMA row{};
            row.mask = LVIF_TEXT;
            row.pszText = const_cast<char*>("计数");
            for (int i = 0; i < 3; ++i) results.push_back(SendMessageA(watch, LVM_INSERTITEMA, 0, LPARAM(&row)));
            row.iItem = 1;
            row.iSubItem = 3;
            results.push_back(SendMessageA(watch, LVM_SETITEMA, 0, LPARAM(&row)));
            row.iItem = 7;
            results.push_back(SendMessageA(watch, LVM_SETITEMA, 0, LPARAM(&row)));
            results.push_back(SendMessageA(watch, LVM_DELETEITEM, 0, 0));
            results.push_back(SendMessageA(watch, LVM_DELETEITEM, 9, 0));
            results.push_back(SendMessageA(watch, LVM_GETITEMCOUNT, 0, 0));
            results.push_back(SendMessageA(watch, LVM_DELETEALLITEMS, 0, 0));
            results.push_back(SendMessageA(watch, LVM_GETITEMCOUNT, 0, 0));
        }
        removeRunFolder(folder);
        return results;
    };
    EXPECT_EQ(play(true), play(false));
}
