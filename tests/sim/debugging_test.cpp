// The sim's debugging runs: programs started from files of the mapped
// folders, the events of a debugged program's start, the debug events posted
// for them and taken by their debugger, and detaching.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

#include "sim_control.h"
#include "support/run_folder.h"

using namespace trvsim;

namespace {

// A run directory with a few program files, and C:\x mapped to a folder of its own.
class SimDebugging : public IdeTest {
protected:
    void SetUp() override {
        IdeTest::SetUp();
        std::filesystem::create_directories(folder + "/my proj");
        std::filesystem::create_directories(folder + "/x");
        mapFolder("C:\\x", folder + "/x");
        writeHostFile(folder + "/my proj/a.TMP", "MZ program");
        writeHostFile(folder + "/x/a.TMP", "MZ program");
        writeHostFile(folder + "/notes.txt", "just text");
    }

    // Starts a program; its process information, zero on failure.
    static PROCESS_INFORMATION start(const char* commandLine, DWORD flags = DEBUG_PROCESS,
                                     const char* applicationName = nullptr, const char* directory = nullptr) {
        std::string line = commandLine ? commandLine : "";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        CreateProcessA(applicationName, commandLine ? line.data() : nullptr, nullptr, nullptr, FALSE, flags, nullptr,
                       directory, &startup, &info);
        return info;
    }

    static ProgramRecord record(DWORD processId) {
        for (const ProgramRecord& p : programs())
            if (p.processId == processId) return p;
        return {};
    }

    static DWORD childOf(DWORD processId) {
        for (const ProgramRecord& p : programs())
            if (p.parentProcessId == processId) return p.processId;
        return 0;
    }

    // Takes the events of a process's start, continuing each, up to its
    // word that it is ready; empty when its events stop before.
    static std::vector<DEBUG_EVENT> takeStart(DWORD processId) {
        std::vector<DEBUG_EVENT> taken;
        DEBUG_EVENT event;
        while (WaitForDebugEvent(&event, 0)) {
            EXPECT_EQ(event.dwProcessId, processId);
            taken.push_back(event);
            EXPECT_TRUE(ContinueDebugEvent(event.dwProcessId, event.dwThreadId, DBG_CONTINUE));
            if (programStarted(event)) return taken;
        }
        return {};
    }

    // A program started under this thread's debugger, its start taken and
    // the program file it handed over closed.
    static PROCESS_INFORMATION started(const char* commandLine, DWORD flags = DEBUG_PROCESS) {
        PROCESS_INFORMATION p = start(commandLine, flags);
        std::vector<DEBUG_EVENT> events = takeStart(p.dwProcessId);
        EXPECT_FALSE(events.empty());
        if (!events.empty()) {
            EXPECT_TRUE(CloseHandle(events.front().u.CreateProcessInfo.hFile));
        }
        return p;
    }

    static DEBUG_EVENT exception(const PROCESS_INFORMATION& p, DWORD code, UINT_PTR address) {
        DEBUG_EVENT event{};
        event.dwDebugEventCode = EXCEPTION_DEBUG_EVENT;
        event.dwProcessId = p.dwProcessId;
        event.dwThreadId = p.dwThreadId;
        event.u.Exception.ExceptionRecord.ExceptionCode = code;
        event.u.Exception.ExceptionRecord.ExceptionAddress = reinterpret_cast<PVOID>(address);
        event.u.Exception.ExceptionRecord.NumberParameters = 2;
        event.u.Exception.ExceptionRecord.ExceptionInformation[1] = 0x1234;
        event.u.Exception.dwFirstChance = 1;
        return event;
    }
};

}  // namespace

