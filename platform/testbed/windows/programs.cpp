// The programs of the Windows test bed: Notepad, the debugged program and
// the BlackMoon plug-in are programs of our own (standins\ beside
// tarvolin-sim.exe). The debugged program raises its events on commands sent
// through its pipe, which it opens before it says it is ready; the IDE's
// debug loop takes its start, the system's events and its own.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "library_command.h"
#include "testbed_control.h"

namespace trvsim {

namespace {

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "windows test bed: %s\n", what.c_str());
    std::abort();
}

std::string standIn(const char* name) {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string self(path, length);
    return self.substr(0, self.rfind('\\') + 1) + "standins\\" + name;
}

struct Program {
    ProgramRecord record{};
    HANDLE pipe = INVALID_HANDLE_VALUE;
    HANDLE process = nullptr;  // to see it end
};

std::map<HWND, HANDLE>& secondIdes() {
    static std::map<HWND, HANDLE> open;
    return open;
}

std::map<HWND, HANDLE>& notepads() {
    static std::map<HWND, HANDLE> open;
    return open;
}

std::vector<Program>& debugged() {
    static std::vector<Program> list;
    return list;
}

Program* programOf(DWORD processId) {
    for (Program& p : debugged())
        if (p.record.processId == processId) return &p;
    return nullptr;
}

// The debug loop's own function, apart from the one the plug-in replaces in
// kernel32: kernelbase's, which kernel32's entry passes its calls on to.
BOOL waitUnobserved(DEBUG_EVENT& event, DWORD milliseconds) {
    using Wait = BOOL(WINAPI*)(LPDEBUG_EVENT, DWORD);
    static Wait wait = [] {
        FARPROC own = GetProcAddress(GetModuleHandleA("kernelbase.dll"), "WaitForDebugEvent");
        if (!own || own == GetProcAddress(GetModuleHandleA("kernel32.dll"), "WaitForDebugEvent"))
            fail("no WaitForDebugEvent apart from kernel32's");
        return reinterpret_cast<Wait>(reinterpret_cast<void*>(own));
    }();
    return wait(&event, milliseconds);
}

// Whether the event is the program's debug string beginning with `text`.
bool says(const DEBUG_EVENT& event, const char* said) {
    if (event.dwDebugEventCode != OUTPUT_DEBUG_STRING_EVENT) return false;
    HANDLE process = OpenProcess(PROCESS_VM_READ, FALSE, event.dwProcessId);
    char text[64] = "";
    SIZE_T read = 0;
    const OUTPUT_DEBUG_STRING_INFO& info = event.u.DebugString;
    if (process) {
        ReadProcessMemory(process, info.lpDebugStringData, text, std::min<SIZE_T>(info.nDebugStringLength, sizeof text - 1),
                          &read);
        CloseHandle(process);
    }
    return std::string(text, read).rfind(said, 0) == 0;
}

// Parents whose children are starting, oldest first: a child that says it is
// ready is the oldest one's.
std::vector<DWORD>& startingChildrenOf() {
    static std::vector<DWORD> parents;
    return parents;
}

// A program that said it is ready: its first thread said so; its pipe is open.
Program reachProgram(DWORD processId, DWORD threadId, DWORD parentProcessId) {
    Program started;
    started.record.processId = processId;
    started.record.threadId = threadId;
    started.record.parentProcessId = parentProcessId;
    std::string name = "\\\\.\\pipe\\trv-program-" + std::to_string(processId);
    started.pipe = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (started.pipe == INVALID_HANDLE_VALUE) fail("cannot reach the debugged program's pipe");
    started.record.debugger = GetCurrentThreadId();
    started.process = OpenProcess(SYNCHRONIZE, FALSE, processId);
    return started;
}

bool send(Program& program, const std::string& command) {
    std::string line = command + "\n";
    DWORD written = 0;
    return WriteFile(program.pipe, line.data(), DWORD(line.size()), &written, nullptr) && written == line.size();
}

