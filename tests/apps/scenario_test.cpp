// tarvolin-sim's scenarios, played against the plug-in module.
#include <algorithm>
#include <filesystem>
#include <sstream>

#include "scenario.h"
#include "sim_control.h"
#include "support/run_folder.h"
#include "version.h"

using namespace trvsim;

namespace {

struct Played {
    int result;
    std::string out, errors;
};

Played play(SimIde& ide, const std::string& scenario, SnapshotFormat format = SnapshotFormat::Text) {
    std::ostringstream out, errors;
    int result = playScenario(ide, scenario, format, out, errors);
    return {result, out.str(), errors.str()};
}

// Scenarios and snapshots are UTF-8, whatever the narrow literals are.
std::string u8text(const char8_t* text) { return reinterpret_cast<const char*>(text); }

void expectParts(const std::string& out, const std::vector<std::string>& parts) {
    for (const std::string& part : parts) EXPECT_NE(out.find(part), std::string::npos) << part << "\nin\n" << out;
}

}  // namespace

using ScenarioTest = IdeTest;

TEST_F(ScenarioTest, TheDemoShowsTheStartedShell) {
    Played played = play(*ide, demoScenario);
    EXPECT_EQ(played.result, 0) << played.errors;
    // The snapshot is printed in UTF-8.
    for (const char* line : {"  title: \xE6\x98\x93\xE8\xAF\xAD\xE8\xA8\x80 5.9 - C:\\EIDE\\",  // 易语言
                             "  extended style: 0x00080000", "    colour key: 0x00000000", "  left: hidden",
                             "  initialised: yes", "    name: \xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91",
                             "      path: lib\\Tarvolin\\Dark\\resource.res\n      loaded: yes", "  olly.dll: present",
                             "    top: debugging\n"})
        EXPECT_NE(played.out.find(line), std::string::npos) << line << "\nin\n" << played.out;
    // The host's output bar mirrored by the panes, the saved project's name, the open menu, the
    // debugging border's look.
    expectParts(played.out, {u8text(u8"  - 程序集1(5): 信息框 (“完成”, 0, , )\n  - --- 共找到 3 个 ---\n"),
                             u8text(u8"  rows\n    - 计数 | _启动窗口_创建完毕 | 整数型 | 3\n"),
                             u8text(u8"    text: 示例 - 窗口程序\n"), u8text(u8"    - 关于(A), 58 wide, open look, open\n"),
                             "    - the menu's own, 240 x 110, drop shadow",
                             "frame looks\n  top area: state 16: fill #1E1E1E border #CA5100; fill #1E1E1E\n"});
}

TEST_F(ScenarioTest, JsonSnapshotHoldsTheSameState) {
    Played played = play(*ide, "host no-main-window\nstart\nsnapshot\n", SnapshotFormat::Json);
    EXPECT_EQ(played.result, 0) << played.errors;
    EXPECT_EQ(played.out.front(), '{');
    for (const char* part : {"\"dock bars\":{\"top\":\"shown\"", "\"initialised\":false", "\"olly.dll\":\"missing\"",
                             "\"host calls\":[\"call 1\",\"call 1\",\"call 1\"]"})
        EXPECT_NE(played.out.find(part), std::string::npos) << part << "\nin\n" << played.out;
}

// The host switches projects and closes about when the watcher looks at
// the title again (a second after the start): the watcher's last look must
// be over before the toolkit ends. The waits step through that moment.
TEST_F(ScenarioTest, AProjectSwitchedJustBeforeTheEndClosesCleanly) {
    for (int run = 0; run < 50; ++run) {
        SCOPED_TRACE(run);
        if (run > 0) {
            ide.reset();
            ide = std::make_unique<SimIde>(folder);
        }
        Played played = play(*ide, u8text(u8"start\n"
                                          u8"title 易语言 5.9 - C:\\EIDE\\lib\\Tarvolin.fne\n"
                                          u8"wait ") +
                                        std::to_string(990 + run % 21) +
                                        u8text(u8"\ntitle 易语言 5.9 - C:\\EIDE\\tools\\link.ini\n"));
        EXPECT_EQ(played.result, 0) << played.errors;
        EXPECT_EQ(played.errors, "");
    }
}

