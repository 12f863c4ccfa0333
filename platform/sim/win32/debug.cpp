// Debugging the host's programs. CreateProcessA "starts" a program file of
// the mapped folders: nothing runs, the sim keeps a record with fresh ids and
// handles. Each debugging thread has a queue of the debug events posted for
// the processes it debugs; WaitForDebugEvent takes them, one at a time per
// process until ContinueDebugEvent, and DebugActiveProcessStop detaches. A
// debugged process starts as under Windows: its debugger first gets the
// process's creation, the loads of the system DLLs and the loader's
// breakpoint, then what the program does at its start.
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
    // The handles of the process and its threads that its debug events gave
    // the debugger: the system closes them once the exit is continued.
    std::vector<HANDLE> eventHandles;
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

// Closes a handle the system gave a debugger (a file's too). Lock held.
void closeSystemHandle(HANDLE handle) {
    auto& objects = state().kernelObjects;
    auto it = objects.find(reinterpret_cast<UINT_PTR>(handle));
    if (it == objects.end()) return;
    if (it->second->kind == KernelKind::File) close(static_cast<FileObject*>(it->second.get())->descriptor);
    objects.erase(it);
}

// The process's queued events go, with the files they would have handed the
// debugger, and none is awaited.
void forgetEvents(Program& program) {
    auto queue = debugging().queues.find(program.record.debugger);
    if (queue != debugging().queues.end())
        std::erase_if(queue->second, [&](const DEBUG_EVENT& e) {
            if (e.dwProcessId != program.record.processId) return false;
            if (e.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT) closeSystemHandle(e.u.CreateProcessInfo.hFile);
            if (e.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT) closeSystemHandle(e.u.LoadDll.hFile);
            return true;
        });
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

// The address space of a debugged program, a 32-bit process: its image, and
// the system DLLs the loader maps into it, in the order a debugger is told of
// them (ntdll first, then kernel32 and the DLLs the program imports).
constexpr UINT_PTR imageBase = 0x00400000, imageEntry = 0x00401000;
constexpr UINT_PTR firstThreadBlock = 0x7FFDE000;  // each further thread's lies a page below
struct SystemDll {
    const char* name;
    UINT_PTR base;
};
constexpr SystemDll systemDlls[] = {
    {"ntdll.dll", 0x77A10000},  {"kernel32.dll", 0x76B20000}, {"user32.dll", 0x76C90000},
    {"gdi32.dll", 0x76A40000},  {"shlwapi.dll", 0x76F50000},  {"ole32.dll", 0x75D30000},
    {"oleaut32.dll", 0x75E80000},
};
// The loader's breakpoint, in ntdll: the first exception of every debugged process.
constexpr UINT_PTR loaderBreakpoint = 0x77A10000 + 0x000C1E8C;  // 0x77AD1E8C
// What the program does at its start: a second thread, its library, and its
// word that it is ready for its commands (a debug string in its data).
constexpr UINT_PTR threadEntry = 0x00401200, libraryBase = 0x6A5C0000;
constexpr UINT_PTR readyText = 0x00404000;
constexpr char readyWords[] = "trv-program ready";

DEBUG_EVENT eventOf(DWORD code, const Program& program, DWORD threadId) {
    DEBUG_EVENT event{};
    event.dwDebugEventCode = code;
    event.dwProcessId = program.record.processId;
    event.dwThreadId = threadId;
    return event;
}

// A new handle of the process (or one of its threads) for its debugger.
HANDLE eventHandle(Program& program, bool thread) {
    auto object = std::make_shared<ProgramObject>();
    object->processId = program.record.processId;
    object->thread = thread;
    HANDLE handle = addKernelObject(object);
    program.eventHandles.push_back(handle);
    return handle;
}

// Queues the events of a debugged process's start for its debugger; the
// debugger gets `imageFile` (a handle of the program file, or null) and
// closes it. Lock held.
void postStart(Program& program, HANDLE imageFile) {
    std::deque<DEBUG_EVENT>& queue = debugging().queues[program.record.debugger];
    const DWORD mainThread = program.record.threadId;

    DEBUG_EVENT created = eventOf(CREATE_PROCESS_DEBUG_EVENT, program, mainThread);
    CREATE_PROCESS_DEBUG_INFO& process = created.u.CreateProcessInfo;
    process.hFile = imageFile;
    process.hProcess = eventHandle(program, false);
    process.hThread = eventHandle(program, true);
    process.lpBaseOfImage = reinterpret_cast<LPVOID>(imageBase);
    process.lpThreadLocalBase = reinterpret_cast<LPVOID>(firstThreadBlock);
    process.lpStartAddress = reinterpret_cast<LPTHREAD_START_ROUTINE>(imageEntry);
    queue.push_back(created);

    for (const SystemDll& dll : systemDlls) {
        DEBUG_EVENT loaded = eventOf(LOAD_DLL_DEBUG_EVENT, program, mainThread);
        loaded.u.LoadDll.lpBaseOfDll = reinterpret_cast<LPVOID>(dll.base);  // no file: the sim's DLLs are built in
        queue.push_back(loaded);
    }

    DEBUG_EVENT breakpoint = eventOf(EXCEPTION_DEBUG_EVENT, program, mainThread);
    EXCEPTION_RECORD& raised = breakpoint.u.Exception.ExceptionRecord;
    raised.ExceptionCode = 0x80000003;
    raised.ExceptionAddress = reinterpret_cast<PVOID>(loaderBreakpoint);
    raised.NumberParameters = 1;  // its kind: 0, a breakpoint instruction
    breakpoint.u.Exception.dwFirstChance = 1;
    queue.push_back(breakpoint);

    DEBUG_EVENT thread = eventOf(CREATE_THREAD_DEBUG_EVENT, program, newThreadId());
    thread.u.CreateThread.hThread = eventHandle(program, true);
    thread.u.CreateThread.lpThreadLocalBase = reinterpret_cast<LPVOID>(firstThreadBlock - 0x1000);
    thread.u.CreateThread.lpStartAddress = reinterpret_cast<LPTHREAD_START_ROUTINE>(threadEntry);
    queue.push_back(thread);

    DEBUG_EVENT library = eventOf(LOAD_DLL_DEBUG_EVENT, program, mainThread);
    library.u.LoadDll.lpBaseOfDll = reinterpret_cast<LPVOID>(libraryBase);
    queue.push_back(library);

    DEBUG_EVENT ready = eventOf(OUTPUT_DEBUG_STRING_EVENT, program, mainThread);
    ready.u.DebugString.lpDebugStringData = reinterpret_cast<LPSTR>(readyText);
    ready.u.DebugString.nDebugStringLength = sizeof readyWords;  // with its terminating zero
    queue.push_back(ready);
    state().changed.notify_all();
}

// The system closes the handles its debug events gave the debugger. Lock held.
void closeEventHandles(Program& program) {
    for (HANDLE handle : program.eventHandles) closeSystemHandle(handle);
    program.eventHandles.clear();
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

std::string runningProgramImage(DWORD processId) {
    std::lock_guard<std::mutex> held(state().lock);
    for (Program* program = runningProgram(processId); program; program = runningProgram(program->record.parentProcessId))
        if (!program->record.image.empty()) return program->record.image;
    return {};
}

// Ends every program, as a debugger's end ends what it debugs: their events,
// handles and memory go, and they are forgotten.
void endPrograms() {
    std::vector<DWORD> ended;
    {
        std::lock_guard<std::mutex> held(state().lock);
        for (auto& [id, program] : debugging().programs) {
            forgetEvents(program);
            closeEventHandles(program);
            ended.push_back(id);
        }
        debugging().programs.clear();
        state().changed.notify_all();
    }
    for (DWORD id : ended) releaseProcessMemory(id);
}

SIMAPI bool programStarted(const DEBUG_EVENT& event) {
    std::lock_guard<std::mutex> held(state().lock);
    return event.dwDebugEventCode == OUTPUT_DEBUG_STRING_EVENT &&
           event.u.DebugString.lpDebugStringData == reinterpret_cast<LPSTR>(readyText) &&
           debugging().programs.count(event.dwProcessId);
}

// A child process is the program's own image started again: when debugged, its
// debugger gets its start as the program's.
SIMAPI bool startChildProcess(DWORD parentProcessId) {
    std::lock_guard<std::mutex> held(state().lock);
    Program* parent = runningProgram(parentProcessId);
    if (!parent) return false;
    Program child;
    child.record = {newProcessId(), newThreadId(), parentProcessId, "", "", parent->record.currentDirectory,
                    parent->debugChildren ? parent->record.debugger : 0, false};
    child.debugChildren = parent->debugChildren;
    Program& added = debugging().programs[child.record.processId] = child;
    if (added.record.debugger) postStart(added, nullptr);
    return true;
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
    HANDLE imageFile = (creationFlags & debugFlags) ? CreateFileA(image.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                                  nullptr, OPEN_EXISTING, 0, nullptr)
                                                    : INVALID_HANDLE_VALUE;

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
    Program& started = debugging().programs[program.record.processId] = program;
    if (started.record.debugger) postStart(started, imageFile == INVALID_HANDLE_VALUE ? nullptr : imageFile);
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
        closeEventHandles(*program);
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
