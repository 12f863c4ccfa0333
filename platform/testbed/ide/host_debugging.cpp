// The host's debugging runs: it compiles the program to a temporary file,
// starts it under its debugger with CreateProcessA, takes each debug event
// with WaitForDebugEvent and continues it, and detaches with
// DebugActiveProcessStop. The events are those of the program's start and
// the ones the program is made to raise.
#include <shlwapi.h>

#include "testbed_control.h"
#include "sim_ide.h"

namespace trvsim {

namespace {

// How long the host waits for an event the program was made to raise or for
// the next event of a start: the wait ends as the event comes, and a wait
// that times out on a busy machine would leave the event to the next one.
constexpr DWORD hostWaitMilliseconds = 10000;
constexpr DWORD idleWaitMilliseconds = 20;  // when no event is to come

// The host's compiler writes the program, making the folders on its way.
void writeProgram(const std::string& path) {
    makeFoldersOf(path);
    writeProgramFile(path);
}

bool continuedAsHandled(const DEBUG_EVENT& event) {
    if (event.dwDebugEventCode != EXCEPTION_DEBUG_EVENT) return true;
    DWORD code = event.u.Exception.ExceptionRecord.ExceptionCode;
    return code == 0x80000003 || code == 0x80000004;  // the debugger's own breakpoints and steps
}

// The debugger owns the file handle that a process's creation or a library's
// load hands it.
void closeHandedFile(const DEBUG_EVENT& event) {
    HANDLE file = nullptr;
    if (event.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT) file = event.u.CreateProcessInfo.hFile;
    if (event.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT) file = event.u.LoadDll.hFile;
    if (file) CloseHandle(file);
}

DEBUG_EVENT exceptionEvent(DWORD processId, DWORD threadId, DWORD code, DWORD address) {
    DEBUG_EVENT event{};
    event.dwDebugEventCode = EXCEPTION_DEBUG_EVENT;
    event.dwProcessId = processId;
    event.dwThreadId = threadId;
    event.u.Exception.ExceptionRecord.ExceptionCode = code;
    event.u.Exception.ExceptionRecord.ExceptionAddress = reinterpret_cast<PVOID>(UINT_PTR(address));
    event.u.Exception.dwFirstChance = 1;
    return event;
}

}  // namespace

BOOL SimIde::startDebugging(const std::string& commandLineGbk) {
    if (debugRun_.started) {
        CloseHandle(debugRun_.process.hProcess);
        CloseHandle(debugRun_.process.hThread);
    }
    PROCESS_INFORMATION process = debugRun_.process;  // the host's variable keeps what it held
    debugRun_ = DebugRun{};
    debugRun_.commandLine = commandLineGbk;
    debugRun_.name = PathFindFileNameA(commandLineGbk.c_str());
    writeProgram(commandLineGbk);
    std::string commandLine = commandLineGbk;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    debugRun_.started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, DEBUG_PROCESS, nullptr,
                                       nullptr, &startup, &process);
    debugRun_.startError = debugRun_.started ? 0 : GetLastError();
    debugRun_.process = process;
    if (debugRun_.started) takeProgramStart(process.dwProcessId);
    return debugRun_.started;
}

// One turn of the host's debug loop: waits for an event, and continues the
// one it got. The wait's result.
BOOL SimIde::takeNextDebugEvent(DWORD milliseconds) {
    DebugRun& run = debugRun_;
    run.waited = true;
    run.event = DEBUG_EVENT{};
    run.waitResult = WaitForDebugEvent(&run.event, milliseconds);
    run.waitError = run.waitResult ? 0 : GetLastError();
    if (!run.waitResult) return FALSE;
    closeHandedFile(run.event);
    ContinueDebugEvent(run.event.dwProcessId, run.event.dwThreadId,
                       DWORD(continuedAsHandled(run.event) ? DBG_CONTINUE : DBG_EXCEPTION_NOT_HANDLED));
    if (run.event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT && run.event.dwProcessId == run.process.dwProcessId)
        run.ended = true;
    return TRUE;
}

// Takes the events of a starting process (`processId`, or 0: a process the
// program started) until it says it is ready; its id, 0 when it did not get
// that far.
DWORD SimIde::takeProgramStart(DWORD processId) {
    const DWORD program = debugRun_.process.dwProcessId;
    while (takeNextDebugEvent(hostWaitMilliseconds) && !debugRun_.ended) {
        const DEBUG_EVENT& taken = debugRun_.event;
        bool wanted = processId ? taken.dwProcessId == processId : taken.dwProcessId != program;
        if (wanted && programStarted(taken)) return taken.dwProcessId;
    }
    return 0;
}

bool SimIde::takeDebugEvent(const DEBUG_EVENT& raised) {
    if (!postDebugEvent(raised)) return false;
    takeNextDebugEvent(hostWaitMilliseconds);
    return true;
}

bool SimIde::debugException(DWORD code, DWORD address) {
    const PROCESS_INFORMATION& p = debugRun_.process;
    return debugRun_.started && takeDebugEvent(exceptionEvent(p.dwProcessId, p.dwThreadId, code, address));
}

bool SimIde::debugEvent(DWORD code) {
    if (!debugRun_.started || code < CREATE_THREAD_DEBUG_EVENT || code > OUTPUT_DEBUG_STRING_EVENT) return false;
    DEBUG_EVENT event{};
    event.dwDebugEventCode = code;
    event.dwProcessId = debugRun_.process.dwProcessId;
    event.dwThreadId = debugRun_.process.dwThreadId;
    return takeDebugEvent(event);
}

bool SimIde::debugOtherProcessException() {
    if (!debugRun_.started) return false;
    DWORD& child = debugRun_.childProcessId;
    if (!child) {
        if (!startChildProcess(debugRun_.process.dwProcessId)) return false;
        child = takeProgramStart(0);
    }
    for (const ProgramRecord& program : programs())
        if (child && program.processId == child)
            return takeDebugEvent(exceptionEvent(program.processId, program.threadId, 0xC0000005, 0x401000));
    return false;
}

void SimIde::debugWaitTimesOut() { takeNextDebugEvent(idleWaitMilliseconds); }

BOOL SimIde::stopDebugging(DWORD processId) {
    DebugRun& run = debugRun_;
    run.stopped = true;
    run.stoppedProcessId = processId ? processId : run.process.dwProcessId;
    run.stopResult = DebugActiveProcessStop(run.stoppedProcessId);
    run.stopError = run.stopResult ? 0 : GetLastError();
    return run.stopResult;
}

}  // namespace trvsim