// Has the program do something whose events the IDE is not to see, and takes
// them apart from its debug loop until the program says it is done.
bool sendQuietly(Program& program, const std::string& command) {
    if (!send(program, command)) return false;
    DEBUG_EVENT event;
    for (;;) {
        if (!waitUnobserved(event, 10000)) fail("the debugged program did not finish " + command);
        bool done = event.dwProcessId == program.record.processId && says(event, "trv-program done");
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, DBG_CONTINUE);
        if (done) return true;
    }
}

bool copyStandIn(const char* name, const std::string& pathGbk) {
    return CopyFileA(standIn(name).c_str(), pathGbk.c_str(), FALSE) != FALSE;
}

// Starts the stand-in program `name` with the arguments; its process handle
// and id. `what` names it when it cannot start.
PROCESS_INFORMATION startStandIn(const char* name, const std::string& arguments, const std::string& what) {
    std::string commandLine = "\"" + standIn(name) + "\"" + (arguments.empty() ? "" : " " + arguments);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        fail("cannot start " + what);
    CloseHandle(process.hThread);
    return process;
}

// Closes a stand-in program's window and waits until its process has ended.
void closeStandIn(HWND window, HANDLE process) {
    PostMessageA(window, WM_CLOSE, 0, 0);
    WaitForSingleObject(process, 10000);
    CloseHandle(process);
}

}  // namespace

HWND openNotepad(const std::string& titleGbk) {
    PROCESS_INFORMATION process = startStandIn("trv-notepad.exe", titleGbk, "Notepad");
    for (DWORD waited = 0; waited < 10000; waited += 10) {  // its window, once it has its edit
        HWND window = FindWindowA("Notepad", titleGbk.c_str());
        if (window && GetWindow(window, GW_CHILD)) {
            notepads()[window] = process.hProcess;
            return window;
        }
        Sleep(10);
    }
    fail("Notepad shows no window");
}

void closeNotepad(HWND notepad) {
    auto it = notepads().find(notepad);
    if (it == notepads().end()) return;
    closeStandIn(notepad, it->second);
    notepads().erase(it);
}

std::vector<ProgramRecord> programs() {
    std::vector<ProgramRecord> records;
    for (const Program& p : debugged()) records.push_back(p.record);
    return records;
}

bool writeProgramFile(const std::string& pathGbk) {
    std::string folder = pathGbk.substr(0, pathGbk.rfind('\\') + 1);
    return copyStandIn("trv-program.exe", pathGbk) && copyStandIn("trv-library.dll", folder + "trv-library.dll");
}

bool programStarted(const DEBUG_EVENT& event) {
    if (!says(event, "trv-program ready") || programOf(event.dwProcessId)) return false;
    DWORD parent = 0;
    if (!startingChildrenOf().empty()) {
        parent = startingChildrenOf().front();
        startingChildrenOf().erase(startingChildrenOf().begin());
    }
    debugged().push_back(reachProgram(event.dwProcessId, event.dwThreadId, parent));
    return true;
}

bool postDebugEvent(const DEBUG_EVENT& event) {
    Program* program = programOf(event.dwProcessId);
    if (!program || program->record.exited) return false;
    if (event.dwDebugEventCode == EXCEPTION_DEBUG_EVENT) {
        const EXCEPTION_RECORD& raised = event.u.Exception.ExceptionRecord;
        char command[64];
        std::snprintf(command, sizeof command, "exception %lx %lx", static_cast<unsigned long>(raised.ExceptionCode),
                      static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(raised.ExceptionAddress)));
        return send(*program, command);
    }
    if (event.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT || event.dwDebugEventCode == RIP_EVENT) {
        std::fprintf(stderr, "windows test bed: the debugged program cannot raise debug event %lu\n",
                     static_cast<unsigned long>(event.dwDebugEventCode));
        return false;
    }
    if (event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT) {
        // Wine reports the exit of each thread still running before the
        // process's own: those threads end first.
        if (!sendQuietly(*program, "end-threads")) return false;
        program->record.exited = true;
    }
    return send(*program, "event " + std::to_string(event.dwDebugEventCode));
}

bool startChildProcess(DWORD parentProcessId) {
    Program* parent = programOf(parentProcessId);
    if (!parent || parent->record.exited || !send(*parent, "child")) return false;
    startingChildrenOf().push_back(parentProcessId);
    return true;
}

