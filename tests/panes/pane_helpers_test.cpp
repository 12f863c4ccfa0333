// What the panes share: the scroll-view look and keys sent to host windows.
#include "panes/host_keys.h"
#include "panes/scroll_view.h"
#include "support/shell_test.h"

using namespace trvsim;

namespace {

struct KeyMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const KeyMessage&) const = default;
};
std::vector<KeyMessage> keysReceived;
WNDPROC staticProc = nullptr;

LRESULT CALLBACK recordKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_KEYDOWN && message <= WM_SYSKEYUP) keysReceived.push_back({message, wParam, lParam});
    return CallWindowProcA(staticProc, window, message, wParam, lParam);
}

}  // namespace

TEST(SendKeyToHostWindow, EachKindSendsItsMessage) {
    HWND window = CreateWindowExA(0, "Edit", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    staticProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, LONG_PTR(&recordKeys)));
    struct Case {
        int kind, flag, systemFlag;
        UINT message;  // 0: nothing sent
    };
    const Case cases[] = {
        {1, 1, 0, WM_CHAR},       {1, 1, 1, WM_CHAR},    {2, 0, 0, WM_CHAR},    {5, 0, 1, WM_CHAR},
        {2, 1, 0, WM_KEYDOWN},    {3, 1, 0, WM_KEYDOWN}, {5, 1, 0, WM_KEYDOWN}, {2, 1, 1, WM_SYSKEYDOWN},
        {5, 2, 1, WM_SYSKEYDOWN}, {4, 1, 0, WM_KEYUP},   {4, 1, 1, WM_SYSKEYUP}, {0, 1, 0, 0},
        {6, 1, 0, 0},             {-1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << "," << c.flag << "," << c.systemFlag);
        keysReceived.clear();
        sendKeyToHostWindow(window, VK_DELETE, c.kind, c.flag, c.systemFlag);
        std::vector<KeyMessage> expected;
        if (c.message) expected.push_back({c.message, WPARAM(VK_DELETE), 0});
        EXPECT_EQ(keysReceived, expected);
    }
    DestroyWindow(window);
}

class ScrollViewTest : public ShellTest {};

TEST_F(ScrollViewTest, TheLookKeepsThePaddingsAndShowsTheHorizontalBarOnlyForEdits) {
    writeHostFile(folder + "/views.xml",
                  "<layout name=\"views\" width=\"200\" height=\"200\">"
                  "<edit name=\"someEdit\" width=\"200\" height=\"100\"/>"
                  "<list name=\"someList\" width=\"200\" height=\"100\"/>"
                  "</layout>");
    ASSERT_NE(XC_LoadLayout(u"views.xml", frame()->handle), nullptr);
    for (auto [name, horizontal] : {std::pair{u"someEdit", true}, std::pair{u"someList", false}}) {
        SCOPED_TRACE(utf16ToGbk(name));
        xc::Element* view = named(name);
        ASSERT_NE(view, nullptr);
        XEle_SetPadding(view->handle, 3, 4, 30, 5);
        XEle_SetBorderSize(view->handle, 2, 2, 2, 2);
        int redraws = view->redraws;
        styleScrollView(view->handle);
        EXPECT_EQ(view->padding.left, 3);
        EXPECT_EQ(view->padding.top, 4);
        EXPECT_EQ(view->padding.right, GetSystemMetrics(SM_CXVSCROLL));
        EXPECT_EQ(view->padding.bottom, 5);
        EXPECT_EQ(view->border.left + view->border.top + view->border.right + view->border.bottom, 0);
        EXPECT_EQ(view->scrollView.showH, horizontal);
        EXPECT_TRUE(view->scrollView.showV);
        EXPECT_TRUE(view->scrollView.autoShow);
        EXPECT_EQ(view->scrollView.barSize, GetSystemMetrics(SM_CXVSCROLL));
        EXPECT_GT(view->redraws, redraws);
    }
}