TEST_F(SimDebugging, CreateProcessAStartsProgramFilesOfTheMappedFolders) {
    struct Case {
        const char* commandLine;
        const char* applicationName;
        const char* directory;
        DWORD error;        // ERROR_SUCCESS: it starts
        const char* image;  // the program file it names
    };
    const Case cases[] = {
        {"C:\\EIDE\\my proj\\a.TMP", nullptr, nullptr, ERROR_SUCCESS, "C:\\EIDE\\my proj\\a.TMP"},
        {"C:\\EIDE\\my proj\\a.TMP -run", nullptr, nullptr, ERROR_SUCCESS, "C:\\EIDE\\my proj\\a.TMP"},
        {"\"C:\\EIDE\\my proj\\a.TMP\" -run", nullptr, nullptr, ERROR_SUCCESS, "C:\\EIDE\\my proj\\a.TMP"},
        {"C:\\x\\a.TMP", nullptr, "C:\\EIDE\\my proj", ERROR_SUCCESS, "C:\\x\\a.TMP"},
        {"whatever -v", "C:\\x\\a.TMP", nullptr, ERROR_SUCCESS, "C:\\x\\a.TMP"},
        {"\"my proj\\a.TMP\"", nullptr, nullptr, ERROR_SUCCESS, "my proj\\a.TMP"},  // against the current directory
        {"C:\\EIDE\\my proj\\b.TMP", nullptr, nullptr, ERROR_FILE_NOT_FOUND, nullptr},
        {"D:\\x\\a.TMP", nullptr, nullptr, ERROR_FILE_NOT_FOUND, nullptr},
        {"C:\\EIDE\\notes.txt", nullptr, nullptr, ERROR_BAD_EXE_FORMAT, nullptr},
        {"C:\\EIDE\\my proj", nullptr, nullptr, ERROR_ACCESS_DENIED, nullptr},
        {"C:\\x\\a.TMP", nullptr, "C:\\EIDE\\gone", ERROR_DIRECTORY, nullptr},
    };
    std::set<DWORD> ids;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        SetLastError(0);
        PROCESS_INFORMATION p = start(c.commandLine, DEBUG_PROCESS, c.applicationName, c.directory);
        EXPECT_EQ(GetLastError(), c.error);
        if (c.error != ERROR_SUCCESS) {
            EXPECT_EQ(p.dwProcessId, 0u);
            continue;
        }
        ASSERT_NE(p.dwProcessId, 0u);
        EXPECT_TRUE(ids.insert(p.dwProcessId).second && ids.insert(p.dwThreadId).second);  // fresh ids
        ProgramRecord r = record(p.dwProcessId);
        EXPECT_EQ(r.threadId, p.dwThreadId);
        EXPECT_EQ(r.image, c.image);
        EXPECT_EQ(r.commandLine, c.commandLine);
        EXPECT_EQ(r.currentDirectory, c.directory ? c.directory : "C:\\EIDE");
        EXPECT_EQ(r.debugger, GetCurrentThreadId());
        EXPECT_FALSE(r.exited);
        EXPECT_TRUE(CloseHandle(p.hProcess));  // handles the sim knows, closed once
        EXPECT_TRUE(CloseHandle(p.hThread));
        EXPECT_FALSE(CloseHandle(p.hThread));
    }

    PROCESS_INFORMATION plain = start("C:\\x\\a.TMP", 0);
    EXPECT_EQ(record(plain.dwProcessId).debugger, 0u);  // started, not debugged
    EXPECT_FALSE(postDebugEvent(exception(plain, 0xC0000005, 0x401000)));
}

