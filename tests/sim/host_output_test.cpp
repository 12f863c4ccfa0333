// The simulated host's output bar: the messages its actions send to its own
// controls, its reaction to Delete on its watch list and to host function
// 0x05010005, and the BlackMoon compile routine reached through the module
// handle.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <map>

#include "sim_control.h"
#include "support/run_folder.h"

using namespace trvsim;

namespace {

// Records the messages the host's output bar controls receive that carry
// their content, as "id message wParam lParam-or-text".
class HostOutputBar : public IdeTest {
protected:
    void SetUp() override {
        IdeTest::SetUp();
        for (int id : {1011, 1001, 1182, 1183, 1187}) {
            HWND control = ide->control({0xE81E, 130, 0, 1000, id});
            previous()[control] = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HostOutputBar::recorder)));
        }
        received().clear();
    }

    static std::map<HWND, WNDPROC>& previous() {
        static std::map<HWND, WNDPROC> procedures;
        return procedures;
    }
    static std::vector<std::string>& received() {
        static std::vector<std::string> messages;
        return messages;
    }

    static LRESULT CALLBACK recorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        static const std::map<UINT, const char*> watched = {
            {EM_SETSEL, "EM_SETSEL"},
            {EM_REPLACESEL, "EM_REPLACESEL"},
            {EM_SCROLLCARET, "EM_SCROLLCARET"},
            {WM_SETTEXT, "WM_SETTEXT"},
            {LB_ADDSTRING, "LB_ADDSTRING"},
            {LB_RESETCONTENT, "LB_RESETCONTENT"},
            {LVM_INSERTITEMA, "LVM_INSERTITEMA"},
            {LVM_SETITEMA, "LVM_SETITEMA"},
            {LVM_DELETEITEM, "LVM_DELETEITEM"},
            {LVM_DELETEALLITEMS, "LVM_DELETEALLITEMS"}};
        if (auto name = watched.find(message); name != watched.end()) {
            std::string last;
            if (message == EM_REPLACESEL || message == WM_SETTEXT || message == LB_ADDSTRING)
                last = reinterpret_cast<const char*>(lParam);
            else if (message == LVM_INSERTITEMA || message == LVM_SETITEMA) {
                auto* item = reinterpret_cast<const LVITEMA*>(lParam);
                last = std::to_string(item->iItem) + "," + std::to_string(item->iSubItem) + " " + item->pszText;
            } else
                last = std::to_string(INT_PTR(lParam));
            received().push_back(std::to_string(GetDlgCtrlID(window)) + " " + name->second + " " +
                                 std::to_string(INT_PTR(wParam)) + " " + last);
        }
        return CallWindowProcA(previous()[window], window, message, wParam, lParam);
    }

    HWND control(int id) const { return ide->control({0xE81E, 130, 0, 1000, id}); }
    std::string text(int id) const {
        char buffer[256] = "";
        GetWindowTextA(control(id), buffer, sizeof buffer);
        return buffer;
    }
    void addRows(std::initializer_list<const char*> rows) {
        for (const char* row : rows) ide->insertWatchRow(row);
        received().clear();
    }
    std::vector<std::string> firstCells() const {
        std::vector<std::string> cells;
        for (auto& row : ide->watchRows()) cells.push_back(row[0]);
        return cells;
    }
};

}  // namespace

