#include "hook_engine.h"

#include <algorithm>
#include <cstring>

#include <tlhelp32.h>

#include "instruction_length.h"

ApiHooks* apiHooks = nullptr;

namespace {

using ZwProtectVirtualMemoryFunction = LONG(NTAPI*)(HANDLE, PVOID*, PSIZE_T, ULONG, PULONG);

ZwProtectVirtualMemoryFunction zwProtectVirtualMemory() {
    static const auto function = reinterpret_cast<ZwProtectVirtualMemoryFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "ZwProtectVirtualMemory")));
    return function;
}

void putLittleEndian(BYTE* out, UINT_PTR value, size_t size) {
    for (size_t i = 0; i < size; ++i) out[i] = BYTE(value >> (8 * i));
}

// The jump at a hooked function's start and, on x86-64 for a replacement
// beyond its reach, the relay it leads to.
struct Redirection {
    std::array<BYTE, jumpSize> jump;
    std::vector<BYTE> relay;  // empty when the jump reaches the replacement
    UINT_PTR relayAt = 0;
};

#if defined(__x86_64__)
// On x86-64 a 32-bit displacement reaches only 2 GiB either way. The
// trampoline lives in a block allocated within that reach of the target; the
// same block holds a relay, an absolute jump, for a replacement beyond it.
constexpr SIZE_T nearBlockSize = 0x1000;
constexpr size_t relayOffset = 32;
constexpr UINT_PTR allocationGranularity = 0x10000;
constexpr UINT_PTR nearReach = 0x7FF00000;  // short of 2 GiB by more than the block

bool reachable(UINT_PTR from, UINT_PTR to) {
    auto displacement = INT_PTR(to - (from + jumpSize));
    return displacement == INT_PTR(int32_t(displacement));
}

