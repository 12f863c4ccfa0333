// Debugging the host's programs. CreateProcessA "starts" a program file of
// the mapped folders: nothing runs, the sim keeps a record with fresh ids and
// handles. Each debugging thread has a queue of the debug events posted for
// the processes it debugs; WaitForDebugEvent takes them, one at a time per
// process until ContinueDebugEvent, and DebugActiveProcessStop detaches.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sim_state.h"

namespace trvsim {

void waitChanged(std::unique_lock<std::mutex>& held, Clock::time_point deadline);

namespace {

struct Program {
    ProgramRecord record;
    bool debugChildren = false;
    // An event of the process was taken and is not continued yet: the
    // process is stopped, its further events wait.
    bool awaitingContinue = false;
    DWORD awaitedThread = 0;
    DWORD awaitedCode = 0;
};

struct Debugging {
    std::map<DWORD, Program> programs;                // by process id
    std::map<DWORD, std::deque<DEBUG_EVENT>> queues;  // by debugging thread
    DWORD nextProcessId = 0x3A98;
};

Debugging& debugging() {
    static auto* instance = new Debugging;
    return *instance;
}

Program* runningProgram(DWORD processId) {
    auto it = debugging().programs.find(processId);
    return it == debugging().programs.end() || it->second.record.exited ? nullptr : &it->second;
}

// The process's queued events go, and none is awaited.
void forgetEvents(Program& program) {
    auto queue = debugging().queues.find(program.record.debugger);
    if (queue != debugging().queues.end())
        std::erase_if(queue->second,
                      [&](const DEBUG_EVENT& e) { return e.dwProcessId == program.record.processId; });
    program.awaitingContinue = false;
}

// The process is no longer debugged.
void detach(Program& program) {
    forgetEvents(program);
    program.record.debugger = 0;
}

DWORD newThreadId() {
    DWORD id = state().nextThreadId;
    state().nextThreadId += 4;
    return id;
}

DWORD newProcessId() {
    DWORD id = debugging().nextProcessId;
    debugging().nextProcessId += 4;
    return id;
}

// What a path names, as CreateProcessA sees it: ERROR_SUCCESS for a program
// file (it begins with "MZ", as every Windows executable does), else the error.
DWORD programFileError(const std::string& windowsPath) {
    std::string host = hostPathOf(windowsPath);
    struct stat info;
    if (host.empty() || stat(host.c_str(), &info) != 0) return ERROR_FILE_NOT_FOUND;
    if (S_ISDIR(info.st_mode)) return ERROR_ACCESS_DENIED;
    char magic[2] = {};
    int descriptor = open(host.c_str(), O_RDONLY | O_CLOEXEC);
    bool program = descriptor >= 0 && read(descriptor, magic, 2) == 2 && magic[0] == 'M' && magic[1] == 'Z';
    if (descriptor >= 0) close(descriptor);
    return program ? ERROR_SUCCESS : ERROR_BAD_EXE_FORMAT;
}

// The paths a call may name its program by: the application name, or the
// command line's first token, quoted or else each run up to a space (the
// shortest that names a file wins).
std::vector<std::string> programCandidates(LPCSTR applicationName, LPCSTR commandLine) {
    if (applicationName) return {applicationName};
    std::string line = commandLine;
    if (!line.empty() && line[0] == '"') {
        size_t end = line.find('"', 1);
        return {line.substr(1, end == std::string::npos ? std::string::npos : end - 1)};
    }
    std::vector<std::string> candidates;
    for (size_t space = line.find(' '); space != std::string::npos; space = line.find(' ', space + 1))
        candidates.push_back(line.substr(0, space));
    candidates.push_back(line);
    return candidates;
}

BOOL failWith(DWORD error) {
    setLastError(error);
    return FALSE;
}

}  // namespace

SIMAPI std::vector<ProgramRecord> programs() {
    std::lock_guard<std::mutex> held(state().lock);
    std::vector<ProgramRecord> records;
    for (auto& [id, program] : debugging().programs) records.push_back(program.record);
    return records;
}

SIMAPI bool postDebugEvent(const DEBUG_EVENT& event) {
    std::lock_guard<std::mutex> held(state().lock);
    Program* program = runningProgram(event.dwProcessId);
    if (!program || !program->record.debugger) return false;
    debugging().queues[program->record.debugger].push_back(event);
    state().changed.notify_all();
    return true;
}

SIMAPI DWORD startChildProcess(DWORD parentProcessId) {
    std::lock_guard<std::mutex> held(state().lock);
    Program* parent = runningProgram(parentProcessId);
    if (!parent) return 0;
    Program child;
    child.record = {newProcessId(), newThreadId(), parentProcessId, "", "", parent->record.currentDirectory,
                    parent->debugChildren ? parent->record.debugger : 0, false};
    child.debugChildren = parent->debugChildren;
    DWORD id = child.record.processId;
    debugging().programs[id] = child;
    return id;
}

}  // namespace trvsim

using namespace trvsim;

