// The pane "系统组件", fed by the simulated host's component box: groups
// from the host's group buttons, components from its tree with their icons,
// a group opened in the view pressing the host's button, and a component
// selected in the view selected in the host's tree.
#include <commctrl.h>

#include "panes/component_box_view.h"
#include "support/shell_test.h"

using namespace trvsim;

namespace {

class ComponentBoxViewTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ide->buildComponentBox();
    }
    HWND hostTree() const { return ide->control({0xE81D, 110, 0, 1225}); }
    static HELE viewHandle() { return xc::elementNamed(u"ControlListView"); }
    static xc::ListView& view() { return *dynamic_cast<xc::ListView*>(named(u"ControlListView")); }
    // A group's texts and whether it is expanded, then its items: icon and name.
    static std::vector<std::string> groupLines(size_t group) {
        const xc::ListView::Group& g = view().groups.at(group);
        std::vector<std::string> lines{utf16ToGbk(g.texts.at(0)) + " | " + utf16ToGbk(g.texts.at(1)) +
                                       (g.expanded ? " +" : "")};
        for (const xc::ListView::Item& item : g.items) {
            auto* image = dynamic_cast<xc::Image*>(xc::objectOf(item.image));
            lines.push_back((image ? image->file.substr(image->file.find_last_of("\\/") + 1) : "none") + " " +
                            utf16ToGbk(item.texts.at(1)));
        }
        return lines;
    }
    std::string hostSelection() const {
        auto item = reinterpret_cast<HTREEITEM>(SendMessageA(hostTree(), TVM_GETNEXTITEM, TVGN_CARET, 0));
        for (const SimIde::HostTreeItem& i : SimIde::treeItems(hostTree()))
            if (i.handle == item) return i.textGbk;
        return "";
    }
};

TEST_F(ComponentBoxViewTest, TheHostsButtonsGiveTheGroupsAndItsTreeTheFirstGroupsComponents) {
    ASSERT_EQ(view().groups.size(), 3u);
    EXPECT_EQ(groupLines(0), (std::vector<std::string>{"基本组件 | 核心支持库内的组件 +", "label.png 标签",
                                                       "button.png 按钮", "editbox.png 编辑框",
                                                       "picturebox.png 图片框", "checkbox.png 选择框",
                                                       "timer.png 时钟"}));
    EXPECT_EQ(groupLines(1), std::vector<std::string>{"扩展组件 | 扩展支持库内的组件"});
    EXPECT_EQ(groupLines(2), std::vector<std::string>{"外部组件 | COM包装支持库所封装的Activex组件"});

    // A button of another text adds no group, and its release changes no group.
    HWND other = CreateWindowExA(0, "Button", "", WS_CHILD, 0, 80, 100, 24, ide->control({0xE81D, 110, 0}), nullptr,
                                 nullptr, nullptr);
    SetWindowTextA(other, "其它组件");
    simulateMouseInput(other, 1, 1, MouseButton::Left, MouseAction::Click);
    EXPECT_EQ(view().groups.size(), 3u);
    SendMessageA(hostTree(), TVM_DELETEITEM, 0, LPARAM(TVI_ROOT));
    ide->insertTreeItem(hostTree(), {}, "无图标组件", 0);
    EXPECT_EQ(groupLines(0).back(), "none 无图标组件");
}

TEST_F(ComponentBoxViewTest, OpeningAGroupPressesItsHostButtonAndItsComponentsLandThere) {
    ASSERT_TRUE(xc::userToggleListViewGroup(viewHandle(), 1));
    EXPECT_EQ(groupLines(1), (std::vector<std::string>{"扩展组件 | 扩展支持库内的组件 +", "listview.png 超级列表框",
                                                       "treeview.png 树型框", "toolbar.png 工具条",
                                                       "statusbar.png 状态条"}));
    EXPECT_EQ(groupLines(0).size(), 7u);

    // The third item of the group filled last selects the host's third item.
    ASSERT_TRUE(xc::userSelectListViewItem(viewHandle(), 1, 2));
    EXPECT_EQ(hostSelection(), "工具条");
    // An item of a group the host's tree does not hold selects nothing.
    ASSERT_TRUE(xc::userSelectListViewItem(viewHandle(), 0, 1));
    EXPECT_EQ(hostSelection(), "工具条");

    // Pressed again (closing it), the host refills its tree: the components come twice.
    ASSERT_TRUE(xc::userToggleListViewGroup(viewHandle(), 1));
    EXPECT_EQ(groupLines(1).size(), 9u);
    ASSERT_TRUE(xc::userSelectListViewItem(viewHandle(), 1, 5));
    EXPECT_EQ(hostSelection(), "树型框");
    ASSERT_TRUE(xc::userSelectListViewItem(viewHandle(), 1, 0));  // the first fill's items have no host items now
    EXPECT_EQ(hostSelection(), "树型框");
}