BYTE* allocateAt(UINT_PTR address) {
    return static_cast<BYTE*>(
        VirtualAlloc(reinterpret_cast<void*>(address), nearBlockSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
}

// Tries the free places nearest to the target first, below and above.
BYTE* allocateTrampoline(UINT_PTR target) {
    UINT_PTR base = target & ~(allocationGranularity - 1);
    for (UINT_PTR distance = allocationGranularity; distance < nearReach; distance += allocationGranularity) {
        if (distance <= base)
            if (BYTE* block = allocateAt(base - distance)) return block;
        if (BYTE* block = allocateAt(base + distance)) return block;
    }
    return nullptr;
}

void releaseTrampoline(BYTE* trampoline) { VirtualFree(trampoline, 0, MEM_RELEASE); }

// jmp [rip+0] followed by the absolute address.
std::array<BYTE, 14> absoluteJump(UINT_PTR to) {
    std::array<BYTE, 14> code{0xFF, 0x25, 0, 0, 0, 0};
    putLittleEndian(code.data() + 6, to, 8);
    return code;
}

Redirection redirection(UINT_PTR target, UINT_PTR replacement, BYTE* trampoline) {
    if (reachable(target, replacement)) return {relativeJump(target, replacement), {}, 0};
    auto relayAt = reinterpret_cast<UINT_PTR>(trampoline + relayOffset);
    auto relay = absoluteJump(replacement);
    return {relativeJump(target, relayAt), {relay.begin(), relay.end()}, relayAt};
}

// The trampoline's bytes a thread may stand on: its code and the relay.
constexpr size_t trampolineReach = relayOffset + 14;
#else
BYTE* allocateTrampoline(UINT_PTR) { return static_cast<BYTE*>(GlobalAlloc(GMEM_FIXED, trampolineSize)); }

void releaseTrampoline(BYTE* trampoline) { GlobalFree(trampoline); }

Redirection redirection(UINT_PTR target, UINT_PTR replacement, BYTE*) { return {relativeJump(target, replacement), {}, 0}; }

constexpr size_t trampolineReach = trampolineSize;
#endif

}  // namespace

std::array<BYTE, jumpSize> relativeJump(UINT_PTR from, UINT_PTR to) {
    std::array<BYTE, jumpSize> code{0xE9};
    putLittleEndian(code.data() + 1, to - (from + jumpSize), 4);
    return code;
}

namespace {

// One of the instructions moved from a function's entry to its trampoline.
struct MovedInstruction {
    size_t from;  // offset in the function
    Instruction decoded;
    bool widened = false;  // a short jump written in its near form: E9 rel32, 0F 8x rel32

    size_t size() const {
        if (!widened) return decoded.length;
        size_t prefixes = decoded.relativeAt - 1;
        return prefixes + (decoded.flow == Flow::jump ? 5 : 6);
    }
};

INT_PTR displacementAt(const BYTE* at, size_t size) {
    if (size == 1) return int8_t(at[0]);
    int32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

bool fits(INT_PTR displacement, size_t size) {
    return size == 1 ? displacement == int8_t(displacement) : displacement == INT_PTR(int32_t(displacement));
}

// The instructions that cover the first `byteCount` bytes of `entry`; none
// when one is unknown, ends the function before them, or calls the next
// instruction (to read its own address, which would be the trampoline's).
std::vector<MovedInstruction> entryInstructions(std::span<const BYTE> entry, size_t byteCount) {
    std::vector<MovedInstruction> moved;
    for (size_t at = 0; at < byteCount;) {
        Instruction instruction = decodeInstruction(entry.subspan(at));
        if (instruction.length == 0) return {};
        bool endsFunction = instruction.flow == Flow::ends || instruction.flow == Flow::jump;
        if (endsFunction && at + instruction.length < byteCount) return {};
        if (instruction.flow == Flow::call && displacementAt(&entry[at + instruction.relativeAt], 4) == 0) return {};
        moved.push_back({at, instruction});
        at += instruction.length;
    }
    return moved;
}

// Appends `moved`, whose relative displacement becomes `displacement`.
void appendRelocated(std::vector<BYTE>& code, const BYTE* original, const MovedInstruction& moved,
                     INT_PTR displacement) {
    const Instruction& decoded = moved.decoded;
    if (!moved.widened) {
        size_t at = code.size();
        code.insert(code.end(), original, original + decoded.length);
        putLittleEndian(&code[at + decoded.relativeAt], UINT_PTR(displacement), decoded.relativeSize);
        return;
    }
    size_t opcodeAt = decoded.relativeAt - 1;
    code.insert(code.end(), original, original + opcodeAt);
    if (decoded.flow == Flow::jump) code.push_back(0xE9);
    else code.insert(code.end(), {BYTE(0x0F), BYTE(0x80 | (original[opcodeAt] & 0x0F))});
    code.resize(code.size() + 4);
    putLittleEndian(&code[code.size() - 4], UINT_PTR(displacement), 4);
}

// The moved instructions, the first `movedCount` bytes of `entry`, laid
// out at `trampoline`; empty when one of them cannot keep its destination. A
// destination among them moves with them.
std::vector<BYTE> relocatedCode(std::vector<MovedInstruction>& moved, size_t movedCount, std::span<const BYTE> entry,
                                UINT_PTR trampoline, UINT_PTR target) {
    // Each round that widens a short jump lays everything out anew.
    for (;;) {
        std::vector<size_t> placedAt;
        size_t size = 0;
        for (const MovedInstruction& m : moved) {
            placedAt.push_back(size);
            size += m.size();
        }
        std::vector<BYTE> code;
        bool widened = false;
        for (size_t k = 0; k < moved.size() && !widened; ++k) {
            MovedInstruction& m = moved[k];
            const BYTE* original = &entry[m.from];
            const Instruction& decoded = m.decoded;
            if (decoded.relativeSize == 0) {
                code.insert(code.end(), original, original + decoded.length);
                continue;
            }
            INT_PTR relative = displacementAt(original + decoded.relativeAt, decoded.relativeSize);
            UINT_PTR destination = target + m.from + decoded.length + UINT_PTR(relative);
            if (destination - target < movedCount) {
                auto inside = std::find_if(moved.begin(), moved.end(),
                                           [&](const MovedInstruction& i) { return target + i.from == destination; });
                if (inside == moved.end()) return {};
                destination = trampoline + placedAt[size_t(inside - moved.begin())];
            }
            auto displacement = INT_PTR(destination - (trampoline + placedAt[k] + m.size()));
            if (fits(displacement, m.widened ? 4 : decoded.relativeSize)) {
                appendRelocated(code, original, m, displacement);
                continue;
            }
            bool widenable = !m.widened && decoded.relativeSize == 1 &&
                             (decoded.flow == Flow::jump || decoded.flow == Flow::conditional);
            if (!widenable) return {};  // loop and jecxz have no near form
            m.widened = widened = true;
        }
        if (!widened) return code;
    }
}

// The jump must lie within the moved bytes, and they with the jump back
// within the trampoline; the filler only covers moved bytes after the jump.
bool countFits(size_t byteCount, std::span<const BYTE> fillerBytes) {
    return byteCount >= jumpSize && byteCount + jumpSize <= trampolineSize &&
           fillerBytes.size() <= byteCount - jumpSize;
}

}  // namespace

Trampoline trampolineCode(std::span<const BYTE> entry, size_t byteCount, UINT_PTR trampoline, UINT_PTR target) {
    entry = entry.first(std::min(entry.size(), trampolineSize - jumpSize));
    std::vector<MovedInstruction> moved = entryInstructions(entry, byteCount);
    if (moved.empty()) return {};
    const size_t movedCount = moved.back().from + moved.back().decoded.length;
    std::vector<BYTE> code = relocatedCode(moved, movedCount, entry, trampoline, target);
    UINT_PTR back = trampoline + code.size();
    if (code.empty() || code.size() + jumpSize > trampolineSize ||
        !fits(INT_PTR(target + movedCount - (back + jumpSize)), 4))
        return {};
    auto jump = relativeJump(back, target + movedCount);
    code.insert(code.end(), jump.begin(), jump.end());
    std::vector<Boundary> boundaries;
    size_t placed = 0;
    for (const MovedInstruction& m : moved) {
        boundaries.push_back({m.from, placed});
        placed += m.size();
    }
    boundaries.push_back({movedCount, placed});
    return {movedCount, std::move(code), std::move(boundaries)};
}

namespace {

// Makes the range writable and executable; false when it cannot be read or
// its protection cannot be changed.
bool makeCodeWritable(UINT_PTR address, size_t size) {
    if (size == 0 || IsBadReadPtr(reinterpret_cast<const void*>(address), 1)) return false;
    PVOID base = reinterpret_cast<PVOID>(address);
    SIZE_T length = size;
    ULONG previous = 0;
    auto protect = zwProtectVirtualMemory();
    return protect && protect(GetCurrentProcess(), &base, &length, PAGE_EXECUTE_READWRITE, &previous) >= 0;
}

// Copies into writable code, keeping the processor flags.
void copyCode(UINT_PTR address, std::span<const BYTE> bytes) {
#if defined(__x86_64__)
    auto flags = __builtin_ia32_readeflags_u64();
    std::memcpy(reinterpret_cast<void*>(address), bytes.data(), bytes.size());
    __builtin_ia32_writeeflags_u64(flags);
#else
    auto flags = __builtin_ia32_readeflags_u32();
    std::memcpy(reinterpret_cast<void*>(address), bytes.data(), bytes.size());
    __builtin_ia32_writeeflags_u32(flags);
#endif
    FlushInstructionCache(GetCurrentProcess(), reinterpret_cast<const void*>(address), bytes.size());
}

UINT_PTR instructionPointer(const CONTEXT& context) {
#if defined(__x86_64__)
    return UINT_PTR(context.Rip);
#else
    return UINT_PTR(context.Eip);
#endif
}

void setInstructionPointer(CONTEXT& context, UINT_PTR address) {
#if defined(__x86_64__)
    context.Rip = address;
#else
    context.Eip = DWORD(address);
#endif
}

// Every other thread of the process, suspended while code it may run
// changes. Between the first suspension and the last resumption nothing is
// allocated and no lock is taken that a held thread may own: the threads
// are listed and opened before any is suspended.
class HeldThreads {
public:
    HeldThreads() {
        std::vector<DWORD> ids;
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
        if (snapshot == INVALID_HANDLE_VALUE) return;
        THREADENTRY32 entry{};
        entry.dwSize = sizeof entry;
        const DWORD process = GetCurrentProcessId(), self = GetCurrentThreadId();
        for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
            if (entry.th32OwnerProcessID == process && entry.th32ThreadID != self) ids.push_back(entry.th32ThreadID);
        CloseHandle(snapshot);

        threads_.reserve(ids.size());
        const DWORD access = THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT | THREAD_SET_CONTEXT | THREAD_QUERY_INFORMATION;
        for (DWORD id : ids) {
            HANDLE thread = OpenThread(access, FALSE, id);
            if (thread) threads_.push_back({thread});
            else if (GetLastError() != ERROR_INVALID_PARAMETER) return;  // not one that ended meanwhile
        }
        for (Thread& t : threads_) {
            if (SuspendThread(t.handle) != DWORD(-1)) t.suspended = true;
            else if (GetLastError() != ERROR_ACCESS_DENIED) return;  // denied: it is ending and runs no more code
        }
        // Reading the context waits until the suspension has taken effect.
        for (Thread& t : threads_) {
            t.context.ContextFlags = CONTEXT_CONTROL;
            if (t.suspended && !GetThreadContext(t.handle, &t.context)) return;
        }
        held_ = true;
    }
    ~HeldThreads() {
        for (Thread& t : threads_)
            if (t.suspended) ResumeThread(t.handle);
        for (Thread& t : threads_) CloseHandle(t.handle);  // once none is held
    }
    HeldThreads(const HeldThreads&) = delete;
    HeldThreads& operator=(const HeldThreads&) = delete;

    // Whether every other thread is held and where it stands is known.
    bool held() const { return held_; }

    bool anyWithin(const BYTE* start, size_t size) const {
        auto from = reinterpret_cast<UINT_PTR>(start);
        for (const Thread& t : threads_)
            if (t.suspended && instructionPointer(t.context) - from < size) return true;
        return false;
    }

    // Moves every thread that stands at `from` + a boundary's first offset to
    // `to` + its second one. False, with no thread moved, when one stands
    // within `size` bytes of `from` off every boundary; false too when a move
    // fails.
    bool move(UINT_PTR from, size_t size, UINT_PTR to, const std::vector<Boundary>& boundaries, bool backwards) {
        auto offsetOf = [&](const Boundary& b) { return backwards ? b.inTrampoline : b.inFunction; };
        auto movedTo = [&](const Boundary& b) { return to + (backwards ? b.inFunction : b.inTrampoline); };
        for (const Thread& t : threads_) {
            UINT_PTR offset = instructionPointer(t.context) - from;
            if (t.suspended && offset < size &&
                std::none_of(boundaries.begin(), boundaries.end(), [&](const Boundary& b) { return offsetOf(b) == offset; }))
                return false;
        }
        for (Thread& t : threads_) {
            UINT_PTR offset = instructionPointer(t.context) - from;
            if (!t.suspended || offset >= size) continue;
            for (const Boundary& b : boundaries)
                if (offsetOf(b) == offset) {
                    setInstructionPointer(t.context, movedTo(b));
                    if (!SetThreadContext(t.handle, &t.context)) return false;
                    break;
                }
        }
        return true;
    }

private:
    struct Thread {
        HANDLE handle;
        bool suspended = false;
        CONTEXT context{};
    };
    std::vector<Thread> threads_;
    bool held_ = false;
};

// A hook prepared for installation before the threads are held.
struct Installation {
    size_t request = 0;
    UINT_PTR target = 0;
    BYTE* trampoline = nullptr;
    bool newTrampoline = false;
    BYTE* retired = nullptr;  // the hook's trampoline for another function
    bool retiredUnused = false;  // no thread stands in it: it can be freed
    Trampoline layout;
    std::vector<BYTE> saved;
    Redirection redirection;
    DWORD previousProtection = 0;
    bool written = false;
    bool trampolineInUse = false;  // a thread was moved into it
};

UINT_PTR targetOf(const HookRequest& request) {
    if (!request.moduleName) return request.target;
    HMODULE module = GetModuleHandleA(request.moduleName);
    if (!module) module = LoadLibraryA(request.moduleName);
    if (!module) return 0;
    return reinterpret_cast<UINT_PTR>(GetProcAddress(module, request.functionName));
}

}  // namespace

bool writeCode(UINT_PTR address, std::span<const BYTE> bytes) {
    if (!makeCodeWritable(address, bytes.size())) return false;
    copyCode(address, bytes);
    return true;
}

std::vector<int> hookAll(std::span<const HookRequest> requests) {
    std::vector<int> results(requests.size(), 0);
    std::vector<Installation> installations;
    // Everything that allocates or changes protections comes first: any
    // failure leaves that function as it was.
    for (size_t i = 0; i < requests.size(); ++i) {
        const HookRequest& request = requests[i];
        ApiHook& hook = *request.hook;
        if (hook.installed()) {
            results[i] = 1;
            continue;
        }
        size_t byteCount = request.byteCountGiven || !request.moduleName ? request.byteCount : jumpSize;
        if (!countFits(byteCount, request.fillerBytes)) continue;
        UINT_PTR target = targetOf(request);
        if (!target) continue;
        BYTE* kept = hook.trampoline_.load();
        bool reuse = kept && hook.trampolineTarget_ == target;
        BYTE* trampoline = reuse ? kept : allocateTrampoline(target);
        if (!trampoline) continue;
        auto trampolineAt = reinterpret_cast<UINT_PTR>(trampoline);
        auto* code = reinterpret_cast<BYTE*>(target);
        Installation installation;
        installation.request = i;
        installation.target = target;
        installation.trampoline = trampoline;
        installation.newTrampoline = !reuse;
        installation.retired = reuse ? nullptr : kept;
        installation.layout = trampolineCode({code, trampolineSize - jumpSize}, byteCount, trampolineAt, target);
        const Trampoline& layout = installation.layout;
        installation.saved.assign(code, code + layout.movedCount);
        installation.redirection = redirection(target, reinterpret_cast<UINT_PTR>(request.replacement), trampoline);
        const Redirection& jump = installation.redirection;
        DWORD unused = 0;
        bool prepared = layout.movedCount && VirtualProtect(code, jumpSize, PAGE_EXECUTE_READWRITE,
                                                            &installation.previousProtection);
        if (prepared &&
            (!VirtualProtect(trampoline, trampolineSize, PAGE_EXECUTE_READWRITE, &unused) ||
             !makeCodeWritable(trampolineAt, layout.code.size()) ||
             (!jump.relay.empty() && !makeCodeWritable(jump.relayAt, jump.relay.size())) ||
             !makeCodeWritable(target, jumpSize) ||
             (!request.fillerBytes.empty() && !makeCodeWritable(target + jumpSize, request.fillerBytes.size())))) {
            VirtualProtect(code, jumpSize, installation.previousProtection, &unused);
            prepared = false;
        }
        if (!prepared) {
            if (!reuse) releaseTrampoline(trampoline);
            continue;
        }
        installations.push_back(std::move(installation));
    }
    if (installations.empty()) return results;

    {
        HeldThreads threads;
        for (Installation& in : installations) {
            if (!threads.held()) break;
            const HookRequest& request = requests[in.request];
            const Trampoline& layout = in.layout;
            ApiHook& hook = *request.hook;
            in.retiredUnused = in.retired && !threads.anyWithin(in.retired, trampolineReach);
            // A kept trampoline that a thread runs is only written again unchanged.
            if (!in.newTrampoline && threads.anyWithin(in.trampoline, trampolineReach) &&
                std::memcmp(in.trampoline, layout.code.data(), layout.code.size()) != 0)
                continue;
            auto trampolineAt = reinterpret_cast<UINT_PTR>(in.trampoline);
            copyCode(trampolineAt, layout.code);
            // Replacements find it before the first caller can reach them.
            hook.trampoline_.store(in.trampoline, std::memory_order_release);
            in.trampolineInUse = true;
            if (!threads.move(in.target, layout.movedCount, trampolineAt, layout.boundaries, false)) continue;
            if (!in.redirection.relay.empty()) copyCode(in.redirection.relayAt, in.redirection.relay);
            copyCode(in.target, in.redirection.jump);
            if (!request.fillerBytes.empty()) copyCode(in.target + jumpSize, request.fillerBytes);
            hook.target_.store(in.target, std::memory_order_release);
            in.written = true;
        }
    }

    for (Installation& in : installations) {
        ApiHook& hook = *requests[in.request].hook;
        if (in.trampolineInUse) {
            if (in.retiredUnused) releaseTrampoline(in.retired);
            hook.trampolineTarget_ = in.target;
            hook.layout_ = in.layout;
        } else if (in.newTrampoline) {
            releaseTrampoline(in.trampoline);
        }
        if (!in.written) {
            DWORD unused = 0;
            VirtualProtect(reinterpret_cast<void*>(in.target), jumpSize, in.previousProtection, &unused);
            continue;
        }
        hook.savedBytes_ = std::move(in.saved);
        hook.savedProtection_ = in.previousProtection;
        results[in.request] = 1;
    }
    return results;
}

void ApiHook::removeAll(std::span<ApiHook* const> hooks, bool release) {
    std::vector<ApiHook*> removing, releasing;
    for (ApiHook* hook : hooks) {
        // Until its first bytes are back the function still jumps to the
        // replacement, which needs the trampoline: the hook stays.
        if (hook->installed() && !makeCodeWritable(hook->target(), hook->savedBytes_.size())) continue;
        if (hook->installed()) removing.push_back(hook);
        if (release && hook->trampoline_.load()) releasing.push_back(hook);
    }
    if (removing.empty() && releasing.empty()) return;

    std::vector<ApiHook*> freed;
    freed.reserve(releasing.size());
    {
        HeldThreads threads;
        if (!threads.held()) return;
        for (ApiHook* hook : removing) {
            BYTE* trampoline = hook->trampoline_.load();
            const Trampoline& layout = hook->layout_;
            // A thread left in the trampoline would run on correctly too: it is kept.
            threads.move(reinterpret_cast<UINT_PTR>(trampoline), layout.code.size(), hook->target(), layout.boundaries,
                         true);
            copyCode(hook->target(), hook->savedBytes_);
        }
        for (ApiHook* hook : releasing)
            if (!threads.anyWithin(hook->trampoline_.load(), trampolineReach)) freed.push_back(hook);
    }

    for (ApiHook* hook : removing) {
        DWORD unused = 0;
        VirtualProtect(reinterpret_cast<void*>(hook->target()), jumpSize, hook->savedProtection_, &unused);
        hook->savedBytes_.clear();
        hook->target_.store(0, std::memory_order_release);
    }
    for (ApiHook* hook : freed) {
        releaseTrampoline(hook->trampoline_.exchange(nullptr));
        hook->trampolineTarget_ = 0;
        hook->layout_ = {};
    }
}

void unhookAll(std::span<ApiHook* const> hooks) { ApiHook::removeAll(hooks, false); }

ApiHook::~ApiHook() {
    ApiHook* self = this;
    removeAll({&self, 1}, true);
}

int ApiHook::hook(LPCSTR moduleName, LPCSTR functionName, const void* replacement, size_t byteCount,
                  bool byteCountGiven, std::span<const BYTE> fillerBytes) {
    if (!moduleName) return 0;
    HookRequest request{this, moduleName, functionName, replacement, byteCount, byteCountGiven, fillerBytes};
    return hookAll({&request, 1})[0];
}

int ApiHook::hookAt(UINT_PTR target, const void* replacement, size_t byteCount, std::span<const BYTE> fillerBytes) {
    if (!target) return 0;
    HookRequest request{this, nullptr, nullptr, replacement, byteCount, true, fillerBytes, target};
    return hookAll({&request, 1})[0];
}

void ApiHook::unhook() {
    ApiHook* self = this;
    removeAll({&self, 1}, false);
}

ApiHooks::~ApiHooks() {
    ApiHook* all[] = {&getClientRect, &sendMessageA, &loadBitmapA,     &setBkColor,        &createWindowExA,
                      &createWindowExW, &setTextColor, &getSysColor, &createProcessA, &waitForDebugEvent,
                      &debugActiveProcessStop, &textOutA};
    ApiHook::removeAll(all, true);
}
