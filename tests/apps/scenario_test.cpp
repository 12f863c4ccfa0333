// tarvolin-sim's scenarios, played against the plug-in module.
#include <sstream>

#include "scenario.h"
#include "sim_control.h"
#include "support/run_folder.h"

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
                             "trace log\n  - \xE5\xBC\xB9\xE5\x87\xBA\xE8\x8F\x9C\xE5\x8D\x95 : 3,7\n"})
        EXPECT_NE(played.out.find(line), std::string::npos) << line << "\nin\n" << played.out;
}

TEST_F(ScenarioTest, JsonSnapshotHoldsTheSameState) {
    Played played = play(*ide, "host no-main-window\nstart\nsnapshot\n", SnapshotFormat::Json);
    EXPECT_EQ(played.result, 0) << played.errors;
    EXPECT_EQ(played.out.front(), '{');
    for (const char* part : {"\"dock bars\":{\"top\":\"shown\"", "\"initialised\":false", "\"olly.dll\":\"missing\"",
                             "\"host calls\":[\"call 1\",\"call 1\",\"call 1\"]"})
        EXPECT_NE(played.out.find(part), std::string::npos) << part << "\nin\n" << played.out;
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
    };
    for (auto& c : cases) {
        Played played = play(*ide, c.scenario);
        EXPECT_EQ(played.result, 2);
        EXPECT_NE(played.errors.find(c.error), std::string::npos) << played.errors;
        EXPECT_EQ(played.out, "");
    }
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
             "    - 620: 500 x 300, 24 bits per pixel\n    - 999: none\n",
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
