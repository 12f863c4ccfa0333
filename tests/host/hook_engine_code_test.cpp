// The hook engine's code for given bytes and addresses, and hooks of real
// entry sequences run in memory of the test's own. Platform-neutral: these
// run in the Linux builds and under Wine.
#include "host/hook_engine.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "code_bytes.h"

TEST(HookEngineCode, JumpBytesForGivenAddresses) {
    struct Jump {
        UINT_PTR from, to;
        std::array<BYTE, 5> bytes;
    };
    for (Jump j : {Jump{0x77D2A0B0, 0x10001234, {0xE9, 0x7F, 0x71, 0x2D, 0x98}},
                   Jump{0x10001000, 0x10002000, {0xE9, 0xFB, 0x0F, 0x00, 0x00}}}) {
        SCOPED_TRACE(j.from);
        EXPECT_EQ(relativeJump(j.from, j.to), j.bytes);
    }
}

namespace {

// A trampoline for an entry sequence, with the addresses given.
struct EntryCase {
    const char* name;
    std::vector<BYTE> entry;
    size_t byteCount;
    size_t movedCount;       // 0: refused
    std::vector<BYTE> code;  // the trampoline
    UINT_PTR target = 0x10001000, trampoline = 0x00A30000;
};

std::vector<BYTE> joined(std::initializer_list<std::vector<BYTE>> parts) {
    std::vector<BYTE> bytes;
    for (const auto& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// The jump back from trampoline + n to target + n.
const std::vector<BYTE> back = {0xE9, 0xFB, 0x0F, 0x5D, 0x0F};

std::vector<EntryCase> entryCases() {
    std::vector<EntryCase> cases = {
        {"Windows hot-patch prologue", {0x8B, 0xFF, 0x55, 0x8B, 0xEC, 0x8B, 0x45, 0x08}, 5, 5,
         joined({{0x8B, 0xFF, 0x55, 0x8B, 0xEC}, back})},
        {"Wine's SendMessageA: lea ecx,[esp+4]; and esp,-16",
         {0x8D, 0x4C, 0x24, 0x04, 0x83, 0xE4, 0xF0, 0xFF, 0x71, 0xFC}, 5, 7,
         joined({{0x8D, 0x4C, 0x24, 0x04, 0x83, 0xE4, 0xF0}, back})},
        {"push ebp; mov ebp,esp; sub esp,imm32", {0x55, 0x8B, 0xEC, 0x81, 0xEC, 0x00, 0x01, 0x00, 0x00, 0x53}, 5, 9,
         joined({{0x55, 0x8B, 0xEC, 0x81, 0xEC, 0x00, 0x01, 0x00, 0x00}, back})},
        {"GetClientRect: seven bytes of whole instructions", {0x8B, 0xFF, 0x55, 0x8B, 0xEC, 0x51, 0x51, 0x8B, 0x45},
         7, 7, joined({{0x8B, 0xFF, 0x55, 0x8B, 0xEC, 0x51, 0x51}, back})},
        {"GetClientRect: seven bytes end inside sub esp,imm8", {0x8B, 0xFF, 0x55, 0x8B, 0xEC, 0x83, 0xEC, 0x10, 0x8B},
         7, 8, joined({{0x8B, 0xFF, 0x55, 0x8B, 0xEC, 0x83, 0xEC, 0x10}, back})},
        {"jmp rel32 at the entry keeps its destination", {0xE9, 0x10, 0x00, 0x00, 0x00}, 5, 5,
         joined({{0xE9, 0x10, 0x10, 0x5D, 0x0F}, back})},
        {"call rel32 at the entry keeps its destination", {0xE8, 0xF0, 0xFF, 0xFF, 0xFF, 0x85, 0xC0}, 5, 5,
         joined({{0xE8, 0xF0, 0x0F, 0x5D, 0x0F}, back})},
        {"a short je becomes a near one", {0x31, 0xC0, 0x74, 0x06, 0xB8, 0xE7, 0x03, 0x00, 0x00, 0xC3}, 5, 9,
         {0x31, 0xC0, 0x0F, 0x84, 0x02, 0x10, 0x5D, 0x0F, 0xB8, 0xE7, 0x03, 0x00, 0x00, 0xE9, 0xF7, 0x0F, 0x5D, 0x0F}},
        {"a short jmp ending the moved bytes becomes a near one", {0x8B, 0xFF, 0x55, 0xEB, 0x10}, 5, 5,
         {0x8B, 0xFF, 0x55, 0xE9, 0x0D, 0x10, 0x5D, 0x0F, 0xE9, 0xF8, 0x0F, 0x5D, 0x0F}},
        {"a short je to a moved instruction stays", {0x85, 0xC9, 0x74, 0x02, 0x31, 0xC0, 0xF7, 0xD8, 0xC3}, 7, 8,
         joined({{0x85, 0xC9, 0x74, 0x02, 0x31, 0xC0, 0xF7, 0xD8}, back})},
        {"ret before the count", {0xC3, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC}, 5, 0, {}},
        {"a jump away before the count", {0xEB, 0x10, 0xCC, 0xCC, 0xCC, 0xCC}, 5, 0, {}},
        {"an unknown instruction (VEX)", {0x8B, 0xFF, 0xC5, 0xF8, 0x77, 0xC3}, 5, 0, {}},
        {"no room for the instruction that the count splits",
         joined({std::vector<BYTE>(20, 0x90), {0x81, 0xEC, 0x00, 0x01, 0x00, 0x00}}), 21, 0, {}},
        {"no room once a short je is widened", joined({std::vector<BYTE>(20, 0x90), {0x74, 0x10}}), 21, 0, {}},
        {"loop has no near form", {0x8B, 0xFF, 0xE2, 0x10, 0x55}, 5, 0, {}},
        {"a branch into a moved instruction", {0x31, 0xC0, 0x74, 0x01, 0xB8, 0x00, 0x00, 0x00, 0x00}, 5, 0, {}},
        {"a call of the next instruction reads its own address", {0xE8, 0x00, 0x00, 0x00, 0x00, 0x58}, 5, 0, {}},
    };
#if defined(__x86_64__)
    const UINT_PTR high = 0x7F0000001000;
    std::vector<EntryCase> wide = {
        {"endbr64; push rbp; mov rbp,rsp", {0xF3, 0x0F, 0x1E, 0xFA, 0x55, 0x48, 0x89, 0xE5}, 5, 5,
         joined({{0xF3, 0x0F, 0x1E, 0xFA, 0x55}, back})},
        {"push rbp; mov rbp,rsp; sub rsp,16", {0x55, 0x48, 0x89, 0xE5, 0x48, 0x83, 0xEC, 0x10}, 5, 8,
         joined({{0x55, 0x48, 0x89, 0xE5, 0x48, 0x83, 0xEC, 0x10}, back})},
        {"a RIP-relative operand keeps its address", {0x48, 0x8B, 0x05, 0x10, 0x00, 0x00, 0x00}, 5, 7,
         joined({{0x48, 0x8B, 0x05, 0x10, 0x10, 0x5D, 0x0F}, back})},
        {"an import thunk: jmp [rip+disp32]", {0xFF, 0x25, 0x00, 0x20, 0x00, 0x10}, 5, 6,
         joined({{0xFF, 0x25, 0x00, 0x30, 0x5D, 0x1F}, back})},
        {"a call beyond the trampoline's reach", {0xE8, 0xF0, 0xFF, 0xFF, 0x7F}, 5, 0, {}, high, high - 0x10000},
        {"a RIP-relative operand beyond the trampoline's reach", {0x48, 0x8B, 0x05, 0xF0, 0xFF, 0xFF, 0x7F}, 5, 0, {},
         high, high - 0x10000},
    };
#else
    std::vector<EntryCase> wide = {
        {"an import thunk: jmp [imm32]", {0xFF, 0x25, 0x00, 0x20, 0x00, 0x10}, 5, 6,
         joined({{0xFF, 0x25, 0x00, 0x20, 0x00, 0x10}, back})},
    };
#endif
    cases.insert(cases.end(), wide.begin(), wide.end());
    return cases;
}

}  // namespace

TEST(HookEngineCode, TrampolinesOfRealEntrySequences) {
    for (const EntryCase& c : entryCases()) {
        SCOPED_TRACE(c.name);
        Trampoline t = trampolineCode(c.entry, c.byteCount, c.trampoline, c.target);
        EXPECT_EQ(t.movedCount, c.movedCount);
        EXPECT_EQ(t.code, c.code);
    }
}

namespace {

// Code of a test in executable memory of its own, whose function takes an
// int and gives an int.
struct CodeBlock {
    explicit CodeBlock(const std::vector<BYTE>& code)
        : base(static_cast<BYTE*>(VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE))) {
        std::memset(base, 0xCC, 4096);
        std::memcpy(base, code.data(), code.size());
        DWORD previous;
        VirtualProtect(base, 4096, PAGE_EXECUTE_READ, &previous);
    }
    ~CodeBlock() { VirtualFree(base, 0, MEM_RELEASE); }
    UINT_PTR address() const { return reinterpret_cast<UINT_PTR>(base); }
    int operator()(int value) const { return reinterpret_cast<int (*)(int)>(base)(value); }

    BYTE* base;
};

ApiHook entryHook;

int addingThousand(int value) { return 1000 + entryHook.original<int (*)(int)>()(value); }

struct RunCase {
    const char* name;
    std::vector<BYTE> code;  // a function giving its argument plus one
    size_t byteCount, movedCount;
};

const std::vector<BYTE> padding(size_t count) { return std::vector<BYTE>(count, 0xCC); }

#if defined(__i386__)
const RunCase runCases[] = {
    {"Windows hot-patch prologue", {0x8B, 0xFF, 0x55, 0x8B, 0xEC, 0x8B, 0x45, 0x08, 0x40, 0x5D, 0xC3}, 5, 5},
    // ...; push dword [ecx-4]; push ebp; mov ebp,esp; push ecx; mov eax,[ecx]; inc eax; pop ecx; pop ebp;
    // lea esp,[ecx-4]; ret
    {"Wine's SendMessageA",
     {0x8D, 0x4C, 0x24, 0x04, 0x83, 0xE4, 0xF0, 0xFF, 0x71, 0xFC, 0x55, 0x89, 0xE5, 0x51, 0x8B, 0x01, 0x40, 0x59, 0x5D,
      0x8D, 0x61, 0xFC, 0xC3},
     5, 7},
    {"push ebp; mov ebp,esp; sub esp,imm32",
     {0x55, 0x8B, 0xEC, 0x81, 0xEC, 0x00, 0x01, 0x00, 0x00, 0x8B, 0x45, 0x08, 0x40, 0x8B, 0xE5, 0x5D, 0xC3}, 5, 9},
    {"GetClientRect: seven bytes end inside sub esp,imm8",
     {0x8B, 0xFF, 0x55, 0x8B, 0xEC, 0x83, 0xEC, 0x10, 0x8B, 0x45, 0x08, 0x40, 0xC9, 0xC3}, 7, 8},
    {"jmp rel32 at the entry",
     joined({{0xE9, 0x0B, 0x00, 0x00, 0x00}, padding(11), {0x8B, 0x44, 0x24, 0x04, 0x40, 0xC3}}), 5, 5},
    {"call rel32 at the entry",
     joined({{0xE8, 0x0B, 0x00, 0x00, 0x00, 0x40, 0xC3}, padding(9), {0x8B, 0x44, 0x24, 0x08, 0xC3}}), 5, 5},
    // xor eax,eax; je +6; mov eax,999; ret; mov eax,[esp+4]; inc eax; ret
    {"a short je", {0x31, 0xC0, 0x74, 0x06, 0xB8, 0xE7, 0x03, 0x00, 0x00, 0xC3, 0x8B, 0x44, 0x24, 0x04, 0x40, 0xC3},
     5, 9},
};
#else
const RunCase runCases[] = {
    {"endbr64; push rbp; mov rbp,rsp",
     {0xF3, 0x0F, 0x1E, 0xFA, 0x55, 0x48, 0x89, 0xE5, 0x8D, 0x47, 0x01, 0x5D, 0xC3}, 5, 5},
    {"push rbp; mov rbp,rsp; sub rsp,16",
     {0x55, 0x48, 0x89, 0xE5, 0x48, 0x83, 0xEC, 0x10, 0x8D, 0x47, 0x01, 0xC9, 0xC3}, 5, 8},
    // mov eax,[rip+10]; add eax,edi; ret; ...; dd 1
    {"a RIP-relative load", joined({{0x8B, 0x05, 0x0A, 0x00, 0x00, 0x00, 0x01, 0xF8, 0xC3}, padding(7), {1, 0, 0, 0}}),
     5, 6},
    {"jmp rel32 at the entry", joined({{0xE9, 0x0B, 0x00, 0x00, 0x00}, padding(11), {0x8D, 0x47, 0x01, 0xC3}}), 5, 5},
    {"call rel32 at the entry",
     joined({{0xE8, 0x0B, 0x00, 0x00, 0x00, 0xC3}, padding(10), {0x8D, 0x47, 0x01, 0xC3}}), 5, 5},
    // xor eax,eax; je +6; mov eax,999; ret; lea eax,[rdi+1]; ret
    {"a short je", {0x31, 0xC0, 0x74, 0x06, 0xB8, 0xE7, 0x03, 0x00, 0x00, 0xC3, 0x8D, 0x47, 0x01, 0xC3}, 5, 9},
};
#endif

}  // namespace

TEST(HookedEntrySequences, CallsRunTheReplacementWhichRunsTheFunctionThroughTheTrampoline) {
    for (const RunCase& c : runCases) {
        SCOPED_TRACE(c.name);
        CodeBlock function(c.code);
        ASSERT_EQ(function(41), 42);
        ASSERT_EQ(entryHook.hookAt(function.address(), reinterpret_cast<const void*>(&addingThousand), c.byteCount), 1);
        EXPECT_EQ(entryHook.savedBytes(), std::vector<BYTE>(c.code.begin(), c.code.begin() + c.movedCount));
        EXPECT_EQ(function(41), 1042);
        EXPECT_EQ(entryHook.original<int (*)(int)>()(5), 6);
        entryHook.unhook();
        EXPECT_EQ(bytesAt(function.address(), c.code.size()), c.code);
        EXPECT_EQ(function(41), 42);
    }
}

TEST(HookedEntrySequences, ARefusedHookLeavesTheCodeAsItWas) {
    struct Case {
        const char* name;
        std::vector<BYTE> code;
        size_t byteCount;
    };
    const Case cases[] = {
        {"ret before the count", {0xC3, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC}, 5},
        {"an unknown instruction", {0x8B, 0xFF, 0xC5, 0xF8, 0x77, 0xC3}, 5},
        {"no room", joined({std::vector<BYTE>(20, 0x90), {0x81, 0xEC, 0x00, 0x01, 0x00, 0x00}}), 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CodeBlock function(c.code);
        EXPECT_EQ(entryHook.hookAt(function.address(), reinterpret_cast<const void*>(&addingThousand), c.byteCount), 0);
        EXPECT_FALSE(entryHook.installed());
        EXPECT_EQ(entryHook.trampolineAddress(), nullptr);
        EXPECT_TRUE(entryHook.savedBytes().empty());
        EXPECT_EQ(bytesAt(function.address(), c.code.size()), c.code);
        EXPECT_EQ(protectionAt(function.address()), DWORD(PAGE_EXECUTE_READ));
    }
}

namespace {

// A thread that spins on `jmp $` in a block of its own (jmp $; ret), to be
// placed anywhere while it is held and put back where it spun.
class Spinner {
public:
    Spinner() : loop_({0xEB, 0xFE, 0xC3}), thread_(CreateThread(nullptr, 0, &Spinner::run, this, 0, nullptr)) {
        for (;;) {  // until it is seen in its loop
            SuspendThread(thread_);
            home_.ContextFlags = CONTEXT_CONTROL;
            GetThreadContext(thread_, &home_);
            ResumeThread(thread_);
            if (ipOf(home_) == loop_.address()) break;
            Sleep(1);
        }
    }
    ~Spinner() {
        stop_ = true;
        SuspendThread(thread_);
        place(loop_.address() + 2);  // the ret after the loop
        ResumeThread(thread_);
        WaitForSingleObject(thread_, 5000);
        CloseHandle(thread_);
    }
    // Holds the thread with its instruction pointer at `address`.
    void holdAt(UINT_PTR address) {
        SuspendThread(thread_);
        place(address);
    }
    UINT_PTR standing() {
        CONTEXT context{};
        context.ContextFlags = CONTEXT_CONTROL;
        GetThreadContext(thread_, &context);
        return ipOf(context);
    }
    void release() {
        SetThreadContext(thread_, &home_);
        ResumeThread(thread_);
    }

private:
    static DWORD WINAPI run(LPVOID self) {
        auto* spinner = static_cast<Spinner*>(self);
        while (!spinner->stop_) reinterpret_cast<void (*)()>(spinner->loop_.base)();
        return 0;
    }
    static UINT_PTR ipOf(const CONTEXT& context) {
#if defined(__x86_64__)
        return UINT_PTR(context.Rip);
#else
        return UINT_PTR(context.Eip);
#endif
    }
    void place(UINT_PTR address) {
        CONTEXT context = home_;
#if defined(__x86_64__)
        context.Rip = address;
#else
        context.Eip = DWORD(address);
#endif
        SetThreadContext(thread_, &context);
    }

    CodeBlock loop_;
    std::atomic<bool> stop_{false};
    HANDLE thread_;
    CONTEXT home_{};
};

// An entry sequence with its instruction boundaries: where each instruction
// starts in the function and in the trampoline, the last one the jump back.
struct BoundaryCase {
    const char* name;
    std::vector<BYTE> code;
    size_t byteCount;
    std::vector<Boundary> boundaries;
};

const BoundaryCase boundaryCases[] = {
    {"Wine's SendMessageA", {0x8D, 0x4C, 0x24, 0x04, 0x83, 0xE4, 0xF0, 0xFF, 0x71, 0xFC, 0xC3}, 5,
     {{0, 0}, {4, 4}, {7, 7}}},
    {"Windows hot-patch prologue", {0x8B, 0xFF, 0x55, 0x8B, 0xEC, 0x5D, 0xC3}, 5, {{0, 0}, {2, 2}, {3, 3}, {5, 5}}},
    {"a relative call among the moved instructions", {0x8B, 0xFF, 0xE8, 0x10, 0x00, 0x00, 0x00, 0xC3}, 5,
     {{0, 0}, {2, 2}, {7, 7}}},
    {"a short je that becomes a near one", {0x31, 0xC0, 0x74, 0x06, 0xB8, 0xE7, 0x03, 0x00, 0x00, 0xC3}, 5,
     {{0, 0}, {2, 2}, {4, 8}, {9, 13}}},
};

int returnsItsArgument(int value) { return value; }

}  // namespace

// The other threads are held while a hook is written: one standing at an
// instruction within the replaced bytes goes on at the same instruction in
// the trampoline, and back again when the hook is removed.
TEST(HookedEntrySequences, AThreadWithinTheReplacedBytesMovesToTheSameInstruction) {
    Spinner spinner;
    for (const BoundaryCase& c : boundaryCases) {
        SCOPED_TRACE(c.name);
        CodeBlock function(c.code);
        const UINT_PTR target = function.address();
        const auto replacement = reinterpret_cast<const void*>(&returnsItsArgument);
        for (const Boundary& b : c.boundaries) {
            SCOPED_TRACE(b.inFunction);
            if (b.inFunction < c.boundaries.back().inFunction) {  // installing: the jump back is not in the function's bytes
                spinner.holdAt(target + b.inFunction);
                ASSERT_EQ(entryHook.hookAt(target, replacement, c.byteCount), 1);
                EXPECT_EQ(spinner.standing(), reinterpret_cast<UINT_PTR>(entryHook.trampolineAddress()) + b.inTrampoline);
                spinner.release();
                entryHook.unhook();
            }
            ASSERT_EQ(entryHook.hookAt(target, replacement, c.byteCount), 1);
            spinner.holdAt(reinterpret_cast<UINT_PTR>(entryHook.trampolineAddress()) + b.inTrampoline);
            entryHook.unhook();
            EXPECT_EQ(spinner.standing(), target + b.inFunction);
            EXPECT_EQ(bytesAt(target, c.code.size()), c.code);
            spinner.release();
        }
        // Inside an instruction no instruction of the trampoline matches: nothing is written.
        spinner.holdAt(target + 1);
        EXPECT_EQ(entryHook.hookAt(target, replacement, c.byteCount), 0);
        EXPECT_EQ(bytesAt(target, c.code.size()), c.code);
        EXPECT_EQ(spinner.standing(), target + 1);
        spinner.release();
    }
}
