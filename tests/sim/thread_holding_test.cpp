// Holding the simulation's threads: the snapshot lists them, a suspended
// thread runs nothing until resumed as often as suspended, and its
// instruction pointer is read and moved while it is held.
#include <gtest/gtest.h>

#include <tlhelp32.h>
#include <windows.h>

#include <atomic>
#include <cstring>
#include <map>
#include <vector>

namespace {

std::map<DWORD, DWORD> threadsInSnapshot() {  // thread id -> process id
    std::map<DWORD, DWORD> threads;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        threads[entry.th32ThreadID] = entry.th32OwnerProcessID;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
    CloseHandle(snapshot);
    return threads;
}

// A thread that counts until it is told to stop.
struct Counter {
    std::atomic<long> count{0};
    std::atomic<bool> stop{false};
    static DWORD WINAPI run(LPVOID self) {
        auto* c = static_cast<Counter*>(self);
        while (!c->stop) ++c->count;
        return 7;
    }
};

// Waits a little for the counter to move; gives whether it moved.
bool counts(const Counter& counter) {
    long before = counter.count;
    for (int i = 0; i < 200 && counter.count == before; ++i) Sleep(1);
    return counter.count != before;
}

// Suspends the thread and waits until it is held, as reading its context does.
DWORD hold(HANDLE thread) {
    DWORD previous = SuspendThread(thread);
    CONTEXT context{};
    context.ContextFlags = CONTEXT_CONTROL;
    EXPECT_TRUE(GetThreadContext(thread, &context));
    return previous;
}

}  // namespace

TEST(SimThreadHolding, TheSnapshotListsTheRunningThreadsWithTheirProcess) {
    Counter counter;
    DWORD workerId = 0;
    HANDLE worker = CreateThread(nullptr, 0, &Counter::run, &counter, 0, &workerId);
    ASSERT_TRUE(counts(counter));
    std::map<DWORD, DWORD> threads = threadsInSnapshot();
    EXPECT_EQ(threads[GetCurrentThreadId()], GetCurrentProcessId());
    EXPECT_EQ(threads[workerId], GetCurrentProcessId());

    counter.stop = true;
    ASSERT_EQ(WaitForSingleObject(worker, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(threadsInSnapshot().count(workerId), 0u);
    EXPECT_EQ(OpenThread(THREAD_SUSPEND_RESUME, FALSE, workerId), nullptr);  // it has ended
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(SuspendThread(worker), DWORD(-1));  // its own handle outlives it
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    CloseHandle(worker);

    THREADENTRY32 tooSmall{};
    tooSmall.dwSize = sizeof tooSmall - 4;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    EXPECT_FALSE(Thread32First(snapshot, &tooSmall));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_LENGTH));
    CloseHandle(snapshot);
}

TEST(SimThreadHolding, ASuspendedThreadRunsOnlyOnceResumedAsOftenAsSuspended) {
    Counter counter;
    DWORD workerId = 0;
    CloseHandle(CreateThread(nullptr, 0, &Counter::run, &counter, 0, &workerId));
    HANDLE worker = OpenThread(THREAD_SUSPEND_RESUME | SYNCHRONIZE, FALSE, workerId);
    ASSERT_NE(worker, nullptr);
    ASSERT_TRUE(counts(counter));

    EXPECT_EQ(hold(worker), 0u);
    EXPECT_EQ(hold(worker), 1u);
    EXPECT_FALSE(counts(counter));
    EXPECT_EQ(ResumeThread(worker), 2u);
    EXPECT_FALSE(counts(counter));
    EXPECT_EQ(ResumeThread(worker), 1u);
    EXPECT_TRUE(counts(counter));
    EXPECT_EQ(ResumeThread(worker), 0u);  // not suspended: nothing changes

    // Held and let go again and again, it always stops and always goes on.
    for (int round = 0; round < 200; ++round) {
        ASSERT_EQ(hold(worker), 0u);
        long held = counter.count;
        Sleep(1);
        ASSERT_EQ(counter.count, held);
        ASSERT_EQ(ResumeThread(worker), 1u);
    }
    EXPECT_TRUE(counts(counter));

    counter.stop = true;
    EXPECT_EQ(WaitForSingleObject(worker, 5000), WAIT_OBJECT_0);  // the opened handle waits as the made one
    CloseHandle(worker);
    EXPECT_EQ(SuspendThread(worker), DWORD(-1));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

namespace {

// jmp $ at 0, ret at 2: a thread that calls the block spins at 0 until its
// instruction pointer is moved to 2.
const BYTE spinThenReturn[] = {0xEB, 0xFE, 0xC3};

struct Spinner {
    BYTE* code;
    static DWORD WINAPI run(LPVOID self) {
        reinterpret_cast<void (*)()>(static_cast<Spinner*>(self)->code)();
        return 0;
    }
};

UINT_PTR instructionPointer(const CONTEXT& context) {
#if defined(__i386__)
    return context.Eip;
#else
    return context.Rip;
#endif
}

void setInstructionPointer(CONTEXT& context, UINT_PTR address) {
#if defined(__i386__)
    context.Eip = DWORD(address);
#else
    context.Rip = address;
#endif
}

}  // namespace

TEST(SimThreadHolding, AHeldThreadsInstructionPointerIsReadAndMoved) {
    auto* code = static_cast<BYTE*>(VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
    std::memcpy(code, spinThenReturn, sizeof spinThenReturn);
    ASSERT_TRUE(FlushInstructionCache(GetCurrentProcess(), code, sizeof spinThenReturn));
    Spinner spinner{code};
    HANDLE worker = CreateThread(nullptr, 0, &Spinner::run, &spinner, 0, nullptr);
    EXPECT_EQ(WaitForSingleObject(worker, 50), WAIT_TIMEOUT);

    CONTEXT context{};
    context.ContextFlags = CONTEXT_CONTROL;
    ASSERT_EQ(SuspendThread(worker), 0u);
    ASSERT_TRUE(GetThreadContext(worker, &context));
    EXPECT_EQ(instructionPointer(context), reinterpret_cast<UINT_PTR>(code));
    setInstructionPointer(context, reinterpret_cast<UINT_PTR>(code + 2));
    ASSERT_TRUE(SetThreadContext(worker, &context));
    CONTEXT again{};
    again.ContextFlags = CONTEXT_CONTROL;
    ASSERT_TRUE(GetThreadContext(worker, &again));
    EXPECT_EQ(instructionPointer(again), reinterpret_cast<UINT_PTR>(code + 2));
    EXPECT_EQ(WaitForSingleObject(worker, 50), WAIT_TIMEOUT);  // held, it does not go on

    ResumeThread(worker);
    EXPECT_EQ(WaitForSingleObject(worker, 5000), WAIT_OBJECT_0);  // it returned from the block
    CloseHandle(worker);
    VirtualFree(code, 0, MEM_RELEASE);
}