TEST_F(SimDebugging, ADebuggedProcessStartsAsUnderWindows) {
    PROCESS_INFORMATION p = start("C:\\x\\a.TMP");
    std::vector<DEBUG_EVENT> events = takeStart(p.dwProcessId);
    ASSERT_GE(events.size(), 6u);
    std::vector<DWORD> codes;
    for (const DEBUG_EVENT& e : events) codes.push_back(e.dwDebugEventCode);

    // The process's creation, with the program file and handles for its debugger.
    const DEBUG_EVENT& created = events.front();
    ASSERT_EQ(codes.front(), DWORD(CREATE_PROCESS_DEBUG_EVENT));
    EXPECT_EQ(created.dwThreadId, p.dwThreadId);
    char head[2] = {};
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(created.u.CreateProcessInfo.hFile, head, 2, &read, nullptr));
    EXPECT_EQ(std::string(head, read), "MZ");
    EXPECT_TRUE(CloseHandle(created.u.CreateProcessInfo.hFile));
    EXPECT_NE(created.u.CreateProcessInfo.hProcess, nullptr);
    EXPECT_NE(created.u.CreateProcessInfo.hThread, nullptr);
    EXPECT_NE(created.u.CreateProcessInfo.lpBaseOfImage, nullptr);

    // The system DLLs, ntdll first, then the loader's breakpoint in ntdll:
    // the first exception, a breakpoint the program has not handled yet.
    size_t breakpoint = std::find(codes.begin(), codes.end(), DWORD(EXCEPTION_DEBUG_EVENT)) - codes.begin();
    ASSERT_LT(breakpoint, codes.size());
    ASSERT_GE(breakpoint, 3u);  // ntdll, kernel32 and more
    std::set<UINT_PTR> bases;
    for (size_t i = 1; i < breakpoint; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(codes[i], DWORD(LOAD_DLL_DEBUG_EVENT));
        EXPECT_EQ(events[i].dwThreadId, p.dwThreadId);
        EXPECT_TRUE(bases.insert(reinterpret_cast<UINT_PTR>(events[i].u.LoadDll.lpBaseOfDll)).second);
    }
    const EXCEPTION_DEBUG_INFO& loader = events[breakpoint].u.Exception;
    EXPECT_EQ(loader.ExceptionRecord.ExceptionCode, 0x80000003u);
    EXPECT_EQ(loader.dwFirstChance, 1u);
    auto address = reinterpret_cast<UINT_PTR>(loader.ExceptionRecord.ExceptionAddress);
    auto ntdll = reinterpret_cast<UINT_PTR>(events[1].u.LoadDll.lpBaseOfDll);
    EXPECT_GT(address, ntdll);
    if (auto above = bases.upper_bound(ntdll); above != bases.end()) {
        EXPECT_LT(address, *above);  // below the next DLL
    }

    // Then the program's own start: a second thread, its library, and its word
    // that it is ready, which alone counts as that.
    EXPECT_EQ(std::vector<DWORD>(codes.begin() + breakpoint + 1, codes.end()),
              (std::vector<DWORD>{CREATE_THREAD_DEBUG_EVENT, LOAD_DLL_DEBUG_EVENT, OUTPUT_DEBUG_STRING_EVENT}));
    EXPECT_NE(events[breakpoint + 1].dwThreadId, p.dwThreadId);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), DWORD(EXCEPTION_DEBUG_EVENT)), 1);
    DEBUG_EVENT said{};
    said.dwDebugEventCode = OUTPUT_DEBUG_STRING_EVENT;
    said.dwProcessId = p.dwProcessId;
    said.dwThreadId = p.dwThreadId;
    ASSERT_TRUE(postDebugEvent(said));  // another debug string of the program
    DEBUG_EVENT got;
    ASSERT_TRUE(WaitForDebugEvent(&got, 0));
    EXPECT_FALSE(programStarted(got));
    EXPECT_TRUE(ContinueDebugEvent(p.dwProcessId, p.dwThreadId, DBG_CONTINUE));

    // Its exit, once continued, closes the handles the events gave.
    DEBUG_EVENT exit = said;
    exit.dwDebugEventCode = EXIT_PROCESS_DEBUG_EVENT;
    ASSERT_TRUE(postDebugEvent(exit));
    ASSERT_TRUE(WaitForDebugEvent(&got, 0));
    EXPECT_TRUE(ContinueDebugEvent(p.dwProcessId, p.dwThreadId, DBG_CONTINUE));
    EXPECT_FALSE(CloseHandle(created.u.CreateProcessInfo.hProcess));
    EXPECT_FALSE(CloseHandle(events[breakpoint + 1].u.CreateThread.hThread));

    // Started without a debugger, a program starts unseen; a child starts as
    // the program did when the program's debugger debugs children too.
    PROCESS_INFORMATION plain = start("C:\\x\\a.TMP", 0);
    EXPECT_FALSE(WaitForDebugEvent(&got, 0));
    EXPECT_TRUE(startChildProcess(plain.dwProcessId));
    EXPECT_FALSE(WaitForDebugEvent(&got, 0));
    PROCESS_INFORMATION parent = started("C:\\x\\a.TMP");
    ASSERT_TRUE(startChildProcess(parent.dwProcessId));
    DWORD child = childOf(parent.dwProcessId);
    std::vector<DEBUG_EVENT> childStart = takeStart(child);
    ASSERT_EQ(childStart.size(), events.size());
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(childStart[i].dwDebugEventCode, codes[i]);
    EXPECT_EQ(childStart.front().dwThreadId, record(child).threadId);
}

