// Work done in another simulated process: on a thread of its own that stands
// for that process (its process id, its windows), as the program under
// debugging calls a library command.
#include <atomic>
#include <thread>

#include "sim_state.h"

namespace trvsim {

void setCurrentProcess(DWORD processId);

SIMAPI void runInProcess(DWORD processId, const std::function<void()>& work) {
    std::atomic<bool> done = false;
    std::thread worker([&] {
        setCurrentProcess(processId);
        work();
        retireCurrentQueue();
        done = true;
    });
    // The caller serves what the worker sends it meanwhile.
    while (!done) pumpMessages(1);
    worker.join();
}

}  // namespace trvsim
