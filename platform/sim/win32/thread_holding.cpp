// Holding threads as Windows does for the threads the simulation runs: the
// thread snapshot, OpenThread, SuspendThread and ResumeThread with their
// counts, the context's control registers, FlushInstructionCache. A thread is
// held the way sampling profilers and collectors hold one on Linux: it is
// sent a signal and parks in the handler, whose context (the interrupted
// registers, restored when the handler returns) is the thread's context
// until it is resumed. The holder meanwhile takes no lock a held thread may
// own: the state's lock is not taken between the first suspension and the
// last resumption, only the handles' own lock, which a thread never owns
// while it can be signalled.
#include <tlhelp32.h>

#include <csignal>
#include <cerrno>
#include <cstring>
#include <ctime>

#include <dlfcn.h>
#include <link.h>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include "sim_state.h"

namespace trvsim {

namespace {

// SIGSYS: ThreadSanitizer runs its handler at once, as the kernel delivers
// it; other signals it defers to the thread's next intercepted call and hands
// the handler a copy of the context, whose changes are lost.
constexpr int holdSignal = SIGSYS;
constexpr auto parkingTimeout = std::chrono::seconds(5);

struct SnapshotObject : KernelObject {
    SnapshotObject() : KernelObject(KernelKind::Snapshot) {}
    std::vector<THREADENTRY32> threads;
    size_t next = 0;
};

// The handles SuspendThread and the context functions accept.
struct ThreadHandles {
    std::mutex lock;
    std::unordered_map<UINT_PTR, std::shared_ptr<ThreadObject>> byHandle;
};

ThreadHandles& threadHandles() {
    static auto* handles = new ThreadHandles;  // lives until the process ends
    return *handles;
}

// Blocks the hold signal while the calling thread owns a lock the holder takes.
class HoldSignalBlocked {
public:
    HoldSignalBlocked() {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, holdSignal);
        pthread_sigmask(SIG_BLOCK, &set, &previous_);
    }
    ~HoldSignalBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

private:
    sigset_t previous_;
};

template <class T>
T load(const T& value) {
    return __atomic_load_n(&value, __ATOMIC_SEQ_CST);
}

template <class T>
void store(T& value, T to) {
    __atomic_store_n(&value, to, __ATOMIC_SEQ_CST);
}

void wake(void* word) { syscall(SYS_futex, word, FUTEX_WAKE_PRIVATE, INT32_MAX, nullptr, nullptr, 0); }

// Waits while the word holds `value`, or for `timeout` at most.
void waitWhile(void* word, int value, const timespec* timeout) {
    syscall(SYS_futex, word, FUTEX_WAIT_PRIVATE, value, timeout, nullptr, 0);
}

thread_local ThreadHold* ownHold __attribute__((tls_model("initial-exec"))) = nullptr;

// The code of ThreadSanitizer's runtime, where a thread may own the locks
// the runtime takes for each atomic operation and lock; empty in other
// builds. A thread stopped there would keep its holder waiting on them for
// good, so it is held only once it has left the runtime.
struct CodeRange {
    UINT_PTR start = 0, end = 0;
};
CodeRange sanitizerRuntime;

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_read1(void*);

CodeRange codeOfModuleHolding(const void* address) {
    Dl_info info{};
    CodeRange range;
    if (!dladdr(address, &info)) return range;
    struct Search {
        const char* file;
        CodeRange* range;
    } search{info.dli_fname, &range};
    dl_iterate_phdr(
        [](dl_phdr_info* module, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (!module->dlpi_name || std::strcmp(module->dlpi_name, s->file) != 0) return 0;
            for (int i = 0; i < module->dlpi_phnum; ++i) {
                const auto& segment = module->dlpi_phdr[i];
                UINT_PTR start = module->dlpi_addr + segment.p_vaddr;
                if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
                s->range->start = start;
                s->range->end = start + segment.p_memsz;
                return 1;
            }
            return 0;
        },
        &search);
    return range;
}
#endif

__attribute__((no_sanitize("thread"))) UINT_PTR interruptedAt(const void* context) {
#if defined(__i386__)
    return UINT_PTR(static_cast<const ucontext_t*>(context)->uc_mcontext.gregs[REG_EIP]);
#else
    return UINT_PTR(static_cast<const ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#endif
}

// The handler of the hold signal: parks while the thread is suspended. Plain
// atomics and system calls only: it may run inside anything, the
// sanitizers' own code included.
__attribute__((no_sanitize("thread"))) void parkWhileSuspended(int, siginfo_t*, void* context) {
    int savedErrno = errno;
    UINT_PTR at = interruptedAt(context);
    if (at - sanitizerRuntime.start < sanitizerRuntime.end - sanitizerRuntime.start) return;  // asked again later
    if (ThreadHold* hold = ownHold) {
        // A resumption and a new suspension may pass while it sleeps: each
        // round parks again for the latest request.
        for (int count; (count = __atomic_load_n(&hold->suspendCount, __ATOMIC_SEQ_CST)) > 0;) {
            unsigned request = __atomic_load_n(&hold->requested, __ATOMIC_SEQ_CST);
            if (__atomic_load_n(&hold->parkedFor, __ATOMIC_SEQ_CST) != request ||
                !__atomic_load_n(&hold->context, __ATOMIC_SEQ_CST)) {
                __atomic_store_n(&hold->context, context, __ATOMIC_SEQ_CST);
                __atomic_store_n(&hold->parkedFor, request, __ATOMIC_SEQ_CST);
                syscall(SYS_futex, &hold->parkedFor, FUTEX_WAKE_PRIVATE, INT32_MAX, nullptr, nullptr, 0);
            }
            timespec slice{0, 1000000};
            syscall(SYS_futex, &hold->suspendCount, FUTEX_WAIT_PRIVATE, count, &slice, nullptr, 0);
        }
        __atomic_store_n(&hold->context, nullptr, __ATOMIC_SEQ_CST);
    }
    errno = savedErrno;
}

void installHoldSignal() {
    static const bool installed = [] {
#if defined(__SANITIZE_THREAD__)
        sanitizerRuntime = codeOfModuleHolding(reinterpret_cast<const void*>(&__tsan_read1));
        if (sanitizerRuntime.start == sanitizerRuntime.end) return false;
#endif
        struct sigaction action {};
        action.sa_sigaction = parkWhileSuspended;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        return sigaction(holdSignal, &action, nullptr) == 0;
    }();
    if (!installed) notSimulated("holding threads without a signal handler");
}

// The calling thread as one that can be held, from its start to its end.
class HoldableThread {
public:
    void start(std::shared_ptr<ThreadObject> thread) {
        installHoldSignal();
        HoldSignalBlocked blocked;
        thread_ = std::move(thread);
        ownHold = &thread_->hold;
        store(thread_->hold.systemId, int(gettid()));
        // Suspended before it ran: it parks before running any code of its own.
        if (load(thread_->hold.suspendCount) > 0) syscall(SYS_tgkill, getpid(), gettid(), holdSignal);
    }
    // From here on it cannot be held: it has ended as far as its holders see.
    void end() {
        if (!thread_ || load(thread_->hold.ended)) return;
        HoldSignalBlocked blocked;
        ownHold = nullptr;
        store(thread_->hold.ended, 1);
        wake(&thread_->hold.parkedFor);
    }
    ~HoldableThread() {
        if (!thread_) return;
        end();
        std::lock_guard<std::mutex> held(state().lock);
        thread_->finished = true;
        state().changed.notify_all();
    }

private:
    std::shared_ptr<ThreadObject> thread_;
};

thread_local HoldableThread holdableThread;

// The thread a handle of OpenThread or CreateThread stands for; null, with
// ERROR_INVALID_HANDLE, for any other handle.
std::shared_ptr<ThreadObject> threadOf(HANDLE handle) {
    if (handle == GetCurrentThread()) notSimulated("holding a thread through its pseudo handle");
    HoldSignalBlocked blocked;
    auto& handles = threadHandles();
    std::lock_guard<std::mutex> held(handles.lock);
    auto it = handles.byHandle.find(reinterpret_cast<UINT_PTR>(handle));
    if (it == handles.byHandle.end()) {
        setLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (&it->second->hold == ownHold) notSimulated("a thread suspending or reading itself");
    return it->second;
}

// Waits until the suspended thread has parked for its latest request; false
// when it ended or did not park in time. The signal is sent again while it
// waits: a thread may have let it pass in the sanitizer's runtime.
bool waitUntilParked(ThreadHold& hold) {
    auto deadline = Clock::now() + parkingTimeout;
    for (;;) {
        unsigned parked = load(hold.parkedFor);
        if (parked == load(hold.requested) && load(hold.context)) return true;
        if (load(hold.ended) || Clock::now() >= deadline) return false;
        timespec slice{0, 1000000};
        waitWhile(&hold.parkedFor, int(parked), &slice);
        if (int systemId = load(hold.systemId); systemId && load(hold.parkedFor) != load(hold.requested))
            syscall(SYS_tgkill, getpid(), systemId, holdSignal);
    }
}

greg_t* registers(ThreadHold& hold) {
    return static_cast<ucontext_t*>(load(hold.context))->uc_mcontext.gregs;
}

// The parked thread's context, or an error for the caller to report.
ThreadHold* parkedThread(HANDLE handle, const CONTEXT* context) {
    if (!context) {
        setLastError(ERROR_NOACCESS);
        return nullptr;
    }
    if (context->ContextFlags != CONTEXT_CONTROL) notSimulated("thread context other than the control registers");
    auto thread = threadOf(handle);
    if (!thread) return nullptr;
    ThreadHold& hold = thread->hold;
    if (load(hold.suspendCount) == 0) notSimulated("the context of a running thread");
    if (!waitUntilParked(hold)) {
        setLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return &hold;  // the handle's object lives while the thread is parked: it cannot end
}

}  // namespace

void addThreadHandle(HANDLE handle, std::shared_ptr<ThreadObject> thread) {
    HoldSignalBlocked blocked;
    std::lock_guard<std::mutex> held(threadHandles().lock);
    threadHandles().byHandle[reinterpret_cast<UINT_PTR>(handle)] = std::move(thread);
}

void forgetThreadHandle(HANDLE handle) {
    HoldSignalBlocked blocked;
    std::lock_guard<std::mutex> held(threadHandles().lock);
    threadHandles().byHandle.erase(reinterpret_cast<UINT_PTR>(handle));
}

void startHoldableThread(std::shared_ptr<ThreadObject> thread) { holdableThread.start(std::move(thread)); }
void endHoldableThread() { holdableThread.end(); }

}  // namespace trvsim

using namespace trvsim;

// Every thread of every simulated process that runs.
SIMAPI HANDLE WINAPI CreateToolhelp32Snapshot(DWORD flags, DWORD) {
    if (flags != TH32CS_SNAPTHREAD) notSimulated("a tool help snapshot of anything but threads");
    std::lock_guard<std::mutex> held(state().lock);
    auto snapshot = std::make_shared<SnapshotObject>();
    for (auto& [id, queue] : state().queues) {
        const ThreadObject* thread = queue->thread.get();
        if (!queue->alive || !thread || !load(thread->hold.systemId) || load(thread->hold.ended)) continue;
        snapshot->threads.push_back({sizeof(THREADENTRY32), 0, id, queue->processId, 8, 0, 0});
    }
    return addKernelObject(snapshot);
}

namespace {

BOOL nextThreadEntry(HANDLE handle, LPTHREADENTRY32 entry, bool first) {
    std::lock_guard<std::mutex> held(state().lock);
    auto it = state().kernelObjects.find(reinterpret_cast<UINT_PTR>(handle));
    if (it == state().kernelObjects.end() || it->second->kind != KernelKind::Snapshot) {
        setLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!entry || entry->dwSize < sizeof(THREADENTRY32)) {
        setLastError(ERROR_BAD_LENGTH);
        return FALSE;
    }
    auto* snapshot = static_cast<SnapshotObject*>(it->second.get());
    if (first) snapshot->next = 0;
    if (snapshot->next >= snapshot->threads.size()) {
        setLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *entry = snapshot->threads[snapshot->next++];
    return TRUE;
}

}  // namespace

SIMAPI BOOL WINAPI Thread32First(HANDLE snapshot, LPTHREADENTRY32 entry) { return nextThreadEntry(snapshot, entry, true); }
SIMAPI BOOL WINAPI Thread32Next(HANDLE snapshot, LPTHREADENTRY32 entry) { return nextThreadEntry(snapshot, entry, false); }

SIMAPI HANDLE WINAPI OpenThread(DWORD, BOOL, DWORD threadId) {
    HANDLE handle = nullptr;
    std::shared_ptr<ThreadObject> thread;
    {
        std::lock_guard<std::mutex> held(state().lock);
        auto it = state().queues.find(threadId);
        if (it == state().queues.end() || !it->second->alive || !it->second->thread ||
            load(it->second->thread->hold.ended)) {
            setLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        thread = it->second->thread;
        handle = addKernelObject(thread);
    }
    addThreadHandle(handle, std::move(thread));
    return handle;
}

// As on Windows the suspension takes effect a little later: the thread's
// context, once read, tells that it has. A thread that has ended cannot be
// suspended (ERROR_ACCESS_DENIED).
SIMAPI DWORD WINAPI SuspendThread(HANDLE handle) {
    auto thread = threadOf(handle);
    if (!thread) return DWORD(-1);
    ThreadHold& hold = thread->hold;
    if (load(hold.ended)) {
        setLastError(ERROR_ACCESS_DENIED);
        return DWORD(-1);
    }
    int previous = __atomic_fetch_add(&hold.suspendCount, 1, __ATOMIC_SEQ_CST);
    if (previous >= MAXIMUM_SUSPEND_COUNT) {
        __atomic_fetch_sub(&hold.suspendCount, 1, __ATOMIC_SEQ_CST);
        setLastError(ERROR_SIGNAL_REFUSED);
        return DWORD(-1);
    }
    if (previous > 0) return DWORD(previous);
    __atomic_fetch_add(&hold.requested, 1u, __ATOMIC_SEQ_CST);
    if (int systemId = load(hold.systemId)) syscall(SYS_tgkill, getpid(), systemId, holdSignal);
    return 0;
}

SIMAPI DWORD WINAPI ResumeThread(HANDLE handle) {
    auto thread = threadOf(handle);
    if (!thread) return DWORD(-1);
    ThreadHold& hold = thread->hold;
    int count = load(hold.suspendCount);
    while (count > 0 && !__atomic_compare_exchange_n(&hold.suspendCount, &count, count - 1, false, __ATOMIC_SEQ_CST,
                                                     __ATOMIC_SEQ_CST)) {
    }
    if (count == 1) wake(&hold.suspendCount);
    return DWORD(count);
}

SIMAPI BOOL WINAPI GetThreadContext(HANDLE handle, LPCONTEXT context) {
    ThreadHold* hold = parkedThread(handle, context);
    if (!hold) return FALSE;
    greg_t* r = registers(*hold);
#if defined(__i386__)
    context->Eip = DWORD(r[REG_EIP]);
    context->Esp = DWORD(r[REG_UESP]);
    context->Ebp = DWORD(r[REG_EBP]);
    context->EFlags = DWORD(r[REG_EFL]);
#else
    context->Rip = DWORD64(r[REG_RIP]);
    context->Rsp = DWORD64(r[REG_RSP]);
    context->Rbp = DWORD64(r[REG_RBP]);
    context->EFlags = DWORD(r[REG_EFL]);
#endif
    return TRUE;
}

SIMAPI BOOL WINAPI SetThreadContext(HANDLE handle, const CONTEXT* context) {
    ThreadHold* hold = parkedThread(handle, context);
    if (!hold) return FALSE;
    greg_t* r = registers(*hold);
#if defined(__i386__)
    r[REG_EIP] = greg_t(context->Eip);
    r[REG_UESP] = greg_t(context->Esp);
    r[REG_EBP] = greg_t(context->Ebp);
    r[REG_EFL] = greg_t(context->EFlags);
#else
    r[REG_RIP] = greg_t(context->Rip);
    r[REG_RSP] = greg_t(context->Rsp);
    r[REG_RBP] = greg_t(context->Rbp);
    r[REG_EFL] = greg_t(context->EFlags);
#endif
    return TRUE;
}

// x86 keeps its instruction cache coherent with stores; a held thread
// resumes through the kernel's return from its handler, which serialises.
SIMAPI BOOL WINAPI FlushInstructionCache(HANDLE process, LPCVOID address, SIZE_T size) {
    if (process != GetCurrentProcess()) notSimulated("FlushInstructionCache of another process");
    auto* start = static_cast<char*>(const_cast<void*>(address));
    __builtin___clear_cache(start, start + size);
    return TRUE;
}
