// The navigation and component selectors: choices in the component-property
// pane's combo boxes become the host's choices, the event list holds the
// host's events, and the navigation mirrors only show, through the
// simulated host.
#include "support/shell_test.h"

using namespace trvsim;

namespace {

xc::ComboBox* mirror(const char16_t* name) { return xc::elementAs<xc::ComboBox>(xc::elementNamed(name), XC_COMBOBOX); }

std::string selectedText(HWND combo) {
    char text[260] = "";
    LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (index >= 0) SendMessageA(combo, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text));
    return text;
}

std::string titleOf(HWND window) {
    char text[260] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// An item of a combo box as "(image) text": its image's file name, or none, and its texts.
std::u16string itemOf(const xc::ComboBox::Item& item) {
    std::u16string text;
    if (auto* image = dynamic_cast<xc::Image*>(xc::objectOf(item.image)))
        text = u"(" + gbkToUtf16(image->file.substr(image->file.find_last_of("/\\") + 1)) + u") ";
    for (auto& [column, cell] : item.texts) text += cell + u"@" + std::u16string(1, char16_t(u'0' + column));
    return text;
}

std::vector<std::u16string> itemsOf(const xc::ComboBox* combo) {
    std::vector<std::u16string> items;
    for (auto& item : combo->items) items.push_back(itemOf(item));
    return items;
}

int pickByText(HELE combo, const std::u16string& text) {
    auto* c = xc::elementAs<xc::ComboBox>(combo, XC_COMBOBOX);
    for (size_t i = 0; i < c->items.size(); ++i)
        for (auto& [column, cell] : c->items[i].texts)
            if (cell == text) return int(i);
    return -1;
}

const std::u16string dashes(100, u'-');

}  // namespace

// The host's components and their events; "组件属性" in front.
class SelectorsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ide->addComponent("_启动窗口", {{"创建完毕", "可否被关闭"}, {"位置被改变"}});
        ide->addComponent("按钮10", {});
        ide->addComponent("按钮1", {{"被单击", "被双击"}});
        xc::userSelectPaneTab(pane(u"组件属性"));
        components = mirror(u"CtrlComboBox");
        events = mirror(u"CtrlEventComboBox");
        hostComponents = ide->control({0xE81C, 129, 0, 1000, 1058});
        hostEvents = ide->control({0xE81C, 129, 0, 1000, 1059});
        ASSERT_TRUE(components && events && hostComponents && hostEvents);
    }
    // The user picks the mirror's item with this text (in any column), its list opened first.
    bool pick(xc::ComboBox* combo, const std::u16string& text) {
        if (!combo->dropped) xc::userOpenComboList(combo->handle);
        return xc::userPickComboItem(combo->handle, pickByText(combo->handle, text));
    }

    xc::ComboBox *components{}, *events{};
    HWND hostComponents{}, hostEvents{};
};