TEST_F(ComponentBoxViewTest, OnlyEmptyingTheHostTreeForgetsItsItemsAndDestroyingAButtonEmptiesTheView) {
    ide->deleteTreeItem(hostTree(), SimIde::treeItemAt(hostTree(), {"按钮"}));
    ASSERT_TRUE(xc::userSelectListViewItem(viewHandle(), 0, 3));
    EXPECT_EQ(hostSelection(), "图片框");
    EXPECT_EQ(groupLines(0).size(), 7u);  // the view keeps its items

    ide->deleteTreeItem(hostTree(), TVI_ROOT);
    ASSERT_TRUE(xc::userSelectListViewItem(viewHandle(), 0, 4));
    EXPECT_EQ(hostSelection(), "");

    ASSERT_TRUE(ide->destroyComponentButton(2));
    EXPECT_TRUE(view().groups.empty());
    ide->insertTreeItem(hostTree(), {}, "按钮", 0);  // no group to take it
    EXPECT_TRUE(view().groups.empty());
}

// What a window heard of the simulated mouse: message, wParam, lParam.
std::vector<std::vector<LONG_PTR>> mouseHeard;

LRESULT CALLBACK mouseListener(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if ((message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL) || message == WM_CONTEXTMENU)
        mouseHeard.push_back({LONG_PTR(message), LONG_PTR(wParam), LONG_PTR(lParam)});
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(ComponentBoxViewTest, SimulatedMouseInputSendsEachButtonsMessages) {
    WNDCLASSA cls{};
    cls.lpfnWndProc = mouseListener;
    cls.lpszClassName = "MouseListener";
    RegisterClassA(&cls);
    HWND window = CreateWindowExA(0, "MouseListener", "", WS_POPUP, 100, 200, 50, 50, nullptr, nullptr, nullptr, nullptr);
    const LONG_PTR at = MAKELPARAM(3, 4), screen = MAKELPARAM(103, 204);
    using M = std::vector<std::vector<LONG_PTR>>;
    struct Case {
        MouseButton button;
        MouseAction action;
        M messages;
    };
    const Case cases[] = {
        {MouseButton::Left, MouseAction::Click, M{{WM_MOUSEMOVE, 2, at}, {WM_LBUTTONDOWN, 1, at}, {WM_LBUTTONUP, 0, at}}},
        {MouseButton::Left, MouseAction::DoubleClick,
         M{{WM_MOUSEMOVE, 2, at}, {WM_LBUTTONDOWN, 1, at}, {WM_LBUTTONUP, 0, at}, {WM_LBUTTONDBLCLK, 1, at}}},
        {MouseButton::Left, MouseAction::Down, M{{WM_MOUSEMOVE, 2, at}, {WM_LBUTTONDOWN, 1, at}}},
        {MouseButton::Left, MouseAction::Up, M{{WM_MOUSEMOVE, 2, at}, {WM_LBUTTONUP, 0, at}}},
        {MouseButton::Right, MouseAction::Click,
         M{{WM_MOUSEMOVE, 2, at}, {WM_RBUTTONDOWN, 2, at}, {WM_RBUTTONUP, 2, at},
           {WM_CONTEXTMENU, LONG_PTR(window), screen}}},
        {MouseButton::Middle, MouseAction::DoubleClick,
         M{{WM_MOUSEMOVE, 2, at}, {WM_MBUTTONDOWN, 16, at}, {WM_MBUTTONUP, 0, at}, {WM_MBUTTONDBLCLK, 16, at}}},
        {MouseButton::WheelForward, MouseAction::Click, M{{WM_MOUSEWHEEL, 7864336, screen}}},
        {MouseButton::WheelBack, MouseAction::Click, M{{WM_MOUSEWHEEL, LONG_PTR(WPARAM(0xFF880010u)), screen}}},
    };
    for (const Case& c : cases) {
        mouseHeard.clear();
        simulateMouseInput(window, 3, 4, c.button, c.action);
        EXPECT_EQ(mouseHeard, c.messages) << int(c.button) << " " << int(c.action);
    }
    // A point not given is the cursor's, in the window's client area.
    SetCursorPos(110, 230);
    mouseHeard.clear();
    simulateMouseInput(window, std::nullopt, 7, MouseButton::Left, MouseAction::Down);
    EXPECT_EQ(mouseHeard, (M{{WM_MOUSEMOVE, 2, MAKELPARAM(10, 7)}, {WM_LBUTTONDOWN, 1, MAKELPARAM(10, 7)}}));
    DestroyWindow(window);
}

}  // namespace
