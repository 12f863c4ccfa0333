// trv-program.exe: the program the IDE compiles and debugs in the Windows
// test bed. It raises the debug events a scenario asks for, one per command
// read from its pipe "\\.\pipe\trv-program-PID" (one line each):
//   exception CODE ADDRESS   an exception of that code at that address
//   event 2|4|5|6|7|8        a thread starts or ends, the program exits, a
//                            library is loaded or freed, a debug string
//   child                    starts a child process that serves its own pipe
//   end-threads              ends its waiting threads, then says "trv-program
//                            done": the test bed takes those events itself
//   call\tMODULE\tCOMMAND\tARGUMENTS
//                            calls a command of the support library MODULE
//                            with the arguments (numbers apart by spaces) on
//                            its own code (library_command.h), then says
//                            "trv-program done: called" (or "...: not called")
// It says it is ready with the debug string "trv-program ready", and ends
// when its pipe closes.
#include <windows.h>

#include <cstdio>
#include <sstream>
#include <cstdlib>
#include <string>
#include <vector>

#include "library_command.h"

extern "C" NTSTATUS NTAPI NtRaiseException(PEXCEPTION_RECORD record, PCONTEXT context, BOOLEAN firstChance);

namespace {

volatile LONG raising = 0;

// The exception is ours to continue after the debugger has seen it.
LONG CALLBACK continueRaised(PEXCEPTION_POINTERS) {
    return raising ? EXCEPTION_CONTINUE_EXECUTION : EXCEPTION_CONTINUE_SEARCH;
}

// The context of the caller as this function returns to it: on x86
// RtlCaptureContext takes its caller's frame.
__attribute__((noinline, optimize("no-omit-frame-pointer"))) void captureReturnContext(CONTEXT* context) {
    RtlCaptureContext(context);
}

// Raises an exception whose record names the address the scenario gave; once
// continued, the program goes on where the context was captured.
__attribute__((noinline)) void raiseAt(DWORD code, DWORD address) {
    EXCEPTION_RECORD record{};
    record.ExceptionCode = code;
    record.ExceptionAddress = reinterpret_cast<PVOID>(UINT_PTR(address));
    CONTEXT context{};
    raising = 0;
    captureReturnContext(&context);
    if (raising) {
        raising = 0;
        return;
    }
    raising = 1;
    NtRaiseException(&record, &context, TRUE);
}

HANDLE wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
HANDLE running = CreateEventA(nullptr, FALSE, FALSE, nullptr);
std::vector<HANDLE> parked;           // threads waiting to end
std::vector<HMODULE> libraries;       // copies of trv-library.dll loaded
int librariesMade = 0;

DWORD WINAPI parkedThread(LPVOID) {
    SetEvent(running);
    WaitForSingleObject(wake, INFINITE);
    return 0;
}

// A new thread reports its creation to the debugger as it starts to run, so
// the program goes on once it runs: its debugger then sees the thread's
// creation before what the program does next.
void startParkedThread() {
    parked.push_back(CreateThread(nullptr, 0, parkedThread, nullptr, 0, nullptr));
    WaitForSingleObject(running, INFINITE);
}

void endParkedThread() {
    SetEvent(wake);
    WaitForSingleObject(parked.front(), INFINITE);
    CloseHandle(parked.front());
    parked.erase(parked.begin());
}

std::string ownFolder() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string self(path, length);
    return self.substr(0, self.rfind('\\') + 1);
}

// A fresh copy of the library, so that loading it maps a new module.
void loadLibraryCopy() {
    std::string source = ownFolder() + "trv-library.dll";
    std::string copy = ownFolder() + "trv-library-" + std::to_string(++librariesMade) + ".dll";
    CopyFileA(source.c_str(), copy.c_str(), FALSE);
    if (HMODULE library = LoadLibraryA(copy.c_str())) libraries.push_back(library);
}

void startChild() {
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::string commandLine = std::string("\"") + self + "\" child";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child)) {
        CloseHandle(child.hProcess);
        CloseHandle(child.hThread);
    }
}

void play(const std::string& line) {
    unsigned long code = 0, address = 0;
    if (std::sscanf(line.c_str(), "exception %lx %lx", &code, &address) == 2) {
        raiseAt(DWORD(code), DWORD(address));
    } else if (std::sscanf(line.c_str(), "event %lu", &code) == 1) {
        switch (code) {
            case CREATE_THREAD_DEBUG_EVENT: startParkedThread(); break;
            case EXIT_THREAD_DEBUG_EVENT:
                if (!parked.empty()) endParkedThread();
                break;
            case EXIT_PROCESS_DEBUG_EVENT: ExitProcess(0);
            case LOAD_DLL_DEBUG_EVENT: loadLibraryCopy(); break;
            case UNLOAD_DLL_DEBUG_EVENT:
                if (!libraries.empty()) {
                    FreeLibrary(libraries.back());
                    libraries.pop_back();
                }
                break;
            case OUTPUT_DEBUG_STRING_EVENT: OutputDebugStringA("trv-program"); break;
        }
    } else if (line == "child") {
        startChild();
    } else if (line.rfind("call\t", 0) == 0) {
        size_t module = 5, command = line.find('\t', module), numbers = line.find('\t', command + 1);
        if (numbers == std::string::npos) return;
        std::istringstream read(line.substr(numbers + 1));
        std::vector<INT> arguments;
        for (long long value; read >> value;) arguments.push_back(INT(value));
        bool called = trvsim::callLibraryCommandHere(line.substr(module, command - module),
                                                     line.substr(command + 1, numbers - command - 1), arguments);
        OutputDebugStringA(called ? "trv-program done: called" : "trv-program done: not called");
    } else if (line == "end-threads") {
        while (!parked.empty()) endParkedThread();
        OutputDebugStringA("trv-program done");
    }
}

}  // namespace

int main() {
    AddVectoredExceptionHandler(1, continueRaised);
    // What the events of the scenario end: a thread and a library from the start.
    startParkedThread();
    loadLibraryCopy();
    trvsim::placeProgramCode();

    std::string name = "\\\\.\\pipe\\trv-program-" + std::to_string(GetCurrentProcessId());
    HANDLE pipe = CreateNamedPipeA(name.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0, 4096, 0,
                                   nullptr);
    if (pipe == INVALID_HANDLE_VALUE) return 1;
    OutputDebugStringA("trv-program ready");
    if (!ConnectNamedPipe(pipe, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) return 1;
    std::string pending;
    char buffer[512];
    DWORD read;
    while (ReadFile(pipe, buffer, sizeof buffer, &read, nullptr) && read > 0) {
        pending.append(buffer, read);
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
            play(pending.substr(0, end));
    }
    return 0;
}