TEST_F(SelectorsTest, AComponentChosenInTheMirrorIsChosenInTheHost) {
    EXPECT_EQ(components->column(0), (std::vector<std::u16string>{u"_启动窗口", u"按钮10", u"按钮1"}));
    EXPECT_EQ(components->itemTemplate, u"lib\\Tarvolin\\Dark\\ComboBoxListBoxItem.xml");
    EXPECT_EQ(components->dropHeight, 200);
    EXPECT_FALSE(components->editable);
    struct Case {
        const char16_t* chosen;
        const char* hostSelection;  // and the host's property list shows it
    };
    // "按钮1" begins "按钮10", listed before it: only the whole name is taken.
    const Case cases[] = {{u"按钮1", "按钮1"}, {u"_启动窗口", "_启动窗口"}, {u"按钮10", "按钮10"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(gbkToUtf8(utf16ToGbk(c.chosen)));
        EXPECT_TRUE(pick(components, c.chosen));
        EXPECT_EQ(selectedText(hostComponents), c.hostSelection);
        EXPECT_EQ(titleOf(ide->propertyList()), c.hostSelection);  // the host heard of its choice
        EXPECT_EQ(components->text, c.chosen);
        EXPECT_FALSE(components->dropped);
    }
    // An item the host does not list is ignored; the mirror's own selection goes ahead.
    XComboBox_AddItemText(components->handle, u"窗口2");
    EXPECT_TRUE(pick(components, u"窗口2"));
    EXPECT_EQ(selectedText(hostComponents), "按钮10");
    EXPECT_EQ(components->text, u"窗口2");
}

// The event list drops down with the events the host lists for the chosen
// component when its own selector drops down, out of sight in the frame.
TEST_F(SelectorsTest, TheEventListHoldsTheHostsEventsOfTheChosenComponent) {
    EXPECT_EQ(events->itemTemplate, u"lib\\Tarvolin\\Dark\\EventListBoxItem.xml");
    EXPECT_EQ(events->dropHeight, 200);
    EXPECT_FALSE(events->editable);
    ASSERT_TRUE(ide->selectComponent("_启动窗口"));
    EXPECT_EQ(events->text, u"");
    ASSERT_TRUE(xc::userOpenComboList(events->handle));
    EXPECT_EQ(itemsOf(events), (std::vector<std::u16string>{u"(Event_left_16x.png) 创建完毕@1",
                                                            u"(Event_left_16x.png) 可否被关闭@1", dashes + u"@1",
                                                            u"(Event_left_16x.png) 位置被改变@1"}));
    EXPECT_EQ(events->text, u"事件信息载入中");
    HWND frameWindow = frame()->hwnd;
    EXPECT_EQ(GetAncestor(hostEvents, GA_PARENT), frameWindow);
    RECT place{};
    GetWindowRect(hostEvents, &place);
    POINT origin{0, 0};
    ClientToScreen(frameWindow, &origin);
    EXPECT_EQ(place.left - origin.x, -5000);
    EXPECT_EQ(place.top - origin.y, -5000);
    EXPECT_EQ(place.right - place.left, 0);
    EXPECT_EQ(SendMessageA(hostEvents, CB_GETDROPPEDSTATE, 0, 0), FALSE);  // the host's list closed again

    // The drop-down grows to 318 x 200 the first time and keeps that size.
    auto sizeOfDropDown = [&] {
        RECT r{};
        GetWindowRect(XWnd_GetHWND(events->dropDown), &r);
        return std::to_string(r.right - r.left) + " x " + std::to_string(r.bottom - r.top) + ", list " +
               std::to_string(XEle_GetWidth(events->dropList)) + " x " + std::to_string(XEle_GetHeight(events->dropList));
    };
    EXPECT_EQ(sizeOfDropDown(), "318 x 200, list 318 x 200");
    xc::userCloseComboList(events->handle);
    EXPECT_TRUE(pick(components, u"按钮1"));
    ASSERT_TRUE(xc::userOpenComboList(events->handle));
    EXPECT_EQ(events->column(1), (std::vector<std::u16string>{u"被单击", u"被双击"}));
    EXPECT_EQ(sizeOfDropDown(), "318 x 200, list 318 x 200");
    xc::userCloseComboList(events->handle);
    // The component list, which has no loader, drops down as wide as its combo box.
    xc::userOpenComboList(components->handle);
    RECT list{};
    GetWindowRect(XWnd_GetHWND(components->dropDown), &list);
    EXPECT_EQ(list.right - list.left, XEle_GetWidth(components->handle));
    xc::userCloseComboList(components->handle);

    // A component without events: the list is empty and the text stays.
    EXPECT_TRUE(pick(components, u"按钮10"));
    EXPECT_EQ(events->text, u"--- 无对应事件 ---");
    ASSERT_TRUE(xc::userOpenComboList(events->handle));
    EXPECT_TRUE(events->items.empty());
    EXPECT_EQ(events->text, u"--- 无对应事件 ---");
}

// An event chosen in the mirror is chosen in the host; the mirror's own
// selection does not happen, its text comes from the host's selection.
TEST_F(SelectorsTest, AnEventChosenInTheMirrorIsChosenInTheHost) {
    HWND notepad = openNotepad("TrvLog.txt - 记事本");
    ide->selectComponent("_启动窗口");
    xc::userOpenComboList(events->handle);
    EXPECT_FALSE(xc::userPickComboItem(events->handle, 1));  // taken by the handler
    EXPECT_EQ(selectedText(hostEvents), "可否被关闭");
    EXPECT_EQ(events->text, u"可否被关闭");
    EXPECT_FALSE(events->dropped);
    EXPECT_EQ(SendMessageA(hostEvents, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    xc::userOpenComboList(events->handle);
    xc::userPickComboItem(events->handle, 3);
    EXPECT_EQ(ide->eventHandlers(), (std::vector<std::string>{"__启动窗口_可否被关闭", "__启动窗口_位置被改变"}));
    char text[256] = "";
    SendMessageA(GetWindow(notepad, GW_CHILD), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(std::string(text), "选择ITEM：1\r\n选择ITEM：3\r\n");
    closeNotepad(notepad);
}

// The navigation mirrors show the host's combo boxes; a choice in them stays
// in the mirror. Their looks, and those of the pane's selectors, follow the pointer.
TEST_F(SelectorsTest, TheNavigationMirrorsOnlyShow) {
    HWND host = ide->control({0xE81B, 135, 629});
    ide->addComboItem(host, "窗口程序集_启动窗口");
    ide->addComboItem(host, "程序集1");
    ide->selectComboItem(host, 0);
    xc::ComboBox* navigation = mirror(u"navMainComboBox");
    EXPECT_EQ(navigation->column(0), (std::vector<std::u16string>{u"窗口程序集_启动窗口", u"程序集1"}));
    EXPECT_EQ(navigation->itemTemplate, u"lib\\Tarvolin\\Dark\\ComboBoxListBoxItem.xml");
    EXPECT_FALSE(navigation->editable);
    size_t commands = ide->commands().size();
    EXPECT_TRUE(xc::userPickComboItem(navigation->handle, 1));
    EXPECT_EQ(navigation->text, u"程序集1");
    EXPECT_EQ(selectedText(host), "窗口程序集_启动窗口");
    EXPECT_EQ(ide->commands().size(), commands);

    struct Case {
        const char16_t* name;
        bool enter;
        COLORREF text;
        const char* lookPart;  // a piece of the look that tells it
    };
    const Case cases[] = {
        {u"navMainComboBox", true, RGB(255, 255, 255), "@cd2.png);5:2(15)20(1)21(5)26(0)25(@ID_COLOR_2)"},
        {u"navVoidComboBox", false, RGB(241, 241, 241), "25(@ID_COLOR_ComboBoxBg)10(1)7(1)11(5)16(0)15(@ID_COLOR_1)"},
        {u"CtrlComboBox", true, 0, "25(@ID_COLOR_PaneBd)10(1)7(1)11(5)16(0)15(@ID_COLOR_WinBd);5:2(14)"},
        {u"CtrlEventComboBox", false, 0, "25(@ID_COLOR_ComboBoxBg)10(1)7(1)11(5)16(0)15(@ID_COLOR_PaneBd)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(gbkToUtf8(utf16ToGbk(c.name)));
        xc::ComboBox* combo = mirror(c.name);
        xc::userHover(combo->handle, true);
        if (!c.enter) xc::userHover(combo->handle, false);
        EXPECT_EQ(combo->textColour, c.text);
        EXPECT_NE(combo->bkInfo.find(gbkToUtf16(c.lookPart)), std::u16string::npos) << utf16ToGbk(combo->bkInfo);
    }
}

// The host closes while its event selector lies in the frame: it gets it
// back where it was before the plug-in's windows go.
TEST_F(SelectorsTest, TheHostGetsItsEventSelectorBackWhenItCloses) {
    ide->selectComponent("按钮1");
    xc::userOpenComboList(events->handle);
    HWND workspace = ide->control({0xE81C, 129, 0, 1000});
    ASSERT_EQ(ide->control({0xE81C, 129, 0, 1000, 1059}), nullptr);
    ide->notify(6, 0, 0);
    ASSERT_EQ(ide->control({0xE81C, 129, 0, 1000, 1059}), hostEvents);
    EXPECT_EQ(GetAncestor(hostEvents, GA_PARENT), workspace);
    RECT place{};
    GetWindowRect(hostEvents, &place);
    POINT origin{0, 0};
    ClientToScreen(workspace, &origin);
    EXPECT_EQ(place.left - origin.x, 0);
    EXPECT_EQ(place.top - origin.y, 48);
    EXPECT_EQ(place.right - place.left, 260);
    EXPECT_EQ(place.bottom - place.top, 24);
}
