// The debug session log, fed by the simulated host's debugging runs: their
// start, the exceptions of the program and their stop become lines of the run
// text, and the frame's border shows the run.
#include <cstring>
#include <filesystem>

#include "support/shell_test.h"

using namespace trvsim;

namespace {

class DebugSessionLogTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_NE(log(), nullptr);  // the debug output pane's log edit
        std::filesystem::create_directory(folder + "/x");
        mapFolder("C:\\x", folder + "/x");  // where the host compiles to
    }

    static xc::Edit* log() { return dynamic_cast<xc::Edit*>(named(u"outDbugHelpEdit")); }
    static std::string logText() { return utf16ToGbk(log()->text); }
    static void setLog(const std::string& gbk) { log()->text = gbkToUtf16(gbk); }

    // "debugging" or "normal" when the four border areas and the shadow agree.
    static std::string borderLook() {
        int debugging = 0;
        for (HELE area : frame()->bound)
            debugging += xc::elementOf(area)->bkInfo.find(u"@ID_COLOR_WinBugBd") != std::u16string::npos;
        COLORREF shadow = frame()->shadow.colour;
        if (debugging == 4 && shadow == RGB(202, 81, 0)) return "debugging";
        if (debugging == 0 && shadow == RGB(0, 122, 204)) return "normal";
        return "mixed";
    }

    DWORD programId() const { return ide->debugRun().process.dwProcessId; }
    std::string runLine(const char* name, const char* what) const {
        return "程序 [" + std::to_string(programId()) + "] \"" + name + "\" " + what + "。\r\n";
    }
    // What a run's start writes: its line, then the loader's breakpoint (in
    // the simulated ntdll), the program's first exception.
    std::string startLines(const char* name) const {
        return runLine(name, "开始调试") + "触发断点。 目标地址 2007834252 (0x77ad1e8c)。\r\n";
    }
};

}  // namespace

TEST_F(DebugSessionLogTest, StartingATemporaryProgramOpensARun) {
    struct Case {
        const char* commandLine;
        const char* run;  // the run's name; nullptr: no run
    };
    for (Case c : {Case{"C:\\x\\a.TMP", "a.TMP"}, Case{"C:\\x\\a.exe", nullptr}, Case{"C:\\x\\编译.tmp", "编译.tmp"},
                   Case{"C:\\x\\b.Tmp.exe", "b.Tmp.exe"}}) {
        SCOPED_TRACE(c.commandLine);
        ide->stopDebugging();  // the previous run, if any, ends
        setLog("上次的记录\r\n");
        int redraws = log()->redraws;
        ASSERT_TRUE(ide->startDebugging(c.commandLine));
        if (!c.run) {
            EXPECT_EQ(logText(), "上次的记录\r\n");
            EXPECT_EQ(borderLook(), "normal");
            continue;
        }
        EXPECT_EQ(logText(), startLines(c.run));  // cleared first; the system's other start-up events write nothing
        EXPECT_EQ(ide->debugRun().event.dwDebugEventCode, DWORD(OUTPUT_DEBUG_STRING_EVENT));  // the program's "ready"
        EXPECT_EQ(log()->scrolledTo, log()->text.size());
        EXPECT_GT(log()->redraws, redraws);
        EXPECT_EQ(borderLook(), "debugging");
    }
}

