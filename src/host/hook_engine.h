// Inline hooks of exported functions in the host process: the first bytes of
// a function become a jump to a replacement routine, and the whole
// instructions moved away, followed by a jump back, form a trampoline through
// which the replacement still runs the function's own code.
#pragma once

#include <windows.h>

#include <array>
#include <atomic>
#include <span>
#include <vector>

constexpr size_t jumpSize = 5;         // 0xE9 and a 32-bit displacement
constexpr size_t trampolineSize = 30;  // the moved bytes and the jump back

// A relative jump written at `from` that continues at `to`.
std::array<BYTE, jumpSize> relativeJump(UINT_PTR from, UINT_PTR to);
// Where one of the moved instructions starts, in the function and in the
// trampoline.
struct Boundary {
    size_t inFunction;
    size_t inTrampoline;
    bool operator==(const Boundary&) const = default;
};
struct Trampoline {
    size_t movedCount = 0;  // the function's bytes it stands for; 0 when they cannot be moved
    std::vector<BYTE> code;
    // Each moved instruction's start, then the jump back, which stands for
    // the function's instruction after the moved bytes.
    std::vector<Boundary> boundaries;
};
// The trampoline placed at `trampoline` for a function at `target` whose code
// begins with `entry`: the whole instructions that cover the first
// `byteCount` bytes, then a jump to the instruction after them. Relative
// branches and operands among them keep their destinations (a short jump
// that no longer reaches becomes a near one). They cannot be moved when an
// instruction is unknown, the function ends (ret, int3, a jump) before
// `byteCount` bytes, a destination is out of reach or lies inside an
// instruction of theirs, or the code does not fit in the trampoline.
Trampoline trampolineCode(std::span<const BYTE> entry, size_t byteCount, UINT_PTR trampoline, UINT_PTR target);

// Writes code bytes at `address`, first making the range writable and
// executable. Does nothing, and gives false, when the address cannot be read
// or its protection cannot be changed.
bool writeCode(UINT_PTR address, std::span<const BYTE> bytes);

class ApiHook;

// One hook to install: the function `functionName` of `moduleName` (loaded
// when it is not yet), or the function at `target` when no module is named.
struct HookRequest {
    ApiHook* hook;
    LPCSTR moduleName;
    LPCSTR functionName;
    const void* replacement;
    size_t byteCount = jumpSize;
    bool byteCountGiven = false;
    std::span<const BYTE> fillerBytes = {};
    UINT_PTR target = 0;
};

// Installs the hooks as one batch: every other thread of the process is held
// once while their code is written, and a thread that stands within the
// bytes a hook replaces moves to the same instruction in its trampoline.
// Each result as ApiHook::hook gives it; a thread that cannot be held or
// read fails every hook of the batch with nothing written.
std::vector<int> hookAll(std::span<const HookRequest> requests);
// Removes the installed hooks among `hooks`, in their order, as one batch: a
// thread within a trampoline's moved instructions moves back to the same
// instruction of the function. A hook whose bytes cannot be written back, or
// whose batch cannot hold the other threads, stays installed.
void unhookAll(std::span<ApiHook* const> hooks);

class ApiHook {
public:
    ApiHook() = default;
    // Removes the hook and frees its trampoline unless a thread stands in it
    // (then the trampoline stays for good).
    ~ApiHook();
    ApiHook(const ApiHook&) = delete;
    ApiHook& operator=(const ApiHook&) = delete;

    // Redirects `functionName` of `moduleName` (loaded when it is not yet) to
    // `replacement`, moving the instructions that cover its first `byteCount`
    // bytes (5 unless `byteCountGiven`) to the trampoline; `fillerBytes` go
    // after the jump. 1 on success or when already installed, 0 otherwise,
    // with nothing changed.
    int hook(LPCSTR moduleName, LPCSTR functionName, const void* replacement, size_t byteCount = jumpSize,
             bool byteCountGiven = false, std::span<const BYTE> fillerBytes = {});
    // The same for the function at `target`.
    int hookAt(UINT_PTR target, const void* replacement, size_t byteCount = jumpSize,
               std::span<const BYTE> fillerBytes = {});
    // The installed hook's trampoline; null while not installed.
    void* trampolineAddress() const { return installed() ? original<void*>() : nullptr; }
    // Where the replacement calls the function's own code, with the same
    // arguments and calling convention, as a pointer of the hooked function's
    // type: `original<decltype(&TextOutA)>()`. It stays valid once the hook
    // is removed (the trampoline is kept for the next installation), so that
    // a call already inside the replacement still runs the function.
    template <class Function>
    Function original() const {
        return reinterpret_cast<Function>(trampoline_.load(std::memory_order_acquire));
    }
    // Puts the saved bytes back; the trampoline is kept for late callers and
    // the next installation.
    void unhook();

    bool installed() const { return target_.load(std::memory_order_acquire) != 0; }
    UINT_PTR target() const { return target_.load(std::memory_order_acquire); }
    // The function's first bytes that the trampoline stands for.
    const std::vector<BYTE>& savedBytes() const { return savedBytes_; }

private:
    friend std::vector<int> hookAll(std::span<const HookRequest>);
    friend void unhookAll(std::span<ApiHook* const>);
    friend struct ApiHooks;
    // Removes the hooks; with `release`, frees their trampolines too where no thread stands.
    static void removeAll(std::span<ApiHook* const> hooks, bool release);

    std::atomic<UINT_PTR> target_{0};  // read by replacements on any thread
    std::vector<BYTE> savedBytes_;
    std::atomic<BYTE*> trampoline_{nullptr};
    UINT_PTR trampolineTarget_ = 0;  // the function the trampoline was made for
    Trampoline layout_;              // what the trampoline holds
    DWORD savedProtection_ = 0;
};

// The hooks of the functions the plug-in redirects, one each. They are made,
// not installed, when the plug-in loads; destroying them at unload removes
// those still installed.
struct ApiHooks {
    ApiHooks() = default;
    ~ApiHooks();  // removes the twelve as one batch
    ApiHooks(const ApiHooks&) = delete;
    ApiHooks& operator=(const ApiHooks&) = delete;

    ApiHook getClientRect;
    ApiHook sendMessageA;
    ApiHook loadBitmapA;
    ApiHook setBkColor;
    ApiHook createWindowExA;
    ApiHook createWindowExW;
    ApiHook setTextColor;
    ApiHook getSysColor;
    ApiHook createProcessA;
    ApiHook waitForDebugEvent;
    ApiHook debugActiveProcessStop;
    ApiHook textOutA;
};
extern ApiHooks* apiHooks;