// Ends the debugged programs: each ends when its pipe closes; the events of
// those still debugged are taken apart from the IDE's loop until all ended.
void endPrograms() {
    for (Program& p : debugged()) CloseHandle(p.pipe);
    for (Program& p : debugged()) {
        for (DWORD waited = 0; WaitForSingleObject(p.process, 0) == WAIT_TIMEOUT; waited += 20) {
            if (waited > 10000) fail("a debugged program does not end");
            DEBUG_EVENT event;
            if (waitUnobserved(event, 20)) ContinueDebugEvent(event.dwProcessId, event.dwThreadId, DBG_CONTINUE);
        }
        CloseHandle(p.process);
    }
    DEBUG_EVENT event;  // what the last ones left
    while (waitUnobserved(event, 0)) ContinueDebugEvent(event.dwProcessId, event.dwThreadId, DBG_CONTINUE);
    debugged().clear();
    startingChildrenOf().clear();
}

// The program calls the command on its own thread; the IDE takes the
// program's debug events apart from its debug loop (the loads and frees of
// the library's modules), and serves its messages meanwhile, until the
// program says it is done.
bool callLibraryCommand(DWORD processId, const std::string& modulePathGbk, const std::string& commandGbk,
                        const std::vector<INT>& arguments) {
    Program* program = programOf(processId);
    if (!program || program->record.exited) return false;
    std::string command = "call\t" + modulePathGbk + "\t" + commandGbk + "\t";
    for (INT argument : arguments) command += std::to_string(argument) + " ";
    if (!send(*program, command)) return false;
    for (DWORD waited = 0;; waited += 10) {
        if (waited > 20000) fail("the debugged program did not finish its command");
        pumpMessages(5);
        DEBUG_EVENT event;
        if (!waitUnobserved(event, 5)) continue;
        bool done = event.dwProcessId == processId && says(event, "trv-program done");
        bool called = done && says(event, "trv-program done: called");
        bool exception = event.dwDebugEventCode == EXCEPTION_DEBUG_EVENT &&
                         event.u.Exception.ExceptionRecord.ExceptionCode != 0x80000003;
        if (event.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT && event.u.LoadDll.hFile) CloseHandle(event.u.LoadDll.hFile);
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, DWORD(exception ? DBG_EXCEPTION_NOT_HANDLED : DBG_CONTINUE));
        if (done) return called;
    }
}

HWND openSecondIde() {
    PROCESS_INFORMATION process = startStandIn("trv-second-ide.exe", "", "the second IDE");
    for (DWORD waited = 0; waited < 10000; waited += 10) {  // its frame, once it holds its main window
        for (HWND frame = FindWindowExA(nullptr, nullptr, "Tarvolin", nullptr); frame;
             frame = FindWindowExA(nullptr, frame, "Tarvolin", nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(frame, &owner);
            if (owner == process.dwProcessId && FindWindowExA(frame, nullptr, "ENewFrame", nullptr)) {
                secondIdes()[frame] = process.hProcess;
                return frame;
            }
        }
        Sleep(10);
    }
    fail("the second IDE shows no window");
}

void closeSecondIdes() {
    for (auto& [frame, process] : secondIdes()) closeStandIn(frame, process);
    secondIdes().clear();
}

bool installBlackMoon(const std::string& pathGbk) { return copyStandIn("BlackMoon.fne", pathGbk); }

std::vector<std::pair<std::string, INT_PTR>> blackMoonCompiles() {
    struct CompileRecord {
        char path[260];
        INT_PTR second;
    };
    struct Compiles {
        LONG count;
        CompileRecord records[64];
    };
    std::vector<std::pair<std::string, INT_PTR>> calls;
    HMODULE module = GetModuleHandleA("BlackMoon.fne");
    auto* compiles = module ? reinterpret_cast<const Compiles*>(GetProcAddress(module, "compiles")) : nullptr;
    if (!compiles) return calls;
    for (LONG i = 0; i < compiles->count && i < 64; ++i)
        calls.emplace_back(compiles->records[i].path, compiles->records[i].second);
    return calls;
}

}  // namespace trvsim