TEST_F(SimDebugging, TheDebuggerTakesEachProcessesEventsOneAtATime) {
    PROCESS_INFORMATION p = started("C:\\x\\a.TMP");
    DEBUG_EVENT got{};
    SetLastError(0);
    EXPECT_FALSE(WaitForDebugEvent(&got, 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SEM_TIMEOUT));

    DEBUG_EVENT first = exception(p, 0xC0000094, 0x401A2F);
    DEBUG_EVENT second{};
    second.dwDebugEventCode = LOAD_DLL_DEBUG_EVENT;
    second.dwProcessId = p.dwProcessId;
    second.dwThreadId = p.dwThreadId;
    ASSERT_TRUE(postDebugEvent(first));
    ASSERT_TRUE(postDebugEvent(second));
    ASSERT_TRUE(WaitForDebugEvent(&got, 1000));
    EXPECT_EQ(std::memcmp(&got, &first, sizeof got), 0);
    EXPECT_FALSE(WaitForDebugEvent(&got, 0));  // the process waits to be continued
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SEM_TIMEOUT));

    // Only the event taken, with a known status, continues.
    EXPECT_FALSE(ContinueDebugEvent(p.dwProcessId, p.dwThreadId + 4, DBG_CONTINUE));
    EXPECT_FALSE(ContinueDebugEvent(p.dwProcessId, p.dwThreadId, 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(ContinueDebugEvent(p.dwProcessId, p.dwThreadId, DBG_EXCEPTION_NOT_HANDLED));
    EXPECT_FALSE(ContinueDebugEvent(p.dwProcessId, p.dwThreadId, DBG_CONTINUE));
    ASSERT_TRUE(WaitForDebugEvent(&got, 1000));
    EXPECT_EQ(got.dwDebugEventCode, DWORD(LOAD_DLL_DEBUG_EVENT));
    EXPECT_TRUE(ContinueDebugEvent(p.dwProcessId, p.dwThreadId, DBG_CONTINUE));

    // A process the program starts is debugged too with DEBUG_PROCESS, not with DEBUG_ONLY_THIS_PROCESS.
    ASSERT_TRUE(startChildProcess(p.dwProcessId));
    DWORD child = childOf(p.dwProcessId);
    ASSERT_NE(child, 0u);
    ASSERT_FALSE(takeStart(child).empty());
    PROCESS_INFORMATION childInfo{nullptr, nullptr, child, record(child).threadId};
    ASSERT_TRUE(postDebugEvent(exception(childInfo, 0xC0000005, 0x10)));
    ASSERT_TRUE(WaitForDebugEvent(&got, 1000));
    EXPECT_EQ(got.dwProcessId, child);
    PROCESS_INFORMATION only = started("C:\\x\\a.TMP", DEBUG_ONLY_THIS_PROCESS);
    ASSERT_TRUE(startChildProcess(only.dwProcessId));
    EXPECT_EQ(record(childOf(only.dwProcessId)).debugger, 0u);
    EXPECT_FALSE(startChildProcess(0x7FFC));

    // The events go to the debugging thread only; a thread that debugs nothing cannot wait.
    struct Other {
        BOOL result = TRUE;
        DWORD error = 0;
        static DWORD WINAPI run(LPVOID self) {
            auto* o = static_cast<Other*>(self);
            DEBUG_EVENT e;
            o->result = WaitForDebugEvent(&e, 0);
            o->error = GetLastError();
            return 0;
        }
    } other;
    ASSERT_TRUE(postDebugEvent(exception(p, 0x80000003, 0x20)));
    CloseHandle(CreateThread(nullptr, 0, Other::run, &other, 0, nullptr));
    ASSERT_TRUE(waitForThreads(2000));
    EXPECT_FALSE(other.result);
    EXPECT_EQ(other.error, DWORD(ERROR_INVALID_HANDLE));
    EXPECT_TRUE(WaitForDebugEvent(&got, 1000));
    EXPECT_EQ(got.u.Exception.ExceptionRecord.ExceptionCode, 0x80000003u);
}

TEST_F(SimDebugging, DetachingAndTheProgramsExitEndItsEvents) {
    PROCESS_INFORMATION p = started("C:\\x\\a.TMP");
    SetLastError(0);
    EXPECT_FALSE(DebugActiveProcessStop(p.dwProcessId + 4));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(DebugActiveProcessStop(0));
    ASSERT_TRUE(postDebugEvent(exception(p, 0xC0000005, 0x10)));
    EXPECT_TRUE(DebugActiveProcessStop(p.dwProcessId));
    DEBUG_EVENT got;
    EXPECT_FALSE(WaitForDebugEvent(&got, 0));  // its queued event went with it
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SEM_TIMEOUT));
    EXPECT_FALSE(postDebugEvent(exception(p, 0xC0000005, 0x10)));
    EXPECT_FALSE(DebugActiveProcessStop(p.dwProcessId));
    EXPECT_FALSE(record(p.dwProcessId).exited);  // it runs on, undebugged

    // Detached before its start is taken, a program's start goes with it.
    PROCESS_INFORMATION unseen = start("C:\\x\\a.TMP");
    EXPECT_TRUE(DebugActiveProcessStop(unseen.dwProcessId));
    EXPECT_FALSE(WaitForDebugEvent(&got, 0));

    PROCESS_INFORMATION q = started("C:\\x\\a.TMP");
    DEBUG_EVENT exit{};
    exit.dwDebugEventCode = EXIT_PROCESS_DEBUG_EVENT;
    exit.dwProcessId = q.dwProcessId;
    exit.dwThreadId = q.dwThreadId;
    ASSERT_TRUE(postDebugEvent(exit));
    ASSERT_TRUE(WaitForDebugEvent(&got, 1000));
    EXPECT_FALSE(record(q.dwProcessId).exited);  // not before the exit is continued
    EXPECT_TRUE(ContinueDebugEvent(q.dwProcessId, q.dwThreadId, DBG_CONTINUE));
    EXPECT_TRUE(record(q.dwProcessId).exited);
    EXPECT_FALSE(postDebugEvent(exit));
    EXPECT_TRUE(DebugActiveProcessStop(q.dwProcessId));  // its debugger still holds it, as Wine has it
    EXPECT_FALSE(DebugActiveProcessStop(q.dwProcessId));
}