SIM_HOOKABLE(FRAME, BOOL, CreateProcessA)(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES,
                                          LPSECURITY_ATTRIBUTES, BOOL, DWORD creationFlags, LPVOID,
                                          LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                                          LPPROCESS_INFORMATION processInformation) {
    constexpr DWORD debugFlags = DEBUG_PROCESS | DEBUG_ONLY_THIS_PROCESS;
    if (creationFlags & ~DWORD(debugFlags | CREATE_SUSPENDED | CREATE_NEW_CONSOLE))
        notSimulated("CreateProcessA with these creation flags");
    if (!applicationName && !commandLine) return failWith(ERROR_INVALID_PARAMETER);
    if (!startupInfo || !processInformation) return failWith(ERROR_NOACCESS);

    std::string image;
    DWORD error = ERROR_FILE_NOT_FOUND;
    for (const std::string& candidate : programCandidates(applicationName, commandLine)) {
        if (!applicationName && candidate.find('\\') == std::string::npos)
            notSimulated("CreateProcessA of a program searched for along the path");
        error = programFileError(candidate);
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_ACCESS_DENIED) continue;
        image = candidate;
        break;
    }
    if (image.empty() || error != ERROR_SUCCESS) return failWith(error);
    if (currentDirectory && GetFileAttributesA(currentDirectory) != FILE_ATTRIBUTE_DIRECTORY)
        return failWith(ERROR_DIRECTORY);
    char here[MAX_PATH];
    GetCurrentDirectoryA(sizeof here, here);

    std::lock_guard<std::mutex> held(state().lock);
    Program program;
    program.record = {newProcessId(),
                      newThreadId(),
                      0,
                      image,
                      commandLine ? commandLine : image,
                      currentDirectory ? currentDirectory : here,
                      (creationFlags & debugFlags) ? currentQueue().threadId : 0,
                      false};
    program.debugChildren = (creationFlags & DEBUG_PROCESS) && !(creationFlags & DEBUG_ONLY_THIS_PROCESS);
    if (program.record.debugger) debugging().queues[program.record.debugger];  // the thread now has a queue
    auto process = std::make_shared<ProgramObject>();
    process->processId = program.record.processId;
    auto thread = std::make_shared<ProgramObject>();
    thread->processId = program.record.processId;
    thread->thread = true;
    *processInformation = {addKernelObject(process), addKernelObject(thread), program.record.processId,
                           program.record.threadId};
    debugging().programs[program.record.processId] = program;
    return TRUE;
}

SIM_HOOKABLE(FRAME, BOOL, WaitForDebugEvent)(LPDEBUG_EVENT debugEvent, DWORD milliseconds) {
    std::unique_lock<std::mutex> held(state().lock);
    auto& queues = debugging().queues;
    auto own = queues.find(currentQueue().threadId);
    if (own == queues.end()) return failWith(ERROR_INVALID_HANDLE);  // the thread debugs nothing
    if (!debugEvent) return failWith(ERROR_NOACCESS);
    auto deadline = milliseconds == INFINITE ? Clock::time_point::max()
                                             : Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        std::deque<DEBUG_EVENT>& events = own->second;
        for (auto it = events.begin(); it != events.end(); ++it) {
            Program& program = debugging().programs.at(it->dwProcessId);
            if (program.awaitingContinue) continue;
            program.awaitingContinue = true;
            program.awaitedThread = it->dwThreadId;
            program.awaitedCode = it->dwDebugEventCode;
            *debugEvent = *it;
            events.erase(it);
            return TRUE;
        }
        if (Clock::now() >= deadline) return failWith(ERROR_SEM_TIMEOUT);
        waitChanged(held, deadline);
    }
}

SIMAPI BOOL WINAPI ContinueDebugEvent(DWORD processId, DWORD threadId, DWORD continueStatus) {
    if (continueStatus != DWORD(DBG_CONTINUE) && continueStatus != DWORD(DBG_EXCEPTION_NOT_HANDLED))
        return failWith(ERROR_INVALID_PARAMETER);
    std::lock_guard<std::mutex> held(state().lock);
    Program* program = runningProgram(processId);
    if (!program || program->record.debugger != currentQueue().threadId || !program->awaitingContinue ||
        program->awaitedThread != threadId)
        return failWith(ERROR_INVALID_PARAMETER);
    program->awaitingContinue = false;
    if (program->awaitedCode == EXIT_PROCESS_DEBUG_EVENT) {  // its debugger stays until it detaches
        forgetEvents(*program);
        program->record.exited = true;
    }
    state().changed.notify_all();
    return TRUE;
}

// A program that exited while debugged can still be detached from: its
// debugger holds the process (as the host holds its handle).
SIM_HOOKABLE(FRAME, BOOL, DebugActiveProcessStop)(DWORD processId) {
    std::lock_guard<std::mutex> held(state().lock);
    auto found = debugging().programs.find(processId);
    Program* program = found == debugging().programs.end() ? nullptr : &found->second;
    if (!program || program->record.debugger != currentQueue().threadId) return failWith(ERROR_INVALID_PARAMETER);
    detach(*program);
    return TRUE;
}