TEST_F(HostOutputBar, EachActionSendsTheMessagesThatCarryItsContent) {
    struct Case {
        std::function<void(SimIde&)> action;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {[](SimIde& i) { i.writeOutput("编译\r\n"); }, {"1011 EM_SETSEL 0 0", "1011 EM_REPLACESEL 0 编译\r\n"}},
        // The host writes at the end, wherever the caret was put.
        {[](SimIde& i) { i.writeOutput("ok"); }, {"1011 EM_SETSEL 6 6", "1011 EM_REPLACESEL 0 ok"}},
        {[](SimIde& i) { i.clearOutput(); }, {"1011 WM_SETTEXT 0 ", "1011 EM_SETSEL -1 0"}},
        {[](SimIde& i) { i.showHelpTip("提示"); }, {"1001 WM_SETTEXT 0 提示", "1001 EM_SCROLLCARET 0 0"}},
        {[](SimIde& i) { i.addSearchLine(2, "a(1)"); }, {"1183 LB_ADDSTRING 0 a(1)"}},
        {[](SimIde& i) { i.clearSearchList(1); }, {"1182 LB_RESETCONTENT 0 0"}},
        {[](SimIde& i) { EXPECT_EQ(i.insertWatchRow("x"), 0); }, {"1187 LVM_INSERTITEMA 0 0,0 x"}},
        {[](SimIde& i) { EXPECT_EQ(i.insertWatchRow("y"), 1); }, {"1187 LVM_INSERTITEMA 0 1,0 y"}},
        {[](SimIde& i) { i.setWatchCell(1, 3, "5"); }, {"1187 LVM_SETITEMA 0 1,3 5"}},
        {[](SimIde& i) { i.deleteWatchRow(0); }, {"1187 LVM_DELETEITEM 0 0"}},
        {[](SimIde& i) { i.clearWatchRows(); }, {"1187 LVM_DELETEALLITEMS 0 0"}},
    };
    for (size_t n = 0; n < std::size(cases); ++n) {
        SCOPED_TRACE(n);
        if (n == 1) SendMessageA(control(1011), EM_SETSEL, 0, 0);
        received().clear();
        cases[n].action(*ide);
        EXPECT_EQ(received(), cases[n].messages);
    }
    EXPECT_EQ(text(1011), "");
    EXPECT_EQ(text(1001), "提示");
    EXPECT_EQ(SendMessageA(control(1183), LB_GETCOUNT, 0, 0), 1);
}

TEST_F(HostOutputBar, TheWatchListHasFourColumnsAndKeepsEveryCell) {
    addRows({"a", "b"});
    for (int column = 1; column < 4; ++column) ide->setWatchCell(1, column, std::string(size_t(column), 'v'));
    ide->setWatchCell(1, 4, "beyond");  // there is no fifth column
    EXPECT_EQ(ide->watchRows(), (std::vector<std::vector<std::string>>{{"a", "", "", ""}, {"b", "v", "vv", "vvv"}}));
}

