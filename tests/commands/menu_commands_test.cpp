#include "commands/menu_commands.h"
#include "support/shell_test.h"
#include "version.h"

#include <gtest/gtest.h>

using namespace trvsim;

namespace {

HELE menuBar() { return xc::elementNamed(u"winMainTopMenu"); }

// Opens the menu holding the entry (menu = number's hundreds; a sub-menu
// entry's is its owner's, whose sub-menu the pointer opens first) and selects it.
bool select(int number) {
    bool inSubMenu = number >= 1400;
    int owner = inSubMenu ? number / 10 : number;
    return xc::userOpenMenu(menuBar(), owner / 100 - 1) && (!inSubMenu || xc::userPointAtMenuItem(menuBar(), owner)) &&
           xc::userSelectMenuItem(menuBar(), number);
}

}  // namespace

TEST_F(ShellTest, MenuEntriesReachTheHost) {
    struct Case {
        int number;
        std::vector<DWORD> functions;
        std::vector<WPARAM> commands;  // WM_COMMAND sent to the host main window
        const char* shellCall;         // nullptr: none
    };
    const Case cases[] = {
        {101, {50397186}, {}, nullptr},          {205, {33685507}, {}, nullptr},
        {413, {33685621}, {}, nullptr},          {611, {83951624}, {}, nullptr},
        {6013, {84017164}, {}, nullptr},         {7040, {84017165}, {}, nullptr},
        {7052, {84017171}, {}, nullptr},         {807, {67239952}, {}, nullptr},
        {1103, {67239937}, {}, nullptr},         {808, {}, {10000}, nullptr},
        {809, {}, {10001}, nullptr},             {810, {}, {10002}, nullptr},
        {105, {}, {}, nullptr},                  {108, {}, {}, nullptr},
        {900, {}, {}, nullptr},                  {1000, {}, {}, nullptr},
        {1010, {}, {}, nullptr},                 {1300, {}, {}, nullptr},
        {1301, {}, {}, "ShellExecuteA"},         {1302, {}, {}, "ShellExecuteA"},
        {1303, {}, {}, "ShellAboutA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        size_t calls = ide->hostCalls().size(), commands = ide->commands().size(), shell = shellCalls().size();
        ASSERT_TRUE(select(c.number));
        EXPECT_EQ(hostFunctionsSince(calls), c.functions);
        std::vector<WPARAM> sent;
        for (size_t i = commands; i < ide->commands().size(); ++i) sent.push_back(ide->commands()[i].first);
        EXPECT_EQ(sent, c.commands);
        ASSERT_EQ(shellCalls().size(), shell + (c.shellCall ? 1 : 0));
        if (c.shellCall) {
            EXPECT_EQ(shellCalls().back().function, c.shellCall);
        }
    }
    ShellCallRecord open = shellCalls()[0];
    EXPECT_EQ(open.verb, "open");
    EXPECT_EQ(open.file, MenuCommands::feedbackAddress);
    EXPECT_EQ(open.parameters, "");
    EXPECT_EQ(open.directory, "");
    EXPECT_EQ(open.show, SW_SHOWNORMAL);
    // The about box: the plug-in's name and the project's version.
    ShellCallRecord about = shellCalls().back();
    EXPECT_EQ(about.file, "Tarvolin");
    EXPECT_EQ(about.parameters, "Tarvolin IDE " TRV_VERSION);
}

TEST_F(ShellTest, CurrentUnitEntryFollowsThePageKind) {
    const std::pair<int, std::vector<DWORD>> cases[] = {
        {1, {84082690, 33685513}}, {2, {84082690, 33685514}}, {4, {84082690, 33685516}},
        {5, {84082690}},           {8, {84082690, 33685522}}, {0, {84082690}},
    };
    for (auto& [kind, functions] : cases) {
        SCOPED_TRACE(kind);
        ide->setPageKind(kind);
        size_t calls = ide->hostCalls().size();
        ASSERT_TRUE(select(400));
        EXPECT_EQ(hostFunctionsSince(calls), functions);
    }
}

TEST_F(ShellTest, BlackMoonEntriesWithoutThePlugIn) {
    ASSERT_TRUE(select(707));
    ASSERT_EQ(messageBoxes().size(), 1u);
    EXPECT_EQ(messageBoxes()[0].text, "未检测到黑月编译插件,黑月编译插件支持库未安装或未启用");
    ASSERT_TRUE(select(808));
    ASSERT_EQ(ide->commands().size(), 1u);
    EXPECT_EQ(ide->commands()[0].first, WPARAM(10000));
}

TEST_F(ShellTest, SelectingAnEntryWritesItsNumberToTheTrace) {
    HWND notepad = openNotepad("TrvLog.txt - 记事本");
    ASSERT_TRUE(select(1303));
    char text[256] = {};
    SendMessageA(GetWindow(notepad, GW_CHILD), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    EXPECT_NE(std::string(text).find("id:1303"), std::string::npos) << text;
    closeNotepad(notepad);
}