TEST_F(SimDebugging, AnotherMappedFolderHoldsFilesAndTheInnermostMappingWins) {
    std::filesystem::create_directories(folder + "/inner");
    mapFolder("C:\\EIDE\\lib\\deep", folder + "/inner");
    EXPECT_EQ(hostPathOf("C:\\X\\a.tmp"), folder + "/x/a.TMP");
    EXPECT_EQ(hostPathOf("C:\\EIDE\\lib\\deep\\f"), folder + "/inner/f");
    EXPECT_EQ(hostPathOf("C:\\EIDE\\lib\\f"), folder + "/lib/f");
    mapRunDirectory("C:\\EIDE", folder, "e.exe");  // a new run directory forgets the others
    EXPECT_EQ(hostPathOf("C:\\x\\a.TMP"), "");
}

using SimDebuggingDeathTest = SimDebugging;

TEST_F(SimDebuggingDeathTest, WhatTheSimCannotDoEndsTheProcess) {
    struct Call {
        const char* what;
        std::function<void()> call;
    };
    const Call calls[] = {
        {"CreateProcessA of a program searched for along the path", [] { start("notepad.exe x.txt"); }},
        {"CreateProcessA with these creation flags", [] { start("C:\\x\\a.TMP", 0x00000200); }},
        {"waiting for a program started with CreateProcessA",
         [] { WaitForSingleObject(start("C:\\x\\a.TMP").hProcess, 0); }},
    };
    for (const Call& c : calls) {
        SCOPED_TRACE(c.what);
        EXPECT_DEATH(c.call(), std::string("sim: ") + c.what + " is not simulated");
    }
}
