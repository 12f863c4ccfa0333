// Work done in another simulated process: on a thread of its own that stands
// for that process (its process id, its windows, its memory, its program
// file), as the program under debugging calls a library command, or as
// another IDE serves its windows.
#include <atomic>
#include <future>
#include <set>
#include <thread>

#include "library_command.h"
#include "second_ide.h"
#include "sim_state.h"

namespace trvsim {

void setCurrentProcess(DWORD processId);

thread_local std::string processImage;

namespace {

constexpr DWORD secondIdeProcessId = 0x2EE0;

// The second IDEs open, with the threads that serve them.
std::map<HWND, std::thread>& secondIdes() {
    static auto* open = new std::map<HWND, std::thread>;
    return *open;
}

void runSecondIde(std::promise<HWND>* opened) {
    setCurrentProcess(secondIdeProcessId);
    opened->set_value(makeSecondIde());
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0)) DispatchMessageA(&message);
    retireCurrentQueue();
}

}  // namespace

SIMAPI void runInProcess(DWORD processId, const std::function<void()>& work) {
    std::atomic<bool> done = false;
    std::string image = runningProgramImage(processId);
    std::thread worker([&] {
        setCurrentProcess(processId);
        processImage = image;
        work();
        retireCurrentQueue();
        done = true;
    });
    // The caller serves what the worker sends it meanwhile.
    while (!done) pumpMessages(1);
    worker.join();
}

// The program's code is placed in its memory when it first calls a command;
// it goes with the program's memory when the program ends.
SIMAPI bool callLibraryCommand(DWORD processId, const std::string& modulePathGbk, const std::string& commandGbk,
                               const std::vector<INT>& arguments) {
    if (runningProgramImage(processId).empty()) return false;
    bool called = false;
    runInProcess(processId, [&] {
        MEMORY_BASIC_INFORMATION code{};
        VirtualQuery(reinterpret_cast<void*>(programCodeAddress), &code, sizeof code);
        if (code.State == MEM_COMMIT || placeProgramCode())
            called = callLibraryCommandHere(modulePathGbk, commandGbk, arguments);
    });
    return called;
}

SIMAPI HWND openSecondIde() {
    std::promise<HWND> opened;
    auto ready = opened.get_future();
    std::thread thread(runSecondIde, &opened);
    HWND frame = ready.get();
    secondIdes()[frame] = std::move(thread);
    return frame;
}

void closeSecondIdes() {
    for (auto& [frame, thread] : secondIdes()) {
        PostMessageA(frame, WM_CLOSE, 0, 0);
        thread.join();
    }
    secondIdes().clear();
}

}  // namespace trvsim