TEST_F(HostOutputBar, DeleteOnTheWatchListDeletesTheSelectedRowsOneByOne) {
    struct Case {
        std::vector<int> selected;
        WPARAM key;
        std::vector<std::string> left, deletions;
    };
    const Case cases[] = {
        {{1}, VK_DELETE, {"a", "c"}, {"1187 LVM_DELETEITEM 1 0"}},
        {{0, 2}, VK_DELETE, {"b"}, {"1187 LVM_DELETEITEM 0 0", "1187 LVM_DELETEITEM 1 0"}},
        {{}, VK_DELETE, {"a", "b", "c"}, {}},
        {{1}, 'A', {"a", "b", "c"}, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.selected) + " key " + std::to_string(c.key));
        ide->clearWatchRows();
        addRows({"a", "b", "c"});
        for (int row : c.selected) {
            LVITEMA state{};
            state.state = state.stateMask = LVIS_SELECTED;
            SendMessageA(control(1187), LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&state));
        }
        SendMessageA(control(1187), WM_KEYDOWN, c.key, 0);
        EXPECT_EQ(firstCells(), c.left);
        EXPECT_EQ(received(), c.deletions);
    }

    // The user's click on a row selects that row alone before the key.
    ide->clearWatchRows();
    addRows({"a", "b", "c"});
    LVITEMA state{};
    state.state = state.stateMask = LVIS_SELECTED;
    SendMessageA(control(1187), LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    ide->pressDeleteOnWatchRow(2);
    EXPECT_EQ(firstCells(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(HostOutputBar, HostFunction05010005AppendsAnEmptyWatchRowUnlessATestAnswersIt) {
    addRows({"a"});
    INT_PTR block[2] = {0, 0};
    EXPECT_NE(SimIde::hostNotification(2, 0x05010005, reinterpret_cast<INT_PTR>(block)), 0);
    EXPECT_EQ(ide->watchRows(), (std::vector<std::vector<std::string>>{{"a", "", "", ""}, {"", "", "", ""}}));
    EXPECT_EQ(received(), std::vector<std::string>{"1187 LVM_INSERTITEMA 0 1,0 "});

    ide->answerHostFunction(0x05010005, [](INT_PTR*) { return INT_PTR(7); });
    EXPECT_EQ(SimIde::hostNotification(2, 0x05010005, reinterpret_cast<INT_PTR>(block)), 7);
    EXPECT_EQ(ide->watchRows().size(), 2u);
}

namespace {

using CompileRoutine = void(WINAPI*)(const char* path, INT_PTR second);

CompileRoutine compileRoutine(HMODULE blackMoon) {
    return reinterpret_cast<CompileRoutine>(reinterpret_cast<char*>(blackMoon) + 0x16D0);
}

}  // namespace

using SimBlackMoon = IdeTest;

TEST_F(SimBlackMoon, TheRoutineBehindTheModuleHandleRecordsEachCompile) {
    EXPECT_EQ(GetModuleHandleA("BlackMoon.fne"), nullptr);
    ASSERT_TRUE(ide->loadBlackMoon());
    HMODULE blackMoon = GetModuleHandleA("BlackMoon.fne");
    ASSERT_NE(blackMoon, nullptr);
    EXPECT_EQ(LoadLibraryA("BlackMoon.fne"), blackMoon);
    FreeLibrary(blackMoon);
    char path[MAX_PATH];
    GetModuleFileNameA(blackMoon, path, sizeof path);
    EXPECT_STREQ(path, "C:\\EIDE\\lib\\BlackMoon.fne");
    EXPECT_EQ(GetProcAddress(blackMoon, "GetNewInf"), nullptr);

    // Called the way a stdcall routine of two 32-bit arguments is, repeatedly:
    // a routine that left the arguments on the stack would upset the caller.
    std::string first = "C:\\程序\\a.exe";
    for (INT_PTR second = 0; second < 3; ++second) compileRoutine(blackMoon)(first.c_str(), second);
    compileRoutine(blackMoon)("D:\\b.exe", 0);
    EXPECT_EQ(blackMoonCompiles(), (std::vector<std::pair<std::string, INT_PTR>>{
                                       {first, 0}, {first, 1}, {first, 2}, {"D:\\b.exe", 0}}));
    clearBlackMoonCompiles();
    EXPECT_TRUE(blackMoonCompiles().empty());

    // Other built-in modules keep their handles and exports.
    HMODULE user32 = GetModuleHandleA("user32.dll");
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(user32, "SendMessageA")), reinterpret_cast<void*>(&SendMessageA));
}

TEST_F(SimBlackMoon, AnUnloadedModulesRoutineIsNoCode) {
    ASSERT_TRUE(ide->loadBlackMoon());
    HMODULE blackMoon = GetModuleHandleA("BlackMoon.fne");
    ide->unloadPlugin();  // frees the module too
    EXPECT_EQ(GetModuleHandleA("BlackMoon.fne"), nullptr);
    EXPECT_DEATH(compileRoutine(blackMoon)("C:\\a.exe", 0), "");

    ASSERT_TRUE(ide->loadBlackMoon());  // loaded again at the same place
    EXPECT_EQ(GetModuleHandleA("BlackMoon.fne"), blackMoon);
    compileRoutine(blackMoon)("C:\\a.exe", 0);
    EXPECT_EQ(blackMoonCompiles().size(), 1u);
}