TEST_F(DebugSessionLogTest, EachExceptionOfTheProgramIsALineWithItsText) {
    ASSERT_TRUE(ide->startDebugging("C:\\x\\a.TMP"));
    struct Case {
        DWORD code;
        const char* text;
    };
    const Case cases[] = {
        {0xC0000005, "触发异常， 程序正在读写一个不可访问的地址。"},
        {0xC000008C, "触发异常， 程序发生数组访问越界。"},
        {0x80000003, "触发断点。"},
        {0x80000002, "触发触发异常， 程序正在读取一个未经对齐的数据。"},
        {0xC000008D, "触发异常， 浮点数操作的操作数是非正常的。。"},
        {0xC000008E, "触发异常， 浮点数除法的除数是 0 。"},
        {0xC000008F, "触发异常， 浮点数操作的结果不能精确表示成小数。"},
        {0xC0000090, "触发异常， 该异常表示不包括在这个表内的其它浮点数异常。"},
        {0xC0000091, "触发异常， 浮点数的指数超过所能表示的最大值。"},
        {0xC0000092, "触发异常， 进行浮点数运算时栈发生溢出或下溢。"},
        {0xC0000093, "触发异常， 浮点数的指数小于所能表示的最小值。"},
        {0xC000001D, "触发异常， 程序企图执行一个无效的指令。"},
        {0xC0000006, "触发异常， 程序访问的内存页不在物理内存中。"},
        {0xC0000094, "触发异常， 整数除法的除数是 0 。"},
        {0xC0000095, "触发异常， 整数操作的结果溢出。"},
        {0xC0000026, "触发异常， 异常处理器返回一个无效的处理。"},
        {0xC0000025, "触发异常， 程序发生一个不可继续执行的异常。"},
        {0xC0000096, "触发异常， 程序企图执行一条当前CPU模式不允许的指令。"},
        {0x80000004, "触发单步。"},
        {0xC00000FD, "触发异常， 堆栈溢出。"},
        {0xE06D7363, "触发异常， 未记录的错误代码:-529697949。"},
        {0x00000001, "触发异常， 未记录的错误代码:1。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::string before = logText();
        ASSERT_TRUE(ide->debugException(c.code, 0x401000));
        EXPECT_EQ(logText(), before + c.text + " 目标地址 4198400 (0x401000)。\r\n");
        EXPECT_EQ(log()->scrolledTo, log()->text.size());
    }

    struct Address {
        DWORD address;
        const char* line;
    };
    for (Address a : {Address{0x00401A2F, "触发异常， 整数除法的除数是 0 。 目标地址 4201007 (0x401a2f)。\r\n"},
                      Address{0xFFFFFFF0, "触发异常， 整数除法的除数是 0 。 目标地址 -16 (0xfffffff0)。\r\n"},
                      Address{0, "触发异常， 整数除法的除数是 0 。 目标地址 0 (0x0)。\r\n"}}) {
        setLog("");
        ASSERT_TRUE(ide->debugException(0xC0000094, a.address));
        EXPECT_EQ(logText(), a.line);
    }
}

TEST_F(DebugSessionLogTest, OtherProcessesOtherEventsAndTimeOutsWriteNothing) {
    ASSERT_TRUE(ide->startDebugging("C:\\x\\a.TMP"));
    const std::string started = logText();

    ASSERT_TRUE(ide->debugOtherProcessException());
    ASSERT_TRUE(ide->debugRun().waitResult);  // the host did get that exception
    EXPECT_EQ(ide->debugRun().event.dwProcessId, ide->debugRun().childProcessId);
    ide->debugWaitTimesOut();
    EXPECT_FALSE(ide->debugRun().waitResult);
    for (DWORD code : {2, 3, 4, 6, 7, 8}) {
        ASSERT_TRUE(ide->debugEvent(code));
        EXPECT_TRUE(ide->debugRun().waitResult);
    }
    EXPECT_EQ(logText(), started);

    ASSERT_TRUE(ide->debugException(0x80000003, 0x10));
    EXPECT_EQ(logText(), started + "触发断点。 目标地址 16 (0x10)。\r\n");
}

TEST_F(DebugSessionLogTest, OnlyTheStopOfTheProgramEndsTheRun) {
    ASSERT_TRUE(ide->startDebugging("C:\\x\\a.TMP"));
    ASSERT_TRUE(ide->debugOtherProcessException());
    const DWORD program = programId();
    const std::string started = logText();
    for (DWORD other : {ide->debugRun().childProcessId, program + 4}) {
        SCOPED_TRACE(other);
        ide->stopDebugging(other);
        EXPECT_EQ(logText(), started);
        EXPECT_EQ(borderLook(), "debugging");
    }
    ASSERT_TRUE(ide->debugException(0xC0000005, 0x20));  // the run goes on
    std::string logged = logText();
    EXPECT_NE(logged, started);

    EXPECT_TRUE(ide->stopDebugging());
    EXPECT_EQ(logText(), logged + runLine("a.TMP", "停止调试"));
    EXPECT_EQ(borderLook(), "normal");
    logged = logText();
    ide->stopDebugging(program);  // no run any more
    EXPECT_EQ(logText(), logged);
}

TEST_F(DebugSessionLogTest, AProgramThatDidNotStartOpensNoRun) {
    // No run yet: the failed start leaves the log and the frame alone.
    setLog("上次的记录\r\n");
    EXPECT_FALSE(ide->startDebugging("D:\\gone\\b.TMP"));
    EXPECT_EQ(ide->debugRun().startError, DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(logText(), "上次的记录\r\n");
    EXPECT_EQ(borderLook(), "normal");

    // During a run, the host's process information still holds the running
    // program after a failed start; the run stays that program's.
    ASSERT_TRUE(ide->startDebugging("C:\\x\\a.TMP"));
    const DWORD program = programId();
    EXPECT_FALSE(ide->startDebugging("D:\\gone\\b.TMP"));
    ASSERT_EQ(programId(), program);
    EXPECT_EQ(logText(), startLines("a.TMP"));
    EXPECT_EQ(borderLook(), "debugging");
    ide->stopDebugging();
    EXPECT_EQ(logText(), startLines("a.TMP") + runLine("a.TMP", "停止调试"));
}

TEST_F(DebugSessionLogTest, TheRealFunctionsGetTheCallsAndGiveTheirResults) {
    writeHostFile(folder + "/x/a.TMP", "MZ program");
    char commandLine[] = "C:\\x\\other.exe -v";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(CreateProcessA("C:\\x\\a.TMP", commandLine, nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS, nullptr,
                               "C:\\x", &startup, &started));
    auto recordOf = [](DWORD processId) {
        for (const ProgramRecord& p : programs())
            if (p.processId == processId) return p;
        return ProgramRecord{};
    };
    ProgramRecord record = recordOf(started.dwProcessId);
    EXPECT_EQ(record.image, "C:\\x\\a.TMP");
    EXPECT_EQ(record.commandLine, "C:\\x\\other.exe -v");
    EXPECT_EQ(record.currentDirectory, "C:\\x");
    EXPECT_EQ(record.debugger, GetCurrentThreadId());
    ASSERT_TRUE(startChildProcess(started.dwProcessId));
    for (const ProgramRecord& p : programs())
        if (p.parentProcessId == started.dwProcessId) {
            EXPECT_EQ(p.debugger, 0u);  // only this process is debugged
        }
    EXPECT_EQ(borderLook(), "normal");  // its command line names no temporary program

    PROCESS_INFORMATION untouched{};
    SetLastError(0);
    char missing[] = "C:\\x\\gone.TMP";
    EXPECT_FALSE(CreateProcessA(nullptr, missing, nullptr, nullptr, FALSE, DEBUG_PROCESS, nullptr, nullptr, &startup,
                                &untouched));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));

    DEBUG_EVENT got{};
    do {  // its start, as any debugged process's
        ASSERT_TRUE(WaitForDebugEvent(&got, 1000));
        if (got.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT) CloseHandle(got.u.CreateProcessInfo.hFile);
        EXPECT_TRUE(ContinueDebugEvent(got.dwProcessId, got.dwThreadId, DBG_CONTINUE));
    } while (!programStarted(got));

    DEBUG_EVENT raised{};
    raised.dwDebugEventCode = EXCEPTION_DEBUG_EVENT;
    raised.dwProcessId = started.dwProcessId;
    raised.dwThreadId = started.dwThreadId;
    raised.u.Exception.ExceptionRecord.ExceptionCode = 0xC0000005;
    raised.u.Exception.ExceptionRecord.ExceptionFlags = 1;
    raised.u.Exception.ExceptionRecord.NumberParameters = 2;
    raised.u.Exception.ExceptionRecord.ExceptionInformation[1] = 0xDEAD;
    raised.u.Exception.dwFirstChance = 1;
    ASSERT_TRUE(postDebugEvent(raised));
    EXPECT_TRUE(WaitForDebugEvent(&got, 1000));
    EXPECT_EQ(std::memcmp(&got, &raised, sizeof got), 0);
    EXPECT_FALSE(WaitForDebugEvent(&got, 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SEM_TIMEOUT));

    EXPECT_TRUE(DebugActiveProcessStop(started.dwProcessId));
    EXPECT_FALSE(DebugActiveProcessStop(started.dwProcessId));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));

    // The stop of a run whose program has ended is logged too; its debugger
    // still holds the ended program, so the real detach succeeds once.
    ASSERT_TRUE(ide->startDebugging("C:\\x\\a.TMP"));
    ASSERT_TRUE(ide->debugEvent(EXIT_PROCESS_DEBUG_EVENT));
    EXPECT_TRUE(ide->stopDebugging());
    EXPECT_FALSE(ide->stopDebugging());
    EXPECT_EQ(ide->debugRun().stopError, DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(logText(), startLines("a.TMP") + runLine("a.TMP", "停止调试"));
    EXPECT_EQ(borderLook(), "normal");
}