TEST_F(ScenarioTest, ALineThatCannotBePlayedStopsTheScenario) {
    struct Case {
        const char* scenario;
        const char* error;
    };
    const Case cases[] = {
        {"start\nfly away\nsnapshot\n", "scenario line 2: cannot play \"fly away\""},
        {"# comment\n\nnotify 19 x 7\n", "scenario line 3: cannot play \"notify 19 x 7\""},
        {"close 5\n", "scenario line 1: cannot play \"close 5\""},
        {"notepad close\n", "scenario line 1: cannot play \"notepad close\""},
        {"host combo 0xE81B,135,999 add x\n", "scenario line 1: cannot play"},
        {"host combo 0xE81B,135,629 select first\n", "scenario line 1: cannot play"},
        {"host tree 0xE81C,129,0,1000,1019 insert 0 \xE6\x97\xA0 > x\n", "scenario line 1: cannot play"},  // no parent 无
        {"host tree 0xE81C,129,0,1000,1019 delete x\n", "scenario line 1: cannot play"},  // no such item
        {"host tree 0xE81C,129,0,1000,1019 insert 0 x\nhost tree 0xE81C,129,0,1000,1019 expand x\n",
         "scenario line 2: cannot play"},  // an item without children does not expand
        {"host tree 0xE81C,129,0,1000,1019 fold x\n", "scenario line 1: cannot play"},
        {"host library -1 x\n", "scenario line 1: cannot play"},
        {"host library 0 x > y = help\n", "scenario line 1: cannot play"},  // no parent x
        {"host components destroy 0\n", "scenario line 1: cannot play"},   // no box built
        {"start\ncomponents toggle 0\n", "scenario line 2: cannot play"},  // no group yet
        {"start\nlibrary select x\n", "scenario line 2: cannot play"},
        {"start\nlibrary child 0\n", "scenario line 2: cannot play"},  // an empty child list
        {"start\nhost components build\nhost components destroy 3\n", "scenario line 3: cannot play"},
        {"start\nhost components build\ncomponents select 0 99\n", "scenario line 3: cannot play"},
        {"host sys-colour 99\n", "scenario line 1: cannot play"},
    };
    for (auto& c : cases) {
        Played played = play(*ide, c.scenario);
        EXPECT_EQ(played.result, 2) << c.scenario;
        EXPECT_NE(played.errors.find(c.error), std::string::npos) << played.errors;
        EXPECT_EQ(played.out, "");
    }
}

// A plug-in that does not load stops the scenario at its start, naming the system's error.
TEST_F(ScenarioTest, AStartWithoutThePlugInFails) {
    std::filesystem::remove(folder + "/lib/Tarvolin.fne");
    Played played = play(*ide, "start\nsnapshot\n");
    EXPECT_EQ(played.result, 2);
    EXPECT_EQ(played.out, "");
    EXPECT_NE(played.errors.find("start: lib\\Tarvolin.fne does not load (system error 126)\n"
                                 "scenario line 1: cannot play \"start\""),
              std::string::npos)
        << played.errors;
}

TEST_F(ScenarioTest, ADebuggingRunShowsInTheFrameAndTheSnapshot) {
    Played played = play(*ide,
                         "start\n"
                         "host debug start C:\\EIDE\\x\\a.TMP\n"
                         "host debug exception 0xC0000094 0x401000\n"
                         "host debug other-process\n"
                         "host debug event 6\n"
                         "host debug timeout\n"
                         "snapshot\n"
                         "host debug stop\n"
                         "snapshot\n");
    ASSERT_EQ(played.result, 0) << played.errors;
    size_t second = played.out.find("host main window", 1);
    ASSERT_NE(second, std::string::npos);
    std::string during = played.out.substr(0, second), after = played.out.substr(second);
    DWORD program = ide->debugRun().process.dwProcessId;
    for (const std::string& part : std::vector<std::string>{"    top: debugging\n", "    shadow: 0x000051CA\n",
                             "debugging run\n  command line: C:\\EIDE\\x\\a.TMP\n  start: TRUE\n  process id: " +
                                 std::to_string(program) + "\n  name: a.TMP\n  program: running\n",
                             "  last wait: FALSE (error 121)\n"})
        EXPECT_NE(during.find(part), std::string::npos) << part << "\nin\n" << during;
    for (const std::string& part : std::vector<std::string>{"    top: normal\n", "  last stop: process " + std::to_string(program) + ": TRUE\n"})
        EXPECT_NE(after.find(part), std::string::npos) << part << "\nin\n" << after;
    EXPECT_TRUE(hostFileExists(folder + "/x/a.TMP"));  // the host compiled the program there

    // A start that fails; then, with no program started, an exception cannot be raised.
    const std::pair<const char*, const char*> cases[] = {
        {"start\nhost debug start D:\\gone\\a.TMP\nsnapshot\n", "  start: FALSE (error 2)\n"},
        {"start\nhost debug exception 1 2\n", "scenario line 2: cannot play \"host debug exception 1 2\""},
        {"start\nhost debug start C:\\EIDE\\a.TMP\nhost debug event 9\n", "scenario line 3: cannot play"},
        {"start\nhost debug start C:\\EIDE\\a.TMP\nhost debug event 5\nhost debug other-process\n",
         "scenario line 4: cannot play"},
    };
    for (auto [scenario, expected] : cases) {
        SCOPED_TRACE(scenario);
        Played p = play(*ide, scenario);
        EXPECT_NE((p.out + p.errors).find(expected), std::string::npos) << p.out << p.errors;
    }
}

TEST_F(ScenarioTest, CodePagesShowAsTabsThatSelectAndClose) {
    // Scenarios are UTF-8: "\xE8\xB5\xB7\xE5\xA7\x8B\xE9\xA1\xB5" is the start page's title.
    Played played = play(*ide,
                         "start\n"
                         "host page open \xE8\xB5\xB7\xE5\xA7\x8B\xE9\xA1\xB5\n"
                         "host page open A:B:_start\n"
                         "host page open page1\n"
                         "tab select _start\n"
                         "tab close page1\n"
                         "host switch-bar hide\n"
                         "host switch-bar show\n"
                         "wait 0\n"
                         "snapshot\n");
    EXPECT_EQ(played.result, 0) << played.errors;
    for (const char* part : {"host pages\n  - A:B:_start (active)\n  - \xE8\xB5\xB7\xE5\xA7\x8B\xE9\xA1\xB5\n",
                             "    text: _start\n    selected: yes\n    text colour: 0x00FFFFFF\n"
                             "    close button: shown, current look\n",
                             "    close button: hidden, other look, disabled\n    tooltip: ",
                             "  commands received\n    - 32963, 0\n"})
        EXPECT_NE(played.out.find(part), std::string::npos) << part << "\nin\n" << played.out;
    EXPECT_EQ(played.out.find("page1"), std::string::npos);
}

TEST_F(ScenarioTest, TheHostsDrawingAndNewWindowsShowInTheSnapshot) {
    const char* scenario =
        "start\n"
        "host paint tip 255,255,225 0,0,0 4 2 \xE6\x8F\x90\xE7\xA4\xBA\n"  // 提示, in UTF-8 as scenarios are
        "host paint main 30,30,30 0,0,255 10 20 ' // TODO: \xE6\x95\xB4\xE7\x90\x86\n"
        "host bitmap 620\n"
        "host bitmap 999\n"
        "host create _EL_PicWnd 400 280\n"
        "host create Static 10 10 id 65535 parent main\n"
        "host create button 80 24 parent 0xE81D,110,0\n"
        "host create ScrollBar 17 200 id 59920 parent 0xE900\n"
        "host scroll 0xE900,59920 range 0 500 page 50 pos 120\n"
        "snapshot\n";
    Played played = play(*ide, scenario);
    EXPECT_EQ(played.result, 0) << played.errors;
    for (const char* line : {
             "    - on \"CTipWnd\" at 4,2: \"\xE6\x8F\x90\xE7\xA4\xBA\" in (200,200,200) on (66,66,69)\n",  // 提示
             "    - on \"\xE6\x98\x93\xE8\xAF\xAD\xE8\xA8\x80 5.9\" at 10,20: \"' // TODO: \xE6\x95\xB4\xE7\x90\x86\" in "
             "(189,99,197) on (45,71,101)\n",
             "    - 620: 500 x 300, 32 bits per pixel\n    - 999: none\n",
             "    - _EL_PicWnd 400 x 280 id 0: not made (-1)\n    - Static 10 x 10 id 65535: made, hidden\n",
             "    - button 80 x 24 id 0: made, hidden, subclassed\n",
             "    - ScrollBar 17 x 200 id 59920: made, shown, subclassed, range 0 to 500, page 50, position 120\n",
             "  codeScrollBarV: range 500, position 120\n  codeScrollBarH: range 100, position 0\n"})
        EXPECT_NE(played.out.find(line), std::string::npos) << line << "\nin\n" << played.out;

    for (const char* wrong : {"host paint nowhere 1,2,3 1,2,3 0 0 x\n", "host paint main 1,2 1,2,3 0 0 x\n",
                              "host create button 80\n", "host create button 80 24 parent 0xE81D,77\n",
                              "host scroll main\n", "host scroll 0xE900,59920 pos\n"})
        EXPECT_EQ(play(*ide, wrong).result, 2) << wrong;
}


TEST_F(ScenarioTest, TheOutputBarsPanesShowWhatTheHostWritesAndTheUserDoes) {
    Played played = play(*ide, u8text(u8R"(start
host help-tip 调试输出 的提示
host output 正在编译...
host output 编译成功
host search 1 a.e(3): 信息框
host search 1 --- 共找到 1 个 ---
host search 2 other
host search 2 clear
host watch insert 计数
host watch set 0 2 整数型
host watch insert 名称
host watch delete-key 0
click 添加变量
watch select 1
click 切换自动换行
snapshot
click 删除选择
click 全部清除
snapshot
)"));
    ASSERT_EQ(played.result, 0) << played.errors;
    size_t second = played.out.find("host main window", 1);
    ASSERT_NE(second, std::string::npos);
    std::string before = played.out.substr(0, second), after = played.out.substr(second);
    expectParts(before, {u8text(u8"help tip\n  - 调试输出 的提示\n"),
                         u8text(u8"output\n  wrapping: no\n  text\n    - 正在编译...\n    - 编译成功\n"),
                         u8text(u8"search results 1\n  - a.e(3): 信息框\n  - --- 共找到 1 个 ---\nsearch results 2: none\n"),
                         u8text(u8"watch list\n  columns\n    - 表达式/变量 (200)\n    - 起始监视位置 (120)\n"
                                u8"    - 数据类型 (120)\n    - 值 (400)\n  rows\n    - 名称 |  |  | \n"
                                u8"    -  |  |  |  (selected)\nhost watch rows\n  - 名称 |  |  | \n  -  |  |  | \n"),
                         u8text(u8"    outDbugToolBar\n      - button 全部清除\n      - separator\n"
                                u8"      - button 切换自动换行, not checked\n      - separator\n      - button 全部选择\n"),
                         u8text(u8"    variableToolBar\n      - button 添加变量\n      - separator\n"
                                u8"      - button 删除选择\n")});
    expectParts(after, {u8text(u8"output\n  wrapping: no\n  text: none\n"),
                        u8text(u8"  rows\n    - 名称 |  |  | \nhost watch rows\n  - 名称 |  |  | \n"
                               u8"BlackMoon compiles: none\n")});
    EXPECT_EQ(ide->watchRows(), (std::vector<std::vector<std::string>>{{"名称", "", "", ""}}));
}

TEST_F(ScenarioTest, TheHostFillsItsOutputBarWithoutThePlugIn) {
    Played played = play(*ide,
                         "host output x\nhost help-tip y\nhost search 1 z\nhost watch insert a\nhost watch insert b\n"
                         "host watch set 1 1 w\nhost watch delete-key 0\nsnapshot\n");
    ASSERT_EQ(played.result, 0) << played.errors;
    expectParts(played.out, {"host watch rows\n  - b | w |  | \nBlackMoon compiles: none\n"});
    for (const char* pane : {"\nhelp tip", "\noutput\n", "\nsearch results 1", "\nwatch list"})
        EXPECT_EQ(played.out.find(pane), std::string::npos) << pane;
    char text[64];
    GetWindowTextA(ide->control({0xE81E, 130, 0, 1000, 1011}), text, sizeof text);
    EXPECT_STREQ(text, "x\r\n");
    GetWindowTextA(ide->control({0xE81E, 130, 0, 1000, 1001}), text, sizeof text);
    EXPECT_STREQ(text, "y");
    EXPECT_EQ(SendMessageA(ide->control({0xE81E, 130, 0, 1000, 1182}), LB_GETCOUNT, 0, 0), 1);
}

TEST_F(ScenarioTest, APendingBlackMoonCompileTakesThePathFromTheOutput) {
    Played played = play(*ide, u8text(u8"start\nhost blackmoon\nclick 黑月静态编译\n"
                                      u8"host output 写出可执行文件\"C:\\程序\\b.exe\"成功\nsnapshot\n"));
    ASSERT_EQ(played.result, 0) << played.errors;
    expectParts(played.out, {u8text(u8"BlackMoon compiles\n  - C:\\程序\\b.exe, 0\n")});
}

TEST_F(ScenarioTest, OutputBarLinesThatCannotBePlayed) {
    for (const char* scenario :
         {"host output\n", "host search 3 x\n", "host search 1\n", "host watch\n", "host watch set 0 0 x\n",
          "host watch insert a\nhost watch set 0 4 x\n", "host watch insert a\nhost watch set 0 x y\n",
          "host watch insert a\nhost watch delete 1\n", "host watch insert a\nhost watch delete-key -1\n",
          "host watch clear now\n", "host watch remove 0\n", "watch select 0\n", "start\nwatch select 0\n",
          "start\nhost watch insert a\nwatch select 0 1\n", "start\nwatch pick 0\n", "start\nclick nothing\n"}) {
        SCOPED_TRACE(scenario);
        ide->clearWatchRows();
        Played played = play(*ide, scenario);
        EXPECT_EQ(played.result, 2);
        // The last line is the one that cannot be played.
        std::string lines(scenario);
        long count = std::count(lines.begin(), lines.end(), '\n');
        std::string last = "scenario line " + std::to_string(count) + ": cannot play";
        EXPECT_NE(played.errors.find(last), std::string::npos) << played.errors;
    }
}

TEST_F(ScenarioTest, MenuBarMenusOpenAndTheirEntriesRun) {
    Played played = play(*ide, u8text(u8"start\n"
                                      u8"menu open 生成(C)\n"
                                      u8"snapshot\n"
                                      u8"menu point 705\n"
                                      u8"menu select 7051\n"
                                      u8"menu open 工具(T)\n"
                                      u8"menu select 黑月工具设置\n"
                                      u8"menu open 关于(A)\n"
                                      u8"menu select 关于 Tarvolin(A)\n"
                                      u8"menu open 文件(F)\n"
                                      u8"menu select 打开(O)\n"
                                      u8"menu open 帮助(H)\n"
                                      u8"menu close\n"
                                      u8"snapshot\n"));
    ASSERT_EQ(played.result, 0) << played.errors;
    size_t second = played.out.find("host main window", 1);
    ASSERT_NE(second, std::string::npos);
    std::string open = played.out.substr(0, second), after = played.out.substr(second);
    expectParts(open, {u8text(u8"    - 数据库(B), 70 wide, normal look\n"),
                       u8text(u8"    - 生成(C), 58 wide, open look, open\n"),
                       u8text(u8"    - 700 | 编译(C) | F7 | icon BuildSelection_16x.png | flags 0 | drawn: image at 10,3; "
                              u8"text \"编译(C)\" left centred in 36,0 235,22 0x00F1F1F1; text \"F7\" right centred"),
                       u8text(u8"    - 705 | 静态编译为指定类型(T) | no shortcut | no icon | flags 4 | drawn: polygon 228,137 228,147 233,142 "
                              u8"0x00999999; text"),
                       u8text(u8"    - 7051 | Windows-控制台程序 | no shortcut | no icon | flags 0 | under 705\n"),
                       u8text(u8"    - 707 | 黑月静态编译 | no shortcut | no icon | flags 0 | drawn: text \"黑月静态编译\" left centred")});
    EXPECT_EQ(after.find("open menu"), std::string::npos);
    expectParts(after, {u8text(u8"    - 生成(C), 58 wide, normal look\n    - 工具(T), 58 wide, normal look\n"),
                        "  commands received\n    - 10000, 0\n",
                        "shell calls\n  - ShellAboutA |  | Tarvolin | Tarvolin IDE " TRV_VERSION " |  | 0\n"});
    // The project watcher's own "call 1" comes once a second from its thread, wherever the scenario is then.
    std::string calls = after;
    const std::string watcherCall = "  - call 1 (thread 1)\n";
    for (size_t at; (at = calls.find(watcherCall)) != std::string::npos;) calls.erase(at, watcherCall.size());
    expectParts(calls, {"  - host function 0x05020012\n  - call 1\n  - host function 0x03010002\n"});

    // Only what the open menu holds can be picked; separators and sub-menu owners cannot.
    const std::pair<const char*, const char*> cases[] = {
        {"start\nmenu select 700\n", "scenario line 2: cannot play"},
        {"start\nmenu close\n", "scenario line 2: cannot play"},
        {"start\nmenu open nowhere\n", "scenario line 2: cannot play"},
        {"start\nmenu open \xE7\x94\x9F\xE6\x88\x90(C)\nmenu select 0\n", "scenario line 3: cannot play"},      // 生成(C)
        {"start\nmenu open \xE7\x94\x9F\xE6\x88\x90(C)\nmenu select 705\n", "scenario line 3: cannot play"},
        {"start\nmenu open \xE7\x94\x9F\xE6\x88\x90(C)\nmenu select 800\n", "scenario line 3: cannot play"},
    };
    for (auto [scenario, expected] : cases) {
        SCOPED_TRACE(scenario);
        Played p = play(*ide, scenario);
        EXPECT_NE(p.errors.find(expected), std::string::npos) << p.out << p.errors;
    }
}
